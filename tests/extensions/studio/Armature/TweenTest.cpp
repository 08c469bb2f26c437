// The tween without GL: held segments (easing 10000), segments from or to a hidden display,
// key frames that do not tween, the quarter-sine lead-in, one-key-frame tracks that never
// complete, the easing that survives play, delayed looping tracks, and key-frame starts that
// do not increase.
#include <gtest/gtest.h>

#include <cmath>

#include "extensions/studio/Armature/animation/CCTween.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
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

}  // namespace
