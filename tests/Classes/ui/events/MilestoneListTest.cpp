// The top-up and consumption award lists: the total, the live "time left", the milestone rows
// in their three states over reused cells, the claim and its refusal, the top-up button, and
// the rows that stay valid when a reply replaces the list while the page is away.
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Countdown.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using screenstest::unsequenced;

using eventstest::AwardSpec;
using eventstest::EventsFixture;
using eventstest::Tier;

// The third figure is the amount: 5000 coins show as they are, while the 25000 used in the slot
// test shows as 2. Of these three awards, kSoul is the one expected to carry the fragment mark.
const AwardSpec kCoins{7, 40001, 5000};
const AwardSpec kSword{5, 30012, 1};
const AwardSpec kSoul{2, 10001, 3};

// Formats through the kit, so a test using it pins which second is shown, and the countdown table
// further down spells out the text itself. The result is compared with the whole label, so it has
// to include the lead text 640.
std::string countdownText(int64_t seconds) {
    return screenkit::Countdown::format(seconds, screenkit::Countdown::Form::Days);
}

// The helpers open the hub, show a page by its number (16 for top-ups, 17 for consumption) and
// hand back the page or one of its cells. The tests then deliver replies as the server would and
// read the views. Each helper may return null, so a test asserts on the page before using it.
class MilestoneList : public EventsFixture {
protected:
    ChongzhiAwardPanel* openTopUpList() {
        if (openHub() == nullptr) return nullptr;
        hub()->showPage(16);
        step();
        return page<ChongzhiAwardPanel>(16);
    }
    LeijiPayLayer* openConsumptionList() {
        if (openHub() == nullptr) return nullptr;
        hub()->showPage(17);
        step();
        return page<LeijiPayLayer>(17);
    }
    // Looks the page and the cell up afresh on each call, because a reload may give the row
    // another cell. Null means the page is missing or the row has no cell at the moment, as with a
    // row scrolled out of view.
    ChongzhiAwardCell* topUpCell(unsigned row) {
        ChongzhiAwardPanel* list = page<ChongzhiAwardPanel>(16);
        return list != nullptr ? screenstest::cellAt<ChongzhiAwardCell>(list->tableLayer(), row) : nullptr;
    }
    // Takes the seconds left, the total topped up and the tiers. The step after the delivery comes
    // before the test reads any view.
    void deliverTopUps(int remaining, int total, const std::vector<Tier>& tiers) {
        eventstest::deliver("TopUpAwardList", eventstest::topUpAwardList(remaining, total, tiers));
        step();
    }
};

// A row's look: what it shows for its state.
void expectRowState(MilestoneCell* cell, bool taken, bool reached) {
    // A failed assertion here leaves only this helper: the calling test goes on with its next
    // line.
    ASSERT_NE(cell, nullptr);
    // canTake follows the target alone, not whether the award was taken. A taken row with target
    // 100 and total 500 is therefore expected with both flags true.
    EXPECT_EQ(cell->canTake(), reached);
    EXPECT_EQ(cell->takenMark()->isVisible(), taken);
    EXPECT_EQ(cell->claimButton()->isVisible(), !taken);
    EXPECT_EQ(cell->claimCaption()->isVisible(), !taken);
    // A taken row hides its button and caption, so their image and colour no longer matter.
    if (taken) return;
    if (reached) {
        EXPECT_TRUE(eventstest::buttonShows(cell->claimButton(), "bt_normal_005.png", "bt_down_005.png"));
        const engine::ccColor3B colour = cell->claimCaption()->getColor();
        EXPECT_EQ(colour.r, 255);
        EXPECT_EQ(colour.g, 238);
    } else {
        // The same image serves for normal and pressed, so an unreached row gives no visible
        // answer to a touch although its button still takes the press.
        EXPECT_TRUE(eventstest::buttonShows(cell->claimButton(), "bt_disable_005.png", "bt_disable_005.png"));
        const engine::ccColor3B colour = cell->claimCaption()->getColor();
        EXPECT_EQ(colour.r, 207);
        EXPECT_EQ(colour.g, 207);
    }
}

