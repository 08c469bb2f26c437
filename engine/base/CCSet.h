#pragma once
// An unordered set of objects holding one reference per stored object.  Iteration follows
// pointer order, which changes from run to run: nothing may depend on it.
#include <set>

#include "engine/base/CCObject.h"

namespace engine {

typedef std::set<CCObject*>::iterator CCSetIterator;

class CCSet : public CCObject {
public:
    CCSet();
    // Holds (and retains) every element of `other`.
    CCSet(const CCSet& other);
    CCSet& operator=(const CCSet&) = delete;
    // Releases every element once.
    ~CCSet() override;

    static CCSet* create();

    // New sets owned by the caller, built by the copy constructor.
    CCSet* copy();
    CCSet* mutableCopy();

    unsigned int count() const { return static_cast<unsigned int>(m_set.size()); }
    // Retains the object unless it is already present.
    void addObject(CCObject* object);
    // Releases the object when it was present.
    void removeObject(CCObject* object);
    void removeAllObjects();
    bool containsObject(CCObject* object) const;
    // Some element, or null when empty.
    CCObject* anyObject();

    CCSetIterator begin() { return m_set.begin(); }
    CCSetIterator end() { return m_set.end(); }

    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    std::set<CCObject*> m_set;
};

}  // namespace engine
