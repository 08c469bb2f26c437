#pragma once
// Two small C-style stores.
//  - ccArray holds CCObject pointers and one reference to each element.  Elements are never
//    null.  Capacity doubles whenever an insertion would exceed it and never shrinks.
//  - ccCArray holds untyped pointers and takes no references.  After every append at least
//    one slot stays free (num < max).
// The slots between num and max hold stale pointers, so every index is checked: an index
// out of range, an insert position beyond num or a null object is refused and changes
// nothing.
#include <climits>

namespace engine {

class CCObject;

// The "not found" index of every search.
constexpr unsigned int CC_INVALID_INDEX = UINT_MAX;

struct ccArray {
    unsigned int num;  // elements in use
    unsigned int max;  // capacity, never 0
    CCObject** arr;    // max slots
    // Null, or slots kept inside the store's owner (a CCArray's first slot, which saves an
    // allocation per small array).  While `arr` points there, growing copies the elements
    // out to the heap instead of reallocating, and freeing leaves the slots alone.
    CCObject** inlineSlots;
};

// A new store with capacity `capacity` (1 when 0), zero-filled.
ccArray* ccArrayNew(unsigned int capacity);
// Releases every element, frees the store and sets `arr` to null.  A null store is allowed.
void ccArrayFree(ccArray*& arr);
void ccArrayDoubleCapacity(ccArray* arr);
// Doubles the capacity until num + extra fits.
void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra);
// Index of the first element equal to the pointer, CC_INVALID_INDEX when absent.
unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object);
bool ccArrayContainsObject(ccArray* arr, CCObject* object);
// Retains and appends; the caller has ensured room (a full store refuses).
void ccArrayAppendObject(ccArray* arr, CCObject* object);
void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object);
// Retains and appends every element of `plusArr`; the caller has ensured room.
void ccArrayAppendArray(ccArray* arr, ccArray* plusArr);
void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr);
// Moves index..num-1 up by one, retains and stores the object at index (index <= num).
void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index);
void ccArraySwapObjectsAtIndexes(ccArray* arr, unsigned int index1, unsigned int index2);
// Releases the element when `releaseObj`, then closes the gap keeping order.
void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool releaseObj = true);
// Removes the first occurrence, if any.
void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool releaseObj = true);
// Removes (releasing) the first occurrence of each element of `minusArr`.
void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr);
// Releases the elements from the last to the first; num drops before each release, so a
// destructor that looks at the store no longer sees its element.  Capacity stays.
void ccArrayRemoveAllObjects(ccArray* arr);

struct ccCArray {
    unsigned int num;
    unsigned int max;
    void** arr;
};

// A new store with capacity `capacity` (1 when 0).
ccCArray* ccCArrayNew(unsigned int capacity);
// Frees the store; a null store is allowed.
void ccCArrayFree(ccCArray* arr);
void ccCArrayDoubleCapacity(ccCArray* arr);
void ccCArrayRemoveAllValues(ccCArray* arr);
unsigned int ccCArrayGetIndexOfValue(ccCArray* arr, void* value);
bool ccCArrayContainsValue(ccCArray* arr, void* value);
// Doubles first when num + 1 == max, then moves the tail up and stores the value
// (index <= num).
void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, unsigned int index);
// Stores the value at num, then doubles when num reached max.
void ccCArrayAppendValueWithResize(ccCArray* arr, void* value);
void ccCArrayRemoveValueAtIndex(ccCArray* arr, unsigned int index);
// Removes the first occurrence, if any.
void ccCArrayRemoveValue(ccCArray* arr, void* value);

}  // namespace engine
