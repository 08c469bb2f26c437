// The top-up screen without a GL context: its openers, the goods request, the VIP line and
// bar, the two views, the controller's notifications, the award box's place and the
// priorities it hands on.
#include <gtest/gtest.h>

#include <string>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Recharge/RechargeAward.h"
#include "Classes/ui/panel/Recharge/RechargeCell.h"
#include "Classes/ui/panel/Recharge/RechargeInfo.h"
#include "Classes/ui/panel/Recharge/VIPCell.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/scrollview/CCTableView.h"
#include "tests/Classes/ui/topup/TopupTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using topuptest::labelText;
using topuptest::shows;

// Runs the top-up screen through a headless fixture and checks what a player would see. SetUp
// seeds the model, `open` posts the opening notification and steps the harness, and a test then
// reads the pop-up's getters, the recorded commands and the open flag. The model and the flag live
// in singletons, so a test edits the model first and then opens the screen or posts a notification
// that makes it look again. Some notifications only refresh labels and the award box while others
// also rebuild the goods rows, and several tests rely on that difference.
void post(const char* name, engine::CCObject* object = nullptr) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

// The seeded state has known results: VIP 2 with 450 experience stands halfway to level 3, which
// needs 900, so the bar starts at 50 percent. With no award taken the award box is present, and
// three goods fill the list.
class TopUpScreen : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // tested here before the model is touched.
        if (HasFatalFailure()) return;
        seed().vip("2");
        person()->vipexp = "450";
        setAwards(false, false, false);
        goods(3);
        // The flag sits in a singleton and outlives the screen. One test leaves it set on purpose,
        // so it is cleared both before and after each test.
        GameInfo::getInstance()->setRechargeOpen(false);
    }
    void TearDown() override {
        GameInfo::getInstance()->setRechargeOpen(false);
        ScreenFixture::TearDown();
    }
    Person* person() { return PersonManager::getInstance()->getPerson(); }
    void setAwards(bool first, bool second, bool daily) {
        person()->hastakenfirsttopupaward = first;
        person()->hastakensecondtopupaward = second;
        person()->sethastakendailytopupaward(daily);
    }
    void goods(int count) { topuptest::fillGoods(count); }
    // The screen as the pop-up host opens it for "UIShowRechargeInActivity".
    RechargeInfo* open() {
        // Goes through the notification rather than building the screen directly, so the host's
        // own work, such as the tag and the flag, is covered too. The result is null when no
        // pop-up with the tag is found, hence the null check in the callers.
        post("UIShowRechargeInActivity");
        step();
        return screenstest::popupByTag<RechargeInfo>(RechargeInfo::kTag);
    }
    // Counts cells from row 0 up to the first row without one. That is the number of rows built,
    // not the number of goods in the model, which is how a test can tell a stale list from a
    // reloaded one.
    unsigned int shownGoods(RechargeInfo* screen) {
        unsigned int rows = 0;
        while (screenstest::cellAt<RechargeCell>(screen->getGoodsList(), rows) != nullptr) ++rows;
        return rows;
    }
};

TEST_F(TopUpScreen, TheHostOpensItWithItsTagAndFlagAndItAsksForTheGoods) {
    RechargeInfo* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());
    commands().expectSent({"TopUpGoodList"});
    EXPECT_TRUE(screen->getGoodsView()->isVisible());
    EXPECT_FALSE(screen->getVipView()->isVisible());
    EXPECT_EQ(screen->getFrame()->getPanelName(), "RechargeInfo");
    EXPECT_EQ(shownGoods(screen), 3u) << "the model's goods at once";
    ASSERT_NE(screen->getAwardBox(), nullptr);
    EXPECT_FLOAT_EQ(screen->getAwardBox()->getPositionY(), 140);
    // The toolkit's registration, as the shop and the message centre build it.
    EXPECT_NE(dynamic_cast<RechargeInfo*>(ToolkitRegistry::makePopup(ToolkitPopup::RechargeInfo)), nullptr);
}

