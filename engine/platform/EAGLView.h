#pragma once
// The platform view: the GL surface the engine draws on, the platform's touches and key
// events, and the keyboard state that text input relies on.  On Linux the surface is an
// offscreen pbuffer (headless) or an X11 window; a detached view has a size but no surface
// (GL-free tests).
//
// The last view created is the shared view (sharedEGLView).  Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
namespace platform {
class GLSurface;
}

// A text field of the edit box as the view sees it: the view asks the first registered one
// that is first responder to resign when a touch begins while the keyboard is shown.
class PlatformTextField {
public:
    virtual ~PlatformTextField() = default;
    virtual bool isFirstResponder() = 0;
    virtual void resignFirstResponder() = 0;
};

// What the text-input side does with keyboard requests.  Without a host the keyboard is
// "shown" exactly while requested.
struct KeyboardHost {
    // Receives the requested state (CCEGLView::setIMEKeyboardState); the host decides and
    // reports through EAGLView::setKeyboardShown.
    std::function<void(bool open)> setIMEKeyboardState;
    // Another edit box was clicked while the keyboard is up.
    std::function<void()> anotherEditBeClicked;
};

// An X11 key event as the view hands it on.
struct KeyEvent {
    bool pressed = false;
    unsigned int keycode = 0;
    unsigned long keysym = 0;
    unsigned int state = 0;
    char text[16] = {};  // UTF-8 of the key, NUL-terminated ("" for none)
};

class EAGLView {
public:
    // A batch of touches holds at most this many entries; more are cut.
    static constexpr int kMaxTouchesPerBatch = 10;

    // A view over a surface it owns.
    static EAGLView* createWithSurface(std::unique_ptr<platform::GLSurface> surface);
    // A view over a surface owned by someone else (the test harness's).
    static EAGLView* createOverSurface(platform::GLSurface* surface);
    // A view of the given frame size without a surface: swapBuffers does nothing.
    static EAGLView* createDetached(int width, int height);
    // The shared view, or null.
    static EAGLView* sharedEGLView();
    // Deletes the shared view (and its surface when owned).
    static void destroySharedView();

    ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // Size in pixels.
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    float contentScaleFactor() const { return 1.0f; }
    platform::GLSurface* surface() const { return surface_; }

    // Presents the frame (the surface's before-present hook runs first).
    void swapBuffers();
    // The view leaves the screen (the window is unmapped); the surface stays valid.
    void removeFromSuperview();
    // Nothing to lay out: the surface keeps its size.
    void setNeedsLayout() {}

    // Platform touches: ids and positions in frame pixels (origin top left).  While the
    // keyboard is shown a began batch instead resigns the first registered text field that
    // is first responder, and no batch reaches the engine.
    void touchesBegan(int n, const int ids[], const float xs[], const float ys[]);
    void touchesMoved(int n, const int ids[], const float xs[], const float ys[]);
    void touchesEnded(int n, const int ids[], const float xs[], const float ys[]);
    void touchesCancelled(int n, const int ids[], const float xs[], const float ys[]);

    // Keyboard.
    bool isKeyboardShown() const { return keyboardShown_; }
    void setKeyboardShown(bool shown) { keyboardShown_ = shown; }
    void becomeFirstResponder();
    void resignFirstResponder();
    // Recorded only: nothing slides on a desktop.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    float lastKeyboardMoveDuration() const { return lastMoveDuration_; }
    float lastKeyboardMoveDistance() const { return lastMoveDistance_; }
    void doAnimationWhenAnotherEditBeClicked();
    void addTextField(PlatformTextField* field);
    void removeTextField(PlatformTextField* field);

    static void setKeyboardHost(KeyboardHost host);
    // Receives X11 key events (default: ignored).
    static void setKeyEventHook(std::function<void(const KeyEvent&)> hook);
    // The installed hook (empty when none).
    static const std::function<void(const KeyEvent&)>& keyEventHook();
    // Sees every X event (an XEvent*) before the view handles it; answering true consumes
    // it.  The text input bridge filters events through the input method here.  An empty
    // function removes it.
    using XEventFilter = std::function<bool(void* xevent)>;
    static void setXEventFilter(XEventFilter filter);

    // Window events.  handlePendingEvents handles everything the X connection holds: mouse
    // button 1 becomes touches (id 1), unmapping and mapping become the background and
    // foreground callbacks of the application, WM_DELETE_WINDOW ends the director.
    // waitForEvents handles pending events, then waits on the connection until the frame
    // clock reaches the deadline or an event arrives (the frame driver's wait hook).  Both do
    // nothing without a window.
    void handlePendingEvents();
    void waitForEvents(int64_t deadlineMicros);

private:
    EAGLView(platform::GLSurface* surface, bool owned, int width, int height);
    void flushPendingMotion();
    void handleEvent(void* event);

    platform::GLSurface* surface_ = nullptr;
    bool ownsSurface_ = false;
    int width_ = 0;
    int height_ = 0;
    bool keyboardShown_ = false;
    float lastMoveDuration_ = 0.0f;
    float lastMoveDistance_ = 0.0f;
    std::vector<PlatformTextField*> textFields_;
    // Mouse state.
    bool buttonDown_ = false;
    bool motionPending_ = false;
    float motionX_ = 0.0f;
    float motionY_ = 0.0f;
    bool unmapped_ = false;
    unsigned long deleteAtom_ = 0;
};

}  // namespace engine
