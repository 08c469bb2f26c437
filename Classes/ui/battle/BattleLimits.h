#pragma once
// The bounds a battle record must keep to be replayed.  A record comes from the server and
// can be of any size; the replay builds nodes and objects in proportion to it, so a record
// over a bound is not replayed at all (the screen still shows the sides and the outcome).
// Pure and GL-free: one walk over the record.
#include <cstdint>
#include <string>

class DT_BattleResult;
class DT_BattleActionResult;

namespace battle {

struct BattleLimits {
    static constexpr int kMaxRounds = 100;
    static constexpr int kMaxTurnsPerRound = 64;
    static constexpr int kMaxActionsPerTree = 64;
    static constexpr int kMaxConsequenceDepth = 8;
    static constexpr int kMaxEffectsPerList = 32;
    static constexpr int kMaxActorsPerSide = 8;
};

// What one walk over a record found.
struct LimitCheck {
    bool ok = true;
    // The first bound passed ("rounds", "turns", "actions", "depth", "effects", "actors") and
    // the value met; empty and 0 when none.
    std::string limit;
    int64_t value = 0;
    // Stages the replay will play: one per round buff list, and per action its buff lists and
    // its own stages; the fuzz target bounds its frames by it.
    int64_t stages = 0;
};

// Walks the record once; stops counting at the first bound passed.  A null record is within
// every bound and has no stages.
LimitCheck checkBattle(const DT_BattleResult* record);

// The log line that names a passed bound: "battle: not replayed, <limit> <value> over <max>".
std::string limitLogLine(const LimitCheck& check);

}  // namespace battle
