/*
 * Connects X11 key events and scripted text to the input-method dispatcher while a text field
 * holds the keyboard. install hooks two callbacks into the view: one opens or closes the keyboard,
 * the other sees X events, turns key presses into UTF-8 and passes them to handleKey. Text reaches
 * the dispatcher only while the shared state is active, whereas show and hide notifications are
 * posted to the next frame. The X input method is opened lazily by the event filter and closed by
 * uninstall, which resets the state.
 */
#include "engine/platform/linux/TextInputLinux.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <clocale>
#include <memory>

#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLSurface.h"
#include "engine/support/CCLog.h"
#include "engine/text_input/CCIMEDispatcher.h"

namespace engine {
namespace platform {

namespace {

struct BridgeState {
    bool installed = false;
    bool active = false;
    // Set by the first show and kept after a hide, so anotherEditBeClicked has a record to send
    // again. Only uninstall clears it.
    bool haveShowInfo = false;
    CCIMEKeyboardNotificationInfo showInfo;
    // X input method of the view's window, opened at the first X event.
    bool imTried = false;
    // display and window are borrowed from the view's surface; im and ic are owned here and freed
    // by closeInputMethod.
    Display* display = nullptr;
    Window window = 0;
    XIM im = nullptr;
    XIC ic = nullptr;
};

BridgeState& state() {
    static BridgeState s;
    return s;
}

// Saves the record for later replay, then posts the two notifications in the order they must run.
// Each closure holds its own copy, so a later change to the state cannot alter it.
void queueShow() {
    CCIMEKeyboardNotificationInfo info;  // zero rectangles, duration 0
    state().showInfo = info;
    state().haveShowInfo = true;
    CCDirectorCaller::postToNextFrame([info]() mutable { CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info); });
    CCDirectorCaller::postToNextFrame([info]() mutable {
        CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardDidShow(info);
        // The view is looked up when the closure runs, not when it is posted, because it may be
        // gone by then.
        if (EAGLView* view = EAGLView::sharedEGLView()) view->setKeyboardShown(true);
    });
}

void queueHide() {
    CCIMEKeyboardNotificationInfo info;
    CCDirectorCaller::postToNextFrame([info]() mutable { CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillHide(info); });
    CCDirectorCaller::postToNextFrame([info]() mutable {
        CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardDidHide(info);
        if (EAGLView* view = EAGLView::sharedEGLView()) view->setKeyboardShown(false);
    });
}

void closeInputMethod() {
    BridgeState& s = state();
    // The context belongs to the input method, so it is destroyed first. Clearing imTried lets a
    // later X event open a new one.
    if (s.ic != nullptr) XDestroyIC(s.ic);
    if (s.im != nullptr) XCloseIM(s.im);
    s.ic = nullptr;
    s.im = nullptr;
    s.display = nullptr;
    s.window = 0;
    s.imTried = false;
}

void setInputFocus(bool focused) {
    BridgeState& s = state();
    // Without a context there is nothing to focus. If the keyboard opens before the first X event,
    // openInputMethod sets the focus afterwards.
    if (s.ic == nullptr) return;
    if (focused) {
        XSetICFocus(s.ic);
    } else {
        XUnsetICFocus(s.ic);
    }
}

void openInputMethod(Display* display, Window window) {
    BridgeState& s = state();
    // Set before anything can fail, so a missing input method is tried and logged once rather than
    // at every event.
    s.imTried = true;
    s.display = display;
    s.window = window;
    // Only the character type: the rest of the program keeps the C locale.
    std::setlocale(LC_CTYPE, "");
    if (!XSupportsLocale()) {
        CCLog("text input: the X locale is not supported; keys are read as Latin-1");
        return;
    }
    // The empty string takes the modifiers from the XMODIFIERS environment variable, which selects
    // the input method, so this must come before XOpenIM.
    XSetLocaleModifiers("");
    s.im = XOpenIM(display, nullptr, nullptr, nullptr);
    if (s.im == nullptr) {
        CCLog("text input: no X input method; keys are read as Latin-1");
        return;
    }
    // This style leaves showing the composition and status to the input method; the program draws
    // neither.
    s.ic = XCreateIC(s.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window, XNFocusWindow,
                     window, nullptr);
    if (s.ic == nullptr) {
        CCLog("text input: the X input context could not be made; keys are read as Latin-1");
        XCloseIM(s.im);
        s.im = nullptr;
        return;
    }
    long filterMask = 0;
    // The input method may need event types the window has not selected. XSelectInput replaces
    // this client's whole mask, so the current mask is merged in; otherwise the window would lose
    // events it already receives. XGetICValues returns null on success.
    if (XGetICValues(s.ic, XNFilterEvents, &filterMask, nullptr) == nullptr && filterMask != 0) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) != 0) {
            XSelectInput(display, window, attributes.your_event_mask | filterMask);
        }
    }
    if (s.active) setInputFocus(true);
}

