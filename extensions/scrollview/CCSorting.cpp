/*
 * Keeps an array ordered by ID through one linear search shared by insertion, removal and lookup.
 * The search yields only a candidate slot, so removal and lookup check its bounds and its ID
 * before they act on it. Objects that fail the cast to CCSortableObject take no part in the
 * ordering.
 */
#include "extensions/scrollview/CCSorting.h"

#include "engine/base/RefPtr.h"
#include "engine/support/CCAssert.h"

namespace engine {
namespace extension {

namespace {

CCSortableObject* sortable(engine::CCObject* object) { return dynamic_cast<CCSortableObject*>(object); }

}  // namespace

// With IDs 2, 5, 9 and 6 sought, the scan passes 2 and 5 and stops at 9, since 5 <= 6 < 9, giving
// 2; with 12 sought it runs off the end and gives 3.
unsigned int CCArrayForObjectSorting::indexForObjectID(engine::CCObject* object) {
    CCSortableObject* key = sortable(object);
    if (key == nullptr) return CC_INVALID_INDEX;
    const unsigned int sought = key->getObjectID();
    unsigned int previous = 0;
    unsigned int position = 0;
    for (unsigned int i = 0; i < count(); ++i) {
        CCSortableObject* element = sortable(objectAtIndex(i));
        if (element == nullptr) {
            // Counted although skipped, so that position stays a true array index.
            ++position;
            continue;
        }
        const unsigned int current = element->getObjectID();
        if (sought == current || (previous <= sought && sought < current)) break;
        previous = current;
        ++position;
    }
    return position;
}

void CCArrayForObjectSorting::insertByObjectID(engine::CCObject* object) {
    CC_REFUSE_IF(sortable(object) == nullptr, "only sortable objects go into an ordered array");
    insertObject(object, indexForObjectID(object));
}

void CCArrayForObjectSorting::removeByObjectID(engine::CCObject* object) {
    CCSortableObject* key = sortable(object);
    if (count() == 0 || key == nullptr) return;
    const unsigned int position = indexForObjectID(object);
    if (position >= count()) return;
    CCSortableObject* element = sortable(objectAtIndex(position));
    // The match is by ID, not by pointer: a different object with the same ID is removed as well.
    if (element != nullptr && element->getObjectID() == key->getObjectID()) removeObjectAtIndex(position);
}

engine::CCObject* CCArrayForObjectSorting::findByObjectID(unsigned int objectID) {
    if (count() == 0) return nullptr;
    auto key = engine::RefPtr<CCSortedObject>::adopt(new CCSortedObject());
    key->setObjectID(objectID);
    const unsigned int position = indexForObjectID(key.get());
    if (position >= count()) return nullptr;
    engine::CCObject* object = objectAtIndex(position);
    CCSortableObject* element = sortable(object);
    return element != nullptr && element->getObjectID() == objectID ? object : nullptr;
}

}  // namespace extension
}  // namespace engine
