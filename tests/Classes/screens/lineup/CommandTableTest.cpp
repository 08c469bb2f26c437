// One table over what the line-up screens send and post: each row builds its screen on the
// real hub from the same player, runs one action and expects exactly these commands and these
// posts (name, and the screen type a "uiChangePanel" carries).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/DiziListLayer.h"
#include "Classes/ui/panel/character/HuashenPanel.h"
#include "Classes/ui/panel/character/NPCInfo.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCMenuItem;
using engine::CCNode;

// The rows share one seeded player, because SetUp runs once for the whole table. A row that
// changes the merit or the items therefore hands that change on to the rows after it. The helpers
// open a screen and then drop what the opening sent and posted, so a row's action is measured
// alone.
class CommandTableTest : public screenstest::ScreenFixture {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the seeding would go on over a hub that was not built.
        if (HasFatalFailure()) return;
        // A test panel in the market's place, so the shop's own requests stay out of the rows.
        HubRegistry::forgetPanel(PanelType_Macket);
        ASSERT_TRUE(hubtest::registerTestPanel(PanelType_Macket));
        Person* person = player();
        // The empty lists make every gear slot on the line-up screen an empty one, which the slot
        // rows rely on: they expect a jump to a list screen.
        person->clearNpcList();
        person->clearEquipList();
        person->clearMagicList();
        person->clearHorseList();
        person->clearItemList();
        person->level = "20";
        person->merit = "1000";
        for (int i = 1; i <= 3; ++i) {
            // Ids 101, 102 and 103 take positions 1, 2 and 3, and only 101 is flagged as the main
            // character. The rearrange row later expects these three ids in this order, followed
            // by five zeros.
            seed().companion(std::to_string(100 + i), i == 1 ? "10001" : "10002", std::to_string(i), "15", "1", i == 1);
        }
        // Position "0" leaves these two outside the line-up, so they are the candidates that the
        // arrangement rows choose from.
        seed().companion("201", "10003", "0", "18").companion("202", "10004", "0", "16");
        // Nine pills and the merit of 1000 let the first transformation rows send their command at
        // once instead of asking a question.
        seed().item("p1", HuashenPanel::kPillItem, "9");
        person->updateLineup();
        NPC* main = person->findNpcById("101");
        // Level 3 is the top for this character: the rows open the transformation at "1" to get
        // EvolveLevel and at "3" to get Evolve.
        main->evoluationLevel = "3";
        main->evoluationTargetId = "10201";
        main->evolveRequiredLevel = "10";
        main->quality = "1";
        main->potential = "0";
        NPC* second = person->findNpcById("102");
        second->quality = "1";
        second->potential = "0";
    }
    Person* player() { return PersonManager::getInstance()->getPerson(); }

    // What the row's set-up sent and posted is not the row's.
    void forgetSetUp() {
        // The pointer is null outside a row's action, so the helpers can also run with no recorder
        // in place.
        if (recorder != nullptr) recorder->clear();
        commands().take();
    }
    // Not owned: it points at the recorder local to the test's loop, and is set just before a
    // row's action and reset right after it.
    modeltest::NotificationRecorder* recorder = nullptr;

    // The sub-page goes into GameInfo before the switch, since the switch itself carries only the
    // panel type. The rows use "1" for the gear slots and the buttons and "0" for the strip.
    RenwuPanel* lineupScreen(const char* index) {
        GameInfo::getInstance()->setRenwuSubPage(index);
        auto* screen = screenstest::switchTo<RenwuPanel>(PanelType_RenWu);
        step();
        forgetSetUp();
        return screen;
    }
    // Position 0 opens the main character and position 1 the first companion after it. The page is
    // opened by a post of "UIShowNPCInfo", a name the row's recorder watches, so forgetSetUp has
    // to run before the row presses anything.
    NPCInfo* detailPage(int position) {
        PersonManager::getInstance()->setInfoMode(0);
        PersonManager::getInstance()->setSelectedPosition(position);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowNPCInfo");
        forgetSetUp();
        return screenstest::topPopup<NPCInfo>();
    }
    // The level is written to the record of 101 before the panel is built, and the panel learns
    // which character to show from the selected id in GameInfo.
    HuashenPanel* transformation(const char* level) {
        player()->findNpcById("101")->evolvelevel = level;
        GameInfo::getInstance()->setSelectedNpcId("101");
        auto* panel = screenstest::switchTo<HuashenPanel>(PanelType_Huashen);
        step();
        forgetSetUp();
        return panel;
    }
    // Mode 0 replaces, 1 adds and 2 rearranges. The index is the zero-based place to replace, so 0
    // ends up as position 1 in the command; the other two modes are opened with -1.
    TeamPanel* arrangement(int mode, int index) {
        auto* team = screenstest::switchTo<TeamPanel>(PanelType_Team);
        if (team == nullptr) return nullptr;
        team->setChangeIndex(index);
        team->setMode(mode);
        step();
        forgetSetUp();
        return team;
    }
    // The holder's child with tag 0 is the menu, and the menu's items are tagged by slot. A child
    // that is not a menu item gives null.
    static CCMenuItem* slot(CCNode* holder, int tag) {
        return dynamic_cast<CCMenuItem*>(holder->getChildByTag(0)->getChildByTag(tag));
    }
};

