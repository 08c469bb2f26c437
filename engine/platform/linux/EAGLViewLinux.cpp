// The platform view on Linux: a GLSurface (pbuffer or X11 window) and the X11 event plumbing.
#include "engine/platform/EAGLView.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "engine/base/CCDirector.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/GLSurface.h"

namespace engine {
namespace {

// The most recently constructed view. Each constructor overwrites it, and a destructor clears it
// only if it still points at the view being destroyed.
EAGLView* g_sharedView = nullptr;
// This host and the two hooks below belong to the process, not to a view: they can be set before a
// view exists and survive its deletion.
KeyboardHost g_keyboardHost;
std::function<void(const KeyEvent&)> g_keyHook;
EAGLView::XEventFilter g_xEventFilter;

// Clamps a caller's touch count to 0..kMaxTouchesPerBatch, the size of the arrays in Batch. A
// count of -3 becomes 0, and touches beyond the limit are dropped.
int cut(int n) {
    return std::min(std::max(n, 0), EAGLView::kMaxTouchesPerBatch);
}

// Copies of the batch (the engine's entries take non-const arrays).
struct Batch {
    int n = 0;
    int ids[EAGLView::kMaxTouchesPerBatch] = {};
    float xs[EAGLView::kMaxTouchesPerBatch] = {};
    float ys[EAGLView::kMaxTouchesPerBatch] = {};
    // The count is clamped before the loop runs, so the copy stays within both limits. One null
    // array makes the whole batch empty; the touch methods then still call the engine, with a
    // count of 0.
    Batch(int count, const int i[], const float x[], const float y[]) : n(cut(count)) {
        if (i == nullptr || x == nullptr || y == nullptr) n = 0;
        for (int k = 0; k < n; ++k) {
            ids[k] = i[k];
            xs[k] = x[k];
            ys[k] = y[k];
        }
    }
};

CCEGLView* engineView() {
    return CCEGLView::sharedOpenGLView();
}

CCApplication* application() {
    // The callbacks need an application; a view used without one (tests) skips them.
    return CCApplication::hasSharedApplication() ? CCApplication::sharedApplication() : nullptr;
}

}  // namespace

EAGLView::EAGLView(platform::GLSurface* surface, bool owned, int width, int height)
    : surface_(surface), ownsSurface_(owned), width_(width), height_(height) {
    g_sharedView = this;
    Display* display = surface_ != nullptr ? static_cast<Display*>(surface_->nativeDisplay()) : nullptr;
    // False asks X to create the atom if it does not exist yet. The ClientMessage case in
    // handleEvent compares against it to recognise a close request.
    if (display != nullptr) deleteAtom_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
}

EAGLView* EAGLView::createWithSurface(std::unique_ptr<platform::GLSurface> surface) {
    if (!surface) return nullptr;
    // Read the size before release(): argument evaluation order is unspecified, so
    // surface->width() inside the call could run on an emptied pointer.
    const int width = surface->width();
    const int height = surface->height();
    return new EAGLView(surface.release(), true, width, height);
}

EAGLView* EAGLView::createOverSurface(platform::GLSurface* surface) {
    if (surface == nullptr) return nullptr;
    // The surface is only borrowed here. The caller keeps ownership and must keep it alive as long
    // as the view, which uses it without further checks than for null.
    return new EAGLView(surface, false, surface->width(), surface->height());
}

EAGLView* EAGLView::createDetached(int width, int height) {
    // Without a surface there is no display: presenting, unmapping and event handling do nothing,
    // and waitForEvents only sleeps on the frame clock.
    return new EAGLView(nullptr, false, width, height);
}

EAGLView* EAGLView::sharedEGLView() {
    return g_sharedView;
}

void EAGLView::destroySharedView() {
    // Deleting null is harmless, so this may be called with no view. The destructor resets the
    // global.
    delete g_sharedView;
}

EAGLView::~EAGLView() {
    if (g_sharedView == this) g_sharedView = nullptr;
    if (ownsSurface_) delete surface_;
}

void EAGLView::swapBuffers() {
    if (surface_ != nullptr) surface_->present();
}

void EAGLView::removeFromSuperview() {
    Display* display = surface_ != nullptr ? static_cast<Display*>(surface_->nativeDisplay()) : nullptr;
    if (display == nullptr) return;
    XUnmapWindow(display, surface_->nativeWindow());
    // Xlib queues requests on the client side, so without the flush the unmap could wait until
    // some later call sends the queue.
    XFlush(display);
}

void EAGLView::touchesBegan(int n, const int ids[], const float xs[], const float ys[]) {
    // While the view's own keyboard flag is set, a new touch does not reach the engine; it only
    // asks the focused field to give up focus. Leaving the loop straight after that call also
    // matters because the field may change textFields_ from inside it, which would invalidate the
    // iterator.
    if (keyboardShown_) {
        for (PlatformTextField* field : textFields_) {
            if (field->isFirstResponder()) {
                field->resignFirstResponder();
                break;
            }
        }
        return;
    }
    Batch batch(n, ids, xs, ys);
    engineView()->handleTouchesBegin(batch.n, batch.ids, batch.xs, batch.ys);
}

void EAGLView::touchesMoved(int n, const int ids[], const float xs[], const float ys[]) {
    if (keyboardShown_) return;
    Batch batch(n, ids, xs, ys);
    engineView()->handleTouchesMove(batch.n, batch.ids, batch.xs, batch.ys);
}

void EAGLView::touchesEnded(int n, const int ids[], const float xs[], const float ys[]) {
    if (keyboardShown_) return;
    Batch batch(n, ids, xs, ys);
    engineView()->handleTouchesEnd(batch.n, batch.ids, batch.xs, batch.ys);
}

void EAGLView::touchesCancelled(int n, const int ids[], const float xs[], const float ys[]) {
    if (keyboardShown_) return;
    Batch batch(n, ids, xs, ys);
    engineView()->handleTouchesCancel(batch.n, batch.ids, batch.xs, batch.ys);
}

void EAGLView::becomeFirstResponder() {
    // With a host callback installed the host handles the keyboard and keyboardShown_ is left
    // alone here, so this call does not hold touches back. Without one, the flag makes the touch
    // methods withhold input from the engine until resignFirstResponder clears it.
    if (g_keyboardHost.setIMEKeyboardState) {
        g_keyboardHost.setIMEKeyboardState(true);
    } else {
        keyboardShown_ = true;
    }
}

void EAGLView::resignFirstResponder() {
    if (g_keyboardHost.setIMEKeyboardState) {
        g_keyboardHost.setIMEKeyboardState(false);
    } else {
        keyboardShown_ = false;
    }
}

void EAGLView::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance) {
    // Nothing is animated; the last request is only recorded.
    lastMoveDuration_ = duration;
    lastMoveDistance_ = distance;
}

