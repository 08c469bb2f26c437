// Interval actions: composition (sequence, spawn, repeat forever, delay) and property tweens.
#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"
#include "tests/scene/ActionTestSupport.h"

using namespace engine;
using actiontest::ActionEvent;
using actiontest::ActionFixture;
using actiontest::RecordingAction;

namespace {

// It adds nothing to the shared fixture and exists to give these tests a suite name of their own.
class IntervalActionTest : public ActionFixture {};

// EXPECT_EQ cannot deduce a type from a bare braced list. This gives the list one, and the
// parentheses of the call keep its commas from splitting the macro's arguments.
std::vector<ActionEvent> E(std::initializer_list<ActionEvent> list) { return list; }

// ---------------------------------------------------------------- sequence

TEST_F(IntervalActionTest, SequenceOfOneActionPlaysItAndIsDoneAfterItsDuration) {
    CCNode* n = node();
    CCSequence* seq = CCSequence::create(recorder("a", 1.0f), nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.0f);
    // A lone action is paired with a filler that has no duration, so the sequence always has two
    // halves and lasts as long as the one action, here 1 s.
    EXPECT_EQ(actiontest::dynamicType(*seq->getAction(1)), typeid(ExtraAction));
    run(seq, n);
    // The first step starts the clock without counting its time, so three steps of 0.5 give the
    // progress values 0, 0.5 and 1.0 that the journal lists.
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(running(n), 1u);
    step(0.5f);
    EXPECT_EQ(running(n), 0u) << "done once its duration has passed";
    EXPECT_EQ(journal.of("a"), E({{"a", "start", 0, 1},
                                  {"a", "update", 0.0f, 1},
                                  {"a", "update", 0.5f, 2},
                                  {"a", "update", 1.0f, 3},
                                  {"a", "stop", 0, 3}}));
}

TEST_F(IntervalActionTest, SecondActionStartsWhenTReachesTheSplit) {
    CCNode* n = node();
    CCSequence* seq = CCSequence::create(recorder("a", 1.0f), recorder("b", 3.0f), nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 4.0f);
    run(seq, n);
    // The split is the first action's share of the whole: 1 / (1 + 3) = 0.25.
    EXPECT_FLOAT_EQ(seq->getSplit(), 0.25f);
    step(0.5f);  // t = 0
    step(0.5f);  // t = 0.125
    EXPECT_EQ(journal.count("b", "start"), 0);
    // Reaching the split exactly already belongs to the second action: the first is finished, and
    // the second starts at local progress 0 in the same frame.
    step(0.5f);  // t = 0.25
    EXPECT_EQ(journal.of("a").back(), (ActionEvent{"a", "stop", 0, 3}));
    EXPECT_EQ(journal.of("b"), E({{"b", "start", 0, 3}, {"b", "update", 0.0f, 3}}));
    step(1.5f);  // t = 0.625: local (0.625 - 0.25) / 0.75
    EXPECT_FLOAT_EQ(journal.lastUpdate("b"), 0.5f);
    // The elapsed time is now 0.5 + 0.5 + 1.5 + 1.5 = 4.0, the whole duration, so the second
    // action is stopped and the sequence removed.
    step(1.5f);
    EXPECT_EQ(journal.of("b").back().what, "stop");
    EXPECT_EQ(running(n), 0u);
}

// A sequence stepped past its split in one frame still finishes the first action before the
// second starts, whether or not the first action ever ran.
TEST_F(IntervalActionTest, JumpPastTheSplitFinishesTheFirstActionFirst) {
    struct Row {
        const char* name;
        bool firstTickFirst;  // a frame at t = 0 ran the first action already
    };
    for (Row row : {Row{"first action already running", true}, Row{"first action never ran", false}}) {
        SCOPED_TRACE(row.name);
        journal.events.clear();
        CCNode* n = node();
        RefPtr<CCSequence> seq(CCSequence::create(recorder("a", 1.0f), recorder("b", 1.0f), nullptr));
        // The sequence is driven by hand without the manager, so the journal's frame counter stays
        // at 0 in all expected events.
        seq->startWithTarget(n);
        if (row.firstTickFirst) seq->update(0.0f);
        // The events of a first tick are thrown away, so that the list below holds only what the
        // jump itself causes.
        journal.events.clear();
        // The split is at 0.5, so the second action gets (0.75 - 0.5) / 0.5 = 0.5.
        seq->update(0.75f);
        std::vector<ActionEvent> expected;
        // An action that never ran has to be started before it can take its final update of 1; one
        // that is already running must not be started twice.
        if (!row.firstTickFirst) expected.push_back({"a", "start", 0, 0});
        expected.push_back({"a", "update", 1.0f, 0});
        expected.push_back({"a", "stop", 0, 0});
        expected.push_back({"b", "start", 0, 0});
        expected.push_back({"b", "update", 0.5f, 0});
        EXPECT_EQ(journal.events, expected);
        // The index of the half that was updated last. The next update compares its own half with
        // it to see whether the split was crossed.
        EXPECT_EQ(seq->getLast(), 1);
    }
}

TEST_F(IntervalActionTest, FallingBackBelowTheSplitRewindsTheSecondAndRestartsTheFirst) {
    CCNode* n = node();
    RefPtr<CCSequence> seq(CCSequence::create(recorder("a", 1.0f), recorder("b", 1.0f), nullptr));
    seq->startWithTarget(n);
    seq->update(0.75f);
    journal.events.clear();
    // Going back, the second action is set to its beginning and stopped before the first one
    // starts again. The first gets 0.25 / 0.5 = 0.5, and it needs a new start because crossing the
    // split had stopped it.
    seq->update(0.25f);
    EXPECT_EQ(journal.events, E({{"b", "update", 0.0f, 0},
                                 {"b", "stop", 0, 0},
                                 {"a", "start", 0, 0},
                                 {"a", "update", 0.5f, 0}}));
    EXPECT_EQ(seq->getLast(), 0);
}

// An elastic easing overshoots 1 and swings back: around a sequence whose second part is
// short, the swing crosses the split back and forth.
TEST_F(IntervalActionTest, OvershootingEaseAroundASequenceRestartsTheFirstAction) {
    CCNode* n = node();
    // The split is at 0.95, close enough to 1 for the easing's swing below 1 to fall under it.
    CCSequence* seq = CCSequence::create(recorder("a", 0.95f), recorder("b", 0.05f), nullptr);
    run(CCEaseElasticOut::create(seq), n);
    // The first of the 45 steps counts no time, so 44 * 0.025 = 1.1 s pass and the one-second
    // easing reaches its end.
    for (int i = 0; i < 45; ++i) step(0.025f);
    // Lower bounds and not exact counts, because the number of crossings depends on where the
    // steps sample the curve. The second action is stopped at least once on the swing back and
    // once at the end.
    EXPECT_GE(journal.count("a", "start"), 2) << "the first action starts again after the swing back";
    EXPECT_GE(journal.count("b", "stop"), 2);
    EXPECT_EQ(running(n), 0u);
}

TEST_F(IntervalActionTest, InstantFirstActionRunsToItsEndAtTheFirstUpdate) {
    CCNode* n = node();
    n->setVisible(true);
    // The hiding has no duration, so the split is 0 and one update at t = 0 both runs it to its
    // end and starts the second action.
    run(CCSequence::create(CCHide::create(), recorder("b", 1.0f), nullptr), n);
    step(0.1f);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(journal.of("b"), E({{"b", "start", 0, 1}, {"b", "update", 0.0f, 1}}));
}

TEST_F(IntervalActionTest, CreateVariantsNestFromTheLeft) {
    // The same three actions go into several compositions below. That works because none of these
    // is ever started: a running action has a single target and elapsed time.
    RecordingAction* a = recorder("a", 1.0f);
    RecordingAction* b = recorder("b", 2.0f);
    RecordingAction* c = recorder("c", 4.0f);

    // The arguments end at the first null, so a null in front means an empty list, and that gives
    // no sequence at all.
    EXPECT_EQ(CCSequence::create(nullptr, nullptr), nullptr);
    CCSequence* abc = CCSequence::create(a, b, c, nullptr);
    ASSERT_NE(abc, nullptr);
    // The durations add up, 1 + 2 + 4 = 7, while the nesting is ((a, b), c): the last action is
    // the second half and everything before it forms the first.
    EXPECT_FLOAT_EQ(abc->getDuration(), 7.0f);
    EXPECT_EQ(abc->getAction(1), c);
    CCSequence* ab = dynamic_cast<CCSequence*>(abc->getAction(0));
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->getAction(0), a);
    EXPECT_EQ(ab->getAction(1), b);

