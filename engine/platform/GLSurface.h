#pragma once
// A GL surface with its OpenGL ES 2.0 context: the one place a context is made, made
// current and destroyed.  While a surface lives its context is current on the thread that
// made it (the main thread) and engine::gl::api() is the context's table; destroying it puts
// the no-context table back first.
//
// The configuration is always exactly 8/8/8/8 colour, depth 24, stencil 8, no multisampling.
// Mesa may hand out a newer ES version for a version-2 request: callers rely on ES 2.0 plus
// named extensions only.
#include <functional>
#include <memory>
#include <string>

namespace engine {
namespace platform {

struct GLConfigInfo {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    int depth = 0;
    int stencil = 0;
    int samples = 0;
};

class GLSurface {
public:
    virtual ~GLSurface() = default;
    GLSurface(const GLSurface&) = delete;
    GLSurface& operator=(const GLSurface&) = delete;

    // Size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Whether frames are shown in a window (else an offscreen pbuffer).
    virtual bool isWindow() const = 0;
    // The attributes of the chosen configuration, as EGL reports them.
    virtual GLConfigInfo config() const = 0;
    // Replaces the surface by one of the new size, keeping the context (and every GL object).
    // False, with the old surface still current, when it cannot.
    virtual bool resize(int width, int height) = 0;

    // The window system's handles (X11: the Display* and the Window), for the view's event
    // handling; null and 0 for an offscreen surface.
    virtual void* nativeDisplay() const { return nullptr; }
    virtual unsigned long nativeWindow() const { return 0; }

    // Shows the finished frame: runs the before-present hook (the last moment the frame can
    // be read back), then eglSwapBuffers on a window or glFlush on a pbuffer.
    void present();
    // Installs the hook run at the start of present (empty function: none).
    void setBeforePresentHook(std::function<void()> hook) { beforePresent_ = std::move(hook); }

protected:
    GLSurface() = default;
    virtual void presentFrame() = 0;

private:
    std::function<void()> beforePresent_;
};

// One surface holds the context at a time: creating a second one while another lives fails.
//
// A surfaceless-platform pbuffer of w×h pixels with a current context.  Null when EGL, the
// configuration or the context is unavailable; `error` (when given) receives the reason.
std::unique_ptr<GLSurface> createOffscreenSurface(int width, int height, std::string* error = nullptr);

// An X11 window of w×h pixels (fixed size, titled `title`, WM_DELETE_WINDOW announced, swap
// interval 0) on the display named by DISPLAY, with a current context.  The configuration is
// the exact one above, preferring one whose X visual has depth 24 (a 32-bit visual would
// show through a compositor).  Null with a reason when the display cannot be opened (the
// reason suggests --headless: there is no silent fallback) or EGL fails.
std::unique_ptr<GLSurface> createWindowSurface(int width, int height, const std::string& title,
                                               std::string* error = nullptr);

}  // namespace platform
}  // namespace engine
