// The tween without GL: held segments (easing 10000), segments from or to a hidden display,
// key frames that do not tween, the quarter-sine lead-in, one-key-frame tracks that never
// complete, the easing that survives play, delayed looping tracks, and key-frame starts that
// do not increase.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "extensions/studio/Armature/animation/CCTween.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
#include "extensions/studio/Armature/utils/CCTweenEasing.h"
#include "tests/extensions/studio/Armature/support/RuntimeFixture.h"

namespace {

using namespace engine::extension;
using namespace armaturetest;

constexpr float kFrame = 1.0f / 60;

class TweenTest : public RuntimeFixture {
protected:
    // The rig with one extra movement "m" of 20 frames whose arm track is `frames`.
    CCArmature* withArmTrack(std::vector<FrameSpec> frames, bool loop = false, int durationTo = 0, double delay = 0) {
        ArmatureSpec spec = rigSpec();
        MovementSpec m{"m", 20, loop, durationTo, 0, 0, 1, {{"arm", std::move(frames)}}, {}};
        if (delay != 0) m.delays.push_back({"arm", delay});
        spec.movements.push_back(m);
        load(exportTree({spec}));
        return make();
    }
    // The track of "arm" in movement "m" of the loaded data.
    CCMovementBoneData* armTrack() {
        return manager()->getAnimationData("rig")->getMovement("m")->getMovementBoneData("arm");
    }
    // arm's x relative to its setup place (16 on body).
    static float armX(CCArmature* armature) { return armature->getBone("arm")->getNodeToArmatureTransform().tx - 16; }
};

TEST_F(TweenTest, EasingUnsetHoldsThePoseUntilTheNextKeyFrame) {
    FrameSpec hold = key(0);
    hold.tweenEasing = 10000;
    CCArmature* armature = withArmTrack({hold, key(10, 10), key(19, 19)});
    armature->getAnimation()->play("m");
    for (int i = 0; i < 9; ++i) {
        armature->update(kFrame);
        EXPECT_EQ(armX(armature), 0.0f) << i;
    }
    for (int i = 0; i < 4; ++i) armature->update(kFrame);
    // 13 frames: played 19 x 13 / 20 = 12.35 on the linear segment 10 -> 19.
    EXPECT_NEAR(armX(armature), 12.35f, 1e-4);
    EXPECT_EQ(armature->getBone("arm")->getTween()->getFrameTweenEasing(), 0);
}

TEST_F(TweenTest, SegmentsFromOrToAHiddenDisplayDoNotMove) {
    FrameSpec hidden = key(0, 0);
    hidden.displayIndex = -1;
    FrameSpec hiddenEnd = key(19, 0);
    hiddenEnd.displayIndex = -1;
    CCArmature* armature = withArmTrack({hidden, key(10, 10), hiddenEnd});
    CCBone* arm = armature->getBone("arm");
    armature->getAnimation()->play("m");
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), -1);
    std::vector<float> xs;
    for (int i = 0; i < 20; ++i) {
        armature->update(kFrame);
        xs.push_back(armX(armature));
    }
    // Segment -1 -> 0 sits on the end key frame; 0 -> -1 on the start one: both at x 10.
    for (size_t i = 0; i + 1 < xs.size(); ++i) EXPECT_NEAR(xs[i], 10, 1e-4) << i;
    // The last update reaches the last key frame (x 0, hidden again).
    EXPECT_NEAR(xs.back(), 0, 1e-4);
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), -1);
}

TEST_F(TweenTest, KeyFrameWithoutTweenCopiesItsValues) {
    FrameSpec still = key(0, 4, 2);
    still.isTween = false;
    CCArmature* armature = withArmTrack({still, key(10, 10), key(19, 19)});
    armature->getAnimation()->play("m");
    for (int i = 0; i < 9; ++i) {
        armature->update(kFrame);
        EXPECT_EQ(armX(armature), 4.0f) << i;
    }
    EXPECT_TRUE(armature->getBone("arm")->getTweenData()->isTween);
}

TEST_F(TweenTest, LeadInEasesByAQuarterSine) {
    CCArmature* armature = withArmTrack({key(0, 10), key(19, 29)}, false, 5);
    armature->getAnimation()->play("m");
    CCTween* tween = armature->getBone("arm")->getTween();
    for (int k = 1; k <= 4; ++k) {
        armature->update(kFrame);
        const float expected = static_cast<float>(std::sin(static_cast<double>(k / 5.0f) * 1.5707963267948966));
        EXPECT_FLOAT_EQ(tween->getCurrentPercent(), expected) << k;
        // From the pose at the call (x 0) towards the first key frame (x 10).
        EXPECT_NEAR(armX(armature), 10 * expected, 1e-4) << k;
    }
}

