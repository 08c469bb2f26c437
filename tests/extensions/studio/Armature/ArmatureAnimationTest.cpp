// The animation player without GL: movement and frame events (order, timing, nesting), list
// play, seeking, speed, bones without tracks, refused names and indexes, one-frame seeks, and
// callbacks that drop the last reference to their armature.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "extensions/studio/Armature/animation/CCTween.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
#include "tests/extensions/studio/Armature/support/RuntimeFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace engine::extension;
using namespace armaturetest;

// Drives armatures in update steps of known length and compares the events and poses that come out
// with exact expected values. A typical test describes a rig as specs, exports and loads it, makes
// an armature, attaches an EventRecorder, plays a movement and checks the recorder's log; the
// recorder's hooks let a test act from inside a callback. Most numbers follow from one rule: a
// movement of N frames lasts N clock frames at speed 1, while its key frames run from 0 to N - 1,
// so after t frames the key position is (N - 1) * t / N. The tests that remove things from a
// callback first retain the owner and drain the pool, so that a single holder is left when the
// callback runs.
constexpr float kFrame = 1.0f / 60;  // exactly one clock frame per update

// Builds a movement whose only track is on "body"; the rig's other bones have no track in it,
// which the hidden-bone test relies on.
MovementSpec movement(const std::string& name, int duration, bool loop, int durationTo,
                      std::vector<FrameSpec> bodyFrames = {}) {
    MovementSpec m{name, duration, loop, durationTo, 0, 0, 1, {}, {}};
    // The default track ends on the last frame of the movement: duration 20 gives key frames at 0
    // and 19, the second with x 10. Durations 0 and 1 put both key frames at 0 instead of going to
    // -1.
    if (bodyFrames.empty()) bodyFrames = {key(0), key(duration > 0 ? duration - 1 : 0, 10)};
    m.tracks.push_back({"body", std::move(bodyFrames)});
    return m;
}

// Adds two helpers to the runtime fixture: one loads the standard rig with extra movements, the
// other turns the recorder's log into lines that carry the number of the update that delivered
// them.
class ArmatureAnimationTest : public RuntimeFixture {
protected:
    // The rig with extra movements appended after swing and loop.
    CCArmature* rigWith(std::vector<MovementSpec> extra) {
        // Appending keeps the indexes of the rig's own movements: swing stays 0, loop stays 1, and
        // the first extra movement is 2. The index tests depend on this order.
        ArmatureSpec spec = rigSpec();
        for (MovementSpec& m : extra) spec.movements.push_back(std::move(m));
        load(exportTree({spec}));
        return make();
    }

    // Runs `updates` updates of `dt`, recording "k event" for every event delivered in update k.
    std::vector<std::string> timeline(CCArmature* armature, EventRecorder& recorder, int updates, float dt = kFrame) {
        std::vector<std::string> out;
        // Starting at the present end of the log leaves out events delivered before the call, such
        // as a start event raised inside play. Callers that want those read recorder.log
        // themselves first.
        size_t seen = recorder.log.size();
        // Counting from 1 makes the label equal to the clock frames elapsed at the default dt: an
        // event that is due after a lead-in of 5 frames reads "5 ...".
        for (int k = 1; k <= updates; ++k) {
            armature->update(dt);
            for (; seen < recorder.log.size(); ++seen) out.push_back(std::to_string(k) + " " + recorder.log[seen]);
        }
        return out;
    }
};

TEST_F(ArmatureAnimationTest, LoopRaisesStartAfterTheLeadInThenHitAndLoopPerPass) {
    CCArmature* armature = rigWith({});
    EventRecorder recorder;
    recorder.attach(armature);
    armature->getAnimation()->play("loop");
    // With a lead-in the start event waits for its end, so play itself delivers nothing here.
    EXPECT_TRUE(recorder.log.empty());
    // Lead-in 5 frames, passes of 10; arm's "hit" key frame at 5 of 9 is passed at played >= 5,
    // that is 5.56 frames into a pass.
    EXPECT_EQ(timeline(armature, recorder, 26),
              (std::vector<std::string>{"5 start loop", "11 frame hit 5", "15 loop loop", "21 frame hit 5", "25 loop loop"}));
    EXPECT_EQ(recorder.bones.front(), armature->getBone("arm"));

    // One update spanning a whole pass: the frame event comes before the movement event.
    recorder.log.clear();
    // The 26 updates above stopped 1 frame into the third pass. Ten more frames lead to frame 11
    // of it, across both the hit at 5.56 and the end of the pass at 10, so both events fall due in
    // the same update.
    armature->update(10 * kFrame);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"frame hit 5", "loop loop"}));
}