// The total stays at 500 and the targets lie around it: 400 below, 500 equal, 501 one above.
// Reached therefore means total >= target, and a change to a strict comparison would fail on row
// 1.
TEST_F(MilestoneList, RowsBelowAtAndAboveTheirTargetAndTakenRowsShowTheirStateAndTheirClaim) {
    ChongzhiAwardPanel* list = openTopUpList();
    ASSERT_NE(list, nullptr);
    // Two rows and a half show at once: the taken row comes in a list of its own.
    deliverTopUps(3600, 500, {{100, true, {kCoins}}});
    expectRowState(topUpCell(0), true, true);
    deliverTopUps(3600, 500, {{400, false, {kCoins}}, {500, false, {kCoins}}, {501, false, {kCoins}}});
    EXPECT_EQ(list->totalLabel()->getString(), LangMgr::getInstance()->getText(636) + "500");
    expectRowState(topUpCell(0), false, true);
    expectRowState(topUpCell(1), false, true);
    expectRowState(topUpCell(2), false, false);

    // One short of the target: the refusal, nothing sent.
    EXPECT_TRUE(screenstest::press(topUpCell(2)->claimButton()));
    boxes().expectToast(319);
    commands().expectNothingSent();
    // Equal to the target: the claim names the row's index, as an ordinary command.
    EXPECT_TRUE(screenstest::press(topUpCell(1)->claimButton()));
    commands().expectSent({"TakeTopUpAward 1"});
    boxes().expectNoToast();
    // No reply follows in this test, so the wait indicator is taken down by hand before the next
    // claim.
    screenstest::hideWaitIndicator();
    // The handler is called directly with a null sender, so it must find its row through the cell.
    // The empty list means that the claim was not sent as an unsequenced command.
    EXPECT_TRUE(eventstest::unsequencedSentBy(commands(), [&] { topUpCell(0)->onLingqu(nullptr); }).empty());
}

// The line has three parts, tagged 0 to 2: a text, the target's digits and a second text. Each
// part starts where the one before it ends, with no gap.
TEST_F(MilestoneList, TheMilestoneLineStartsAtItsEdgeAndMakesRoomForTheTargetsDigits) {
    ChongzhiAwardPanel* list = openTopUpList();
    ASSERT_NE(list, nullptr);
    deliverTopUps(3600, 0, {{12345, false, {kCoins}}});
    ChongzhiAwardCell* cell = topUpCell(0);
    ASSERT_NE(cell, nullptr);
    engine::CCNode* line = cell->milestoneLine();
    // Part 1 is only a holder. The drawn digits are its child with tag 2, and their width decides
    // where the last part goes.
    engine::CCNode* digits = line->getChildByTag(1)->getChildByTag(2);
    ASSERT_NE(digits, nullptr);
    EXPECT_FLOAT_EQ(line->getChildByTag(0)->getPositionX(), -260);
    EXPECT_FLOAT_EQ(line->getChildByTag(0)->getPositionY(), 52);
    // With a text 100 wide and digits 60 wide, part 1 would stand at -160 and part 2 at -100.
    const float first = -260 + line->getChildByTag(0)->getContentSize().width;
    EXPECT_FLOAT_EQ(line->getChildByTag(1)->getPositionX(), first);
    EXPECT_FLOAT_EQ(line->getChildByTag(2)->getPositionX(), first + digits->getContentSize().width);
    // With a width of 0 the check above would pass even if no digits had been drawn.
    EXPECT_GT(digits->getContentSize().width, 0);
}

