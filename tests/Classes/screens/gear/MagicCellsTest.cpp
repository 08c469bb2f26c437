// The magic weapon list's row (MagicCell, kind 2), the level-up screen's material row
// (MagicLevelUpCell, kind 37) and the magic weapon choice row (MagicTeamCell, kind 28) in a
// stand-in list panel.
#include <gtest/gtest.h>

#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/wugongs/MagicCell.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "Classes/ui/panel/wugongs/MagicLevelUpCell.h"
#include "Classes/ui/panel/wugongs/MagicTeamCell.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace geartest;

class MagicCellTest : public GearScreenTest {
protected:
    // A fatal failure in the base set-up only leaves that function, so it has to be asked for here
    // before the companion is touched. Companion "1" gets a fixed name because the weapons worn in
    // these tests name it as their wearer.
    void SetUp() override {
        GearScreenTest::SetUp();
        if (HasFatalFailure()) return;
        companion("1")->name = "青霞";
    }
    // Opens a list with this weapon as its only row and returns the row's cell. Null means that
    // either the panel or the cell is not there, so the tests check the result before using the
    // panel.
    MagicCell* row(MagicWeapon* weapon) {
        panel = openList(kMagicListType, 2, arrayOf({weapon}));
        return panel != nullptr ? screenstest::cellAt<MagicCell>(panel->host, 0) : nullptr;
    }
    // Set by row(), and read afterwards for the calls the cell made to it.
    GearTestPanel* panel = nullptr;
};

TEST_F(MagicCellTest, AWornWeaponLeadsToTheLevelUpScreenBelowTheTopLevel) {
    const int top = ItemManager::getInstance()->getMagicMaxLevel();
    // The test also needs the level just below the top, which must still be at least 1.
    ASSERT_GT(top, 1);
    // A marker value: finding it unchanged after the first press shows that a weapon at the top
    // level hands nothing over.
    GameInfo::getInstance()->setMagicLevelUpId("earlier");
    MagicWeapon* weapon = addWeapon("90", "20003", "1", "2", std::to_string(top));
    MagicCell* cell = row(weapon);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->isActionLookOn());
    // The button only looks disabled. It still takes the press and answers with a toast saying why
    // nothing happens.
    EXPECT_TRUE(showsFrame(cell->getActionButton(), "bt_disable_005.png"));
    EXPECT_EQ(textOf(cell->getButtonCaption()), LangMgr::getInstance()->getText(531));
    EXPECT_TRUE(screenstest::press(cell->getActionButton()));
    boxes().expectToast(477);
    EXPECT_EQ(GameInfo::getInstance()->getMagicLevelUpId(), "earlier");
    EXPECT_TRUE(panel->calls.empty());

    weapon->level = std::to_string(top - 1);
    // The level was changed on the weapon itself, so the cell has to be filled again to take on
    // the normal look.
    cell->updateCell(weapon);
    EXPECT_TRUE(showsFrame(cell->getActionButton(), "bt_normal_005.png"));
    EXPECT_TRUE(screenstest::press(cell->getActionButton()));
    boxes().expectNoToast();
    ASSERT_EQ(panel->calls.size(), 1u);
    EXPECT_EQ(panel->calls[0].code, 0);
    // Code 0 carries no record. The weapon travels by the id stored in GameInfo instead, which is
    // why that id must be there when the panel is called.
    EXPECT_EQ(panel->calls[0].record, nullptr);
    EXPECT_EQ(panel->calls[0].magicLevelUpId, "90") << "handed over before the panel is called";
}

