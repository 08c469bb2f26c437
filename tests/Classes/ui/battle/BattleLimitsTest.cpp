/*
 * Feeds battle::checkBattle records built in memory and compares its verdict with the bounds in
 * BattleLimits. A table pairs a limit's name and maximum with a builder that takes a size, so one
 * loop can build a record at the maximum, which must pass, and one larger, which must be refused
 * with the right name, size and log line. A second test counts the stages of a small record.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Classes/ui/battle/BattleLimits.h"
#include "tests/support/TestSupport.h"
#include "tests/support/battle/BattleTestSupport.h"

namespace {

using namespace battletest;
using battle::BattleLimits;

DT_BattleActionResult* hit() { return actionOf(-1, 1, 3, 10); }

// A chain of consequences `depth` levels below the turn.
DT_BattleActionResult* chain(int depth) {
    // The leaf is built first and wrapped from the inside out: chain(0) is a bare hit, and
    // chain(2) is an action holding an action holding a hit, so the hit lies two levels below the
    // returned turn.
    DT_BattleActionResult* node = hit();
    for (int i = 0; i < depth; ++i) node = actionOf(100, 1, 1, 0, {node});
    return node;
}

struct LimitCase {
    const char* limit;
    int max;
    std::function<DT_BattleResult*(int)> build;
};

class BattleLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { enginetest::ensurePool(); }
};

TEST_F(BattleLimitsTest, EachBoundHoldsAtItsValueAndRefusesOneAbove) {
    const std::vector<LimitCase> cases = {
        {"rounds", BattleLimits::kMaxRounds,
         [](int n) {
             std::vector<DT_BattleRoundResult*> rounds;
             for (int i = 0; i < n; ++i) rounds.push_back(roundOf({}));
             return battleOf(rounds);
         }},
        {"turns", BattleLimits::kMaxTurnsPerRound,
         [](int n) {
             std::vector<DT_BattleActionResult*> turns;
             for (int i = 0; i < n; ++i) turns.push_back(hit());
             return battleOf({roundOf(turns)});
         }},
        {"actions", BattleLimits::kMaxActionsPerTree,
         [](int n) {
             std::vector<DT_BattleActionResult*> hurts;
             // Counting starts at 1 because the enclosing action is part of the tree too: n = 3
             // gives two hits under one action, three actions in total.
             for (int i = 1; i < n; ++i) hurts.push_back(hit());
             return battleOf({roundOf({actionOf(100, 1, 1, 0, hurts)})});
         }},
        {"depth", BattleLimits::kMaxConsequenceDepth, [](int n) { return battleOf({roundOf({chain(n)})}); }},
        {"effects", BattleLimits::kMaxEffectsPerList,
         [](int n) {
             std::vector<DT_BuffEffect*> buffs;
             for (int i = 0; i < n; ++i) buffs.push_back(buffOf(100, 1, 80001));
             return battleOf({roundOf({}, buffs)});
         }},
        {"actors", BattleLimits::kMaxActorsPerSide,
         [](int n) {
             std::vector<DT_BattleActor*> actors;
             for (int i = 0; i < n; ++i) actors.push_back(actorOf(i + 1, 10001, 100));
             return battleOf({}, {}, actors);
         }},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.limit);
        const battle::LimitCheck at = battle::checkBattle(c.build(c.max));
        EXPECT_TRUE(at.ok) << at.limit << " " << at.value;
        const battle::LimitCheck over = battle::checkBattle(c.build(c.max + 1));
        EXPECT_FALSE(over.ok);
        EXPECT_EQ(over.limit, c.limit);
        EXPECT_EQ(over.value, c.max + 1);
        // With a maximum of 100 rounds the text is "battle: not replayed, rounds 101 over 100".
        EXPECT_EQ(battle::limitLogLine(over), std::string("battle: not replayed, ") + c.limit + " " +
                                                  std::to_string(c.max + 1) + " over " + std::to_string(c.max));
    }
}

TEST_F(BattleLimitsTest, StagesCountBuffListsAndEachActionsOwnStages) {
    // Round buffs 1; attack: pre, post, prepare, attack = 4; each hurt: pre, post, hurt = 3.
    DT_BattleResult* record = battleOf({roundOf({actionOf(100, 1, 1, 0, {hit(), hit()})})});
    EXPECT_EQ(battle::checkBattle(record).stages, 1 + 4 + 3 + 3);
    // A null record passes as a battle with nothing in it: zero stages and no refusal.
    EXPECT_TRUE(battle::checkBattle(nullptr).ok);
    EXPECT_EQ(battle::checkBattle(nullptr).stages, 0);
}

}  // namespace