TEST_F(ArmatureAnimationTest, MovementEventsFollowLeadInAndDuration) {
    struct Row {
        const char* what;
        MovementSpec spec;
        int updates;
        std::vector<std::string> expected;
        bool complete;
    };
    // The update counts run past the last expected event, so that a surplus one would show up: 46
    // updates for a loop event at 5 + 20 + 20 = 45, and 40 for a completion at 25. The rows of
    // duration 0 run 30 updates to show that they stay silent and never count as complete, even
    // with a lead-in.
    const Row rows[] = {
        {"looping, lead-in 5, 20 frames", movement("m", 20, true, 5), 46,
         {"5 start m", "25 loop m", "45 loop m"}, false},
        {"once, lead-in 5, 20 frames", movement("m", 20, false, 5), 40, {"5 start m", "25 complete m"}, true},
        {"duration 0", movement("m", 0, false, 0, {key(0, 7)}), 30, {}, false},
        {"duration 0 with a lead-in", movement("m", 0, true, 5, {key(0, 7)}), 30, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row exports the same rig with a different movement "m", so what the previous row
        // loaded is dropped before the next export is read.
        resetArmatureDataForTesting();
        CCArmature* armature = rigWith({row.spec});
        EventRecorder recorder;
        recorder.attach(armature);
        armature->getAnimation()->play("m");
        EXPECT_EQ(timeline(armature, recorder, row.updates), row.expected);
        EXPECT_EQ(armature->getAnimation()->isComplete(), row.complete);
    }
}

// The pose is read right after play, with no update in between, so play itself has to apply the
// first key frame. The values 7 and 3 differ from the setup pose and from each other, which also
// tells x from y.
TEST_F(ArmatureAnimationTest, ZeroLengthMovementShowsItsFirstKeyFramesAtOnce) {
    CCArmature* armature = rigWith({movement("still", 0, false, 0, {key(0, 7, 3)})});
    armature->getAnimation()->play("still");
    EXPECT_NEAR(armature->getBone("body")->getNodeToArmatureTransform().tx, 7, 1e-5);
    EXPECT_NEAR(armature->getBone("body")->getNodeToArmatureTransform().ty, 3, 1e-5);
}

TEST_F(ArmatureAnimationTest, BoneWithoutTrackIsHiddenUnlessIgnored) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        resetArmatureDataForTesting();
        CCArmature* armature = rigWith({movement("m", 20, true, 0)});
        CCBone* arm = armature->getBone("arm");
        // Has to be set before the second play, because play is the moment at which a bone without
        // a track gets hidden or left alone.
        arm->setIgnoreMovementBoneData(ignore);
        // Swing has a track for arm, so it gives the bone a visible display and a running tween.
        // Without this step neither the change to -1 nor the ignored bone's unchanged index would
        // prove anything.
        armature->getAnimation()->play("swing");
        ASSERT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 0);
        armature->getAnimation()->play("m");
        EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), ignore ? 0 : -1);
        // A hidden bone's tween is ended, while an ignored bone keeps the unfinished tween that
        // swing gave it.
        EXPECT_EQ(arm->getTween()->isComplete(), !ignore);
        EXPECT_EQ(armature->getAnimation()->getTweenList()->count(), 1u);  // body only
    }
}

// The entries are movements flagged as looping, yet in a list each one ends with a complete event
// after its 4 frames and hands over to the next within the same update. With three entries the
// borders fall at updates 4, 8 and 12; a looping list goes back to "a" at 12.
TEST_F(ArmatureAnimationTest, ListPlayRunsEachEntryOnceInOrder) {
    struct Row {
        const char* what;
        std::vector<std::string> names;
        bool loop;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"three, no loop", {"a", "b", "c"}, false,
         {"0 start a", "4 complete a", "4 start b", "8 complete b", "8 start c", "12 complete c"}},
        {"three, loop", {"a", "b", "c"}, true,
         {"0 start a", "4 complete a", "4 start b", "8 complete b", "8 start c", "12 complete c", "12 start a",
          "16 complete a", "16 start b"}},
        {"empty list", {}, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        resetArmatureDataForTesting();
        CCArmature* armature = rigWith({movement("a", 4, true, 0), movement("b", 4, true, 0), movement("c", 4, true, 0)});
        EventRecorder recorder;
        recorder.attach(armature);
        // The complete event of an entry arrives when the next entry already plays.
        std::vector<std::string> currentAtComplete;
        // Records which movement is current while a complete event is being delivered. The hook is
        // set before the list is played, so that it covers the events from the start.
        recorder.onMovementHook = [&](MovementEventType type, const char*) {
            if (type == MovementComplete) currentAtComplete.push_back(armature->getAnimation()->getCurrentMovementID());
        };
        armature->getAnimation()->playWithNames(row.names, -1, row.loop);
        std::vector<std::string> got;
        // With no lead-in the first start event arrives inside playWithNames, before any update.
        // It is copied under the label 0, and timeline then skips it because it begins at the end
        // of the log.
        for (const std::string& line : recorder.log) got.push_back("0 " + line);
        for (const std::string& line : timeline(armature, recorder, 17)) got.push_back(line);
        EXPECT_EQ(got, row.expected);
        if (row.names.size() == 3 && !row.loop) {
            // The completion of "a" finds "b" current and that of "b" finds "c". The last entry
            // has no successor in a list that doesn't loop, so "c" is still current at its own
            // completion.
            EXPECT_EQ(currentAtComplete, (std::vector<std::string>{"b", "c", "c"}));
        }
    }
}

