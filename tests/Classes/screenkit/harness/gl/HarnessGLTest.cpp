// The screens' harness on the off-screen context: the GL fixture's hub on both screen heights,
// a switched-to panel read back from the frame, taps through the stage and through the touch
// dispatcher, a pop-up's generated picture, and a list dragged frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/HelpPage.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "tests/Classes/screenkit/harness/HarnessClasses.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

using screensharness::HarnessCell;
using screensharness::HarnessPanel;
using screensharness::HarnessPopup;
using screensharness::kHarnessPanelType;

class HarnessGLTest : public screenstest::ScreenGLFixture, public ::testing::WithParamInterface<int> {
protected:
    int stageHeight() const override { return GetParam(); }
    void SetUp() override {
        ScreenGLFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screens = std::make_unique<screensharness::ScopedHarnessScreens>();
    }
    void TearDown() override {
        screens.reset();
        ScreenGLFixture::TearDown();
    }
    std::unique_ptr<screensharness::ScopedHarnessScreens> screens;
};

TEST_P(HarnessGLTest, TheSwitchedToPanelIsDrawnAndTapsReachItsButton) {
    ASSERT_NE(screenstest::currentPanel<MainInterface>(), nullptr) << "the hub starts on its home panel";
    auto* panel = screenstest::switchTo<HarnessPanel>(kHarnessPanelType);
    ASSERT_NE(panel, nullptr);
    step();
    // The panel's block, centred on the panel's origin, read back from the frame.
    const engine::CCPoint centre = panel->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::ccColor4B c = screensharness::kHarnessPanelColour;
    enginetest::expectPixelNear(frame(), static_cast<int>(centre.x), frame().height - 1 - static_cast<int>(centre.y),
                                enginetest::Rgba{c.r, c.g, c.b, 255}, 2);

    // The stage's tap goes in as the platform's touch, at the button's design point.
    const engine::CCPoint button = screenstest::worldCentre(panel->button());
    tap(button.x, button.y);
    commands().expectSent({"HarnessPress"});
    screenstest::hideWaitIndicator();
    screenstest::tapNode(panel->button());
    commands().expectSent({"HarnessPress"});
}

TEST_P(HarnessGLTest, APopUpInTheHostShowsItsButtonAndTakesTheTapBeforeThePanel) {
    auto* panel = screenstest::switchTo<HarnessPanel>(kHarnessPanelType);
    ASSERT_NE(panel, nullptr);
    HarnessPopup* popup = screensharness::openHarnessPopup(7001);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(screenstest::topPopup<HarnessPopup>(), popup);
    step();
    const engine::CCPoint confirm = screenstest::worldCentre(popup->confirm());
    uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(confirm.x) + 60, static_cast<int>(confirm.y),
                                      "bt_normal_anniu.png", 24);
    tap(confirm.x, confirm.y);
    EXPECT_EQ(popup->confirmations, 1);
    commands().expectSent({"HarnessConfirm"});
    // The pop-up swallows what lies outside its buttons: the panel's button under it stays quiet.
    screenstest::hideWaitIndicator();
    const engine::CCPoint button = screenstest::worldCentre(panel->button());
    tap(button.x, button.y);
    commands().expectNothingSent();
}

TEST_P(HarnessGLTest, DraggingTheListFrameByFrameShowsItsLowerRows) {
    auto* panel = screenstest::switchTo<HarnessPanel>(kHarnessPanelType);
    ASSERT_NE(panel, nullptr);
    panel->showNames({"青云", "紫霞", "玄冥", "赤焰", "碧落", "白露"});
    step();
    ASSERT_EQ(screenstest::cellAt<HarnessCell>(panel->host(), 4), nullptr);
    dragList(panel->host(), 150, 5);
    step(30);
    auto* fifth = screenstest::cellAt<HarnessCell>(panel->host(), 4);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->name(), "碧落");
    commands().expectNothingSent();
}

INSTANTIATE_TEST_SUITE_P(Heights, HarnessGLTest, ::testing::Values(960, 1136));

}  // namespace
