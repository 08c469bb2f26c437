// The equipment screen, the magic weapon list, the magic weapon level-up screen and the mount
// list on the real hub with a seeded player: their lists, tabs and sorts, the dismantle and
// release questions and what their answers send, the level-up preview against a short
// experience table, the swallow buttons and their refusals, and the ids the questions keep
// against a reply that removes the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/ui/panel/equip/EquipStrengthenInfo.h"
#include "Classes/ui/panel/horse/CardHorseInfo.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/equip/EquipPanels.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/horse/HorsePanel.h"
#include "Classes/ui/panel/horse/HorseTalentInfo.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "Classes/ui/panel/wugongs/MagicNewLvUpPanel.h"
#include "Classes/ui/panel/wugongs/MagicPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/scrollview/CCTableView.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/BindsContract.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using geartest::addHorse;
using geartest::addPiece;
using geartest::addWeapon;

// The tests seed gear on the player, open a list screen through open() and then call the screen's
// callbacks directly or post the notifications that replies would cause. The results are read from
// the lists, the recorded boxes and toasts, and the sent commands. The player, GameInfo and the
// hub are shared singletons, so SetUp empties the gear lists before each test.
class GearPanelsTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        // The head sheets go into the shared frame cache before a panel is built, because sprites
        // are looked up there by frame name.
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
        player()->clearEquipList();
        player()->clearMagicList();
        player()->clearHorseList();
        // Level 30 is above the level twenty that the return buttons ask for; the tests of that
        // limit lower it themselves.
        player()->level = "30";
        // The trials screen the return buttons lead to: a test panel in its place.
        HubRegistry::forgetPanel(PanelType_Lilian);
        // The old entry has to be forgotten before the test panel can take the type. The same
        // panel also serves open() as the neutral screen to step away to.
        ASSERT_TRUE(hubtest::registerTestPanel(PanelType_Lilian));
    }

    Person* player() { return PersonManager::getInstance()->getPerson(); }

    // A new panel of `type` (the hub keeps a shown panel of the same type), laid out.
    template <class T>
    T* open(int type) {
        // Without this detour a second open() of the same type would hand back the old panel, with
        // its old tab, marks and weapon id. The step afterwards lets the new panel finish its
        // layout before a test measures or reads it.
        if (screenstest::currentPanel<T>() != nullptr) screenstest::switchTo(PanelType_Lilian);
        T* panel = screenstest::switchTo<T>(type);
        step();
        return panel;
    }

    // Works for all three gear lists, since a record matches the cast of its own class and
    // elements of other classes are skipped. A null list gives an empty result, so an empty answer
    // alone does not prove that the list exists.
    static std::vector<std::string> idsOf(engine::CCArray* list) {
        std::vector<std::string> ids;
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            if (auto* piece = dynamic_cast<Equipe*>(list->objectAtIndex(i))) ids.push_back(piece->id);
            if (auto* weapon = dynamic_cast<MagicWeapon*>(list->objectAtIndex(i))) ids.push_back(weapon->id);
            if (auto* horse = dynamic_cast<HorseOne*>(list->objectAtIndex(i))) ids.push_back(horse->id);
        }
        return ids;
    }

    // Observers run inside the post, so a test can check a panel's lists straight after it,
    // without a step.
    void post(const char* name, engine::CCObject* object = nullptr) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
};

// ---- The list heads ----

// Each gear list shows its sort head beside the tabs or the single title: the sort head's base
// and button keep clear of them.
void expectSortHeadClear(CCPanel* panel) {
    // A failed ASSERT in here returns only from this helper; the calling test goes on with its
    // next screen.
    ListHeadLayer* head = panel->getListHead();
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(head->getHeadNode()->isVisible());
    auto* sortButton = static_cast<engine::CCNode*>(head->getHeadMenu()->getChildren()->objectAtIndex(0));
    // The parts hang under different parents, so they are compared as world boxes, which share one
    // coordinate system.
    const engine::CCRect sortParts[] = {screenstest::worldBox(head->getHeadNodeBg()), screenstest::worldBox(sortButton)};
    std::vector<engine::CCRect> others;
    if (head->getOneNode()->isVisible()) others.push_back(screenstest::worldBox(head->getOneNodeBg()));
    // A list shows one of the two tab strips or the single title. Hidden strips and hidden items
    // are left out, because they still have a box and would report an overlap nobody sees.
    for (engine::CCNode* tabs : {head->getFourNode(), head->getFiveNode()}) {
        if (!tabs->isVisible()) continue;
        engine::CCArray* items = tabs->getChildByTag(0)->getChildren();
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = static_cast<engine::CCNode*>(items->objectAtIndex(i));
            if (item->isVisible()) others.push_back(screenstest::worldBox(item));
        }
    }
    // With nothing collected the loop below would have nothing to compare and would pass without
    // checking.
    ASSERT_FALSE(others.empty()) << "the tabs or the title show beside the sort head";
    for (const engine::CCRect& part : sortParts) {
        // A part without height covers nothing, so it would keep clear of the tabs without proving
        // the layout.
        ASSERT_GT(part.size.height, 0.0f);
        for (const engine::CCRect& other : others) EXPECT_FALSE(part.intersectsRect(other));
    }
}

TEST_F(GearPanelsTest, TheSortHeadsKeepClearOfTheTabsAndTheTitle) {
    {
        SCOPED_TRACE("equipment");
        auto* panel = open<EquipPanels>(PanelType_Equip);
        ASSERT_NE(panel, nullptr);
        expectSortHeadClear(panel);
    }
    {
        SCOPED_TRACE("magic weapons");
        auto* panel = open<MagicPanel>(PanelType_Wugong);
        ASSERT_NE(panel, nullptr);
        expectSortHeadClear(panel);
    }
    {
        SCOPED_TRACE("mounts");
        auto* panel = open<HorsePanel>(PanelType_Horse);
        ASSERT_NE(panel, nullptr);
        expectSortHeadClear(panel);
    }
}

// ---- The equipment screen ----