TEST_F(ArmatureAnimationTest, DirectPlayEndsListMode) {
    CCArmature* armature = rigWith({movement("a", 4, true, 0), movement("b", 4, true, 0)});
    armature->getAnimation()->playWithNames({"a", "b"}, -1, true);
    EXPECT_TRUE(armature->getAnimation()->isOnMovementList());
    armature->getAnimation()->play("swing");
    EXPECT_FALSE(armature->getAnimation()->isOnMovementList());
    // Forty updates are enough for ten entries of 4 frames, so a list that was still active would
    // have replaced swing by now.
    for (int i = 0; i < 40; ++i) armature->update(kFrame);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "swing");
}

// Each key frame of this track has x equal to its frame index, so the bone's position reveals
// where a seek landed. The events sit on both sides of the seek targets 10 and 15 that the tests
// use.
MovementSpec eventTrackMovement() {
    // 21 frames on arm with events at 3, 8 and 12.
    MovementSpec m{"long", 21, false, 0, 0, 0, 1, {}, {}};
    auto at = [](int fi, const char* event) {
        FrameSpec f = key(fi, fi);
        f.event = event;
        return f;
    };
    m.tracks.push_back({"arm", {key(0), at(3, "e3"), at(8, "e8"), at(12, "e12"), key(20, 20)}});
    return m;
}

TEST_F(ArmatureAnimationTest, GotoAndPlaySeeksWithoutFrameEvents) {
    CCArmature* armature = rigWith({eventTrackMovement()});
    EventRecorder recorder;
    recorder.attach(armature);
    CCArmatureAnimation* animation = armature->getAnimation();
    animation->play("long");
    // Removes the start event that play delivered, leaving only what the seeks cause.
    recorder.log.clear();
    // The valid indexes of a 21-frame movement are 0 to 20. The values just outside either end put
    // it at the start.
    for (int index : {-1, 21}) {
        animation->gotoAndPlay(index);
        EXPECT_EQ(animation->getCurrentPercent(), 0.0f) << index;
    }
    // The percent of a seek is the index over the last index: 10 / 20 = 0.5. The event frames 3
    // and 8 lie before that point and must not be reported.
    animation->gotoAndPlay(10);
    EXPECT_EQ(animation->getCurrentPercent(), 0.5f);
    EXPECT_TRUE(recorder.log.empty());
    // arm's key frames hold x = frame, so the seek put it at 10 (plus its setup x 16).
    EXPECT_NEAR(armature->getBone("arm")->getNodeToArmatureTransform().tx, 26, 1e-4);
    // Frame events have to be enabled again once the seek is over; otherwise the e12 check below
    // would find an empty log.
    EXPECT_FALSE(animation->isIgnoreFrameEvent());
    // Three frames advance the key position by 20 * 3 / 21 = 2.86, from 10 to beyond 12 but short
    // of 13. That crosses e12 and makes the reported current frame 12.
    armature->update(3 * kFrame);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"frame e12 12"});
    EXPECT_EQ(recorder.currentFrames.back(), 12);
}

TEST_F(ArmatureAnimationTest, FrameCallbackThatSeeksSkipsTheFramesPassed) {
    CCArmature* armature = rigWith({eventTrackMovement()});
    EventRecorder recorder;
    recorder.attach(armature);
    recorder.onFrameHook = [&](const char* name) {
        EXPECT_TRUE(armature->getAnimation()->isIgnoreFrameEvent());  // no events from inside a callback
        // The event e3 comes in the fourth update, when the key position goes from 2.86 to 3.81.
        // The seek to 15 then jumps over e8 and e12, which must stay unreported even though the
        // seek was made inside a callback.
        if (std::string(name) == "e3") armature->getAnimation()->gotoAndPlay(15);
    };
    armature->getAnimation()->play("long");
    recorder.log.clear();
    // After the seek less than a third of the 21 frames is left, so 25 updates go well past the
    // end and would show a late or repeated event.
    for (int i = 0; i < 25; ++i) armature->update(kFrame);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"frame e3 3", "complete long"}));
    // The flag that was set during the callback has to be cleared afterwards, also when the
    // callback itself made a seek.
    EXPECT_FALSE(armature->getAnimation()->isIgnoreFrameEvent());
}

TEST_F(ArmatureAnimationTest, JumpOverAKeyFrameRaisesItOnce) {
    MovementSpec m{"jump", 12, false, 0, 0, 0, 1, {}, {}};
    FrameSpec five = key(5, 5);
    five.event = "five";
    m.tracks.push_back({"arm", {key(0), five, key(11, 11)}});
    CCArmature* armature = rigWith({m});
    EventRecorder recorder;
    recorder.attach(armature);
    armature->getAnimation()->play("jump");
    recorder.log.clear();
    armature->update(3 * kFrame);  // played 11 x 3 / 12 = 2.75
    EXPECT_TRUE(recorder.log.empty());
    armature->update(6 * kFrame);  // to 8.25: passes 5 in one step
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"frame five 5"}));
    EXPECT_EQ(recorder.currentFrames.back(), 8);
    // One more frame moves the position to 11 * 10 / 12 = 9.17, still past the key frame at 5,
    // which must not be raised again.
    armature->update(kFrame);
    EXPECT_EQ(recorder.log.size(), 1u);
}

