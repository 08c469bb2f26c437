// From export version 0.3 on, a bone's key frames are relative to its setup pose, and the bone's
// update adds that pose to its tween data once per value the tween writes.  A bone whose tween
// wrote nothing new (no track in the playing movement, paused, stopped) must keep its pose however
// often its parent moves: adding the setup pose again on every recompute walked it away without
// bound.  The rig: "body" on top, moved by every movement; "free" under it with setup (-6, 1),
// without a track in "move" and animated by "wave".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "extensions/studio/Armature/animation/CCTween.h"
#include "tests/extensions/studio/Armature/support/RuntimeFixture.h"

namespace {

using namespace engine::extension;
using namespace armaturetest;

constexpr float kStep = 1.0f / 30;

ArmatureSpec setupSpec(const std::string& version) {
    ArmatureSpec spec;
    spec.name = "setup";
    spec.version = version;
    spec.bones = {BoneSpec{"body", "", 0, 0, 0, {{"body.png", 0}}}, BoneSpec{"free", "body", -6, 1, 0, {{"hat.png", 0}}}};
    // "move" comes first, so create leaves "free" without a first key frame.
    MovementSpec move{"move", 10, true, 0, 10, 0, 1, {}, {}};
    move.tracks = {{"body", {key(0), key(9, 40, 3)}}};
    MovementSpec wave{"wave", 10, true, 0, 10, 0, 1, {}, {}};
    wave.tracks = {{"body", {key(0, 5), key(9, 25, -2)}}, {"free", {key(0, 2, 0), key(9, 10, 5)}}};
    spec.movements = {move, wave};
    return spec;
}

struct Offset {
    float x;
    float y;
};

// Where "free" sits relative to "body": the parent never turns or scales here, so this is the
// child's own placement.
Offset freeOffset(CCArmature* armature) {
    const engine::CCAffineTransform body = armature->getBone("body")->getNodeToArmatureTransform();
    const engine::CCAffineTransform free = armature->getBone("free")->getNodeToArmatureTransform();
    return Offset{free.tx - body.tx, free.ty - body.ty};
}

// False after a mismatch, so a loop can stop at the first frame that drifts.
bool expectOffset(const Offset& got, const Offset& want, const std::string& at) {
    SCOPED_TRACE(at);
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    return std::fabs(got.x - want.x) <= 1e-4f && std::fabs(got.y - want.y) <= 1e-4f;
}

class BoneSetupPoseTest : public RuntimeFixture {
protected:
    CCArmature* makeSetup() {
        CCArmature* armature = make("setup");
        EXPECT_NE(armature, nullptr);
        if (armature != nullptr) armature->retain();
        return armature;
    }
};

// The bone without a track stays at its setup pose relative to its moving parent; below 0.3
// the tween data is the pose, and the setup placement is never added.
TEST_F(BoneSetupPoseTest, BoneWithoutTrackHoldsItsPoseWhileItsParentMoves) {
    const struct {
        const char* version;
        Offset offset;
    } rows[] = {{"2", {-6, 1}}, {"0.3", {-6, 1}}, {"0.2", {0, 0}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        resetArmatureDataForTesting();
        load(exportTree({setupSpec(row.version)}), std::string("v") + row.version + ".ExportJson");
        CCArmature* armature = makeSetup();
        ASSERT_NE(armature, nullptr);
        expectOffset(freeOffset(armature), row.offset, "created");
        armature->getAnimation()->play("move");
        float lowest = 1e9f;
        float highest = -1e9f;
        bool holding = true;  // reports only the first frame that drifts
        for (int frame = 0; frame < 90; ++frame) {
            armature->update(kStep);
            const float bodyX = armature->getBone("body")->getNodeToArmatureTransform().tx;
            lowest = std::fmin(lowest, bodyX);
            highest = std::fmax(highest, bodyX);
            if (holding) holding = expectOffset(freeOffset(armature), row.offset, "frame " + std::to_string(frame));
        }
        // The parent did move, so the child was recomputed again and again.
        EXPECT_GT(highest - lowest, 20);
        armature->release();
    }
}

// Paused or stopped mid-movement, the bone keeps the pose it had while its parent is moved by
// hand; after a resume it goes on exactly as a bone whose parent stood still.
TEST_F(BoneSetupPoseTest, PausedOrStoppedBoneHoldsItsPoseWhileItsParentMoves) {
    load(exportTree({setupSpec("2")}), "setup.ExportJson");
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop" : "pause");
        CCArmature* moved = makeSetup();
        CCArmature* still = makeSetup();
        ASSERT_NE(moved, nullptr);
        ASSERT_NE(still, nullptr);
        for (CCArmature* armature : {moved, still}) {
            armature->getAnimation()->play("wave");
            for (int i = 0; i < 5; ++i) armature->update(kStep);
            if (stop) {
                armature->getAnimation()->stop();
            } else {
                armature->getAnimation()->pause();
            }
        }
        const Offset held = freeOffset(moved);
        EXPECT_GT(std::fabs(held.x + 6), 1);  // mid-movement, away from the setup pose
        CCBone* body = moved->getBone("body");
        for (int frame = 0; frame < 30; ++frame) {
            body->setPosition(engine::CCPoint(static_cast<float>(frame), -static_cast<float>(frame) / 2));
            body->setTransformDirty(true);
            moved->update(kStep);
            still->update(kStep);
            if (!expectOffset(freeOffset(moved), held, "frame " + std::to_string(frame))) break;
        }
        if (!stop) {
            for (CCArmature* armature : {moved, still}) armature->getAnimation()->resume();
            for (int frame = 0; frame < 8; ++frame) {
                moved->update(kStep);
                still->update(kStep);
                expectOffset(freeOffset(moved), freeOffset(still), "resumed " + std::to_string(frame));
            }
            EXPECT_GT(std::fabs(freeOffset(moved).x - held.x), 0.5);  // it animates again
        }
        moved->release();
        still->release();
    }
}

// Key frames that are not tweened and hold (easing 10000) are copied into the tween data as
// they are reached, and nothing is blended between them: each copy gets the setup pose added
// once, at the next recompute, and only once however often the parent moves.
TEST_F(BoneSetupPoseTest, HeldKeyFramesCopiedIntoTheTweenDataGetTheSetupPoseOnce) {
    ArmatureSpec spec = setupSpec("2");
    auto held = [](int fi, double x, double y) {
        FrameSpec f = key(fi, x, y);
        f.isTween = false;
        f.tweenEasing = 10000;
        return f;
    };
    MovementSpec snap{"snap", 10, true, 0, 10, 0, 1, {}, {}};
    snap.tracks = {{"body", {key(0), key(9, 40, 3)}}, {"free", {held(0, 3, 2), held(5, 8, 4), held(9, 8, 4)}}};
    spec.movements.push_back(snap);
    load(exportTree({spec}), "setup.ExportJson");
    CCArmature* armature = makeSetup();
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("snap");
    const Offset first{-3, 3};
    const Offset second{2, 5};
    int onFirst = 0;
    int onSecond = 0;
    for (int frame = 0; frame < 40; ++frame) {
        armature->update(kStep);
        const Offset now = freeOffset(armature);
        const auto near = [&](const Offset& o) { return std::fabs(now.x - o.x) <= 1e-4f && std::fabs(now.y - o.y) <= 1e-4f; };
        onFirst += near(first) ? 1 : 0;
        onSecond += near(second) ? 1 : 0;
        if (!near(first) && !near(second)) {
            ADD_FAILURE() << "frame " << frame << ": free at (" << now.x << ", " << now.y << ") relative to body";
            break;
        }
    }
    // Both key frames were shown, each for several frames while the parent moved.
    EXPECT_GT(onFirst, 5);
    EXPECT_GT(onSecond, 5);
    armature->release();
}

// Switching between a movement without a track for the bone and one with it, back and forth:
// while "wave" plays the bone follows its track exactly as in an armature that never played
// "move"; while "move" plays it holds the pose "wave" left.  With a lead-in, "wave" starts from
// that held pose.
TEST_F(BoneSetupPoseTest, SwitchingMovementsBackAndForthKeepsTheBoneOnItsTrack) {
    load(exportTree({setupSpec("2")}), "setup.ExportJson");
    for (int durationTo : {0, 6}) {
        SCOPED_TRACE("lead-in " + std::to_string(durationTo));
        CCArmature* switched = makeSetup();
        CCArmature* straight = makeSetup();
        ASSERT_NE(switched, nullptr);
        ASSERT_NE(straight, nullptr);
        switched->getAnimation()->play("move");
        for (int frame = 0; frame < 40; ++frame) switched->update(kStep);
        expectOffset(freeOffset(switched), Offset{-6, 1}, "after move");

        for (int round = 0; round < 3; ++round) {
            const std::string at = "round " + std::to_string(round);
            for (CCArmature* armature : {switched, straight}) armature->getAnimation()->play("wave", durationTo);
            expectOffset(freeOffset(switched), freeOffset(straight), at + " wave starts");
            float travelled = 0;
            Offset last = freeOffset(switched);
            for (int frame = 0; frame < 13; ++frame) {
                switched->update(kStep);
                straight->update(kStep);
                const Offset now = freeOffset(switched);
                expectOffset(now, freeOffset(straight), at + " wave frame " + std::to_string(frame));
                travelled += std::fabs(now.x - last.x);
                last = now;
            }
            EXPECT_GT(travelled, 5) << at;  // the bone animates

            for (CCArmature* armature : {switched, straight}) armature->getAnimation()->play("move", durationTo);
            const Offset held = freeOffset(switched);
            expectOffset(held, freeOffset(straight), at + " move starts");
            bool holding = true;  // reports only the first frame that drifts
            for (int frame = 0; frame < 25 && holding; ++frame) {
                switched->update(kStep);
                straight->update(kStep);
                const std::string when = at + " move frame " + std::to_string(frame);
                holding = expectOffset(freeOffset(switched), held, when) && expectOffset(freeOffset(straight), held, when);
            }
            if (HasFailure()) break;
        }
        switched->release();
        straight->release();
    }
}

// A movement started from an event callback runs after the tweens wrote this frame's values
// and before the bones added their setup pose to them: its lead-in must start from the pose the
// bone shows, exactly as when the same movement is started after the update has ended.
TEST_F(BoneSetupPoseTest, MovementStartedFromACallbackLeadsInFromTheShownPose) {
    ArmatureSpec spec = setupSpec("2");
    MovementSpec nod{"nod", 10, false, 0, 10, 0, 1, {}, {}};
    nod.tracks = {{"body", {key(0), key(9, 12, 1)}}, {"free", {key(0, 2, 0), key(9, 10, 5)}}};
    spec.movements.push_back(nod);
    load(exportTree({spec}), "setup.ExportJson");
    CCArmature* inCallback = makeSetup();
    CCArmature* afterUpdate = makeSetup();
    ASSERT_NE(inCallback, nullptr);
    ASSERT_NE(afterUpdate, nullptr);

    EventRecorder recorder;
    recorder.attach(inCallback, false);
    bool started = false;
    Offset shownInCallback{0, 0};
    recorder.onMovementHook = [&](MovementEventType type, const char* id) {
        if (type != MovementComplete || std::string(id) != "nod") return;
        inCallback->getAnimation()->play("wave", 6);
        shownInCallback = freeOffset(inCallback);
        started = true;
    };
    for (CCArmature* armature : {inCallback, afterUpdate}) armature->getAnimation()->play("nod");
    for (int frame = 0; frame < 20 && !started; ++frame) {
        inCallback->update(kStep);
        afterUpdate->update(kStep);
    }
    ASSERT_TRUE(started);
    ASSERT_TRUE(afterUpdate->getAnimation()->isComplete());
    // The last key frame of "nod" (10, 5) on the setup pose (-6, 1).
    expectOffset(freeOffset(afterUpdate), Offset{4, 6}, "nod complete");
    afterUpdate->getAnimation()->play("wave", 6);
    expectOffset(shownInCallback, Offset{4, 6}, "wave starts in the callback");
    expectOffset(freeOffset(inCallback), Offset{4, 6}, "after the update");
    expectOffset(freeOffset(afterUpdate), Offset{4, 6}, "wave starts after the update");
    for (int frame = 0; frame < 12; ++frame) {
        inCallback->update(kStep);
        afterUpdate->update(kStep);
        expectOffset(freeOffset(inCallback), freeOffset(afterUpdate), "lead-in frame " + std::to_string(frame));
    }
    inCallback->release();
    afterUpdate->release();
}

}  // namespace
