#pragma once
// The fixture of the tests that run the engine in a real X11 window (under xvfb-run): one X
// connection of the test's own per test suite, which keeps Xvfb up while windows come and go
// and drives the input with XTest; a window surface with the shared view on it per test; and
// a tear-down that ends the director through its purge before the views go.  Header only:
// the executables that use it link X11 and XTest themselves.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/CCDirector.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLSurface.h"

// Last: Xlib's macros (None, Bool, Status) must not meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace enginetest {

class X11WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        x_ = XOpenDisplay(nullptr);
        // Mesa unloads its driver when the window's EGL display is terminated, and what the
        // driver still holds (reachable from its own globals while it is loaded) then shows
        // as leaks of an unknown module.  Pinning the driver keeps it loaded to the end.
        dlopen("swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    }
    static void TearDownTestSuite() {
        if (x_ != nullptr) XCloseDisplay(x_);
        x_ = nullptr;
    }

    // A width × height window surface titled `title`; `prepare` sees it before the shared
    // view takes it.  Fails the test (fatally) without a display or a surface.
    void openWindow(int width, int height, const char* title,
                    const std::function<void(engine::platform::GLSurface&)>& prepare = nullptr) {
        ASSERT_NE(x_, nullptr) << "no X display (run under xvfb-run)";
        std::string error;
        std::unique_ptr<engine::platform::GLSurface> surface =
            engine::platform::createWindowSurface(width, height, title, &error);
        ASSERT_NE(surface, nullptr) << error;
        window_ = surface->nativeWindow();
        if (prepare) prepare(*surface);
        view_ = engine::EAGLView::createWithSurface(std::move(surface));
    }

    void TearDown() override {
        finishDirector();
        releaseViews();
    }
    // end and one pass: the director's real purge.
    void finishDirector() {
        if (engine::CCDirector* director = engine::CCDirector::existingDirector()) {
            director->end();
            director->mainLoop();
        }
    }
    // The frame driver, its hooks and queued callbacks, then the views.
    void releaseViews() {
        engine::CCDirectorCaller::clearDeferredCallbacks();
        engine::CCDirectorCaller::destroy();
        engine::CCDirectorCaller::setWaitHook(nullptr);
        engine::CCDirectorCaller::setAfterFrameHook(nullptr);
        engine::CCEGLView::purgeSharedOpenGLView();
        engine::EAGLView::destroySharedView();
    }

    // Handles the window's events (then runs `eachRound`) about every 10 ms until `done` answers
    // true.  The events come from the X server, another process, after however long the
    // machine's load makes it: the half minute's bound only catches what never comes.
    bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& eachRound = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            XSync(x_, False);
            view_->handlePendingEvents();
            if (eachRound) eachRound();
            if (!done()) usleep(10000);
        }
        return done();
    }

    // The window manager's close request, as a close button sends it.
    void sendCloseRequest() {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
        XSendEvent(x_, window_, False, NoEventMask, &event);
        XFlush(x_);
    }

    // A left click at window pixel (x, y), origin top left.
    void click(int x, int y) {
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(x_, window_, DefaultRootWindow(x_), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(x_, DefaultScreen(x_), rootX, rootY, 0);
        XTestFakeButtonEvent(x_, 1, True, 0);
        XTestFakeButtonEvent(x_, 1, False, 0);
        XFlush(x_);
    }

    static inline Display* x_ = nullptr;
    Window window_ = 0;
    engine::EAGLView* view_ = nullptr;
};

}  // namespace enginetest