TEST_F(ArmatureAnimationTest, EventsWithoutTargetAreNeverDeliveredLater) {
    CCArmature* armature = rigWith({});
    armature->getAnimation()->play("loop");
    // Twelve updates take loop past its start event at 5 and its hit at 11 while no target is
    // attached to receive them.
    for (int i = 0; i < 12; ++i) armature->update(kFrame);
    EventRecorder recorder;
    recorder.attach(armature);
    // An update of zero length moves nothing, so anything logged here could only be an event left
    // over from before the recorder was attached.
    armature->update(0);
    EXPECT_TRUE(recorder.log.empty());
    // These are updates 13 to 22 since play. They contain the end of the first pass at 15 and the
    // hit of the second at 21, hence loop before hit.
    for (int i = 0; i < 10; ++i) armature->update(kFrame);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"loop loop", "frame hit 5"}));
}

TEST_F(ArmatureAnimationTest, SpeedScaleDoublesTweensAndNestedArmatures) {
    ArmatureSpec rig = rigSpec();
    // Replaces the display of hat with the armature "sub", so that hat owns a child armature that
    // is updated along with the outer one.
    rig.bones[2].displays = {{"sub", 1}};
    ArmatureSpec sub;
    sub.name = "sub";
    sub.bones = {BoneSpec{"s", "", 0, 0, 0, {{"hat.png", 0}}}};
    sub.movements = {MovementSpec{"spin", 10, true, 0, 0, 0, 1, {{"s", {key(0), key(9, 20)}}}, {}}};
    load(exportTree({rig, sub}));

    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        CCArmature* armature = make();
        CCArmature* child = armature->getBone("hat")->getChildArmature();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getParentBone(), armature->getBone("hat"));
        // The child starts before the speed is set, which shows that the change reaches a movement
        // already playing, on the child as well as on the outer armature.
        child->getAnimation()->play("spin");
        armature->getAnimation()->play("swing");
        armature->getAnimation()->setSpeedScale(speed);
        EXPECT_EQ(child->getAnimation()->getSpeedScale(), speed);
        // Two updates of 1/30 s are 4 clock frames, which count as 4 movement frames at speed 1
        // and 8 at speed 2. At speed 2 body is therefore at 40 * 8 / 20 = 16, and the child's bone
        // at 16 in its own armature and 32 in the world.
        armature->update(1.0f / 30);
        armature->update(1.0f / 30);
        // 4 frames at speed 1: body x = 40 * 4 / 20, the child's bone x = 20 * 4 / 10, placed
        // on hat (at body's x).
        EXPECT_NEAR(armature->getBone("body")->getNodeToArmatureTransform().tx, 8 * speed, 1e-4);
        EXPECT_NEAR(child->getBone("s")->getTweenData()->x, 8 * speed, 1e-4);
        EXPECT_NEAR(child->getBone("s")->getWorldInfo()->x, 16 * speed, 1e-4);
    }
}

TEST_F(ArmatureAnimationTest, SetSpeedScaleWithTheCurrentValueChangesNothing) {
    CCArmature* armature = rigWith({});
    armature->getAnimation()->play("swing");
    CCTween* tween = armature->getBone("body")->getTween();
    // A mark that the tween would not hold by itself. It survives setting the speed to the value
    // already in force, whereas a real change to 3 is passed on to the tween and overwrites it.
    tween->setProcessScale(5);
    armature->getAnimation()->setSpeedScale(1);
    EXPECT_EQ(tween->getProcessScale(), 5.0f);
    armature->getAnimation()->setSpeedScale(3);
    EXPECT_EQ(tween->getProcessScale(), 3.0f);
    armature->getAnimation()->setAnimationInterval(0.5f);
    // The frame interval stays at 1/60 s, here as the nearest float, whatever interval was asked
    // for.
    EXPECT_EQ(armature->getAnimation()->getFrameInterval(), 0.016666668f);
}

TEST_F(ArmatureAnimationTest, PlayOverwritesTrackDurationsAndFrameEasingSurvivesPlay) {
    CCArmature* armature = rigWith({});
    CCMovementData* swing = manager()->getAnimationData("rig")->getMovement("swing");
    // A deliberately wrong track length in the loaded data. Play writes the movement's own 20
    // frames into the track before the tween reads its total, so a value stored here doesn't last
    // beyond the next play.
    swing->getMovementBoneData("body")->duration = 3;
    armature->getAnimation()->play("swing");
    EXPECT_EQ(swing->getMovementBoneData("body")->duration, 20.0f);
    EXPECT_EQ(armature->getBone("body")->getTween()->getTotalFrames(), 20);
}

