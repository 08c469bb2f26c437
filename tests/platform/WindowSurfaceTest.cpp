// Opening a window needs an X display; without one the failure is clear and suggests the
// headless mode.  No X server is contacted successfully here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(WindowSurface, AnUnopenableDisplayFailsWithAHintToRunHeadless) {
    enginetest::ScopedEnv display("DISPLAY", ":4711");  // no server there
    std::string error;
    auto surface = engine::platform::createWindowSurface(64, 96, "title", &error);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(error, "cannot open X display \":4711\" (use --headless to run without a window)");
    EXPECT_FALSE(engine::gl::hasContext());
}

TEST(WindowSurface, BadSizesAreRefusedBeforeAnythingOpens) {
    for (int bad : {0, -3, 20000}) {
        std::string error;
        EXPECT_EQ(engine::platform::createWindowSurface(bad, 10, "t", &error), nullptr);
        EXPECT_THAT(error, testing::HasSubstr("bad window size"));
        EXPECT_EQ(engine::platform::createOffscreenSurface(10, bad, &error), nullptr);
        EXPECT_THAT(error, testing::HasSubstr("bad surface size"));
    }
}

}  // namespace