TEST_F(TweenTest, SingleKeyFrameTrackNeverCompletes) {
    CCArmature* armature = withArmTrack({key(0, 6)});
    armature->getAnimation()->play("m");
    CCTween* tween = armature->getBone("arm")->getTween();
    EXPECT_EQ(tween->getLoopType(), SingleFrame);
    for (int i = 0; i < 40; ++i) armature->update(kFrame);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    EXPECT_FALSE(tween->isComplete());
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_NEAR(armX(armature), 6, 1e-4);
}

TEST_F(TweenTest, HeldEasingSurvivesTheNextPlay) {
    FrameSpec hold = key(0, 3);
    hold.tweenEasing = 10000;
    CCArmature* armature = withArmTrack({key(0), hold, key(19, 19)});
    // Re-key: the held frame at 10.
    CCMovementBoneData* track = manager()->getAnimationData("rig")->getMovement("m")->getMovementBoneData("arm");
    track->getFrameData(1)->frameID = 10;
    armature->getAnimation()->play("m");
    for (int i = 0; i < 12; ++i) armature->update(kFrame);
    CCTween* tween = armature->getBone("arm")->getTween();
    ASSERT_EQ(tween->getFrameTweenEasing(), 10000);
    const float before = armX(armature);
    armature->getAnimation()->play("loop");  // lead-in 5: the bone stays put
    EXPECT_EQ(tween->getFrameTweenEasing(), 10000);
    for (int i = 0; i < 4; ++i) {
        armature->update(kFrame);
        EXPECT_NEAR(armX(armature), before, 1e-4) << i;
    }
}

TEST_F(TweenTest, DelayedLoopingTrackStartsFromItsDelayPose) {
    for (double delay : {0.0, 0.5}) {
        SCOPED_TRACE(delay);
        resetArmatureDataForTesting();
        CCArmature* armature = withArmTrack({key(0), key(19, 19)}, true, 0, delay);
        armature->getAnimation()->play("m");  // its update leaves the zero lead-in
        armature->update(kFrame);
        // One frame into the pass, which the delayed track enters half-way: played 19 x 0.5.
        EXPECT_NEAR(armX(armature), (delay == 0 ? 0.0f : 9.5f) + 0.95f, 1e-4);
    }
}

TEST_F(TweenTest, KeyFrameStartsThatDoNotIncreaseStillEndTheWalk) {
    // Starts 0, 15, 5, 19: no segment holds every position.
    CCArmature* armature = withArmTrack({key(0), key(15, 15), key(5, 5), key(19, 19)}, true);
    armature->getAnimation()->play("m");
    for (int i = 0; i < 60; ++i) armature->update(kFrame * 1.7f);
    EXPECT_TRUE(std::isfinite(armX(armature)));
}

// A tween of another class: every step goes through the virtual functions, as any subclass's.
class VirtualStepsTween : public CCTween {
public:
    CCFrameData* blendNode(float percent, CCFrameData* node) override { return CCTween::blendNode(percent, node); }
};

void expectSameFrame(const CCFrameData* a, const CCFrameData* b, const std::string& what) {
    EXPECT_EQ(a->x, b->x) << what;
    EXPECT_EQ(a->y, b->y) << what;
    EXPECT_EQ(a->scaleX, b->scaleX) << what;
    EXPECT_EQ(a->scaleY, b->scaleY) << what;
    EXPECT_EQ(a->skewX, b->skewX) << what;
    EXPECT_EQ(a->skewY, b->skewY) << what;
    EXPECT_EQ(a->displayIndex, b->displayIndex) << what;
    EXPECT_EQ(a->zOrder, b->zOrder) << what;
    EXPECT_EQ(a->a, b->a) << what;
    EXPECT_EQ(a->r, b->r) << what;
}