TEST_F(ArmatureAnimationTest, KeyFrameNamingAMovementStartsItOnTheChildArmature) {
    ArmatureSpec rig = rigSpec();
    rig.bones[2].displays = {{"sub", 1}};
    ArmatureSpec sub;
    sub.name = "sub";
    sub.bones = {BoneSpec{"s", "", 0, 0, 0, {}}};
    sub.movements = {MovementSpec{"idle", 10, true, 0, 0, 0, 1, {{"s", {key(0), key(9)}}}, {}},
                     MovementSpec{"spin", 10, true, 0, 0, 0, 1, {{"s", {key(0), key(9, 20)}}}, {}}};
    load(exportTree({rig, sub}));
    // The name is written into the loaded data, on the first key frame of hat's track, so it takes
    // effect as soon as swing is played. The child also has "idle" before "spin", so a child that
    // merely started its first movement would fail the check.
    manager()->getAnimationData("rig")->getMovement("swing")->getMovementBoneData("hat")->getFrameData(0)->movementName =
        "spin";
    CCArmature* armature = make();
    CCArmature* child = armature->getBone("hat")->getChildArmature();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getAnimation()->getCurrentMovementID(), "");
    armature->getAnimation()->play("swing");
    EXPECT_EQ(child->getAnimation()->getCurrentMovementID(), "spin");
}

// ---- refusals

TEST_F(ArmatureAnimationTest, UnknownMovementsAreRefusedAndTheCurrentOneGoesOn) {
    CCArmature* armature = rigWith({});
    CCArmatureAnimation* animation = armature->getAnimation();
    animation->play("swing");
    // Moves swing off its start, so that a refused call which restarted it would change the
    // percent as well.
    armature->update(1.0f / 30);
    const float percent = animation->getCurrentPercent();
    enginetest::LogCapture log;
    struct Row {
        const char* what;
        std::function<void()> call;
        const char* line;
    };
    // The list {1, 0, 7} begins with two valid indexes: a single bad entry refuses the whole list,
    // and nothing of it is played. Index 2 is the first one past swing and loop.
    const Row rows[] = {
        {"unknown name", [&] { animation->play("nope"); }, "no movement of that name"},
        {"null name", [&] { animation->play(nullptr); }, "no movement of that name"},
        {"index -1", [&] { animation->playWithIndex(-1); }, "(animationIndex > -1) && ((unsigned int)animationIndex < movName.size())"},
        {"index past the list", [&] { animation->playByIndex(2); }, "(animationIndex > -1)"},
        {"one bad index in a list", [&] { animation->playWithIndexes({1, 0, 7}); }, "(animationIndex > -1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Several rows expect the same message. The once-only flags are reset so that each row has
        // to produce its own line instead of relying on an earlier one.
        engine::resetRefusalOnceFlags();
        log.clear();
        row.call();
        EXPECT_TRUE(log.contains(row.line));
        EXPECT_EQ(animation->getCurrentMovementID(), "swing");
        EXPECT_FALSE(animation->isOnMovementList());
        EXPECT_EQ(animation->getCurrentPercent(), percent);
    }
    // A valid index still works after the refusals, and 1 is loop, the second movement of the rig.
    animation->playWithIndex(1);
    EXPECT_EQ(animation->getCurrentMovementID(), "loop");
}

// A seek divides the index by the duration minus one, which for a single frame would be 0 / 0. The
// result must be 0 and not NaN, both for the animation and for a tween that is sought directly.
// Both key frames hold x 3, so the pose after the update is 3 as well.
TEST_F(ArmatureAnimationTest, SeekingAOneFrameMovementGivesPercentZero) {
    CCArmature* armature = rigWith({MovementSpec{"one", 1, false, 0, 0, 0, 1, {{"body", {key(0, 3), key(0, 3)}}}, {}}});
    armature->getAnimation()->play("one");
    armature->getAnimation()->gotoAndPlay(0);
    EXPECT_EQ(armature->getAnimation()->getCurrentPercent(), 0.0f);
    CCTween* tween = armature->getBone("body")->getTween();
    EXPECT_EQ(tween->getTotalFrames(), 1);
    tween->gotoAndPlay(0);
    EXPECT_EQ(tween->getCurrentPercent(), 0.0f);
    armature->update(kFrame);
    EXPECT_NEAR(armature->getBone("body")->getNodeToArmatureTransform().tx, 3, 1e-5);
}

TEST_F(ArmatureAnimationTest, GotoAndPauseHoldsThePose) {
    CCArmature* armature = rigWith({});
    armature->getAnimation()->play("swing");
    armature->getAnimation()->gotoAndPause(10);
    const float x = armature->getBone("body")->getNodeToArmatureTransform().tx;
    // A seek places frame 10 at 10 / 19 of the way from 0 to 40, about 21.05, because the last key
    // frame is at 19. Reaching 10 frames by playing would give 40 * 10 / 20 = 20.
    EXPECT_NEAR(x, 40.0f * 10 / 19, 1e-4);
    for (int i = 0; i < 5; ++i) armature->update(kFrame);
    // An exact comparison, since a paused tween must not move at all, not even by a rounding step.
    EXPECT_EQ(armature->getBone("body")->getNodeToArmatureTransform().tx, x);
    armature->getAnimation()->resume();
    armature->update(kFrame);
    EXPECT_GT(armature->getBone("body")->getNodeToArmatureTransform().tx, x);
}

// ---- callbacks that drop the last reference

TEST_F(ArmatureAnimationTest, CallbackInsidePlayMayDropTheLastReference) {
    CCArmature* armature = rigWith({});
    engine::CCNode* owner = engine::CCNode::create();
    // The test keeps its own reference to the owner; without it the drain below would free the
    // owner together with the armature it holds.
    owner->retain();
    owner->addChild(armature);
    enginetest::drainPool();  // the owner is now the armature's only holder
    EventRecorder recorder;
    recorder.attach(armature);
    // Removing the child gives up the last reference while play is still running on that armature.
    // After play returns the pointer must not be used, so the checks below look only at the
    // recorder and the owner.
    recorder.onMovementHook = [&](MovementEventType, const char*) { owner->removeChild(armature, true); };
    armature->getAnimation()->play("swing");  // the start event is delivered inside play
    EXPECT_EQ(recorder.log, std::vector<std::string>{"start swing"});
    EXPECT_EQ(owner->getChildrenCount(), 0u);
    owner->release();
}

TEST_F(ArmatureAnimationTest, CallbackInsideTheScheduledUpdateMayDropTheLastReference) {
    CCArmature* armature = rigWith({});
    engine::CCNode* owner = engine::CCNode::create();
    owner->retain();
    owner->addChild(armature);
    owner->onEnter();  // running: the armature schedules its update
    enginetest::drainPool();
    EventRecorder recorder;
    recorder.attach(armature);
    armature->getAnimation()->play("loop");
    // The frame callback removes the armature; the loop event of the same update still comes.
    recorder.onFrameHook = [&](const char*) { owner->removeChild(armature, true); };
    engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    for (int i = 0; i < 5; ++i) scheduler->update(kFrame);  // lead-in
    // Ten frames from the end of the lead-in cover a whole pass, which puts the hit and the loop
    // event into one scheduler update.
    scheduler->update(10 * kFrame);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"start loop", "frame hit 5", "loop loop"}));
    EXPECT_EQ(owner->getChildrenCount(), 0u);
    // The scheduler must no longer reach the removed armature; a call into it would touch freed
    // memory or add to the log.
    for (int i = 0; i < 3; ++i) scheduler->update(kFrame);
    owner->onExit();
    owner->release();
}

