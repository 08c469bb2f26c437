// The line-up arrangement panel and its two cells on the real hub: the commands of the three
// modes, the reserve order and the one chosen mark, the empty-list notice, the bars, the swaps
// of the rearrange mode, the rows' figures and fallbacks, and the chosen index or the shown
// ids against a reply that rebuilds the player's companions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/character/LineupScreens.h"
#include "Classes/ui/panel/zhenrong/TeamCell.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/screens/BindsContract.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCNode;

// Drives the real arrangement panel through its own menu items and checks what comes out: commands
// sent, notifications posted, rows and marks shown. A test first seeds companions and rebuilds the
// line-up, then opens the panel, then presses. The panel reads the player's lists when it opens,
// so seeding has to come first, and changes made after that stand for a server reply. Modes 0 and
// 1 list the reserve, while mode 2 shows the positions themselves and has no table. Positions
// count from 0 in the panel and from 1 in the commands.
class ArrangementTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be looked up here before the player is used.
        if (HasFatalFailure()) return;
        player()->clearNpcList();
        // The market, where an empty reserve list sends the player: a test panel in the shop's
        // place, so the shop's own requests stay out of these screens' commands.
        HubRegistry::forgetPanel(PanelType_Macket);
        ASSERT_TRUE(hubtest::registerTestPanel(PanelType_Macket));
    }

    Person* player() { return PersonManager::getInstance()->getPerson(); }

    // A companion with the figures the rows show.
    NPC* companion(const std::string& id, const std::string& position, const std::string& power,
                   const std::string& name = "", const std::string& potential = "0") {
        // Position "0" is the bench and "1" upwards a place in the line-up. The seed must put the
        // record in the player's list, because the figures are then written through the record
        // found there by id. The caller still has to run updateLineup() before a panel sees the
        // companion in its place.
        seed().companion(id, "10002", position, "12");
        NPC* npc = player()->findNpcById(id);
        npc->battlepower = power;
        npc->name = name.empty() ? "伙伴" + id : name;
        npc->potential = potential;
        return npc;
    }

    // `members` companions in the line-up (ids 1..members) and `reserves` on the bench
    // (ids 101.., battle power falling), the lists rebuilt.
    void seedLineup(int members, int reserves) {
        // Member i gets id i and position i, so an id in an expected command also tells where that
        // companion started.
        for (int i = 1; i <= members; ++i) companion(std::to_string(i), std::to_string(i), "500");
        // Power falls by 10 a step: 101 has 900, 102 has 890, 104 has 870. No two are equal, so
        // row n of the reserve list is companion 101 + n.
        for (int i = 0; i < reserves; ++i) companion(std::to_string(101 + i), "0", std::to_string(900 - 10 * i));
        player()->updateLineup();
    }

    // The hub shows the arrangement panel in `mode` (after setChangeIndex(index) when not -1).
    TeamPanel* open(int mode, int index = -1) {
        // A new panel each time: the hub keeps a shown panel of the same type.
        if (screenstest::currentPanel<TeamPanel>() != nullptr) {
            screenstest::switchTo(PanelType_Macket);
            step();
        }
        auto* panel = screenstest::switchTo<TeamPanel>(PanelType_Team);
        if (panel == nullptr) return nullptr;
        // The index goes in before the mode, and -1 means that none is given. A test that wants an
        // invalid index must therefore use another value, such as -2.
        if (index != -1) panel->setChangeIndex(index);
        panel->setMode(mode);
        step();
        return panel;
    }

    TeamCell* row(TeamPanel* panel, unsigned index) {
        return screenstest::cellAt<TeamCell>(panel->getTableLayer(), index);
    }

    // Looks the cell up by tag, not by pointer, because a swap moves cells between positions.
    // After one, the same p can give a different cell object. The touch sprite of a position has
    // the plain tag p, and the cell has kCellTagBase + p.
    static TeamChangeCell* position(TeamPanel* panel, int p) {
        return dynamic_cast<TeamChangeCell*>(panel->getChildByTag(TeamPanel::kCellTagBase + p));
    }

    // Taps the touch sprite of position `p` (by its current tag).
    static void frame(TeamPanel* panel, int p) { panel->callBackSlot(panel->getChildByTag(p)); }

    // Second half of a swap: another position must be framed first, since that is what brings up
    // the swap menus. The result is an AssertionResult, so a missing cell is reported by the
    // calling ASSERT_TRUE instead of being dereferenced.
    static ::testing::AssertionResult swapWith(TeamPanel* panel, int p) {
        TeamChangeCell* cell = position(panel, p);
        if (cell == nullptr) return ::testing::AssertionFailure() << "no cell at " << p;
        auto* menu = cell->getSwapMenu();
        auto* item = dynamic_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(0));
        return screenstest::press(item);
    }

    static engine::CCNode* bottomBar() { return HubRegistry::frame().bottomBar(); }
    static engine::CCNode* topBar() { return HubRegistry::frame().topBar(); }
};

