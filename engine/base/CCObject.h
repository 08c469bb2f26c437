#pragma once
// The reference-counted base of every engine and game object.
//
// A new object has one reference, owned by whoever made it.  retain/release count
// references; the last release deletes the object.  autorelease hands one reference to the
// current autorelease pool, which gives it up when the pool is drained (once per frame).
// Every construction and destruction logs the number of live objects.
//
// Reference counts and the process-wide counters are atomic: objects are built on one
// thread and released on another.  Pool operations (autorelease, drains) belong to the main
// thread.
#include <atomic>
#include <cstdint>

namespace engine {

class CCObject;
class CCDataVisitor;

// Handed to copyWithZone: the object to fill in, or null to make a new one.
class CCZone {
public:
    explicit CCZone(CCObject* object = nullptr) : m_pCopyObject(object) {}
    CCObject* m_pCopyObject;
};

// The object a copyWithZone fills in: the one a subclass's copy hands down in `zone`, or a
// new T when the copy starts at class T.
template <class T>
T* zoneCopyTarget(CCZone* zone) {
    if (zone != nullptr && zone->m_pCopyObject != nullptr) return static_cast<T*>(zone->m_pCopyObject);
    return new T();
}

class CCCopying {
public:
    virtual ~CCCopying() = default;
    // A copy carrying one reference owned by the caller, or null when the class cannot be
    // copied (the default).
    virtual CCObject* copyWithZone(CCZone* zone);
};

// The refusal text of a container deep copy meeting an element that cannot be copied: the
// copy answers null and leaks nothing.
constexpr const char kElementCannotBeCopied[] = "element cannot be copied";

class CCObject : public CCCopying {
public:
    // Object id: 1 for the first object of the process, then one more for each.
    unsigned int m_uID;
    // Script id: always 0, as no script engine is ever installed.
    int m_nLuaID;

    CCObject();
    // A copy is a new object: new id, one reference, its own log line.
    CCObject(const CCObject& other);
    // Assignment copies none of the counting fields: both objects keep their own id,
    // references and pool appearances.
    CCObject& operator=(const CCObject& other);
    ~CCObject() override;

    void retain() { m_uReference.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        // The sole owner deletes without a locked decrement: with one reference held by the
        // caller nobody else may retain or release it.  The acquire load orders every other
        // owner's writes (published by their release decrement) before the destruction.
        if (m_uReference.load(std::memory_order_acquire) == 1 ||
            m_uReference.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }
    // Gives one reference to the current autorelease pool (pushing one when there is none)
    // and returns this object.
    CCObject* autorelease();
    // copyWithZone(null): a copy the caller owns, or null.
    CCObject* copy();

    unsigned int retainCount() const { return m_uReference.load(std::memory_order_relaxed); }
    // How many times this object currently sits in the autorelease pools.
    unsigned int autoreleaseCount() const { return m_uAutoReleaseCount; }
    bool isSingleReference() const { return retainCount() == 1; }

    // The base class compares identity.
    virtual bool isEqual(const CCObject* object);
    virtual void acceptVisitor(CCDataVisitor& visitor);
    // Per-frame update of scheduler targets; dt in seconds.
    virtual void update(float dt);

    // Number of CCObjects alive in the process.
    static int64_t liveObjectCount();

private:
    friend class CCAutoreleasePool;

    std::atomic<uint32_t> m_uReference;
    uint32_t m_uAutoReleaseCount;
};

}  // namespace engine