// A plain tween gives, frame after frame, exactly what a subclass going through the virtual
// steps gives: the blended pose, the segment, the clock and the phase, bit for bit.
TEST_F(TweenTest, PlainTweenMatchesTheVirtualStepsBitForBit) {
    FrameSpec eased = key(5, 5, 2, 0.3, -0.2);
    eased.tweenEasing = EaseSineInOut;
    FrameSpec held = key(10, 10, 1);
    held.tweenEasing = EaseUnset;
    FrameSpec tinted = key(19, 19, -3, 1.1, 0.9);
    tinted.r = 40;
    tinted.a = 100;
    struct Case {
        const char* name;
        std::vector<FrameSpec> frames;
        bool loop;
        int durationTo;
        double delay;
        int easing;
        std::vector<float> steps;  // repeated until 400 updates
    };
    const std::vector<Case> cases = {
        {"two key frames, looping, 2 frames a step", {key(0), key(19, 8, 3, 0.4, 0.3)}, true, 0, 0, EaseLinear, {1.0f / 30}},
        {"two key frames, once, lead-in", {key(0), key(19, 8, 3, 0.4, 0.3)}, false, 5, 0, EaseLinear, {1.0f / 60}},
        {"eased, held and tinted segments, looping", {key(0), eased, held, tinted}, true, 0, 0, EaseLinear,
         {1.0f / 60, 0.0173f, 1.0f / 30}},
        {"landing on key frames", {key(0, 1), key(5, 5), key(10, 10), key(19, 19)}, true, 0, 0, EaseLinear,
         {1.0f / 60 * 20 / 19, 1.0f / 60 * 40 / 19}},
        {"delayed looping track", {key(0), key(7, 7, 1), key(19, 19)}, true, 3, 0.5, EaseLinear, {0.021f}},
        {"movement easing on linear key frames", {key(0), key(10, 10), key(19, 19)}, true, 0, 0, EaseQuarticIn,
         {1.0f / 60}},
        {"unset movement easing", {key(0), key(10, 10), key(19, 19)}, true, 0, 0, EaseUnset, {1.0f / 45}},
        // A key frame past the movement's end keeps the end of the pass inside a segment.
        {"key frame past the end, once", {key(0), key(30, 30)}, false, 0, 0, EaseLinear, {1.0f / 30}},
        {"key frame past the end, looping", {key(0), key(30, 30)}, true, 0, 0, EaseLinear, {1.0f / 30, 1.0f / 60}},
        {"steps over a second and long steps", {key(0), key(10, 10), key(19, 19)}, true, 0, 0, EaseLinear,
         {0.5f, 1.5f, 0.3f, 1.0f / 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetArmatureDataForTesting();
        CCArmature* armature = withArmTrack(c.frames, c.loop, c.durationTo, c.delay);
        ASSERT_NE(armature, nullptr);
        CCMovementBoneData* track = armTrack();
        ASSERT_NE(track, nullptr);
        track->duration = 20;  // as the player sets it before it plays the tweens
        CCBone* plainBone = CCBone::create("arm");
        CCBone* virtualBone = CCBone::create("arm");
        CCTween* plain = plainBone->getTween();
        VirtualStepsTween* virtualSteps = new VirtualStepsTween();
        virtualSteps->init(virtualBone);
        plain->play(track, c.durationTo, 20, c.loop ? 1 : 0, c.easing);
        virtualSteps->play(track, c.durationTo, 20, c.loop ? 1 : 0, c.easing);
        bool moved = false;
        for (int i = 0; i < 400; ++i) {
            const float dt = c.steps[static_cast<size_t>(i) % c.steps.size()];
            plain->update(dt);
            virtualSteps->update(dt);
            const std::string at = "update " + std::to_string(i);
            expectSameFrame(plainBone->getTweenData(), virtualBone->getTweenData(), at);
            expectSameFrame(plain->getFrom(), virtualSteps->getFrom(), at + " from");
            expectSameFrame(plain->getBetween(), virtualSteps->getBetween(), at + " between");
            EXPECT_EQ(plain->getCurrentPercent(), virtualSteps->getCurrentPercent()) << at;
            EXPECT_EQ(plain->getCurrentFrame(), virtualSteps->getCurrentFrame()) << at;
            EXPECT_EQ(plain->getLoopType(), virtualSteps->getLoopType()) << at;
            EXPECT_EQ(plain->getPhaseFrames(), virtualSteps->getPhaseFrames()) << at;
            EXPECT_EQ(plain->isComplete(), virtualSteps->isComplete()) << at;
            EXPECT_EQ(plain->getFrameTweenEasing(), virtualSteps->getFrameTweenEasing()) << at;
            EXPECT_EQ(plainBone->getZOrder(), virtualBone->getZOrder()) << at;
            if (HasFailure()) break;
            moved = moved || plainBone->getTweenData()->x != 0;
        }
        EXPECT_TRUE(moved);
        virtualSteps->release();
    }
}

}  // namespace