TEST_F(MagicCellTest, AFreeWeaponAsksToDismantleUnlessItsTemplateForbids) {
    MagicWeapon* weapon = addWeapon("90", "20003", "0", "0", "3");
    // Overrides what the weapon got when it was made, so the test can try both values on one
    // weapon.
    weapon->canDessemble = "0";
    MagicCell* cell = row(weapon);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(textOf(cell->getButtonCaption()), LangMgr::getInstance()->getText(20));
    EXPECT_TRUE(showsFrame(cell->getActionButton(), "bt_disable_005.png"));
    EXPECT_TRUE(screenstest::press(cell->getActionButton()));
    boxes().expectToast(74);
    EXPECT_TRUE(panel->calls.empty());

    weapon->canDessemble = "1";
    cell->updateCell(weapon);
    EXPECT_TRUE(showsFrame(cell->getActionButton(), "bt_normal_005.png"));
    EXPECT_TRUE(screenstest::press(cell->getActionButton()));
    ASSERT_EQ(panel->calls.size(), 1u);
    // The button's meaning follows the wearer: a worn weapon reports code 0 without a record, a
    // free one code 3 with the weapon itself.
    EXPECT_EQ(panel->calls[0].code, 3);
    EXPECT_EQ(panel->calls[0].record, weapon);
    // The icon asks for the details.
    EXPECT_TRUE(screenstest::press(cell->getIconButton()));
    ASSERT_EQ(panel->calls.size(), 2u);
    EXPECT_EQ(panel->calls[1].code, 2);
    EXPECT_EQ(panel->calls[1].record, weapon);
    // Dragged presses do nothing.
    EXPECT_TRUE(pressAfterDrag(cell->getActionButton(), panel->host, 10));
    // One drag goes up and the other down, so a check on the sign of the movement alone would fail
    // here.
    EXPECT_TRUE(pressAfterDrag(cell->getIconButton(), panel->host, -10));
    EXPECT_EQ(panel->calls.size(), 2u);
    boxes().expectNoToast();
}

TEST_F(MagicCellTest, TheWearerLineAndTheAttributeRowsFollowTheWeapon) {
    MagicWeapon* worn = addWeapon("90", "20003", "1", "2", "3");
    // Of the three possible attributes only the power is set, so the first row shows "8%" and the
    // rows after it stay hidden.
    worn->power = "8";
    worn->buffType = 0;
    worn->magicPowerType = "0";
    MagicCell* cell = row(worn);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->getWearerLabel()->isVisible());
    EXPECT_EQ(textOf(cell->getWearerLabel()), "青霞");
    EXPECT_FLOAT_EQ(cell->getSubLayer()->getPositionY(), 0);
    EXPECT_TRUE(cell->getRowKind(0)->isVisible());
    EXPECT_EQ(textOf(cell->getRowValue(0)), "8%");
    EXPECT_FALSE(cell->getRowKind(1)->isVisible());
    EXPECT_FALSE(cell->getRowValue(1)->isVisible());

    MagicWeapon* free = addWeapon("91", "20003", "0", "0", "3");
    free->power = "0";
    free->buffType = 0;
    free->magicPowerType = "0";
    // The same cell is filled with another weapon, as a recycled row would be. The wearer line and
    // the "8%" row it has just shown must both go.
    cell->updateCell(free);
    EXPECT_FALSE(cell->getWearerLabel()->isVisible());
    EXPECT_FALSE(cell->getWearerCaption()->isVisible());
    // Without a wearer line the rest of the row is moved by this fixed amount. A worn weapon keeps
    // it at 0, so the position has to be set on each fill.
    EXPECT_FLOAT_EQ(cell->getSubLayer()->getPositionY(), MagicCell::kUnwornDrop);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cell->getRowKind(i)->isVisible()) << i;
}