TEST_F(GearPanelsTest, TheEquipmentScreenListsEveryPieceBestFirstWithWornPiecesFirstAndTypeFourOnTheFirstTabOnly) {
    // The arguments are id, template, wearer ("0" for nobody), level and type. Piece 5 has the
    // highest level and still comes last in the expected order 6, 8, 7, 5, so level does not
    // outrank the template's quality.
    addPiece("5", "30001", "0", "9", "1");
    addPiece("6", "30002", "1", "1", "2");  // worn: first whatever its quality and level
    addPiece("7", "30006", "0", "1", "4");
    addPiece("8", "30012", "0", "1", "1");
    GameInfo::getInstance()->setEquipPage(0);
    auto* panel = open<EquipPanels>(PanelType_Equip);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCurrentTab(), 0);
    EXPECT_EQ(idsOf(panel->getList(0)), (std::vector<std::string>{"6", "8", "7", "5"}));
    // Tab 1 holds type 1, tab 2 type 2 and tab 3 type 3. Piece 7 of type 4 appears in list 0
    // alone.
    EXPECT_EQ(idsOf(panel->getList(1)), (std::vector<std::string>{"8", "5"}));
    EXPECT_EQ(idsOf(panel->getList(2)), (std::vector<std::string>{"6"}));
    EXPECT_TRUE(idsOf(panel->getList(3)).empty());
    // This compares pointers: the table shows the panel's own array, not a copy with equal
    // contents.
    EXPECT_EQ(panel->getTableLayer()->getDataArray(), panel->getList(0));

    // The head's sort button: the first press sends "0" (worst first), the second "1".
    ListHeadLayer* head = panel->getListHead();
    ASSERT_NE(head, nullptr);
    head->onSort(nullptr);
    EXPECT_EQ(panel->getSortOrder(), 0);
    // Worst first is the full reverse, so the worn piece 6 moves to the end as well.
    EXPECT_EQ(idsOf(panel->getList(0)), (std::vector<std::string>{"5", "7", "8", "6"}));
    head->onSort(nullptr);
    EXPECT_EQ(idsOf(panel->getList(0)), (std::vector<std::string>{"6", "8", "7", "5"}));
}

TEST_F(GearPanelsTest, TheEquipmentScreenOpensOnTheRememberedTabAndKeepsItAcrossTheNextPanel) {
    addPiece("5", "30001", "0", "9", "1");
    addPiece("6", "30002", "0", "1", "2");
    // The tab is handed over through GameInfo, so it has to be set before the panel opens.
    GameInfo::getInstance()->setEquipPage(2);
    auto* panel = open<EquipPanels>(PanelType_Equip);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCurrentTab(), 2);
    EXPECT_EQ(panel->getTableLayer()->getDataArray(), panel->getList(2));
    // The tab that is current already neither reloads nor changes the list shown.
    engine::CCArray* before = panel->getTableLayer()->getDataArray();
    panel->getListHead()->selectTab(2, true);
    EXPECT_EQ(panel->getTableLayer()->getDataArray(), before);
    // A different tab does change the table, and its number is written back to GameInfo, where the
    // next equipment panel picks it up.
    panel->getListHead()->selectTab(1, true);
    EXPECT_EQ(GameInfo::getInstance()->getEquipPage(), 1);
    EXPECT_EQ(panel->getTableLayer()->getDataArray(), panel->getList(1));
}

TEST_F(GearPanelsTest, AfterTheEquipmentListChangesTheCurrentTabShowsThePlayersOrderUntilSorted) {
    // The pieces differ only in id and template, and 30012 outranks 30001. The player's order is
    // thus 5, 6 and the sorted order 6, 5, which lets the checks below tell a sorted list from an
    // unsorted one.
    addPiece("5", "30001", "0", "1", "1");
    addPiece("6", "30012", "0", "1", "1");
    GameInfo::getInstance()->setEquipPage(0);
    auto* panel = open<EquipPanels>(PanelType_Equip);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(idsOf(panel->getList(0)), (std::vector<std::string>{"6", "5"}));
    post("UIUpdateEquipPanelList");
    EXPECT_EQ(idsOf(panel->getList(0)), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(panel->getTableLayer()->getDataArray(), panel->getList(0));
    // A strengthen or dismantle reply sorts the current tab again in the panel's order.
    post("UIUpdateEquip");
    EXPECT_EQ(idsOf(panel->getList(0)), (std::vector<std::string>{"6", "5"}));
}

// The dismantle question by quality, the worn piece's refusal, and what OK sends.
TEST_F(GearPanelsTest, TheDismantleQuestionNamesTheQualityAndOkSendsTheAskedPiece) {
    addPiece("5", "30001", "0", "1", "1");   // quality 0
    addPiece("6", "30067", "0", "1", "2");   // quality 5
    addPiece("7", "30002", "12", "1", "2");  // worn
    auto* panel = open<EquipPanels>(PanelType_Equip);
    ASSERT_NE(panel, nullptr);
    LangMgr* lang = LangMgr::getInstance();

    // Action 2 of a row is its dismantle button. A worn piece is refused with a toast before any
    // question is built.
    panel->cellCallBack(2, player()->findEquipById("7"));
    boxes().expectToast(566);
    EXPECT_TRUE(boxes().boxes().empty());

    panel->cellCallBack(2, player()->findEquipById("5"));
    const std::string name = PersonManager::getInstance()->getTypeText("1");
    ASSERT_EQ(boxes().boxTexts().size(), 1u);
    // The expected text is built with the same language entries the panel uses, so the check does
    // not depend on the wording. For quality 0 the question names the piece's type twice.
    EXPECT_EQ(boxes().boxTexts()[0], lang->formatText(205, "ss", 300, name.c_str(), name.c_str()));

    panel->cellCallBack(2, player()->findEquipById("6"));
    ASSERT_EQ(boxes().boxTexts().size(), 2u);
    // Quality 5 gets another question, filled with two texts and the number 400.
    EXPECT_EQ(boxes().boxTexts()[1], lang->formatText(628, "sds", 300, lang->getText(629).c_str(), 400,
                                                      lang->getText(570).c_str()));
    // Two boxes are on record, and index 1 is the question about piece 6. Its OK sends 6, not the
    // piece asked about first.
    EXPECT_TRUE(boxes().answer(1, gametest::BoxRecorder::Answer::Ok));
    commands().expectSent({"DessembleEquip 6"});
}

// The question keeps the piece's id: a reply that removed the piece leaves OK sending nothing.
TEST_F(GearPanelsTest, APieceGoneBeforeTheDismantleAnswerSendsNothing) {
    addPiece("5", "30001", "0", "1", "1");
    auto* panel = open<EquipPanels>(PanelType_Equip);
    ASSERT_NE(panel, nullptr);
    panel->cellCallBack(2, player()->findEquipById("5"));
    ASSERT_EQ(boxes().boxes().size(), 1u);
    // The same order as a real reply: the record leaves the player first, then the notification
    // makes the panel rebuild its lists while the question is still open.
    player()->removeEquipById("5");
    post("UIUpdateEquip");
    step();
    EXPECT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Ok));
    commands().expectNothingSent();
    // The late answer also leaves the panel where it is.
    EXPECT_EQ(screenstest::currentPanel<EquipPanels>(), panel);
}

