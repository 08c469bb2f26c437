/*
 * Implements two growable pointer arrays as free functions over plain structs. The ccArray
 * functions retain what they store and release what they drop, while the ccCArray ones move raw
 * pointers only. The WithResize and insert functions make room first and then write, so a slot
 * address must be taken after the growth, which may move the slots. Removal closes gaps by
 * shifting, so order is kept and removing from the front costs the most.
 */
#include "engine/base/ccCArray.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/CCObject.h"
#include "engine/support/CCAssert.h"

namespace engine {

namespace {

template <class T>
T* allocSlots(unsigned int count) {
    T* slots = static_cast<T*>(calloc(count, sizeof(T)));
    CC_ASSERT(slots != nullptr, "out of memory");
    return slots;
}

template <class T>
T* reallocSlots(T* slots, unsigned int count) {
    T* grown = static_cast<T*>(realloc(slots, sizeof(T) * static_cast<size_t>(count)));
    CC_ASSERT(grown != nullptr, "out of memory");
    return grown;
}

}  // namespace

// ---- ccArray ----

ccArray* ccArrayNew(unsigned int capacity) {
    if (capacity == 0) capacity = 1;
    ccArray* arr = static_cast<ccArray*>(malloc(sizeof(ccArray)));
    CC_ASSERT(arr != nullptr, "out of memory");
    arr->num = 0;
    arr->max = capacity;
    arr->arr = allocSlots<CCObject*>(capacity);
    arr->inlineSlots = nullptr;
    return arr;
}

void ccArrayFree(ccArray*& arr) {
    if (arr == nullptr) return;
    // The elements go first, while the slots still exist: a destructor run by a release may look
    // at the store.
    ccArrayRemoveAllObjects(arr);
    if (arr->arr != arr->inlineSlots) free(arr->arr);
    free(arr);
    arr = nullptr;
}

void ccArrayDoubleCapacity(ccArray* arr) {
    CC_ASSERT(arr->max <= UINT_MAX / 2, "array capacity overflow");
    // realloc takes only heap blocks, so inline slots are copied out. After that arr differs from
    // inlineSlots, and later growth and ccArrayFree treat the slots as heap memory.
    if (arr->arr != nullptr && arr->arr == arr->inlineSlots) {
        CCObject** grown = allocSlots<CCObject*>(arr->max * 2);
        memcpy(grown, arr->arr, sizeof(CCObject*) * arr->max);
        arr->arr = grown;
    } else {
        arr->arr = reallocSlots(arr->arr, arr->max * 2);
    }
    arr->max *= 2;
}

void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra) {
    // Comparing with UINT_MAX - num keeps num + extra from wrapping in the loop. With num 4, max 4
    // and extra 5, the capacity goes 4, 8, 16.
    CC_ASSERT(extra <= UINT_MAX - arr->num, "array capacity overflow");
    while (arr->max < arr->num + extra) ccArrayDoubleCapacity(arr);
}

unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object) {
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == object) return i;
    }
    return CC_INVALID_INDEX;
}

bool ccArrayContainsObject(ccArray* arr, CCObject* object) {
    return ccArrayGetIndexOfObject(arr, object) != CC_INVALID_INDEX;
}

void ccArrayAppendObject(ccArray* arr, CCObject* object) {
    CC_REFUSE_IF(object == nullptr, "null object");
    CC_REFUSE_IF(arr->num >= arr->max, "array is full");
    object->retain();
    arr->arr[arr->num++] = object;
}

void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object) {
    CC_REFUSE_IF(object == nullptr, "null object");
    ccArrayEnsureExtraCapacity(arr, 1);
    object->retain();
    arr->arr[arr->num++] = object;
}

void ccArrayAppendArray(ccArray* arr, ccArray* plusArr) {
    // Read once: appending a store to itself copies its elements once.
    unsigned int count = plusArr->num;
    // Checking the whole count up front means a refusal appends nothing rather than a part. num
    // never exceeds max, so the subtraction cannot wrap.
    CC_REFUSE_IF(count > arr->max - arr->num, "array is full");
    for (unsigned int i = 0; i < count; ++i) {
        CCObject* object = plusArr->arr[i];
        object->retain();
        arr->arr[arr->num++] = object;
    }
}

void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr) {
    // When both arguments are one store, growth moves the source too; ccArrayAppendArray reads
    // plusArr->arr only after that.
    ccArrayEnsureExtraCapacity(arr, plusArr->num);
    ccArrayAppendArray(arr, plusArr);
}

void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index) {
    CC_REFUSE_IF(object == nullptr, "null object");
    CC_REFUSE_IF(index > arr->num, "insert index beyond count");
    ccArrayEnsureExtraCapacity(arr, 1);
    unsigned int tail = arr->num - index;
    // The ranges overlap, so memcpy would not do. Inserting at 1 with num 4 moves slots 1..3 to
    // 2..4.
    if (tail > 0) memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(CCObject*) * tail);
    object->retain();
    arr->arr[index] = object;
    ++arr->num;
}

