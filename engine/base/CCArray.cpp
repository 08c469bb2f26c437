/*
 * Implements an ordered object array as thin wrappers around the ccArray functions, which reach
 * the store through data. The store struct stays inside the object for life, while the slot block
 * it points to can change. Construction and initWithCapacity both end in setUpStore, and
 * references must be released before freeSlots drops the block. The create functions return
 * autoreleased arrays, whereas copyWithZone leaves its reference with the caller.
 */
#include "engine/base/CCArray.h"

#include <cstdarg>
#include <cstdlib>

#include "engine/base/CCDataVisitor.h"
#include "engine/support/CCAssert.h"

namespace engine {

// The store lives inside the array, and an array of capacity 1 keeps its slot inline too:
// a new array costs one allocation, not three.

CCArray::CCArray() : CCArray(1u) {}

CCArray::CCArray(unsigned int capacity) : data(&m_store) {
    setUpStore(capacity);
}

CCArray::~CCArray() {
    ccArrayRemoveAllObjects(data);
    freeSlots();
}

void CCArray::setUpStore(unsigned int capacity) {
    if (capacity == 0) capacity = 1;
    m_store.num = 0;
    m_store.max = capacity;
    // Remembered so that freeSlots can tell the inline slot from a heap block by comparing
    // addresses.
    m_store.inlineSlots = m_inlineSlot;
    // The inline array has one entry, so capacities 0 (raised above) and 1 stay inline, while
    // capacity 2 allocates two zeroed pointers.
    if (capacity <= sizeof(m_inlineSlot) / sizeof(m_inlineSlot[0])) {
        for (CCObject*& slot : m_inlineSlot) slot = nullptr;
        m_store.arr = m_inlineSlot;
    } else {
        m_store.arr = static_cast<CCObject**>(calloc(capacity, sizeof(CCObject*)));
        CC_ASSERT(m_store.arr != nullptr, "out of memory");
    }
}

void CCArray::freeSlots() {
    // The inline slot is part of this object and did not come from calloc, so it must not reach
    // free.
    if (m_store.arr != m_store.inlineSlots) free(m_store.arr);
    m_store.arr = nullptr;
}

CCArray* CCArray::create() {
    CCArray* array = new CCArray();
    array->autorelease();
    return array;
}

CCArray* CCArray::create(CCObject* object, ...) {
    CCArray* array = create();
    if (object == nullptr) {
        // Leaves the pool on the way out.
        delete array;
        return nullptr;
    }
    array->addObject(object);
    va_list args;
    va_start(args, object);
    // Reading stops only at a null argument; without one, va_arg would run past the arguments
    // passed.
    for (CCObject* next = va_arg(args, CCObject*); next != nullptr; next = va_arg(args, CCObject*)) {
        array->addObject(next);
    }
    va_end(args);
    return array;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
    CCArray* array = new CCArray(capacity);
    array->autorelease();
    return array;
}

CCArray* CCArray::createWithArray(CCArray* otherArray) {
    CC_REFUSE_IF_RET(otherArray == nullptr, "null array", nullptr);
    CCObject* copied = otherArray->copy();
    if (copied == nullptr) return nullptr;
    return static_cast<CCArray*>(copied->autorelease());
}

bool CCArray::init() {
    return initWithCapacity(1);
}

bool CCArray::initWithCapacity(unsigned int capacity) {
    // Elements go first: setUpStore resets num to 0, and references still held at that point would
    // be lost.
    ccArrayRemoveAllObjects(data);
    freeSlots();
    setUpStore(capacity);
    return true;
}

unsigned int CCArray::indexOfObject(CCObject* object) const {
    return ccArrayGetIndexOfObject(data, object);
}

CCObject* CCArray::objectAtIndex(unsigned int index) {
    CC_REFUSE_IF_RET(index >= data->num, "index out of range", nullptr);
    return data->arr[index];
}

CCObject* CCArray::lastObject() {
    // The test for an empty array also keeps the unsigned num - 1 from wrapping around.
    return data->num > 0 ? data->arr[data->num - 1] : nullptr;
}

bool CCArray::containsObject(CCObject* object) const {
    return ccArrayContainsObject(data, object);
}

void CCArray::addObject(CCObject* object) {
    ccArrayAppendObjectWithResize(data, object);
}

void CCArray::addObjectsFromArray(CCArray* otherArray) {
    if (otherArray == nullptr) return;
    ccArrayAppendArrayWithResize(data, otherArray->data);
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
    ccArrayInsertObjectAtIndex(data, object, index);
}

void CCArray::removeObject(CCObject* object, bool bReleaseObj) {
    ccArrayRemoveObject(data, object, bReleaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj) {
    ccArrayRemoveObjectAtIndex(data, index, bReleaseObj);
}

void CCArray::removeObjectsInArray(CCArray* otherArray) {
    if (otherArray == nullptr) return;
    ccArrayRemoveArray(data, otherArray->data);
}

void CCArray::removeAllObjects() {
    ccArrayRemoveAllObjects(data);
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
    ccArraySwapObjectsAtIndexes(data, index1, index2);
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object, bool bReleaseObject) {
    CC_REFUSE_IF(index >= data->num, "index out of range");
    CC_REFUSE_IF(object == nullptr, "null object");
    // Inserting first moves the old object to index + 1: replacing index 1 of [A, B, C] with X
    // gives [A, X, B, C], and removing index 2 leaves [A, X, C]. The new reference is taken before
    // the old one is released, so an object can replace itself and survive.
    ccArrayInsertObjectAtIndex(data, object, index);
    ccArrayRemoveObjectAtIndex(data, index + 1, bReleaseObject);
}

void CCArray::reverseObjects() {
    unsigned int count = data->num;
    if (count < 2) return;
    // Five elements swap 0 with 4 and 1 with 3; the middle one stays put.
    for (unsigned int i = 0; i < count / 2; ++i) ccArraySwapObjectsAtIndexes(data, i, count - 1 - i);
}

CCObject* CCArray::copyWithZone(CCZone*) {
    CCArray* result = new CCArray(data->num);
    for (unsigned int i = 0; i < data->num; ++i) {
        CCObject* element = data->arr[i]->copy();
        // Has to precede the refusal, which returns from the function; releasing the partial
        // result also releases the copies already added.
        if (element == nullptr) result->release();
        CC_REFUSE_IF_RET(element == nullptr, kElementCannotBeCopied, nullptr);
        result->addObject(element);
        // The array holds its own reference now, so the one that came with the copy is dropped.
        element->release();
    }
    return result;
}

void CCArray::acceptVisitor(CCDataVisitor& visitor) {
    visitor.visit(this);
}

}  // namespace engine