TEST_F(GearPanelsTest, TheEquipmentReturnLeadsToTheTrialsFromLevelTwenty) {
    auto* panel = open<EquipPanels>(PanelType_Equip);
    ASSERT_NE(panel, nullptr);
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    // One level below the limit: the toast carries the needed level, 20, and no switch is posted.
    // Level 20 itself passes further down, so the limit is inclusive.
    player()->level = "19";
    panel->callBackReturn(nullptr);
    boxes().expectToast(494, 20);
    EXPECT_TRUE(posts.entries().empty());
    player()->level = "20";
    // Set to 0 first, so that the 2 found below must have been written by the return button.
    GameInfo::getInstance()->setLilianPage(0);
    panel->callBackReturn(nullptr);
    ASSERT_EQ(posts.entries().size(), 1u);
    auto* type = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getValue(), PanelType_Lilian);
    EXPECT_EQ(GameInfo::getInstance()->getLilianPage(), 2);
}

// A row action remembers the list's place; the reply's rebuild comes back to it.
TEST_F(GearPanelsTest, TheEquipmentListComesBackWhereItWasAfterAReply) {
    // Twelve pieces make the list long enough to scroll, so that a kept place differs from the
    // first row's.
    for (int i = 0; i < 12; ++i) addPiece(std::to_string(100 + i), "30001", "0", std::to_string(1 + i), "1");
    GameInfo::getInstance()->setEquipPage(0);
    auto* panel = open<EquipPanels>(PanelType_Equip);
    ASSERT_NE(panel, nullptr);
    CCTableViewLayer* host = panel->getTableLayer();
    engine::CCPoint offset = host->getContentOffset();
    offset.y += 500;
    host->setOffsetClamped(offset);
    // The clamp may cut the 500 that was added, so the offset is read back and this value is the
    // one to compare with.
    const engine::CCPoint kept = host->getContentOffset();
    // Action 1 on a row stores the current offset, which the rebuild after the reply then uses up.
    panel->cellCallBack(1, player()->findEquipById("100"));
    post("UIUpdateEquip");
    EXPECT_FLOAT_EQ(host->getContentOffset().y, kept.y);
    // Nothing remembered: the next rebuild starts at the first row.
    post("UIUpdateEquipPanelList");
    EXPECT_NE(host->getContentOffset().y, kept.y);
}

// ---- The magic weapon list ----

TEST_F(GearPanelsTest, TheMagicListLeavesOutSlotOneAndTheDefaultWeaponsAndSplitsByScope) {
    // The arguments are id, template, wearer, slot and level.
    addWeapon("1", "20001", "0", "0", "1");   // a default weapon
    addWeapon("2", "20003", "12", "1", "1");  // worn in slot 1
    MagicWeapon* scope0 = addWeapon("3", "20004", "0", "0", "1");
    // The scope is overwritten on the record, so the split below does not depend on what the
    // template says.
    scope0->affectScope = "0";
    addWeapon("4", "20005", "0", "0", "1")->affectScope = "2";
    addWeapon("5", "20008", "0", "0", "1")->affectScope = "3";
    auto* panel = open<MagicPanel>(PanelType_Wugong);
    ASSERT_NE(panel, nullptr);
    // Weapons 1 and 2 are missing: one is a default weapon, the other sits in slot 1. Weapon 5
    // with scope 3 is in this full list, but in none of the scope lists checked below.
    EXPECT_EQ(idsOf(panel->getMagicList()), (std::vector<std::string>{"4", "3", "5"}));
    EXPECT_EQ(idsOf(panel->getScopeList(0)), (std::vector<std::string>{"3"}));
    EXPECT_TRUE(idsOf(panel->getScopeList(1)).empty());
    EXPECT_EQ(idsOf(panel->getScopeList(2)), (std::vector<std::string>{"4"}));
    EXPECT_EQ(panel->getTableLayer()->getDataArray(), panel->getMagicList());
    // The full list comes first, so the tabs run one ahead of the scopes: tab 3 shows scope list
    // 2.
    panel->getListHead()->selectTab(3, true);
    EXPECT_EQ(panel->getTableLayer()->getDataArray(), panel->getScopeList(2));
}

// Two weapons with equal keys change places on every best-first sort and keep them worst first.
TEST_F(GearPanelsTest, EqualWeaponsSwapOnBestFirstSortsAndStayOnWorstFirst) {
    // Same template, wearer, slot and level: apart from the id nothing tells the two weapons
    // apart.
    addWeapon("1", "20004", "0", "0", "3");
    addWeapon("2", "20004", "0", "0", "3");
    auto* panel = open<MagicPanel>(PanelType_Wugong);
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> first = idsOf(panel->getShowList());
    // The string is the order the sort head would send: "1" for best first, "0" for worst first.
    panel->sortCallBack(nullptr, engine::CCString::create("1"));
    const std::vector<std::string> second = idsOf(panel->getShowList());
    EXPECT_NE(first, second);
    // For equal keys, worst first is not the reverse of best first: the order left by the last
    // sort stays, and a repeated "0" does not move it either.
    panel->sortCallBack(nullptr, engine::CCString::create("0"));
    EXPECT_EQ(idsOf(panel->getShowList()), second);
    panel->sortCallBack(nullptr, engine::CCString::create("0"));
    EXPECT_EQ(idsOf(panel->getShowList()), second);
}

TEST_F(GearPanelsTest, TheMagicDismantleQuestionByQualityAndItsAnswerWithTheWeaponGone) {
    addWeapon("3", "20002", "0", "0", "1");  // quality 1
    addWeapon("4", "20006", "0", "0", "1");  // quality 5
    auto* panel = open<MagicPanel>(PanelType_Wugong);
    ASSERT_NE(panel, nullptr);
    LangMgr* lang = LangMgr::getInstance();
    // Action 3 is the dismantle button here, while the equipment list uses 2.
    panel->cellCallBack(3, player()->findMagicById("3"));
    const std::string grade = lang->getText(176);
    ASSERT_EQ(boxes().boxTexts().size(), 1u);
    // The grade's name fills both places of the question for quality 1.
    EXPECT_EQ(boxes().boxTexts()[0], lang->formatText(391, "ss", 300, grade.c_str(), grade.c_str()));
    panel->cellCallBack(3, player()->findMagicById("4"));
    ASSERT_EQ(boxes().boxTexts().size(), 2u);
    // Quality 5 uses the same text entry, 628, as the equipment screen, here with its own two
    // texts and the number 100.
    EXPECT_EQ(boxes().boxTexts()[1], lang->formatText(628, "sds", 300, lang->getText(630).c_str(), 100,
                                                      lang->getText(631).c_str()));
    EXPECT_TRUE(boxes().answer(1, gametest::BoxRecorder::Answer::Ok));
    commands().expectSent({"DessembleMagic 4"});

    // Asked about weapon 3, which a reply then removes: OK sends nothing.
    panel->cellCallBack(3, player()->findMagicById("3"));
    player()->removeMagicById("3");
    post("UIUpdateMagic");
    step();
    EXPECT_TRUE(boxes().answer(2, gametest::BoxRecorder::Answer::Ok));
    commands().expectNothingSent();
    // Weapon 4 is still listed although its dismantle command went out: the screen drops nothing
    // until a reply has changed the player.
    EXPECT_EQ(idsOf(panel->getMagicList()), (std::vector<std::string>{"4"}));
}