    // An empty array and a missing one are treated alike: callers get null and have to handle it
    // before they run the result.
    CCArray* empty = CCArray::create();
    EXPECT_EQ(CCSequence::createWithArray(empty), nullptr);
    EXPECT_EQ(CCSequence::createWithArray(nullptr), nullptr);
    EXPECT_EQ(CCSpawn::createWithArray(empty), nullptr);
    CCSequence* one = CCSequence::createWithArray(CCArray::create(a, nullptr));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getAction(0), a);
    EXPECT_EQ(actiontest::dynamicType(*one->getAction(1)), typeid(ExtraAction));
    CCSequence* three = CCSequence::createWithArray(CCArray::create(a, b, c, nullptr));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getAction(1), c);
    EXPECT_NE(dynamic_cast<CCSequence*>(three->getAction(0)), nullptr);

    CCSpawn* spawn = CCSpawn::create(a, b, c, nullptr);
    ASSERT_NE(spawn, nullptr);
    // A spawn lasts as long as its longest member, so this is 4 and not the sum of 7.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 4.0f);
    // A single action still becomes a spawn, and its filler does not lengthen it.
    CCSpawn* spawnOne = CCSpawn::createWithArray(CCArray::create(a, nullptr));
    ASSERT_NE(spawnOne, nullptr);
    EXPECT_FLOAT_EQ(spawnOne->getDuration(), 1.0f);
}

TEST_F(IntervalActionTest, ZeroDurationCompositionsGetTheEpsilon) {
    // Progress is elapsed time over duration, so a duration of exactly zero would divide by zero.
    // Compositions and delays without length get the float epsilon in its place.
    EXPECT_EQ(CCSequence::create(CCHide::create(), CCShow::create(), nullptr)->getDuration(), 1.1920929e-7f);
    EXPECT_EQ(CCSpawn::create(CCHide::create(), CCShow::create(), nullptr)->getDuration(), 1.1920929e-7f);
    EXPECT_EQ(CCDelayTime::create(0.0f)->getDuration(), 1.1920929e-7f);
}

// Composing a missing action (a tween without a reverse, say) is refused instead of keeping a
// null pointer that would crash at the first step.
TEST_F(IntervalActionTest, CompositionsOfAMissingActionAreRefused) {
    engine::resetRefusalOnceFlags();
    // The capture has to be in place before the first refused call, as the messages are looked up
    // at the end of the test.
    enginetest::LogCapture log;
    RecordingAction* a = recorder("a", 1.0f);
    // A missing action is refused in either position, since both halves get used during a run.
    EXPECT_EQ(CCSequence::createWithTwoActions(a, nullptr), nullptr);
    EXPECT_EQ(CCSequence::createWithTwoActions(nullptr, a), nullptr);
    EXPECT_EQ(CCSpawn::createWithTwoActions(nullptr, a), nullptr);
    EXPECT_EQ(CCRepeatForever::create(nullptr), nullptr);
    // A rotation to a fixed angle has no reverse and gives null, so reversing the sequence ends in
    // the same refusal as composing with null by hand.
    EXPECT_EQ(CCSequence::create(CCRotateTo::create(1.0f, 10.0f), a, nullptr)->reverse(), nullptr);
    EXPECT_TRUE(log.contains("refused: a sequence needs two actions"));
    EXPECT_TRUE(log.contains("refused: nothing to repeat"));
}

// ---------------------------------------------------------------- spawn

TEST_F(IntervalActionTest, SpawnPadsTheShorterActionWithADelay) {
    CCNode* n = node();
    CCSpawn* spawn = CCSpawn::create(recorder("a", 1.0f), recorder("b", 2.0f), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2.0f);
    // The shorter action is wrapped into a sequence of itself and a delay of 2 - 1 = 1 s, so both
    // sides last 2 s and can be given the same progress value.
    CCSequence* padded = dynamic_cast<CCSequence*>(spawn->getOne());
    ASSERT_NE(padded, nullptr) << "the shorter action is the one padded";
    EXPECT_EQ(actiontest::dynamicType(*padded->getAction(1)), typeid(CCDelayTime));
    EXPECT_FLOAT_EQ(padded->getAction(1)->getDuration(), 1.0f);
    run(spawn, n);
    step(0.5f);  // t = 0
    step(0.5f);  // t = 0.25
    EXPECT_EQ(journal.count("a", "stop"), 0);
    step(0.5f);  // t = 0.5: a ends
    // At half time the padded side reaches its inner split of 1 / 2. That ends the first action
    // while the other one is only halfway through.
    EXPECT_EQ(journal.of("a").back(), (ActionEvent{"a", "stop", 0, 3}));
    EXPECT_FLOAT_EQ(journal.lastUpdate("a"), 1.0f);
    EXPECT_FLOAT_EQ(journal.lastUpdate("b"), 0.5f);
    // The counted time is now 0.5 + 0.5 + 1.0 = 2.0 s, the length of the spawn.
    step(1.0f);
    EXPECT_EQ(running(n), 0u);
    EXPECT_FLOAT_EQ(journal.lastUpdate("b"), 1.0f);
    EXPECT_EQ(journal.count("b", "stop"), 1);
}

TEST_F(IntervalActionTest, SpawnOfEqualDurationsIsNotPadded) {
    RecordingAction* a = recorder("a", 1.0f);
    RecordingAction* b = recorder("b", 1.0f);
    CCSpawn* spawn = CCSpawn::createWithTwoActions(b, a);
    // With equal lengths the actions are kept as they were passed, in the same order and without a
    // wrapping sequence.
    EXPECT_EQ(spawn->getOne(), b);
    EXPECT_EQ(spawn->getTwo(), a);
    CCSpawn* longerFirst = CCSpawn::createWithTwoActions(recorder("c", 3.0f), a);
    // Here the second action is the shorter one, so the padding goes there: 3 - 1 = 2 s of delay.
    CCSequence* padded = dynamic_cast<CCSequence*>(longerFirst->getTwo());
    ASSERT_NE(padded, nullptr);
    EXPECT_FLOAT_EQ(padded->getAction(1)->getDuration(), 2.0f);
}

