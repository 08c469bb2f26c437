#pragma once
// An ordered, reference-holding array of objects over a ccArray store.  `data` stays public:
// hot loops walk data->arr directly.
#include "engine/base/CCObject.h"
#include "engine/base/ccCArray.h"

namespace engine {

class CCArray : public CCObject {
public:
    // An empty array of capacity 1; the caller owns the one reference.
    CCArray();
    // An empty array of capacity `capacity` (1 when 0).
    explicit CCArray(unsigned int capacity);
    ~CCArray() override;

    // Autoreleased, empty.
    static CCArray* create();
    // Autoreleased, holding the listed objects in order; the list ends with a null.  A null
    // first object gives null.
    static CCArray* create(CCObject* object, ...) __attribute__((sentinel));
    static CCArray* createWithCapacity(unsigned int capacity);
    // Autoreleased deep copy (copy() of every element); null when an element cannot be
    // copied.
    static CCArray* createWithArray(CCArray* otherArray);
    // The array the file utilities read from the property-list file (name looked up), with
    // one reference owned by the caller and no autorelease; empty (never null) when the file
    // cannot be read as an array.
    static CCArray* createWithContentsOfFileThreadSafe(const char* pFileName);
    // The same, autoreleased.
    static CCArray* createWithContentsOfFile(const char* pFileName);

    // Releases the elements and starts over with capacity 1.  Answers true.
    bool init();
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return data->num; }
    unsigned int capacity() const { return data->max; }
    // CC_INVALID_INDEX when absent.
    unsigned int indexOfObject(CCObject* object) const;
    // Null for an index >= count.
    CCObject* objectAtIndex(unsigned int index);
    // Null when empty.
    CCObject* lastObject();
    bool containsObject(CCObject* object) const;

    void addObject(CCObject* object);
    // Every element of `otherArray` with one resize; a null array adds nothing.
    void addObjectsFromArray(CCArray* otherArray);
    void insertObject(CCObject* object, unsigned int index);

    void removeObject(CCObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeObjectsInArray(CCArray* otherArray);
    // Keeps the storage.
    void removeAllObjects();

    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    // Puts `object` at index and releases the object that was there (which may destroy it).
    void replaceObjectAtIndex(unsigned int index, CCObject* object, bool bReleaseObject = true);
    void reverseObjects();

    // A deep copy owned by the caller, capacity = count; null when an element cannot be
    // copied.
    CCObject* copyWithZone(CCZone* zone) override;
    void acceptVisitor(CCDataVisitor& visitor) override;

    ccArray* data;  // always &m_store

private:
    // Sets up an empty store of the capacity (1 when 0) in the inline slot when it fits.
    void setUpStore(unsigned int capacity);
    // Frees the slots unless they are the inline one (the elements are already released).
    void freeSlots();

    ccArray m_store;
    CCObject* m_inlineSlot[1];
};

}  // namespace engine

// Walks an array from the first element.  The count is read once; the walk stops at a null
// element, or once the index is no longer below the current count (the body may remove
// elements).
#define CCARRAY_FOREACH(array_, object_)                                                 \
    for (unsigned int ccArrIdx_ = 0, ccArrEnd_ = (array_) ? (array_)->data->num : 0u;    \
         ccArrIdx_ < ccArrEnd_ && ccArrIdx_ < (array_)->data->num &&                     \
         ((object_) = (array_)->data->arr[ccArrIdx_]) != nullptr;                        \
         ++ccArrIdx_)

// The same from the last element to the first.
#define CCARRAY_FOREACH_REVERSE(array_, object_)                                         \
    for (unsigned int ccArrIdx_ = (array_) ? (array_)->data->num : 0u;                   \
         ccArrIdx_ > 0 && ccArrIdx_ - 1 < (array_)->data->num &&                         \
         ((object_) = (array_)->data->arr[ccArrIdx_ - 1]) != nullptr;                    \
         --ccArrIdx_)
