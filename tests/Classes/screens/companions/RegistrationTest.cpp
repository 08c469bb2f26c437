// The companion screens' registration: it answers true, and a second wiring (tests wire again)
// leaves every registration as it was and still answers true.
#include <gtest/gtest.h>

#include "Classes/AppWiring.h"
#include "Classes/ui/panel/xianyou/CompanionScreens.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

class CompanionRegistrationTest : public screenstest::ScreenFixture {};

TEST_F(CompanionRegistrationTest, TheRegistrationAnswersTrueAndCanRunAgain) {
    EXPECT_TRUE(registerCompanionScreens());
    EXPECT_TRUE(registerCompanionScreens());
    wireGameServices();
    EXPECT_TRUE(registerCompanionScreens());
}

}  // namespace
