// The companion screen on the real hub: its lists and their orders (companions, souls, the
// transformations with the tutorial's main character first, the recipes on offer with the
// completable ones first), the reduce-rank question, the hand-overs to the advancement,
// transformation, combination and salvation screens with the remembered tab and offset, the
// rebuilds on the controllers' notifications, a place another screen kept and the tutorial hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/bag/BagPanel.h"
#include "Classes/ui/panel/bag/ItemInfo.h"
#include "Classes/ui/panel/character/HuashenPanel.h"
#include "Classes/ui/panel/xianyou/XianyouCell.h"
#include "Classes/ui/panel/xianyou/XianyouHuashenCell.h"
#include "Classes/ui/panel/xianyou/XianyouPanel.h"
#include "engine/base/CCString.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/screens/companions/CompanionTestSupport.h"

namespace {

using companionstest::addCompanion;
using companionstest::addSoul;
using companionstest::idsOf;
using companionstest::player;
using engine::CCNotificationCenter;

// The tests fill the player's companions, souls and recipes before open(), and change them
// afterwards only to see what a notification or a press does with the new state.
class CompanionPanelTest : public companionstest::CompanionFixture {
protected:
    // Switches to the companion screen and runs a step before handing the panel back. The result
    // can be null, so callers assert it, and after a switch to another screen they take a new
    // pointer from a new call instead of keeping the old one.
    XianyouPanel* open() {
        auto* panel = screenstest::switchTo<XianyouPanel>(PanelType_Xianyou);
        step();
        return panel;
    }
    // Selects through the list head, as a tab press would, and steps so the new list is in place
    // on return. The ASSERT leaves only this helper: a missing list head marks the test as failed,
    // but the caller's next lines still run.
    void selectTab(XianyouPanel* panel, int tab) {
        ASSERT_NE(panel->getListHead(), nullptr);
        panel->getListHead()->selectTab(tab, true);
        step();
    }
};

// The keys apply in the order of the test's name. Companion 2 leads because it alone has a
// position other than 0. Then comes 3 with quality 5, then 5 and 4 with quality 3 and equal power,
// where the larger template 10117 goes before 10004, and last 1 with quality 0.
TEST_F(CompanionPanelTest, CompanionsAreOrderedByPositionQualityPowerAndTemplate) {
    addCompanion("1", "10001", "0");
    addCompanion("2", "10002", "2");
    addCompanion("3", "10006", "0");
    addCompanion("4", "10004", "0")->battlepower = "5000";
    addCompanion("5", "10117", "0")->battlepower = "5000";  // quality 3 as 10004, larger template
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getShownTab(), 0);
    EXPECT_EQ(idsOf<NPC>(panel->getNpcList()), (std::vector<std::string>{"2", "3", "5", "4", "1"}));
    ASSERT_NE(screenstest::cellAt<XianyouCell>(panel->getTableLayer(), 0), nullptr);
    EXPECT_EQ(screenstest::cellAt<XianyouCell>(panel->getTableLayer(), 0)->getNpc()->id, "2");
}

// A companion is listed when its transformation level is not 0, its target is not owned and the
// player's level reaches the required one. Each row of the table spoils one condition or stays
// just inside it.
TEST_F(CompanionPanelTest, TransformationsLeaveOutDoneOwnedTargetsAndTooHighLevels) {
    struct Row {
        const char* evolutionLevel;
        const char* target;
        const char* requiredLevel;
        bool listed;
    };
    const Row rows[] = {
        {"0", "0", "0", false},         // cannot be transformed
        {"3", "10002", "0", false},     // the target is owned
        {"3", "10934", "31", false},    // the player is level 30
        {"3", "10934", "30", true},     // an equal level is enough
        {"2", "10005", "0", true},
    };
    // Owning template 10002 is what rules out the second row. The id 900 stays clear of the ids 1
    // to 5 that the loop gives out.
    addCompanion("900", "10002");
    int id = 1;
    for (const Row& row : rows) {
        // Ids count up from 1 in table order, so the companion of rows[k] has the id k + 1; the
        // check below relies on this.
        NPC* npc = addCompanion(std::to_string(id++), "10001");
        npc->evoluationLevel = row.evolutionLevel;
        npc->evoluationTargetId = row.target;
        npc->evolveRequiredLevel = row.requiredLevel;
    }
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> listed = idsOf<NPC>(panel->getHuashenList());
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const bool found = std::find(listed.begin(), listed.end(), std::to_string(k + 1)) != listed.end();
        EXPECT_EQ(found, rows[k].listed);
    }
}