TEST_F(MilestoneList, EmptyAwardTextsHideTheirWholeSlotAndASoulShowsItsMark) {
    ChongzhiAwardPanel* list = openTopUpList();
    ASSERT_NE(list, nullptr);
    // The first row fills one slot of three and the second fills all of them, so hidden and shown
    // slots are checked in one list.
    deliverTopUps(3600, 0, {{10, false, {kSoul}}, {10, false, {kSword, kCoins, {7, 40016, 25000}}}});
    ChongzhiAwardCell* single = topUpCell(0);
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->awardButton(0)->isVisible());
    EXPECT_TRUE(single->fragmentMark(0)->isVisible());
    // A slot consists of five separate views, and each must be hidden; one left visible would show
    // as a stray frame or count.
    for (int slot = 1; slot <= 2; ++slot) {
        EXPECT_FALSE(single->awardButton(slot)->isVisible());
        EXPECT_FALSE(single->awardBackground(slot)->isVisible());
        EXPECT_FALSE(single->awardFrame(slot)->isVisible());
        EXPECT_FALSE(single->awardCount(slot)->isVisible());
        EXPECT_FALSE(single->fragmentMark(slot)->isVisible());
    }
    // The info button of an empty slot does nothing; of a shown one it opens the award.
    modeltest::NotificationRecorder shown({"UIShowTemplateEquipeInfo"});
    EXPECT_FALSE(screenstest::press(single->awardButton(1)));
    // The hidden button refuses the press, so the handler is also called directly: it must find by
    // itself that the slot holds no award.
    single->onInfo(single->awardButton(1));
    EXPECT_TRUE(shown.entries().empty());
    ChongzhiAwardCell* three = topUpCell(1);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(screenstest::press(three->awardButton(0)));
    // The recorder was still empty before this press, so the single entry belongs to the sword in
    // slot 0.
    EXPECT_EQ(shown.entries().size(), 1u);
    EXPECT_FALSE(three->fragmentMark(0)->isVisible());
    // 25000 in whole ten thousands is 2, the remainder dropped, and uses text 455. The 5000 of
    // slot 1 is less than one ten thousand and is shown in full with text 488.
    EXPECT_EQ(three->awardCount(2)->getString(), screenstest::Boxes::toastText(455, 2));
    EXPECT_EQ(three->awardCount(1)->getString(), screenstest::Boxes::toastText(488, "5000"));
}

TEST_F(MilestoneList, MoreAwardsThanSlotsShowTheFirstThreeWithOneLogLine) {
    ChongzhiAwardPanel* list = openTopUpList();
    ASSERT_NE(list, nullptr);
    // The capture starts before the delivery so that it sees the line wherever it is logged, while
    // the reply is read or while the row is drawn.
    enginetest::LogCapture log;
    deliverTopUps(3600, 0, {{10, false, {kCoins, kSword, kCoins, kSword}}});
    EXPECT_EQ(log.count("past their slots were cut"), 1u);
    ChongzhiAwardCell* cell = topUpCell(0);
    ASSERT_NE(cell, nullptr);
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(cell->awardButton(slot)->isVisible()) << slot;
}

// One delivery: the seconds that arrive, the whole label text expected and whether the timer
// should then be running.
struct CountdownCase {
    int arriving;
    std::string shown;
    bool ticking;
};

TEST_F(MilestoneList, TheCountdownShowsDaysHoursMinutesAndSecondsWithoutWrapping) {
    ChongzhiAwardPanel* list = openTopUpList();
    ASSERT_NE(list, nullptr);
    const std::string prefix = LangMgr::getInstance()->getText(640);
    // 90061 is 86400 + 3600 + 60 + 1, so every unit shows a one. 31 days must stay 31, without
    // rolling over into a month. Zero and negative times both show zeros and start no timer.
    const CountdownCase cases[] = {
        {90061, prefix + "1天01时01分01秒", true},
        {31 * 86400, prefix + "31天00时00分00秒", true},
        {0, prefix + "0天00时00分00秒", false},
        {-5, prefix + "0天00时00分00秒", false},
    };
    // The cases run on one page in this order, so the 0 that follows the 31 days also has to stop
    // a timer already running. The empty tier list shows that the countdown needs no rows.
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.arriving);
        deliverTopUps(c.arriving, 0, {});
        EXPECT_EQ(list->timeLabel()->getString(), c.shown);
        EXPECT_EQ(list->isCountingDown(), c.ticking);
    }
}

TEST_F(MilestoneList, TheCountdownTicksToZerosThenStopsAndAClaimsReplyDoesNotRenewIt) {
    ChongzhiAwardPanel* list = openTopUpList();
    ASSERT_NE(list, nullptr);
    // The time left goes from 1 to 2 by the second delivery, then ticks down to 1 and 0. The total
    // of 500 is above the target, so the row can be claimed at the end.
    deliverTopUps(1, 500, {{100, false, {kCoins}}});
    EXPECT_EQ(list->timeLabel()->getString(), countdownText(1));
    EXPECT_TRUE(list->isCountingDown());
    // A second list while it runs keeps the one timer.
    deliverTopUps(2, 500, {{100, false, {kCoins}}});
    EXPECT_TRUE(list->isCountingDown());
    // With two timers running, one second would take off two and the label would show 0 instead of
    // 1.
    passSeconds(1);
    EXPECT_EQ(list->timeLabel()->getString(), countdownText(1));
    EXPECT_EQ(person()->topUpAwardRemainingSeconds, 1) << "each tick stores the time left";
    passSeconds(1);
    EXPECT_EQ(list->timeLabel()->getString(), countdownText(0));
    // The two further seconds give the timer time to stop and prove that the text does not run on
    // below zero.
    passSeconds(2);
    EXPECT_FALSE(list->isCountingDown());
    EXPECT_EQ(list->timeLabel()->getString(), countdownText(0));

    // The claim's reply carries the taken flags and the awards gained but no time left, so
    // redrawing the rows must not start the countdown again.
    eventstest::deliver("TakeTopUpAward", eventstest::takeTopUpAward({true}, {kCoins}));
    step();
    EXPECT_EQ(list->timeLabel()->getString(), countdownText(0));
    EXPECT_FALSE(list->isCountingDown());
    expectRowState(topUpCell(0), true, true);
}

