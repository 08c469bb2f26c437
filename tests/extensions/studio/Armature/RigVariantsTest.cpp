// Rigs that the plain rig never shows, played without GL: a movement with its own easing and
// speed over linear key frames, z orders from key frames and from the bone data, a tinted and
// hidden bone that switches display at a key frame, a once-movement whose lead-in overshoots
// into the main pass, and a delayed looping track with a tinted, eased key frame.  Every
// expectation is worked out from the frame clock: f frames into a pass of 20 frames the play
// position is 19 f / 20, and a quadratic ease-in of p is p squared.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/CCProtocols.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "extensions/studio/Armature/animation/CCTween.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
#include "extensions/studio/Armature/utils/CCTweenEasing.h"
#include "tests/extensions/studio/Armature/support/RuntimeFixture.h"

namespace {

using namespace engine::extension;
using namespace armaturetest;

constexpr float kFrame = 1.0f / 60;

FrameSpec keyAt(int fi, double x, int displayIndex = 0, int z = 0) {
    FrameSpec f = key(fi, x);
    f.displayIndex = displayIndex;
    f.z = z;
    return f;
}

class RigVariantsTest : public RuntimeFixture {
protected:
    // Frames for the rig's three images over an empty texture, so every display is a skin.
    void SetUp() override {
        RuntimeFixture::SetUp();
        texture_ = engine::RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
        for (const char* name : {"body.png", "arm.png", "hat.png"}) {
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                engine::CCSpriteFrame::createWithTexture(texture_.get(), engine::CCRect(0, 0, 8, 8)), name);
        }
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        texture_ = nullptr;
    }
    // An armature of `bones` (the rig's when empty) whose one movement is `m`.
    CCArmature* rigPlaying(const MovementSpec& m, const std::string& version = "2", std::vector<BoneSpec> bones = {}) {
        ArmatureSpec spec;
        spec.version = version;
        spec.bones = bones.empty() ? rigBones() : std::move(bones);
        spec.movements = {m};
        load(exportTree({spec}), "v" + version + ".ExportJson");
        CCArmature* armature = make();
        EXPECT_NE(armature, nullptr);
        if (armature != nullptr) armature->getAnimation()->play(m.name.c_str());
        return armature;
    }
    engine::RefPtr<engine::CCTexture2D> texture_;

    static float bodyX(CCArmature* armature) { return armature->getBone("body")->getNodeToArmatureTransform().tx; }
    // arm's x relative to its setup place (16 on body).
    static float armX(CCArmature* armature) {
        return armature->getBone("arm")->getNodeToArmatureTransform().tx - bodyX(armature) - 16;
    }
};

// The movement eases its linear key frames (quadratic ease-in) and plays at its own speed 2;
// the speed set later multiplies it.  body's last key frame (10) is passed at play position
// 11.4: that update takes the segment from it back to the first key frame without the easing,
// p = (11.4 - 10) / (0 - 10), and later updates hold the last key frame.
TEST_F(RigVariantsTest, AMovementsOwnEasingAndSpeedDriveItsLinearKeyFrames) {
    MovementSpec m{"m", 20, false, 0, 0, EaseQuadraticIn, 2, {}, {}};
    m.tracks = {{"body", {key(0), key(10, 10)}}, {"arm", {key(0), key(19, 19)}}};
    CCArmature* armature = rigPlaying(m);
    ASSERT_NE(armature, nullptr);
    struct Step {
        int updates;
        float speed;  // set before the updates; 0 keeps it
        float f;      // frames into the pass after them
        float body, arm;
    };
    auto eased = [](float f) { return 19 * (f / 20) * (f / 20); };
    const Step steps[] = {
        {5, 0, 10, 10 * 0.95f * 0.95f, eased(10)},
        {1, 0, 12, 11.4f, eased(12)},
        {4, 0.5f, 16, 10, eased(16)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.f);
        if (step.speed != 0) armature->getAnimation()->setSpeedScale(step.speed);
        for (int i = 0; i < step.updates; ++i) armature->update(kFrame);
        EXPECT_NEAR(bodyX(armature), step.body, 1e-3);
        EXPECT_NEAR(armX(armature), step.arm, 1e-3);
    }
}

// A key frame's z order, plus the bone data's from version 0.3 on (arm's setup z is 1).
TEST_F(RigVariantsTest, KeyFrameZOrdersAddTheBonesOwnFromVersionPointThree) {
    MovementSpec m{"m", 20, false, 0, 0, 0, 1, {}, {}};
    m.tracks = {{"arm", {keyAt(0, 0, 0, 3), keyAt(10, 0, 0, 5), keyAt(19, 0, 0, 5)}}};
    const struct {
        const char* version;
        int first, later;
    } rows[] = {{"0.3", 4, 6}, {"2", 4, 6}, {"0.2", 3, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        resetArmatureDataForTesting();
        CCArmature* armature = rigPlaying(m, row.version);
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getBone("arm")->getZOrder(), row.first);
        for (int i = 0; i < 12; ++i) armature->update(kFrame);
        EXPECT_EQ(armature->getBone("arm")->getZOrder(), row.later);
    }
}

