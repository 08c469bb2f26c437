/*
 * Keeps the registered delegates and at most one keyboard holder, and routes input by them. A
 * delegate's constructor and destructor add it to and remove it from the one shared dispatcher,
 * and its attach and detach calls go there too, changing the holder only once the delegates
 * concerned agree. Typed text and backspace reach the holder alone, while keyboard events walk a
 * copy of the list. Two counters, of registrations and removals, let that walk tell whether an
 * entry is still the same one.
 */
#include "engine/text_input/CCIMEDispatcher.h"

#include <algorithm>

namespace engine {

// ---- CCIMEDelegate ----

CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

// The derived parts are already destroyed here, so removal must not call back into the delegate's
// virtual methods.
CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() { return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool CCIMEDelegate::detachWithIME() { return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

// ---- CCIMEDispatcher ----

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher() {
    // Never destroyed: delegates destroyed during exit still remove themselves.
    static CCIMEDispatcher* dispatcher = new CCIMEDispatcher();
    return dispatcher;
}

namespace {

// A template so that const and non-const callers each get the matching iterator type;
// removeDelegate needs one it can erase through.
template <typename Registrations>
auto findDelegate(Registrations& registrations, const CCIMEDelegate* delegate) {
    return std::find_if(registrations.begin(), registrations.end(),
                        [delegate](const auto& registration) { return registration.delegate == delegate; });
}

}  // namespace

bool CCIMEDispatcher::isRegistered(CCIMEDelegate* delegate) const {
    return findDelegate(m_delegates, delegate) != m_delegates.end();
}

// A delegate registered as 3 and destroyed may be followed by one at the same address registered
// as 4; the address is found, but 4 differs from 3, so the old entry is not current.
bool CCIMEDispatcher::isCurrent(const Registration& registration) const {
    auto it = findDelegate(m_delegates, registration.delegate);
    return it != m_delegates.end() && it->serial == registration.serial;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate) {
    if (delegate == nullptr || isRegistered(delegate)) return;
    m_delegates.insert(m_delegates.begin(), Registration{delegate, ++m_registrations});
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate) {
    auto it = findDelegate(m_delegates, delegate);
    if (it == m_delegates.end()) return;
    m_delegates.erase(it);
    ++m_removals;
    if (m_pHolder == delegate) m_pHolder = nullptr;
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate) {
    if (delegate == nullptr || !isRegistered(delegate)) return false;
    if (m_pHolder != nullptr) {
        // Both sides answer before anything changes, so a refusal leaves the holder in place. The
        // holder is asked first; if it refuses, the newcomer is not asked.
        if (!m_pHolder->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        CCIMEDelegate* previous = m_pHolder;
        // Cleared before the callback, so the old holder already sees the keyboard as free in
        // didDetachWithIME.
        m_pHolder = nullptr;
        previous->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    m_pHolder = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate) {
    if (delegate == nullptr || m_pHolder != delegate || !delegate->canDetachWithIME()) return false;
    m_pHolder = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int length) {
    if (text == nullptr || length <= 0 || m_pHolder == nullptr) return;
    m_pHolder->insertText(text, length);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
    if (m_pHolder != nullptr) m_pHolder->deleteBackward();
}

const char* CCIMEDispatcher::getContentText() {
    if (m_pHolder == nullptr) return "";
    const char* text = m_pHolder->getContentText();
    return text != nullptr ? text : "";
}

template <typename Call>
void CCIMEDispatcher::dispatchKeyboardEvent(Call call) {
    // A copy, because a callback that adds or removes a delegate changes m_delegates and would
    // invalidate iterators into it.
    const std::vector<Registration> snapshot = m_delegates;
    const unsigned long removalsAtStart = m_removals;
    for (const Registration& registration : snapshot) {
        // A delegate removed (perhaps destroyed) by an earlier callback is skipped; one made
        // by a callback, even where a destroyed one was, waits for the next event.
        if (m_removals != removalsAtStart && !isCurrent(registration)) continue;
        call(registration.delegate);
    }
}

void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info) {
    // The same info object goes to each delegate in turn, so a change one makes is seen by the
    // next.
    dispatchKeyboardEvent([&info](CCIMEDelegate* d) { d->keyboardWillShow(info); });
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info) {
    dispatchKeyboardEvent([&info](CCIMEDelegate* d) { d->keyboardDidShow(info); });
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info) {
    dispatchKeyboardEvent([&info](CCIMEDelegate* d) { d->keyboardWillHide(info); });
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info) {
    dispatchKeyboardEvent([&info](CCIMEDelegate* d) { d->keyboardDidHide(info); });
}

}  // namespace engine