// ---------------------------------------------------------------- repeat forever

TEST_F(IntervalActionTest, RepeatForeverCarriesTheOverrunIntoTheNextRepetition) {
    CCNode* n = node();
    CCMoveBy* move = CCMoveBy::create(1.0f, CCPoint(10.0f, 0.0f));
    CCRepeatForever* forever = CCRepeatForever::create(move);
    run(forever, n);
    // The move adds 10 per second and is relative, so every repetition goes on from where the last
    // one ended. The fourth step reaches 1.2 s: the first run finishes at 10, and the 0.2 s
    // carried over add 2, which gives 12.
    const float expected[] = {0.0f, 4.0f, 8.0f, 12.0f, 16.0f, 20.0f, 24.0f};
    for (int frame = 0; frame < 7; ++frame) {
        step(0.4f);
        SCOPED_TRACE(frame + 1);
        // A small tolerance is needed because the time and the position are both built up from
        // many rounded additions.
        EXPECT_NEAR(n->getPosition().x, expected[frame], 1e-4f);
        EXPECT_FALSE(forever->isDone());
    }
    // The fourth frame reached 1.2 s: restart, with 0.2 s already counted.
    for (int i = 0; i < 50; ++i) step(0.4f);
    EXPECT_EQ(running(n), 1u) << "never done";
}

TEST_F(IntervalActionTest, RepeatForeverRestartsAtMostOncePerFrame) {
    CCNode* n = node();
    RecordingAction* inner = recorder("inner", 0.1f);
    run(CCRepeatForever::create(inner), n);
    step(0.0f);
    EXPECT_EQ(journal.count("inner", "start"), 1);
    // After 0.35 s a 0.1 s action is over by 0.25 s. One restart takes that remainder, although it
    // would fill two more repetitions; the rest is worked off one duration per frame.
    step(0.35f);  // ends at 0.35; the restart carries 0.25, itself past the end
    EXPECT_EQ(journal.count("inner", "start"), 2);
    EXPECT_FLOAT_EQ(inner->getElapsed(), 0.25f);
    EXPECT_TRUE(inner->isDone()) << "left done until the next frame";
    // A step without time still finds the inner action done and restarts it, now with 0.25 - 0.1 =
    // 0.15 s carried over.
    step(0.0f);
    EXPECT_EQ(journal.count("inner", "start"), 3);
    EXPECT_FLOAT_EQ(inner->getElapsed(), 0.15f);
    EXPECT_EQ(journal.count("inner", "stop"), 0) << "a restart does not stop the inner action";
}

TEST_F(IntervalActionTest, RepeatForeverStopLeavesTheInnerActionAlone) {
    CCNode* n = node();
    RecordingAction* inner = recorder("inner", 1.0f);
    RefPtr<CCRepeatForever> forever(CCRepeatForever::create(inner));
    forever->startWithTarget(n);
    // The inner action moves forward through step(), so an update given to the wrapper reaches
    // nothing.
    forever->update(0.5f);
    forever->stop();
    EXPECT_EQ(journal.count("inner", "update"), 0) << "update does nothing";
    EXPECT_EQ(journal.count("inner", "stop"), 0);
    // Stopping clears the wrapper's own target only. The inner action keeps its target and is not
    // told to stop.
    EXPECT_EQ(forever->getTarget(), nullptr);
    EXPECT_EQ(inner->getTarget(), n);
}

// ---------------------------------------------------------------- delay

TEST_F(IntervalActionTest, ZeroDelayIsDoneAfterTwoSteps) {
    CCNode* n = node();
    // A zero delay is stored with the epsilon duration. The first step sets the elapsed time to 0,
    // which is still below it, and the second goes past it.
    run(CCDelayTime::create(0.0f), n);
    step(1.0f / 60.0f);
    EXPECT_EQ(running(n), 1u);
    step(1.0f / 60.0f);
    EXPECT_EQ(running(n), 0u);
}

// ---------------------------------------------------------------- rotation and skew

TEST_F(IntervalActionTest, RotateToTurnsTheShorterWay) {
    // startTaken is the start angle after the modulo, which the node shows at progress 0. end is
    // the angle it really lands on; it may differ from the requested one by whole turns.
    struct Row {
        float start;
        float destination;
        float startTaken;
        float end;
    };
    // The difference between destination and start is moved by 360 when it lies beyond 180 either
    // way. From 350 to 10 it is -340, which becomes +20 and ends at 370; from 10 to 200 it is 190,
    // which becomes -170 and ends at -160.
    const Row rows[] = {
        {350.0f, 10.0f, 350.0f, 370.0f},    // +20, not -340
        {-190.0f, 0.0f, -190.0f, -360.0f},  // -170: difference 190 - 360
        {765.0f, 90.0f, 45.0f, 90.0f},      // taken modulo 360
        {-765.0f, -90.0f, -45.0f, -90.0f},  // modulo -360 keeps the sign
        {0.0f, 180.0f, 0.0f, 180.0f},       // exactly 180 is not wrapped
        {0.0f, -180.0f, 0.0f, -180.0f},
        {10.0f, 200.0f, 10.0f, -160.0f},    // 190 becomes -170
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.start << " -> " << row.destination);
        CCNode* n = node();
        n->setRotation(row.start);
        RefPtr<CCRotateTo> rotate(CCRotateTo::create(1.0f, row.destination));
        rotate->startWithTarget(n);
        rotate->update(0.0f);
        EXPECT_FLOAT_EQ(n->getRotationX(), row.startTaken);
        rotate->update(0.5f);
        // In between the angle runs in a straight line, so for 350 to 370 the middle is 360.
        EXPECT_FLOAT_EQ(n->getRotationX(), (row.startTaken + row.end) / 2.0f);
        rotate->update(1.0f);
        EXPECT_FLOAT_EQ(n->getRotationX(), row.end);
        // The plain setter and the single-angle create cover both axes, so Y has to land on the
        // same angle as X.
        EXPECT_FLOAT_EQ(n->getRotationY(), row.end);
    }
}

TEST_F(IntervalActionTest, RotateToAndRotateByDriveBothAxes) {
    CCNode* n = node();
    n->setRotationX(350.0f);
    n->setRotationY(-190.0f);
    RefPtr<CCRotateTo> to = RefPtr<CCRotateTo>::adopt(new CCRotateTo());
    // The form with two angles gives each axis a destination, and each is wrapped by itself: X
    // goes 350 to 370 and Y goes -190 to -360.
    to->initWithDuration(2.0f, 10.0f, 0.0f);
    to->startWithTarget(n);
    // update() takes progress and not seconds, so 1.0 is the end even of this two-second action.
    to->update(1.0f);
    EXPECT_FLOAT_EQ(n->getRotationX(), 370.0f);
    EXPECT_FLOAT_EQ(n->getRotationY(), -360.0f);

    CCNode* m = node();
    m->setRotationX(10.0f);
    m->setRotationY(20.0f);
    RefPtr<CCRotateBy> by(CCRotateBy::createXY(1.0f, 30.0f, -60.0f));
    by->startWithTarget(m);
    by->update(0.5f);
    // Half of the turn is added to the start on each axis: 10 + 15 = 25 and 20 - 30 = -10.
    EXPECT_FLOAT_EQ(m->getRotationX(), 25.0f);
    EXPECT_FLOAT_EQ(m->getRotationY(), -10.0f);
    RefPtr<CCFiniteTimeAction> back(by->reverse());
    // The reversed turn starts from the angles the node has now and undoes the full amount: 25 -
    // 30 = -5 and -10 + 60 = 50. It does not return to 10 and 20, because the forward turn was
    // left at half.
    back->startWithTarget(m);
    back->update(1.0f);
    EXPECT_FLOAT_EQ(m->getRotationX(), -5.0f);
    EXPECT_FLOAT_EQ(m->getRotationY(), 50.0f);
}