void ccArraySwapObjectsAtIndexes(ccArray* arr, unsigned int index1, unsigned int index2) {
    CC_REFUSE_IF(index1 >= arr->num || index2 >= arr->num, "index out of range");
    CCObject* object = arr->arr[index1];
    arr->arr[index1] = arr->arr[index2];
    arr->arr[index2] = object;
}

void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool releaseObj) {
    CC_REFUSE_IF(index >= arr->num, "index out of range");
    // The gap is closed before the release: a destructor that runs there and looks at (or
    // edits) the store must not find the departing element in it.
    CCObject* object = arr->arr[index];
    --arr->num;
    unsigned int tail = arr->num - index;
    if (tail > 0) memmove(&arr->arr[index], &arr->arr[index + 1], sizeof(CCObject*) * tail);
    // With releaseObj false the store's reference is not dropped and passes to the caller, who
    // must release it.
    if (releaseObj) object->release();
}

void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool releaseObj) {
    unsigned int index = ccArrayGetIndexOfObject(arr, object);
    if (index != CC_INVALID_INDEX) ccArrayRemoveObjectAtIndex(arr, index, releaseObj);
}

void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr) {
    // The loop below would skip elements if the list it walks shrank under it: with a, b, c, d it
    // would remove a, then c, and stop with b and d left.
    if (arr == minusArr) {
        ccArrayRemoveAllObjects(arr);
        return;
    }
    for (unsigned int i = 0; i < minusArr->num; ++i) ccArrayRemoveObject(arr, minusArr->arr[i], true);
}

void ccArrayRemoveAllObjects(ccArray* arr) {
    // num is read again on each pass, so an element that a destructor appends meanwhile is
    // released as well.
    while (arr->num > 0) {
        --arr->num;
        arr->arr[arr->num]->release();
    }
}

// ---- ccCArray ----

ccCArray* ccCArrayNew(unsigned int capacity) {
    if (capacity == 0) capacity = 1;
    ccCArray* arr = static_cast<ccCArray*>(malloc(sizeof(ccCArray)));
    CC_ASSERT(arr != nullptr, "out of memory");
    arr->num = 0;
    arr->max = capacity;
    arr->arr = allocSlots<void*>(capacity);
    return arr;
}

void ccCArrayFree(ccCArray* arr) {
    if (arr == nullptr) return;
    free(arr->arr);
    free(arr);
}

void ccCArrayDoubleCapacity(ccCArray* arr) {
    CC_ASSERT(arr->max <= UINT_MAX / 2, "array capacity overflow");
    arr->max *= 2;
    arr->arr = reallocSlots(arr->arr, arr->max);
}

void ccCArrayRemoveAllValues(ccCArray* arr) {
    arr->num = 0;
}

unsigned int ccCArrayGetIndexOfValue(ccCArray* arr, void* value) {
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == value) return i;
    }
    return CC_INVALID_INDEX;
}

bool ccCArrayContainsValue(ccCArray* arr, void* value) {
    return ccCArrayGetIndexOfValue(arr, value) != CC_INVALID_INDEX;
}

void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, unsigned int index) {
    CC_REFUSE_IF(index > arr->num, "insert index beyond count");
    while (arr->num + 1 >= arr->max) ccCArrayDoubleCapacity(arr);
    // The loop above leaves a slot free after the insert: with num 3 and max 4 it doubles to 8
    // before the fourth value goes in.
    unsigned int tail = arr->num - index;
    if (tail > 0) memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(void*) * tail);
    arr->arr[index] = value;
    ++arr->num;
}

void ccCArrayAppendValueWithResize(ccCArray* arr, void* value) {
    while (arr->num >= arr->max) ccCArrayDoubleCapacity(arr);
    arr->arr[arr->num++] = value;
    if (arr->num == arr->max) ccCArrayDoubleCapacity(arr);
}

void ccCArrayRemoveValueAtIndex(ccCArray* arr, unsigned int index) {
    CC_REFUSE_IF(index >= arr->num, "index out of range");
    --arr->num;
    // num is already lowered, so the last read is the old last slot: removing index 1 of 4 copies
    // slot 2 to 1 and 3 to 2.
    for (unsigned int i = index; i < arr->num; ++i) arr->arr[i] = arr->arr[i + 1];
}

void ccCArrayRemoveValue(ccCArray* arr, void* value) {
    unsigned int index = ccCArrayGetIndexOfValue(arr, value);
    if (index != CC_INVALID_INDEX) ccCArrayRemoveValueAtIndex(arr, index);
}

}  // namespace engine