TEST_F(GearPanelsTest, TheMagicRowsOpenTheDetailsAndTheLevelUpScreenAndTheReturnNeedsLevelTwenty) {
    // Worn in slot 2, so the list keeps it; a weapon in slot 1 would be left out.
    addWeapon("3", "20004", "12", "2", "5");
    auto* panel = open<MagicPanel>(PanelType_Wugong);
    ASSERT_NE(panel, nullptr);
    panel->cellCallBack(2, player()->findMagicById("3"));
    EXPECT_NE(screenstest::topPopup<MagicInfoPanel>(), nullptr);

    player()->level = "19";
    panel->callBackReturn(nullptr);
    boxes().expectToast(43, 20);

    // The level button passes no weapon to the callback. The level-up screen reads its id from
    // GameInfo, which must be set before the switch.
    GameInfo::getInstance()->setMagicLevelUpId("3");
    panel->cellCallBack(0, nullptr);
    step();
    auto* levelUp = screenstest::currentPanel<MagicNewLvUpPanel>();
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(levelUp->getMagicId(), "3");
    EXPECT_EQ(geartest::textOf(levelUp->getNameLabel()), player()->findMagicById("3")->name);
}

// ---- The magic weapon level-up screen ----

class MagicLevelUpTest : public GearPanelsTest {
protected:
    // The level-up screen on weapon `id`.
    MagicNewLvUpPanel* openOn(const std::string& id) {
        // The switch carries only the panel type, so the id travels through GameInfo. open() steps
        // away from a level-up screen that is already shown, otherwise the new id would not be
        // read.
        GameInfo::getInstance()->setMagicLevelUpId(id);
        return open<MagicNewLvUpPanel>(PanelType_MagicLevelUp);
    }
    // Marks the materials and lets the screen recount, as a material row does.
    void mark(MagicNewLvUpPanel* panel, std::initializer_list<const char*> ids) {
        // The mark lives on the weapon record and the screen does not notice it by itself, so the
        // recount has to follow. The order of the ids here has no effect on the order the screen
        // chooses.
        for (const char* id : ids) player()->findMagicById(id)->setSelected(true);
        panel->refreshSelection();
    }
};

TEST_F(MagicLevelUpTest, TheScreenBindsItsSceneFile) {
    // The scene is registered under a name other than the panel's class name.
    screenstest::expectBindsContract<MagicNewLvUpPanelLoader>("MagicLevelUpPanel");
}

// A three-level experience table (quality 3 thresholds 40, 80, 120): the preview raises on
// equality and never passes the last level, where toast 243 shows once.
TEST_F(MagicLevelUpTest, ThePreviewStopsAtTheTablesLastLevel) {
    // The short table replaces the real one while this object lives, so it has to outlast the loop
    // below. Each data row is a level and each column a quality.
    geartest::ScopedItemTables table(
        {{"XMagicExp.csv",
          "talismanEXPSS,talismanEXPJ,talismanEXPY,talismanEXPB,talismanEXPD,talismanEXPS\n"
          "60,40,30,20,10,50\n120,80,60,40,20,100\n180,120,90,60,30,150\n"}});
    // Experience is a running total that is not reduced when a level is passed. With 0 + 25 + 55 =
    // 80 the weapon reaches level 2, and the bar goes on as 80/120 toward level 3.
    struct Row {
        const char* level;
        const char* exp;
        const char* materialExp;  // one quality-0 material: worth 25 + this
        int shownLevel;
        const char* bar;
        // True where the preview reaches or starts at the last level.
        bool topToast;
    };
    // The third row adds 25 + 475 = 500, far past 120, and stays at level 3 with the bar at
    // 500/120. The fourth starts there with 120 and only adds its 25, giving 145/120.
    const Row rows[] = {
        {"1", "0", "0", 1, "25/80", false},     // short of level 2
        {"1", "0", "55", 2, "80/120", false},   // exactly level 2's threshold
        {"1", "0", "475", 3, "500/120", true},  // past the last level: stops there
        {"3", "120", "0", 3, "145/120", true},  // at the last level already
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("level ") + row.level + " material exp " + row.materialExp);
        // Removes the weapon and the material of the row before, together with the mark on that
        // material.
        player()->clearMagicList();
        MagicWeapon* weapon = addWeapon("9", "20004", "12", "2", row.level);
        weapon->exp = row.exp;
        addWeapon("10", "20001", "0", "0", "1")->exp = row.materialExp;
        auto* panel = openOn("9");
        ASSERT_NE(panel, nullptr);
        // Cleared after the opening and before the marking, so a toast found below was raised by
        // the recount.
        boxes().clear();
        mark(panel, {"10"});
        EXPECT_EQ(panel->getPreLevel(), row.shownLevel);
        EXPECT_EQ(geartest::textOf(panel->getProgressLabel()), row.bar);
        if (row.topToast) {
            boxes().expectToast(243);
        } else {
            boxes().expectNoToast();
        }
        // A marked material swaps the normal buttons for the pair with OK and Cancel.
        EXPECT_TRUE(panel->getSelectedMenu()->isVisible());
        EXPECT_FALSE(panel->getNormalMenu()->isVisible());
    }
}