TEST_F(ArrangementTest, RegistersTheArrangementPanelAndItsRowKind) {
    EXPECT_TRUE(registerLineupScreens()) << "a second call leaves the filled slots as they are";
    EXPECT_TRUE(HubRegistry::hasPanel(PanelType_Team));
    // One reserve companion is needed as well as the member, because the rows list the bench and
    // row 0 would not exist without it.
    seedLineup(1, 1);
    TeamPanel* panel = open(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPanelType(), PanelType_Team);
    EXPECT_EQ(panel->getTableLayer()->getCellKind(), TeamPanel::kCellKind);
    EXPECT_NE(row(panel, 0), nullptr) << "kind 11 builds TeamCell rows";
}

TEST_F(ArrangementTest, TheCellsBindTheirScenesMembersAndSelectors) {
    screenstest::expectBindsContract<TeamCellLoader>("TeamCell");
    screenstest::expectBindsContract<TeamChangeCellLoader>("TeamChangeCell");
}

// The command of each mode, from the Part's table of cases.
TEST_F(ArrangementTest, AddAndReplaceSendTheChosenReserveCompanionAndThePosition) {
    struct Case {
        int mode;
        int changeIndex;
        std::string expected;
    };
    // The position sent is the target index plus one. In mode 0 the target is the index handed in,
    // so 2 gives 3; in mode 1 it is the number of members, so 3 gives 4.
    const std::vector<Case> cases = {
        {1, -1, "ChangeNpcPosition 101 4"},  // three members: after the last
        {0, 0, "ChangeNpcPosition 101 1"},   // index 0, whatever the count
        {0, 2, "ChangeNpcPosition 101 3"},
    };
    seedLineup(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " index " + std::to_string(c.changeIndex));
        TeamPanel* panel = open(c.mode, c.changeIndex);
        ASSERT_NE(panel, nullptr);
        TeamCell* first = row(panel, 0);
        ASSERT_NE(first, nullptr);
        // Child 1 of a row's menu is the choose button; child 0 is the head button, which opens
        // the detail page.
        ASSERT_TRUE(screenstest::press(dynamic_cast<engine::CCMenuItem*>(first->getMenu()->getChildren()->objectAtIndex(1))));
        EXPECT_EQ(panel->getSelectedIndex(), 0);
        ASSERT_TRUE(screenstest::press(panel->getOkButton()));
        commands().expectSent({c.expected});
        EXPECT_EQ(screenstest::currentPanel<TeamPanel>(), panel) << "the panel waits for the reply";
        // No reply arrives in the test to end the wait, so the indicator is taken down by hand
        // before the next case presses anything.
        screenstest::hideWaitIndicator();
    }
}

