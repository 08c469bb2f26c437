#pragma once
// The process-wide message bus.  An observer is a target, a member callback, a name and an
// optional object to filter on; a post of the name calls every matching callback at once,
// in registration order, with the post's object (or the observer's own, when the post has
// none).
//
// A post sees the observers registered when it began: one added during the post waits for
// the next post.  One removed during the post is never called again, even by the running
// post: its target may already be gone.  Neither targets nor filter objects are retained; a
// target removes its observers before it is destroyed.
//
// Main thread only: once a main thread is marked, add, remove and post assert that they run
// on it.
#include <string>

#include "engine/base/CCObject.h"
#include "engine/base/CCSelectors.h"

namespace engine {

class CCArray;

class CCNotificationObserver : public CCObject {
public:
    // Copies the name; handler 0.
    CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);
    ~CCNotificationObserver() override;

    // Calls the target's callback with `object`, or with the registered object when `object`
    // is null.  Nothing for a null target or an observer that has been removed.
    void performSelector(CCObject* object);

    virtual CCObject* getTarget();
    virtual SEL_CallFuncO getSelector();
    virtual const char* getName();
    virtual CCObject* getObject();
    virtual int getHandler();
    virtual void setHandler(int handler);

    // Removed from its centre: never called again, even by a post already under way.
    bool isDead() const { return m_bDead; }
    void markDead() { m_bDead = true; }

private:
    CCObject* m_target;
    SEL_CallFuncO m_selector;
    std::string m_name;
    CCObject* m_object;
    int m_nHandler;
    bool m_bDead;
};

class CCNotificationCenter : public CCObject {
public:
    CCNotificationCenter();
    ~CCNotificationCenter() override;

    // The centre, made on first use (one reference, never autoreleased).
    static CCNotificationCenter* sharedNotificationCenter();
    // Releases the centre (every observer is marked removed first); the next
    // sharedNotificationCenter makes a new, empty one.  Nothing when there is none.
    static void purgeNotificationCenter();

    // Registers an observer unless the target already observes the name (the first
    // registration wins).  A null name is refused.
    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);
    // Removes the target's observer of the name, if any.
    void removeObserver(CCObject* target, const char* name);
    // Removes every observer of the target; answers how many.
    int removeAllObservers(CCObject* target);

    void postNotification(const char* name);
    void postNotification(const char* name, CCObject* object);

    // The centre's script handler id: always 0, as no script engine is ever installed.
    int getScriptHandler() const { return m_scriptHandler; }

    // The observers in registration order (for inspection).
    CCArray* getObservers() const { return m_observers; }

private:
    bool observerExisted(CCObject* target, const char* name);

    CCArray* m_observers;
    int m_scriptHandler;
};

}  // namespace engine
