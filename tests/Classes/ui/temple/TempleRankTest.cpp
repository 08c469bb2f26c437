// The believer ranking without a GL context: its bindings, the rows of a "TempleRanks" body
// (none, three, thirty scrolled; an empty list keeps the rows), medals and digits on reused
// rows, the factor's truncation, "AddFriend" with the whole 64-bit id and not after a drag, the
// take button by believers and taken state, the countdown, the believer line, an award text
// without an award, a body that does not parse, and the screen's ranking button.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/shenmiao/TempleRank.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using Q7::Protocol::TempleRanks;

// A missing label reads as "(none)", so a comparison fails with readable text instead of following
// a null pointer.
std::string textOf(engine::CCLabelTTF* label) { return label != nullptr ? label->getString() : "(none)"; }

// Ids run upwards from firstId, believers fall by 100 a row (9000, 8900, 8800) and ranks start at
// 1. With rows at 0 the fields outside the list are still filled, so an empty body differs from a
// full one only in its list.
TempleRanks ranksOf(int rows, int64_t firstId = 5001) {
    TempleRanks ranks;
    for (int i = 0; i < rows; ++i) {
        Q7::Protocol::TempleRankData* row = ranks.add_list();
        row->set_id(firstId + i);
        row->set_name("香客" + std::to_string(i + 1));
        row->set_believer(9000 - i * 100);
        row->set_rank(i + 1);
        // The two signs tell truncation from its neighbours: 2.9 must show 2 and -2.9 must show
        // -2, where rounding would give 3 and -3, and rounding down would give -3 for the second.
        row->set_factor(i == 0 ? 2.9 : -2.9);
        row->set_templelevel(5);
    }
    // 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second, so every part of the
    // countdown text is 1.
    ranks.set_remainingseconds(90061);
    ranks.set_addbeliever(120);
    // The last number, 3, is the one the award's count label shows.
    ranks.set_awardstr("7:40002:3");
    ranks.set_hastakenaward(false);
    // Equal to the 120 believers set above, so by default the need is met exactly; a test that
    // wants it unmet lowers the believers by one.
    ranks.set_awardbelievernum(120);
    ranks.set_yesterdaytemplerank(8);
    return ranks;
}

class TempleRank : public screenstest::ScreenFixture {
protected:
    // Opens the pop-up through the kit and lets one frame pass. No ranking is dispatched here:
    // each test sends its own body. The result can be null, so callers assert on it before use.
    TempleRun_rank* openRank() {
        TempleRun_rank* popup =
            screenkit::openPopup<TempleRun_rank>("TempleRun_rank", TempleRun_rankLoader::loader(), nullptr);
        step();
        return popup;
    }
    // Index counts from 0, so rank 12 is index 11. Cells are reused while scrolling, so a row has
    // to be fetched again after the table has moved.
    TempleRun_rankContent* row(TempleRun_rank* popup, unsigned int index) {
        return screenstest::cellAt<TempleRun_rankContent>(popup->getTable(), index);
    }
};

// Both loaders are checked here, the pop-up's and the row's, because the other tests open the
// pop-up through the first and read its cells as the class of the second.
TEST_F(TempleRank, BindsItsSceneFilesAndItsRowsAreKindFifty) {
    screenstest::expectBindsContract<TempleRun_rankLoader>("TempleRun_rank");
    screenstest::expectBindsContract<TempleRun_rankContentLoader>("TempleRun_rankContent");
}

