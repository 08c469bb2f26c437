#pragma once
// The fixture of the tests that type into a real X11 window: the window of X11WindowTest with
// an application object, the text bridge installed, the director drawing on the window's view
// and frames run by the frame driver, and keys sent with XTest.  Include it after the engine
// headers a test needs (it brings Xlib).
#include <functional>

#include "engine/base/CCDirector.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/linux/TextInputLinux.h"
// Last: it brings Xlib, whose macros (None, Bool, Status) must not meet the headers above.
#include "tests/support/X11WindowFixture.h"

namespace enginetest {

class X11TextInputTest : public X11WindowTest {
protected:
    // `title` names the 320 × 480 window.
    explicit X11TextInputTest(const char* title) : title_(title) {}

    void SetUp() override {
        openWindow(320, 480, title_);
        if (HasFatalFailure()) return;
        engine::platform::TextInputBridge::install();
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        director->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
        director->setAnimationInterval(1.0 / 30);
    }
    void TearDown() override {
        finishDirector();
        engine::platform::TextInputBridge::uninstall();
        releaseViews();
    }
    // One frame through the frame driver (the queued keyboard notifications run first).
    void frame() { engine::CCDirectorCaller::sharedDirectorCaller()->doCaller(); }
    // Events and a frame each round, until `done` holds (within pumpUntil's bound).
    bool pumpFramesUntil(const std::function<bool()>& done) {
        return pumpUntil(done, [this]() { frame(); });
    }
    // Presses and releases one key.
    void keycode(KeyCode code) {
        XTestFakeKeyEvent(x_, code, True, 0);
        XTestFakeKeyEvent(x_, code, False, 0);
    }
    void key(KeySym symbol) { keycode(XKeysymToKeycode(x_, symbol)); }
    // Once the keyboard shows: focus the window so keys reach it, and let the bridge open its
    // input method, which it does at the first event.
    void focusForTyping() {
        XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
        XSync(x_, False);
        view_->handlePendingEvents();
    }

private:
    class WindowApp : public engine::CCApplication {
    public:
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };

    const char* title_;
    WindowApp app_;
};

}  // namespace enginetest
