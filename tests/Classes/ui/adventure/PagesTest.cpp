// The adventure holder's four pages: the level awards (rows of the untaken awards, the level
// test, the take command with the table index, the rating prompt after the round levels), the
// newcomer days (slots, counts, the take of a day and its refusal), worship (the status, the
// button's looks, the counter, more awards than slots, the worship and its refusal) and the
// peach garden (its own clock read as UTC, the periods' boundaries, the eat and its reply).
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/AwardSlot.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/adventure/BaiShenLayer.h"
#include "Classes/ui/panel/adventure/NoviceWelfarePanel.h"
#include "Classes/ui/panel/adventure/PeachPanel.h"
#include "Classes/ui/panel/adventure/VipAwardPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "extensions/controls/CCControlButton.h"
#include "tests/Classes/ui/adventure/AdventureFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

using adventuretest::AdventureFixture;

// The tests reach a page through the real holder and feed it by delivering server replies, so the
// holder's own handling of each reply runs as well.
class AdventurePages : public AdventureFixture {
protected:
    // Opens the holder only when there is none, so repeated calls in one test work on the same
    // holder. The recorder is emptied last, after the frame that lets the page enter, so that a
    // test sees just the commands it causes itself. Null comes back when the holder does not open,
    // hence the assertion after each call.
    template <class T>
    T* showPage(int kind) {
        if (holder() == nullptr && openHolder() == nullptr) return nullptr;
        holder()->showPage(kind);
        step();
        commands().take();
        return page<T>(kind);
    }
    std::string text(int id) { return LangMgr::getInstance()->getText(id); }
};

// ---- level awards ----

TEST_F(AdventurePages, TheLevelAwardRowsShowTheUntakenAwardsAndTheLevelTest) {
    // The level sits exactly on the second award's, to pin the test as "at least": 20 may take the
    // award of 20 but not the one of 25.
    person()->level = "20";
    adventuretest::seedLevelAwards({"10", "20", "25", "110"});
    auto* levels = showPage<VipLingPanel>(20);
    ASSERT_NE(levels, nullptr);
    // The first flag marks the level 10 award as taken. The rows therefore start at 20, and the
    // cells 0 and 1 read below are the awards of 20 and 25.
    adventuretest::deliver("LevelAchievementStatus", adventuretest::levelStatus({true, false, false, false}));
    CCTableViewLayer* list = levels->tableLayer();
    ASSERT_NE(list, nullptr);
    step();
    auto* at20 = screenstest::cellAt<VipLingCell>(list, 0);
    auto* at25 = screenstest::cellAt<VipLingCell>(list, 1);
    ASSERT_NE(at20, nullptr);
    ASSERT_NE(at25, nullptr);
    EXPECT_EQ(at20->award()->level, "20") << "the taken level-10 award is left out";
    // Exactly at the level: the look that can act; one level short: the grey one.
    EXPECT_TRUE(adventuretest::buttonShows(at20->takeButton(), "bt_normal_005.png", "bt_down_005.png"));
    EXPECT_TRUE(adventuretest::buttonShows(at25->takeButton(), "bt_disable_005.png", "bt_disable_005.png"));
    // A VIP experience award shows its part and hides the companion's.
    EXPECT_TRUE(at20->vipNode()->isVisible());
    // One cell carries both layouts, so a reused cell must hide one part whenever it shows the
    // other.
    EXPECT_FALSE(at20->npcNode()->isVisible());
    // The level's digits sit between the two texts.
    engine::CCNode* digits = at20->levelNode()->getChildByTag(0)->getChildByTag(screenkit::kDigitNodeTag);
    ASSERT_NE(digits, nullptr);
}