// The skew's X start is taken modulo 180 and its Y start modulo 360.
TEST_F(IntervalActionTest, SkewToWrapsXBy180AndYBy360) {
    // The taken values are the start angles after the modulo, as shown at progress 0, and the
    // final values are where the skew ends at progress 1.
    struct Row {
        float startX, startY, endX, endY;
        float takenX, takenY, finalX, finalY;
    };
    // A start of 200 becomes 20 on X but stays 200 on Y. Y then has -200 to go, which wraps to
    // +160 and ends at 360. In the last row 270 is more than half a turn, so both axes go -90
    // instead.
    const Row rows[] = {
        {200.0f, 200.0f, 0.0f, 0.0f, 20.0f, 200.0f, 0.0f, 360.0f},
        {-190.0f, -190.0f, 0.0f, 0.0f, -10.0f, -190.0f, 0.0f, -360.0f},
        {370.0f, 370.0f, 20.0f, 20.0f, 10.0f, 10.0f, 20.0f, 20.0f},
        {0.0f, 0.0f, 270.0f, 270.0f, 0.0f, 0.0f, -90.0f, -90.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.startX << "," << row.startY);
        CCNode* n = node();
        n->setSkewX(row.startX);
        n->setSkewY(row.startY);
        RefPtr<CCSkewTo> skew(CCSkewTo::create(1.0f, row.endX, row.endY));
        skew->startWithTarget(n);
        skew->update(0.0f);
        EXPECT_FLOAT_EQ(n->getSkewX(), row.takenX);
        EXPECT_FLOAT_EQ(n->getSkewY(), row.takenY);
        skew->update(1.0f);
        EXPECT_FLOAT_EQ(n->getSkewX(), row.finalX);
        EXPECT_FLOAT_EQ(n->getSkewY(), row.finalY);
    }
}

// ---------------------------------------------------------------- move and scale

TEST_F(IntervalActionTest, TwoMovesOnOneNodeAddUp) {
    CCNode* n = node();
    n->setPosition(CCPoint(1.0f, 2.0f));
    // Each move adds its own change to the current position and does not write an absolute one. So
    // at half time both show: x = 1 + 5 and y = 2 + 10.
    run(CCMoveBy::create(1.0f, CCPoint(10.0f, 0.0f)), n);
    run(CCMoveBy::create(1.0f, CCPoint(0.0f, 20.0f)), n);
    step(0.5f);
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(n->getPosition().y, 12.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getPosition().x, 11.0f);
    EXPECT_FLOAT_EQ(n->getPosition().y, 22.0f);
    EXPECT_EQ(running(n), 0u);
}

TEST_F(IntervalActionTest, MoveByCarriesOtherChangesOfThePosition) {
    CCNode* n = node();
    RefPtr<CCMoveBy> move(CCMoveBy::create(1.0f, CCPoint(10.0f, 10.0f)));
    move->startWithTarget(n);
    move->update(0.5f);
    // The node is pushed by 100 between two updates. The move keeps that shift and adds its
    // remaining half: 5 + 100 + 5 = 110.
    n->setPosition(CCPoint(n->getPosition().x + 100.0f, n->getPosition().y));
    move->update(1.0f);
    EXPECT_FLOAT_EQ(n->getPosition().x, 110.0f);
    EXPECT_FLOAT_EQ(n->getPosition().y, 10.0f);
}

TEST_F(IntervalActionTest, MoveToTakesItsDeltaWhenStartedAndReversesIt) {
    CCNode* n = node();
    n->setPosition(CCPoint(4.0f, 6.0f));
    RefPtr<CCMoveTo> to(CCMoveTo::create(2.0f, CCPoint(14.0f, -4.0f)));
    // Reversed before the start, when the distance is not known yet. The result carries a distance
    // of zero and is tried at the end of the test.
    RefPtr<CCFiniteTimeAction> beforeStart(to->reverse());
    // Starting works out the distance from the node's present place, (14, -4) - (4, 6) = (10,
    // -10). Halfway the node is therefore at (9, 1).
    to->startWithTarget(n);
    to->update(0.5f);
    EXPECT_FLOAT_EQ(n->getPosition().x, 9.0f);
    EXPECT_FLOAT_EQ(n->getPosition().y, 1.0f);
    to->update(1.0f);
    EXPECT_FLOAT_EQ(n->getPosition().x, 14.0f);
    EXPECT_FLOAT_EQ(n->getPosition().y, -4.0f);

    RefPtr<CCFiniteTimeAction> back(to->reverse());
    // The reverse is a relative move by the opposite distance and not a move to the old position,
    // so it leads back to (4, 6) only when it begins at the destination.
    EXPECT_EQ(actiontest::dynamicType(*back), typeid(CCMoveBy));
    EXPECT_FLOAT_EQ(back->getDuration(), 2.0f);
    back->startWithTarget(n);
    back->update(1.0f);
    EXPECT_FLOAT_EQ(n->getPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(n->getPosition().y, 6.0f);

    beforeStart->startWithTarget(n);
    beforeStart->update(1.0f);
    EXPECT_FLOAT_EQ(n->getPosition().x, 4.0f) << "zero delta before the move had started";
}

TEST_F(IntervalActionTest, ScaleToGoesFromTheCurrentScalePerAxis) {
    CCNode* n = node();
    n->setScaleX(1.0f);
    n->setScaleY(2.0f);
    RefPtr<CCScaleTo> scale(CCScaleTo::createXY(1.0f, 3.0f, 0.0f));
    scale->startWithTarget(n);
    scale->update(0.5f);
    // Each axis runs from its own current scale: X from 1 to 3 passes 2, and Y from 2 to 0 passes
    // 1.
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 1.0f);
    // There is no reverse, as the action knows its destination and not a relative change that
    // could be undone.
    EXPECT_EQ(scale->reverse(), nullptr);
}

// ---------------------------------------------------------------- fades and tint

