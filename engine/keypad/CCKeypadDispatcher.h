#pragma once
// The registry of keypad delegates, in registration order.  No key event exists on this
// platform, so nothing is ever dispatched and every change applies at once.
#include "engine/base/CCObject.h"
#include "engine/keypad/CCKeypadDelegate.h"

namespace engine {

class CCArray;

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    // Null is ignored.  There is no duplicate check: a delegate added twice has two handlers
    // and needs two removals.
    void addDelegate(CCKeypadDelegate* delegate);
    // Removes the first handler of the delegate; null is ignored.
    void removeDelegate(CCKeypadDelegate* delegate);

    void forceAddDelegate(CCKeypadDelegate* delegate);
    void forceRemoveDelegate(CCKeypadDelegate* delegate);

    // The handlers, in registration order.
    CCArray* getHandlers() const { return m_pDelegates; }

private:
    CCArray* m_pDelegates;
};

}  // namespace engine