// A companion row's synopsis (the longest of the table) ends before the take button, and the
// button stays on the row's plate.
TEST_F(AdventurePages, ACompanionsSynopsisLeavesTheTakeButtonClear) {
    person()->level = "30";
    adventuretest::seedLevelAwards({"30"});
    // Called with null, this hands back the model's own list of award rows. The row is changed in
    // place, before the page opens, so that the cell is built from the companion data.
    auto* row = dynamic_cast<VipAwardV*>(PersonManager::getInstance()->addCollectionStatus(nullptr)->objectAtIndex(0));
    ASSERT_NE(row, nullptr);
    // The companion's id is what turns this into a companion row; the check of npcNode below
    // depends on it.
    row->npcId = "10003";
    row->discipleSynopsis = "苏映雪，天枢宗的冰系术士";
    auto* levels = showPage<VipLingPanel>(20);
    ASSERT_NE(levels, nullptr);
    adventuretest::deliver("LevelAchievementStatus", adventuretest::levelStatus({false}));
    step();
    auto* cell = screenstest::cellAt<VipLingCell>(levels->tableLayer(), 0);
    ASSERT_NE(cell, nullptr);
    // Must hold before measuring: a hidden synopsis would make the overlap check say nothing about
    // what the player sees.
    ASSERT_TRUE(cell->npcNode()->isVisible());
    engine::CCNode* holder = cell->npcNode()->getChildByTag(1);
    ASSERT_NE(holder, nullptr);
    auto* synopsis = dynamic_cast<engine::CCLabelTTF*>(holder->getChildByTag(1));
    ASSERT_NE(synopsis, nullptr);
    EXPECT_EQ(std::string(synopsis->getString()), row->discipleSynopsis);
    // Label and button hang under different parents, so both corners are converted to world space
    // before they are compared. Converting the two corners, and not just the origin, also carries
    // any scale into the size.
    const auto box = [](engine::CCNode* node) {
        const engine::CCSize size = node->getContentSize();
        const engine::CCPoint low = node->convertToWorldSpace(engine::CCPoint(0, 0));
        const engine::CCPoint high = node->convertToWorldSpace(engine::CCPoint(size.width, size.height));
        return engine::CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    const engine::CCRect text = box(synopsis);
    const engine::CCRect button = box(cell->takeButton());
    EXPECT_FALSE(text.intersectsRect(button));
    // The row's plate is 550 x 160 about the cell's centre.
    const engine::CCPoint centre = cell->convertToWorldSpace(engine::CCPoint(0, 0));
    // Half the plate's 550 x 160 is 275 and 80, so the button may reach at most 275 to the right
    // of the centre and 80 below it.
    EXPECT_LE(button.getMaxX(), centre.x + 275);
    EXPECT_GE(button.getMinY(), centre.y - 80);
}

// One shown row: the level expected there and whether taking it brings up the rating prompt.
struct TakeCase {
    std::string level;
    bool rating;
};

TEST_F(AdventurePages, ATakeSendsTheTableIndexAndTheRoundLevelsAskForARating) {
    // Above every seeded level, so no press is turned away by the level test.
    person()->level = "200";
    adventuretest::seedLevelAwards({"10", "20", "25", "110"});
    auto* levels = showPage<VipLingPanel>(20);
    ASSERT_NE(levels, nullptr);
    adventuretest::deliver("LevelAchievementStatus", adventuretest::levelStatus({true, false, false, false}));
    step();
    const TakeCase cases[] = {{"20", true}, {"25", false}, {"110", false}};
    // The level 10 award is taken and stays out of the list, which shifts the two counts by one:
    // shown row 0 is level 20 at table index 1 and sends 1, row 2 is level 110 and sends 3.
    for (unsigned row = 0; row < 3; ++row) {
        SCOPED_TRACE(cases[row].level);
        // A fresh recorder for each row, so that the prompt raised by level 20 is not counted
        // again for 25 and 110.
        gametest::RecordingDialogs dialogs;
        auto* cell = screenstest::cellAt<VipLingCell>(levels->tableLayer(), row);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->award()->level, cases[row].level);
        ASSERT_TRUE(screenstest::press(cell->takeButton()));
        // The index is the row's place in the table file, not in the list shown.
        commands().expectSent({"TakeLevelAchievementAward " + std::to_string(row + 1)});
        EXPECT_EQ(dialogs.alerts.size(), cases[row].rating ? 1u : 0u);
    }
    // Round means a multiple of ten from 20 to 100, both ends included.
    for (int level : {20, 30, 40, 50, 60, 70, 80, 90, 100}) EXPECT_TRUE(VipLingCell::asksForRating(level)) << level;
    // Each value fails for its own reason: 10 lies just below the range and 110 just above it, 25
    // is no multiple of ten, and 0 and -20 are multiples of ten that the lower bound has to
    // reject.
    for (int level : {10, 25, 110, 0, -20}) EXPECT_FALSE(VipLingCell::asksForRating(level)) << level;
}