// The three share template, position and grade, so power alone orders them: 3000 - 1000 * id gives
// 2000, 1000 and 0. Companion 3, the main character, is therefore last by the normal order and can
// come first only through the tutorial's rule.
TEST_F(CompanionPanelTest, TheTutorialPutsTheMainCharacterFirstOnTheTransformationTab) {
    for (const char* id : {"1", "2", "3"}) {
        NPC* npc = addCompanion(id, "10001", "0", "0");
        npc->evoluationLevel = "3";
        npc->battlepower = std::to_string(3000 - 1000 * std::stoi(id));
    }
    companionstest::player()->findNpcById("3")->ismain = true;
    {
        XianyouPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(idsOf<NPC>(panel->getHuashenList()).front(), "1") << "outside the tutorial the order holds";
    }
    // Guide mode is switched on while the first panel is still up; the screen is then left and
    // opened again, so that the second list is built with the mode already set.
    GameInfo::getInstance()->setGuideMode(true);
    screenstest::switchTo<CCPanel>(PanelType_Interface);
    step();
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(idsOf<NPC>(panel->getHuashenList()).front(), "3");
}

// Recipes that fail a condition are dropped, and the rest are split into completable and not
// completable with the file order kept inside each part. The arguments after the needed templates
// are the open level, the VIP level and the prerequisite template.
TEST_F(CompanionPanelTest, RecipesOnOfferAndTheCompletableOnesFirst) {
    companionstest::ScopedRecipes recipes;
    // Templates A = 10001, B = 10002.
    recipes.add("1", "10934", {"10001", "10002"});           // A and B
    recipes.add("2", "10003", {"10001", "10001"});           // A twice, one A owned: not completable
    // The single A it needs is owned, so without the check on the target this recipe would stand
    // among the completable ones at the front.
    recipes.add("3", "10002", {"10001"});                    // the target is owned: never offered
    recipes.add("4", "10005", {"10004"}, "30");              // open level equal: offered
    recipes.add("5", "10006", {"10004"}, "31");              // open level above: not offered
    recipes.add("6", "10117", {"10004"}, "0", "1");          // VIP 1 needed, the player has 0
    recipes.add("7", "10200", {"10004"}, "0", "0", "10002"); // prerequisite owned
    recipes.add("8", "10201", {"10004"}, "0", "0", "10003"); // prerequisite missing
    recipes.add("9", "10901", {"10001", "10006"});           // A owned, 10006 not
    addCompanion("1", "10001");
    addCompanion("2", "10002");
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // Completable: 1 (A and B). Then 2, 4, 7, 9 in file order.
    EXPECT_EQ(idsOf<CombineBuddaData>(panel->getCombineList()), (std::vector<std::string>{"1", "2", "4", "7", "9"}));
}