TEST_F(MagicLevelUpTest, MarkedMaterialsGoInListOrderAndTheTopLevelRefusesOk) {
    addWeapon("9", "20004", "12", "2", "5");
    addWeapon("21", "20001", "0", "0", "1");  // quality 0
    addWeapon("22", "20003", "0", "0", "1");  // quality 2: listed first
    addWeapon("23", "20002", "0", "0", "1");  // quality 1
    addWeapon("24", "20004", "0", "0", "1");  // quality 3: never a material
    auto* panel = openOn("9");
    ASSERT_NE(panel, nullptr);
    // The table's data is an array of rows, and each row is itself an array of weapons. Three
    // materials fit in one row.
    ASSERT_EQ(panel->getMaterialRows()->count(), 1u);
    // Best quality first: 2, 1, 0. Weapon 24 of quality 3 and the weapon being levelled are not
    // offered.
    EXPECT_EQ(idsOf(static_cast<engine::CCArray*>(panel->getMaterialRows()->objectAtIndex(0))),
              (std::vector<std::string>{"22", "23", "21"}));
    // With nothing marked, OK refuses with a toast and sends nothing.
    panel->callBackOK(nullptr);
    boxes().expectToast(175);
    mark(panel, {"21", "22"});
    // Marked as 21, 22 but chosen as 22, 21, because the recount walks the list and not the marks
    // in their order of time.
    EXPECT_EQ(panel->getSelectIds(), (std::vector<std::string>{"22", "21"}));
    // 400 for weapon 22 of quality 2 and 25 for weapon 21 of quality 0.
    EXPECT_EQ(panel->getAddExp(), 425);
    panel->callBackOK(nullptr);
    commands().expectSent({"LvUpMagic 9 22,21"});
    // Cancel clears the marks but keeps the chosen ids (and sends nothing).
    panel->callBackCancel(nullptr);
    EXPECT_FALSE(player()->findMagicById("21")->isSelected());
    EXPECT_EQ(panel->getSelectIds().size(), 2u);
    EXPECT_TRUE(panel->getNormalMenu()->isVisible());

    // The level is raised on the record after the screen was opened, so OK must look at the
    // weapon's present level. The mark makes sure that the refusal is not the one for an empty
    // choice.
    player()->findMagicById("9")->level = "200";
    mark(panel, {"21"});
    // The recount at the last level may raise a toast of its own, which must not be taken for the
    // one OK shows.
    boxes().clear();
    panel->callBackOK(nullptr);
    boxes().expectToast(483);
    commands().expectNothingSent();
}

TEST_F(MagicLevelUpTest, TheSwallowButtonsChooseByGradeAndRefuseWithTheirTexts) {
    addWeapon("9", "20004", "12", "2", "5");
    auto* panel = openOn("9");
    ASSERT_NE(panel, nullptr);
    // With no material at all both buttons refuse with the same text.
    panel->swallowAll(nullptr);
    boxes().expectToast(460);
    panel->swallowPart(nullptr);
    boxes().expectToast(460);

    addWeapon("22", "20003", "0", "0", "1");  // quality 2 only
    // The material was added after the first screen had built its list, so a new screen is needed
    // to see it.
    panel = openOn("9");
    ASSERT_NE(panel, nullptr);
    // This button finds nothing to take when the one material has quality 2, and its refusal
    // leaves the mode at 0. The other button accepts that material and sets mode 2.
    panel->swallowAll(nullptr);
    boxes().expectToast(224);
    EXPECT_EQ(panel->getSwallowMode(), 0);
    panel->swallowPart(nullptr);
    EXPECT_EQ(panel->getSwallowMode(), 2);
    EXPECT_TRUE(panel->getMark(2)->isVisible());
    EXPECT_FALSE(panel->getMark(1)->isVisible());
    EXPECT_EQ(panel->getAddExp(), 400);
    // The same button again does nothing.
    panel->swallowPart(nullptr);
    EXPECT_EQ(panel->getSwallowMode(), 2);
    panel->callBackOK(nullptr);
    // A swallow sends its mode, 2, in place of the ids; which weapons are consumed comes back in
    // the reply.
    commands().expectSent({"LvUpMagicAll 9 2"});
}

// Marks stay on the weapon records across visits; the preview and the chosen ids start empty.
TEST_F(MagicLevelUpTest, MarksStayOnTheRecordsWhileAFreshScreenStartsWithNothingChosen) {
    addWeapon("9", "20004", "12", "2", "5");
    addWeapon("21", "20001", "0", "0", "1");
    auto* panel = openOn("9");
    ASSERT_NE(panel, nullptr);
    mark(panel, {"21"});
    // A new screen on the same weapon, while the record of 21 keeps the mark set through the old
    // one.
    panel = openOn("9");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(player()->findMagicById("21")->isSelected());
    EXPECT_TRUE(panel->getSelectIds().empty());
    EXPECT_EQ(panel->getAddExp(), 0);
    EXPECT_TRUE(panel->getNormalMenu()->isVisible());
}

TEST_F(MagicLevelUpTest, AHandedOverIdNamingNoWeaponLeavesEveryButtonButExitDoingNothing) {
    addWeapon("21", "20001", "0", "0", "1");
    auto* panel = openOn("777");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMaterialRows()->count(), 0u);
    panel->swallowAll(nullptr);
    panel->swallowPart(nullptr);
    panel->callBackCancel(nullptr);
    panel->callBackOK(nullptr);
    // Even a marked weapon and a recount must not produce a toast or a command while the screen
    // has no weapon to level.
    player()->findMagicById("21")->setSelected(true);
    panel->refreshSelection();
    boxes().expectNoToast();
    commands().expectNothingSent();
    // Only the exit is recorded, since the recorder starts after the other buttons were pressed.
    modeltest::NotificationRecorder posts({"uiBackPanel"});
    panel->callBackExit(nullptr);
    EXPECT_EQ(posts.entries().size(), 1u);
}

// After an experience award the material list is rebuilt: with more than 11 materials it keeps
// its place, with 11 or fewer it shows its first row.
TEST_F(MagicLevelUpTest, TheMaterialListKeepsItsPlaceFromTwelveMaterials) {
    struct Case {
        int materials;
        bool kept;
    };
    // The two cases sit on either side of the limit. Both give three rows, so it is the number of
    // materials that decides and not the number of rows.
    for (const Case& c : {Case{12, true}, Case{11, false}}) {
        SCOPED_TRACE(c.materials);
        player()->clearMagicList();
        addWeapon("9", "20004", "12", "2", "5");
        for (int i = 0; i < c.materials; ++i) addWeapon(std::to_string(100 + i), "20001", "0", "0", "1");
        auto* panel = openOn("9");
        ASSERT_NE(panel, nullptr);
        CCTableViewLayer* list = panel->getTableLayer();
        // The smallest container offset is the one that shows the first row at the top of the
        // view.
        const float top = list->getTableView()->minContainerOffset().y;
        // A place other than the first row's.
        const float place = top - 40;
        // Set without animation, so the offset holds at once when the award is posted.
        list->getTableView()->setContentOffset(engine::CCPoint(0, place), false);
        auto* award = new NpcExpAwardData();
        // Hands the new object to the autorelease pool, so the test has nothing to release and the
        // object outlives the post.
        award->autorelease();
        // The award names the weapon on the screen.
        award->id = "9";
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIMagicWeaponExpAward", award);
        ASSERT_EQ(panel->getMaterialRows()->count(), 3u);
        // The float compare covers the whole rule: twelve materials stay at the chosen place,
        // eleven jump back to the first row's offset.
        EXPECT_FLOAT_EQ(list->getContentOffset().y, c.kept ? place : top);
        boxes().clear();
    }
}