TEST_F(AdventurePages, ALevelTooLowToastsAndSendsNothing) {
    // One level short of the award, the closest value that must still be refused.
    person()->level = "19";
    adventuretest::seedLevelAwards({"20"});
    auto* levels = showPage<VipLingPanel>(20);
    ASSERT_NE(levels, nullptr);
    adventuretest::deliver("LevelAchievementStatus", adventuretest::levelStatus({false}));
    step();
    gametest::RecordingDialogs dialogs;
    auto* cell = screenstest::cellAt<VipLingCell>(levels->tableLayer(), 0);
    ASSERT_NE(cell, nullptr);
    // The grey button still takes the press; the refusal comes from its handler, which answers
    // with a toast.
    ASSERT_TRUE(screenstest::press(cell->takeButton()));
    commands().expectNothingSent();
    boxes().expectToast(294);
    // Level 20 is one that asks for a rating, so the absence of a prompt shows that a refused take
    // never gets that far.
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(AdventurePages, EveryAwardTakenLeavesTheOldRows) {
    adventuretest::seedLevelAwards({"10", "20"});
    auto* levels = showPage<VipLingPanel>(20);
    ASSERT_NE(levels, nullptr);
    adventuretest::deliver("LevelAchievementStatus", adventuretest::levelStatus({false, false}));
    // Guards the end of the test: the two rows must be there first, or finding two afterwards
    // would prove nothing.
    ASSERT_EQ(levels->shownAwards()->count(), 2u);
    // Taken behind the holder's back: the page's own refresh keeps what it showed.
    engine::CCArray* rows = PersonManager::getInstance()->addCollectionStatus(nullptr);
    // The flags are set in the model itself with no reply delivered, so the holder has no occasion
    // to drop the page and just the page's own refresh is tested.
    for (unsigned i = 0; i < rows->count(); ++i) static_cast<VipAwardV*>(rows->objectAtIndex(i))->taken = true;
    levels->refreshList();
    // With no untaken award left, the refresh leaves the old rows in place and does not empty the
    // table. Removing the page is the holder's part, done when a status reply arrives.
    EXPECT_EQ(levels->tableLayer()->getDataArray()->count(), 2u);
}

// ---- newcomer days ----

TEST_F(AdventurePages, TheNewcomerDaysShowTheirSlotsCountsAndTakeState) {
    auto* days = showPage<NoviceWelfarePanel>(21);
    ASSERT_NE(days, nullptr);
    // Day 2 is not yet takeable and has two awards, day 3 is takeable and has one. The counts 9999
    // and 25000 lie on either side of the point where the text is shortened.
    adventuretest::deliver("DataGetNewcomerAwardList",
                           adventuretest::newcomerAwards(
                               3, {{2, false, false, {{7, 40002, 9999}, {7, 40006, 25000}}},
                                   {3, false, true, {{7, 40005, 1}}}}));
    step();
    // Rows follow the order of the delivered days, so cell 0 is day 2 and cell 1 is day 3.
    auto* second = screenstest::cellAt<NoviceWelfareCell>(days->tableLayer(), 0);
    auto* third = screenstest::cellAt<NoviceWelfareCell>(days->tableLayer(), 1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    engine::CCNode* slots = second->awardNode();
    EXPECT_TRUE(slots->getChildByTag(0)->isVisible());
    EXPECT_TRUE(slots->getChildByTag(1)->isVisible());
    EXPECT_FALSE(slots->getChildByTag(2)->isVisible()) << "a day with two awards hides the third slot";
    // In these slots the label with tag 4 holds the count. The cast is unchecked, so the slot must
    // have that label.
    auto countOf = [](engine::CCNode* slot) {
        return std::string(static_cast<engine::CCLabelTTF*>(slot->getChildByTag(4))->getString());
    };
    EXPECT_EQ(countOf(slots->getChildByTag(0)), screenkit::AwardSlot::countText("9999"));
    // 9999 is written out in full with text 488; the line above checks that the shared helper
    // gives the same result.
    EXPECT_EQ(countOf(slots->getChildByTag(0)), LangMgr::getInstance()->formatText(488, "s", 50, "9999"));
    // 25000 goes through text 455 with the number 2: whole ten thousands, 25000 / 10000, with the
    // remainder dropped.
    EXPECT_EQ(countOf(slots->getChildByTag(1)), LangMgr::getInstance()->formatText(455, "d", 50, 2));
    EXPECT_TRUE(adventuretest::buttonShows(second->takeButton(), "bt_disable_005.png", "bt_disable_005.png"));
    EXPECT_TRUE(adventuretest::buttonShows(third->takeButton(), "bt_normal_005.png", "bt_down_005.png"));
    // Each row names its login day in digits.
    EXPECT_EQ(screenstest::shownDigits(second->desNode()->getChildByTag(0)), "2");
    EXPECT_EQ(screenstest::shownDigits(third->desNode()->getChildByTag(0)), "3");

    // Not yet takeable: toast 11, nothing sent; day 3: its take.
    ASSERT_TRUE(screenstest::press(second->takeButton()));
    commands().expectNothingSent();
    boxes().expectToast(11);
    ASSERT_TRUE(screenstest::press(third->takeButton()));
    // The command carries the day's own number, 3, and not the row's position in the table, which
    // is 1.
    commands().expectSent({"TakeNewcomerAward 3"});
}

// ---- worship ----

TEST_F(AdventurePages, WorshipFollowsTheStatusLooksAndCounter) {
    auto* worship = showPage<BaiShenLayer>(19);
    ASSERT_NE(worship, nullptr);
    EXPECT_FALSE(worship->isVisible()) << "hidden until the first status";
    // Seven days with three counted, and worship not possible yet. The first status is also what
    // makes the page visible.
    adventuretest::deliver("GetFenbaoStatus", adventuretest::fenbaoStatus(7, 3, false, {{7, 40005, 1}}));
    EXPECT_TRUE(worship->isVisible());
    EXPECT_TRUE(adventuretest::buttonShows(worship->worshipButton(), "bt_disable_010.png", "bt_disable_010.png"));
    EXPECT_TRUE(adventuretest::showsFrame(worship->buttonNode()->getChildByTag(3), "ft_qiyu_005.png"));
    EXPECT_TRUE(worship->background()->isVisible());
    EXPECT_TRUE(worship->buttonNode()->getChildByTag(1)->isVisible());
    // Seven days, three counted: the counter shows 4.
    EXPECT_EQ(screenstest::shownDigits(worship->counterLabel()), "4");
    // The label's own string is a single space while the digits are drawn separately, so the
    // number has to be read from the digits and not from the string.
    EXPECT_STREQ(worship->counterLabel()->getString(), " ");
    // The grey button still reacts: it sends no command and explains itself with toast 396.
    ASSERT_TRUE(screenstest::press(worship->worshipButton()));
    commands().expectNothingSent();
    boxes().expectToast(396);

    // The numbers are the same as before and just the flag changes, so every difference checked
    // below comes from the flag.
    adventuretest::deliver("GetFenbaoStatus", adventuretest::fenbaoStatus(7, 3, true, {{7, 40005, 1}}));
    EXPECT_TRUE(adventuretest::buttonShows(worship->worshipButton(), "bt_normal_010.png", "bt_down_010.png"));
    EXPECT_TRUE(adventuretest::showsFrame(worship->buttonNode()->getChildByTag(3), "ft_qiyu_004.png"));
    EXPECT_FALSE(worship->background()->isVisible());
    EXPECT_FALSE(worship->buttonNode()->getChildByTag(1)->isVisible());
    ASSERT_TRUE(screenstest::press(worship->worshipButton()));
    commands().expectSent({"TryFenbao"});
    // Twelve days, five counted: 7.
    adventuretest::deliver("GetFenbaoStatus", adventuretest::fenbaoStatus(12, 5, true, {{7, 40005, 1}}));
    // The counter is total minus counted, 12 - 5 = 7, and a new status replaces the old 4.
    EXPECT_EQ(screenstest::shownDigits(worship->counterLabel()), "7");
}

TEST_F(AdventurePages, WorshipShowsAsManyAwardsAsItHasSlotsAndLogsTheRest) {
    auto* worship = showPage<BaiShenLayer>(19);
    ASSERT_NE(worship, nullptr);
    // The number of slots is read from the page, so the test still fits if the scene gains or
    // loses some.
    const int slots = worship->slotCount();
    ASSERT_GE(slots, 3);
    // Three more awards than slots: with 3 slots that is 6 awards, and the log line would read "6
    // awards for 3 slots".
    std::vector<adventuretest::AwardSpec> awards(static_cast<size_t>(slots) + 3, {7, 40005, 1});
    // Started just before the delivery, so the single line counted below belongs to this status.
    // The surplus is logged once for the whole reply, not once for each award.
    enginetest::LogCapture log;
    adventuretest::deliver("GetFenbaoStatus", adventuretest::fenbaoStatus(7, 3, true, awards));
    EXPECT_EQ(log.count("BaiShenLayer: " + std::to_string(slots + 3) + " awards for " + std::to_string(slots) +
                        " slots, the rest not shown"),
              1u);
    // Every slot must be filled up to the last one, which shows that the surplus costs none of the
    // awards that do fit.
    for (int i = 0; i < slots; ++i) {
        auto* name = dynamic_cast<engine::CCLabelTTF*>(worship->slot(i)->getChildByTag(4));
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name->getString(), "灵石") << i;
    }
}

// ---- peach garden ----

class PeachGarden : public AdventurePages {
protected:
    // The two flags say whether the noon and the evening peach are already eaten, and the time
    // sets the page's own clock. The status is delivered after the page is shown. A second call
    // reuses the open page, so its rows have to change from whatever the previous status left.
    PeachPanel* openPeach(bool noon, bool night, int64_t time) {
        auto* peach = showPage<PeachPanel>(18);
        if (peach == nullptr) return nullptr;
        adventuretest::deliver("DataTodayPeachStatus", adventuretest::peachStatus(noon, night, time));
        return peach;
    }
    // Period 0 is noon, from 12 to 14, and period 1 is the evening, from 18 to 20.
    std::string row(PeachPanel* peach, int period) { return peach->rowLabel(period)->getString(); }
    // Frames until the page's one-second tick has run once (at most three seconds of frames).
    void second(PeachPanel* peach) {
        // The loop stops at the first change of the page's clock, so the caller sees the effects
        // of one tick and no more. Ninety frames are the limit, so a tick that does not run fails
        // the assertion and does not hang the test.
        const int64_t before = peach->clock();
        clock().advance(1);
        for (int frame = 0; frame < 90 && peach->clock() == before; ++frame) step();
        ASSERT_EQ(peach->clock(), before + 1) << "the tick did not run";
    }
    // 2026-12-16 at hh:mm:ss UTC.
    static int64_t at(int h, int m, int s) { return 1797379200 + h * 3600 + m * 60 + s; }
};

TEST_F(PeachGarden, BeforeNoonBothRowsWaitAndNoonAsksForTheStatusAgain) {
    // One second before noon, so a single tick brings the clock to 12:00:00.
    PeachPanel* peach = openPeach(false, false, at(11, 59, 59));
    ASSERT_NE(peach, nullptr);
    EXPECT_EQ(row(peach, 0), text(385));
    EXPECT_EQ(row(peach, 1), text(385));
    EXPECT_FALSE(peach->buttonNode()->isVisible());
    // Opening the page may have sent commands of its own; from here on just the tick's request
    // counts.
    commands().take();
    second(peach);
    commands().expectSent({"TodayPeachStatus"});
    EXPECT_EQ(row(peach, 0), text(385)) << "the rows change only with the reply";
    // The reply says 12:00:00 with nothing eaten, and that alone turns the noon row from the
    // waiting text 385 to the open text 83.
    adventuretest::deliver("DataTodayPeachStatus", adventuretest::peachStatus(false, false, at(12, 0, 0)));
    EXPECT_EQ(row(peach, 0), text(83));
}

TEST_F(PeachGarden, InsideTheNoonPeriodTheButtonEatsAtItsPriority) {
    PeachPanel* peach = openPeach(false, false, at(13, 30, 0));
    ASSERT_NE(peach, nullptr);
    EXPECT_EQ(row(peach, 0), text(83));
    EXPECT_EQ(row(peach, 1), text(385));
    ASSERT_TRUE(peach->buttonNode()->isVisible());
    // In cocos2d-x a lower priority value gets the touch earlier, so changing this number changes
    // who receives a tap first when nodes overlap.
    EXPECT_EQ(peach->eatButton()->getTouchPriority(), -522);
    commands().take();
    screenstest::tapNode(peach->eatButton());
    commands().expectSent({"EatDailyPeach"});
    // The reply: the toast of the stamina added, then the eaten row.
    adventuretest::deliver("EatDailyPeach", adventuretest::eatPeach(adventuretest::peachStatus(true, false, at(13, 30, 5)), 100, 20));
    boxes().expectToast(373, 20);
    // The eat reply carries a peach status of its own, so the row turns to the eaten text 12 and
    // the button goes away with no separate status reply.
    EXPECT_EQ(row(peach, 0), text(12));
    EXPECT_FALSE(peach->buttonNode()->isVisible());
    // A reply without the amount toasts 10.
    adventuretest::deliver("EatDailyPeach", adventuretest::eatPeach(adventuretest::peachStatus(true, false, at(13, 31, 0)), 100, -1));
    boxes().expectToast(373, 10);
}

// What the server reports (both flags and the time) and what the page must then show: a text id
// for each row and whether the button is there. The ids are 385 for waiting, 83 for open, 428 for
// missed and 12 for eaten.
struct PeachCase {
    bool noon, night;
    int h, m, s;
    int noonText, eveningText;
    bool button;
};

TEST_F(PeachGarden, ThePeriodsBoundariesReadTheClockAsUtc) {
    // A period includes its first second and excludes its last hour mark: 12:00:00 is already
    // open, while 14:00:00 is already missed.
    const PeachCase cases[] = {
        {true, false, 13, 30, 0, 12, 385, false},   // noon eaten
        {false, false, 14, 0, 0, 428, 385, false},  // noon missed
        {false, false, 12, 0, 0, 83, 385, true},    // noon opens
        {false, false, 18, 0, 0, 428, 83, true},    // evening opens
        {false, false, 20, 0, 0, 428, 428, false},  // both missed
        {false, true, 19, 0, 0, 428, 12, false},    // evening eaten
    };
    // All cases run on the same open page, so the button has to come and go with each new status.
    for (const PeachCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m);
        PeachPanel* peach = openPeach(c.noon, c.night, at(c.h, c.m, c.s));
        ASSERT_NE(peach, nullptr);
        EXPECT_EQ(row(peach, 0), text(c.noonText));
        EXPECT_EQ(row(peach, 1), text(c.eveningText));
        // The button shows exactly when one of the two periods is open and its peach not yet
        // eaten; an eaten peach hides it even inside its period.
        EXPECT_EQ(peach->buttonNode()->isVisible(), c.button);
    }
    // 1,400,000,400 s is 17:00:00 UTC whatever the machine's zone.
    PeachPanel* peach = openPeach(false, false, 1400000400);
    ASSERT_NE(peach, nullptr);
    // At 17:00 noon is over and the evening has not begun, hence 428 and 385. Read in a zone eight
    // hours ahead, the same value would be 1:00 and the noon row would still be waiting.
    EXPECT_EQ(row(peach, 0), text(428));
    EXPECT_EQ(row(peach, 1), text(385));
}

