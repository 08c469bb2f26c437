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
#include "tests/support/GLPixels.h"

namespace engine {
class CCTexture2D;
}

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

// Reads the whole surface of the process (see GLPixels.h).
Image readPixels();

// Draws `texture` over the whole viewport with the "ShaderPositionTexture" program, blending
// off, so that a read-back shows its texels: the texture's first row (the image's top row)
// at the top, its content (max S × max T) stretched over the viewport.  The texture's own
// filtering applies (setAliasTexParameters gives exact texels).  Leaves the program, the
// texture on unit 0 and the position and texture-coordinate arrays set through the engine's
// GL state cache.
void drawTextureFullscreen(engine::CCTexture2D* texture);

// The fixture of every test that needs the context.  SetUp requires the context, gives the
// surface its default size and puts back the GL state tests change (framebuffer 0, full
// viewport, scissor, depth, stencil and blending off, colour mask on, clear colour 0, all
// buffers cleared), then invalidates the engine's GL state cache (which also frees the matrix
// stacks).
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
