// The equipment list's row (EquipCell, kind 1) and the equipment choice row (EquipTeamCell,
// kind 30) in a stand-in list panel: their layouts for worn and free pieces, the strengthen
// rules, the icon fallbacks, the choice mark, and their presses, drags ignored.
#include <gtest/gtest.h>

#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/commonLayer/CommonCell.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/EquipTeamCell.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"

namespace {

using namespace geartest;

// Puts real equipment rows into a test list panel and checks what they draw and what their presses
// set off. A test prepares the player, the companions and the pieces first, then opens the list
// and takes the cell from the panel's host, because the checks read the look the row got when it
// was filled. The effect of a press is read outside the row: toasts, notifications, the calls the
// panel recorded, or the pop-up on top. Reuse is tested by calling updateCell again on a cell that
// already shows another piece.
class EquipCellTest : public GearScreenTest {
protected:
    // The name is fixed so the wearer label can be compared with it. A fatal failure in the base
    // SetUp returns from that function alone, so it is asked for here before companion() is used.
    void SetUp() override {
        GearScreenTest::SetUp();
        if (HasFatalFailure()) return;
        companion("1")->name = "青霞";
    }
    // Opens a new list holding one piece and keeps its panel for the test. Gives null when the
    // list did not open, so callers assert the cell before they touch it or the panel.
    EquipCell* row(Equipe* piece) {
        panel = openList(kEquipListType, 1, arrayOf({piece}));
        return panel != nullptr ? screenstest::cellAt<EquipCell>(panel->host, 0) : nullptr;
    }
    // Null until row() runs, and replaced by each further call of it.
    GearTestPanel* panel = nullptr;
};

// (piece level, coins) against the hero's level 20 and the first strengthen rows (multiple 101
// at level 1; level 0 costs 0): the button's look and what a press does.
TEST_F(EquipCellTest, TheStrengthenButtonFollowsTheLevelAndTheCost) {
    // `allowed` decides the expected frame and caption colour, `refusal` the toast number; the
    // allowed cases are the ones with refusal 0.
    struct Case {
        const char* what;
        const char* level;
        const char* coin;
        bool allowed;
        int refusal;  // 0: posted
    };
    // Template 30001's base cost is 100: level 1 costs 100 x 101.
    const Case cases[] = {
        {"level of the hero, coins plenty", "20", "99999999", false, 355},
        {"level 0 costs nothing", "0", "0", true, 0},
        {"coins equal to the cost", "1", "10100", true, 0},
        {"one coin short", "1", "10099", false, 288},
        {"above the hero", "25", "99999999", false, 355},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Coins and piece level are set before the row is built, since its look is checked without
        // a refresh in between.
        player()->coin = c.coin;
        Equipe* piece = addPiece("301", "30001", "1", c.level);
        // Cleared for each case: an accepted press stores "301" here, which would break the check
        // of the refused case after it.
        GameInfo::getInstance()->setStrengthenEquipId("");
        modeltest::NotificationRecorder posts({"uiQiHuaEquip"});
        EquipCell* cell = row(piece);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(showsFrame(cell->getStrengthenButton(), c.allowed ? "bt_normal_005.png" : "bt_disable_005.png"));
        auto* caption = dynamic_cast<engine::CCLabelTTF*>(cell->getStrengthenNode()->getChildByTag(0));
        ASSERT_NE(caption, nullptr);
        // The green channel is enough to tell the two caption colours apart.
        EXPECT_EQ(caption->getColor().g, c.allowed ? 233 : 207);
        // The press gets through in the refused cases too: the button only looks disabled, and the
        // refusal comes from its handler.
        EXPECT_TRUE(screenstest::press(cell->getStrengthenButton()));
        if (c.refusal != 0) {
            // A level equal to the hero's is already too high (20 against 20), while coins equal
            // to the cost are enough: 100 x 101 = 10100 passes and 10099 gives toast 288.
            boxes().expectToast(c.refusal);
            EXPECT_TRUE(posts.entries().empty());
            EXPECT_EQ(GameInfo::getInstance()->getStrengthenEquipId(), "");
        } else {
            boxes().expectNoToast();
            ASSERT_EQ(posts.entries().size(), 1u);
            // An accepted press passes the piece on twice, as the notification's object and as the
            // id kept in GameInfo.
            EXPECT_EQ(posts.entries()[0].object, piece);
            EXPECT_EQ(GameInfo::getInstance()->getStrengthenEquipId(), "301");
        }
        // Even an accepted press sends no command; the row just announces the piece.
        commands().expectNothingSent();
        player()->removeEquipById("301");
    }
}

TEST_F(EquipCellTest, WornAndFreePiecesShowTheirOwnLayouts) {
    // Wearer "1" is the companion named in SetUp, so the worn layout can find a name to show.
    EquipCell* cell = row(addPiece("301", "30002", "1", "4", "2"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(textOf(cell->getWearerLabel()), "青霞");
    EXPECT_TRUE(cell->getWearerLabel()->isVisible());
    EXPECT_TRUE(cell->getWearerCaption()->isVisible());
    EXPECT_FLOAT_EQ(cell->getSubLayer()->getPositionY(), 0);
    EXPECT_TRUE(cell->getStrengthenNode()->isVisible());
    EXPECT_FALSE(cell->getResolveNode()->isVisible());
    EXPECT_EQ(textOf(cell->getValueLabel()), "+100");
    EXPECT_EQ(digitCount(cell->getLevelLabel()), 1);
    EXPECT_TRUE(showsFrame(cell->getTypeImage(), "ft_005.png")) << "type 2's label";

    // The same row reused for a free piece (and a wearer id no companion has).
    Equipe* free = addPiece("302", "30002", "77", "4", "2");
    // Everything the worn layout set has to be undone on the same cell: the name and caption hide,
    // the sub layer moves, and the strengthen node gives way to the resolve node. Wearer id "77"
    // is not empty or zero, yet the row counts as free because no companion matches it.
    cell->updateCell(free);
    EXPECT_FALSE(cell->getWearerLabel()->isVisible());
    EXPECT_FALSE(cell->getWearerCaption()->isVisible());
    EXPECT_FLOAT_EQ(cell->getSubLayer()->getPositionY(), EquipCell::kUnwornDrop);
    EXPECT_FALSE(cell->getStrengthenNode()->isVisible());
    EXPECT_TRUE(cell->getResolveNode()->isVisible());
    // Something that is no piece keeps the row and forgets the piece.
    cell->updateCell(player());
    // The cell must not keep a pointer to the former piece, but the free layout of the previous
    // update stays as it was.
    EXPECT_EQ(cell->getPiece(), nullptr);
    EXPECT_TRUE(cell->getResolveNode()->isVisible());
}

TEST_F(EquipCellTest, DismantleAndIconPressesGoToThePanelAndTheDetailPopup) {
    Equipe* piece = addPiece("302", "30002", "0", "4");
    EquipCell* cell = row(piece);
    ASSERT_NE(cell, nullptr);
    // The item is reached as the first child of the resolve node's first child. The static casts
    // check nothing, so a change to that nesting must be followed here.
    auto* dismantle = static_cast<engine::CCMenuItem*>(
        static_cast<engine::CCNode*>(cell->getResolveNode()->getChildren()->objectAtIndex(0))->getChildren()->objectAtIndex(0));
    EXPECT_TRUE(screenstest::press(dismantle));
    // The row dismantles nothing itself: it reports code 2 with the piece and leaves the rest to
    // the panel.
    ASSERT_EQ(panel->calls.size(), 1u);
    EXPECT_EQ(panel->calls[0].code, 2);
    EXPECT_EQ(panel->calls[0].record, piece);

    // The icon does not go through the panel but opens the detail pop-up directly, in show type 1;
    // the panel's call count is still 1 further down.
    EXPECT_TRUE(screenstest::press(cell->getIconButton()));
    auto* info = screenstest::topPopup<EquipInfoPanel>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getShowType(), 1);
    EXPECT_EQ(info->getPiece(), piece);
    EXPECT_EQ(info->getInfo()->getBtnMode(), 1);

    // A press during which the list was dragged 10 points does nothing; 9 points is a press.
    info->closePanel();
    // Lets the closed pop-up go, so that the null check below can tell that the dragged icon press
    // opened none.
    step();
    // The result is true although nothing happens: the button takes the press and the row drops
    // it. The call count stays at 1 after 10 points and rises to 2 after 9.
    EXPECT_TRUE(pressAfterDrag(dismantle, panel->host, 10));
    EXPECT_TRUE(pressAfterDrag(cell->getIconButton(), panel->host, 10));
    EXPECT_EQ(panel->calls.size(), 1u);
    EXPECT_EQ(screenstest::topPopup<EquipInfoPanel>(), nullptr);
    EXPECT_TRUE(pressAfterDrag(dismantle, panel->host, 9));
    EXPECT_EQ(panel->calls.size(), 2u);
}

TEST_F(EquipCellTest, ADraggedStrengthenPressDoesNothing) {
    // Plenty of coins and a piece far below the hero's level leave the drag as the one reason for
    // nothing to happen.
    player()->coin = "99999999";
    EquipCell* cell = row(addPiece("301", "30001", "1", "1"));
    ASSERT_NE(cell, nullptr);
    modeltest::NotificationRecorder posts({"uiQiHuaEquip"});
    EXPECT_TRUE(pressAfterDrag(cell->getStrengthenButton(), panel->host, 12));
    EXPECT_TRUE(posts.entries().empty());
    // A dragged press is dropped silently, without a refusal toast either.
    boxes().expectNoToast();
}

TEST_F(EquipCellTest, WithoutThePlayersOwnCharacterStrengtheningIsRefused) {
    player()->coin = "99999999";
    // Done before the row is built, so that both the look and the press meet a player without a
    // main character.
    companion("1")->ismain = false;
    modeltest::NotificationRecorder posts({"uiQiHuaEquip"});
    EquipCell* cell = row(addPiece("301", "30001", "1", "1"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(showsFrame(cell->getStrengthenButton(), "bt_disable_005.png"));
    EXPECT_TRUE(screenstest::press(cell->getStrengthenButton()));
    // The answer is the toast of the level rule, although the coins would cover the cost.
    boxes().expectToast(355);
    EXPECT_TRUE(posts.entries().empty());
}

// The icon chain: the code's frame, the helper's placeholder, then the row's own.
TEST_F(EquipCellTest, TheIconFallsBackThroughTheHelpersPlaceholderToTheRowsOwn) {
    struct Case {
        const char* what;
        std::vector<std::string> present, absent;
        const char* shown;
    };
    // Each case takes one more name from the front of the chain, so the next one in line has to
    // show.
    const Case cases[] = {
        {"the code's frame", {"equip30002_b.png", "friend001_b.png", "equip001_b.png"}, {}, "equip30002_b.png"},
        {"the helper's placeholder", {"friend001_b.png", "equip001_b.png"}, {"equip30002_b.png"}, "friend001_b.png"},
        {"the row's own", {"equip001_b.png"}, {"equip30002_b.png", "friend001_b.png"}, "equip001_b.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One guard per name, because an initializer_list cannot be built from a vector whose
        // length is known only at run time.
        std::vector<std::unique_ptr<screenstest::ScopedFrames>> frames;
        for (const std::string& name : c.present) {
            frames.push_back(std::make_unique<screenstest::ScopedFrames>(std::initializer_list<std::string>{name}));
        }
        for (const std::string& name : c.absent) {
            frames.push_back(std::make_unique<screenstest::ScopedFrames>(std::initializer_list<std::string>{},
                                                                         std::initializer_list<std::string>{name}));
        }
        EquipCell* cell = row(addPiece("301", "30002", "1", "4"));
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(showsFrame(cell->getIcon(), c.shown));
        player()->removeEquipById("301");
        // The list is emptied and stepped before the frames are given back, so no row is left
        // showing them. The guards then go newest first, which undoes their changes in reverse; a
        // vector's own clean-up promises no such order.
        panel->showList(1, nullptr);
        step();
        while (!frames.empty()) frames.pop_back();
    }
}

class EquipTeamCellTest : public GearScreenTest {
protected:
    // Companion "2" is the wearer in these tests, so it is the one given a known name.
    void SetUp() override {
        GearScreenTest::SetUp();
        if (HasFatalFailure()) return;
        companion("2")->name = "墨尘";
    }
};

TEST_F(EquipTeamCellTest, OnlyTheChosenRowCarriesTheMarkAndAReusedRowLosesIt) {
    Equipe* first = addPiece("301", "30001", "0", "3");
    Equipe* second = addPiece("302", "30001", "2", "5");
    // Index and selection are stored on the piece, not on the row, and are set before the list
    // fills its rows.
    first->setSelectIndex(0);
    second->setSelectIndex(1);
    second->setSelected(true);
    GearTestPanel* panel = openList(kEquipListType, 30, arrayOf({first, second}));
    ASSERT_NE(panel, nullptr);
    auto* row0 = screenstest::cellAt<EquipTeamCell>(panel->host, 0);
    auto* row1 = screenstest::cellAt<EquipTeamCell>(panel->host, 1);
    ASSERT_NE(row0, nullptr);
    ASSERT_NE(row1, nullptr);
    // The mark is a child with tag 100 that exists just while the piece is selected; an unselected
    // row has no hidden one.
    EXPECT_EQ(row0->getMarkHolder()->getChildByTag(100), nullptr);
    ASSERT_NE(row1->getMarkHolder()->getChildByTag(100), nullptr);
    EXPECT_TRUE(showsFrame(row1->getMarkHolder()->getChildByTag(100), "bg_0010.png"));
    // The marked row reused for the unmarked piece.
    row1->updateCell(first);
    EXPECT_EQ(row1->getMarkHolder()->getChildByTag(100), nullptr);
    row1->updateCell(second);
    EXPECT_EQ(row1->getMarkHolder()->getChildrenCount(), 1u) << "one mark, not two";
}

TEST_F(EquipTeamCellTest, WornAndFreeRowsPlaceTheirTextsAndThePressesReport) {
    Equipe* free = addPiece("301", "30001", "0", "3");
    Equipe* worn = addPiece("302", "30001", "2", "5");
    // 4 and 7 differ from the row positions 0 and 1, so a mix-up of the two numbers would show.
    free->setSelectIndex(4);
    worn->setSelectIndex(7);
    GearTestPanel* panel = openList(kEquipListType, 30, arrayOf({free, worn}));
    ASSERT_NE(panel, nullptr);
    auto* freeRow = screenstest::cellAt<EquipTeamCell>(panel->host, 0);
    auto* wornRow = screenstest::cellAt<EquipTeamCell>(panel->host, 1);
    ASSERT_NE(freeRow, nullptr);
    ASSERT_NE(wornRow, nullptr);
    EXPECT_FALSE(freeRow->getWearerLabel()->isVisible());
    EXPECT_FALSE(freeRow->getWearerCaption()->isVisible());
    EXPECT_FLOAT_EQ(freeRow->getSubLayer()->getPositionY(), EquipTeamCell::kFreeY);
    EXPECT_TRUE(wornRow->getWearerLabel()->isVisible());
    EXPECT_EQ(textOf(wornRow->getWearerLabel()), "墨尘");
    EXPECT_FLOAT_EQ(wornRow->getSubLayer()->getPositionY(), EquipTeamCell::kWornY);

    // The select button hands over the select index the panel gave, not the row's index.
    EXPECT_TRUE(screenstest::press(wornRow->getSelectButton()));
    // The code carries the select index itself, here 7 for the row at position 1, and no record
    // goes with it, unlike the dismantle call of the other row kind.
    ASSERT_EQ(panel->calls.size(), 1u);
    EXPECT_EQ(panel->calls[0].code, 7);
    EXPECT_EQ(panel->calls[0].record, nullptr);
    EXPECT_TRUE(pressAfterDrag(wornRow->getSelectButton(), panel->host, 10));
    EXPECT_EQ(panel->calls.size(), 1u);

    EXPECT_TRUE(screenstest::press(freeRow->getIconButton()));
    auto* info = screenstest::topPopup<EquipInfoPanel>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getPiece(), free);
    EXPECT_EQ(info->getShowType(), 1);
    info->closePanel();
    // The pop-up has to be gone before the dragged press, or the last null check would find this
    // one.
    step();
    EXPECT_TRUE(pressAfterDrag(freeRow->getIconButton(), panel->host, 10));
    EXPECT_EQ(screenstest::topPopup<EquipInfoPanel>(), nullptr);
}

TEST_F(EquipTeamCellTest, TheIconFallsBackToTheRowsOwnAfterTheHelpersPlaceholder) {
    // Set up before the list opens, because the icon's frame is chosen while the row is filled.
    screenstest::ScopedFrames frames({"equip001_b.png"}, {"equip30001_b.png", "friend001_b.png"});
    GearTestPanel* panel = openList(kEquipListType, 30, arrayOf({addPiece("301", "30001", "0", "3")}));
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<EquipTeamCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(showsFrame(cell->getIcon(), "equip001_b.png"));
}

}  // namespace