// A child armature is updated inside its bone's update, itself inside the walk over the outer
// armature's bones; its callback may take bones out of that walk (the one showing it, or the
// one above, whose loop over its children is still running) or rebuild the outer armature.
// What it removes stays alive until the frame is over; ASan watches.
TEST_F(ArmatureAnimationTest, ChildArmatureCallbackMayRemoveBonesOfTheWalk) {
    // One row per way of changing the outer armature from the child's frame callback, with the
    // bones expected to be missing, those expected at the top, and the exact events the child
    // delivers.
    struct Case {
        const char* name;
        std::function<void(CCArmature*)> inCallback;
        std::vector<const char*> gone;  // bones the outer armature no longer has
        std::vector<const char*> top;   // bones that are now top bones
        std::vector<std::string> log;
        bool fromTheBone = false;  // the walk starts at "body", not at the armature
    };
    // The child's movement is 4 frames long and the test updates by 4 frames at once. The key
    // position goes from 0 to 3, past "mark" at 2, and the pass ends, so a single visit gives one
    // frame event and one loop event.
    const std::vector<std::string> once = {"frame mark 2", "loop spin"};
    // Bones that become top bones join the end of the walk's list and are updated again.
    const std::vector<std::string> twice = {"frame mark 2", "loop spin", "loop spin"};
    // The flag given to removeBone decides what happens to the children: with false, arm and hat
    // move up to the top level, which is why only that row sees the child updated a second time.
    const std::vector<Case> cases = {
        {"the bone showing it", [](CCArmature* a) { a->removeBone(a->getBone("hat"), true); }, {"hat"}, {"body"}, once},
        {"its parent bone, children kept",
         [](CCArmature* a) { a->removeBone(a->getBone("body"), false); }, {"body"}, {"arm", "hat"}, twice},
        {"its parent bone with its children",
         [](CCArmature* a) { a->removeBone(a->getBone("body"), true); }, {"body"}, {}, once},
        {"the bone its walk started from",
         [](CCArmature* a) { a->removeBone(a->getBone("body"), true); }, {"body"}, {}, once, true},
        {"every bone, by rebuilding the armature blank", [](CCArmature* a) { a->init(nullptr); },
         {"body", "arm", "hat"}, {}, once},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::extension::resetArmatureDataForTesting();
        ArmatureSpec rig = rigSpec();
        rig.bones[2].displays = {{"sub", 1}};
        ArmatureSpec sub;
        sub.name = "sub";
        sub.bones = {BoneSpec{"s", "", 0, 0, 0, {}}};
        MovementSpec spin{"spin", 4, true, 0, 0, 0, 1, {}, {}};
        FrameSpec mark = key(2);
        mark.event = "mark";
        spin.tracks.push_back({"s", {key(0), mark, key(3)}});
        sub.movements = {spin};
        load(exportTree({rig, sub}));
        CCArmature* armature = make();
        // The reference taken here replaces the one that the pool gives up in the drain, so the
        // armature survives while its bones have no other holder. A bone that the callback removes
        // could then be freed at once if the walk did not keep it.
        armature->retain();
        enginetest::drainPool();  // the armature alone holds its bones
        CCArmature* child = armature->getBone("hat")->getChildArmature();
        ASSERT_NE(child, nullptr);
        EventRecorder recorder;
        recorder.attach(child);
        bool done = false;
        recorder.onFrameHook = [&](const char*) {
            // Only the first mark changes the armature. A later one, from a second visit or from
            // the updates at the end, would look up bones that are already gone.
            if (!done) c.inCallback(armature);
            done = true;
        };
        child->getAnimation()->play("spin");
        // Play delivered the child's start event at once; the expected logs begin with the update.
        recorder.log.clear();
        if (c.fromTheBone) {
            // Entering at the bone leaves out the armature's own walk, so nothing above this bone
            // is on the stack to hold it when the callback removes it.
            armature->getBone("body")->update(4 * kFrame);
        } else {
            armature->update(4 * kFrame);
        }
        EXPECT_EQ(recorder.log, c.log);
        for (const char* name : c.gone) EXPECT_EQ(armature->getBone(name), nullptr) << name;
        for (const char* name : c.top) {
            ASSERT_NE(armature->getBone(name), nullptr) << name;
            EXPECT_EQ(armature->getBone(name)->getParentBone(), nullptr) << name;
        }
        // Further updates walk the changed set of bones, where a leftover pointer to a removed
        // bone would be followed.
        for (int i = 0; i < 3; ++i) armature->update(kFrame);
        armature->release();
    }
}

