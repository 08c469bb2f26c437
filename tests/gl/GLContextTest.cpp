// The surfaceless context, the call table it installs, read-back and the harness itself.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/platform/GL.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/PngWriter.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/PngReader.h"
#include "tests/support/TestSupport.h"

namespace gl = engine::gl;
using enginetest::GLTest;
using enginetest::Image;
using enginetest::Rgba;

namespace {

// Draws known clears through gl::api() and compares what readPixels() returns, so checks of
// drawing, resizing and PNG output rest on computed pixel values and need no reference images. The
// GLContext tests reach the surface through the fixture's surface() and the call table through
// gl::api(), which names whichever table is in force: the driver's, a recorder's or the one for no
// context. The GLHarness tests use plain TEST, without the fixture, because they exercise what
// happens when no context can be had. Hooks, recorders, environment values and injected failures
// are all set for one test and taken back by its end.
class GLContext : public GLTest {};

// EGL treats requested sizes as minimums, so a larger config could come back from a valid request;
// the checks here are therefore for equality.
TEST_F(GLContext, ConfigIsExactly8888Depth24Stencil8WithoutSamples) {
    engine::platform::GLConfigInfo config = surface().config();
    EXPECT_EQ(config.red, 8);
    EXPECT_EQ(config.green, 8);
    EXPECT_EQ(config.blue, 8);
    EXPECT_EQ(config.alpha, 8);
    EXPECT_EQ(config.depth, 24);
    EXPECT_EQ(config.stencil, 8);
    EXPECT_EQ(config.samples, 0);
    EXPECT_FALSE(surface().isWindow());

    // The context agrees with EGL.
    const GLenum names[] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS,
                            GL_DEPTH_BITS, GL_STENCIL_BITS, GL_SAMPLES};
    // Parallel to names: entry i is the answer expected for query i, so both arrays must change
    // together.
    const GLint expected[] = {8, 8, 8, 8, 24, 8, 0};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        // GL leaves the output untouched when a query fails. Starting from -1 keeps a failed
        // GL_SAMPLES query from passing as the expected 0.
        GLint value = -1;
        gl::api().glGetIntegerv(names[i], &value);
        EXPECT_EQ(value, expected[i]) << "query 0x" << std::hex << names[i];
    }
}

