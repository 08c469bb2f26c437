/*
 * Keeps a set of object pointers in which membership and ownership move together: a pointer
 * entering the set is retained once and one leaving it is released once.
 */
#include "engine/base/CCSet.h"

#include "engine/base/CCDataVisitor.h"
#include "engine/support/CCAssert.h"

namespace engine {

CCSet::CCSet() = default;

CCSet::CCSet(const CCSet& other) : CCObject(other), m_set(other.m_set) {
    // Copying m_set copies bare pointers, so each needs its own retain to balance the release in
    // this copy's destructor.
    for (CCObject* object : m_set) object->retain();
}

CCSet::~CCSet() {
    removeAllObjects();
}

CCSet* CCSet::create() {
    CCSet* set = new CCSet();
    set->autorelease();
    return set;
}

CCSet* CCSet::copy() {
    return new CCSet(*this);
}

CCSet* CCSet::mutableCopy() {
    return copy();
}

void CCSet::addObject(CCObject* object) {
    CC_REFUSE_IF(object == nullptr, "null object");
    // insert reports false for a pointer already held, so adding an object twice still takes one
    // reference.
    if (m_set.insert(object).second) object->retain();
}

void CCSet::removeObject(CCObject* object) {
    if (m_set.erase(object) != 0) object->release();
}

void CCSet::removeAllObjects() {
    // Taken out first, so a destructor run by a release sees an empty set.
    std::set<CCObject*> objects;
    objects.swap(m_set);
    for (CCObject* object : objects) object->release();
}

bool CCSet::containsObject(CCObject* object) const {
    return m_set.count(object) != 0;
}

CCObject* CCSet::anyObject() {
    return m_set.empty() ? nullptr : *m_set.begin();
}

void CCSet::acceptVisitor(CCDataVisitor& visitor) {
    visitor.visit(this);
}

}  // namespace engine
