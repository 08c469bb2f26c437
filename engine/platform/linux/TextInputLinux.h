#pragma once
// The Linux text input bridge: the keyboard host of the platform view and the source of
// typed text for the input-method dispatcher.
//
// - Opening the keyboard (a text field attaches) activates the bridge and queues the
//   will-show and did-show notifications; closing deactivates it and queues will-hide and
//   did-hide.  The queue runs at the start of the next frame (CCDirectorCaller), so no
//   notification re-enters attach or detach.  The view's keyboard-shown flag follows
//   did-show and did-hide; touches are dropped while it is set, as on a phone, until Return
//   ends input.  Rectangles are zero and durations 0: a desktop has no on-screen keyboard.
// - X11: while active, key events of the window go through an X input method (committed
//   text is one insertion; BackSpace deletes; Return and KP_Enter insert "\n").  Without an
//   input method the key's Latin-1 text is converted to UTF-8.  While inactive the view
//   handles key events as before.
// - Scripted source: the same entry points as plain functions (tests, the demo's --type).
//
// Typed text is never logged.  Main thread only.
#include <cstddef>

namespace engine {
namespace platform {

class TextInputBridge {
public:
    // Installs the keyboard host and the X event filter on the platform view.  A second
    // call changes nothing.
    static void install();
    // Removes both and closes any input method (tests, exit).
    static void uninstall();
    static bool isInstalled();
    // Whether a text field holds the keyboard through the bridge.
    static bool isActive();

    // Text source entry points.  insertText passes (bytes, length) on; nothing is passed
    // while the bridge is inactive.
    static void insertText(const char* bytes, size_t length);
    static void backspace();
    static void returnKey();
    // Feeds `text` as typed: "\n" (a real line feed) becomes Return, the rest is inserted
    // in runs between line feeds.
    static void typeText(const char* bytes, size_t length);

    // One key as the X side reports it: the key symbol and the text the input method (or
    // XLookupString, converted to UTF-8) produced.  Answers whether the key was used.
    static bool handleKey(unsigned long keysym, const char* utf8, size_t length);

    // Converts Latin-1 bytes to UTF-8 (the XLookupString fallback).
    static size_t latin1ToUtf8(const char* latin1, size_t length, char* out, size_t capacity);
};

}  // namespace platform
}  // namespace engine