TEST_F(TopUpScreen, TheCloseButtonClearsTheFlag) {
    RechargeInfo* screen = open();
    ASSERT_NE(screen, nullptr);
    // Closing through the button is the path that clears the flag; the panel switch in the next
    // test removes the same pop-up and leaves the flag set.
    screen->onClose(nullptr);
    step();
    EXPECT_EQ(screenstest::popupByTag<RechargeInfo>(RechargeInfo::kTag), nullptr);
    EXPECT_FALSE(GameInfo::getInstance()->isRechargeOpen());
}

TEST_F(TopUpScreen, APanelSwitchRemovesItButLeavesTheFlag) {
    ASSERT_NE(open(), nullptr);
    screenstest::switchTo(PanelType_Mail);
    step();
    EXPECT_EQ(screenstest::popupByTag<RechargeInfo>(RechargeInfo::kTag), nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());
}

TEST_F(TopUpScreen, TheNeedTextAndTheBar) {
    // `missing` is the need minus what the person has and is not clamped: 900 - 1200 gives -300.
    // `level` is the current level plus one, even at the top, where 15 gives 16 and the need comes
    // from level 15's own row: 22500 - 30000 = -7500. The percentage, unlike `missing`, stops at
    // 100.
    struct Row {
        const char* vip;
        const char* have;
        int missing, level;
        float percent;
        const char* expText;
    };
    // Level 3 needs 900, level 15 (the highest) 22500.
    const Row rows[] = {{"2", "450", 450, 3, 50, "450/900"},     {"2", "900", 0, 3, 100, "900/900"},
                        {"2", "1200", -300, 3, 100, "1200/900"}, {"2", "0", 900, 3, 0, "0/900"},
                        {"15", "30000", -7500, 16, 100, "30000/22500"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.vip) + "/" + r.have);
        // Level and experience are set before the screen opens, so each round checks what a newly
        // built screen shows and not a refresh.
        seed().vip(r.vip);
        person()->vipexp = r.have;
        RechargeInfo* screen = open();
        ASSERT_NE(screen, nullptr);
        // The expected text comes from the same language entry, so the check covers the two
        // numbers and does not depend on the wording.
        EXPECT_EQ(labelText(screen->getNeedLabel()),
                  LangMgr::getInstance()->formatText(197, "dd", 100, r.missing, r.level));
        EXPECT_EQ(labelText(screen->getExpLabel()), r.expText);
        ASSERT_NE(screen->getBar(), nullptr);
        EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), r.percent);
        engine::CCNode* digits = screen->getVipLevelLabel()->getChildByTag(screenkit::kDigitNodeTag);
        ASSERT_NE(digits, nullptr);
        // One child per digit: level "2" gives one node and "15" gives two.
        EXPECT_EQ(digits->getChildrenCount(), std::string(r.vip).size());
        // Each round has to remove its screen and drop the command it sent, or the next `open`
        // would start with the old pop-up still there.
        screen->onClose(nullptr);
        step();
        commands().take();
    }
}

TEST_F(TopUpScreen, WithoutANextRowOrWithAZeroNeedNothingIsDividedByZero) {
    engine::CCDictionary* table = PersonManager::getInstance()->getVipDict();
    VIPData* three = PersonManager::getInstance()->findVipData("3");
    ASSERT_NE(three, nullptr);
    // Removing the row drops the table's reference. This one keeps the row alive so that the same
    // object can be put back at the end.
    three->retain();
    table->removeObjectForKey("3");
    RechargeInfo* screen = open();
    EXPECT_NE(screen, nullptr);
    // A plain `if` follows the EXPECT because an ASSERT would return here and leave the shared
    // table without level 3 for later tests.
    if (screen != nullptr) {
        EXPECT_EQ(screen->getNextVipData(), nullptr);
        // Without a row the need counts as 0, so the missing amount is 0 - 450 = -450, while the
        // level is still 2 + 1 = 3.
        EXPECT_EQ(labelText(screen->getNeedLabel()), LangMgr::getInstance()->formatText(197, "dd", 100, -450, 3));
        EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), 100);
        EXPECT_EQ(labelText(screen->getExpLabel()), "450/0");
    }
    table->setObject(three, "3");
    three->release();

    // The arguments are what the person has and what is needed. With a need of zero the bar is
    // empty for nothing and full for anything above it. Text that is no number counts as 0, so
    // "abc" as the need gives 100 and as the amount gives 0. A negative amount is held at 0.
    EXPECT_FLOAT_EQ(RechargeInfo::barPercent("0", "0"), 0);
    EXPECT_FLOAT_EQ(RechargeInfo::barPercent("5", "0"), 100);
    EXPECT_FLOAT_EQ(RechargeInfo::barPercent("5", "abc"), 100);
    EXPECT_FLOAT_EQ(RechargeInfo::barPercent("abc", "10"), 0);
    EXPECT_FLOAT_EQ(RechargeInfo::barPercent("-5", "10"), 0);
    EXPECT_FLOAT_EQ(RechargeInfo::barPercent("25", "100"), 25);
}

