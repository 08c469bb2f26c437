// The social screens' registrations, their classes against their scene files' contracts, and
// the private texts: a mail's content and a chat line never reach a log line on their way from
// the screen to the connection.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Classes/HubRegistry.h"
#include "Classes/framework/uiControl/KeTextFieldTTF.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/panel/chat/ChatCell.h"
#include "Classes/ui/panel/chat/ChatPanel.h"
#include "Classes/ui/panel/chat/ChatSubInfo.h"
#include "Classes/ui/panel/friends/FriendPanel.h"
#include "Classes/ui/panel/friends/FriendSubInfo.h"
#include "Classes/ui/panel/friends/FriendsCell.h"
#include "Classes/ui/panel/mail/MailCell.h"
#include "Classes/ui/panel/mail/MailPanel.h"
#include "Classes/ui/panel/mail/SendMailPanel.h"
#include "Classes/ui/panel/mail/SocialScreens.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "tests/Classes/ui/social/SocialTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

class SocialWiring : public screenstest::ScreenFixture {};

TEST_F(SocialWiring, RegistersThePanelsThePopupAndTheCellsAndAgainWithoutComplaint) {
    for (int type : {PanelType_Mail, PanelType_Friend, PanelType_Chat}) EXPECT_TRUE(HubRegistry::hasPanel(type)) << type;
    EXPECT_TRUE(HubRegistry::hasPopup(PopupKind::MailWriter));
    for (int kind : {7, 9, 31}) EXPECT_TRUE(ToolkitRegistry::hasCellKind(kind)) << kind;
    EXPECT_FALSE(ToolkitRegistry::hasCellKind(24)) << "no screen lists it";
    // The checks above have passed already, so the screens are registered before this call;
    // registering them again must still report success.
    EXPECT_TRUE(registerSocialScreens());
    // The registrations agree with the hub's build table: made by create().
    for (int type : {PanelType_Mail, PanelType_Friend, PanelType_Chat}) {
        EXPECT_EQ(HubRegistry::buildRow(type).kind, PanelBuild::Create) << type;
    }
    EXPECT_STREQ(HubRegistry::popupFile(PopupKind::MailWriter), "SendMailPanel");
    EXPECT_TRUE(HubRegistry::popupWithCommonFrame(PopupKind::MailWriter));
}

TEST_F(SocialWiring, TheHubShowsTheThreeScreensWithoutItsNoPanelToast) {
    EXPECT_NE(screenstest::switchTo<MailPanel>(PanelType_Mail), nullptr);
    EXPECT_NE(screenstest::switchTo<FriendPanel>(PanelType_Friend), nullptr);
    EXPECT_NE(screenstest::switchTo<ChatPanel>(PanelType_Chat), nullptr);
    // Read once after all three switches, so a toast raised by any of them is found here.
    for (const std::string& toast : boxes().toasts()) EXPECT_NE(toast, LangMgr::getInstance()->getText(577));
}

TEST_F(SocialWiring, EachClassBindsItsScenesContract) {
    screenstest::expectBindsContract<MailCellLoader>("MailCell");
    screenstest::expectBindsContract<FriendsCellLoader>("FriendsCell");
    screenstest::expectBindsContract<FriendSubInfoLoader>("FriendSubInfo");
    // The chat's pop-up uses the friends' scene file, so a change to the names in that scene has
    // to suit both loaders.
    screenstest::expectBindsContract<ChatSubInfoLoader>("FriendSubInfo");
    screenstest::expectBindsContract<ChatCellLoader>("ChatCell");
}

// ---- Private texts ----

class PrivateTexts : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function; without this check
        // the lines below would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        socialtest::clearSocial();
        // The echo in the test below carries the same id, 1001, so it comes back as the player's
        // own line.
        seed().player("1001", "云中鹤", "45");
    }
    // No captured line holds the typed text, its "|" form, or its words.
    void expectNothingOfItLogged(const enginetest::LogCapture& log) {
        // The word boundaries let names such as "getText" or "context" pass; only "text" standing
        // alone counts as a leak.
        const std::regex word("\\btext\\b");
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("秘密"), std::string::npos) << line;
            EXPECT_EQ(line.find("秘密|text"), std::string::npos) << line;
            EXPECT_FALSE(std::regex_search(line, word)) << line;
        }
    }
};

TEST_F(PrivateTexts, AChatLineIsNotLoggedOnItsWayOutNorWhenItComesBack) {
    // Starts before the panel is opened, so the lines logged by opening, typing, sending and
    // receiving are all captured.
    enginetest::LogCapture log;
    ChatPanel* panel = screenstest::switchTo<ChatPanel>(PanelType_Chat);
    ASSERT_NE(panel, nullptr);
    step();
    gametest::RecordingDialogs dialogs;
    EXPECT_TRUE(screenstest::press(panel->getSpeakButton()));
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    dialogs.press(0, 1, "秘密 text");
    // The blank typed by the player travels as "|", since blanks separate a command's arguments.
    // The check for leaks therefore looks for both forms.
    commands().expectSent({"Speak 秘密|text"});
    // The server's echo of it, shown in the list.
    const screenreplies::Reply echo = socialtest::speakReply(1001, "云中鹤", "秘密 text");
    controllerprobe::dispatch(echo.name.c_str(), echo.body.data(), echo.body.size());
    step(2);
    // The same text once more as a line on channel 4, put straight into the model, so that drawing
    // a line of another speaker is covered too.
    seed().speak(4, "1", "天机阁", "秘密 text");
    panel->showTab(0);
    step();
    expectNothingOfItLogged(log);
}

}  // namespace