TEST_F(TempleRank, TheRowsOfAMessageAndAnEmptyListKeepsThem) {
    TempleRun_rank* popup = openRank();
    ASSERT_NE(popup, nullptr);
    // With nothing shown before, an empty list leaves the table at zero rows; the same body sent
    // after three rows, further down, must leave those three.
    gametest::dispatch("TempleRanks", ranksOf(0));
    EXPECT_EQ(popup->getRankList()->count(), 0u);
    gametest::dispatch("TempleRanks", ranksOf(3));
    step();
    ASSERT_EQ(popup->getRankList()->count(), 3u);
    TempleRun_rankContent* first = row(popup, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textOf(first->getNameLabel()), "香客1");
    EXPECT_EQ(textOf(first->getBelieverLabel()), "9000");
    EXPECT_EQ(textOf(first->getFactorLabel()), "2");
    EXPECT_EQ(textOf(row(popup, 1)->getFactorLabel()), "-2");
    // Medal and digits exclude each other: ranks 1 to 3 use the medal and hide the digit holder,
    // later ranks do the opposite.
    EXPECT_TRUE(first->getMedal()->isVisible());
    EXPECT_FALSE(first->getRankHolder()->isVisible());
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_TRUE(row(popup, 2)->getMedal()->isFrameDisplayed(frames->spriteFrameByName("ft_021.png")));
    EXPECT_EQ(textOf(popup->getRankLabel()), "8");
    // An empty list: logged, the rows stay.
    enginetest::LogCapture log;
    TempleRanks none = ranksOf(0);
    // Without this field the label falls back to text 526. It showed 8 before, so the check also
    // proves that the rest of the body is applied even though its empty list is not.
    none.clear_yesterdaytemplerank();
    gametest::dispatch("TempleRanks", none);
    EXPECT_TRUE(log.contains("没有获取数据"));
    EXPECT_EQ(popup->getRankList()->count(), 3u);
    EXPECT_EQ(textOf(popup->getRankLabel()), LangMgr::getInstance()->getText(526));
}