TEST_F(MilestoneList, AClaimsReplyRedrawsTheListWhereItWas) {
    ChongzhiAwardPanel* list = openTopUpList();
    ASSERT_NE(list, nullptr);
    std::vector<Tier> tiers;
    // Targets run from 100 to 1200 under a total of 2000, so each row is reached, and twelve rows
    // are enough to scroll.
    for (int i = 0; i < 12; ++i) tiers.push_back({100 * (i + 1), false, {kCoins}});
    deliverTopUps(3600, 2000, tiers);
    dragList(list->tableLayer(), 300, 6);
    // The list has to come to rest first; otherwise its own movement, and not the reply, could
    // change the offset.
    step(60);
    const engine::CCPoint before = list->tableLayer()->getContentOffset();
    // The reply holds one flag for each row in list order, and here only the first changes.
    std::vector<bool> taken(12, false);
    taken[0] = true;
    eventstest::deliver("TakeTopUpAward", eventstest::takeTopUpAward(taken, {}));
    step();
    EXPECT_FLOAT_EQ(list->tableLayer()->getContentOffset().y, before.y);
    // A list still at its starting offset would pass the check above even if the reload threw the
    // position away, so the drag must have moved it.
    EXPECT_NE(before.y, list->tableLayer()->getTableView()->minContainerOffset().y)
        << "the drag moved the list";
}

TEST_F(MilestoneList, ReusedCellsShowEachRowsOwnState) {
    ChongzhiAwardPanel* list = openTopUpList();
    ASSERT_NE(list, nullptr);
    // Takeable, taken, not reached, over and over; awards on every other row.
    std::vector<Tier> tiers;
    // The state repeats every three rows and the awards every two, so a combination returns only
    // after six rows. A cell reused for a nearby row therefore has to change something, and
    // leftovers show up.
    for (int i = 0; i < 15; ++i) {
        const int kind = i % 3;
        std::vector<AwardSpec> awards =
            i % 2 == 0 ? std::vector<AwardSpec>{kSoul, kSword} : std::vector<AwardSpec>{kCoins};
        // Against the total of 500, a target of 900 is out of reach and a target of 100 is met;
        // kind 1 is the one already taken.
        tiers.push_back({kind == 2 ? 900 : 100, kind == 1, awards});
    }
    deliverTopUps(3600, 500, tiers);
    for (int drag = 0; drag < 4; ++drag) {
        dragList(list->tableLayer(), 250, 5);
        step(60);
        int checked = 0;
        for (unsigned row = 0; row < tiers.size(); ++row) {
            ChongzhiAwardCell* cell = topUpCell(row);
            // Only rows that have a cell after this drag can be checked.
            if (cell == nullptr) continue;
            SCOPED_TRACE(row);
            ++checked;
            ASSERT_NE(cell->row(), nullptr);
            // Catches a cell that was redrawn but still points to the record of the row it showed
            // before.
            EXPECT_EQ(cell->row()->index, static_cast<int>(row));
            const int kind = static_cast<int>(row) % 3;
            // Kind 1 is expected as taken and reached at once, since its target of 100 is met.
            expectRowState(cell, kind == 1, kind != 2);
            // Even rows hold a soul and a sword, so they show the mark and a second slot. Odd rows
            // hold coins alone and must hide both.
            const bool two = row % 2 == 0;
            EXPECT_EQ(cell->fragmentMark(0)->isVisible(), two);
            EXPECT_EQ(cell->awardButton(1)->isVisible(), two);
            EXPECT_EQ(cell->awardCount(1)->isVisible(), two);
        }
        // Without this, a drag that left no cells would pass with nothing checked.
        EXPECT_GT(checked, 0);
    }
}