// The tick asks for the status again, as an ordinary command, when the clock reaches the start
// or the end of a period (12:00:00, 14:00:00, 18:00:00, 20:00:00) and at no other second.
TEST_F(PeachGarden, TheTickAsksForTheStatusAtEachPeriodsStartAndEnd) {
    // The time is set one second before the moment tested, because it is the tick that moves the
    // clock onto it.
    struct Case {
        int h, m, s;  // one second before
        bool asks;
    };
    // The last three guard against a test that is too loose: 12:00:01 is just past a start,
    // 15:00:00 is a full hour that bounds no period, and 18:01:00 is a full minute inside the
    // starting hour.
    for (const Case& c : {Case{11, 59, 59, true}, Case{13, 59, 59, true}, Case{17, 59, 59, true},
                          Case{19, 59, 59, true}, Case{12, 0, 0, false}, Case{14, 59, 59, false},
                          Case{18, 0, 59, false}}) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
        PeachPanel* peach = openPeach(false, false, at(c.h, c.m, c.s));
        ASSERT_NE(peach, nullptr);
        commands().take();
        // Runs one tick, for example from 13:59:59 to 14:00:00, where the noon period ends and the
        // status is asked for.
        second(peach);
        if (c.asks) {
            commands().expectSent({"TodayPeachStatus"});
        } else {
            commands().expectNothingSent();
        }
    }
}