// Returns true when the event is used up and false when the view should handle it.
bool filterXEvent(void* raw) {
    BridgeState& s = state();
    XEvent& event = *static_cast<XEvent*>(raw);
    // While there is no view, display or window yet, imTried stays false and the next event tries
    // again.
    if (!s.imTried) {
        EAGLView* view = EAGLView::sharedEGLView();
        GLSurface* surface = view != nullptr ? view->surface() : nullptr;
        Display* display = surface != nullptr ? static_cast<Display*>(surface->nativeDisplay()) : nullptr;
        if (display != nullptr && surface->nativeWindow() != 0) openInputMethod(display, surface->nativeWindow());
    }
    // The input method sees every event first (it may be composing).
    if (s.ic != nullptr && XFilterEvent(&event, None)) return true;
    // Key releases and other events go on to the view even while a field is active.
    if (!s.active || event.type != KeyPress) return false;

    char buffer[256];
    KeySym keysym = NoSymbol;
    size_t length = 0;
    if (s.ic != nullptr) {
        Status status = 0;
        int n = Xutf8LookupString(s.ic, &event.xkey, buffer, sizeof buffer, &keysym, &status);
        // On overflow nothing was stored and n is the size needed. A 300-byte composition does not
        // fit in 256 bytes, so the same event is looked up again with a buffer of exactly n.
        if (status == XBufferOverflow) {
            // A long committed composition: read it whole.
            std::unique_ptr<char[]> big(new char[static_cast<size_t>(n)]);
            n = Xutf8LookupString(s.ic, &event.xkey, big.get(), n, &keysym, &status);
            TextInputBridge::handleKey(keysym, big.get(), n > 0 ? static_cast<size_t>(n) : 0);
            return true;
        }
        // The buffer holds text only for these two statuses; for the others length stays 0. With
        // XLookupChars no key symbol is returned, so it is reset to keep handleKey from acting on
        // a meaningless one.
        if (status == XLookupChars || status == XLookupBoth) length = n > 0 ? static_cast<size_t>(n) : 0;
        if (status == XLookupChars) keysym = NoSymbol;
    } else {
        char latin1[64];
        int n = XLookupString(&event.xkey, latin1, sizeof latin1, &keysym, nullptr);
        // Each Latin-1 byte becomes at most two bytes, so 64 input bytes need at most 128 and
        // always fit.
        length = TextInputBridge::latin1ToUtf8(latin1, n > 0 ? static_cast<size_t>(n) : 0, buffer, sizeof buffer);
    }
    TextInputBridge::handleKey(keysym, buffer, length);
    // The key counts as used whatever handleKey answers, so while a field is active a Tab, for
    // example, does not reach the view.
    return true;
}

}  // namespace