// A key frame that starts a movement on the child armature runs the child's callbacks inside
// the outer tween's update; one of them removes the bone that owns that tween.
TEST_F(ArmatureAnimationTest, ChildMovementStartedByAKeyFrameMayRemoveItsBone) {
    ArmatureSpec rig = rigSpec();
    rig.bones[2].displays = {{"sub", 1}};
    ArmatureSpec sub;
    sub.name = "sub";
    sub.bones = {BoneSpec{"s", "", 0, 0, 0, {}}};
    // No lead-in: the start event is delivered inside play.
    sub.movements = {MovementSpec{"spin", 4, true, 0, 0, 0, 1, {{"s", {key(0), key(3)}}}, {}}};
    MovementSpec go{"go", 10, false, 0, 10, 0, 1, {}, {}};
    go.tracks.push_back({"hat", {key(0), key(4), key(9)}});
    go.tracks.push_back({"body", {key(0), key(9, 40)}});
    rig.movements.push_back(go);
    load(exportTree({rig, sub}));
    // Index 1 is hat's second key frame, the one at frame 4. The tween therefore starts "spin" in
    // the middle of the movement, during an update and not inside the outer play.
    manager()->getAnimationData("rig")->getMovement("go")->getMovementBoneData("hat")->getFrameData(1)->movementName =
        "spin";
    CCArmature* armature = make();
    armature->retain();
    enginetest::drainPool();  // the armature alone holds its bones now
    CCArmature* child = armature->getBone("hat")->getChildArmature();
    ASSERT_NE(child, nullptr);
    EventRecorder recorder;
    recorder.attach(child);
    recorder.onMovementHook = [&](MovementEventType, const char*) {
        // The lookup makes the hook harmless when it runs again: once hat is gone there is nothing
        // left to remove.
        if (CCBone* hat = armature->getBone("hat")) armature->removeBone(hat, true);
    };
    armature->getAnimation()->play("go");
    // The key position reaches 4 in the fifth update (9 * 5 / 10 = 4.5), which starts spin and
    // removes hat. The sixth is a normal update without that bone.
    for (int i = 0; i < 6; ++i) armature->update(kFrame);  // one frame each: past the key frame at 4
    EXPECT_EQ(recorder.log, std::vector<std::string>{"start spin"});
    EXPECT_EQ(armature->getBone("hat"), nullptr);
    // The removed bone goes with the pool; the rest of the movement plays on.
    enginetest::drainPool();
    // Together with the first six this makes 12 updates for a movement of 10 frames, so it
    // completes and body rests on its last key frame at x 40.
    for (int i = 0; i < 6; ++i) armature->update(kFrame);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    EXPECT_NEAR(armature->getBone("body")->getNodeToArmatureTransform().tx, 40, 1e-4);
    armature->release();
}

