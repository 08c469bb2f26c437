// The mount list's row (HorseCell, kind 17) and the mount choice row (HorseChoiceCell, kind 29)
// in a stand-in list panel.
#include <gtest/gtest.h>

#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/horse/HorseCell.h"
#include "Classes/ui/panel/horse/HorseChoiceCell.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"

namespace {

using namespace geartest;

// Reaches a button the cell has no getter for: the group's first child is taken as the menu and
// the menu's first child as the button. The casts are unchecked, so a group laid out differently
// breaks this helper.
engine::CCMenuItem* firstButtonIn(engine::CCNode* group) {
    auto* menu = static_cast<engine::CCNode*>(group->getChildren()->objectAtIndex(0));
    return static_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(0));
}

class HorseCellTest : public GearScreenTest {
protected:
    void SetUp() override {
        GearScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // Mounts in these tests name their rider by companion id, so an owner of "1" should show
        // this name. The sample player must have that companion.
        companion("1")->name = "青霞";
    }
    HorseCell* row(HorseOne* horse) {
        panel = openList(kHorseListType, 17, arrayOf({horse}));
        return panel != nullptr ? screenstest::cellAt<HorseCell>(panel->host, 0) : nullptr;
    }
    GearTestPanel* panel = nullptr;
};

TEST_F(HorseCellTest, RiddenAndFreeMountsShowTheirGroups) {
    // Two of the five talent slots are filled and "-1" marks an empty one, hence "2/3" below;
    // level "5" gives one digit.
    HorseOne* ridden = addHorse("161", "60001", "1", "5", {"70001", "70002", "-1", "-1", "-1"});
    HorseCell* cell = row(ridden);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(textOf(cell->getRiderLabel()), "青霞");
    EXPECT_TRUE(cell->getRiderLabel()->isVisible());
    EXPECT_TRUE(cell->getRiderCaption()->isVisible());
    EXPECT_TRUE(cell->getTalentNode()->isVisible());
    EXPECT_FALSE(cell->getAbandonNode()->isVisible());
    EXPECT_FLOAT_EQ(cell->getSubLayer()->getPositionY(), 0);
    EXPECT_EQ(textOf(cell->getTalentLabel()), "2/3");
    EXPECT_EQ(textOf(cell->getMagicLabel()), "+120");
    EXPECT_EQ(digitCount(cell->getLevelLabel()), 1);

    // "0" names no rider and "555" matches no companion; both must count as free. The mounts get
    // the ids "60" and "6555", distinct because addHorse reports a repeated id as a failure.
    for (const char* nobody : {"0", "555"}) {
        SCOPED_TRACE(nobody);
        HorseOne* free = addHorse(std::string("6") + nobody, "60009", nobody, "5");
        // The same cell is refilled, so this also checks that the ridden mount's groups are hidden
        // again and the sub layer moves.
        cell->updateCell(free);
        EXPECT_FALSE(cell->getRiderLabel()->isVisible());
        EXPECT_FALSE(cell->getRiderCaption()->isVisible());
        EXPECT_FALSE(cell->getTalentNode()->isVisible());
        EXPECT_TRUE(cell->getAbandonNode()->isVisible());
        EXPECT_FLOAT_EQ(cell->getSubLayer()->getPositionY(), HorseCell::kFreeDrop);
        EXPECT_EQ(textOf(cell->getTalentLabel()), "0/3");
    }
    // Anything else keeps the row and forgets the mount.
    cell->updateCell(player());
    EXPECT_EQ(cell->getHorse(), nullptr);
    // The row still has the layout of the free mount shown last.
    EXPECT_TRUE(cell->getAbandonNode()->isVisible());
}

TEST_F(HorseCellTest, TheButtonsAskTheMountListAndTheTalentIdIsStoredFirst) {
    HorseOne* ridden = addHorse("161", "60001", "1", "5");
    HorseCell* cell = row(ridden);
    ASSERT_NE(cell, nullptr);
    // Emptied first, so that the "161" recorded below can only have come from this press.
    GameInfo::getInstance()->setTalentHorseId("");
    EXPECT_TRUE(screenstest::press(firstButtonIn(cell->getTalentNode())));
    ASSERT_EQ(panel->calls.size(), 1u);
    EXPECT_EQ(panel->calls[0].code, 3);
    EXPECT_EQ(panel->calls[0].record, ridden);
    EXPECT_EQ(panel->calls[0].talentHorseId, "161");
    EXPECT_TRUE(screenstest::press(cell->getIconButton()));
    HorseOne* free = addHorse("162", "60009", "0", "2");
    // The release button belongs to the free mount's group, so the row is refilled with a mount
    // that has no rider before pressing it.
    cell->updateCell(free);
    EXPECT_TRUE(screenstest::press(cell->getReleaseButton()));
    // The talent press is absent here because it goes through cellCallBack and lands in calls.
    EXPECT_EQ(panel->hostCalls, (std::vector<std::string>{"showHorseInfo 161", "askSellHorse 162"}));
}