TEST_F(MilestoneList, ARowKeepsItsOwnRecordWhenAReplyReplacesTheListWhileThePageIsAway) {
    ChongzhiAwardPanel* list = openTopUpList();
    ASSERT_NE(list, nullptr);
    deliverTopUps(3600, 500, {{100, false, {kCoins}}, {200, false, {kSword}}, {300, false, {kCoins}}});
    ChongzhiAwardCell* cell = topUpCell(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->canTake());

    // The page leaves the scene; a reply replaces every record (this one has fewer rows).
    list->retain();
    // Read before the removal, because afterwards the page has no parent to ask.
    engine::CCNode* holder = list->getParent();
    list->removeFromParentAndCleanup(false);
    // The new list has a single row, so index 1 no longer exists in it. A cell that looked its
    // record up there would find nothing or the wrong one.
    deliverTopUps(3600, 500, {{700, false, {kCoins}}});
    // Back in the scene before the page's next reply: the row still shows its own record.
    holder->addChild(list);
    list->release();
    // Coming back asks for the list again. No reply is delivered, so the cell has not been redrawn
    // since it left.
    commands().expectSent({unsequenced("GetTopUpAwardList")});
    screenstest::hideWaitIndicator();
    ASSERT_NE(cell->row(), nullptr);
    EXPECT_EQ(cell->row()->index, 1);
    EXPECT_TRUE(screenstest::press(cell->claimButton()));
    // The index comes from the record the cell kept, although the person's list has been replaced.
    commands().expectSent({"TakeTopUpAward 1"});
}

TEST_F(MilestoneList, TheConsumptionListFollowsDollarChangesAndStartsItsLineWithItsText) {
    LeijiPayLayer* list = openConsumptionList();
    ASSERT_NE(list, nullptr);
    // Delivered directly, because the fixture's helper builds the top-up reply. With a total of
    // 300, row 0 (200) can be claimed and row 1 (500) cannot.
    eventstest::deliver(
        "GetConsumptionAwardList",
        eventstest::consumptionAwardList(3600, 300, {{200, false, {kCoins}}, {500, false, {kCoins}}}));
    step();
    EXPECT_EQ(list->totalLabel()->getString(), LangMgr::getInstance()->getText(637) + "300");
    auto* cell = screenstest::cellAt<LeijiPayCell>(list->tableLayer(), 0);
    ASSERT_NE(cell, nullptr);
    // The first part must be a text label here: any other kind of node gives null and fails the
    // assertion below.
    auto* first = dynamic_cast<engine::CCLabelTTF*>(cell->milestoneLine()->getChildByTag(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), LangMgr::getInstance()->getText(662));
    EXPECT_TRUE(screenstest::press(cell->claimButton()));
    commands().expectSent({"TakeConsumptionAward 0"});
    screenstest::hideWaitIndicator();

    // A dollar change asks for the consumption list only, unsequenced.
    EXPECT_EQ(eventstest::unsequencedSentBy(commands(), [] { EventsFixture::post("UIDollarChange"); }),
              std::vector<std::string>{unsequenced("GetConsumptionAwardList")});
}

// Both pages are handled through their common MilestonePage type. The consumption page too has to
// lead back to page 16, not to itself.
TEST_F(MilestoneList, BothTopUpButtonsComeBackToTheTopUpAwardList) {
    for (int kind : {16, 17}) {
        SCOPED_TRACE(kind);
        ASSERT_NE(openHub(), nullptr);
        hub()->showPage(kind);
        step();
        auto* list = page<MilestonePage>(kind);
        ASSERT_NE(list, nullptr);
        auto* button =
            dynamic_cast<engine::CCMenuItem*>(list->rechargeMenu()->getChildren()->objectAtIndex(0));
        modeltest::NotificationRecorder posts({"UIShowRechargeInActivity"});
        // Cleared first, so that the 16 read afterwards can only come from this press and not from
        // an earlier one.
        GameInfo::getInstance()->setPendingActivityPage(0);
        EXPECT_TRUE(screenstest::press(button));
        EXPECT_EQ(posts.entries().size(), 1u);
        EXPECT_EQ(GameInfo::getInstance()->takePendingActivityPage(), 16);
        // The hub is closed at the end of each round so that the next one opens it anew.
        leaveHub();
    }
}

}  // namespace
