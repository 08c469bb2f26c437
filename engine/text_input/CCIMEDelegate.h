#pragma once
// The receiver side of typed text.  Every delegate registers with the input-method
// dispatcher when it is constructed and leaves it when it is destroyed; between a successful
// attach and the next detach it holds the keyboard and receives the typed text.
#include "engine/math/CCGeometry.h"

namespace engine {

// The keyboard's rectangle before and after a change, in design points, and the duration
// of the platform's keyboard animation in seconds.  Zero rectangles on a desktop.
struct CCIMEKeyboardNotificationInfo {
    CCRect begin;
    CCRect end;
    float duration = 0.0f;
};

class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate();

    // Ask the dispatcher for (to give up) the keyboard.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    // `text` holds `length` bytes of UTF-8 and need not be terminated.
    virtual void insertText(const char* text, int length) {
        (void)text;
        (void)length;
    }
    virtual void deleteBackward() {}
    // Never null.
    virtual const char* getContentText() { return ""; }

    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }

protected:
    CCIMEDelegate();
};

}  // namespace engine