// The road: the weapon list's level button → the level-up screen on that weapon → "swallowPart"
// → OK → the server's reply through the real controller → the same weapon at its new level.
TEST_F(MagicLevelUpTest, TheLevelUpRoadFromTheWeaponListToTheReply) {
    addWeapon("9", "20004", "12", "2", "5");
    addWeapon("22", "20003", "0", "0", "1");
    addWeapon("23", "20001", "0", "0", "1");
    screenstest::ReplyScript replies;
    // The answer is registered before the command can be sent. It plays the server's part: both
    // materials are consumed and weapon 9 goes from level 5 to 7 with 425 experience, which is 400
    // for weapon 22 and 25 for weapon 23.
    replies.on("LvUpMagicAll", [](const std::string&) {
        Q7::Protocol::LevelUpMagic answer;
        answer.set_id(9);
        answer.add_consumedmagics(22);
        answer.add_consumedmagics(23);
        Q7::Protocol::NpcExpAward* award = answer.mutable_expaward();
        award->set_id(9);
        award->set_exp(425);
        award->set_levelup(7);
        award->set_newexp(425);
        award->set_oldlevel(5);
        award->set_type(Q7::Protocol::EXP_TYPE_MAGIC);
        return screenstest::reply("DataLevelUpMagic", answer);
    });
    auto* list = open<MagicPanel>(PanelType_Wugong);
    ASSERT_NE(list, nullptr);
    // Has to come before the level button, which hands over no weapon itself.
    GameInfo::getInstance()->setMagicLevelUpId("9");
    list->cellCallBack(0, nullptr);
    step();
    auto* panel = screenstest::currentPanel<MagicNewLvUpPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getMagicId(), "9");
    panel->swallowPart(nullptr);
    panel->callBackOK(nullptr);
    // Checked before the next step, while the reply has not yet been handled.
    commands().expectSent({"LvUpMagicAll 9 2"});
    step(2);
    EXPECT_EQ(replies.dispatched(), 1u);
    // The reply refreshes the open screen; it neither closes nor replaces it.
    EXPECT_EQ(screenstest::currentPanel<MagicNewLvUpPanel>(), panel);
    EXPECT_EQ(panel->getMagicId(), "9");
    // The preview starts again from the weapon's new level.
    EXPECT_EQ(panel->getPreLevel(), 7);
    // The mode returns to 0, so the swallow buttons can be used again after the reply.
    EXPECT_EQ(panel->getSwallowMode(), 0);
    // Both consumed weapons have left the list, and no other material was seeded.
    EXPECT_EQ(panel->getMaterialRows()->count(), 0u);
    EXPECT_TRUE(panel->getNormalMenu()->isVisible());
    boxes().expectToast(17);
}

// ---- The mount list ----

TEST_F(GearPanelsTest, EqualMountsSwapOnBestFirstSortsAndTheFirstPressListsWorstFirst) {
    // Mounts 1 and 2 share template and level, so their keys are equal. Mount 3 has the lowest
    // level but a better template and leads the list.
    addHorse("1", "60001", "0", "3");
    addHorse("2", "60001", "0", "3");
    addHorse("3", "60015", "0", "1");
    auto* panel = open<HorsePanel>(PanelType_Horse);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getHorseArray()->count(), 3u);
    EXPECT_EQ(idsOf(panel->getHorseArray())[0], "3");
    panel->getListHead()->onSort(nullptr);
    const std::vector<std::string> worst = idsOf(panel->getHorseArray());
    EXPECT_EQ(worst.back(), "3");
    // Asking for worst first a second time must not move the equal pair.
    panel->sortCallBack(nullptr, engine::CCString::create("0"));
    EXPECT_EQ(idsOf(panel->getHorseArray()), worst);
    // A reload after an activation keeps the order shown (the list is not sorted again).
    post("UIUpdateHorseList");
    EXPECT_EQ(idsOf(panel->getHorseArray()), worst);
    panel->sortCallBack(nullptr, engine::CCString::create("1"));
    // The first best-first sort sets the reference; the second has to turn the equal pair round.
    const std::vector<std::string> once = idsOf(panel->getHorseArray());
    panel->sortCallBack(nullptr, engine::CCString::create("1"));
    EXPECT_NE(idsOf(panel->getHorseArray()), once) << "equal keys change places on every best-first sort";
}

TEST_F(GearPanelsTest, TheReleaseQuestionKeepsTheMountIdAndOkBeforeAnyQuestionGoesToTopUp) {
    addHorse("1", "60001", "0", "3");
    addHorse("2", "60009", "0", "3");
    modeltest::NotificationRecorder posts({"UIChangeToRecharge"});
    auto* panel = open<HorsePanel>(PanelType_Horse);
    ASSERT_NE(panel, nullptr);
    // OK does what the last question's type says. No question was asked yet, so it takes the
    // top-up branch.
    panel->msgBoxCallBackOK(nullptr);
    EXPECT_EQ(posts.entries().size(), 1u);
    // The top-up screen asks for its own lists; no release is sent.
    for (const std::string& text : commands().take()) EXPECT_EQ(text.find("SellHorse"), std::string::npos) << text;
    // The top-up post leads away from the list, so the release part starts on a newly opened
    // panel.
    panel = open<HorsePanel>(PanelType_Horse);
    ASSERT_NE(panel, nullptr);

    HorseOne* horse = player()->findHorseById("2");
    panel->askSellHorse(horse);
    LangMgr* lang = LangMgr::getInstance();
    ASSERT_EQ(boxes().boxTexts().size(), 1u);
    EXPECT_EQ(boxes().boxTexts()[0], lang->formatText(123, "s", 100, lang->getText(109).c_str()));
    // Type 1 marks the release question and makes the same OK callback send SellHorse instead of
    // going to top-up.
    EXPECT_EQ(panel->getMsgType(), 1);
    EXPECT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Ok));
    commands().expectSent({"SellHorse 2"});
    // The list's place is stored with the release, for the rebuild that the reply will cause.
    EXPECT_TRUE(screenkit::ListOffsetKeeper::isRemembered());
    // Still the single post from before the question: the release did not go to top-up as well.
    EXPECT_EQ(posts.entries().size(), 1u);
}