void TextInputBridge::install() {
    BridgeState& s = state();
    if (s.installed) return;
    s.installed = true;
    KeyboardHost host;
    host.setIMEKeyboardState = [](bool open) {
        BridgeState& st = state();
        // Repeated requests for the same state are dropped, so each real change queues one pair of
        // notifications.
        if (open == st.active) return;
        st.active = open;
        setInputFocus(open);
        if (open) {
            queueShow();
        } else {
            queueHide();
        }
    };
    // Moving to another field while the keyboard is up repeats only will-show. It changes neither
    // the active flag nor the view's keyboard-shown flag.
    host.anotherEditBeClicked = []() {
        BridgeState& st = state();
        if (!st.haveShowInfo) return;
        CCIMEKeyboardNotificationInfo info = st.showInfo;
        CCDirectorCaller::postToNextFrame(
            [info]() mutable { CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info); });
    };
    EAGLView::setKeyboardHost(std::move(host));
    EAGLView::setXEventFilter(&filterXEvent);
}

void TextInputBridge::uninstall() {
    BridgeState& s = state();
    if (!s.installed) return;
    // The hooks are removed first so that the view no longer calls in. The input method must be
    // closed before the state is overwritten, or its handles would be lost. No hide notification
    // is queued.
    EAGLView::setKeyboardHost(KeyboardHost());
    EAGLView::setXEventFilter(nullptr);
    closeInputMethod();
    s = BridgeState();
}

bool TextInputBridge::isInstalled() { return state().installed; }
bool TextInputBridge::isActive() { return state().active; }

void TextInputBridge::insertText(const char* bytes, size_t length) {
    // The upper bound keeps the conversion to the dispatcher's int length from overflowing.
    if (!state().active || bytes == nullptr || length == 0 || length > 0x7fffffff) return;
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(bytes, static_cast<int>(length));
}

void TextInputBridge::backspace() {
    if (!state().active) return;
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void TextInputBridge::returnKey() { insertText("\n", 1); }

void TextInputBridge::typeText(const char* bytes, size_t length) {
    if (bytes == nullptr) return;
    size_t start = 0;
    // Runs one step past the end so the last run is sent too. "ab\ncd" gives "ab", Return, "cd";
    // "\n\n" gives two Returns and no empty insertion. insertText checks the active flag each
    // time, so text after a Return that closes the keyboard is dropped.
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && bytes[i] != '\n') continue;
        if (i > start) insertText(bytes + start, i - start);
        if (i < length) returnKey();
        start = i + 1;
    }
}

bool TextInputBridge::handleKey(unsigned long keysym, const char* utf8, size_t length) {
    if (!state().active) return false;
    // The symbol is checked before the text because these keys also produce control characters,
    // which the test below would discard.
    switch (keysym) {
        case XK_BackSpace:
            backspace();
            return true;
        case XK_Return:
        case XK_KP_Enter:
            returnKey();
            return true;
        default:
            break;
    }
    // Control characters (Tab, Escape, Delete) carry no text for a one-line field.
    if (utf8 == nullptr || length == 0) return false;
    if (length == 1 && (static_cast<unsigned char>(utf8[0]) < 0x20 || utf8[0] == 0x7f)) return false;
    insertText(utf8, length);
    return true;
}

// Returns the number of bytes written and adds no terminator. When the next character does not fit
// whole, it stops, so the output never ends in half a sequence.
size_t TextInputBridge::latin1ToUtf8(const char* latin1, size_t length, char* out, size_t capacity) {
    size_t used = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(latin1[i]);
        const size_t need = c < 0x80 ? 1 : 2;
        if (used + need > capacity) break;
        if (c < 0x80) {
            out[used++] = static_cast<char>(c);
        } else {
            // The top two bits go into the lead byte and the low six into the second: 0xE9 becomes
            // 0xC3 0xA9.
            out[used++] = static_cast<char>(0xC0 | (c >> 6));
            out[used++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return used;
}

}  // namespace platform
}  // namespace engine