// A target outside the eight positions sends nothing and the panel stays: an index handed from
// outside the line-up in mode 0, a line-up reported full (or fuller) in mode 1.
TEST_F(ArrangementTest, ConfirmSendsNothingForATargetOutsideTheEightPositions) {
    struct Case {
        int members;
        int mode;
        int changeIndex;
        std::string expected;  // "" for nothing sent
    };
    // The edges on both sides: index 7 gives position 8, the last one, while index 8 would give 9
    // and -2 would give -1. In mode 1, seven members leave position 8 free, eight would give 9 and
    // ten would give 11.
    const std::vector<Case> cases = {
        {3, 0, -2, ""},
        {3, 0, 8, ""},
        {3, 0, 7, "ChangeNpcPosition 101 8"},
        {7, 1, -1, "ChangeNpcPosition 101 8"},
        {8, 1, -1, ""},
        {10, 1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.members) + " members, mode " + std::to_string(c.mode) + " index " +
                     std::to_string(c.changeIndex));
        // The cases differ in the number of members, so those of the case before must go or they
        // would be counted too.
        player()->clearNpcList();
        seedLineup(c.members, 1);
        TeamPanel* panel = open(c.mode, c.changeIndex);
        ASSERT_NE(panel, nullptr);
        panel->selectCandidate(0);
        // Shows that a choice was made. Without it an empty command list would prove nothing,
        // because confirming with no choice sends nothing either.
        ASSERT_EQ(panel->getSelectedIndex(), 0);
        ASSERT_TRUE(screenstest::press(panel->getOkButton()));
        if (c.expected.empty()) {
            commands().expectNothingSent();
        } else {
            commands().expectSent({c.expected});
        }
        EXPECT_EQ(screenstest::currentPanel<TeamPanel>(), panel) << "the panel stays";
        screenstest::hideWaitIndicator();
    }
}

TEST_F(ArrangementTest, TheReserveIsListedBestFirstAndEqualPowerKeepsTheCompanionOrder) {
    companion("1", "1", "500");
    companion("11", "0", "300");
    companion("12", "0", "800");
    companion("13", "0", "300");
    // Three companions share power 300, so the order among them depends on how ties are kept: 12
    // comes first with 800, then 11, 13 and 14 in the order they were added. Companion 1 holds a
    // position and is not listed.
    companion("14", "0", "300");
    player()->updateLineup();
    TeamPanel* panel = open(1);
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> shown;
    for (unsigned i = 0; i < 4; ++i) {
        TeamCell* cell = row(panel, i);
        ASSERT_NE(cell, nullptr);
        shown.push_back(cell->getNpcId());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"12", "11", "13", "14"}));
}

TEST_F(ArrangementTest, ChoosingASecondRowMovesTheOneMarkAndKeepsTheListWhereItWas) {
    seedLineup(1, 6);
    TeamPanel* panel = open(1);
    ASSERT_NE(panel, nullptr);
    panel->selectCandidate(0);
    step();
    EXPECT_TRUE(row(panel, 0)->getSelectIcon()->isVisible());
    dragList(panel->getTableLayer(), 200, 4);
    // Lets the list come to rest after the drag. An offset read while it still moved would differ
    // from the later one without the choice having any part in it.
    step(30);
    const engine::CCPoint before = panel->getTableLayer()->getContentOffset();
    panel->selectCandidate(2);
    step();
    EXPECT_FLOAT_EQ(panel->getTableLayer()->getContentOffset().y, before.y);
    // Counts the marks on the companion records, not on the cells, so a mark left behind on row 0
    // is found even when that row is scrolled out of view.
    int marked = 0;
    for (unsigned i = 0; i < 6; ++i) {
        NPC* npc = panel->shownAt(static_cast<int>(i));
        if (npc->isSelected()) ++marked;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(panel->shownAt(2)->isSelected());
    EXPECT_EQ(panel->getSelectedIndex(), 2);
    // A row filled again with another companion drops the mark it showed.
    TeamCell* reused = row(panel, 2);
    ASSERT_NE(reused, nullptr);
    // Row 2 shows the chosen companion and is now filled with the unchosen one of row 3. The icon
    // must be set on each fill, both on and off, or a reused cell would carry its old mark to
    // another companion.
    reused->updateCell(panel->shownAt(3));
    EXPECT_FALSE(reused->getSelectIcon()->isVisible());
}

TEST_F(ArrangementTest, ConfirmWithoutAChoiceGoesBackAndCancelSendsNothing) {
    modeltest::NotificationRecorder posts({"uiBackPanel"});
    seedLineup(2, 2);
    ASSERT_NE(open(0, 1), nullptr);
    ASSERT_TRUE(screenstest::press(screenstest::currentPanel<TeamPanel>()->getOkButton()));
    commands().expectNothingSent();
    // One post only: the confirm takes the same way back as cancel. The recorder is not cleared
    // afterwards, so the cancel below brings the count to two.
    EXPECT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(screenstest::currentPanel<TeamPanel>(), nullptr);
    step();
    TeamPanel* panel = open(1);
    ASSERT_NE(panel, nullptr);
    // A row is chosen before cancel, so the test shows that cancel drops a choice that confirm
    // would have sent.
    panel->selectCandidate(1);
    ASSERT_TRUE(screenstest::press(panel->getCancelButton()));
    commands().expectNothingSent();
    EXPECT_EQ(posts.entries().size(), 2u);
}

TEST_F(ArrangementTest, AnEmptyReserveShowsItsNoticeAndConfirmOpensTheMarket) {
    struct Case {
        int mode;
        int text;
    };
    seedLineup(2, 0);
    for (const Case& c : {Case{0, 185}, Case{1, 423}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        modeltest::NotificationRecorder posts({"uiChangePanel"});
        // Mode 0 replaces a given position and gets index 0; mode 1 takes the next free one and
        // gets none.
        TeamPanel* panel = open(c.mode, c.mode == 0 ? 0 : -1);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->hasNoCandidate());
        ASSERT_NE(panel->getNoticeLabel(), nullptr);
        EXPECT_EQ(std::string(panel->getNoticeLabel()->getString()), LangMgr::getInstance()->getText(c.text));
        // Drops whatever was recorded while the panel was being opened, so the single entry
        // counted below can only come from the confirm button.
        posts.clear();
        ASSERT_TRUE(screenstest::press(panel->getOkButton()));
        commands().expectNothingSent();
        ASSERT_EQ(posts.entries().size(), 1u);
        // The panel type travels as a boxed integer in the notification's object, so it is unboxed
        // before it is compared.
        auto* type = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->getValue(), PanelType_Macket);
        ASSERT_NE(screenstest::shownPanel(), nullptr);
        EXPECT_EQ(screenstest::shownPanel()->getPanelType(), PanelType_Macket);
        step();
    }
}

