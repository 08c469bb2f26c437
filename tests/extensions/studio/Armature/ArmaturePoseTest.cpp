// Bone transforms after N frames, without GL: the rig playing "swing" (body x 0 -> 40, arm a
// quarter turn, key frames at 0 and 19 of 20 frames) is linear in the accumulated frames f,
// p = f / 20.  The same table read from the JSON and the binary form.
#include <gtest/gtest.h>

#include <cmath>

#include "extensions/studio/Armature/animation/CCTween.h"
#include "tests/extensions/studio/Armature/support/RuntimeFixture.h"

namespace {

using namespace engine::extension;
using namespace armaturetest;

// Steps an armature by hand and compares its bone transforms and movement events with a closed
// formula. Each test loads the same rig as JSON or binary, depending on the parameter, plays
// "swing" and calls update with a fixed delta; framesAfter turns the number of updates into the
// frame count f, and expectPose checks the three bones at p = f / 20.
class ArmaturePoseTest : public RuntimeFixture, public ::testing::WithParamInterface<bool> {};

void expectTransform(const engine::CCAffineTransform& t, float a, float b, float c, float d, float tx, float ty,
                     const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(t.a, a, 1e-4);
    EXPECT_NEAR(t.b, b, 1e-4);
    EXPECT_NEAR(t.c, c, 1e-4);
    EXPECT_NEAR(t.d, d, 1e-4);
    EXPECT_NEAR(t.tx, tx, 1e-4);
    EXPECT_NEAR(t.ty, ty, 1e-4);
}

void expectPose(CCArmature* armature, float p) {
    const float phi = 1.5707964f * p;
    expectTransform(armature->getBone("body")->getNodeToArmatureTransform(), 1, 0, 0, 1, 40 * p, 0, "body");
    // The arm follows the body's shift and adds its own turn: at p = 0.5 it stands at x = 20 + 16
    // = 36, turned by 45 degrees.
    expectTransform(armature->getBone("arm")->getNodeToArmatureTransform(), std::cos(phi), std::sin(phi),
                    -std::sin(phi), std::cos(phi), 40 * p + 16, 0, "arm");
    expectTransform(armature->getBone("hat")->getNodeToArmatureTransform(), 1, 0, 0, 1, 40 * p, 24, "hat");
}

TEST_P(ArmaturePoseTest, SwingIsLinearInTheAccumulatedFrames) {
    load(exportTree({rigSpec()}), GetParam() ? "rig.csb" : "rig.ExportJson", GetParam());
    const float dt = 1.0f / 30;
    for (int k : {0, 1, 5, 9}) {
        SCOPED_TRACE(k);
        // Each round builds a new armature, so the k updates count from the start of the movement.
        CCArmature* armature = make();
        ASSERT_NE(armature, nullptr);
        expectPose(armature, 0);  // the pose create leaves
        armature->getAnimation()->play("swing");
        for (int i = 0; i < k; ++i) armature->update(dt);
        const float f = framesAfter(k, dt);
        // The formula holds until the movement ends at 20 frames; nine updates of about 2 frames
        // reach 18.
        ASSERT_LT(f, 20);
        expectPose(armature, f / 20);
        EXPECT_FALSE(armature->getAnimation()->isComplete());
    }
}

TEST_P(ArmaturePoseTest, SwingCompletesOnceAtTwentyFramesOnTheLastKeyFrame) {
    load(exportTree({rigSpec()}), GetParam() ? "rig.csb" : "rig.ExportJson", GetParam());
    CCArmature* armature = make();
    EventRecorder recorder;
    recorder.attach(armature);
    armature->getAnimation()->play("swing");
    EXPECT_EQ(recorder.log, std::vector<std::string>{"start swing"});  // zero lead-in: inside play
    const float dt = 1.0f / 30;
    int k = 0;
    // The loop stops one update short of 20 frames, so the next single update must be the one that
    // completes.
    while (framesAfter(k + 1, dt) < 20) {
        armature->update(dt);
        ++k;
        ASSERT_EQ(recorder.log.size(), 1u) << "update " << k;
    }
    armature->update(dt);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"start swing", "complete swing"}));
    EXPECT_EQ(recorder.armatures.back(), armature);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    expectPose(armature, 1);
    for (int i = 0; i < 5; ++i) armature->update(dt);
    // Five updates after the end add no event and leave the pose on the last key.
    EXPECT_EQ(recorder.log.size(), 2u);
    expectPose(armature, 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, ArmaturePoseTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Csb" : "Json"; });

}  // namespace
