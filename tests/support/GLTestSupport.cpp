/*
 * Owns the one GL surface of the test process and decides what a test does without it. An
 * environment registered during static initialisation makes the surface before the first test and
 * releases it after the last. An injected reason takes priority over the real surface, both in the
 * answer and in the explanation. The fixture's SetUp passes the context check first and touches GL
 * only after that.
 */
#include "tests/support/GLTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/platform/GL.h"
#include "engine/shaders/ccGLStateCache.h"

namespace enginetest {
namespace {

std::unique_ptr<engine::platform::GLSurface> g_surface;
std::string g_reason = "the GL environment has not run";
std::string g_injected;

void makeSurface() {
    const char* injected = getenv("ENGINE_TEST_GL_FAILURE");
    // An empty variable counts as unset. With a reason set, g_surface stays null and every later
    // call of makeSurface() ends here too.
    if (injected != nullptr && *injected != '\0') {
        g_reason = std::string("injected failure: ") + injected;
        return;
    }
    std::string error;
    g_surface = engine::platform::createOffscreenSurface(GLTest::kDefaultWidth, GLTest::kDefaultHeight, &error);
    g_reason = g_surface ? std::string() : "no surfaceless EGL context: " + error;
}

class GLEnvironment : public ::testing::Environment {
public:
    void SetUp() override { makeSurface(); }
    void TearDown() override { g_surface.reset(); }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new GLEnvironment);

}  // namespace

engine::platform::GLSurface* glSurface() {
    // Injection only hides the surface; the real one stays alive and is answered again once
    // g_injected is empty.
    if (!g_injected.empty()) return nullptr;
    return g_surface.get();
}

std::string glUnavailableReason() {
    if (!g_injected.empty()) return "injected failure: " + g_injected;
    return g_surface ? std::string() : g_reason;
}

NoContextAction noContextAction() {
    const char* ci = getenv("CI");
    // Only the exact text "true" selects Fail; "1" or "TRUE" gives Skip.
    return ci != nullptr && strcmp(ci, "true") == 0 ? NoContextAction::Fail : NoContextAction::Skip;
}

void requireGLContext() {
    if (glSurface() != nullptr) return;
    if (noContextAction() == NoContextAction::Fail) {
        FAIL() << "GL context unavailable with CI=true: " << glUnavailableReason();
    }
    GTEST_SKIP() << "GL context unavailable: " << glUnavailableReason();
}

void withoutGLSurface(const std::function<void()>& body) {
    g_surface.reset();
    // A successful makeSurface() left the reason empty, so body() needs a new one to report.
    g_reason = "the surface was destroyed by the test";
    body();
    makeSurface();
}

// Keeping the earlier reason lets injections nest: the inner one's end brings back the outer one's
// text.
ScopedInjectedGLFailure::ScopedInjectedGLFailure(const std::string& reason) : previous_(g_injected) {
    g_injected = reason;
}

ScopedInjectedGLFailure::~ScopedInjectedGLFailure() {
    g_injected = previous_;
}

Image readPixels() {
    engine::platform::GLSurface* surface = glSurface();
    if (surface == nullptr) return Image();
    return readPixels(*surface);
}

void GLTest::SetUp() {
    requireGLContext();
    // surface() dereferences glSurface(), so nothing below may run without a context.
    if (IsSkipped() || HasFatalFailure()) return;
    resizeSurface(kDefaultWidth, kDefaultHeight);
    const engine::gl::Api& gl = engine::gl::api();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor test and the write masks, so these are reset before the clear;
    // otherwise pixels of the last test could survive.
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_STENCIL_TEST);
    gl.glDisable(GL_BLEND);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glDepthMask(GL_TRUE);
    gl.glStencilMask(0xFFFFFFFFu);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.glClearDepthf(1.0f);
    gl.glClearStencil(0);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    surface().setBeforePresentHook(nullptr);
    // The state above changed behind the engine's GL state cache.
    engine::ccGLInvalidateStateCache();
}

void GLTest::resizeSurface(int width, int height) {
    ASSERT_TRUE(surface().resize(width, height)) << "cannot resize the GL surface to " << width << "x" << height;
    // GL does not move the viewport when a surface changes size.
    engine::gl::api().glViewport(0, 0, width, height);
}

}  // namespace enginetest
