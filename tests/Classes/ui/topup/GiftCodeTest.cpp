// The gift-code pop-up without a GL context: the codes it sends and refuses, the results it
// hears through the character controller, awards granted once whether or not it is open, and
// a close that lets go of everything before the panel goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/Settings/CDKeyPanel.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/layers/CCMenu.h"
#include "extensions/editbox/CCEditBox.h"
#include "tests/Classes/ui/topup/TopupTestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

Q7::Protocol::UseActivationCode answer(int result, int awards) {
    Q7::Protocol::UseActivationCode out;
    out.set_result(static_cast<Q7::Protocol::UseActivationCodeResult>(result));
    for (int i = 0; i < awards; ++i) *out.add_awardlist() = modeltest::award(7, 40013 + 3 * i, 2);
    return out;
}

class GiftCode : public screenstest::ScreenFixture {
protected:
    // The panel as the settings pop-up opens it.
    CDKeyPanel* open() {
        auto* panel = dynamic_cast<CDKeyPanel*>(HomeLoaders::openTip("CDKeyPanel", "CDKeyPanel", true));
        step();
        return panel;
    }
    CDKeyPanel* shown() { return screenstest::topPopup<CDKeyPanel>(); }
    void type(CDKeyPanel* panel, const std::string& text) { panel->getEditBox()->setText(text.c_str()); }
    engine::CCMenuItem* button(CDKeyPanel* panel, int kind) { return panel->getInfo()->getButton(kind); }
};

TEST_F(GiftCode, TheSettingsOpenItWithItsBoxAndButtons) {
    CDKeyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getEditBox(), nullptr);
    EXPECT_EQ(panel->getEditBox()->getMaxLength(), 20);
    // The box lies on the plate at the pop-up's middle, where a finger finds it.
    const engine::CCPoint corner = panel->getEditBox()->convertToWorldSpace(engine::CCPoint(0, 0));
    EXPECT_NEAR(corner.x, 206, 1);
    EXPECT_NEAR(corner.y, 482, 1);
    EXPECT_FALSE(button(panel, 3)->isVisible()) << "no close button";
    EXPECT_TRUE(button(panel, 0)->isVisible());
    EXPECT_TRUE(button(panel, 2)->isVisible());
}

TEST_F(GiftCode, OnlyLettersAndDigitsAreSent) {
    struct Row {
        std::string code;
        bool sent;
    };
    const std::vector<Row> rows = {
        {"", false},
        {"ABC123", true},
        {"abcdefghij0123456789", true},   // 20 characters
        {"abcdefghij01234567890", false}, // 21
        {"AB C", false},
        {" ABC", false},
        {"tbqzf:jexwuxx", false},
        {"abc\n", false},
        {"码123", false},
        {"ABC;Speak", false},
    };
    // A NUL inside never reaches the box's text, but the check refuses it all the same.
    EXPECT_FALSE(CDKeyPanel::isValidCode(std::string("AB\0C", 4)));
    CDKeyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(CDKeyPanel::isValidCode(r.code), r.sent);
        type(panel, r.code);
        EXPECT_TRUE(screenstest::press(button(panel, 2)));
        if (r.sent) {
            commands().expectSent({"UseActivationCode " + r.code});
            boxes().expectNoToast();
            screenstest::hideWaitIndicator();
        } else {
            commands().expectNothingSent();
            boxes().expectToast(395);
        }
    }
}

TEST_F(GiftCode, ResultsOneToFourKeepThePanelAndTheCodeAndASecondSubmitSendsAgain) {
    CDKeyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    const int toasts[] = {3, 573, 282, 247};
    for (int result = 1; result <= 4; ++result) {
        SCOPED_TRACE(result);
        type(panel, "ABC123");
        EXPECT_TRUE(screenstest::press(button(panel, 2)));
        commands().expectSent({"UseActivationCode ABC123"});
        gametest::dispatch("UseActivationCode", answer(result, 0));
        step();
        boxes().expectToast(toasts[result - 1]);
        EXPECT_EQ(shown(), panel);
        EXPECT_STREQ(panel->getEditBox()->getText(), "ABC123");
    }
    // A result the client does not know: refused by the controller, nothing here.
    gametest::dispatchBytes("UseActivationCode", std::string("\x08\x07", 2));
    step();
    boxes().expectNoToast();
    EXPECT_EQ(shown(), panel);
}

TEST_F(GiftCode, AnAcceptedCodesAwardsAreGrantedOnceWithThePanelOpen) {
    modeltest::NotificationRecorder posts({"UIGetAwardRemind"});
    CDKeyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    type(panel, "ABC123");
    EXPECT_TRUE(screenstest::press(button(panel, 2)));
    gametest::dispatch("UseActivationCode", answer(0, 2));
    step();
    boxes().expectToast(97);
    ASSERT_EQ(posts.entries().size(), 1u) << "granted once, by the controller";
    auto* granted = dynamic_cast<engine::CCArray*>(posts.entries()[0].object);
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->count(), 2u);
    EXPECT_EQ(screenstest::topPopup<CDKeyPanel>(), nullptr);
}

TEST_F(GiftCode, AnAnswerAfterThePanelClosedStillGrantsItsAwards) {
    modeltest::NotificationRecorder posts({"UIGetAwardRemind"});
    CDKeyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    type(panel, "ABC123");
    EXPECT_TRUE(screenstest::press(button(panel, 2)));
    EXPECT_TRUE(screenstest::press(button(panel, 0)));  // closed before the answer
    step();
    EXPECT_EQ(screenstest::topPopup<CDKeyPanel>(), nullptr);
    gametest::dispatch("UseActivationCode", answer(0, 2));
    step();
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(dynamic_cast<engine::CCArray*>(posts.entries()[0].object)->count(), 2u);
    boxes().expectNoToast();
}

// The host holds the only reference: the close lets go of the touch registration and the
// children while the panel still exists (ASan would see a use after free otherwise).
TEST_F(GiftCode, ClosingWhenTheHostHoldsTheOnlyReference) {
    CDKeyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    topuptest::drainPool();
    ASSERT_EQ(panel->retainCount(), 1u);
    panel->closePanel(nullptr);
    step();
    EXPECT_EQ(screenstest::topPopup<CDKeyPanel>(), nullptr);
}

TEST_F(GiftCode, Priorities) {
    CDKeyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->setLayerPriority(-3000);
    EXPECT_EQ(panel->getTouchPriority(), -3000);
    EXPECT_EQ(panel->getEditBox()->getTouchPriority(), -3002);
    EXPECT_EQ(panel->getInfo()->getTouchPriority(), -3001);
}

}  // namespace
