// The X11 window surface, run under Xvfb (see CMakeLists.txt).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "tests/support/GLPixels.h"

namespace gl = engine::gl;
using enginetest::Rgba;

namespace {

// Each test gets a fresh 768 by 1024 window surface. x_ and window_ are read from it once in SetUp
// and never closed here, so a test that replaces surface_ must not go on using them.
class X11Window : public ::testing::Test {
protected:
    // Xvfb resets when its last client disconnects and refuses connections meanwhile: a
    // connection of the test's own keeps it up while windows come and go.
    static void SetUpTestSuite() { keepAlive_ = XOpenDisplay(nullptr); }
    static void TearDownTestSuite() {
        // The connection is null when XOpenDisplay failed, and XCloseDisplay must not be given
        // null.
        if (keepAlive_ != nullptr) XCloseDisplay(keepAlive_);
        keepAlive_ = nullptr;
    }

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use surface_
        // without checking it again.
        ASSERT_NE(keepAlive_, nullptr) << "no X display (run under xvfb-run)";
        std::string error;
        surface_ = engine::platform::createWindowSurface(768, 1024, "gl_x11_tests", &error);
        ASSERT_NE(surface_, nullptr) << error;
        x_ = static_cast<Display*>(surface_->nativeDisplay());
        window_ = surface_->nativeWindow();
    }

    static Display* keepAlive_;
    std::unique_ptr<engine::platform::GLSurface> surface_;
    Display* x_ = nullptr;
    Window window_ = 0;
};

Display* X11Window::keepAlive_ = nullptr;

TEST_F(X11Window, IsA768By1024WindowWithTheExactConfigOnADepth24Visual) {
    EXPECT_TRUE(surface_->isWindow());
    EXPECT_TRUE(gl::hasContext());
    engine::platform::GLConfigInfo config = surface_->config();
    EXPECT_EQ(config.red, 8);
    EXPECT_EQ(config.green, 8);
    EXPECT_EQ(config.blue, 8);
    EXPECT_EQ(config.alpha, 8);
    EXPECT_EQ(config.depth, 24);
    EXPECT_EQ(config.stencil, 8);
    EXPECT_EQ(config.samples, 0);
    XWindowAttributes attributes;
    // A zero status means attributes was never filled in, so the test stops before reading it.
    ASSERT_NE(XGetWindowAttributes(x_, window_, &attributes), 0);
    EXPECT_EQ(attributes.width, 768);
    EXPECT_EQ(attributes.height, 1024);
    // This is the window's colour depth, 8 bits each for red, green and blue, not the 24-bit depth
    // buffer checked above.
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_FALSE(surface_->resize(640, 960));  // a window keeps its size
    EXPECT_TRUE(surface_->resize(768, 1024));
}

TEST_F(X11Window, PresentsAFrameThatReadsBackAndReachesTheWindow) {
    const gl::Api& api = gl::api();
    api.glViewport(0, 0, 768, 1024);
    // Each component is a whole number of 255ths, so it lands on an exact byte: 51, 102 and 153,
    // which are 0x33, 0x66 and 0x99 in the check at the end.
    api.glClearColor(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f);
    api.glClear(GL_COLOR_BUFFER_BIT);
    enginetest::Image before;
    // The hook holds a reference to the local image, so it must not run after this test body has
    // returned.
    surface_->setBeforePresentHook([&] { before = enginetest::readPixels(*surface_); });
    surface_->present();
    ASSERT_EQ(before.width, 768);
    ASSERT_EQ(before.height, 1024);
    for (int y : {0, 511, 1023}) {
        for (int x : {0, 383, 767}) enginetest::expectPixelNear(before, x, y, Rgba{51, 102, 153, 255});
    }
    // What the X server shows.
    XSync(x_, False);
    // Reads the single pixel at the window's centre. XGetImage needs a viewable window and returns
    // null on failure.
    XImage* shown = XGetImage(x_, window_, 384, 512, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    unsigned long pixel = XGetPixel(shown, 0, 0);
    XDestroyImage(shown);
    // The mask drops the bits above the three colour bytes, which a depth-24 pixel does not
    // define.
    EXPECT_EQ(pixel & 0xFFFFFFu, 0x336699u);
}

TEST_F(X11Window, DestroyingTheWindowPutsTheNoContextTableBack) {
    surface_.reset();
    EXPECT_FALSE(gl::hasContext());
    // Compares addresses, so the table itself must be back in place, not just one that behaves
    // like it.
    EXPECT_EQ(&gl::api(), &gl::noContextTable());
    std::string error;
    surface_ = engine::platform::createWindowSurface(64, 96, "again", &error);  // a second window works
    ASSERT_NE(surface_, nullptr) << error;
    gl::api().glClearColor(1, 0, 0, 1);
    gl::api().glClear(GL_COLOR_BUFFER_BIT);
    enginetest::expectPixelNear(enginetest::readPixels(*surface_), 10, 10, Rgba{255, 0, 0, 255});
}

}  // namespace