TEST_F(IntervalActionTest, OpacityAndColourTable) {
    // Each row builds its action anew and names the progress to apply, the opacity and the colour
    // that the node must then have. Actions that leave one of the two alone expect its starting
    // value.
    struct Row {
        const char* name;
        std::function<CCActionInterval*()> make;
        float t;
        uint8_t opacity;
        ccColor3B color;
    };
    const ccColor3B start = ccc3(10, 20, 30);
    // Results are cut to whole bytes and not rounded: 0.5 * 255 = 127.5 gives 127, and the blue
    // tint 30 + 225 * 0.5 = 142.5 gives 142.
    const Row rows[] = {
        {"fade out at 0", [] { return CCFadeOut::create(1.0f); }, 0.0f, 255, start},
        {"fade out at 1", [] { return CCFadeOut::create(1.0f); }, 1.0f, 0, start},
        {"fade in at 0", [] { return CCFadeIn::create(1.0f); }, 0.0f, 0, start},
        {"fade in at 0.5 truncates", [] { return CCFadeIn::create(1.0f); }, 0.5f, 127, start},
        {"fade in at 1", [] { return CCFadeIn::create(1.0f); }, 1.0f, 255, start},
        {"fade to 200 from 100", [] { return CCFadeTo::create(1.0f, 200); }, 0.5f, 150, start},
        {"fade to 0 from 100 at 0.3", [] { return CCFadeTo::create(1.0f, 0); }, 0.3f, 70, start},
        {"tint at 0.5", [] { return CCTintTo::create(1.0f, 110, 0, 255); }, 0.5f, 100, ccc3(60, 10, 142)},
        {"tint at 1", [] { return CCTintTo::create(1.0f, 110, 0, 255); }, 1.0f, 100, ccc3(110, 0, 255)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCNodeRGBA* n = rgbaNode();
        // The node starts at 100, neither end of the range, so the fades in and out show that they
        // run from 0 and from 255 whatever the node had before, while the fade to a value runs
        // from 100.
        n->setOpacity(100);
        n->setColor(start);
        RefPtr<CCActionInterval> action(row.make());
        action->startWithTarget(n);
        action->update(row.t);
        EXPECT_EQ(n->getOpacity(), row.opacity);
        EXPECT_TRUE(ccc3BEqual(n->getColor(), row.color))
            << int(n->getColor().r) << "," << int(n->getColor().g) << "," << int(n->getColor().b);
    }
}

// Each channel of a tint is colorByteFromFloat(from + (to - from) * t) in single precision,
// worked out here the plain way: channels that run up, down and stay put side by side, with
// progress values that land on, just under and past whole bytes, outside [0, 1], infinite
// and not-a-number.
TEST_F(IntervalActionTest, TintChannelsFollowTheFormulaOneByOne) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float progress[] = {0.0f, -0.0f, 1e-8f, 0.1f, 0.3f, 1.0f / 3.0f, 0.5f, 0.7f, 0.999999f, 1.0f,
                              1.0000001f, 1.5f, 2.0f, -0.2f, -1.0f, 1e30f, -1e30f, inf, -inf, nan};
    const ccColor3B ends[][2] = {
        {{0, 128, 255}, {255, 0, 128}},  // up, down and down again
        {{255, 255, 255}, {0, 128, 255}},
        {{10, 20, 30}, {110, 0, 255}},
        {{7, 7, 7}, {7, 200, 0}},        // one channel stays put: 0 times infinity is NaN
        {{0, 0, 0}, {1, 254, 255}},
        {{254, 1, 128}, {255, 0, 127}},
    };
    // Both bytes are widened to float before the subtraction, so a falling channel gives a
    // negative difference and the whole expression stays in single precision.
    const auto expected = [](uint8_t from, uint8_t to, float t) {
        const float f = from;
        const float e = to;
        return colorByteFromFloat(f + (e - f) * t);
    };
    CCNodeRGBA* n = rgbaNode();
    for (const auto& pair : ends) {
        const ccColor3B from = pair[0];
        const ccColor3B to = pair[1];
        for (float t : progress) {
            // The tint reads its start colour when it is started. The node still holds the result
            // of the previous round, so it has to be reset before that.
            n->setColor(from);
            RefPtr<CCTintTo> tint(CCTintTo::create(1.0f, to.r, to.g, to.b));
            tint->startWithTarget(n);
            tint->update(t);
            const ccColor3B got = n->getColor();
            SCOPED_TRACE(testing::Message() << "from " << int(from.r) << "," << int(from.g) << "," << int(from.b)
                                            << " to " << int(to.r) << "," << int(to.g) << "," << int(to.b)
                                            << " t=" << t);
            EXPECT_EQ(got.r, expected(from.r, to.r, t));
            EXPECT_EQ(got.g, expected(from.g, to.g, t));
            EXPECT_EQ(got.b, expected(from.b, to.b, t));
        }
    }
    // Every byte pair at a few progress values, one channel against the other two at rest.
    for (int from = 0; from < 256; from += 3) {
        // The loops count in int because a byte would wrap before reaching 256 and never end.
        // Steps of 3 and 5 both hit 0 and 255, so the ends of the range are covered.
        for (int to = 0; to < 256; to += 5) {
            for (float t : {0.25f, 0.5f, 0.6f, 0.99f}) {
                // Red runs from the first byte to 9, green from 9 to the second, and blue from the
                // mirrored first byte to the second, so the channels mostly differ in direction
                // and distance.
                n->setColor(ccc3(static_cast<uint8_t>(from), 9, static_cast<uint8_t>(255 - from)));
                RefPtr<CCTintTo> tint(CCTintTo::create(1.0f, 9, static_cast<uint8_t>(to), static_cast<uint8_t>(to)));
                tint->startWithTarget(n);
                tint->update(t);
                const ccColor3B got = n->getColor();
                // An assertion ends the test at the first mismatch; with some eighteen thousand
                // combinations, expectations could flood the output.
                ASSERT_EQ(got.r, expected(static_cast<uint8_t>(from), 9, t)) << from << " " << to << " " << t;
                ASSERT_EQ(got.g, expected(9, static_cast<uint8_t>(to), t)) << from << " " << to << " " << t;
                ASSERT_EQ(got.b, expected(static_cast<uint8_t>(255 - from), static_cast<uint8_t>(to), t))
                    << from << " " << to << " " << t;
            }
        }
    }
}

TEST_F(IntervalActionTest, ColourActionsOnAPlainNodeDoNothing) {
    // The capture begins before the actions are created, so messages from their creation and start
    // are seen as well as those from the steps.
    enginetest::LogCapture log;
    CCNode* n = node();
    run(CCFadeTo::create(1.0f, 0), n);
    run(CCTintTo::create(1.0f, 1, 2, 3), n);
    run(CCFadeIn::create(1.0f), n);
    run(CCFadeOut::create(1.0f), n);
    step(0.5f);
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(running(n), 0u) << "they still run to their end";
    EXPECT_TRUE(n->isVisible());
    for (const std::string& line : log.lines()) {
        // Lines that contain a run of plus or minus signs are let through; a line without either
        // counts as an error message and fails the test.
        const bool objectLine = line.find("++++++++") != std::string::npos || line.find("--------") != std::string::npos;
        EXPECT_TRUE(objectLine) << "no error is reported: " << line;
    }
}