// The VIP table's rows may be replaced while the screen is open (tables loaded again): the
// screen keeps the next level's key, never a row.
TEST_F(TopUpScreen, ATableRowReplacedUnderTheScreenIsNotReadFreed) {
    RechargeInfo* screen = open();
    ASSERT_NE(screen, nullptr);
    engine::CCDictionary* table = PersonManager::getInstance()->getVipDict();
    VIPData* three = PersonManager::getInstance()->findVipData("3");
    ASSERT_NE(three, nullptr);
    // Copied before the removal, because the original no longer exists afterwards.
    auto* copy = new VIPData(*three);
    table->removeObjectForKey("3");  // the table held the row alone: it is freed here
    post("UIUpdateRechargeData");
    // A null here shows that the row is looked up again by its key; a stored pointer would still
    // hold the freed row's address.
    EXPECT_EQ(screen->getNextVipData(), nullptr);
    EXPECT_EQ(labelText(screen->getNeedLabel()), LangMgr::getInstance()->formatText(197, "dd", 100, -450, 3));
    table->setObject(copy, "3");
    // The table keeps its own reference, so the test gives up the one from `new`. The row stays
    // valid for the checks below.
    copy->release();
    post("UIUpdateRechargeData");
    // Comparing addresses proves that the refresh found the new object under the old key.
    EXPECT_EQ(screen->getNextVipData(), copy);
    EXPECT_EQ(labelText(screen->getNeedLabel()), LangMgr::getInstance()->formatText(197, "dd", 100, 450, 3));
}

TEST_F(TopUpScreen, TheFlipShowsLevelsOneUpAndBack) {
    RechargeInfo* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(shows(screen->getFlipLabel(), "ft_normal_022.png"));
    // The same handler flips both ways. The label's picture changes with the view: 022 goes with
    // the goods and 023 with the VIP levels.
    screen->onNormal(nullptr);
    step();
    EXPECT_FALSE(screen->getGoodsView()->isVisible());
    EXPECT_TRUE(screen->getVipView()->isVisible());
    EXPECT_TRUE(shows(screen->getFlipLabel(), "ft_normal_023.png"));
    ASSERT_NE(screen->getVipList(), nullptr);
    const unsigned int levels = screen->getVipRows()->count();
    // The count equals the highest level because level 0 has no row; index 0 therefore holds level
    // "1".
    EXPECT_EQ(levels, static_cast<unsigned int>(PersonManager::getInstance()->getVipMaxLevel()));
    for (unsigned int i = 0; i < levels; ++i) {
        auto* row = dynamic_cast<VIPData*>(screen->getVipRows()->objectAtIndex(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->level, std::to_string(i + 1)) << "level 0 never listed, the rest in order";
    }
    auto* first = screenstest::cellAt<VIPCell>(screen->getVipList(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getRow()->level, "1");
    screen->onNormal(nullptr);
    step();
    EXPECT_TRUE(screen->getGoodsView()->isVisible());
    EXPECT_FALSE(screen->getVipView()->isVisible());
    EXPECT_TRUE(shows(screen->getFlipLabel(), "ft_normal_022.png"));
}

TEST_F(TopUpScreen, TheAwardBoxIsLeftAloneWhileTheVipViewShows) {
    RechargeInfo* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getAwardBox(), nullptr);
    screen->onNormal(nullptr);
    // Every award taken while the VIP view shows: the box stays as it was.
    setAwards(true, true, true);
    // This notification would refresh the box if the goods view were showing. All three awards are
    // already taken, so a box that is still there proves the refresh skipped it.
    post("UIGetAwardDayFirst", engine::CCString::create("1"));
    step();
    ASSERT_NE(screen->getAwardBox(), nullptr);
    // The flip back refreshes while the goods view is still hidden: no change either.
    screen->onNormal(nullptr);
    EXPECT_NE(screen->getAwardBox(), nullptr);
    // The next refresh removes it.
    post("UIGetFirstTopUpAward");
    // Read without a step in between: the notification is handled before `post` returns.
    EXPECT_EQ(screen->getAwardBox(), nullptr);
}

TEST_F(TopUpScreen, AllAwardsTakenGiveATallerListAndNoBox) {
    // Set before opening, since the box and the list's height are decided from the awards while
    // the screen is built.
    setAwards(true, true, true);
    RechargeInfo* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getAwardBox(), nullptr);
    // Six goods are more than the taller view can show, so the fifth row gets its cell because of
    // the height and not because the list ends there.
    goods(6);
    post("UIUpdateRechargeData");
    step();
    // 653 points show four rows and part of the fifth.
    EXPECT_NE(screenstest::cellAt<RechargeCell>(screen->getGoodsList(), 4), nullptr);
    EXPECT_FLOAT_EQ(screen->getGoodsList()->getTableView()->getViewSize().height, 653);
}

