// The headless surface: Mesa's surfaceless EGL platform with a pbuffer of the frame size.
#include <memory>

#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/linux/EGLPlatform.h"

namespace engine {
namespace platform {
namespace {

// Surfaces are bigger than this only by mistake (and EGL would fail anyway).
constexpr int kMaxSide = 16384;

// Both sides must lie in 1 to kMaxSide inclusive: 16384x1 passes, while 0x480 fails with "bad
// surface size 0x480". error may be null, in which case only the result tells.
bool validSize(int width, int height, std::string* error) {
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) return true;
    if (error != nullptr) {
        *error = "bad surface size " + std::to_string(width) + "x" + std::to_string(height);
    }
    return false;
}

// Owns one EGL display reference, context and pbuffer. open() fills the members step by step and
// cleans up nothing itself; the destructor copes with whatever subset was reached.
class OffscreenSurface : public GLSurface {
public:
    OffscreenSurface() = default;

    ~OffscreenSurface() override {
        // Only a surface that installed the GL table may take it away. One whose open() was
        // refused because another surface holds the context must leave that surface's table alone.
        if (ownsTable_) gl::installNoContextTable();
        if (display_ == EGL_NO_DISPLAY) return;
        // The context is unbound first because EGL puts off destroying a context or surface that
        // is still current. The display goes last, as the destroy calls need it.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        egl::releaseDisplay(display_);
    }

    bool open(int width, int height, std::string* error) {
        if (!validSize(width, height, error)) return false;
        // Checked before anything is acquired, so a refused second surface does not disturb the
        // current one.
        if (gl::hasContext()) {
            if (error != nullptr) *error = "another GL surface already holds the context";
            return false;
        }
        display_ = egl::acquireDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, error);
        if (display_ == EGL_NO_DISPLAY) return false;
        if (!egl::chooseExactConfig(display_, EGL_PBUFFER_BIT, nullptr, &config_, error)) return false;
        context_ = egl::createContext(display_, config_, error);
        if (context_ == EGL_NO_CONTEXT) return false;
        surface_ = makePbuffer(width, height, error);
        if (surface_ == EGL_NO_SURFACE) return false;
        if (!egl::makeCurrentAndInstallTable(display_, surface_, context_, error)) return false;
        // Set only once the table is installed, and the size is recorded after it, so width() and
        // height() stay 0 on a surface that failed to open.
        ownsTable_ = true;
        width_ = width;
        height_ = height;
        return true;
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool isWindow() const override { return false; }
    GLConfigInfo config() const override { return egl::describeConfig(display_, config_); }

    // Swaps the pbuffer under the same context, so textures and other GL objects survive, but the
    // new pbuffer does not inherit the old picture. An unchanged size returns early and keeps the
    // contents.
    bool resize(int width, int height) override {
        if (width == width_ && height == height_) return true;
        std::string error;
        if (!validSize(width, height, &error)) return false;
        // The replacement is made and bound before the old pbuffer is destroyed. If either step
        // fails, the old surface and the recorded size remain in use. The error text is dropped,
        // since resize reports only success or failure.
        EGLSurface replacement = makePbuffer(width, height, &error);
        if (replacement == EGL_NO_SURFACE) return false;
        if (eglMakeCurrent(display_, replacement, replacement, context_) != EGL_TRUE) {
            eglDestroySurface(display_, replacement);
            return false;
        }
        eglDestroySurface(display_, surface_);
        surface_ = replacement;
        width_ = width;
        height_ = height;
        return true;
    }

protected:
    // A pbuffer has no window to swap to, so presenting only pushes the queued GL commands to the
    // driver.
    void presentFrame() override { gl::api().glFlush(); }

private:
    EGLSurface makePbuffer(int width, int height, std::string* error) {
        // EGL reads name and value pairs up to EGL_NONE; without that terminator it would read
        // past the array.
        const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display_, config_, attributes);
        if (surface == EGL_NO_SURFACE && error != nullptr) {
            *error = "eglCreatePbufferSurface failed: " + egl::lastError();
        }
        return surface;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    int width_ = 0;
    int height_ = 0;
    bool ownsTable_ = false;
};

}  // namespace

std::unique_ptr<GLSurface> createOffscreenSurface(int width, int height, std::string* error) {
    auto surface = std::make_unique<OffscreenSurface>();
    // On failure the unique_ptr destroys the half-opened surface, which releases whatever open()
    // had acquired.
    if (!surface->open(width, height, error)) return nullptr;
    return surface;
}

}  // namespace platform
}  // namespace engine
