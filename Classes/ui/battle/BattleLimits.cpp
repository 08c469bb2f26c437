/*
 * Walks a battle record depth first and reports the first bound it breaks, together with a count
 * of replay stages. checkBattle tests the sides, then the number of rounds, then each round's buff
 * list and turns, handing each turn to the recursive Walk::action. A single LimitCheck inside Walk
 * gathers the result, and a false return unwinds the walk at once, so after a failure the stage
 * count is partial. limitLogLine turns a failed result into text.
 */
#include "Classes/ui/battle/BattleLimits.h"

#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCArray.h"

namespace battle {

namespace {

int countOf(engine::CCArray* array) { return array != nullptr ? static_cast<int>(array->count()) : 0; }

// Any name not listed falls through to the actors bound, so a new name passed to fail needs its
// own line here.
int maxOf(const std::string& limit) {
    if (limit == "rounds") return BattleLimits::kMaxRounds;
    if (limit == "turns") return BattleLimits::kMaxTurnsPerRound;
    if (limit == "actions") return BattleLimits::kMaxActionsPerTree;
    if (limit == "depth") return BattleLimits::kMaxConsequenceDepth;
    if (limit == "effects") return BattleLimits::kMaxEffectsPerList;
    return BattleLimits::kMaxActorsPerSide;
}

class Walk {
public:
    LimitCheck check;

    bool fail(const char* limit, int64_t value) {
        check.ok = false;
        check.limit = limit;
        check.value = value;
        return false;
    }

    bool effects(engine::CCArray* list) {
        const int count = countOf(list);
        if (count > BattleLimits::kMaxEffectsPerList) return fail("effects", count);
        // A null or empty list still counts as one stage.
        ++check.stages;
        return true;
    }

    // One action and its consequences; a turn is at depth 0, its consequences at 1, and so on;
    // `actions` counts the tree's nodes so far.
    bool action(DT_BattleActionResult* node, int depth, int& actions) {
        if (node == nullptr) return true;
        // Tested before descending, so recursion stops at depth 9 however deep the record nests.
        if (depth > BattleLimits::kMaxConsequenceDepth) return fail("depth", depth);
        // The count is shared by reference across the whole tree, so the value reported is 65, not
        // the tree's full size.
        if (++actions > BattleLimits::kMaxActionsPerTree) return fail("actions", actions);
        if (!effects(node->getPreBuffEffect()) || !effects(node->getPostBuffEffect())) return false;
        // With its two buff lists, an action of kind 1 or 2 adds 4 stages and any other adds 3.
        check.stages += node->getAction() == 1 || node->getAction() == 2 ? 2 : 1;
        engine::CCArray* children = node->getConsequence();
        for (int i = 0; i < countOf(children); ++i) {
            if (!action(static_cast<DT_BattleActionResult*>(children->objectAtIndex(i)), depth + 1, actions)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

LimitCheck checkBattle(const DT_BattleResult* constRecord) {
    Walk walk;
    auto* record = const_cast<DT_BattleResult*>(constRecord);
    if (record == nullptr) return walk.check;
    for (DT_BattleGroup* group : {record->getAttacker(), record->getDefender()}) {
        const int actors = group != nullptr ? countOf(group->getActors()) : 0;
        if (actors > BattleLimits::kMaxActorsPerSide) {
            walk.fail("actors", actors);
            return walk.check;
        }
    }
    engine::CCArray* rounds = record->getRounds();
    if (countOf(rounds) > BattleLimits::kMaxRounds) {
        walk.fail("rounds", countOf(rounds));
        return walk.check;
    }
    for (int r = 0; r < countOf(rounds); ++r) {
        auto* round = static_cast<DT_BattleRoundResult*>(rounds->objectAtIndex(r));
        if (round == nullptr) continue;
        if (!walk.effects(round->getPreBuffEffect())) return walk.check;
        engine::CCArray* turns = round->getTurns();
        if (countOf(turns) > BattleLimits::kMaxTurnsPerRound) {
            walk.fail("turns", countOf(turns));
            return walk.check;
        }
        for (int t = 0; t < countOf(turns); ++t) {
            // Starts afresh for each turn, since the bound is per tree.
            int actions = 0;
            if (!walk.action(static_cast<DT_BattleActionResult*>(turns->objectAtIndex(t)), 0, actions)) {
                return walk.check;
            }
        }
    }
    return walk.check;
}

// For 101 rounds this gives "battle: not replayed, rounds 101 over 100".
std::string limitLogLine(const LimitCheck& check) {
    if (check.ok) return "";
    return "battle: not replayed, " + check.limit + " " + std::to_string(check.value) + " over " +
           std::to_string(maxOf(check.limit));
}

}  // namespace battle