// An easing that leaves 0..1 pushes the colour values out of the byte range: they hold the
// end value instead of wrapping (262 would have shown as 6).
TEST_F(IntervalActionTest, ColourValuesSaturate) {
    struct Row {
        float value;
        uint8_t byte;
    };
    // Values inside the range lose their fraction, values beyond it stick to the nearer end, and
    // NaN gives 0. NaN needs its own row because comparisons with it are false, so a plain pair of
    // range checks would let it through.
    const Row rows[] = {
        {262.0f, 255}, {255.0f, 255}, {254.99f, 254}, {127.9f, 127}, {0.9f, 0},   {0.0f, 0},
        {-0.5f, 0},    {-6.0f, 0},    {1e30f, 255},   {-1e30f, 0},
        {std::numeric_limits<float>::infinity(), 255}, {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(colorByteFromFloat(row.value), row.byte) << row.value;
    }

    CCNodeRGBA* n = rgbaNode();
    // The node always holds the opposite extreme before the next opacity check: 0, then 255, 0 and
    // 255 again. An update that wrote nothing would therefore be noticed.
    n->setOpacity(0);
    n->setColor(ccc3(0, 0, 0));
    RefPtr<CCActionInterval> fade(CCEaseBackOut::create(CCFadeTo::create(1.0f, 255)));
    RefPtr<CCActionInterval> tint(CCEaseBackOut::create(CCTintTo::create(1.0f, 255, 0, 255)));
    fade->startWithTarget(n);
    tint->startWithTarget(n);
    // 255 * 1.08 is about 275, which would wrap round to 19 if it were cut to a byte without a
    // limit.
    fade->update(0.7f);  // eased 1.08
    tint->update(0.7f);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_TRUE(ccc3BEqual(n->getColor(), ccc3(255, 0, 255)));

    RefPtr<CCActionInterval> fadeIn(CCEaseBackIn::create(CCFadeIn::create(1.0f)));
    fadeIn->startWithTarget(n);
    // The eased value gives about -20, which has to become 0 and not wrap to a high opacity.
    fadeIn->update(0.3f);  // eased -0.08
    EXPECT_EQ(n->getOpacity(), 0);
    RefPtr<CCActionInterval> infinite(CCEaseIn::create(CCFadeIn::create(1.0f), -1.0f));
    infinite->startWithTarget(n);
    infinite->update(0.0f);  // 0 to the power -1: infinity
    EXPECT_EQ(n->getOpacity(), 255);
    RefPtr<CCActionInterval> nan(CCEaseIn::create(CCFadeIn::create(1.0f), std::numeric_limits<float>::quiet_NaN()));
    nan->startWithTarget(n);
    nan->update(0.5f);  // 0.5 to the power NaN
    EXPECT_EQ(n->getOpacity(), 0);
}

// Fields are set before the first start: a colour action started on a target without
// colour keeps from-values of 0.
TEST_F(IntervalActionTest, UnsetFromValuesAreZero) {
    CCNode* plain = node();
    CCNodeRGBA* rgba = rgbaNode();
    rgba->setOpacity(77);
    rgba->setColor(ccc3(5, 6, 7));
    RefPtr<CCFadeTo> fade(CCFadeTo::create(1.0f, 200));
    // The plain node has no opacity to read, so the start value keeps its default of 0.
    fade->startWithTarget(plain);
    fade->setTarget(rgba);  // only its update sees the coloured node
    fade->update(0.5f);
    // Halfway from 0 to 200 is 100. Had the start been read from the coloured node's 77, the
    // result would be 138.
    EXPECT_EQ(rgba->getOpacity(), 100);
    RefPtr<CCTintTo> tint(CCTintTo::create(1.0f, 100, 50, 20));
    tint->startWithTarget(plain);
    tint->setTarget(rgba);
    tint->update(0.5f);
    EXPECT_TRUE(ccc3BEqual(rgba->getColor(), ccc3(50, 25, 10)));
}

// A node that takes the colour interface directly instead of through CCNodeRGBA.
class MixedColourNode : public CCNode, public CCRGBAProtocol {
public:
    // Own and displayed values are one and the same here, and everything about cascading is
    // switched off, so a test reads back exactly what an action wrote.
    void setColor(const ccColor3B& color) override { color_ = color; }
    const ccColor3B& getColor() override { return color_; }
    const ccColor3B& getDisplayedColor() override { return color_; }
    uint8_t getDisplayedOpacity() override { return opacity_; }
    uint8_t getOpacity() override { return opacity_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }
    bool isCascadeColorEnabled() override { return false; }
    void setCascadeColorEnabled(bool) override {}
    void updateDisplayedColor(const ccColor3B&) override {}
    bool isCascadeOpacityEnabled() override { return false; }
    void setCascadeOpacityEnabled(bool) override {}
    void updateDisplayedOpacity(uint8_t) override {}

private:
    ccColor3B color_ = ccc3(0, 0, 0);
    uint8_t opacity_ = 0;
};

// The colour interface is looked up once per target, not per update: a target set by hand,
// a stopped action and a node with the interface outside CCNodeRGBA all see the same as a
// lookup on every update would.
TEST_F(IntervalActionTest, ColourActionsFollowTheirCurrentTarget) {
    CCNodeRGBA* first = rgbaNode();
    CCNodeRGBA* second = rgbaNode();
    first->setOpacity(0);
    second->setOpacity(0);
    RefPtr<CCFadeIn> fade(CCFadeIn::create(1.0f));
    fade->startWithTarget(first);
    // 255 * 0.2 = 51, and with the next update 255 * 0.4 = 102.
    fade->update(0.2f);
    EXPECT_EQ(first->getOpacity(), 51);
    // The target is changed without a new start. The next update has to write to the new node and
    // leave the old one at 51.
    fade->setTarget(second);
    fade->update(0.4f);
    EXPECT_EQ(first->getOpacity(), 51);
    EXPECT_EQ(second->getOpacity(), 102);
    // Stopping clears the target, so the update that follows has no node to write to.
    fade->stop();
    fade->update(1.0f);  // no target any more
    EXPECT_EQ(second->getOpacity(), 102);
    fade->setTarget(node());  // a node without colour
    fade->update(1.0f);
    EXPECT_EQ(second->getOpacity(), 102);

    RefPtr<MixedColourNode> mixed = RefPtr<MixedColourNode>::adopt(new MixedColourNode());
    // The colour interface is the second base, so its pointer may differ in address from the
    // node's. The static_cast applies that shift, and the lookup has to return the same adjusted
    // pointer.
    EXPECT_EQ(mixed->getRGBAProtocol(), static_cast<CCRGBAProtocol*>(mixed.get()));
    EXPECT_EQ(node()->getRGBAProtocol(), nullptr);
    mixed->setColor(ccc3(0, 100, 200));
    RefPtr<CCTintTo> tint(CCTintTo::create(1.0f, 100, 100, 0));
    tint->startWithTarget(mixed.get());
    tint->update(0.5f);
    // Red goes 0 to 100, green stays at 100 and blue goes 200 to 0, so halfway the colour is (50,
    // 100, 100).
    EXPECT_TRUE(ccc3BEqual(mixed->getColor(), ccc3(50, 100, 100)));
    RefPtr<CCFadeOut> fadeOut(CCFadeOut::create(1.0f));
    fadeOut->startWithTarget(mixed.get());
    // The node's opacity was still 0, so a value of 255 at progress 0 can come only from the fade.
    fadeOut->update(0.0f);
    EXPECT_EQ(mixed->getOpacity(), 255);
}

// Every colour action after its target was changed by hand: the new target's colour
// interface is looked up, a target without one is left alone, and a subclass's own update
// runs exactly once per update (the lookup goes on with the class's update, not the
// subclass's again).
template <class Base>
class CountedColourAction : public Base {
public:
    void update(float t) override {
        ++updates;
        // The qualified name calls the base's version directly. An unqualified call would come
        // back to this function and never end.
        Base::update(t);
    }
    int updates = 0;
};

TEST_F(IntervalActionTest, ColourActionsAfterTheirTargetChanged) {
    struct Row {
        const char* name;
        std::function<CCActionInterval*()> make;
        uint8_t opacity;  // at progress 0.4 when it sets opacity, else the node's own
        ccColor3B color;  // likewise for the colour
    };
    // All start values are 0 or black except for the fade out, which begins at 255. At 0.4 that
    // gives 102, 255 * 0.6 = 153 and 80, and for the tint 40.4, 20.8 and 81.2, cut to whole bytes.
    const Row rows[] = {
        {"fade in", [] { auto* a = new CountedColourAction<CCFadeIn>(); a->initWithDuration(1.0f); return a; },
         102, ccc3(1, 2, 3)},
        {"fade out", [] { auto* a = new CountedColourAction<CCFadeOut>(); a->initWithDuration(1.0f); return a; },
         153, ccc3(1, 2, 3)},
        {"fade to", [] { auto* a = new CountedColourAction<CCFadeTo>(); a->initWithDuration(1.0f, 200); return a; },
         80, ccc3(1, 2, 3)},
        {"tint to", [] { auto* a = new CountedColourAction<CCTintTo>(); a->initWithDuration(1.0f, 101, 52, 203); return a; },
         9, ccc3(40, 20, 81)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // These makers use new and not create(), so the reference is adopted and not added to.
        RefPtr<CCActionInterval> action = RefPtr<CCActionInterval>::adopt(row.make());
        // The rows hand back the common base, which has no counter, so the concrete class is found
        // by trying the four in turn. The last cast is used untested because only the tint is left
        // by then.
        auto counter = [&] {
            if (auto* a = dynamic_cast<CountedColourAction<CCFadeIn>*>(action.get())) return a->updates;
            if (auto* a = dynamic_cast<CountedColourAction<CCFadeOut>*>(action.get())) return a->updates;
            if (auto* a = dynamic_cast<CountedColourAction<CCFadeTo>*>(action.get())) return a->updates;
            return dynamic_cast<CountedColourAction<CCTintTo>*>(action.get())->updates;
        };
        CCNode* plain = node();
        CCNodeRGBA* coloured = rgbaNode();
        // These values differ from all the results in the table, so a property that the action
        // should not touch is seen to stay as it was.
        coloured->setOpacity(9);
        coloured->setColor(ccc3(1, 2, 3));
        action->startWithTarget(plain);  // starts from 0 and black
        action->setTarget(coloured);
        action->update(0.4f);
        EXPECT_EQ(counter(), 1);
        EXPECT_EQ(coloured->getOpacity(), row.opacity);
        EXPECT_TRUE(ccc3BEqual(coloured->getColor(), row.color));
        // Back on a node without colour: the update still counts, but it must not write through to
        // the coloured node it had before.
        action->setTarget(plain);
        action->update(1.0f);
        EXPECT_EQ(counter(), 2);
        EXPECT_EQ(coloured->getOpacity(), row.opacity);
        EXPECT_TRUE(ccc3BEqual(coloured->getColor(), row.color));
        // With no target at all the subclass's update still runs once and the base has nothing to
        // change.
        action->setTarget(nullptr);
        action->update(1.0f);
        EXPECT_EQ(counter(), 3);
    }
}

// A cascading child that leaves its parent during a fade: from then on neither the parent's
// opacity modulates it nor the parent's fades reach it.
TEST_F(IntervalActionTest, FadeOnAChildThatLeavesItsParent) {
    CCNodeRGBA* parent = rgbaNode();
    CCNodeRGBA* child = rgbaNode();
    parent->setCascadeOpacityEnabled(true);
    child->setCascadeOpacityEnabled(true);
    parent->addChild(child);
    // The parent's own opacity is 102 and the child's 255, so the child is displayed at 255 * 102
    // / 255 = 102 while its own value stays as it is.
    parent->setOpacity(102);
    run(CCFadeTo::create(1.0f, 0), child);
    run(CCFadeTo::create(1.0f, 0), parent);
    step(0.5f);  // t = 0: both at their start
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 102);
    step(0.5f);  // t = 0.5
    EXPECT_EQ(parent->getOpacity(), 51);
    EXPECT_EQ(child->getOpacity(), 127);
    // Own and parent's opacity are multiplied: 127 * 51 / 255 = 25.4, cut to 25.
    EXPECT_EQ(child->getDisplayedOpacity(), 25);
    // Removing without cleanup keeps the child's actions alive, so its fade goes on: 255 * 0.25 =
    // 63.75 gives 63 in the next step.
    child->removeFromParentAndCleanup(false);
    step(0.25f);  // t = 0.75
    EXPECT_EQ(parent->getOpacity(), 25);
    EXPECT_EQ(child->getOpacity(), 63);
    EXPECT_EQ(child->getDisplayedOpacity(), 63) << "no parent modulates it any more";
    // A large change on the former parent: if the link still existed, the child's displayed value
    // would change.
    parent->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 63) << "the parent's cascade no longer reaches it";
}

