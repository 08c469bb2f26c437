/*
 * Plays hand-built battle records through the action queue and the battle driver and checks which
 * stages are posted, in what order and after how many frames. A StageAnswerer records the stages
 * and answers them at once or after a set number of frames; those answers move a queue on to its
 * next stage. A queue plays one action with its nested consequences and then calls back, while a
 * driver plays a record's rounds and ends with the finish stage. Both hang under one host node, so
 * emptying it takes them out of play. The last tests cover an unchanged record, object counts and
 * stack depth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/ui/battle/data/FDActionCenter.h"
#include "Classes/ui/battle/data/FDTool.h"
#include "Classes/ui/battle/data/FightDataCenter.h"
#include "engine/base/RefPtr.h"
#include "tests/support/battle/BattleTestSupport.h"

namespace {

using namespace battletest;
using engine::RefPtr;

// Target of a queue's end callback. The count catches a queue that ends twice as well as one that
// never ends, and the last sender shows which queue reported.
class Finished : public engine::CCObject {
public:
    void onDone(engine::CCObject* object) {
        ++calls;
        last = object;
    }
    int calls = 0;
    engine::CCObject* last = nullptr;
};

class QueueDriverTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        host = engine::CCNode::create();
        stage()->addChild(host);
        finished = new Finished();
        // `new` starts with one reference and the RefPtr adds its own; giving up the first leaves
        // the RefPtr as sole owner, so clearing it in TearDown frees the object.
        finished->release();
        answerer = std::make_unique<StageAnswerer>();
    }
    void TearDown() override {
        // The answerer is destroyed by hand because as a member it would outlive
        // BattleFixture::TearDown, which runs before the test object's destructor.
        answerer.reset();
        finished = nullptr;
        BattleFixture::TearDown();
    }
    FDActionCenter* queueFor(DT_BattleActionResult* action) {
        FDActionCenter* queue = FDActionCenter::create();
        queue->setActionData(action);
        host->addChild(queue);
        // The callback is made with a null object, yet the first test expects the queue itself in
        // `last`: the sender has to be supplied by the queue when it calls.
        queue->setCbk(engine::CCCallFuncO::create(finished.get(), callfuncO_selector(Finished::onDone), nullptr));
        return queue;
    }
    FightDataCenter* driverFor(DT_BattleResult* record) {
        FightDataCenter* driver = FightDataCenter::create();
        host->addChild(driver, 0, 255);
        driver->setData(record);
        return driver;
    }
    // The engine steps first and the answers come after it, so a stage with delay n is answered at
    // the end of the nth tick after it was posted. Anything that answer triggers is already
    // visible when tick returns.
    void tick(int frames) {
        for (int i = 0; i < frames; ++i) {
            running->step(1.0 / 30);
            answerer->frame();
        }
    }
    std::vector<std::string> names() const { return answerer->names(); }

    // Parent of the queues and drivers under test; it keeps them alive after the helpers return
    // and lets a test remove them together.
    engine::CCNode* host = nullptr;
    RefPtr<Finished> finished;
    std::unique_ptr<StageAnswerer> answerer;
};

const std::string kMifa = "UI_Fight_MifaAction";
const std::string kPrepare = "UI_Fight_PrepareAction";
const std::string kAttack = "UI_Fight_AttackAction";
const std::string kHurt = "UI_Fight_HurtAction";
const std::string kRound = "UI_Fight_RefreshRoundCount";
const std::string kFinish = "UI_Fight_Finish";

TEST_F(QueueDriverTest, AnAttackWithTwoHurtsPlaysInThePartsOrderAndClosesAfterTheLastHurt) {
    answerer->delays = {{kPrepare, 1}, {kAttack, 1}};
    // The two hurts answer at frames 3 and 9 after they start.
    answerer->delayOf = [](const StageAnswerer::Stage& stage) {
        if (stage.name != kHurt) return stage.name == kMifa ? 0 : 1;
        return stage.detail.find("actor=1 ") != std::string::npos ? 3 : 9;
    };
    DT_BattleActionResult* attack = actionOf(100, 5, 1, 0, {actionOf(-1, 1, 3, 10), actionOf(-1, 2, 3, 20)});
    FDActionCenter* queue = queueFor(attack);
    queue->execute();
    // The opening buff list is answered at once, so execute already gets as far as the preparation
    // and then waits there.
    EXPECT_EQ(names(), (std::vector<std::string>{kMifa, kPrepare}));
    // Frame 1 answers the preparation and posts the attack; frame 2 answers the attack, which
    // starts both hurts together. That adds one name and then four, 2 + 5 = 7.
    tick(2);
    EXPECT_EQ(names(), (std::vector<std::string>{kMifa, kPrepare, kAttack, kMifa, kHurt, kMifa, kHurt}));
    tick(3);
    EXPECT_EQ(names().size(), 8u);  // the first hurt's closing buffs
    EXPECT_EQ(finished->calls, 0);
    // These six frames bring the second hurt to its ninth. Its closing buffs come first, then the
    // attack's own, which gives ten names and a single end callback.
    tick(6);
    EXPECT_EQ(names(), (std::vector<std::string>{kMifa, kPrepare, kAttack, kMifa, kHurt, kMifa, kHurt, kMifa, kMifa, kMifa}));
    EXPECT_EQ(finished->calls, 1);
    EXPECT_EQ(finished->last, queue);
    // The hurts carried the attack as their cause.
    EXPECT_EQ(answerer->lines()[4], kHurt + " leader=-1 actor=1 kind=3 value=10 parent=5");
}

TEST_F(QueueDriverTest, KindsOfEachShape) {
    struct Row {
        const char* what;
        DT_BattleActionResult* (*build)();
        std::vector<std::string> names;
    };
    // An action opens and closes with a buff list, and its consequences sit between the two. Kinds
    // 1 and 2 add prepare and attack, kind 3 adds a hurt, and kinds 0 and 5 add nothing of their
    // own. The nested attack thus reads: opening, prepare, attack, then the inner attack with its
    // hurt, then three closings from the inside out.
    const std::vector<Row> rows = {
        {"lone hurt", [] { return actionOf(-1, 1, 3, 5); }, {kMifa, kHurt, kMifa}},
        {"magic", [] { return actionOf(100, 1, 2, 20059, {actionOf(-1, 1, 3, 5)}); },
         {kMifa, kPrepare, kAttack, kMifa, kHurt, kMifa, kMifa}},
        {"attack caused by an attack",
         [] { return actionOf(100, 1, 1, 0, {actionOf(-1, 2, 1, 0, {actionOf(100, 1, 3, 7)})}); },
         {kMifa, kPrepare, kAttack, kMifa, kPrepare, kAttack, kMifa, kHurt, kMifa, kMifa, kMifa}},
        {"kind 5 with a hurt", [] { return actionOf(100, 1, 5, 0, {actionOf(-1, 1, 3, 5)}); },
         {kMifa, kMifa, kHurt, kMifa, kMifa}},
        {"kind 0", [] { return actionOf(100, 1, 0, 0); }, {kMifa, kMifa}},
        // Consequences that end inside their own start: the attack closes only after both.
        {"two hurts answered at once",
         [] { return actionOf(100, 1, 1, 0, {actionOf(-1, 1, 3, 5), actionOf(-1, 2, 3, 5)}); },
         {kMifa, kPrepare, kAttack, kMifa, kHurt, kMifa, kMifa, kHurt, kMifa, kMifa}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh answerer empties the recorded names, and the call count is reset by hand because
        // `finished` is shared by the rows.
        answerer = std::make_unique<StageAnswerer>();
        finished->calls = 0;
        FDActionCenter* queue = queueFor(row.build());
        queue->execute();
        EXPECT_EQ(names(), row.names);
        EXPECT_EQ(finished->calls, 1);
        queue->removeFromParent();
    }
}

TEST_F(QueueDriverTest, HurtsCarryTheirCauseOnlyAsConsequences) {
    queueFor(actionOf(-1, 1, 3, 5))->execute();
    // The attack causes a magic action, which in turn causes the hurt, so the hurt sits two levels
    // down while its cause is the magic in between.
    queueFor(actionOf(100, 1, 1, 0, {actionOf(-1, 1, 2, 20001, {actionOf(100, 1, 3, 5)})}))->execute();
    const auto lines = answerer->lines();
    EXPECT_EQ(lines[1], kHurt + " leader=-1 actor=1 kind=3 value=5");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kHurt + " leader=100 actor=1 kind=3 value=5 parent=1"), 1);
    // The magic consequence itself had no cause.
    EXPECT_NE(std::find(lines.begin(), lines.end(), kPrepare + " leader=-1 actor=1 kind=2 value=20001"), lines.end());
}

TEST_F(QueueDriverTest, StagelessKindsAreLoggedOncePerKindAndBattle) {
    enginetest::LogCapture log;
    driverFor(battleOf({roundOf({actionOf(100, 1, 6, 0), actionOf(100, 1, 6, 0), actionOf(100, 1, 4, 0)})}))->execute();
    int six = 0, four = 0;
    for (const std::string& line : log.lines()) {
        // A found text adds 1 and a missing one 0. Kind 6 appears in two turns, so a log line per
        // turn would give 2 here.
        six += line.find("action kind 6 has no stages") != std::string::npos;
        four += line.find("action kind 4 has no stages") != std::string::npos;
    }
    EXPECT_EQ(six, 1);
    EXPECT_EQ(four, 1);
    EXPECT_EQ(names().back(), kFinish);
}

TEST_F(QueueDriverTest, DriverPostsOneBuffListAndOneCountPerRoundThenFinishes) {
    struct Row {
        const char* what;
        DT_BattleResult* (*build)();
        std::vector<std::string> lines;  // all inside execute
    };
    // With answers given at once the whole replay happens inside execute. In the last row round 1
    // posts its own buffs, the hurt's three stages and its count; round 2 posts buffs and count;
    // round 3 adds the two buff lists of a kind 0 turn. With the finish that makes 5 + 2 + 4 + 1 =
    // 12 lines.
    const std::vector<Row> rows = {
        {"no rounds", [] { return battleOf({}); }, {kFinish}},
        {"empty round", [] { return battleOf({roundOf({})}); }, {kMifa + " effects=0", kRound + " count=1", kFinish}},
        {"three rounds",
         [] { return battleOf({roundOf({actionOf(-1, 1, 3, 1)}), roundOf({}), roundOf({actionOf(-1, 1, 0, 0)})}); },
         {kMifa + " effects=0", kMifa + " effects=0", kHurt + " leader=-1 actor=1 kind=3 value=1", kMifa + " effects=0",
          kRound + " count=1", kMifa + " effects=0", kRound + " count=2", kMifa + " effects=0", kMifa + " effects=0",
          kMifa + " effects=0", kRound + " count=3", kFinish}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        answerer = std::make_unique<StageAnswerer>();
        FightDataCenter* driver = driverFor(row.build());
        driver->execute();
        EXPECT_EQ(answerer->lines(), row.lines);
        EXPECT_TRUE(driver->isFinished());
        // A second execute is refused.
        driver->execute();
        EXPECT_EQ(answerer->lines().size(), row.lines.size());
        driver->removeFromParent();
    }
}

TEST_F(QueueDriverTest, ARoundWithBuffsButNoTurnsWaitsForItsBuffs) {
    answerer->delays = {{kMifa, 2}};
    FightDataCenter* driver = driverFor(battleOf({roundOf({}, {buffOf(100, 1, 80001)})}));
    driver->execute();
    EXPECT_EQ(answerer->lines(), (std::vector<std::string>{kMifa + " effects=1"}));
    tick(1);
    EXPECT_EQ(names().size(), 1u);
    // The second frame answers the buffs, and the round count and the finish both follow within
    // that same frame.
    tick(1);
    EXPECT_EQ(names(), (std::vector<std::string>{kMifa, kRound, kFinish}));
}

TEST_F(QueueDriverTest, TheRecordsArraysAreUnchanged) {
    DT_BattleActionResult* turn = actionOf(100, 1, 1, 0, {actionOf(-1, 1, 3, 5)});
    DT_BattleRoundResult* round = roundOf({turn, actionOf(-1, 2, 3, 1)});
    DT_BattleResult* record = battleOf({round, roundOf({})});
    answerer->delays = {{kPrepare, 2}, {kAttack, 1}, {kHurt, 3}};
    FightDataCenter* driver = driverFor(record);
    driver->execute();
    // The stages need 2 + 1 + 3 frames for the first turn and 3 for the lone hurt, nine in all;
    // forty leave ample room.
    tick(40);
    ASSERT_TRUE(driver->isFinished());
    EXPECT_EQ(record->getRounds()->count(), 2u);
    EXPECT_EQ(record->getRounds()->objectAtIndex(0), round);
    EXPECT_EQ(round->getTurns()->count(), 2u);
    EXPECT_EQ(round->getTurns()->objectAtIndex(0), turn);
    EXPECT_EQ(turn->getConsequence()->count(), 1u);
    FDTool tool;
    // A missing array must come back as an empty one, so callers can ask for its count without a
    // null check.
    EXPECT_EQ(tool.copyArray(nullptr)->count(), 0u);
}

TEST_F(QueueDriverTest, RemovingTheDriversParentMidRoundReleasesEverythingAndIgnoresLateCallbacks) {
    // A first whole battle makes what lives for the run.
    driverFor(battleOf({roundOf({actionOf(100, 1, 1, 0, {actionOf(-1, 1, 3, 5)})})}))->execute();
    host->removeAllChildren();
    // A frame of no time passes before the count is taken, and again before it is compared, so
    // both are read at the same point of a frame.
    running->step(0);
    answerer->delays = {{kPrepare, 2}, {kAttack, 5}};
    const int64_t before = engine::CCObject::liveObjectCount();
    {
        // The record is held in an inner block so that its reference is gone, and its objects with
        // it, before the live count is compared.
        RefPtr<DT_BattleResult> record(battleOf({roundOf({actionOf(100, 1, 1, 0, {actionOf(-1, 1, 3, 5)})})}));
        FightDataCenter* driver = driverFor(record.get());
        driver->execute();
        // The preparation is answered in frame 2 and posts the attack, whose own answer is due in
        // frame 7, well after the host is emptied. A queue that still listened would then post the
        // hurt's buffs and change the last name.
        tick(3);
        ASSERT_EQ(names().back(), kAttack);
        host->removeAllChildren();
        // The attack answers now, into a queue and a driver that have left.
        tick(10);
        EXPECT_EQ(names().back(), kAttack);
    }
    running->step(0);
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

// The deepest stack a replay of `rounds` rounds of `turns` stageless turns reaches below its
// execute, in bytes; and whether it ended inside execute.  The autorelease pools belong to the
// main thread, so the bound is measured there rather than by running on a small stack.
struct Depth {
    size_t bytes;
    bool finishedInside;
};

// Measures how far the stack grows during a synchronous replay: the frame address is read at each
// posted stage and the lowest one kept, which works because the stack grows towards lower
// addresses here.
Depth replayDepth(StageAnswerer& answerer, FightDataCenter* driver) {
    // Frame addresses, not locals: the sanitizer may keep locals off the stack.
    const auto base = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    uintptr_t deepest = base;
    answerer.onStage = [&](const StageAnswerer::Stage&) {
        deepest = std::min(deepest, reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    };
    driver->execute();
    // The lambda refers to `deepest` on this frame, so it must be taken off before the function
    // returns.
    answerer.onStage = nullptr;
    return {static_cast<size_t>(base - deepest), driver->isFinished()};
}

DT_BattleResult* stagelessBattle(int rounds, int turns) {
    std::vector<DT_BattleRoundResult*> list;
    for (int r = 0; r < rounds; ++r) {
        std::vector<DT_BattleActionResult*> row;
        // A kind 5 action without consequences posts just its opening and closing buff lists,
        // which makes two stages per turn.
        for (int t = 0; t < turns; ++t) row.push_back(actionOf(100, 1, 5, 0));
        list.push_back(roundOf(row));
    }
    return battleOf(list);
}

TEST_F(QueueDriverTest, AHundredRoundsOfStagelessTurnsEndInsideExecuteWithoutDeeperStack) {
    const Depth small = replayDepth(*answerer, driverFor(stagelessBattle(1, 1)));
    answerer = std::make_unique<StageAnswerer>();
    const Depth large = replayDepth(*answerer, driverFor(stagelessBattle(100, 64)));
    EXPECT_TRUE(small.finishedInside);
    EXPECT_TRUE(large.finishedInside);
    // The long battle has 6400 turns against one. Were each turn or round to call the next from
    // inside its own end, the depth would grow with that number and pass the 512 spare bytes.
    EXPECT_LE(large.bytes, small.bytes + 512);
    EXPECT_LT(large.bytes, 256u * 1024);
    const auto all = names();
    // A round gives 1 + 128 + 1 = 130 names, so a hundred give 13000 and the finish makes 13001.
    // The counts therefore sit at index 129 for round 1 and 12999 for round 100.
    ASSERT_EQ(all.size(), 100u * (1 + 64 * 2 + 1) + 1);
    // Round r: its buffs, 64 turns of two buff lists each, its count; then the end.
    EXPECT_EQ(answerer->lines()[1 + 128], kRound + " count=1");
    EXPECT_EQ(answerer->lines()[130 * 100 - 1], kRound + " count=100");
    EXPECT_EQ(all.back(), kFinish);
}

}  // namespace