// The commands and the posts are compared as whole lists, so an extra entry, a missing one or a
// changed order fails the row. An empty list means that nothing may be sent or posted.
struct Row {
    const char* what;
    std::function<void(CommandTableTest&)> action;
    std::vector<std::string> commands;
    std::vector<std::string> posts;  // "name" or "uiChangePanel <type>"
};

TEST_F(CommandTableTest, EachActionSendsAndPostsExactlyItsRow) {
    using T = CommandTableTest;
    // The order of the rows matters where one changes the player: what a transformation row takes
    // away stays away for the rest of the table.
    const std::vector<Row> rows = {
        {"line-up screen: change button", [](T& t) { t.lineupScreen("1")->changePerson(nullptr); }, {},
         {"uiChangePanel 24"}},
        {"line-up screen: empty equipment slot",
         [](T& t) {
             RenwuPanel* s = t.lineupScreen("1");
             s->zhuangbeiS(slot(s->getEquipNode(), 0));
         },
         {}, {"uiChangePanel 26"}},
        {"line-up screen: empty magic weapon slot",
         [](T& t) {
             RenwuPanel* s = t.lineupScreen("1");
             s->wugongS(slot(s->getMagicNode(), 2));
         },
         {}, {"uiChangePanel 27"}},
        {"line-up screen: empty mount slot", [](T& t) { t.lineupScreen("1")->callBackHorseBtn(nullptr); }, {},
         {"uiChangePanel 28"}},
        {"line-up screen: info button", [](T& t) { t.lineupScreen("1")->ccbShowInfo(nullptr); }, {}, {"UIShowNPCInfo"}},
        {"strip: plus item",
         [](T& t) {
             // The three placed companions fill items 0 to 2, so item 3 is the plus.
             DiziListLayer* strip = t.lineupScreen("0")->getDiziList();
             strip->onItemClick(strip->itemAt(3));
         },
         {}, {"uiChangePanel 24"}},
        {"strip: arrangement button",
         [](T& t) {
             // The arrangement button closes the strip, so it is found from the count and not by a
             // fixed index.
             DiziListLayer* strip = t.lineupScreen("0")->getDiziList();
             strip->onItemClick(strip->itemAt(strip->getItemCount() - 1));
         },
         {}, {"uiChangePanel 24"}},
        {"detail page: a companion's left button", [](T& t) { t.detailPage(1)->onLeftButton(nullptr); }, {},
         {"uiChangePanel 24"}},
        {"detail page: the right button", [](T& t) { t.detailPage(1)->onRightButton(nullptr); }, {},
         {"uiChangePanel 20"}},
        {"detail page: the main character's left button", [](T& t) { t.detailPage(0)->onLeftButton(nullptr); }, {},
         {"uiChangePanel 21"}},
        {"transformation: the button below the top level", [](T& t) { t.transformation("1")->callBackRightBtn(nullptr); },
         {"EvolveLevel 101"}, {}},
        {"transformation: the button at the top level", [](T& t) { t.transformation("3")->callBackRightBtn(nullptr); },
         {"Evolve 101"}, {}},
        {"transformation: OK on the merit question",
         [](T& t) {
             // With no merit the first press asks a question instead of sending EvolveLevel, and
             // OK then asks the server for the temple. The merit stays "0" afterwards.
             t.player()->merit = "0";
             HuashenPanel* p = t.transformation("1");
             p->callBackRightBtn(nullptr);
             p->msgBoxCallBackOK(nullptr);
         },
         {"GetCurrentTempleTask"}, {}},
        {"transformation: OK on the pill question",
         [](T& t) {
             // The merit is still "0" from the row before, yet the expected jump to panel 6 is the
             // pill question's answer: a missing pill is asked about ahead of missing merit.
             t.player()->clearItemList();
             HuashenPanel* p = t.transformation("1");
             p->callBackRightBtn(nullptr);
             p->msgBoxCallBackOK(nullptr);
         },
         {}, {"uiChangePanel 6"}},
        {"transformation: the companion's head", [](T& t) { t.transformation("1")->callBackIconBtn(nullptr); }, {},
         {"UIShowNPCInfo"}},
        {"arrangement: add mode's confirm",
         [](T& t) {
             // Candidate 0 is 201. Three positions are filled, so the added companion goes to
             // position 4.
             TeamPanel* team = t.arrangement(1, -1);
             team->selectCandidate(0);
             team->callBackOK(nullptr);
         },
         {"ChangeNpcPosition 201 4"}, {}},
        {"arrangement: replace mode's confirm",
         [](T& t) {
             // Candidate 1 is 202, and change index 0 becomes position 1 in the command.
             TeamPanel* team = t.arrangement(0, 0);
             team->selectCandidate(1);
             team->callBackOK(nullptr);
         },
         {"ChangeNpcPosition 202 1"}, {}},
        {"arrangement: rearrange mode's confirm, unchanged", [](T& t) { t.arrangement(2, -1)->callBackOK(nullptr); },
         {"RearrangeNpc 101 102 103 0 0 0 0 0"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Leaving for the main screen first makes the row's own switch build a new screen, even
        // when the row before used the same panel type.
        screenstest::switchTo(PanelType_Interface);
        step();
        commands().take();
        // No row expects "UI_HuashenOk"; it is watched so that a transformation row fails if the
        // screen posts it.
        modeltest::NotificationRecorder posted({"uiChangePanel", "UIShowNPCInfo", "UI_HuashenOk"});
        recorder = &posted;
        row.action(*this);
        // The recorder dies at the end of this pass, so the helpers must not keep a pointer to it.
        recorder = nullptr;
        std::vector<std::string> posts;
        for (const auto& entry : posted.entries()) {
            auto* type = dynamic_cast<engine::CCInteger*>(entry.object);
            // A CCInteger object is added to the name, so a switch to panel 24 reads
            // "uiChangePanel 24". A post with another object, or with none, is compared by name
            // alone.
            posts.push_back(type != nullptr ? entry.name + " " + std::to_string(type->getValue()) : entry.name);
        }
        EXPECT_EQ(posts, row.posts);
        commands().expectSent(row.commands);
        screenstest::hideWaitIndicator();
        step();
        // Pop-ups opened by the row go with the next.
        while (auto* page = screenstest::topPopup<NPCInfo>()) page->onCloseButton(nullptr);
        step();
    }
}

}  // namespace