// ---------------------------------------------------------------- copies and reverses

struct Maker {
    const char* name;
    // Builds a new action per call, owned by the pool, so a caller that keeps it needs a reference
    // of its own.
    std::function<CCActionInterval*()> make;
};

// The copy test and the test without a target both go through this list, so an action added here
// is covered by both. The parameters avoid a node's default values, so that an action which did
// nothing would mostly show.
std::vector<Maker> everyIntervalAction() {
    return {
        {"sequence", [] { return CCSequence::create(CCMoveBy::create(1.0f, CCPoint(3.0f, 4.0f)),
                                                    CCRotateBy::create(0.5f, 90.0f), nullptr); }},
        {"spawn", [] { return CCSpawn::create(CCScaleTo::create(1.0f, 2.0f), CCFadeTo::create(0.5f, 9), nullptr); }},
        {"repeat", [] { return CCRepeatForever::create(CCMoveBy::create(0.25f, CCPoint(1.0f, 0.0f))); }},
        {"delay", [] { return CCDelayTime::create(1.5f); }},
        {"rotate to", [] { return CCRotateTo::create(1.0f, 123.0f); }},
        {"rotate by", [] { return CCRotateBy::createXY(1.0f, 30.0f, -45.0f); }},
        {"move by", [] { return CCMoveBy::create(1.0f, CCPoint(7.0f, -3.0f)); }},
        {"move to", [] { return CCMoveTo::create(1.0f, CCPoint(-7.0f, 30.0f)); }},
        {"skew to", [] { return CCSkewTo::create(1.0f, 20.0f, -40.0f); }},
        {"scale to", [] { return CCScaleTo::createXY(1.0f, 0.5f, 3.0f); }},
        {"fade in", [] { return CCFadeIn::create(1.0f); }},
        {"fade out", [] { return CCFadeOut::create(1.0f); }},
        {"fade to", [] { return CCFadeTo::create(1.0f, 33); }},
        {"tint to", [] { return CCTintTo::create(1.0f, 1, 200, 99); }},
    };
}

// Holds the properties that the listed actions drive. An action that changes anything else needs a
// new field here and in the two functions below, or a difference would pass unnoticed.
struct NodeState {
    float x, y, rx, ry, sx, sy, kx, ky;
    uint8_t opacity;
    ccColor3B color;
};

