/*
 * Derives award row states and the tab's red dot from the reached and taken masks. Rows with a bit
 * are read through arenaAwardBit, so a change to that mapping shifts both the states and the dot.
 * The top award bypasses the masks and depends on the rank and flag passed in.
 */
#include "Classes/ui/panel/jingjichang/ArenaAwards.h"

namespace arena {

namespace {

constexpr int kFirstAchievedBits[2] = {27, 28};

bool bitSet(int32_t mask, int bit) {
    // Stops the -1 of a row without a bit here, since shifting by a negative count or by 32 or
    // more is undefined.
    if (bit < 0 || bit >= 32) return false;
    return ((static_cast<uint32_t>(mask) >> static_cast<unsigned>(bit)) & 1u) != 0;
}

}  // namespace

int arenaAwardBit(int rowIndex) {
    if (rowIndex == 1 || rowIndex == 2) return kFirstAchievedBits[rowIndex - 1];
    if (rowIndex >= 3) return rowIndex - 2;
    return -1;
}

bool arenaAwardState(int32_t mask, int rowIndex) {
    return bitSet(mask, arenaAwardBit(rowIndex));
}

int rankAwardState(int32_t activated, int32_t took, int rowIndex, int previous) {
    // Taken is tested first because a collected award may still have its reached bit set.
    if (arenaAwardState(took, rowIndex)) return kAwardTaken;
    if (arenaAwardState(activated, rowIndex)) return kAwardTakeable;
    return previous;
}

int topAwardState(int yesterdayRank, bool canTakeTop, int previous) {
    if (yesterdayRank != 1) return previous;
    return canTakeTop ? kAwardTakeable : kAwardNotReached;
}

bool hasPendingArenaAward(int32_t activated, int32_t took, int tableRows, bool canTakeTop) {
    if (canTakeTop) return true;
    auto pending = [&](int rowIndex) {
        return arenaAwardState(activated, rowIndex) && !arenaAwardState(took, rowIndex);
    };
    if (pending(1) || pending(2)) return true;
    // The last k, 30, is row 33 and bit 31, the top of the mask.
    for (int k = 0; k < tableRows && k < 31; ++k) {
        if (pending(3 + k)) return true;
    }
    return false;
}

}  // namespace arena

#include "Classes/main/model/ArenaRecords.h"

namespace arena {

RankAwardRow* RankAwardRow::create(int rowIndex, RewardRankData* award) {
    auto* row = new RankAwardRow(rowIndex, award);
    row->autorelease();
    return row;
}

RankAwardRow::RankAwardRow(int rowIndex, RewardRankData* award) : m_nRowIndex(rowIndex), m_pAward(award) {
    if (m_pAward != nullptr) m_pAward->retain();
}

RankAwardRow::~RankAwardRow() {
    if (m_pAward != nullptr) m_pAward->release();
}

}  // namespace arena