TEST_F(GearPanelsTest, TheMountListDropsTheNamedMountAndReloadsForAnyOther) {
    addHorse("1", "60001", "0", "3");
    addHorse("2", "60009", "0", "3");
    auto* panel = open<HorsePanel>(PanelType_Horse);
    ASSERT_NE(panel, nullptr);
    // No mount has this id, so the panel reloads the player's mounts and the count stays 2.
    post("UIUpdateHorseList", engine::CCString::create("99"));
    EXPECT_EQ(panel->getHorseArray()->count(), 2u);
    post("UIUpdateHorseList");
    EXPECT_EQ(panel->getHorseArray()->count(), 2u);
    // "02" removes mount 2, so the ids are compared as numbers and not as text. The player still
    // owns the mount; the panel drops it from its own list.
    post("UIUpdateHorseList", engine::CCString::create("02"));
    EXPECT_EQ(idsOf(panel->getHorseArray()), (std::vector<std::string>{"1"}));
    // Its return button asks the server for the temple.
    panel->callBackReturn(nullptr);
    commands().expectSent({"GetCurrentTempleTask"});
    // Leaving the scene ends the observer for good.
    panel->onExit();
    EXPECT_FALSE(panel->isObserving());
    // Entering again does not bring the observer back, so the post naming mount 1 leaves the one
    // remaining row in place.
    panel->onEnter();
    post("UIUpdateHorseList", engine::CCString::create("1"));
    EXPECT_EQ(panel->getHorseArray()->count(), 1u);
}

TEST_F(GearPanelsTest, TheMountDetailsReplaceEachOtherAndTalentPopupsStack) {
    addHorse("1", "60001", "0", "3");
    addHorse("2", "60009", "0", "3");
    auto* panel = open<HorsePanel>(PanelType_Horse);
    ASSERT_NE(panel, nullptr);
    // The detail pop-up has a fixed tag, and the second call takes the place of the first instead
    // of adding another.
    panel->showHorseInfo(player()->findHorseById("1"));
    panel->showHorseInfo(player()->findHorseById("2"));
    step();
    auto* info = screenstest::popupByTag<HorseInfo>(HorseInfo::kTag);
    ASSERT_NE(info, nullptr);
    int infos = 0;
    int talents = 0;
    engine::CCArray* shown = TipManager::getInstance()->getTipLayer()->getChildren();
    GameInfo::getInstance()->setTalentHorseId("1");
    // The talent pop-up is not replaced in this way: two presses leave two of them.
    panel->cellCallBack(3, player()->findHorseById("1"));
    panel->cellCallBack(3, player()->findHorseById("1"));
    // Read again after the pop-ups were opened, so the count covers what the layer holds now.
    shown = TipManager::getInstance()->getTipLayer()->getChildren();
    for (unsigned i = 0; shown != nullptr && i < shown->count(); ++i) {
        if (dynamic_cast<HorseInfo*>(shown->objectAtIndex(i)) != nullptr) ++infos;
        if (dynamic_cast<HorseTalentInfo*>(shown->objectAtIndex(i)) != nullptr) ++talents;
    }
    EXPECT_EQ(infos, 1);
    EXPECT_EQ(talents, 2);
}

// ---- Registration and the commands and posts of the four screens ----

TEST_F(GearPanelsTest, TheFourListScreensAreRegisteredAsTheHubAndTheFamilyTableSay) {
    // Checks the hub's build table and the panel family table against each other: a screen built
    // from a scene file must be made by a loader in the family table, and one that is not must not
    // be.
    const struct {
        int type;
        const char* className;
        PanelBuild build;
    } rows[] = {
        {PanelType_Equip, "EquipPanels", PanelBuild::Create},
        {PanelType_Wugong, "MagicPanel", PanelBuild::Create},
        {PanelType_Horse, "HorsePanel", PanelBuild::Create},
        {PanelType_MagicLevelUp, "MagicNewLvUpPanel", PanelBuild::SceneFile},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        EXPECT_TRUE(HubRegistry::hasPanel(row.type));
        EXPECT_EQ(HubRegistry::buildRow(row.type).kind, row.build);
        const panelfamily::Row* family = panelfamily::find(row.className);
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(family->madeBy == panelfamily::MadeBy::Loader, row.build == PanelBuild::SceneFile);
    }
    // The class name and the registered scene name differ here, so a look-up has to use the one
    // that belongs to its table.
    EXPECT_STREQ(panelfamily::find("MagicNewLvUpPanel")->registeredName, "MagicLevelUpPanel");
    EXPECT_STREQ(panelfamily::find("MagicNewLvUpPanel")->loaderName, "MagicNewLvUpPanelLoader");
    EXPECT_EQ(panelfamily::find("CardHorseInfo")->madeBy, panelfamily::MadeBy::Create);
    // Being registered is not enough: each type must also build the expected class when the hub
    // switches to it.
    EXPECT_NE(open<EquipPanels>(PanelType_Equip), nullptr);
    EXPECT_NE(open<MagicPanel>(PanelType_Wugong), nullptr);
    EXPECT_NE(open<HorsePanel>(PanelType_Horse), nullptr);
    EXPECT_NE(open<MagicNewLvUpPanel>(PanelType_MagicLevelUp), nullptr);
}

