#pragma once
// Objects kept in ascending order of an unsigned ID: the interface, a plain key object for
// searches, and the array that keeps its elements ordered (the table view's cells).
#include <cstdint>

#include "engine/base/CCArray.h"

namespace engine {
namespace extension {

// The invalid ID and index is the engine's CC_INVALID_INDEX (0xFFFFFFFF).

class CCSortableObject {
public:
    virtual ~CCSortableObject() = default;
    virtual void setObjectID(unsigned int objectID) = 0;
    virtual unsigned int getObjectID() = 0;
};

// A bare ID, used as a search key.
class CCSortedObject : public engine::CCObject, public CCSortableObject {
public:
    void setObjectID(unsigned int objectID) override { m_uObjectID = objectID; }
    unsigned int getObjectID() override { return m_uObjectID; }

private:
    uint32_t m_uObjectID = 0;
};

// Elements are CCSortableObjects in ascending ID order; anything else is refused.  Lookups
// walk the array linearly.
class CCArrayForObjectSorting : public engine::CCArray {
public:
    CCArrayForObjectSorting() : engine::CCArray(1) {}

    // Before the first element with an equal ID.  An object that is not a CCSortableObject
    // is refused.
    void insertByObjectID(engine::CCObject* object);
    // Removes the element with the object's ID, if any.
    void removeByObjectID(engine::CCObject* object);
    // The element with the ID, or null.
    engine::CCObject* findByObjectID(unsigned int objectID);
    // Where an object with that ID goes: before the first element with an equal or larger
    // ID; the count when none; CC_INVALID_INDEX for null or a non-sortable object.
    unsigned int indexForObjectID(engine::CCObject* object);
};

}  // namespace extension
}  // namespace engine