void EAGLView::doAnimationWhenAnotherEditBeClicked() {
    if (g_keyboardHost.anotherEditBeClicked) g_keyboardHost.anotherEditBeClicked();
}

void EAGLView::addTextField(PlatformTextField* field) {
    if (field == nullptr) return;
    // Each field is listed once, however often it is added. The list holds plain pointers that
    // touchesBegan dereferences, so a field must be removed before it is destroyed.
    if (std::find(textFields_.begin(), textFields_.end(), field) == textFields_.end()) textFields_.push_back(field);
}

void EAGLView::removeTextField(PlatformTextField* field) {
    textFields_.erase(std::remove(textFields_.begin(), textFields_.end(), field), textFields_.end());
}

void EAGLView::setKeyboardHost(KeyboardHost host) {
    g_keyboardHost = std::move(host);
}

void EAGLView::setKeyEventHook(std::function<void(const KeyEvent&)> hook) {
    g_keyHook = std::move(hook);
}

// Returns a reference to the global itself, so a later setKeyEventHook changes what the holder of
// the reference sees.
const std::function<void(const KeyEvent&)>& EAGLView::keyEventHook() {
    return g_keyHook;
}

void EAGLView::setXEventFilter(XEventFilter filter) {
    // The filter sees each event before handleEvent does, and returning true consumes the event.
    g_xEventFilter = std::move(filter);
}

// ---- X11 events ----

void EAGLView::flushPendingMotion() {
    if (!motionPending_) return;
    // Cleared before the call, so a nested flush from a callback cannot send the same move twice.
    // The mouse is reported as the single touch with id 1.
    motionPending_ = false;
    const int id = 1;
    touchesMoved(1, &id, &motionX_, &motionY_);
}