// A drag of 10 points ends no press; one of 9 still counts.
TEST_F(HorseCellTest, APressAfterADragOfTenPointsDoesNothing) {
    HorseCell* cell = row(addHorse("162", "60009", "0", "2"));
    ASSERT_NE(cell, nullptr);
    // A true result only says that the menu took the touch; whether the button acted shows in
    // hostCalls. The second drag goes the other way, so the limit is checked in both directions.
    EXPECT_TRUE(pressAfterDrag(cell->getReleaseButton(), panel->host, 10));
    EXPECT_TRUE(pressAfterDrag(cell->getIconButton(), panel->host, -10));
    EXPECT_TRUE(panel->hostCalls.empty());
    EXPECT_TRUE(pressAfterDrag(cell->getReleaseButton(), panel->host, 9));
    EXPECT_EQ(panel->hostCalls, std::vector<std::string>{"askSellHorse 162"});
    cell->updateCell(addHorse("161", "60001", "1", "5"));
    // The talent button reports through calls, so that is the record which has to stay empty.
    EXPECT_TRUE(pressAfterDrag(firstButtonIn(cell->getTalentNode()), panel->host, 10));
    EXPECT_TRUE(panel->calls.empty());
}

// On a panel that is not the mount list, and in a row without a mount, the buttons do nothing.
TEST_F(HorseCellTest, WithoutTheMountListOrAMountTheButtonsDoNothing) {
    // The plain panel implements none of the gear host interfaces, so the cell finds nobody to
    // ask.
    const int otherType = registerPlainPanel();
    ASSERT_GE(otherType, 0) << "no screen type is left without a panel";
    auto* other = screenstest::switchTo<hubtest::TestPanel>(otherType);
    ASSERT_NE(other, nullptr);
    engine::CCArray* rows = arrayOf({addHorse("162", "60009", "0", "2")});
    // The array is autoreleased and has to outlive the frames stepped below; the matching release
    // follows the last press.
    rows->retain();
    CCTableViewLayer* host = CCTableViewLayer::create();
    other->addChild(host);
    // Repeats showList's sizes by hand, as a plain panel has no such method; the kind 17 gives the
    // same row as on the mount list.
    host->setTableInfo(engine::CCSize(640, 732), engine::CCPoint(-320, -400), engine::CCSize(640, 183), 17);
    host->reloadTable(rows, 17, false);
    step();
    auto* cell = screenstest::cellAt<HorseCell>(host, 0);
    ASSERT_NE(cell, nullptr);
    GameInfo::getInstance()->setTalentHorseId("");
    EXPECT_TRUE(screenstest::press(cell->getReleaseButton()));
    EXPECT_TRUE(screenstest::press(cell->getIconButton()));
    EXPECT_EQ(GameInfo::getInstance()->getTalentHorseId(), "");
    // The presses must not fall back to opening a pop-up of their own either.
    EXPECT_EQ(screenstest::topPopup(), nullptr);
    rows->release();

    HorseCell* listed = row(addHorse("161", "60001", "1", "5"));
    ASSERT_NE(listed, nullptr);
    listed->updateCell(nullptr);
    EXPECT_TRUE(screenstest::press(listed->getIconButton()));
    EXPECT_TRUE(panel->hostCalls.empty());
}