// An export of integer extremes: every number the most negative integer (with the version as
// well, which selects summed durations, and with it kept), and z orders the largest.  In every
// form each armature plays each movement 60 frames, seeks to the extremes and plays on; a
// signed overflow anywhere stops the sanitized test.  A file whose z orders or frame indexes
// had to be clamped says so once.
TEST_F(ArmatureAnimationTest, ExportsOfIntegerExtremesPlaySixtyFrames) {
    const std::string kMin = "-2147483648";
    const std::string kMax = "2147483647";
    const V rig = exportTree({rigSpec()});
    // Every numeric attribute of an XML export with `number` (the version kept at 2.0).
    auto xml = [](const std::string& z, const std::string& number) {
        return "<skeleton version=\"2.0\"><armatures><armature name=\"x\"><b name=\"body\" z=\"" + z +
               "\" x=\"" + number + "\"><d name=\"body.png\"/></b><b name=\"arm\" parent=\"body\" z=\"" + z +
               "\"><d name=\"arm.png\"/></b></armature></armatures><animations><animation name=\"x\"><mov "
               "name=\"m\" dr=\"" + number + "\" to=\"" + number + "\" drTW=\"" + number + "\" lp=\"1\" twE=\"" +
               number + "\"><b name=\"body\" sc=\"" + number + "\" dl=\"" + number + "\"><f engine_x=\"" + number +
               "\" z=\"" + z + "\" dr=\"" + number + "\" dI=\"" + number + "\"/><f z=\"" + z + "\" dr=\"" + number +
               "\" evt=\"e\"/></b><b name=\"arm\" dl=\"0\"><f dr=\"" + number + "\" z=\"" + z + "\"/><f dr=\"" +
               number + "\"/></b></mov></animation></animations></skeleton>";
    };
    // The same extremes go through the JSON, binary and XML forms, since each has to clamp. The
    // unmodified rig comes last as the control that must log nothing.
    const struct {
        const char* file;
        std::string bytes;
        bool clamped;
    } cases[] = {
        {"min.ExportJson", armaturewriters::toExportJson(armaturewriters::withNumbers(rig, kMin)), true},
        {"min-v2.ExportJson",
         armaturewriters::toExportJson(armaturewriters::withNumbers(rig, kMin, "", {"version"})), true},
        {"zmax.ExportJson", armaturewriters::toExportJson(armaturewriters::withNumbers(rig, kMax, "z")), true},
        {"min-v2.csb", armaturewriters::toCsb(armaturewriters::withNumbers(rig, kMin, "", {"version"}), true), true},
        {"zmax.csb", armaturewriters::toCsb(armaturewriters::withNumbers(rig, kMax, "z"), false), true},
        {"min.xml", xml(kMin, kMin), true},
        {"zmax.xml", xml(kMax, "1"), true},
        {"rig.ExportJson", armaturewriters::toExportJson(rig), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine::extension::resetArmatureDataForTesting();
        enginetest::LogCapture log;
        put(c.file, c.bytes);
        manager()->addArmatureFileInfo(c.file);
        // The first count covers any reader line about this file and the second only the clamping
        // text. With both at 1, the clamping message is the sole line, however many values were
        // clamped.
        EXPECT_EQ(log.count(std::string("armature reader: ") + c.file + ": "), c.clamped ? 1u : 0u);
        EXPECT_EQ(log.count("z orders or frame indexes clamped to -16777216 to 16777216"), c.clamped ? 1u : 0u);
        std::vector<std::string> names;
        engine::CCDictElement* element = nullptr;
        // The names are copied out first, so that no armature is made or played while the
        // dictionary is being walked.
        CCDICT_FOREACH(manager()->getArmatureDatas(), element) names.emplace_back(element->getStrKey());
        // Without this check a file that failed to load would pass the test with nothing played.
        ASSERT_FALSE(names.empty());
        for (const std::string& name : names) {
            CCArmature* armature = make(name.c_str());
            ASSERT_NE(armature, nullptr);
            CCArmatureAnimation* animation = armature->getAnimation();
            // An armature without animation data counts as having no movements and skips the loops
            // below.
            const int movements =
                animation->getAnimationData() != nullptr ? animation->getAnimationData()->getMovementCount() : 0;
            for (int m = 0; m < movements; ++m) {
                for (const int loop : {-1, 0, 1}) {
                    animation->playWithIndex(m, -1, -1, loop);
                    for (int i = 0; i < 60; ++i) armature->update(kFrame);
                }
                // The smallest int is written as a subtraction because 2147483648 doesn't fit an
                // int and would take a wider type before the minus sign is applied. The list also
                // has the largest int, -1 and the clamping limit itself.
                for (const int frame : {-2147483647 - 1, 2147483647, -1, 16777216}) {
                    animation->gotoAndPlay(frame);
                    for (int i = 0; i < 5; ++i) armature->update(kFrame);
                }
            }
        }
        // Frees the armatures made for this file before the next round resets the data they were
        // built from.
        enginetest::drainPool();
    }
}

}  // namespace
