#pragma once
// The arena's award state from the two 32-bit masks of the last arena message (ArenaManager's
// arenaawardactivated: awards reached; arenaawardtookstatus: awards taken).
//
// Award rows by index: 0 the top award (no bit: the player record's cantakearenatopaward says
// whether it can be taken), 1 and 2 the two first-achievement awards (bits 27 and 28), 3 + k
// the k-th row of the rank-award table (bit k + 1, that is bit rowIndex - 2).  Bits are read
// unsigned; a bit number outside 0 to 31 reads as clear, so a table longer than 31 rows shows
// its extra rows as not reached.
#include <cstdint>

namespace arena {

// The sort key of an award row: takeable rows first, then those not reached, then taken ones.
constexpr int kAwardTaken = 0;
constexpr int kAwardNotReached = 1;
constexpr int kAwardTakeable = 2;

// The bit of award row `rowIndex`, or -1 for the top award and indices below 0.
int arenaAwardBit(int rowIndex);
// Whether the bit of award row `rowIndex` is set in `mask` (false for rows without a bit).
bool arenaAwardState(int32_t mask, int rowIndex);
// The new state of award row `rowIndex` (not the top award): taken when its bit is taken,
// takeable when reached, otherwise `previous`.
int rankAwardState(int32_t activated, int32_t took, int rowIndex, int previous);
// The top award's state: with yesterday's rank 1, takeable or not reached by `canTakeTop`;
// any other rank keeps `previous`.
int topAwardState(int yesterdayRank, bool canTakeTop, int previous);
// The award tab's red dot: the top award can be taken, or one of the two first-achievement
// awards or of the table's `tableRows` rank awards is reached and not taken.
bool hasPendingArenaAward(int32_t activated, int32_t took, int tableRows, bool canTakeTop);

}  // namespace arena

#include "engine/base/CCObject.h"

class RewardRankData;

namespace arena {

// One row of the rank-award tab: the top award (row 0), the two first-achievement awards (1
// and 2) or a row of the rank-award table (3 + k, which keeps a reference to the table's row).
// `state` is the sort key above; it keeps its value across arena messages that say nothing of
// its bit.
class RankAwardRow : public engine::CCObject {
public:
    // Autoreleased.
    static RankAwardRow* create(int rowIndex, RewardRankData* award);
    ~RankAwardRow() override;

    int rowIndex() const { return m_nRowIndex; }
    RewardRankData* award() const { return m_pAward; }
    int state = kAwardNotReached;

private:
    RankAwardRow(int rowIndex, RewardRankData* award);
    int m_nRowIndex;
    RewardRankData* m_pAward;  // retained, null for rows 0 to 2
};

}  // namespace arena
