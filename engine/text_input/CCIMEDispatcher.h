#pragma once
// Passes typed text to the one delegate that holds the keyboard, and the keyboard's show and
// hide events to every registered delegate, newest registration first.
//
// The dispatcher is made on first use and never destroyed, so delegates destroyed while the
// program exits can still leave it.  A keyboard event walks a snapshot of the list and skips
// registrations removed since it was taken, so a callback may create or destroy delegates; a
// delegate made by a callback at the address of one it destroyed is a new registration and
// waits for the next event too.
// Main thread only.
#include <cstddef>
#include <vector>

#include "engine/text_input/CCIMEDelegate.h"

namespace engine {

class CCIMEDispatcher {
public:
    static CCIMEDispatcher* sharedDispatcher();

    // Null, or a delegate already registered, is ignored; otherwise it goes to the front.
    void addDelegate(CCIMEDelegate* delegate);
    // A holder of the keyboard loses it without didDetachWithIME.
    void removeDelegate(CCIMEDelegate* delegate);

    // False unless the delegate is registered, the current holder (if any) agrees to let go
    // and the delegate agrees to take it.
    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    // False unless the delegate holds the keyboard and agrees to let go.
    bool detachDelegateWithIME(CCIMEDelegate* delegate);

    // Null text or a length of 0 or less is ignored; without a holder nothing happens.
    void dispatchInsertText(const char* text, int length);
    void dispatchDeleteBackward();
    // The holder's content text, or "" without a holder.
    const char* getContentText();

    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

    CCIMEDelegate* getHolder() const { return m_pHolder; }
    bool isRegistered(CCIMEDelegate* delegate) const;
    size_t delegateCount() const { return m_delegates.size(); }

private:
    // A delegate with the number of its registration: memory freed by one delegate may hold
    // the next, so the address alone does not tell two registrations apart.
    struct Registration {
        CCIMEDelegate* delegate;
        unsigned long serial;
    };

    CCIMEDispatcher() = default;
    template <typename Call>
    void dispatchKeyboardEvent(Call call);
    // Still registered under the same registration.
    bool isCurrent(const Registration& registration) const;

    std::vector<Registration> m_delegates;  // newest first
    CCIMEDelegate* m_pHolder = nullptr;
    unsigned long m_registrations = 0;
    // Bumped by every removal, so a walk over a snapshot knows when to re-check.
    unsigned long m_removals = 0;
};

}  // namespace engine
