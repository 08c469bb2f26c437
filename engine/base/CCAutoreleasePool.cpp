/*
 * Postpones releases by parking references in pools until a clear gives them up. The manager keeps
 * its pools in an array used as a stack and sends each autoreleased object to the current pool,
 * pushing one if none exists. An object's m_uAutoReleaseCount rises with each entry added and
 * falls when a pool is cleared.
 */
#include "engine/base/CCAutoreleasePool.h"

#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"
#include "engine/support/MainThread.h"

#define CC_ASSERT_POOL_THREAD() \
    CC_ASSERT(::engine::isMainThread(), "autorelease pools belong to the main thread")

namespace {
engine::CCPoolManager* g_poolManager = nullptr;
}  // namespace

namespace engine {

// ---- CCAutoreleasePool ----

CCAutoreleasePool::CCAutoreleasePool() : m_pManagedObjectArray(new CCArray(1)) {}

CCAutoreleasePool::~CCAutoreleasePool() {
    delete m_pManagedObjectArray;
}

void CCAutoreleasePool::addObject(CCObject* object) {
    // The array takes its reference before the caller's is released, so an object with count 1
    // goes to 2 and back to 1 instead of being destroyed.
    m_pManagedObjectArray->addObject(object);
    ++object->m_uAutoReleaseCount;
    object->release();
}

void CCAutoreleasePool::removeObject(CCObject* object) {
    ccArray* data = m_pManagedObjectArray->data;
    unsigned int index;
    // An object autoreleased twice has two entries, hence the loop. Passing false drops each entry
    // without a release, as the object is already being destroyed.
    while ((index = ccArrayGetIndexOfObject(data, object)) != CC_INVALID_INDEX) {
        ccArrayRemoveObjectAtIndex(data, index, false);
    }
}

void CCAutoreleasePool::clear() {
    ccArray* data = m_pManagedObjectArray->data;
    if (data->num == 0) return;
    // Counters are lowered before any release, because removeAllObjects may destroy the objects
    // they live in.
    for (unsigned int i = data->num; i > 0; --i) --data->arr[i - 1]->m_uAutoReleaseCount;
    m_pManagedObjectArray->removeAllObjects();
}

unsigned int CCAutoreleasePool::objectCount() const {
    return m_pManagedObjectArray->count();
}

bool CCAutoreleasePool::containsObject(CCObject* object) const {
    return m_pManagedObjectArray->containsObject(object);
}

// ---- CCPoolManager ----

CCPoolManager* CCPoolManager::sharedPoolManager() {
    if (g_poolManager == nullptr) g_poolManager = new CCPoolManager();
    return g_poolManager;
}

void CCPoolManager::purgePoolManager() {
    CC_ASSERT_POOL_THREAD();
    // The pointer stays set while the manager is destroyed: an object that the clears destroy
    // must still find its remaining appearances in this manager's pools.
    delete g_poolManager;
    g_poolManager = nullptr;
}

CCPoolManager::CCPoolManager() : m_pReleasePoolStack(new CCArray(1)), m_pCurReleasePool(nullptr) {}

CCPoolManager::~CCPoolManager() {
    finalize();
    m_pCurReleasePool = nullptr;
    // Takes out the bottom pool; pools still above it are released by the stack's destructor.
    if (m_pReleasePoolStack->count() > 0) m_pReleasePoolStack->removeObjectAtIndex(0);
    delete m_pReleasePoolStack;
}

void CCPoolManager::finalize() {
    CC_ASSERT_POOL_THREAD();
    ccArray* stack = m_pReleasePoolStack->data;
    for (unsigned int i = 0; i < stack->num; ++i) {
        static_cast<CCAutoreleasePool*>(stack->arr[i])->clear();
    }
}

void CCPoolManager::push() {
    CC_ASSERT_POOL_THREAD();
    CCAutoreleasePool* pool = new CCAutoreleasePool();
    m_pCurReleasePool = pool;
    m_pReleasePoolStack->addObject(pool);
    // Leaves the stack as the pool's only owner; m_pCurReleasePool holds no reference.
    pool->release();
}

void CCPoolManager::pop() {
    CC_ASSERT_POOL_THREAD();
    if (m_pCurReleasePool == nullptr) return;
    unsigned int count = m_pReleasePoolStack->count();
    // Cleared while still on the stack, so that removeObject can reach its entries. With three
    // pools, index 2 is then removed and index 1 becomes current; a sole pool stays current, just
    // emptied.
    m_pCurReleasePool->clear();
    if (count >= 2) {
        m_pReleasePoolStack->removeObjectAtIndex(count - 1);
        m_pCurReleasePool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(count - 2));
    }
}

void CCPoolManager::removeObject(CCObject* object) {
    CC_ASSERT_POOL_THREAD();
    ccArray* stack = m_pReleasePoolStack->data;
    for (unsigned int i = stack->num; i > 0; --i) {
        static_cast<CCAutoreleasePool*>(stack->arr[i - 1])->removeObject(object);
    }
}

void CCPoolManager::addObject(CCObject* object) {
    CC_ASSERT_POOL_THREAD();
    if (m_pCurReleasePool == nullptr) push();
    m_pCurReleasePool->addObject(object);
}

unsigned int CCPoolManager::poolCount() const {
    return m_pReleasePoolStack->count();
}

}  // namespace engine