void EAGLView::handleEvent(void* raw) {
    XEvent& event = *static_cast<XEvent*>(raw);
    const int id = 1;
    switch (event.type) {
        case ButtonPress:
            // Only the left button acts as a finger, and a second press while it is down is
            // ignored, so the engine gets one begin per touch.
            if (event.xbutton.button != Button1 || buttonDown_) break;
            flushPendingMotion();
            buttonDown_ = true;
            {
                float x = static_cast<float>(event.xbutton.x);
                float y = static_cast<float>(event.xbutton.y);
                touchesBegan(1, &id, &x, &y);
            }
            break;
        case MotionNotify:
            if (!buttonDown_) break;
            // Only the last motion before a frame matters.
            motionPending_ = true;
            // Later motions overwrite earlier ones: (10,10), (12,11) and (15,13) before a flush
            // give a single move to (15,13).
            motionX_ = static_cast<float>(event.xmotion.x);
            motionY_ = static_cast<float>(event.xmotion.y);
            break;
        case ButtonRelease:
            if (event.xbutton.button != Button1 || !buttonDown_) break;
            // The held motion must go out before the end; otherwise the engine would get a move
            // for a touch that is already over.
            flushPendingMotion();
            buttonDown_ = false;
            {
                float x = static_cast<float>(event.xbutton.x);
                float y = static_cast<float>(event.xbutton.y);
                touchesEnded(1, &id, &x, &y);
            }
            break;
        case FocusOut:
        case UnmapNotify:
            // Once focus or the window is gone the release may never arrive, so the touch is
            // cancelled now. The held motion is discarded, and clearing buttonDown_ makes a late
            // release a no-op.
            if (buttonDown_) {
                motionPending_ = false;
                buttonDown_ = false;
                float x = motionX_;
                float y = motionY_;
                touchesCancelled(1, &id, &x, &y);
            }
            // unmapped_ pairs the two callbacks: repeated unmaps report the background once, and
            // MapNotify reports the foreground only after an unmap was seen.
            if (event.type == UnmapNotify && !unmapped_) {
                unmapped_ = true;
                if (CCApplication* app = application()) app->applicationDidEnterBackground();
            }
            break;
        case MapNotify:
            if (unmapped_) {
                unmapped_ = false;
                if (CCApplication* app = application()) app->applicationWillEnterForeground();
            }
            break;
        case ClientMessage:
            // A window manager's close request carries the atom in data.l[0]. The zero test keeps
            // an unset atom from matching a message whose first value is 0. Closing only requests
            // the end; nothing is torn down inside the event loop.
            if (deleteAtom_ != 0 && static_cast<unsigned long>(event.xclient.data.l[0]) == deleteAtom_) {
                CCDirectorCaller::requestEnd();
            }
            break;
        case KeyPress:
        case KeyRelease:
            if (g_keyHook) {
                KeyEvent key;
                key.pressed = event.type == KeyPress;
                key.keycode = event.xkey.keycode;
                key.state = event.xkey.state;
                KeySym sym = 0;
                // XLookupString does not terminate the text, so one byte is kept back for the
                // terminator. Keys that produce no text, such as Shift, give length 0 and an empty
                // string.
                int length = XLookupString(&event.xkey, key.text, sizeof key.text - 1, &sym, nullptr);
                key.text[length > 0 ? length : 0] = '\0';
                key.keysym = sym;
                g_keyHook(key);
            }
            break;
        default:
            break;
    }
}

void EAGLView::handlePendingEvents() {
    Display* display = surface_ != nullptr ? static_cast<Display*>(surface_->nativeDisplay()) : nullptr;
    if (display == nullptr) return;
    // The view may be deleted by a callback (the purge runs only inside a frame, so not
    // here); everything it holds stays valid for the loop.
    while (XPending(display) > 0) {
        XEvent event;
        // XNextEvent blocks on an empty queue; the XPending test guarantees that an event is
        // there.
        XNextEvent(display, &event);
        if (g_xEventFilter && g_xEventFilter(&event)) continue;
        handleEvent(&event);
    }
}

void EAGLView::waitForEvents(int64_t deadlineMicros) {
    Display* display = surface_ != nullptr ? static_cast<Display*>(surface_->nativeDisplay()) : nullptr;
    if (display == nullptr) {
        frameClock().sleepUntil(deadlineMicros);
        return;
    }
    // Xlib buffers events: handle what it holds first, or poll could sleep past them.
    handlePendingEvents();
    if (dynamic_cast<MonotonicClock*>(&frameClock()) == nullptr) {
        // A manual clock (fixed steps) moves only when told: jump to the deadline.
        frameClock().sleepUntil(deadlineMicros);
        flushPendingMotion();
        return;
    }
    const int64_t now = frameClock().nowMicros();
    if (now < deadlineMicros) {
        // Rounds up to whole milliseconds: 1500 microseconds left give (1500 + 999) / 1000 = 2.
        // Rounding down would turn the last 400 into a wait of 0 and make the caller spin.
        int64_t waitMs = (deadlineMicros - now + 999) / 1000;
        pollfd fd;
        fd.fd = ConnectionNumber(display);
        fd.events = POLLIN;
        fd.revents = 0;
        // Sleeps until X has data or the time is up, for at most one second. The method can
        // therefore return before the deadline, after events or with a distant deadline, and a
        // caller that needs the full wait must call again.
        int ready = poll(&fd, 1, static_cast<int>(std::min<int64_t>(waitMs, 1000)));
        if (ready > 0) handlePendingEvents();
    }
    // Held motion is delivered only once the deadline is reached. On an earlier return it stays
    // pending, so moves that arrive in between still merge into one.
    if (frameClock().nowMicros() >= deadlineMicros) flushPendingMotion();
}

}  // namespace engine