TEST_F(PeachGarden, TheLastSecondOfTheEveningStillEatsAndEightAsksAgain) {
    // The evening period is still open at 19:59:59, one second before its end.
    PeachPanel* peach = openPeach(false, false, at(19, 59, 59));
    ASSERT_NE(peach, nullptr);
    commands().take();
    // No reply follows this tap, so the peach still counts as uneaten. The silence of the later
    // tap therefore comes from the clock and not from an eaten flag.
    screenstest::tapNode(peach->eatButton());
    commands().expectSent({"EatDailyPeach"});
    second(peach);
    commands().expectSent({"TodayPeachStatus"});
    // Now past the period (the clock moved on, the rows not yet): a tap does nothing.
    screenstest::tapNode(peach->eatButton());
    // The handler works out the period from the clock at the moment of the tap and does not rely
    // on the button still being visible.
    commands().expectNothingSent();
    boxes().expectNoToast();
}

TEST_F(PeachGarden, ATapOnAnEatenPeachDoesNothing) {
    PeachPanel* peach = openPeach(true, false, at(13, 0, 0));
    ASSERT_NE(peach, nullptr);
    commands().take();
    // The button is hidden once the peach is eaten, so the handler is called directly; it has to
    // check the state itself.
    peach->onEat(nullptr, 0);
    commands().expectNothingSent();
    // The arguments are the eaten flag, the hour, the period's first hour and the hour it ends.
    // For 12 to 14, hour 13 is open, 11 is too early and 14 is already too late.
    EXPECT_EQ(PeachPanel::periodState(false, 13, 12, 14), PeachPanel::Open);
    EXPECT_EQ(PeachPanel::periodState(false, 11, 12, 14), PeachPanel::NotYet);
    EXPECT_EQ(PeachPanel::periodState(false, 14, 12, 14), PeachPanel::Missed);
    // The eaten flag is decided before the hours: 13 lies inside the period, yet the result is
    // Eaten and not Open.
    EXPECT_EQ(PeachPanel::periodState(true, 13, 12, 14), PeachPanel::Eaten);
}

}  // namespace
