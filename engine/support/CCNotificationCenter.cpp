/*
 * Keeps a list of observers and calls those that match a posted name. Registration appends to one
 * array, which owns the observers, and removal marks an observer dead before taking it out. A post
 * walks its own copy of that array and checks the dead mark before each call, so callbacks can
 * add, remove or post again without upsetting the loop.
 */
#include "engine/support/CCNotificationCenter.h"

#include <cstring>

#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"
#include "engine/support/MainThread.h"

#define CC_NOTIFICATIONS_ON_MAIN_THREAD() \
    CC_ASSERT(::engine::isMainThread(), "the notification centre is used on the main thread only")

namespace engine {

namespace {
CCNotificationCenter* s_sharedNotifCenter = nullptr;

// The cast is unchecked: i must be below the array's count, and the array must hold nothing but
// observers, as addObserver ensures.
CCNotificationObserver* observerAt(CCArray* observers, unsigned int i) {
    return static_cast<CCNotificationObserver*>(observers->data->arr[i]);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// CCNotificationObserver

CCNotificationObserver::CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                               CCObject* object)
    : m_target(target),
      m_selector(selector),
      m_name(name != nullptr ? name : ""),
      m_object(object),
      m_nHandler(0),
      m_bDead(false) {}

CCNotificationObserver::~CCNotificationObserver() = default;

void CCNotificationObserver::performSelector(CCObject* object) {
    if (m_target == nullptr || m_selector == nullptr || m_bDead) return;
    (m_target->*m_selector)(object != nullptr ? object : m_object);
}

CCObject* CCNotificationObserver::getTarget() { return m_target; }

SEL_CallFuncO CCNotificationObserver::getSelector() { return m_selector; }

const char* CCNotificationObserver::getName() { return m_name.c_str(); }

CCObject* CCNotificationObserver::getObject() { return m_object; }

int CCNotificationObserver::getHandler() { return m_nHandler; }

void CCNotificationObserver::setHandler(int handler) { m_nHandler = handler; }

// ---------------------------------------------------------------------------------------
// CCNotificationCenter

CCNotificationCenter::CCNotificationCenter() : m_observers(new CCArray(3)), m_scriptHandler(0) {}

CCNotificationCenter::~CCNotificationCenter() {
    // A post under way on this centre holds its own snapshot: make sure it calls nobody.
    for (unsigned int i = 0; i < m_observers->count(); ++i) observerAt(m_observers, i)->markDead();
    m_observers->release();
}

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
    // There is no lock or thread check here, unlike in add, remove and post, so a first call must
    // not race with another.
    if (s_sharedNotifCenter == nullptr) s_sharedNotifCenter = new CCNotificationCenter();
    return s_sharedNotifCenter;
}

void CCNotificationCenter::purgeNotificationCenter() {
    CCNotificationCenter* centre = s_sharedNotifCenter;
    if (centre == nullptr) return;
    // Cleared before the release, so code that asks for the shared centre while the old one is
    // being destroyed gets a new one.
    s_sharedNotifCenter = nullptr;
    centre->release();
}

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) {
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        CCNotificationObserver* observer = observerAt(m_observers, i);
        // Targets compare by address, names by content. The callback and the filter object play no
        // part, so a target cannot register one name twice with different filters.
        if (observer->getTarget() == target && strcmp(observer->getName(), name) == 0) return true;
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                       CCObject* object) {
    CC_NOTIFICATIONS_ON_MAIN_THREAD();
    CC_REFUSE_IF(name == nullptr, "a notification observer needs a name");
    if (observerExisted(target, name)) return;
    CCNotificationObserver* observer = new CCNotificationObserver(target, selector, name, object);
    m_observers->addObject(observer);
    observer->release();  // the array holds the only reference
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    CC_NOTIFICATIONS_ON_MAIN_THREAD();
    if (name == nullptr) return;
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        CCNotificationObserver* observer = observerAt(m_observers, i);
        if (strcmp(observer->getName(), name) == 0 && observer->getTarget() == target) {
            // Marked before it is released: a post that holds it in its snapshot skips it.
            observer->markDead();
            m_observers->removeObjectAtIndex(i);
            // One match is enough, since addObserver admits each pair of target and name once. The
            // observer may already be freed here, so it must not be touched again.
            return;
        }
    }
}

int CCNotificationCenter::removeAllObservers(CCObject* target) {
    CC_NOTIFICATIONS_ON_MAIN_THREAD();
    int removed = 0;
    for (unsigned int i = 0; i < m_observers->count();) {
        CCNotificationObserver* observer = observerAt(m_observers, i);
        if (observer->getTarget() == target) {
            observer->markDead();
            m_observers->removeObjectAtIndex(i);
            ++removed;
        } else {
            // The index moves on only when nothing was removed. With targets T, T, U, removing
            // index 0 brings the second T down to 0, and advancing would skip it.
            ++i;
        }
    }
    return removed;
}

void CCNotificationCenter::postNotification(const char* name) { postNotification(name, nullptr); }

void CCNotificationCenter::postNotification(const char* name, CCObject* object) {
    CC_NOTIFICATIONS_ON_MAIN_THREAD();
    CC_REFUSE_IF(name == nullptr, "a notification needs a name");

    // The observers as the post begins.  The snapshot keeps each alive until the pool is
    // drained; callbacks may add and remove observers, or post again, meanwhile.
    CCArray* snapshot = CCArray::createWithCapacity(m_observers->count());
    snapshot->addObjectsFromArray(m_observers);

    const unsigned int count = snapshot->count();
    for (unsigned int i = 0; i < count; ++i) {
        CCNotificationObserver* observer = observerAt(snapshot, i);
        // The name is read again after each callback, so the caller's string must stay valid until
        // the whole post ends.
        if (observer->isDead() || strcmp(observer->getName(), name) != 0) continue;
        CCObject* filter = observer->getObject();
        // Two different non-null objects rule each other out; a null on either side matches
        // anything. An observer filtering on A skips a post with B, but a post with null reaches
        // it and passes A.
        if (filter != object && object != nullptr && filter != nullptr) continue;
        // No script engine is ever installed, so an observer with a script handler id is
        // called directly as well.
        observer->performSelector(object);
    }
}

}  // namespace engine