// A display switched in by a key frame takes the bone's colour and opacity and stays hidden
// when the bone's display was hidden.
TEST_F(RigVariantsTest, ADisplaySwitchedInKeepsTheBonesTintAndHiding) {
    std::vector<BoneSpec> bones = rigBones();
    bones[1].displays = {{"arm.png", 0}, {"hat.png", 0}};
    MovementSpec m{"m", 20, false, 0, 0, 0, 1, {}, {}};
    m.tracks = {{"arm", {keyAt(0, 0, 0), keyAt(10, 0, 1), keyAt(19, 0, 1)}}};
    CCArmature* armature = rigPlaying(m, "2", bones);
    ASSERT_NE(armature, nullptr);
    CCBone* arm = armature->getBone("arm");
    CCDisplayManager* displays = arm->getDisplayManager();
    ASSERT_EQ(displays->getCurrentDisplayIndex(), 0);
    engine::CCNode* first = displays->getDisplayRenderNode();
    ASSERT_NE(first, nullptr);
    displays->setVisible(false);
    arm->setColor(engine::ccc3(200, 100, 50));
    arm->setOpacity(128);
    for (int i = 0; i < 12; ++i) armature->update(kFrame);
    ASSERT_EQ(displays->getCurrentDisplayIndex(), 1);
    engine::CCNode* second = displays->getDisplayRenderNode();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->isVisible());
    auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(second);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->getColor().r, 200);
    EXPECT_EQ(rgba->getColor().g, 100);
    EXPECT_EQ(rgba->getColor().b, 50);
    EXPECT_EQ(rgba->getOpacity(), 128);
}

// Lead-in 5 frames, steps of 3: the second step ends the lead-in 1 frame over, which is carried
// into the main pass of 20 frames (percent 0.2 x 5 / 20).
TEST_F(RigVariantsTest, TheLeadInsOvershootIsCarriedIntoAOnceMovement) {
    MovementSpec m{"m", 20, false, 5, 0, 0, 1, {}, {}};
    m.tracks = {{"arm", {key(0), key(19, 19)}}};
    CCArmature* armature = rigPlaying(m);
    ASSERT_NE(armature, nullptr);
    armature->update(3 * kFrame);
    EXPECT_NEAR(armX(armature), 0, 1e-4) << "the lead-in blends from x 0 to the first key frame at x 0";
    armature->update(3 * kFrame);
    EXPECT_NEAR(armX(armature), 19 * 1.0f / 20, 1e-3);
    armature->update(3 * kFrame);
    EXPECT_NEAR(armX(armature), 19 * 4.0f / 20, 1e-3);
}

// A looping track delayed by half starts half-way through its pass, wraps at the pass's end and
// goes on through the next.  Its first key frame tints the display and eases quadratically;
// each channel is the start value plus p times the difference, cut toward zero.
TEST_F(RigVariantsTest, ADelayedLoopWrapsAndBlendsItsEasedTintChannelByChannel) {
    FrameSpec start = key(0);
    start.colour = true;
    start.tweenEasing = EaseQuadraticIn;
    FrameSpec end = key(19, 19);
    end.colour = true;
    end.a = 102;
    end.r = 41;
    end.g = 90;
    end.b = 10;
    MovementSpec m{"m", 20, true, 0, 0, 0, 1, {{"arm", {start, end}}}, {{"arm", 0.5}}};
    CCArmature* armature = rigPlaying(m);
    ASSERT_NE(armature, nullptr);
    // Play leaves the (empty) lead-in at once: 10 frames in, p = 0.5 eased to 0.25.
    EXPECT_NEAR(armX(armature), 19 * 0.25f, 1e-4);
    engine::CCNode* display = armature->getBone("arm")->getDisplayManager()->getDisplayRenderNode();
    auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(display);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->getOpacity(), 216) << "255 - 153 / 4 = 216.75";
    EXPECT_EQ(rgba->getColor().r, 201) << "255 - 214 / 4 = 201.5";
    EXPECT_EQ(rgba->getColor().g, 213) << "255 - 165 / 4 = 213.75";
    EXPECT_EQ(rgba->getColor().b, 193) << "255 - 245 / 4 = 193.75";

    // Steps of 1.3 frames over two wraps (at 20 and 40 frames, neither landed on).
    double f = 10;
    for (int k = 1; k <= 30; ++k) {
        armature->update(1.3f * kFrame);
        f += 1.3;
        const double in = std::fmod(f, 20.0) / 20;
        ASSERT_NEAR(armX(armature), 19 * in * in, 2e-3) << "update " << k << ", " << f << " frames";
    }
}

// Rebuilding the display list lets go of the current display first: it belonged to the old
// list.  The bone then shows nothing until a display is chosen again.
TEST_F(RigVariantsTest, RebuildingTheDisplayListLeavesNoCurrentDisplay) {
    MovementSpec m{"m", 20, false, 0, 0, 0, 1, {{"arm", {key(0), key(19, 19)}}}, {}};
    CCArmature* armature = rigPlaying(m);
    ASSERT_NE(armature, nullptr);
    CCBone* arm = armature->getBone("arm");
    CCDisplayManager* displays = arm->getDisplayManager();
    ASSERT_NE(displays->getCurrentDecorativeDisplay(), nullptr);
    displays->initDisplayList(arm->getBoneData());
    EXPECT_EQ(displays->getCurrentDecorativeDisplay(), nullptr);
    EXPECT_EQ(displays->getCurrentDisplayIndex(), -1);
    EXPECT_EQ(displays->getDisplayRenderNode(), nullptr);
    ASSERT_EQ(displays->getDecorativeDisplayList()->count(), 1u);
    displays->changeDisplayWithIndex(0, false);
    EXPECT_EQ(displays->getCurrentDecorativeDisplay(), displays->getDecorativeDisplayByIndex(0));
    EXPECT_NE(displays->getDisplayRenderNode(), nullptr);
}

}  // namespace