TEST_F(ArrangementTest, ASecondModeIsIgnored) {
    seedLineup(3, 2);
    TeamPanel* panel = open(2);
    ASSERT_NE(panel, nullptr);
    // open() has already set mode 2, so this is the second call. Had it taken effect, the panel
    // would have built the reserve list of mode 1; the missing table shows that it did not.
    panel->setMode(1);
    EXPECT_EQ(panel->getMode(), 2);
    EXPECT_EQ(panel->getTableLayer(), nullptr);
    EXPECT_EQ(panel->getPositionCount(), 3);
}

TEST_F(ArrangementTest, TheBarsComeBackOnEveryWayOut) {
    seedLineup(2, 2);
    struct Way {
        const char* name;
        int mode;
        std::function<void(TeamPanel*)> leave;
    };
    const std::vector<Way> ways = {
        {"cancel", 2, [](TeamPanel* p) { ASSERT_TRUE(screenstest::press(p->getCancelButton())); }},
        {"the reply's uiBackPanel", 1,
         [](TeamPanel*) {
             engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiBackPanel", nullptr);
         }},
        {"another panel", 0, [](TeamPanel*) { screenstest::switchTo(PanelType_Macket); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        TeamPanel* panel = open(way.mode, 0);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(bottomBar()->isVisible());
        // The bottom bar is hidden in all three modes, the top bar only in mode 2. Both must be
        // visible again after any way out.
        EXPECT_EQ(topBar()->isVisible(), way.mode != 2);
        // An ASSERT inside one of these lambdas returns from the lambda only, so the checks below
        // still run after a failed press and report the bars as well.
        way.leave(panel);
        step();
        EXPECT_EQ(screenstest::currentPanel<TeamPanel>(), nullptr);
        EXPECT_TRUE(bottomBar()->isVisible());
        EXPECT_TRUE(topBar()->isVisible());
    }
}

// ---- Rearrange ----

TEST_F(ArrangementTest, RearrangeSendsEightEntriesInTheOrderShown) {
    seedLineup(3, 1);
    TeamPanel* panel = open(2);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(screenstest::press(panel->getOkButton()));
    // The command has eight entries whatever the number of members: three ids, then a 0 for each
    // of the five empty positions.
    commands().expectSent({"RearrangeNpc 1 2 3 0 0 0 0 0"});
    screenstest::hideWaitIndicator();

    // Position 0 framed, swapped with 2; then position 2 framed and swapped with 1.
    frame(panel, 0);
    // The framed position shows its frame and no swap menu, since it cannot be swapped with
    // itself; the other positions offer theirs.
    EXPECT_TRUE(position(panel, 0)->getSelectFrame()->isVisible());
    EXPECT_FALSE(position(panel, 0)->getSwapMenu()->isVisible());
    EXPECT_TRUE(position(panel, 2)->getSwapMenu()->isVisible());
    ASSERT_TRUE(swapWith(panel, 2));
    // A swap ends the selection. Frames and menus are all gone, so the next swap has to start by
    // framing a position again.
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(position(panel, p)->getSwapMenu()->isVisible());
        EXPECT_FALSE(position(panel, p)->getSelectFrame()->isVisible());
    }
    // The order goes from 1 2 3 to 3 2 1 with the first swap, then positions 2 and 1 change places
    // and give 3 1 2. The second swap starts from a position already moved, so a tag left at its
    // old place would pick the wrong companion.
    frame(panel, 2);
    ASSERT_TRUE(swapWith(panel, 1));
    // Every cell and sprite stands where its tag says.
    for (int p = 0; p < 3; ++p) {
        CCNode* cell = position(panel, p);
        CCNode* slot = panel->getChildByTag(p);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(slot, nullptr);
        // Positions stand 108 points apart from 420 down: 420, 312, 204. The cell and its touch
        // sprite are separate nodes and must move together, or a tap would frame a position other
        // than the one seen.
        EXPECT_FLOAT_EQ(cell->getPositionY(), 420 - 108 * p);
        EXPECT_FLOAT_EQ(slot->getPositionY(), 420 - 108 * p);
    }
    ASSERT_TRUE(screenstest::press(panel->getOkButton()));
    commands().expectSent({"RearrangeNpc 3 1 2 0 0 0 0 0"});
}

TEST_F(ArrangementTest, AFullLineUpSendsNoEmptyEntry) {
    seedLineup(8, 0);
    TeamPanel* panel = open(2);
    ASSERT_NE(panel, nullptr);
    frame(panel, 0);
    // Swaps the two ends, so 1 and 8 change places and the six between them keep theirs. With
    // eight members no entry is left to fill with 0.
    ASSERT_TRUE(swapWith(panel, 7));
    ASSERT_TRUE(screenstest::press(panel->getOkButton()));
    commands().expectSent({"RearrangeNpc 8 2 3 4 5 6 7 1"});
}

// ---- The rows ----

TEST_F(ArrangementTest, RowsShowThePotentialBesideTheNameAndThePowerWithItsSign) {
    companion("1", "1", "1520", "青萝", "0");
    companion("2", "2", "1520", "玄霜", "3");
    companion("101", "0", "1520", "云岚", "3");
    player()->updateLineup();
    TeamPanel* list = open(1);
    ASSERT_NE(list, nullptr);
    TeamCell* reserveRow = row(list, 0);
    ASSERT_NE(reserveRow, nullptr);
    EXPECT_EQ(std::string(reserveRow->getPowerLabel()->getString()), "+1520");
    EXPECT_TRUE(reserveRow->getGradeLabel()->isVisible());
    EXPECT_EQ(std::string(reserveRow->getGradeLabel()->getString()), "+3");
    // The potential starts 2 points after the end of the name, so its place has to follow the
    // measured width of each name and cannot be fixed.
    EXPECT_FLOAT_EQ(reserveRow->getGradeLabel()->getPositionX(),
                    reserveRow->getNameLabel()->getPositionX() + reserveRow->getNameLabel()->getContentSize().width + 2);
    EXPECT_FALSE(reserveRow->getInPosLabel()->isVisible()) << "a reserve companion holds no position";
    step();

    // This opens a new panel by way of the market. The list panel and its row belong to the
    // earlier one and must not be used from here on.
    TeamPanel* positions = open(2);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(std::string(position(positions, 0)->getPowerLabel()->getString()), "1520");
    EXPECT_FALSE(position(positions, 0)->getGradeLabel()->isVisible()) << "potential 0";
    EXPECT_EQ(std::string(position(positions, 1)->getGradeLabel()->getString()), "+3");
}

TEST_F(ArrangementTest, HeadsFallBackToTheCellsOwnFrames) {
    // The member and the reserve companion both get a code without a portrait, because mode 1
    // shows only the reserve and mode 2 only the members.
    companion("1", "1", "500")->code = "nosuchface";
    companion("101", "0", "500")->code = "nosuchface";
    player()->updateLineup();
    {
        // A portrait code without a head: the helper's default head.
        screenstest::ScopedFrames frames({TeamCell::kFallbackHead});
        TeamPanel* list = open(1);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(row(list, 0)->getHead()->isFrameDisplayed(frames.placeholder(TeamCell::kFallbackHead)));
        step();
    }
    {
        // Nor the helper's default: the position cell's own.
        screenstest::ScopedFrames frames({TeamChangeCell::kFallbackHead}, {"friend001_b.png"});
        // The panel must be opened inside this block, while the frames are swapped, because the
        // heads are picked when the cells are filled.
        TeamPanel* positions = open(2);
        ASSERT_NE(positions, nullptr);
        EXPECT_TRUE(
            position(positions, 0)->getHead()->isFrameDisplayed(frames.placeholder(TeamChangeCell::kFallbackHead)));
        step();
    }
}

TEST_F(ArrangementTest, ADragOverTheSelectButtonDoesNotChoose) {
    seedLineup(1, 6);
    TeamPanel* panel = open(1);
    ASSERT_NE(panel, nullptr);
    TeamCell* first = row(panel, 0);
    auto* select = dynamic_cast<engine::CCMenuItem*>(first->getMenu()->getChildren()->objectAtIndex(1));
    // The list moves 10 points under the finger: a drag, not a choice.
    engine::extension::CCTableView* table = panel->getTableLayer()->getTableView();
    // The callback moves the list between the touch going down and coming up. The limit lies
    // between 9 and 10 points: at 10 the press no longer counts as a choice, so its result is not
    // asserted and the index must still be -1.
    screenstest::press(select, [&] {
        const engine::CCPoint offset = table->getContentOffset();
        table->setContentOffset(engine::CCPoint(offset.x, offset.y + 10), false);
    });
    EXPECT_EQ(panel->getSelectedIndex(), -1);
    // 9 points is still a tap.
    ASSERT_TRUE(screenstest::press(select, [&] {
        const engine::CCPoint offset = table->getContentOffset();
        table->setContentOffset(engine::CCPoint(offset.x, offset.y - 9), false);
    }));
    EXPECT_NE(panel->getSelectedIndex(), -1);
}

TEST_F(ArrangementTest, TheHeadButtonOpensTheDetailPageOnThatCompanion) {
    seedLineup(1, 2);
    modeltest::NotificationRecorder posts({"UIShowNPCInfo"});
    TeamPanel* panel = open(0, 0);
    ASSERT_NE(panel, nullptr);
    TeamCell* second = row(panel, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(screenstest::press(dynamic_cast<engine::CCMenuItem*>(second->getMenu()->getChildren()->objectAtIndex(0))));
    ASSERT_EQ(posts.entries().size(), 1u);
    // The detail page learns its companion from the mode and id kept in PersonManager, so both
    // must be set along with the notification. Row 1 is 102, the second strongest of the bench.
    EXPECT_EQ(PersonManager::getInstance()->getInfoMode(), 1);
    EXPECT_EQ(PersonManager::getInstance()->getInfoNpcId(), "102");
}

TEST_F(ArrangementTest, ACellGivenNoCompanionHasNoId) {
    auto* cell = dynamic_cast<TeamChangeCell*>(
        GameHelper::createNodeFromCCB("ccb/", "TeamChangeCell", TeamChangeCellLoader::loader(), nullptr));
    ASSERT_NE(cell, nullptr);
    // A cell may be filled with no companion at all; it then reports an empty id, not a null one.
    cell->updateCell(nullptr);
    EXPECT_EQ(cell->getNpcId(), "");
}

// ---- A reply that rebuilds the companions while the panel is shown ----

TEST_F(ArrangementTest, AChosenRowAReplyRemovedSendsNothingAndThePanelStays) {
    seedLineup(1, 5);
    TeamPanel* panel = open(0, 0);
    ASSERT_NE(panel, nullptr);
    panel->selectCandidate(4);
    ASSERT_EQ(panel->getSelectedIndex(), 4);
    // The reply leaves two companions on the bench.
    for (const char* gone : {"103", "104", "105"}) player()->removeNpc(player()->findNpcById(gone));
    player()->updateLineup();
    // Row 4 was companion 105, which is no longer among the player's companions. A choice that has
    // vanished is not treated as no choice: confirming without one goes back, but here the panel
    // stays open so that the player can choose again.
    ASSERT_TRUE(screenstest::press(panel->getOkButton()));
    commands().expectNothingSent();
    EXPECT_EQ(screenstest::currentPanel<TeamPanel>(), panel);
    step();
}

// A reply changes the reserve while the panel is open (a companion leaves the bench, a stronger
// one joins it): the mark stays on the row chosen and confirm sends that row's companion, whether
// the reply came before or after the choice.
TEST_F(ArrangementTest, AReplyThatChangesTheReserveMovesNeitherTheMarkNorTheChoice) {
    struct Case {
        const char* label;
        bool replyFirst;
        bool joins;  // a stronger companion joins instead of one leaving
    };
    for (const Case& c : {Case{"chosen, then one leaves", false, false}, Case{"one leaves, then chosen", true, false},
                          Case{"chosen, then one joins", false, true}, Case{"one joins, then chosen", true, true}}) {
        SCOPED_TRACE(c.label);
        // Each case starts from the same four reserves; a 150 that joined or a 101 that left in
        // the case before would shift the rows.
        player()->clearNpcList();
        seedLineup(1, 4);  // 101 … 104, best first
        TeamPanel* panel = open(0, 0);
        ASSERT_NE(panel, nullptr);
        const auto reply = [&] {
            if (c.joins) {
                companion("150", "0", "990");
            } else {
                player()->removeNpc(player()->findNpcById("101"));
            }
            player()->updateLineup();
        };
        if (c.replyFirst) reply();
        // The third row shown: 103.
        TeamCell* third = row(panel, 2);
        ASSERT_NE(third, nullptr);
        // The rows stay as they were when the panel opened. A list built again after the reply
        // would have 104 here once 101 had left (102, 103, 104 and so on up), or 102 once 150 had
        // joined at the top (150, 101, 102).
        ASSERT_EQ(third->getNpcId(), "103");
        ASSERT_TRUE(screenstest::press(dynamic_cast<engine::CCMenuItem*>(third->getMenu()->getChildren()->objectAtIndex(1))));
        if (!c.replyFirst) reply();
        step();
        EXPECT_EQ(panel->getChosenId(), "103");
        // All four rows are still there even when 101 has left the bench, and only the third
        // carries the mark.
        for (unsigned i = 0; i < 4; ++i) {
            TeamCell* shown = row(panel, i);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->getSelectIcon()->isVisible(), i == 2) << "row " << i;
        }
        ASSERT_TRUE(screenstest::press(panel->getOkButton()));
        // The choice is kept as an id, so confirm sends 103 wherever the reply has moved it in the
        // reserve; index 0 makes the position 1.
        commands().expectSent({"ChangeNpcPosition 103 1"});
        screenstest::hideWaitIndicator();
    }
}

TEST_F(ArrangementTest, RearrangeSendsTheIdsShownAfterTheCompanionsWereRebuilt) {
    seedLineup(3, 0);
    TeamPanel* panel = open(2);
    ASSERT_NE(panel, nullptr);
    frame(panel, 0);
    ASSERT_TRUE(swapWith(panel, 1));
    // A snapshot reply replaces every companion record.
    player()->clearNpcList();
    // Only companions 1 and 2 come back, in their starting order. The command still has 2 1 3, so
    // the panel sends the ids it shows, swap included, and reads neither the old records nor the
    // new line-up.
    seedLineup(2, 0);
    ASSERT_TRUE(screenstest::press(panel->getOkButton()));
    commands().expectSent({"RearrangeNpc 2 1 3 0 0 0 0 0"});
}

}  // namespace