TEST_F(GLContext, IsAnOpenGLESContextWithTheRealTable) {
    EXPECT_TRUE(gl::hasContext());
    // Compares addresses: api() returns a reference to the installed table, so this tells which
    // table is in force, not what it contains.
    EXPECT_NE(&gl::api(), &gl::noContextTable());
    const char* version = reinterpret_cast<const char*>(gl::api().glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).rfind("OpenGL ES ", 0), 0u) << version;  // never the number
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLContext, ExtensionEntriesAreLoadedExactlyWhenAdvertised) {
    const char* extensions = reinterpret_cast<const char*>(gl::api().glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    // Padding with spaces lets the first and last names match like the others, and makes the
    // search match whole names. Without it, a longer name that merely begins with the wanted one
    // would count as advertised.
    std::string list = std::string(" ") + extensions + " ";
    auto advertised = [&](const char* name) { return list.find(std::string(" ") + name + " ") != std::string::npos; };
    const gl::Api& api = gl::api();
    // Comparing two booleans fails in both directions: an entry loaded without its extension, and
    // an extension advertised without its entry. The first matters because a loader may return a
    // non-null pointer for a function the driver does not support.
    EXPECT_EQ(api.glGenVertexArraysOES != nullptr, advertised("GL_OES_vertex_array_object"));
    EXPECT_EQ(api.glBindVertexArrayOES != nullptr, advertised("GL_OES_vertex_array_object"));
    EXPECT_EQ(api.glDeleteVertexArraysOES != nullptr, advertised("GL_OES_vertex_array_object"));
    EXPECT_EQ(api.glMapBufferOES != nullptr, advertised("GL_OES_mapbuffer"));
    EXPECT_EQ(api.glUnmapBufferOES != nullptr, advertised("GL_OES_mapbuffer"));
    EXPECT_EQ(api.glDiscardFramebufferEXT != nullptr, advertised("GL_EXT_discard_framebuffer"));

    if (api.glGenVertexArraysOES != nullptr) {  // llvmpipe has it: the entry really works
        GLuint vao = 0;
        api.glGenVertexArraysOES(1, &vao);
        EXPECT_NE(vao, 0u);
        api.glBindVertexArrayOES(vao);
        api.glBindVertexArrayOES(0);
        api.glDeleteVertexArraysOES(1, &vao);
        EXPECT_EQ(api.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(GLContext, ClearReadsBackExactly) {
    // These are 0.2, 0.4 and 0.6, which land on whole 8-bit steps (0.2 × 255 = 51), so the
    // comparison below needs no tolerance.
    gl::api().glClearColor(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f);
    gl::api().glClear(GL_COLOR_BUFFER_BIT);
    Image image = enginetest::readPixels();
    // The size is asserted before the loops, since an empty image would let them finish without
    // checking a pixel.
    ASSERT_EQ(image.width, GLTest::kDefaultWidth);
    ASSERT_EQ(image.height, GLTest::kDefaultHeight);
    const Rgba expected{51, 102, 153, 255};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // ASSERT stops at the first wrong pixel; a wrong clear would otherwise report each of
            // the 64 × 96 = 6144 pixels.
            ASSERT_EQ(image.at(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

TEST_F(GLContext, ReadPixelsIsTopRowFirst) {
    // GL's origin is bottom left: a scissored clear of GL rows 0..9 is the image's last rows.
    const gl::Api& api = gl::api();
    // The whole surface turns blue before the scissor is enabled; the red clear afterwards is cut
    // to the box.
    api.glClearColor(0, 0, 1, 1);
    api.glClear(GL_COLOR_BUFFER_BIT);
    api.glEnable(GL_SCISSOR_TEST);
    api.glScissor(0, 0, 5, 10);
    api.glClearColor(1, 0, 0, 1);
    api.glClear(GL_COLOR_BUFFER_BIT);
    Image image = enginetest::readPixels();
    const Rgba red{255, 0, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    const int h = image.height;
    // With a height of 96, GL rows 0..9 are image rows 95..86. So h - 10 = 86 is the last red row
    // and h - 11 = 85 the first blue one above it, while x = 4 and x = 5 lie on either side of the
    // box's right edge.
    enginetest::expectPixelNear(image, 0, h - 1, red);
    enginetest::expectPixelNear(image, 4, h - 10, red);
    enginetest::expectPixelNear(image, 5, h - 1, blue);
    enginetest::expectPixelNear(image, 0, h - 11, blue);
    enginetest::expectPixelNear(image, 0, 0, blue);
}

TEST_F(GLContext, ResizeKeepsTheContextAndItsObjects) {
    const gl::Api& api = gl::api();
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    ASSERT_NE(texture, 0u);
    resizeSurface(100, 50);
    EXPECT_EQ(surface().width(), 100);
    EXPECT_EQ(surface().height(), 50);
    EXPECT_EQ(api.glIsTexture(texture), GL_FALSE);  // never bound: not yet a texture object
    // glGenTextures only reserves a name; the first bind creates the object, which is why the
    // answer changes from GL_FALSE to GL_TRUE.
    api.glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(api.glIsTexture(texture), GL_TRUE);
    api.glDeleteTextures(1, &texture);
    api.glClearColor(0, 1, 0, 1);
    api.glClear(GL_COLOR_BUFFER_BIT);
    Image image = enginetest::readPixels();
    ASSERT_EQ(image.width, 100);
    ASSERT_EQ(image.height, 50);
    // The last column and row of the 100 × 50 image, so the clear must have covered the new size.
    enginetest::expectPixelNear(image, 99, 49, Rgba{0, 255, 0, 255});
    // A zero or negative size is refused, and the width set by the earlier resize stays.
    EXPECT_FALSE(surface().resize(0, 10));
    EXPECT_FALSE(surface().resize(10, -1));
    EXPECT_EQ(surface().width(), 100);
}

TEST_F(GLContext, PresentRunsTheHookFirstThenFlushes) {
    gl::ScopedRecorder recorder;  // forwards to the context
    std::vector<std::string> seenByHook;
    // Copies the calls recorded so far at the moment the hook runs; comparing this copy with the
    // full list afterwards gives the order of hook and flush.
    surface().setBeforePresentHook([&] { seenByHook = recorder.texts(); });
    gl::api().glClearColor(1, 1, 1, 1);
    surface().present();
    EXPECT_THAT(seenByHook, testing::ElementsAre("glClearColor(1, 1, 1, 1)"));
    EXPECT_THAT(recorder.texts(), testing::ElementsAre("glClearColor(1, 1, 1, 1)", "glFlush()"));
    // The hook refers to locals of this test, so it must not stay installed once they are gone.
    surface().setBeforePresentHook(nullptr);
}

TEST_F(GLContext, RecorderForwardsToTheContext) {
    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    gl::api().glClearColor(0, 0, 0, 1);
    gl::api().glClear(GL_COLOR_BUFFER_BIT);
    GLint viewport[4] = {};
    gl::api().glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], GLTest::kDefaultWidth);  // answered by the driver, not by zeros
    EXPECT_EQ(viewport[3], GLTest::kDefaultHeight);
    // glClearColor, glClear and glGetIntegerv: queries count as well. The count is taken before
    // readPixels() runs, so read-back cannot change it.
    EXPECT_EQ(recorder.count(), 3u);
    enginetest::expectPixelNear(enginetest::readPixels(), 3, 3, Rgba{0, 0, 0, 255});
}

TEST_F(GLContext, ASecondSurfaceIsRefusedWhileOneHoldsTheContext) {
    std::string error;
    auto second = engine::platform::createOffscreenSurface(8, 8, &error);
    EXPECT_EQ(second, nullptr);
    EXPECT_THAT(error, testing::HasSubstr("already holds the context"));
    EXPECT_TRUE(gl::hasContext());
    // Nothing is drawn in this test, so it relies on the surface starting as transparent black;
    // the refused creation must leave those pixels alone.
    enginetest::expectPixelNear(enginetest::readPixels(), 0, 0, Rgba{0, 0, 0, 0});
}

TEST_F(GLContext, ReleasingTheContextPutsTheNoContextTableBack) {
    GLuint texture = 0;
    gl::api().glGenTextures(1, &texture);
    enginetest::withoutGLSurface([&] {
        EXPECT_FALSE(gl::hasContext());
        EXPECT_EQ(&gl::api(), &gl::noContextTable());
        // The counters are compared with this earlier reading, so calls counted before this point
        // do not matter.
        gl::NoContextCalls before = gl::noContextCalls();
        {
            // While this scope lives, a call to the no-context table counts as a late release
            // instead of an unexpected call, so the delete below raises one counter and leaves the
            // other.
            gl::LateReleaseScope releasing;  // an object released after its context
            gl::api().glDeleteTextures(1, &texture);
        }
        EXPECT_EQ(gl::noContextCalls().lateRelease, before.lateRelease + 1);
        EXPECT_EQ(gl::noContextCalls().unexpected, before.unexpected);
    });
    // After the callback a surface must be available again; the clear and read-back that follow
    // show that it draws.
    ASSERT_NE(enginetest::glSurface(), nullptr) << enginetest::glUnavailableReason();
    EXPECT_TRUE(gl::hasContext());
    gl::api().glClearColor(0, 0, 1, 1);
    gl::api().glClear(GL_COLOR_BUFFER_BIT);
    enginetest::expectPixelNear(enginetest::readPixels(), 1, 1, Rgba{0, 0, 255, 255});
}

TEST_F(GLContext, AScreenshotReadsBackEqualToReadPixels) {
    const gl::Api& api = gl::api();
    api.glClearColor(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f);
    api.glClear(GL_COLOR_BUFFER_BIT);
    api.glEnable(GL_SCISSOR_TEST);
    // An off-centre box with unequal sides makes a flipped or transposed image differ from the
    // original.
    api.glScissor(10, 20, 7, 9);
    // 0.5 falls between two 8-bit steps (127.5), but either rounding will do: the file is compared
    // with the pixels read back, not with a constant.
    api.glClearColor(1, 0.5f, 0, 1);
    api.glClear(GL_COLOR_BUFFER_BIT);
    Image image = enginetest::readPixels();
    enginetest::TempDir dir;

    std::string rgba = dir.file("rgba.png");
    ASSERT_TRUE(engine::platform::writePng(rgba, image.rgba.data(), image.width, image.height,
                                           engine::platform::PngFormat::RGBA));
    enginetest::PngImage back;
    std::string error;
    ASSERT_TRUE(enginetest::readPng(rgba, &back, &error)) << error;
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_EQ(back.pixels, image.rgba);

    // The screenshot form: RGB, alpha dropped.
    std::vector<uint8_t> rgb;
    // Copies three bytes of each four; the end pointer is exclusive and stands on the alpha byte.
    // A pixel 51, 102, 153, 255 becomes 51, 102, 153.
    for (size_t i = 0; i < image.rgba.size(); i += 4) rgb.insert(rgb.end(), &image.rgba[i], &image.rgba[i] + 3);
    std::string rgbPath = dir.file("rgb.png");
    ASSERT_TRUE(engine::platform::writePng(rgbPath, rgb.data(), image.width, image.height,
                                           engine::platform::PngFormat::RGB));
    // back still holds the RGBA picture, so the checks below pass only if readPng replaces the
    // earlier contents.
    ASSERT_TRUE(enginetest::readPng(rgbPath, &back, &error)) << error;
    EXPECT_EQ(back.channels, 3);
    EXPECT_EQ(back.pixels, rgb);
}

TEST_F(GLContext, AFailedPixelExpectationSavesTheImage) {
    gl::api().glClearColor(1, 1, 1, 1);
    gl::api().glClear(GL_COLOR_BUFFER_BIT);
    Image image = enginetest::readPixels();
    // Each colour channel differs by 255 - 250 = 5, exactly the tolerance, so the limit is
    // inclusive.
    enginetest::expectPixelNear(image, 2, 2, Rgba{250, 250, 250, 255}, 5);  // within tolerance
    // The macro catches the expected failure and looks for this text within its message, which
    // stops before the path because that varies.
    EXPECT_NONFATAL_FAILURE(enginetest::expectPixelNear(image, 2, 2, Rgba{0, 0, 0, 255}, 4),
                            "pixel (2, 2) is (255, 255, 255, 255), expected (0, 0, 0, 255) within 4; "
                            "image saved as ");
    // Columns run from 0 to 63, so x = 64 is the first one outside; it must be reported as a
    // failure.
    EXPECT_NONFATAL_FAILURE(enginetest::expectPixelNear(image, 64, 0, Rgba{}), "outside the 64x96 image");
    std::string path = enginetest::savePng(image, "GLContext.saved");
    ASSERT_FALSE(path.empty());
    enginetest::PngImage back;
    ASSERT_TRUE(enginetest::readPng(path, &back));
    EXPECT_EQ(back.pixels, image.rgba);
    unlink(path.c_str());
}

// The choice when there is no context: fail under CI=true, skip otherwise.
TEST(GLHarness, NoContextActionFailsOnlyWhenCIIsTrue) {
    struct Case {
        const char* ci;  // null: unset
        enginetest::NoContextAction expected;
    };
    const Case cases[] = {{"true", enginetest::NoContextAction::Fail},
                          {nullptr, enginetest::NoContextAction::Skip},
                          {"false", enginetest::NoContextAction::Skip},
                          {"", enginetest::NoContextAction::Skip}};
    for (const Case& c : cases) {
        // The value lives for one pass of the loop, so each case has its own CI setting in force
        // when noContextAction() reads it. Null needs the separate unset form, as it is not a
        // value to assign.
        auto env = c.ci ? enginetest::ScopedEnv("CI", c.ci) : enginetest::ScopedEnv::unset("CI");
        EXPECT_EQ(enginetest::noContextAction(), c.expected) << (c.ci ? c.ci : "(unset)");
    }
}

TEST(GLHarness, AnInjectedFailureFailsTheTestUnderCI) {
    // Set before requireGLContext() is called, which would otherwise have to choose between
    // skipping and failing by the CI value of the machine.
    enginetest::ScopedEnv ci("CI", "true");
    enginetest::ScopedInjectedGLFailure failure("no GPU today");
    EXPECT_EQ(enginetest::glSurface(), nullptr);
    EXPECT_EQ(enginetest::glUnavailableReason(), "injected failure: no GPU today");
    // EXPECT_FATAL_FAILURE runs its statement inside a static function, so the statement cannot
    // use this test's local variables; the two scoped objects above act on it through shared state
    // instead.
    EXPECT_FATAL_FAILURE(enginetest::requireGLContext(),
                         "GL context unavailable with CI=true: injected failure: no GPU today");
}

}  // namespace
