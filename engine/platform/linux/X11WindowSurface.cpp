// The windowed surface: an X11 window through EGL's X11 platform.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/linux/EGLPlatform.h"

namespace engine {
namespace platform {
namespace {

constexpr int kMaxSide = 16384;

void setError(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

// Owns the X connection, window, colormap and EGL objects. Members are filled step by step in
// open(), and the destructor releases whichever are set, so a failed open() needs no cleanup of
// its own.
class X11WindowSurface : public GLSurface {
public:
    X11WindowSurface() = default;

    ~X11WindowSurface() override {
        // Only a surface that installed the GL table takes it away. One whose open() failed
        // because another surface held the context must leave that table alone.
        if (ownsTable_) gl::installNoContextTable();
        if (display_ != EGL_NO_DISPLAY) {
            // EGL postpones destroying a context or surface while it is current, so both are
            // unbound first.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
            if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
            egl::releaseDisplay(display_);
        }
        // The X connection goes last, because the EGL display was made from it and the window and
        // colormap are freed through it.
        if (x_ != nullptr) {
            if (window_ != 0) XDestroyWindow(x_, window_);
            if (colormap_ != 0) XFreeColormap(x_, colormap_);
            XCloseDisplay(x_);
        }
    }

    bool open(int width, int height, const std::string& title, std::string* error) {
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
            setError(error, "bad window size " + std::to_string(width) + "x" + std::to_string(height));
            return false;
        }
        if (gl::hasContext()) {
            setError(error, "another GL surface already holds the context");
            return false;
        }
        // Read only for the error message; XOpenDisplay(nullptr) looks up DISPLAY itself.
        const char* name = getenv("DISPLAY");
        x_ = XOpenDisplay(nullptr);
        if (x_ == nullptr) {
            setError(error, std::string("cannot open X display \"") + (name ? name : "") +
                                "\" (use --headless to run without a window)");
            return false;
        }
        display_ = egl::acquireDisplay(EGL_PLATFORM_X11_KHR, x_, error);
        if (display_ == EGL_NO_DISPLAY) return false;
        // Restricts the choice to 24-bit visuals. On a 32-bit visual, a compositor could blend the
        // window with the desktop using the alpha the frame leaves behind.
        auto depth24 = [this](EGLConfig config) { return visualDepth(config) == 24; };
        if (!egl::chooseExactConfig(display_, EGL_WINDOW_BIT, depth24, &config_, error)) return false;
        // The window comes after the configuration, since it must be created with that
        // configuration's X visual for EGL to accept it.
        if (!createWindow(width, height, title, error)) return false;

        context_ = egl::createContext(display_, config_, error);
        if (context_ == EGL_NO_CONTEXT) return false;
        auto createPlatformWindowSurface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
            eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
        if (createPlatformWindowSurface == nullptr) {
            setError(error, "eglCreatePlatformWindowSurfaceEXT is missing");
            return false;
        }
        // The platform extension takes a pointer to the Window, unlike eglCreateWindowSurface,
        // which takes the handle by value.
        surface_ = createPlatformWindowSurface(display_, config_, &window_, nullptr);
        if (surface_ == EGL_NO_SURFACE) {
            setError(error, "eglCreatePlatformWindowSurfaceEXT failed: " + egl::lastError());
            return false;
        }
        if (!egl::makeCurrentAndInstallTable(display_, surface_, context_, error)) return false;
        // Interval 0 means swaps do not wait for the display's refresh. It acts on the current
        // context's surface, so it has to follow the make-current call.
        eglSwapInterval(display_, 0);
        ownsTable_ = true;
        width_ = width;
        height_ = height;
        return true;
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool isWindow() const override { return true; }
    GLConfigInfo config() const override { return egl::describeConfig(display_, config_); }
    void* nativeDisplay() const override { return x_; }
    unsigned long nativeWindow() const override { return window_; }

    // The window keeps the size it was made with.
    bool resize(int width, int height) override { return width == width_ && height == height_; }

protected:
    void presentFrame() override { eglSwapBuffers(display_, surface_); }

private:
    // Answers 0 when the configuration has no X visual, which makes the depth filter in open()
    // reject it.
    int visualDepth(EGLConfig config) {
        EGLint id = 0;
        if (eglGetConfigAttrib(display_, config, EGL_NATIVE_VISUAL_ID, &id) != EGL_TRUE || id == 0) return 0;
        XVisualInfo wanted;
        wanted.visualid = static_cast<VisualID>(id);
        int count = 0;
        XVisualInfo* found = XGetVisualInfo(x_, VisualIDMask, &wanted, &count);
        int depth = found != nullptr && count > 0 ? found[0].depth : 0;
        if (found != nullptr) XFree(found);
        return depth;
    }

    bool createWindow(int width, int height, const std::string& title, std::string* error) {
        EGLint id = 0;
        eglGetConfigAttrib(display_, config_, EGL_NATIVE_VISUAL_ID, &id);
        XVisualInfo wanted;
        wanted.visualid = static_cast<VisualID>(id);
        int count = 0;
        XVisualInfo* visual = XGetVisualInfo(x_, VisualIDMask, &wanted, &count);
        if (visual == nullptr || count == 0) {
            if (visual != nullptr) XFree(visual);
            setError(error, "the chosen EGL configuration has no X visual");
            return false;
        }
        Window root = RootWindow(x_, visual->screen);
        // The visual may differ from the root window's, so the window needs a colormap made for
        // it. The border pixel is set for the same reason: inheriting either from a parent of
        // another depth makes XCreateWindow fail with BadMatch.
        colormap_ = XCreateColormap(x_, root, visual->visual, AllocNone);
        XSetWindowAttributes attributes;
        attributes.colormap = colormap_;
        attributes.background_pixel = 0;
        attributes.border_pixel = 0;
        // StructureNotifyMask is also what delivers the MapNotify awaited below; without it that
        // loop would never end.
        attributes.event_mask = ExposureMask | StructureNotifyMask | FocusChangeMask | ButtonPressMask |
                                ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask;
        window_ = XCreateWindow(x_, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                visual->depth, InputOutput, visual->visual,
                                CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
        XFree(visual);
        if (window_ == 0) {
            setError(error, "XCreateWindow failed");
            return false;
        }
        XSizeHints* hints = XAllocSizeHints();
        if (hints != nullptr) {
            // Equal minimum and maximum sizes ask the window manager to keep the window fixed, in
            // line with resize(), which accepts only the current size.
            hints->flags = PMinSize | PMaxSize;
            hints->min_width = hints->max_width = width;
            hints->min_height = hints->max_height = height;
            XSetWMNormalHints(x_, window_, hints);
            XFree(hints);
        }
        XStoreName(x_, window_, title.c_str());
        // With this protocol a close request arrives as a ClientMessage event; otherwise the
        // window manager may simply cut the X connection.
        Atom deleteWindow = XInternAtom(x_, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(x_, window_, &deleteWindow, 1);
        XMapWindow(x_, window_);
        // Wait until the window is shown, so the first frame is not presented into nothing.
        XEvent event;
        // Blocks until the window is mapped. Structure events that come earlier are taken off the
        // queue here, while input, focus and exposure events stay queued.
        do {
            XWindowEvent(x_, window_, StructureNotifyMask, &event);
        } while (event.type != MapNotify);
        return true;
    }

    Display* x_ = nullptr;
    Window window_ = 0;
    Colormap colormap_ = 0;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    int width_ = 0;
    int height_ = 0;
    // Set once open() has installed the GL function table; tells the destructor to put the
    // no-context table back.
    bool ownsTable_ = false;
};

}  // namespace

// Answers null on failure, with the reason in `error` if given; destroying the half-open surface
// releases what it had acquired.
std::unique_ptr<GLSurface> createWindowSurface(int width, int height, const std::string& title, std::string* error) {
    auto surface = std::make_unique<X11WindowSurface>();
    if (!surface->open(width, height, title, error)) return nullptr;
    return surface;
}

}  // namespace platform
}  // namespace engine