TEST_F(TopUpScreen, TheNotificationsRefreshWithOrWithoutAReload) {
    RechargeInfo* screen = open();
    ASSERT_NE(screen, nullptr);
    // Opening already sent a goods request. Dropping it here lets the later check see only what
    // the refreshes send.
    commands().take();
    ASSERT_EQ(shownGoods(screen), 3u);
    // The model now has one item while the list still shows three, so the count tells whether a
    // notification rebuilt the rows.
    goods(1);
    post("UIGetFirstTopUpAward");
    post("UIGetSecondTopUpAward");
    step();
    EXPECT_EQ(shownGoods(screen), 3u) << "no reload";
    post("UIGetAwardDayFirst", engine::CCString::create("1"));
    step();
    EXPECT_EQ(shownGoods(screen), 1u);
    goods(2);
    post("UIUpdateRechargeData");
    step();
    EXPECT_EQ(shownGoods(screen), 2u);
    // Neither kind of refresh asks the server for anything; of the notifications posted here, only
    // the completed top-up does.
    commands().expectNothingSent();
    // A completed top-up: the next level looked up again and the goods asked for again.
    seed().vip("3");
    post("UITopUp");
    commands().expectSent({"TopUpGoodList"});
    ASSERT_NE(screen->getNextVipData(), nullptr);
    // VIP 3 has just been seeded, so the next row is level 4. It was level 3 when the screen
    // opened.
    EXPECT_EQ(screen->getNextVipData()->level, "4");
    // Gone from the scene, it hears nothing.
    screen->onClose(nullptr);
    step();
    post("UITopUp");
    commands().expectNothingSent();
}

TEST_F(TopUpScreen, PrioritiesAndEachReassignmentReloadsTheGoods) {
    RechargeInfo* screen = open();
    ASSERT_NE(screen, nullptr);
    // No notification follows this change, so a count of one can come only from the reload that
    // the new priority causes.
    goods(1);
    screen->setLayerPriority(-5000);
    step();
    EXPECT_EQ(screen->getTouchPriority(), -5000);
    // Children get fixed offsets from the screen's priority: the lists and the award box's menu 3
    // lower, the screen's own menu 13 lower. A lower number gets a touch first, so the menu comes
    // before the lists and all of them before the screen.
    EXPECT_EQ(screen->getGoodsList()->getHostTouchPriority(), -5003);
    EXPECT_EQ(screen->getMenu()->getTouchPriority(), -5013);
    EXPECT_EQ(screen->getAwardBox()->getMenu()->getTouchPriority(), -5003);
    EXPECT_EQ(shownGoods(screen), 1u) << "reloaded";
    screen->onNormal(nullptr);
    screen->setLayerPriority(-6000);
    // The VIP list follows the same offset, here after the flip: -6000 - 3 = -6003.
    EXPECT_EQ(screen->getVipList()->getHostTouchPriority(), -6003);
}

}  // namespace
