#pragma once
// The GL test harness.  A test executable that links engine_gl_test_support gets one
// surfaceless EGL context for the whole process, made on the main thread by a GoogleTest
// environment before the first test (a 64×96 pbuffer; a test may resize it).
//
// A test that needs the context derives its fixture from GLTest.  When the context cannot be
// made, the test fails when the environment has CI=true and is skipped with the reason
// otherwise, so a CI machine never passes by skipping.
//
// The frame harness of the director (frame size, design resolution, stepping under a manual
// clock, read-back before the present) builds on GLTest: it resizes the surface, installs a
// before-present hook on glSurface() that calls readPixels(), and resets in SetUp.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/GLSurface.h"

namespace enginetest {

// The process's surface, or null when there is none (see glUnavailableReason).
engine::platform::GLSurface* glSurface();
// Why there is no surface ("" while there is one).
std::string glUnavailableReason();

// What a GL test does without a context: Fail when CI=true, else Skip.
enum class NoContextAction { Fail, Skip };
NoContextAction noContextAction();

// Fails (CI=true) or skips the current test, with the reason, when there is no context.
// Meant for SetUp; the caller returns when IsSkipped() or HasFatalFailure().
void requireGLContext();

// Makes glSurface() answer null with "injected failure: <reason>" while it lives, to test the
// no-context choice.  Setting ENGINE_TEST_GL_FAILURE=<reason> before the process starts does
// the same for the whole run (the environment then makes no context at all).
class ScopedInjectedGLFailure {
public:
    explicit ScopedInjectedGLFailure(const std::string& reason);
    ~ScopedInjectedGLFailure();
    ScopedInjectedGLFailure(const ScopedInjectedGLFailure&) = delete;
    ScopedInjectedGLFailure& operator=(const ScopedInjectedGLFailure&) = delete;

private:
    std::string previous_;
};

// Destroys the process's surface (so the no-context table is back), runs `body`, then makes
// a new default-size surface: for tests of the release path.
void withoutGLSurface(const std::function<void()>& body);

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);

// RGBA pixels, rows top first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // (x, y) from the top left.
    Rgba at(int x, int y) const;
};

// Reads the whole current surface (glReadPixels, then rows flipped to top first).
Image readPixels();

// Expects the pixel at (x, y) (top left origin) within `tolerance` of `expected` in every
// channel.  On the first failure of a test the image is saved with savePng and its path
// is part of the failure message.
void expectPixelNear(const Image& image, int x, int y, Rgba expected, int tolerance = 0,
                     const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Saves the image as <build>/tests/artifacts/<name>.png; an empty name uses the current
// test's name.  Answers the path, or "" when it could not be written.
std::string savePng(const Image& image, const std::string& name = std::string());

// The fixture of every test that needs the context.  SetUp requires the context, gives the
// surface its default size and puts back the GL state tests change (framebuffer 0, full
// viewport, scissor, depth, stencil and blending off, colour mask on, clear colour 0, all
// buffers cleared).
class GLTest : public ::testing::Test {
public:
    static constexpr int kDefaultWidth = 64;
    static constexpr int kDefaultHeight = 96;

protected:
    void SetUp() override;
    engine::platform::GLSurface& surface() { return *glSurface(); }
    // Resizes the surface (and the viewport); fails the test when it cannot.
    void resizeSurface(int width, int height);
};

}  // namespace enginetest