// A factor the 64-bit range holds shows its integer part; NaN, the infinities and anything
// beyond the range show 0, each with one log line.
TEST_F(TempleRank, AFactorBeyondTheRangeShowsZeroWithALogLine) {
    TempleRun_rank* popup = openRank();
    ASSERT_NE(popup, nullptr);
    const double inf = std::numeric_limits<double>::infinity();
    // The limits are not symmetric. -9223372036854775808 is the lowest 64-bit value and is shown
    // whole, while 9223372036854775808 is one above the highest and becomes 0. -0.5 is within
    // range and truncates to a plain "0", without a sign and without a log line.
    const struct {
        double factor;
        const char* shown;
        bool logged;
    } cases[] = {
        {-0.5, "0", false},
        {9.2e18, "9200000000000000000", false},
        {-9223372036854775808.0, "-9223372036854775808", false},
        {9223372036854775808.0, "0", true},
        {-1e19, "0", true},
        {1e300, "0", true},
        {inf, "0", true},
        {-inf, "0", true},
        {std::numeric_limits<double>::quiet_NaN(), "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        TempleRanks ranks = ranksOf(1);
        ranks.mutable_list(0)->set_factor(c.factor);
        // Made anew for each case, so the count covers this one message and not the lines of
        // earlier cases.
        enginetest::LogCapture log;
        gametest::dispatch("TempleRanks", ranks);
        step();
        TempleRun_rankContent* first = row(popup, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(textOf(first->getFactorLabel()), c.shown);
        EXPECT_EQ(log.count("temple ranking: factor"), c.logged ? 1u : 0u);
    }
}

TEST_F(TempleRank, ThirtyRowsScrollAndAReusedRowDropsItsMedal) {
    TempleRun_rank* popup = openRank();
    ASSERT_NE(popup, nullptr);
    gametest::dispatch("TempleRanks", ranksOf(30));
    step();
    ASSERT_NE(row(popup, 0), nullptr);
    // Rows 10 to 12 in view: the rows of the first three are reused for them.
    popup->getTable()->scrollToCell(11);
    step(2);
    TempleRun_rankContent* twelfth = row(popup, 11);
    ASSERT_NE(twelfth, nullptr) << "row 12 not shown after the scroll";
    EXPECT_FALSE(twelfth->getMedal()->isVisible());
    EXPECT_TRUE(twelfth->getRankHolder()->isVisible());
    // One child exactly: a reused cell must replace what its holder had, not add to it, and both
    // digits of 12 sit under a single node.
    EXPECT_EQ(twelfth->getRankHolder()->getChildrenCount(), 1u);
}

TEST_F(TempleRank, ARowTapAddsTheWholeIdAsAFriendButNotAfterADrag) {
    TempleRun_rank* popup = openRank();
    ASSERT_NE(popup, nullptr);
    // Each id breaks a different 32-bit shortcut: 2147483653 does not fit a signed 32-bit number,
    // and 4294967297 cut to its low 32 bits would become 1.
    const int64_t ids[] = {(int64_t{1} << 31) + 5, (int64_t{1} << 32) + 1};
    for (int64_t id : ids) {
        SCOPED_TRACE(id);
        gametest::dispatch("TempleRanks", ranksOf(3, id));
        step();
        TempleRun_rankContent* first = row(popup, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getPlayerId(), id);
        EXPECT_TRUE(screenstest::press(first->getButton()));
        commands().expectSent({"AddFriend " + std::to_string(id)});
        // Cleared before the next round, so a wait indicator left by the command cannot get in the
        // way of the next press.
        screenstest::hideWaitIndicator();
    }
}

// One pop-up goes through all three states, so each message must also undo the look the previous
// one left.
TEST_F(TempleRank, TheTakeButtonByBelieversAndTakenState) {
    TempleRun_rank* popup = openRank();
    ASSERT_NE(popup, nullptr);
    // Equal to the need: the normal look, the command.
    gametest::dispatch("TempleRanks", ranksOf(3));
    EXPECT_TRUE(popup->getButton()->isVisible());
    EXPECT_FALSE(popup->getTakenSprite()->isVisible());
    EXPECT_TRUE(screenstest::press(popup->getButton()));
    commands().expectSent({"TakeBelieverRankAward"});
    screenstest::hideWaitIndicator();
    // One short: the disabled look, toast 107, nothing sent.
    TempleRanks few = ranksOf(3);
    // 119 against a need of 120, the nearest value that must be refused.
    few.set_addbeliever(119);
    gametest::dispatch("TempleRanks", few);
    auto* normal = dynamic_cast<engine::CCSprite*>(popup->getButton()->getNormalImageNode());
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->isFrameDisplayed(
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bt_disable_007.png")));
    // Emptied first, so the toast found below can only come from this press.
    boxes().clear();
    // The disabled look is only another frame on the button: it still takes the press and answers
    // with the toast.
    EXPECT_TRUE(screenstest::press(popup->getButton()));
    commands().expectNothingSent();
    boxes().expectToast(107);
    // Taken: button and caption hidden, the stamp shown turned.
    TempleRanks taken = ranksOf(3);
    // The believers still meet the need here, so it is the taken state alone that hides the
    // button.
    taken.set_hastakenaward(true);
    gametest::dispatch("TempleRanks", taken);
    EXPECT_FALSE(popup->getButton()->isVisible());
    EXPECT_FALSE(popup->getButtonLabel()->isVisible());
    EXPECT_TRUE(popup->getTakenSprite()->isVisible());
    EXPECT_FLOAT_EQ(popup->getTakenSprite()->getRotation(), 24.5f);
}

TEST_F(TempleRank, TheCountdownShowsDaysHoursMinutesAndSeconds) {
    LangMgr* lang = LangMgr::getInstance();
    // The expected text is built from the same language entry with days, hours, minutes and
    // seconds, so the test depends on the numbers and not on the wording.
    EXPECT_EQ(TempleRun_rank::remainingText(90061), lang->formatText(638, "dddd", 100, 1, 1, 1, 1));
    EXPECT_EQ(TempleRun_rank::remainingText(0), lang->formatText(638, "dddd", 100, 0, 0, 0, 0));
    EXPECT_EQ(TempleRun_rank::remainingText(-5), lang->formatText(638, "dddd", 100, 0, 0, 0, 0));
    // 31 whole days, 2678400 seconds, show as zeros just like a negative time.
    EXPECT_EQ(TempleRun_rank::remainingText(31 * 86400), lang->formatText(638, "dddd", 100, 0, 0, 0, 0));
    TempleRun_rank* popup = openRank();
    ASSERT_NE(popup, nullptr);
    gametest::dispatch("TempleRanks", ranksOf(3));
    EXPECT_EQ(textOf(popup->getTimeLabel()), lang->formatText(638, "dddd", 100, 1, 1, 1, 1));
    EXPECT_TRUE(popup->isCountingDown());
    // At 30 frames a second, 29 frames stay just short of the first tick; the three that follow
    // pass it, and the seconds go from 1 to 0.
    step(29);
    EXPECT_EQ(textOf(popup->getTimeLabel()), lang->formatText(638, "dddd", 100, 1, 1, 1, 1));
    step(3);
    EXPECT_EQ(textOf(popup->getTimeLabel()), lang->formatText(638, "dddd", 100, 1, 1, 1, 0));
    // The countdown is already running from the earlier message, so a time of zero or less must
    // stop it as well as show zeros.
    for (int seconds : {0, -40}) {
        TempleRanks over = ranksOf(3);
        over.set_remainingseconds(seconds);
        gametest::dispatch("TempleRanks", over);
        EXPECT_EQ(textOf(popup->getTimeLabel()), lang->formatText(638, "dddd", 100, 0, 0, 0, 0));
        EXPECT_FALSE(popup->isCountingDown());
    }
}

TEST_F(TempleRank, TheBelieverLineIsLaidOutFromItsPieces) {
    engine::CCNode* line = engine::CCNode::create();
    // The middle piece has no width of its own; its room comes from the number node, 30 wide,
    // which is handed over separately.
    const float widths[] = {40, 0, 60};
    for (int tag = 0; tag < 3; ++tag) {
        engine::CCNode* piece = engine::CCNode::create();
        piece->setContentSize(engine::CCSize(widths[tag], 25));
        line->addChild(piece, 0, tag);
    }
    engine::CCNode* number = engine::CCNode::create();
    number->setContentSize(engine::CCSize(30, 20));
    TempleRun_rank::layOutBelieverLine(line, number);
    EXPECT_FLOAT_EQ(line->getChildByTag(0)->getPositionX(), 0);
    EXPECT_FLOAT_EQ(line->getChildByTag(1)->getPositionX(), 42);
    // 42 + 30: the third piece starts where the number ends, not where the empty middle piece
    // does.
    EXPECT_FLOAT_EQ(line->getChildByTag(2)->getPositionX(), 72);
    EXPECT_FLOAT_EQ(line->getChildByTag(0)->getPositionY(), 12);
    EXPECT_FLOAT_EQ(line->getChildByTag(1)->getPositionY(), 17);
    // 40 + 30 + 60 for the contents, and 4 more for spacing.
    EXPECT_FLOAT_EQ(line->getContentSize().width, 134);
    EXPECT_FLOAT_EQ(line->getContentSize().height, 25);
}

TEST_F(TempleRank, AnAwardTextWithoutAnAwardHidesTheAwardAndOpensNothing) {
    TempleRun_rank* popup = openRank();
    ASSERT_NE(popup, nullptr);
    gametest::dispatch("TempleRanks", ranksOf(3));
    // The award is visible first, so the checks in the loop prove that a later message hides it.
    EXPECT_TRUE(popup->getIconBg()->isVisible());
    EXPECT_EQ(textOf(popup->getCountLabel()), LangMgr::getInstance()->getText(61) + "3");
    for (const char* award : {"", "0"}) {
        SCOPED_TRACE(award);
        TempleRanks none = ranksOf(3);
        none.set_awardstr(award);
        gametest::dispatch("TempleRanks", none);
        EXPECT_FALSE(popup->getIconBg()->isVisible());
        EXPECT_FALSE(popup->getIcon()->isVisible());
        EXPECT_FALSE(popup->getCountLabel()->isVisible());
        modeltest::NotificationRecorder posts({"UIShowTemplateItemInfo", "UIVIPAwardList"});
        // Called directly, so the check does not depend on whether a hidden icon still takes
        // touches.
        popup->callBackIcon(nullptr);
        EXPECT_TRUE(posts.entries().empty());
    }
}

TEST_F(TempleRank, ABodyThatDoesNotParseChangesNothing) {
    TempleRun_rank* popup = openRank();
    ASSERT_NE(popup, nullptr);
    gametest::dispatch("TempleRanks", ranksOf(3));
    const std::string shown = textOf(popup->getBelieverLabel());
    std::string bytes;
    TempleRanks other = ranksOf(5);
    // Both the believers (999 against 120) and the row count (5 against 3) differ from what is
    // shown, so a body applied only in part would be noticed.
    other.set_addbeliever(999);
    other.SerializeToString(&bytes);
    // Half a body must be dropped whole; rows read before the cut must not reach the table.
    gametest::dispatchBytes("TempleRanks", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(popup->getRankList()->count(), 3u);
    EXPECT_EQ(textOf(popup->getBelieverLabel()), shown);
}

TEST_F(TempleRank, TheScreensRankingButtonOpensItThenAsks) {
    templetest::currentTask("1");
    auto* screen = screenstest::switchTo<TempleRun>(PanelType_TempleRun);
    ASSERT_NE(screen, nullptr);
    step();
    ASSERT_NE(screen->getRankButton(), nullptr);
    EXPECT_TRUE(screenstest::press(screen->getRankButton()));
    commands().expectSent({"GetTempleRanks"});
    // No answer has been dispatched at this point, so the pop-up opens without waiting for the
    // ranking to arrive.
    EXPECT_NE(screenstest::topPopup<TempleRun_rank>(), nullptr);
}

}  // namespace