// The number compared with the recipe's needs is how many owned companions have a template the
// recipe names. It must equal the number of needs: for A and B, two As give 2 of 2 and read
// complete, while two As and a B give 3 of 2 and do not.
TEST_F(CompanionPanelTest, HaveCountsOwnedCompanionsNotRequirementSlots) {
    struct Case {
        std::vector<std::string> owned;
        bool first;
    };
    const Case cases[] = {
        {{"10001", "10002"}, true},           // A and B
        {{"10001", "10001"}, true},           // two As for A and B: reads complete
        {{"10001", "10001", "10002"}, false}, // three for two
        {{"10001"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned.size());
        player()->clearNpcList();
        companionstest::ScopedRecipes recipes;
        // Recipe 1 needs a template that no case owns, so it is never completable. Recipe 2 moves
        // ahead of it only when it reads complete itself, which makes the first id of the list the
        // answer to each case.
        recipes.add("1", "10934", {"10005"});
        recipes.add("2", "10006", {"10001", "10002"});
        int id = 1;
        for (const std::string& tpl : c.owned) addCompanion(std::to_string(id++), tpl);
        XianyouPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(idsOf<CombineBuddaData>(panel->getCombineList()).front(), c.first ? "2" : "1");
        // The screen is left before the next pass empties the companions and replaces the recipes
        // its lists were built from.
        screenstest::switchTo<CCPanel>(PanelType_Interface);
        step();
    }
}

// In these cases the top grade is the quality plus two: 5 for quality 3 and 7 for quality 5. Below
// it the row's main button goes straight to the advancement screen; at it the button only asks,
// and the command waits for OK.
TEST_F(CompanionPanelTest, AtTheTopGradeTheRowAsksToLowerTheRankAndOkSendsIt) {
    struct Case {
        const char* templateId;  // quality
        const char* grade;
        bool asks;
    };
    const Case cases[] = {
        {"10004", "5", true},   // quality 3: top at 5
        {"10004", "4", false},
        {"10006", "7", true},   // quality 5: top at 7
        {"10006", "6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateId) + " +" + c.grade);
        player()->clearNpcList();
        addCompanion("77", c.templateId, "1", c.grade);
        XianyouPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        // Recording starts once the screen is open, so the entries hold only what the press below
        // causes.
        modeltest::NotificationRecorder posts({"uiChangePanel"});
        auto* cell = screenstest::cellAt<XianyouCell>(panel->getTableLayer(), 0);
        ASSERT_NE(cell, nullptr);
        // Boxes of an earlier case are dropped, because answer(0, ...) addresses the first box in
        // the record.
        boxes().clear();
        ASSERT_TRUE(screenstest::press(cell->getMainButton()));
        if (c.asks) {
            ASSERT_EQ(boxes().boxTexts(), std::vector<std::string>{LangMgr::getInstance()->getText(425)});
            // While the question is open there is no screen change and, until OK is given, no
            // command. The command then carries the companion's own id 77, not its template.
            EXPECT_TRUE(companionstest::changedTo(posts).empty());
            EXPECT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Ok));
            commands().expectSent({"ReduceActorRank 77"});
        } else {
            EXPECT_TRUE(boxes().boxTexts().empty());
            EXPECT_EQ(companionstest::changedTo(posts), std::vector<int>{PanelType_Advance});
            commands().expectNothingSent();
        }
        screenstest::switchTo<CCPanel>(PanelType_Interface);
        step();
    }
}

// The OK handler is called directly, with no row pressed before it, so there is no companion that
// the answer could belong to.
TEST_F(CompanionPanelTest, OkWithoutACompanionAskedAboutOrForAnotherQuestionSendsNothing) {
    addCompanion("1", "10001");
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->msgBoxCallBackOK(nullptr);
    // The second call answers under a message type other than that of the rank question; it must
    // not send the rank command either.
    panel->setMsgType(3);
    panel->msgBoxCallBackOK(nullptr);
    commands().expectNothingSent();
}

// Tab 4 is a way out to another screen, not a list of this one. If it were stored as the page like
// tab 1, the companion screen would try to open on it the next time, so the remembered page has to
// stay at 1.
TEST_F(CompanionPanelTest, TabFourLeavesForSalvationAndKeepsTheRememberedTab) {
    addCompanion("1", "10001");
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    selectTab(panel, 1);
    EXPECT_EQ(GameInfo::getInstance()->getXianyouPage(), 1);
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    panel->getListHead()->selectTab(4, true);
    step();
    EXPECT_EQ(companionstest::changedTo(posts), std::vector<int>{PanelType_Salvation});
    EXPECT_EQ(GameInfo::getInstance()->getXianyouPage(), 1);
}

// The hint is a label and a back plate, both direct children of the panel that are found by their
// tags. They do not belong to the list, so a tab change has to take both away or they would stay
// over the next tab's rows.
TEST_F(CompanionPanelTest, TheSoulTabShowsItsHintAndOtherTabsRemoveIt) {
    addSoul("501", "10002", "3");
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getChildByTag(XianyouPanel::kHintLabelTag), nullptr);
    selectTab(panel, 1);
    // The cast gives null both for a missing child and for a child of another type, so the ASSERT
    // covers the two cases.
    auto* hint = dynamic_cast<engine::CCLabelTTF*>(panel->getChildByTag(XianyouPanel::kHintLabelTag));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(std::string(hint->getString()), LangMgr::getInstance()->getText(285));
    EXPECT_NE(panel->getChildByTag(XianyouPanel::kHintBackTag), nullptr);
    EXPECT_EQ(panel->getSoulList()->count(), 1u);
    selectTab(panel, 2);
    EXPECT_EQ(panel->getChildByTag(XianyouPanel::kHintLabelTag), nullptr);
    EXPECT_EQ(panel->getChildByTag(XianyouPanel::kHintBackTag), nullptr);
}