NodeState stateOf(CCNodeRGBA* n) {
    return {n->getPosition().x, n->getPosition().y, n->getRotationX(), n->getRotationY(),
            n->getScaleX(),     n->getScaleY(),     n->getSkewX(),     n->getSkewY(),
            n->getOpacity(),    n->getColor()};
}

// The comparison is exact on purpose: the same steps through the same arithmetic must give
// identical floats, so a tolerance would only hide a parameter that was not carried over.
void expectSameState(const NodeState& a, const NodeState& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.rx, b.rx);
    EXPECT_EQ(a.ry, b.ry);
    EXPECT_EQ(a.sx, b.sx);
    EXPECT_EQ(a.sy, b.sy);
    EXPECT_EQ(a.kx, b.kx);
    EXPECT_EQ(a.ky, b.ky);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_TRUE(ccc3BEqual(a.color, b.color));
}

// A copy has the same class, tag and parameters, a fresh elapsed time and no target: run
// side by side with its source, it leaves its node in the same state.
TEST_F(IntervalActionTest, CopiesBehaveLikeTheirSource) {
    for (const Maker& maker : everyIntervalAction()) {
        SCOPED_TRACE(maker.name);
        CCNodeRGBA* a = rgbaNode();
        CCNodeRGBA* b = rgbaNode();
        CCActionInterval* source = maker.make();
        source->setTag(42);
        // The source is started and run for 0.3 s before it is copied. Only then can the checks
        // tell a fresh copy from one that took over the running state.
        source->startWithTarget(a);
        source->step(0.0f);
        source->step(0.3f);
        RefPtr<CCActionInterval> copy = RefPtr<CCActionInterval>::adopt(static_cast<CCActionInterval*>(source->copy()));
        EXPECT_EQ(copy->retainCount(), 1u);
        EXPECT_EQ(actiontest::dynamicType(*copy), typeid(*source));
        EXPECT_EQ(copy->getTag(), 42);
        EXPECT_EQ(copy->getDuration(), source->getDuration());
        EXPECT_EQ(copy->getTarget(), nullptr);
        EXPECT_EQ(copy->getElapsed(), 0.0f);
        // The copy has to treat its next step as the first one again, which counts no time.
        EXPECT_TRUE(copy->isFirstTick());

        // A third node, because the source has already changed its own. The fresh action and the
        // copy both begin on nodes in their default state.
        CCNodeRGBA* c = rgbaNode();
        RefPtr<CCActionInterval> fresh(maker.make());
        fresh->startWithTarget(b);
        copy->startWithTarget(c);
        // The first step counts nothing and the rest add up to 2.05 s, beyond the longest duration
        // of 1.5 s, so the states are compared during the run, at its end and after it.
        for (float dt : {0.0f, 0.2f, 0.35f, 0.5f, 1.0f}) {
            fresh->step(dt);
            copy->step(dt);
            expectSameState(stateOf(b), stateOf(c));
        }
    }
}

TEST_F(IntervalActionTest, ReverseTable) {
    struct Row {
        const char* name;
        std::function<CCActionInterval*()> make;
        const std::type_info* reverseType;  // null: no reverse
    };
    // Relative actions reverse into their own kind and the two fades into each other. Of the
    // actions with a fixed destination only the move has a reverse, and that is a relative move.
    const Row rows[] = {
        {"move by", [] { return CCMoveBy::create(2.0f, CCPoint(1.0f, 2.0f)); }, &typeid(CCMoveBy)},
        {"move to", [] { return CCMoveTo::create(2.0f, CCPoint(1.0f, 2.0f)); }, &typeid(CCMoveBy)},
        {"rotate by", [] { return CCRotateBy::create(2.0f, 10.0f); }, &typeid(CCRotateBy)},
        {"rotate to", [] { return CCRotateTo::create(2.0f, 10.0f); }, nullptr},
        {"skew to", [] { return CCSkewTo::create(2.0f, 1.0f, 2.0f); }, nullptr},
        {"scale to", [] { return CCScaleTo::create(2.0f, 1.0f); }, nullptr},
        {"fade to", [] { return CCFadeTo::create(2.0f, 1); }, nullptr},
        {"tint to", [] { return CCTintTo::create(2.0f, 1, 2, 3); }, nullptr},
        {"fade in", [] { return CCFadeIn::create(2.0f); }, &typeid(CCFadeOut)},
        {"fade out", [] { return CCFadeOut::create(2.0f); }, &typeid(CCFadeIn)},
        {"delay", [] { return CCDelayTime::create(2.0f); }, &typeid(CCDelayTime)},
        {"sequence", [] { return CCSequence::create(CCDelayTime::create(0.5f), CCFadeIn::create(1.5f), nullptr); },
         &typeid(CCSequence)},
        {"spawn", [] { return CCSpawn::create(CCDelayTime::create(2.0f), CCFadeIn::create(1.0f), nullptr); },
         &typeid(CCSpawn)},
        {"repeat", [] { return CCRepeatForever::create(CCFadeIn::create(2.0f)); }, &typeid(CCRepeatForever)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<CCActionInterval> action(row.make());
        CCFiniteTimeAction* back = action->reverse();
        if (row.reverseType == nullptr) {
            EXPECT_EQ(back, nullptr);
            continue;
        }
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(typeid(*back), *row.reverseType);
        // Reversing keeps the length, also for the compositions, whose durations are worked out
        // again from their reversed parts.
        EXPECT_EQ(back->getDuration(), action->getDuration());
    }

    // The sequence reverse plays the reversed halves in the other order.
    RefPtr<CCSequence> seq(CCSequence::create(recorder("a", 1.0f), recorder("b", 3.0f), nullptr));
    CCSequence* back = dynamic_cast<CCSequence*>(seq->reverse());
    ASSERT_NE(back, nullptr);
    // A recorder's reverse carries its name with an added mark, so the names show both that the
    // halves were swapped and that each of them was reversed.
    EXPECT_EQ(static_cast<RecordingAction*>(back->getAction(0))->name(), "b'");
    EXPECT_EQ(static_cast<RecordingAction*>(back->getAction(1))->name(), "a'");

    // A reversed move goes back where it came from.
    CCNode* n = node();
    RefPtr<CCMoveBy> move(CCMoveBy::create(1.0f, CCPoint(10.0f, -4.0f)));
    move->startWithTarget(n);
    move->update(1.0f);
    // Taken after the move has run: the node is at (10, -4) and the reverse adds (-10, 4), back to
    // the origin.
    RefPtr<CCFiniteTimeAction> moveBack(move->reverse());
    moveBack->startWithTarget(n);
    moveBack->update(1.0f);
    EXPECT_FLOAT_EQ(n->getPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(n->getPosition().y, 0.0f);
}

// Tweens updated without a target (a composition updated before it was started) change
// nothing and do not crash.
TEST_F(IntervalActionTest, UpdatesWithoutATargetDoNothing) {
    for (const Maker& maker : everyIntervalAction()) {
        SCOPED_TRACE(maker.name);
        RefPtr<CCActionInterval> action(maker.make());
        // Nothing is compared here; getting through the list is the result. The two values reach
        // both halves of the sequence, whose split is at 1 / 1.5, about 0.67.
        action->update(0.5f);
        action->update(1.0f);
    }
}

}  // namespace