TEST_F(HorseCellTest, TheIconFallsBackToTheRowsOwn) {
    // The frames have to be gone before the row is made, because it picks its icon while being
    // filled. With neither the mount's picture nor friend001_b.png to be had, pet005_b.png is what
    // remains.
    screenstest::ScopedFrames frames({}, {"horse60001_b.png", "friend001_b.png"});
    HorseCell* cell = row(addHorse("161", "60001", "1", "5"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(showsFrame(cell->getIcon(), "pet005_b.png"));
}

class HorseChoiceCellTest : public GearScreenTest {
protected:
    void SetUp() override {
        GearScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // The ridden mount in the row test has the owner "2", so its rider label should show this
        // name.
        companion("2")->name = "墨尘";
    }
};

TEST_F(HorseChoiceCellTest, RowsShowTalentsRiderAndTheMarkOfTheChosenMount) {
    HorseOne* free = addHorse("162", "60009", "0", "2");
    HorseOne* ridden = addHorse("163", "60001", "2", "4", {"70001", "-1", "-1", "-1", "-1"});
    // Set before the list opens, since the row reads the flag when it is filled.
    ridden->setSelected(true);
    GearTestPanel* panel = openList(kHorseListType, 29, arrayOf({free, ridden}));
    ASSERT_NE(panel, nullptr);
    auto* freeRow = screenstest::cellAt<HorseChoiceCell>(panel->host, 0);
    auto* riddenRow = screenstest::cellAt<HorseChoiceCell>(panel->host, 1);
    ASSERT_NE(freeRow, nullptr);
    ASSERT_NE(riddenRow, nullptr);
    EXPECT_EQ(textOf(freeRow->getTalentLabel()), "0/3");
    EXPECT_FALSE(freeRow->getRiderLabel()->isVisible());
    EXPECT_FALSE(freeRow->getRiderCaption()->isVisible());
    // A row without a rider shifts its sub layer by kFreeDrop, while the ridden one stays at 0.
    EXPECT_FLOAT_EQ(freeRow->getSubLayer()->getPositionY(), HorseChoiceCell::kFreeDrop);
    EXPECT_EQ(textOf(riddenRow->getRiderLabel()), "墨尘");
    EXPECT_FLOAT_EQ(riddenRow->getSubLayer()->getPositionY(), 0);
    EXPECT_EQ(textOf(riddenRow->getMagicLabel()), "+120");
    // The mark is found by its tag, 100, in the holder: absent in the free row, present in the
    // chosen one.
    EXPECT_EQ(freeRow->getMarkHolder()->getChildByTag(100), nullptr);
    EXPECT_NE(riddenRow->getMarkHolder()->getChildByTag(100), nullptr);
    // The marked row reused for an unmarked mount loses its mark.
    riddenRow->updateCell(free);
    EXPECT_EQ(riddenRow->getMarkHolder()->getChildByTag(100), nullptr);
}

TEST_F(HorseChoiceCellTest, TheInfoButtonReplacesItsPopupAndTheSelectButtonReports) {
    HorseOne* horse = addHorse("162", "60009", "0", "2");
    // The select button is expected to report this same number, 3, as the code of its call.
    horse->setSelectIndex(3);
    GearTestPanel* panel = openList(kHorseListType, 29, arrayOf({horse}));
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<HorseChoiceCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(screenstest::press(cell->getIconButton()));
    // The second press must replace the first pop-up, not stack another on it; the loop below
    // counts those left after a step.
    EXPECT_TRUE(screenstest::press(cell->getIconButton()));
    step();
    int shown = 0;
    engine::CCArray* popups = TipManager::getInstance()->getTipLayer()->getChildren();
    // The child array may be null when the layer has held nothing, so it is tested before count.
    // Other kinds of pop-up are passed over by the cast.
    for (unsigned i = 0; popups != nullptr && i < popups->count(); ++i) {
        if (auto* info = dynamic_cast<HorseInfo*>(popups->objectAtIndex(i))) {
            ++shown;
            EXPECT_EQ(info->getTag(), HorseInfo::kTag);
            EXPECT_EQ(info->getShowType(), 1);
            EXPECT_EQ(info->getHorse(), horse);
        }
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(screenstest::press(cell->getSelectButton()));
    ASSERT_EQ(panel->calls.size(), 1u);
    EXPECT_EQ(panel->calls[0].code, 3);
    // The choice travels as the code alone; no mount is handed over.
    EXPECT_EQ(panel->calls[0].record, nullptr);

    // Dragged presses do nothing; a row without a mount ignores both buttons.
    EXPECT_TRUE(pressAfterDrag(cell->getSelectButton(), panel->host, 10));
    // The pop-up from the earlier presses is removed first, otherwise topPopup could not show that
    // the dragged press opened none.
    TipManager::getInstance()->removeTipByTag(HorseInfo::kTag);
    EXPECT_TRUE(pressAfterDrag(cell->getIconButton(), panel->host, 10));
    EXPECT_EQ(screenstest::topPopup<HorseInfo>(), nullptr);
    cell->updateCell(nullptr);
    EXPECT_TRUE(screenstest::press(cell->getSelectButton()));
    EXPECT_TRUE(screenstest::press(cell->getIconButton()));
    // Still the one call from the plain press: neither the dragged press nor the one without a
    // mount added to it.
    EXPECT_EQ(panel->calls.size(), 1u);
    EXPECT_EQ(screenstest::topPopup<HorseInfo>(), nullptr);
}

TEST_F(HorseChoiceCellTest, AHeadTheCacheLacksKeepsItsImage) {
    GearTestPanel* panel = openList(kHorseListType, 29, arrayOf({addHorse("162", "60009", "0", "2")}));
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<HorseChoiceCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(showsFrame(cell->getHead(), "horse60009_b.png"));
    // Taken away only after the first head was shown, so the refilled row has an earlier image to
    // keep. Unlike HorseCell, which turns to pet005_b.png, this row leaves the previous mount's
    // head in place.
    screenstest::ScopedFrames frames({}, {"horse60001_b.png", "friend001_b.png"});
    cell->updateCell(addHorse("161", "60001", "0", "5"));
    EXPECT_TRUE(showsFrame(cell->getHead(), "horse60009_b.png")) << "no placeholder of its own";
}

}  // namespace
