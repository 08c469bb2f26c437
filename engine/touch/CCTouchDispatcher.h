#pragma once
// Delivers the view's touch sets to the registered delegates: targeted handlers first, one
// touch at a time with claiming and swallowing, then standard handlers with the touches
// that nobody swallowed.  Both lists stay sorted by priority (lower first; among equal
// priorities the newest registration first), so a dispatch never sorts.
//
// Changes made by delegates while a dispatch runs are deferred and applied when it ends.
// Main thread only.
#include "engine/base/CCObject.h"
#include "engine/touch/CCTouchDelegateProtocol.h"

namespace engine {

class CCArray;
class CCTouchHandler;
struct ccCArray;

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher();
    CCTouchDispatcher(const CCTouchDispatcher&) = delete;
    CCTouchDispatcher& operator=(const CCTouchDispatcher&) = delete;
    ~CCTouchDispatcher() override;

    // Creates the handler lists; events on.  Answers true.
    bool init();

    bool isDispatchEvents() const { return m_bDispatchEvents; }
    // While false the four dispatch entries do nothing.
    void setDispatchEvents(bool dispatchEvents) { m_bDispatchEvents = dispatchEvents; }

    // Registers a delegate (which must also be a CCObject; it is retained).  A delegate is
    // registered at most once per kind; a second registration is ignored.
    void addStandardDelegate(CCTouchDelegate* delegate, int priority);
    void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    // Removes the delegate's registrations; null does nothing.
    void removeDelegate(CCTouchDelegate* delegate);
    void removeAllDelegates();

    // The first handler of `array` whose delegate is `delegate`, or null.
    CCTouchHandler* findHandler(CCArray* array, CCTouchDelegate* delegate);
    // The delegate's handler in either list (targeted first), or null.
    CCTouchHandler* findHandler(CCTouchDelegate* delegate);

    // The immediate forms of adding and removing.
    void forceAddHandler(CCTouchHandler* handler, CCArray* array);
    // Adds now, or after the running dispatch when one is in progress.
    void addHandler(CCTouchHandler* handler, CCArray* list);
    void forceRemoveDelegate(CCTouchDelegate* delegate);
    void forceRemoveAllDelegates();

    // kind: 0 began, 1 moved, 2 ended, 3 cancelled.
    void dispatchTouches(CCSet* touches, CCEvent* event, unsigned int kind);

    void touchesBegan(CCSet* touches, CCEvent* event) override;
    void touchesMoved(CCSet* touches, CCEvent* event) override;
    void touchesEnded(CCSet* touches, CCEvent* event) override;
    void touchesCancelled(CCSet* touches, CCEvent* event) override;

    // The sorted lists, for inspection.
    CCArray* getTargetedHandlers() const { return m_pTargetedHandlers; }
    CCArray* getStandardHandlers() const { return m_pStandardHandlers; }

private:
    void applyPendingChanges();
    static void removeFirstHandlerOf(CCArray* array, CCTouchDelegate* delegate);

    CCArray* m_pTargetedHandlers = nullptr;
    CCArray* m_pStandardHandlers = nullptr;
    bool m_bLocked = false;
    bool m_bToAdd = false;
    bool m_bToRemove = false;
    CCArray* m_pHandlersToAdd = nullptr;
    ccCArray* m_pHandlersToRemove = nullptr;
    bool m_bToQuit = false;
    bool m_bDispatchEvents = false;
};

}  // namespace engine