TEST_F(MagicCellTest, TheIconFallsBackToTheRowsOwn) {
    // The second list names frames that cannot be found while this object lives. Both the weapon's
    // own icon and the placeholder are taken out, and this must happen before the row is filled,
    // because that is when the icon is chosen.
    screenstest::ScopedFrames frames({}, {"magic20003_b.png", "friend001_b.png"});
    MagicCell* cell = row(addWeapon("90", "20003", "1", "2", "3"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(showsFrame(cell->getIcon(), "magic012_b.png"));
}

class MagicLevelUpCellTest : public GearScreenTest {
protected:
    // Names the inner level of the data: each table row of this list is itself an array of
    // weapons, one for each slot.
    engine::CCArray* rowOf(std::initializer_list<engine::CCObject*> weapons) { return arrayOf(weapons); }
};

TEST_F(MagicLevelUpCellTest, ARowOfTwoShowsTwoSlotsAndAPressTogglesAndRecounts) {
    MagicWeapon* a = addWeapon("81", "20003", "0", "0", "7");
    MagicWeapon* b = addWeapon("82", "20004", "0", "0", "2");
    // Two levels of arrays: the outer one has a single table row, and that row holds the two
    // weapons.
    engine::CCArray* rows = arrayOf({rowOf({a, b})});
    GearTestPanel* panel = openList(PanelType_Wugong, 37, rows);
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<MagicLevelUpCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->getSlot(0)->isVisible());
    EXPECT_TRUE(cell->getSlot(1)->isVisible());
    EXPECT_FALSE(cell->getSlot(2)->isVisible());
    EXPECT_FALSE(cell->getSlot(3)->isVisible());
    // A slot's parts are found by tag: 8 is the level text, 7 the name and 6 the selection mark.
    EXPECT_EQ(textOf(cell->getSlot(0)->getChildByTag(8)), "Lv.7");
    EXPECT_EQ(textOf(cell->getSlot(1)->getChildByTag(7)), b->name);
    engine::CCNode* mark = cell->getSlot(1)->getChildByTag(6);
    EXPECT_FALSE(mark->isVisible());

    // The button lies one level deeper, in the slot's first child, and its tag is 100 plus the
    // slot number, so slot 1 has 101.
    auto* button = static_cast<engine::CCMenuItem*>(
        static_cast<engine::CCNode*>(cell->getSlot(1)->getChildren()->objectAtIndex(0))->getChildByTag(101));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(screenstest::press(button));
    // The selection is kept on the weapon and not in the cell, which is what lets a refilled cell
    // show it again.
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(mark->isVisible());
    // Each toggle asks the panel once to count the selection again, on selecting and on taking
    // back, so the second press makes two calls. The dragged press adds none.
    EXPECT_EQ(panel->hostCalls, std::vector<std::string>{"refreshSelection"});
    EXPECT_TRUE(screenstest::press(button));
    EXPECT_FALSE(b->isSelected());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(panel->hostCalls.size(), 2u);
    EXPECT_TRUE(pressAfterDrag(button, panel->host, 10));
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(panel->hostCalls.size(), 2u);

    // A selected weapon keeps its mark when its row is filled again (a reused cell).
    b->setSelected(true);
    // The row array is a new one, but the weapons in it are the same. The mark must come from b's
    // own flag.
    cell->updateCell(rowOf({a, b}));
    EXPECT_TRUE(mark->isVisible());
}

TEST_F(MagicLevelUpCellTest, ButtonTagsOutsideTheSlotsOnlyLogTheError) {
    MagicWeapon* a = addWeapon("81", "20003", "0", "0", "7");
    GearTestPanel* panel = openList(PanelType_Wugong, 37, arrayOf({rowOf({a})}));
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<MagicLevelUpCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    auto* button = static_cast<engine::CCMenuItem*>(
        static_cast<engine::CCNode*>(cell->getSlot(0)->getChildren()->objectAtIndex(0))->getChildByTag(100));
    ASSERT_NE(button, nullptr);
    // Tags 100 to 103 stand for the four slots, so 99 and 104 are the nearest values outside on
    // either side.
    for (int tag : {99, 104}) {
        SCOPED_TRACE(tag);
        button->setTag(tag);
        // A new capture for each tag, so the message found must come from this press and not from
        // the one before.
        enginetest::LogCapture log;
        EXPECT_TRUE(screenstest::press(button));
        EXPECT_TRUE(log.contains("MagicLevelUpCell::callBackBtn index error"));
        EXPECT_FALSE(a->isSelected());
    }
    // A slot past the row's end stops too.
    button->setTag(102);
    // Tag 102 stands for slot 2, which is a proper slot number, but the row holds one weapon only.
    // The index must be checked against the row's length as well as against the four slots.
    EXPECT_TRUE(screenstest::press(button));
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(panel->hostCalls.empty());
}

TEST_F(MagicLevelUpCellTest, OtherDataHidesEverySlotAndALongRowShowsItsFirstFour) {
    std::vector<MagicWeapon*> five;
    // The ids run from "81" to "85", one weapon more than a row has slots.
    for (int i = 0; i < 5; ++i) five.push_back(addWeapon(std::to_string(81 + i), "20003", "0", "0", "1"));
    GearTestPanel* panel =
        openList(PanelType_Wugong, 37, arrayOf({rowOf({five[0], five[1], five[2], five[3], five[4]})}));
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<MagicLevelUpCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(cell->getSlot(slot)->isVisible()) << slot;
    // A weapon is passed where an array of weapons belongs. The cell must show nothing of the old
    // row instead of keeping its four slots.
    cell->updateCell(five[0]);
    for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(cell->getSlot(slot)->isVisible()) << slot;
}

// On a panel that is not the level-up screen the mark still toggles; nothing is recounted.
TEST_F(MagicLevelUpCellTest, OnAnotherPanelTheMarkTogglesWithoutARecount) {
    const int otherType = registerPlainPanel();
    // A negative type means that no screen type was free to register the plain panel under, so the
    // test cannot go on.
    ASSERT_GE(otherType, 0) << "no screen type is left without a panel";
    auto* other = screenstest::switchTo<hubtest::TestPanel>(otherType);
    ASSERT_NE(other, nullptr);
    MagicWeapon* a = addWeapon("81", "20003", "0", "0", "7");
    // The panel's rows, kept as a screen keeps what its list borrows.
    engine::CCArray* rows = arrayOf({rowOf({a})});
    rows->retain();
    CCTableViewLayer* host = CCTableViewLayer::create();
    other->addChild(host);
    host->setTableInfo(engine::CCSize(640, 732), engine::CCPoint(-320, -400), engine::CCSize(640, 183), 37);
    host->reloadTable(rows, 37, false);
    step();
    auto* cell = screenstest::cellAt<MagicLevelUpCell>(host, 0);
    ASSERT_NE(cell, nullptr);
    auto* button = static_cast<engine::CCMenuItem*>(
        static_cast<engine::CCNode*>(cell->getSlot(0)->getChildren()->objectAtIndex(0))->getChildByTag(100));
    // The list is hosted by a panel that has no selection to count. The press must still change
    // the weapon and its mark, without treating the panel as a level-up screen.
    EXPECT_TRUE(screenstest::press(button));
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(cell->getSlot(0)->getChildByTag(6)->isVisible());
    rows->release();
}

class MagicTeamCellTest : public GearScreenTest {
protected:
    // As in the fixture for the list row, a failed base set-up stops here. The worn weapons of
    // these tests name companion "2".
    void SetUp() override {
        GearScreenTest::SetUp();
        if (HasFatalFailure()) return;
        companion("2")->name = "墨尘";
    }
};

TEST_F(MagicTeamCellTest, TheValueSlotsFillInOrderAndARecycledRowShowsOnlyItsOwn) {
    struct Case {
        const char* what;
        const char* power;
        int buffType;
        const char* buffValue;
        const char* magicPowerType;
        // A null entry means that this slot's image and text are both hidden.
        const char* frames[3];
        const char* texts[3];
    };
    // The values fill the slots from the first on, in the order power, buff, magic, and one that
    // is zero leaves no gap. With power "20", no buff and magic type "7", the 300 moves up into
    // the second slot. Power and buff get a percent sign, the magic value none. The image follows
    // the type: buff 1 shows "ft_003.png" and buff 2 "ft_005.png".
    const Case cases[] = {
        {"three slots", "20", 1, "5", "4", {"ft_004.png", "ft_003.png", "ft_007.png"}, {"20%", "5%", "300"}},
        {"buff only", "0", 2, "15", "0", {"ft_005.png", nullptr, nullptr}, {"15%", nullptr, nullptr}},
        {"power and magic", "20", 0, "", "7", {"ft_004.png", "ft_008.png", nullptr}, {"20%", "300", nullptr}},
        {"none", "0", 0, "", "0", {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}},
    };
    MagicWeapon* weapon = addWeapon("90", "20003", "2", "2", "3");
    GearTestPanel* panel = openList(kMagicListType, 28, arrayOf({weapon}));
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<MagicTeamCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    // One weapon and one cell go through all the cases. After "three slots" the next case needs
    // one slot only, so the other two must be hidden again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        weapon->power = c.power;
        weapon->buffType = c.buffType;
        weapon->buffValue = c.buffValue;
        weapon->magicPowerType = c.magicPowerType;
        // The same 300 is set in every case, also where the magic type is "0", so the type alone
        // decides whether it is shown.
        weapon->magicpower = "300";
        cell->updateCell(weapon);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(cell->getRowKind(i)->isVisible(), c.frames[i] != nullptr);
            EXPECT_EQ(cell->getRowValue(i)->isVisible(), c.frames[i] != nullptr);
            if (c.frames[i] == nullptr) continue;
            EXPECT_TRUE(showsFrame(cell->getRowKind(i), c.frames[i]));
            EXPECT_EQ(textOf(cell->getRowValue(i)), c.texts[i]);
        }
    }
    // Any of the three scope images will do: the test only makes sure that one of them was set.
    EXPECT_TRUE(showsFrame(cell->getScope(), "ft_015.png") || showsFrame(cell->getScope(), "ft_010.png") ||
                showsFrame(cell->getScope(), "ft_014.png"));
}