// The place is used up by the first return: the reopened screen takes tab and offset from it,
// while later tab changes within that screen begin at the top again.
TEST_F(CompanionPanelTest, AfterTheTransformationScreenTheTabAndOffsetComeBackOnce) {
    for (int k = 1; k <= 12; ++k) {
        NPC* npc = addCompanion(std::to_string(k), "10001", "0");
        npc->evoluationLevel = "3";
        npc->evoluationTargetId = "10934";
        // Distinct powers from 9999 down to 9988 give the twelve rows one fixed order, the same as
        // that of their ids.
        npc->battlepower = std::to_string(10000 - k);
    }
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    selectTab(panel, 2);
    dragList(panel->getTableLayer(), 400, 8);
    // The list gets time to come to rest; an offset read while it still moves could differ from
    // the one kept on leaving.
    step(60);
    const float offset = panel->getTableLayer()->getContentOffset().y;
    // Row 0 has no cell once it is scrolled out of view. Without this check a drag without effect
    // would let the offset comparison below pass trivially.
    ASSERT_EQ(screenstest::cellAt<XianyouHuashenCell>(panel->getTableLayer(), 0), nullptr) << "the drag moved the list";
    // Pressing the row's button would store the selected id; the callback is called directly with
    // no sender here, so the test stores it first.
    GameInfo::getInstance()->setSelectedNpcId("3");
    panel->cellCallBack(XianyouPanel::kCodeHuashen, nullptr);
    step();
    EXPECT_NE(screenstest::currentPanel<HuashenPanel>(), nullptr);
    panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getShownTab(), 2);
    EXPECT_FLOAT_EQ(panel->getTableLayer()->getContentOffset().y, offset);
    selectTab(panel, 0);
    selectTab(panel, 2);
    EXPECT_NE(screenstest::cellAt<XianyouHuashenCell>(panel->getTableLayer(), 0), nullptr)
        << "a later tab starts at the first rows";
}

// The shop's and the bag's item details keep their list's place, and closing them leaves it
// remembered: the companion screen built next shows its first rows, not that place (on its
// taller list an offset of the shop's would show its last rows).
TEST_F(CompanionPanelTest, APlaceAnItemDetailsPopUpKeptDoesNotMoveTheCompanionList) {
    for (int k = 1; k <= 12; ++k) addCompanion(std::to_string(k), "10001")->battlepower = std::to_string(100 + k);
    // The bag branch needs an item the player holds, found by its id 970. The shop branch uses the
    // data of the same template 40006.
    companionstest::addItem("970", "40006", "3");
    for (int from : {PanelType_Macket, PanelType_Package}) {
        SCOPED_TRACE(from);
        screenstest::switchTo(from);
        step();
        // The shop and the bag are different panel classes, so the cast that succeeds tells which
        // of the two is open, and its own callback brings up the details.
        if (auto* shop = screenstest::currentPanel<CardsPanel>()) {
            shop->cellCallBack(2, static_cast<engine::CCObject*>(ItemManager::getInstance()->getItemData("40006")));
        } else if (auto* bag = screenstest::currentPanel<BagPanel>()) {
            bag->cellCallBack(2, static_cast<engine::CCObject*>(player()->findItemById("970")));
        }
        auto* details = screenstest::topPopup<ItemInfo>();
        ASSERT_NE(details, nullptr);
        // This is the starting condition of the test: with no place remembered, a companion list
        // at its first rows would prove nothing.
        ASSERT_TRUE(screenkit::ListOffsetKeeper::isRemembered()) << "the details kept the list's place";
        details->onClose(nullptr);
        step();

        XianyouPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        CCTableViewLayer* list = panel->getTableLayer();
        EXPECT_NE(screenstest::cellAt<XianyouCell>(list, 0), nullptr) << "the first rows";
        // The table runs from top to bottom, so its smallest container offset is the one that
        // shows the first rows. With more content than view, an offset of 0 would show the last
        // ones.
        EXPECT_FLOAT_EQ(list->getContentOffset().y, list->getTableView()->minContainerOffset().y);
        // Opening the companion screen also clears the kept place, so the second pass does not
        // start with a leftover of the first.
        EXPECT_FALSE(screenkit::ListOffsetKeeper::isRemembered());
    }
}

