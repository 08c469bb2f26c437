/*
 * Exercises two growable stores: ccArray, which retains the objects it holds, and ccCArray, which
 * holds plain pointers and does no reference counting. Capacities, order and retain counts are
 * read straight from the structs after each operation. Misuse is checked by capturing the log and
 * confirming that the store is unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/ccCArray.h"
#include "engine/support/CCAssert.h"
#include "tests/core/TestObjects.h"
#include "tests/support/TestSupport.h"

using coretest::Tracked;
using namespace engine;

namespace {

std::vector<void*> values(const ccCArray* a) {
    return std::vector<void*>(a->arr, a->arr + a->num);
}

// Only the addresses of these slots matter; they serve as distinct pointer values. The index must
// stay within 0 to 7.
int g_slots[8];
void* v(int i) {
    return &g_slots[i];
}

}  // namespace

TEST(ccArray, NewStoreHasCapacityAtLeastOneAndGrowsByDoubling) {
    ccArray* a = ccArrayNew(0);
    EXPECT_EQ(a->num, 0u);
    EXPECT_EQ(a->max, 1u);
    int destroyed = 0;
    std::vector<unsigned> capacities;
    for (int i = 0; i < 3; ++i) {
        Tracked* t = new Tracked(&destroyed);
        ccArrayAppendObjectWithResize(a, t);
        // The array has taken its own reference, so dropping this one leaves it the sole owner and
        // ccArrayFree destroys all three.
        t->release();
        capacities.push_back(a->max);
    }
    EXPECT_EQ(capacities, (std::vector<unsigned>{1, 2, 4}));
    ccArrayEnsureExtraCapacity(a, 6);  // 3 + 6 = 9: doubles twice
    EXPECT_EQ(a->max, 16u);
    ccArrayFree(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(destroyed, 3);
    ccArrayFree(a);  // a null store is allowed
}

TEST(ccArray, AppendArrayNeedsRoomAndTheResizingFormMakesIt) {
    engine::resetRefusalOnceFlags();
    Tracked* t = new Tracked();
    ccArray* a = ccArrayNew(2);
    ccArrayAppendObject(a, t);
    ccArrayAppendObject(a, t);
    enginetest::LogCapture capture;
    ccArrayAppendObject(a, t);  // full: refused
    EXPECT_EQ(a->num, 2u);
    ccArrayAppendArray(a, a);   // no room: refused
    EXPECT_EQ(a->num, 2u);
    EXPECT_EQ(capture.count("refused: array is full"), 2u);
    // Source and destination are the same store, so the append must cope with its own reallocation
    // and copy only the two original entries.
    ccArrayAppendArrayWithResize(a, a);
    EXPECT_EQ(a->num, 4u);
    EXPECT_EQ(a->max, 4u);
    // One reference from creation plus one for each of the four slots.
    EXPECT_EQ(t->retainCount(), 5u);
    // Passing false drops the slot without releasing the object, so the count stays at 5 although
    // only three slots remain.
    ccArrayRemoveObject(a, t, false);
    EXPECT_EQ(a->num, 3u);
    EXPECT_EQ(t->retainCount(), 5u);
    // Gives back the reference that the removal above left behind. That leaves 4: three slots and
    // the test's own.
    t->release();
    ccArrayRemoveAllObjects(a);
    EXPECT_EQ(a->max, 4u);
    EXPECT_EQ(t->retainCount(), 1u);
    ccArrayFree(a);
    t->release();
}

TEST(ccCArray, NewStoreAndFirstAppend) {
    for (unsigned capacity : {0u, 1u}) {
        ccCArray* a = ccCArrayNew(capacity);
        EXPECT_EQ(a->max, 1u);
        ccCArrayAppendValueWithResize(a, v(0));
        EXPECT_EQ(a->max, 2u) << "capacity " << capacity;
        EXPECT_LT(a->num, a->max);
        ccCArrayFree(a);
    }
    ccCArrayFree(nullptr);
}

TEST(ccCArray, AppendKeepsOneSlotFree) {
    ccCArray* a = ccCArrayNew(4);
    for (int i = 0; i < 8; ++i) {
        ccCArrayAppendValueWithResize(a, v(i));
        EXPECT_LT(a->num, a->max);
    }
    // Growth happens when only one slot is free: the fourth append takes 4 to 8 and the eighth
    // takes 8 to 16.
    EXPECT_EQ(a->max, 16u);
    ccCArrayRemoveAllValues(a);
    EXPECT_EQ(a->num, 0u);
    EXPECT_EQ(a->max, 16u);
    ccCArrayFree(a);
}

TEST(ccCArray, InsertIntoAStoreWithOneFreeSlotDoublesFirst) {
    ccCArray* a = ccCArrayNew(4);
    for (int i : {0, 1, 3}) ccCArrayAppendValueWithResize(a, v(i));
    ASSERT_EQ(a->num, a->max - 1);
    ccCArrayInsertValueAtIndex(a, v(2), 2);
    EXPECT_EQ(a->max, 8u);
    EXPECT_EQ(values(a), (std::vector<void*>{v(0), v(1), v(2), v(3)}));
    // An index equal to the count is valid and appends.
    ccCArrayInsertValueAtIndex(a, v(4), 4);
    ccCArrayInsertValueAtIndex(a, v(5), 0);
    EXPECT_EQ(values(a), (std::vector<void*>{v(5), v(0), v(1), v(2), v(3), v(4)}));
    ccCArrayFree(a);
}

TEST(ccCArray, RemovalKeepsOrderAndSearchesByPointer) {
    ccCArray* a = ccCArrayNew(2);
    for (int i : {0, 1, 2, 1, 3}) ccCArrayAppendValueWithResize(a, v(i));
    EXPECT_TRUE(ccCArrayContainsValue(a, v(3)));
    EXPECT_FALSE(ccCArrayContainsValue(a, v(7)));
    EXPECT_EQ(ccCArrayGetIndexOfValue(a, v(7)), CC_INVALID_INDEX);
    // Only the first match goes; the second v(1) stays in place.
    ccCArrayRemoveValue(a, v(1));
    EXPECT_EQ(values(a), (std::vector<void*>{v(0), v(2), v(1), v(3)}));
    ccCArrayRemoveValueAtIndex(a, 0);
    EXPECT_EQ(values(a), (std::vector<void*>{v(2), v(1), v(3)}));
    ccCArrayRemoveValue(a, v(7));
    EXPECT_EQ(a->num, 3u);
    ccCArrayFree(a);
}

TEST(ccCArray, OutOfRangeIndexesAreRefused) {
    engine::resetRefusalOnceFlags();
    ccCArray* a = ccCArrayNew(4);
    ccCArrayAppendValueWithResize(a, v(0));
    enginetest::LogCapture capture;
    // With one value stored, index 1 would still be a valid insert but is already out of range for
    // removal.
    ccCArrayInsertValueAtIndex(a, v(1), 2);
    ccCArrayRemoveValueAtIndex(a, 1);
    EXPECT_EQ(values(a), std::vector<void*>{v(0)});
    EXPECT_EQ(capture.count("refused: insert index beyond count"), 1u);
    EXPECT_EQ(capture.count("refused: index out of range"), 1u);
    ccCArrayFree(a);
}