TEST_F(MagicTeamCellTest, TheWearerLineTheMarkAndThePresses) {
    MagicWeapon* worn = addWeapon("90", "20003", "2", "2", "3");
    MagicWeapon* free = addWeapon("91", "20003", "0", "0", "3");
    // These numbers differ from the row positions 0 and 1, so the code reported on a press shows
    // which of the two the cell uses.
    worn->setSelectIndex(5);
    free->setSelectIndex(6);
    free->setSelected(true);
    GearTestPanel* panel = openList(kMagicListType, 28, arrayOf({worn, free}));
    ASSERT_NE(panel, nullptr);
    auto* wornRow = screenstest::cellAt<MagicTeamCell>(panel->host, 0);
    auto* freeRow = screenstest::cellAt<MagicTeamCell>(panel->host, 1);
    ASSERT_NE(wornRow, nullptr);
    ASSERT_NE(freeRow, nullptr);
    EXPECT_EQ(textOf(wornRow->getWearerLabel()), "墨尘");
    EXPECT_TRUE(wornRow->getWearerCaption()->isVisible());
    EXPECT_FLOAT_EQ(wornRow->getSubLayer()->getPositionY(), 0);
    EXPECT_FALSE(freeRow->getWearerLabel()->isVisible());
    EXPECT_FLOAT_EQ(freeRow->getSubLayer()->getPositionY(), MagicTeamCell::kUnwornDrop);
    // The mark is a child that is there only on a selected row, not one that is hidden, so its
    // absence is checked by a null result.
    EXPECT_EQ(wornRow->getMarkHolder()->getChildByTag(100), nullptr);
    EXPECT_NE(freeRow->getMarkHolder()->getChildByTag(100), nullptr);

    EXPECT_TRUE(screenstest::press(freeRow->getSelectButton()));
    ASSERT_EQ(panel->calls.size(), 1u);
    // The press reports the weapon's select index 6, not its row position 1.
    EXPECT_EQ(panel->calls[0].code, 6);
    EXPECT_TRUE(pressAfterDrag(freeRow->getSelectButton(), panel->host, 10));
    EXPECT_EQ(panel->calls.size(), 1u);

    // Two presses on the info button: two pop-ups, one over the other.
    EXPECT_TRUE(screenstest::press(wornRow->getIconButton()));
    EXPECT_TRUE(screenstest::press(wornRow->getIconButton()));
    // The pop-ups are counted on the tip layer itself, because asking for the topmost one could
    // not tell two from one.
    int shown = 0;
    engine::CCArray* popups = TipManager::getInstance()->getTipLayer()->getChildren();
    for (unsigned i = 0; popups != nullptr && i < popups->count(); ++i) {
        if (auto* info = dynamic_cast<MagicInfoPanel*>(popups->objectAtIndex(i))) {
            ++shown;
            EXPECT_EQ(info->getInfoMode(), 0);
            EXPECT_EQ(info->getWeapon(), worn);
        }
    }
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(pressAfterDrag(wornRow->getIconButton(), panel->host, 10));

    // A row that no longer shows a weapon ignores both buttons.
    wornRow->updateCell(player());
    // The player object is not a weapon, so the cell must drop the one it showed before. Otherwise
    // the presses below would still act on it.
    EXPECT_EQ(wornRow->getWeapon(), nullptr);
    EXPECT_TRUE(screenstest::press(wornRow->getSelectButton()));
    EXPECT_TRUE(screenstest::press(wornRow->getIconButton()));
    EXPECT_EQ(panel->calls.size(), 1u);
}

TEST_F(MagicTeamCellTest, TheIconFallsBackThroughTheHelpersPlaceholderToTheRowsOwn) {
    // Here the weapon's own frame is missing while the placeholder is there, so the first fallback
    // is taken.
    screenstest::ScopedFrames first({"friend001_b.png"}, {"magic20003_b.png"});
    GearTestPanel* panel = openList(kMagicListType, 28, arrayOf({addWeapon("90", "20003", "2", "2", "3")}));
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<MagicTeamCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(showsFrame(cell->getIcon(), "friend001_b.png"));
    // Laid over the first set, which still holds: now the placeholder is missing too. The two are
    // undone in reverse order at the end of the test.
    screenstest::ScopedFrames second({}, {"friend001_b.png"});
    // The icon is chosen when the cell is filled, so the same weapon is put in again to see the
    // change of frames.
    cell->updateCell(player()->findMagicById("90"));
    EXPECT_TRUE(showsFrame(cell->getIcon(), "magic012_b.png"));
}

}  // namespace
