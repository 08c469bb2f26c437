// The companion screens drawn on the off-screen context.
#include <gtest/gtest.h>

#include "Classes/ui/panel/xianyou/CompanionScreens.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

class CompanionsGLTest : public screenstest::ScreenGLFixture {};

TEST_F(CompanionsGLTest, TheWiredHubStillDraws) {
    ASSERT_TRUE(registerCompanionScreens());
    step(2);
    bool drawn = false;
    for (int y = 0; y < frame().height && !drawn; y += 16) {
        for (int x = 0; x < frame().width && !drawn; x += 16) {
            const enginetest::Rgba c = frame().at(x, y);
            drawn = c.r != 0 || c.g != 0 || c.b != 0;
        }
    }
    EXPECT_TRUE(drawn) << "the frame is black";
}

}  // namespace
