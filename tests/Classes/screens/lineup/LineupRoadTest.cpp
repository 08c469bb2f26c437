// The line-up roads on the real hub, with the real character controller answering scripted
// replies: the main screen's chosen member kept across the detail page and a rebuild of the
// line-up screen, and the strip's plus → the arrangement → "ChangeNpcPosition" → the reply →
// "uiBackPanel" → the line-up screen again on the new member.
#include <gtest/gtest.h>

#include <string>

#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/character/DiziListLayer.h"
#include "Classes/ui/panel/character/NPCInfo.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "Classes/ui/panel/zhenrong/TeamCell.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

class LineupRoadTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        Person* person = PersonManager::getInstance()->getPerson();
        person->clearNpcList();
        person->level = "20";
        for (int i = 1; i <= 3; ++i) {
            seed().companion(std::to_string(100 + i), i == 1 ? "10001" : "10002", std::to_string(i), "15", "0", i == 1);
        }
        seed().companion("201", "10003", "0", "18");
        seed().companion("202", "10004", "0", "16");
        person->updateLineup();
    }
    Person* player() { return PersonManager::getInstance()->getPerson(); }
};

// The main screen's choice is kept: its member cell opens the line-up screen on that member,
// and the detail page opened and closed there, then a rebuild of the screen, keep it.
TEST_F(LineupRoadTest, TheMainScreensChosenMemberIsKept) {
    auto* home = screenstest::switchTo<MainInterface>(PanelType_Interface);
    ASSERT_NE(home, nullptr);
    home->onCellSelected(2);
    auto* screen = screenstest::currentPanel<RenwuPanel>();
    ASSERT_NE(screen, nullptr);
    step();
    EXPECT_EQ(screen->getDiziIndex(), 2);
    screen->ccbShowInfo(nullptr);
    auto* page = screenstest::topPopup<NPCInfo>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getRecord()->id, "103");
    page->onCloseButton(nullptr);
    step();
    screenstest::switchTo(PanelType_Interface);
    auto* again = screenstest::switchTo<RenwuPanel>(PanelType_RenWu);
    ASSERT_NE(again, nullptr);
    step();
    EXPECT_EQ(again->getDiziIndex(), 2);
    EXPECT_EQ(std::string(again->getNameLabel()->getString()), player()->findNpcById("103")->name);
}

TEST_F(LineupRoadTest, ThePlusItemAddsAReserveAndTheScreenComesBackOnTheNewMember) {
    screenstest::ReplyScript replies;
    replies.on("ChangeNpcPosition", [](const std::string& command) {
        // "ChangeNpcPosition <id> <position>": the server moves the companion there.
        const size_t first = command.find(' ');
        const size_t second = command.find(' ', first + 1);
        Q7::Protocol::ChangeNpcPosition body;
        body.set_id(std::stoll(command.substr(first + 1, second - first - 1)));
        body.set_position(std::stoi(command.substr(second + 1)));
        return screenstest::reply("ChangeNpcPosition", body);
    });
    GameInfo::getInstance()->setRenwuSubPage("0");
    auto* screen = screenstest::switchTo<RenwuPanel>(PanelType_RenWu);
    ASSERT_NE(screen, nullptr);
    step();
    DiziListLayer* strip = screen->getDiziList();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getMemberCount(), 3);
    // Item 3 is the first open position: its plus opens the arrangement in add mode.
    strip->onItemClick(strip->itemAt(3));
    auto* team = screenstest::currentPanel<TeamPanel>();
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->getMode(), 1);
    step();
    team->selectCandidate(0);
    const std::string chosen = team->getChosenId();
    ASSERT_FALSE(chosen.empty());
    team->callBackOK(nullptr);
    commands().expectSent({"ChangeNpcPosition " + chosen + " 4"});
    step(3);
    EXPECT_EQ(replies.dispatched(), 1u);
    auto* back = screenstest::currentPanel<RenwuPanel>();
    ASSERT_NE(back, nullptr) << "uiBackPanel built the line-up screen again";
    step();
    EXPECT_EQ(back->getDiziIndex(), 3) << "the index the strip kept";
    EXPECT_EQ(back->getDiziList()->getMemberCount(), 4);
    EXPECT_EQ(std::string(back->getNameLabel()->getString()), player()->findNpcById(chosen)->name);
}

}  // namespace
