// The arena award masks: which bit each award row reads, the row states they give, the top
// award's state and the award tab's red dot, with bit numbers at and past the mask's width.
#include <gtest/gtest.h>

#include <cstdint>

#include "Classes/ui/panel/jingjichang/ArenaAwards.h"

namespace {

int32_t bits(std::initializer_list<int> numbers) {
    uint32_t mask = 0;
    for (int n : numbers) mask |= 1u << n;
    return static_cast<int32_t>(mask);
}

TEST(ArenaAwards, EachRowReadsItsOwnBit) {
    struct Row {
        int rowIndex;
        int bit;
    };
    // Rows 1 and 2 the first-achievement awards; 3 + k the table's row k (k = 0, 5, 29, 30, 31).
    const Row rows[] = {{-1, -1}, {0, -1}, {1, 27}, {2, 28}, {3, 1}, {8, 6}, {32, 30}, {33, 31}, {34, 32}, {40, 38}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rowIndex);
        EXPECT_EQ(arena::arenaAwardBit(r.rowIndex), r.bit);
        const bool readable = r.bit >= 0 && r.bit < 32;
        EXPECT_EQ(arena::arenaAwardState(-1, r.rowIndex), readable) << "every bit set";
        EXPECT_FALSE(arena::arenaAwardState(0, r.rowIndex));
        if (readable) {
            EXPECT_TRUE(arena::arenaAwardState(bits({r.bit}), r.rowIndex));
            EXPECT_FALSE(arena::arenaAwardState(~bits({r.bit}), r.rowIndex)) << "only its own bit counts";
        }
    }
    // The sign bit is an ordinary award bit.
    EXPECT_TRUE(arena::arenaAwardState(INT32_MIN, 33));
}

TEST(ArenaAwards, TakenBeatsReachedAndNeitherKeepsThePreviousState) {
    struct Row {
        int32_t activated;
        int32_t took;
        int rowIndex;
        int previous;
        int expected;
    };
    const Row rows[] = {
        {bits({27}), 0, 1, arena::kAwardNotReached, arena::kAwardTakeable},
        {bits({27}), bits({27}), 1, arena::kAwardTakeable, arena::kAwardTaken},
        {0, bits({28}), 2, arena::kAwardNotReached, arena::kAwardTaken},
        {bits({1}), 0, 3, arena::kAwardNotReached, arena::kAwardTakeable},
        {bits({6}), 0, 8, arena::kAwardTaken, arena::kAwardTakeable},
        {bits({1}), 0, 8, arena::kAwardTaken, arena::kAwardTaken},
        {bits({31}), 0, 33, arena::kAwardNotReached, arena::kAwardTakeable},
        {-1, 0, 34, arena::kAwardNotReached, arena::kAwardNotReached},
        {0, 0, 5, arena::kAwardTakeable, arena::kAwardTakeable},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rowIndex);
        EXPECT_EQ(arena::rankAwardState(r.activated, r.took, r.rowIndex, r.previous), r.expected);
    }
}

TEST(ArenaAwards, TheTopAwardFollowsTheFlagOnlyAfterFirstPlace) {
    EXPECT_EQ(arena::topAwardState(1, true, arena::kAwardTaken), arena::kAwardTakeable);
    EXPECT_EQ(arena::topAwardState(1, false, arena::kAwardTakeable), arena::kAwardNotReached);
    EXPECT_EQ(arena::topAwardState(2, true, arena::kAwardTaken), arena::kAwardTaken);
    EXPECT_EQ(arena::topAwardState(0, false, arena::kAwardTakeable), arena::kAwardTakeable);
}

TEST(ArenaAwards, TheRedDotShowsForAnyReachedAwardNotTaken) {
    struct Row {
        int32_t activated;
        int32_t took;
        int tableRows;
        bool canTakeTop;
        bool shown;
    };
    const Row rows[] = {
        {0, 0, 10, false, false},
        {0, 0, 10, true, true},                 // the top award alone
        {bits({27}), 0, 0, false, true},         // a first-achievement award
        {bits({28}), bits({28}), 10, false, false},
        {bits({10}), 0, 10, false, true},        // the table's last row (k = 9, bit 10)
        {bits({11}), 0, 10, false, false},       // past the table
        {bits({0}), 0, 10, false, false},        // bit 0 is no award
        {bits({31}), 0, 40, false, true},        // the last bit a mask holds
        {bits({5, 27}), bits({5, 27}), 10, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(arena::hasPendingArenaAward(r.activated, r.took, r.tableRows, r.canTakeTop), r.shown)
            << std::hex << r.activated << " / " << r.took << " rows " << std::dec << r.tableRows;
    }
}

}  // namespace
