#pragma once
// Autorelease pools and the pool stack.  All of it belongs to the main thread.
#include "engine/base/CCObject.h"

namespace engine {

class CCArray;

// Holds one reference per pending autorelease.  Only the pool manager calls its operations.
class CCAutoreleasePool : public CCObject {
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool() override;

    // Takes over the caller's reference to `object`.
    void addObject(CCObject* object);
    // Takes every appearance of `object` out of the pool without releasing it.
    void removeObject(CCObject* object);
    // Gives up every reference the pool holds, last first.
    void clear();

    unsigned int objectCount() const;
    bool containsObject(CCObject* object) const;

private:
    CCArray* m_pManagedObjectArray;
};

class CCPoolManager {
public:
    // The one pool manager, made on first use with no pool.
    static CCPoolManager* sharedPoolManager();
    // Destroys the manager (clearing every pool); does nothing when there is none.
    static void purgePoolManager();

    CCPoolManager();
    ~CCPoolManager();
    CCPoolManager(const CCPoolManager&) = delete;
    CCPoolManager& operator=(const CCPoolManager&) = delete;

    // Clears every pool, bottom first.
    void finalize();
    // A new current pool on top of the stack.
    void push();
    // Clears the current pool; with more than one pool the top one is then destroyed and the
    // one below becomes current.  Does nothing when no pool was ever pushed.
    void pop();

    // An object being destroyed leaves every pool of the stack, so no later drain touches it.
    void removeObject(CCObject* object);
    // Pushes a pool first when there is none.
    void addObject(CCObject* object);

    CCAutoreleasePool* getCurrentPool() const { return m_pCurReleasePool; }
    unsigned int poolCount() const;

private:
    CCArray* m_pReleasePoolStack;
    CCAutoreleasePool* m_pCurReleasePool;
};

}  // namespace engine
