#include "tests/support/GLTestSupport.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>

#include "engine/platform/GL.h"
#include "engine/platform/PngWriter.h"

namespace enginetest {
namespace {

std::unique_ptr<engine::platform::GLSurface> g_surface;
std::string g_reason = "the GL environment has not run";
std::string g_injected;

void makeSurface() {
    const char* injected = getenv("ENGINE_TEST_GL_FAILURE");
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

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new GLEnvironment);

std::string testName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "image";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return name;
}

// The test during which expectPixelNear last saved its image.
std::string g_savedFor;

}  // namespace

engine::platform::GLSurface* glSurface() {
    if (!g_injected.empty()) return nullptr;
    return g_surface.get();
}

std::string glUnavailableReason() {
    if (!g_injected.empty()) return "injected failure: " + g_injected;
    return g_surface ? std::string() : g_reason;
}

NoContextAction noContextAction() {
    const char* ci = getenv("CI");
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
    g_reason = "the surface was destroyed by the test";
    body();
    makeSurface();
}

ScopedInjectedGLFailure::ScopedInjectedGLFailure(const std::string& reason) : previous_(g_injected) {
    g_injected = reason;
}

ScopedInjectedGLFailure::~ScopedInjectedGLFailure() {
    g_injected = previous_;
}

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

Rgba Image::at(int x, int y) const {
    Rgba c;
    if (x < 0 || y < 0 || x >= width || y >= height) return c;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    c.r = p[0];
    c.g = p[1];
    c.b = p[2];
    c.a = p[3];
    return c;
}

Image readPixels() {
    Image image;
    engine::platform::GLSurface* surface = glSurface();
    if (surface == nullptr) return image;
    image.width = surface->width();
    image.height = surface->height();
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> bottomFirst(row * static_cast<size_t>(image.height));
    const engine::gl::Api& gl = engine::gl::api();
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    image.rgba.resize(bottomFirst.size());
    for (int y = 0; y < image.height; ++y) {
        memcpy(&image.rgba[static_cast<size_t>(y) * row],
               &bottomFirst[static_cast<size_t>(image.height - 1 - y) * row], row);
    }
    return image;
}

void expectPixelNear(const Image& image, int x, int y, Rgba expected, int tolerance, const char* file, int line) {
    std::string problem;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        problem = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                  std::to_string(image.width) + "x" + std::to_string(image.height) + " image";
    } else {
        Rgba actual = image.at(x, y);
        const int diffs[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b,
                              actual.a - expected.a};
        for (int d : diffs) {
            if (d > tolerance || -d > tolerance) {
                std::ostringstream text;
                text << "pixel (" << x << ", " << y << ") is " << actual << ", expected " << expected
                     << " within " << tolerance;
                problem = text.str();
                break;
            }
        }
    }
    if (problem.empty()) return;
    std::string name = testName();
    if (g_savedFor != name) {
        g_savedFor = name;
        std::string path = savePng(image, name);
        problem += path.empty() ? "; the image could not be saved" : "; image saved as " + path;
    }
    ADD_FAILURE_AT(file, line) << problem;
}

std::string savePng(const Image& image, const std::string& name) {
    if (image.width <= 0 || image.height <= 0) return std::string();
    std::string dir = ENGINE_TEST_ARTIFACT_DIR;
    mkdir(dir.c_str(), 0755);
    std::string path = dir + "/" + (name.empty() ? testName() : name) + ".png";
    if (!engine::platform::writePng(path, image.rgba.data(), image.width, image.height,
                                    engine::platform::PngFormat::RGBA)) {
        return std::string();
    }
    return path;
}

void GLTest::SetUp() {
    requireGLContext();
    if (IsSkipped() || HasFatalFailure()) return;
    resizeSurface(kDefaultWidth, kDefaultHeight);
    const engine::gl::Api& gl = engine::gl::api();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
}

void GLTest::resizeSurface(int width, int height) {
    ASSERT_TRUE(surface().resize(width, height)) << "cannot resize the GL surface to " << width << "x" << height;
    engine::gl::api().glViewport(0, 0, width, height);
}

}  // namespace enginetest