// Powers run from 101 to 112, so companion 12 leads the list and 11 takes over once it is removed.
// The drag moves the list off its top, which the rebuild has to undo.
TEST_F(CompanionPanelTest, TheControllersNotificationsRebuildAtTheFirstRows) {
    for (int k = 1; k <= 12; ++k) addCompanion(std::to_string(k), "10001")->battlepower = std::to_string(100 + k);
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    for (const char* name : {"UIUpdateSoulNPCList", "UIReduceActor"}) {
        SCOPED_TRACE(name);
        dragList(panel->getTableLayer(), 400, 8);
        step(60);
        // The companion is removed from the player before the notification goes out, since the
        // rebuild reads the player's companions as they are at that moment.
        player()->removeNpc(player()->findNpcById("12"));
        CCNotificationCenter::sharedNotificationCenter()->postNotification(name);
        step();
        EXPECT_EQ(idsOf<NPC>(panel->getNpcList()).front(), "11");
        EXPECT_NE(screenstest::cellAt<XianyouCell>(panel->getTableLayer(), 0), nullptr) << "the first rows";
        // Companion 12 returns with its old power, 100 + 12, so the next pass has it to remove
        // again.
        addCompanion("12", "10001")->battlepower = "112";
    }
}

// The test never selects the transformation tab itself; the notification both rebuilds the lists
// and moves the screen to tab 2, here with no companion left to show.
TEST_F(CompanionPanelTest, AfterATransformationTheTransformationTabShowsTheRebuiltList) {
    NPC* first = addCompanion("1", "10001");
    first->evoluationLevel = "3";
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getHuashenList()->count(), 1u);
    first->evoluationLevel = "0";  // done: no longer listed
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UIEvolveLevel");
    step();
    EXPECT_EQ(panel->getShownTab(), 2);
    EXPECT_EQ(panel->getHuashenList()->count(), 0u);
    // The table is asked for its row count as well as the list: a table still counting the old row
    // would reach for an entry that is gone.
    EXPECT_EQ(panel->getTableLayer()->numberOfCellsInTableView(panel->getTableLayer()->getTableView()), 0u);
}

// The notification's string decides: "2" leaves the screen as it is, "1" stores a companion and
// goes on to the transformation screen. Companion 2, the one given a transformation level here, is
// stored, although 1 is the main character.
TEST_F(CompanionPanelTest, TheTutorialHandsTheFirstCompanionToTheTransformationScreen) {
    addCompanion("1", "10001", "1", "0")->ismain = true;
    NPC* second = addCompanion("2", "10002", "2");
    second->evoluationLevel = "3";
    // Guide mode is set before the screen opens; the next test shows that without it the same
    // notification has no effect.
    GameInfo::getInstance()->setGuideMode(true);
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    auto* other = engine::CCString::create("2");
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UINewPlayerXianyou", other);
    step();
    EXPECT_NE(screenstest::currentPanel<XianyouPanel>(), nullptr) << "only \"1\" leaves";
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UINewPlayerXianyou",
                                                                      engine::CCString::create("1"));
    step();
    EXPECT_EQ(GameInfo::getInstance()->getSelectedNpcId(), "2");
    EXPECT_NE(screenstest::currentPanel<HuashenPanel>(), nullptr);
}

// The string sent is "1", the one that leaves the screen during the tutorial, so staying here can
// only come from guide mode being off.
TEST_F(CompanionPanelTest, OutsideTheTutorialTheGuideNotificationIsNotHeard) {
    addCompanion("1", "10001", "1", "0")->ismain = true;
    addCompanion("2", "10002", "2");
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UINewPlayerXianyou",
                                                                      engine::CCString::create("1"));
    step();
    EXPECT_NE(screenstest::currentPanel<XianyouPanel>(), nullptr);
}

// No companion, soul or recipe is added, so this also opens the screen with nothing of the test's
// own to list. The handler is called directly and does not need a sender.
TEST_F(CompanionPanelTest, TheReturnButtonLeadsToTheMarket) {
    XianyouPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    panel->callBackReturn(nullptr);
    step();
    EXPECT_EQ(companionstest::changedTo(posts), std::vector<int>{PanelType_Macket});
}

}  // namespace