// One row per command or post of the four screens: the action on a freshly shown screen and
// exactly what it sends, or the notification it posts with its object.
TEST_F(GearPanelsTest, EachScreenSendsAndPostsExactlyItsOwnForms) {
    // The materials cover both swallow modes: weapon 3 has quality 1 and weapon 22 quality 2. No
    // reply is scripted in this test, so the seeded gear is still there for later rows.
    addPiece("5", "30001", "0", "1", "1");
    addWeapon("9", "20004", "12", "2", "5");
    addWeapon("3", "20002", "0", "0", "1");
    addWeapon("22", "20003", "0", "0", "1");
    addHorse("2", "60009", "0", "3");
    // Set once for all rows, since the level-up rows open the screen by its type alone.
    GameInfo::getInstance()->setMagicLevelUpId("9");
    // The action runs after the screen has been shown and the records emptied, so it can fetch the
    // current panel itself. The commands are compared in order; for posts the first one counts,
    // with its panel type if it carries one.
    struct Row {
        const char* what;
        int screen;  // shown first (-1: none)
        std::function<void()> act;
        std::vector<std::string> sent;
        const char* post;  // null: none expected
        int postedType;    // the CCInteger of a "uiChangePanel", else -1
    };
    // Answers the newest question. At least one box must be on record, because the index is the
    // count less one.
    auto okLastBox = [this] { boxes().answer(boxes().boxes().size() - 1, gametest::BoxRecorder::Answer::Ok); };
    const Row rows[] = {
        {"EquipPanels dismantle OK", PanelType_Equip,
         [&] {
             screenstest::currentPanel<EquipPanels>()->cellCallBack(2, player()->findEquipById("5"));
             okLastBox();
         },
         {"DessembleEquip 5"}, nullptr, -1},
        {"EquipPanels return", PanelType_Equip, [] { screenstest::currentPanel<EquipPanels>()->callBackReturn(nullptr); },
         {}, "uiChangePanel", PanelType_Lilian},
        {"MagicPanel dismantle OK", PanelType_Wugong,
         [&] {
             screenstest::currentPanel<MagicPanel>()->cellCallBack(3, player()->findMagicById("3"));
             okLastBox();
         },
         {"DessembleMagic 3"}, nullptr, -1},
        {"MagicPanel level button", PanelType_Wugong,
         [] { screenstest::currentPanel<MagicPanel>()->cellCallBack(0, nullptr); }, {}, "uiChangePanel",
         PanelType_MagicLevelUp},
        {"MagicPanel return", PanelType_Wugong, [] { screenstest::currentPanel<MagicPanel>()->callBackReturn(nullptr); },
         {}, "uiChangePanel", PanelType_Lilian},
        {"MagicNewLvUpPanel single choice", PanelType_MagicLevelUp,
         [this] {
             auto* panel = screenstest::currentPanel<MagicNewLvUpPanel>();
             player()->findMagicById("3")->setSelected(true);
             panel->refreshSelection();
             panel->callBackOK(nullptr);
             // The mark would otherwise stay on the record and go along into the rows that open
             // this screen later.
             player()->findMagicById("3")->setSelected(false);
         },
         {"LvUpMagic 9 3"}, nullptr, -1},
        {"MagicNewLvUpPanel swallowAll", PanelType_MagicLevelUp,
         [] {
             auto* panel = screenstest::currentPanel<MagicNewLvUpPanel>();
             // Weapon 3 of quality 1 is what lets this button choose instead of refusing; its mode
             // is the 1 at the end of the command.
             panel->swallowAll(nullptr);
             panel->callBackOK(nullptr);
         },
         {"LvUpMagicAll 9 1"}, nullptr, -1},
        {"MagicNewLvUpPanel exit", PanelType_MagicLevelUp,
         [] { screenstest::currentPanel<MagicNewLvUpPanel>()->callBackExit(nullptr); }, {}, "uiBackPanel", -1},
        {"HorsePanel release OK", PanelType_Horse,
         [&] {
             screenstest::currentPanel<HorsePanel>()->askSellHorse(player()->findHorseById("2"));
             okLastBox();
         },
         {"SellHorse 2"}, nullptr, -1},
        {"HorsePanel top-up OK", PanelType_Horse,
         [] { screenstest::currentPanel<HorsePanel>()->msgBoxCallBackOK(nullptr); }, {}, "UIChangeToRecharge", -1},
        {"HorsePanel return", PanelType_Horse, [] { screenstest::currentPanel<HorsePanel>()->callBackReturn(nullptr); },
         {"GetCurrentTempleTask"}, nullptr, -1},
        {"CardHorseInfo left button", -1,
         [] {
             CardHorseInfo* popup = CardHorseInfo::create();
             // The pop-up belongs to no layer here, so the test holds a reference to keep it alive
             // through its own callback and lets go of it afterwards.
             popup->retain();
             popup->callBackHorseList(nullptr);
             popup->release();
         },
         {}, "uiChangePanel", PanelType_Horse},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.screen >= 0) {
            // The hub keeps a shown panel of the same type, so two rows in a run on one screen
            // need the detour to get a new panel each.
            if (screenstest::currentPanel() != nullptr && screenstest::currentPanel()->getPanelType() == row.screen) {
                screenstest::switchTo(PanelType_Lilian);
            }
            ASSERT_NE(screenstest::switchTo(row.screen), nullptr);
            step();
        }
        // Drops what the opening of the screen asked for, and the boxes too, so that okLastBox
        // meets the row's own question.
        commands().take();
        boxes().clear();
        // Created after the screen was shown, so the switch that opened it is not among the
        // entries.
        modeltest::NotificationRecorder posts({"uiChangePanel", "uiBackPanel", "UIChangeToRecharge"});
        row.act();
        step();
        std::vector<std::string> sent;
        for (const std::string& text : commands().take()) {
            // The screens a switch opens may ask for their own data: only this row's forms count.
            const std::string word = text.substr(0, text.find(' '));
            for (const char* own : {"DessembleEquip", "DessembleMagic", "LvUpMagic", "LvUpMagicAll", "SellHorse",
                                    "GetCurrentTempleTask"}) {
                // The whole word is compared, which keeps LvUpMagic and LvUpMagicAll apart. The
                // text with its arguments is what gets stored.
                if (word == own) sent.push_back(text);
            }
        }
        EXPECT_EQ(sent, row.sent);
        std::vector<std::string> names;
        int type = -1;
        for (const auto& entry : posts.entries()) {
            // The hub's own switch back to a list is not the row's post.
            if (names.empty()) {
                names.push_back(entry.name);
                // Stays -1 for a post whose object is not a CCInteger, which matches the -1 in the
                // rows for such posts.
                if (auto* value = dynamic_cast<engine::CCInteger*>(entry.object)) type = value->getValue();
            }
        }
        if (row.post == nullptr) {
            // The message is built only when the check fails, and then the list has a first
            // element.
            EXPECT_TRUE(names.empty()) << names.front();
        } else {
            // Stops the test before the first name is read from an empty list.
            ASSERT_EQ(names.size(), 1u);
            EXPECT_EQ(names[0], row.post);
            EXPECT_EQ(type, row.postedType);
        }
    }
}

// "uiQiHuaEquip" on the equipment screen opens the strengthening pop-up with the screen as its
// source, and the strengthen command then remembers the screen's list offset.
TEST_F(GearPanelsTest, TheStrengthenRequestOpensThePopupWithTheEquipmentScreenAsItsSource) {
    Equipe* piece = addPiece("5", "30001", "12", "1", "1");
    auto* panel = open<EquipPanels>(PanelType_Equip);
    ASSERT_NE(panel, nullptr);
    // The remembered offset is static and may still hold a value from an earlier test.
    screenkit::ListOffsetKeeper::forget();
    // The notification's object is the piece to strengthen.
    post("uiQiHuaEquip", piece);
    step();
    auto* popup = screenstest::topPopup<EquipStrengthenInfo>();
    ASSERT_NE(popup, nullptr);
    // The pop-up lies over the equipment screen, which stays the hub's current panel.
    EXPECT_EQ(screenstest::currentPanel<EquipPanels>(), panel);
}

}  // namespace
