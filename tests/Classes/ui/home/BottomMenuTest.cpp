// The bottom menu: its buttons and what they post, the confirmed screen and the top bar's
// block, the hand-over reset after a switch of its own, the red-dot rules, the free recruit
// rule and the 3 s check.
#include <set>
#include <string>
#include <vector>

#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/helper/nodes/SharedNodes.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/Classes/ui/home/HomeFixture.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/model/ScopedGameClock.h"

namespace hometest {
namespace {

// Drives a bottom bar through both halves of a screen switch: a button posts the request, and the
// case itself posts the confirmation, as no hub runs here. The bar's current panel, its
// menu-change mark and the hand-over values in GameInfo are read back after each step. Red dots
// are set up through the reminder flags, mail and recruit countdowns, then refreshed by
// notification, direct call or the timed check. The bars and managers are shared by the whole
// process, so cases start from the fixture's reset and undo what they leave in a shared bar.
class BottomMenuTest : public HomeTest {
protected:
    // Makes a bar of its own instead of the shared one, so panel and mark start fresh in each case
    // that calls this. The scene holds it afterwards.
    BottomMenu* addBar() {
        BottomMenu* bar = BottomMenu::create();
        EXPECT_NE(bar, nullptr);
        running->scene()->addChild(bar, BottomMenu::kFrontZ);
        return bar;
    }
    // Plays the hub's answer to a switch: the screen type travels boxed as the notification's
    // object.
    static void confirm(int type) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("CHANGE_PANEL_RESULT",
                                                                                 engine::CCInteger::create(type));
    }
    // Collects the tags of all lit dots, so a comparison fails on an extra dot as well as on a
    // missing one.
    static std::set<int> shownDots(BottomMenu* bar) {
        std::set<int> shown;
        for (int tag = 0; tag < BottomMenu::kButtonCount; ++tag) {
            if (bar->isPointShown(tag)) shown.insert(tag);
        }
        return shown;
    }
};

TEST_F(BottomMenuTest, TheBarHoldsSevenButtonsInAHorizontalScrollView) {
    BottomMenu* bar = addBar();
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 640);
    EXPECT_FLOAT_EQ(bar->getContentSize().height, 96);
    auto* scroll = dynamic_cast<engine::extension::CCScrollView*>(bar->getChildByTag(BottomMenu::kScrollTag));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getZOrder(), 5);
    EXPECT_EQ(scroll->getTouchPriority(), BottomMenu::kScrollPriority);
    EXPECT_EQ(scroll->getDirection(), engine::extension::kCCScrollViewDirectionHorizontal);
    ASSERT_NE(bar->getMenu(), nullptr);
    EXPECT_EQ(bar->getMenu()->getTouchPriority(), BottomMenu::kMenuPriority);
    for (int n = 0; n < BottomMenu::kButtonCount; ++n) {
        SCOPED_TRACE(n);
        engine::CCMenuItemSprite* button = bar->getButton(n);
        ASSERT_NE(button, nullptr);
        // Buttons stand 91 apart from 45: button 3 is at 45 + 273 = 318 and the last, button 6, at
        // 591.
        EXPECT_FLOAT_EQ(button->getPositionX(), 45.0f + 91.0f * static_cast<float>(n));
        EXPECT_FLOAT_EQ(button->getPositionY(), 45.0f);
        const std::string normal = n == 2 ? "ic_004.png" : "ic_00" + std::to_string(n + 2) + ".png";
        EXPECT_TRUE(shows(button->getNormalImageNode(), normal.c_str()));
        // The selected pictures run from ic_030.png for button 0 to ic_036.png for button 6.
        EXPECT_TRUE(shows(button->getSelectedImageNode(), ("ic_0" + std::to_string(n + 30) + ".png").c_str()));
        engine::CCNode* dot = button->getChildByTag(BottomMenu::kDotTag);
        ASSERT_NE(dot, nullptr);
        EXPECT_TRUE(shows(dot, "bg_072.png"));
        EXPECT_FALSE(dot->isVisible());
    }
}

TEST_F(BottomMenuTest, ADestroyedBarIsMadeAgainAndTheOldOneLivesWhileHeld) {
    BottomMenu* first = BottomMenu::getInstance();
    ASSERT_NE(first, nullptr);
    // This extra reference keeps the first bar alive past destroyInstance(). It also keeps its
    // address taken, so the second bar cannot be made there and pass for the first.
    first->retain();
    const unsigned int held = first->retainCount();
    BottomMenu::destroyInstance();
    BottomMenu* second = BottomMenu::getInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->retainCount(), held - 1) << "the shared reference is let go, the holders' kept";
    first->release();
    EXPECT_EQ(BottomMenu::getInstance(), second);
    BottomMenu::destroyInstance();
    // The second call finds no instance left and must do no harm.
    BottomMenu::destroyInstance();
}

// The bars' sprites hold the director's textures and programs: its purge lets both shared bars
// go (a hub still holding one keeps it), so the next director makes its own.
TEST_F(BottomMenuTest, TheDirectorsPurgeLetsTheSharedBarsGo) {
    BottomMenu* bottom = BottomMenu::getInstance();
    TopMenu* top = TopMenu::getInstance();
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    bottom->retain();
    top->retain();
    const unsigned int bottomHeld = bottom->retainCount(), topHeld = top->retainCount();
    // The case calls dropSharedNodes() directly instead of running the director's purge, so it
    // first makes sure that something is registered at this rank.
    ASSERT_TRUE(engine::isPurgeRegistered(engine::PurgeRank::ApplicationNodes));
    dropSharedNodes();
    EXPECT_EQ(bottom->retainCount(), bottomHeld - 1) << "the purge let the shared bottom bar go";
    EXPECT_EQ(top->retainCount(), topHeld - 1) << "the purge let the shared top bar go";
    // Asking again makes new bars, which is why both are destroyed at the end although the old
    // ones were already let go.
    EXPECT_NE(BottomMenu::getInstance(), bottom);
    EXPECT_NE(TopMenu::getInstance(), top);
    bottom->release();
    top->release();
    BottomMenu::destroyInstance();
    TopMenu::destroyInstance();
}

TEST_F(BottomMenuTest, EachButtonAsksForItsScreenType) {
    BottomMenu* bar = addBar();
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    // No confirmation comes between the presses, so a button must post even while earlier requests
    // are unanswered.
    for (int n = 0; n < BottomMenu::kButtonCount; ++n) bar->getButton(n)->activate();
    ASSERT_EQ(posts.entries().size(), 7u);
    for (int n = 0; n < BottomMenu::kButtonCount; ++n) {
        auto* value = dynamic_cast<engine::CCInteger*>(posts.entries()[n].object);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getValue(), n);
    }
    EXPECT_TRUE(bar->isMenuChange());
}

TEST_F(BottomMenuTest, AConfirmedScreenChoosesTheTopBarsBlock) {
    addBar();
    TopMenu* top = TopMenu::getInstance();
    // Pairs of screen type and expected block: 2 gives 1, 5 gives 2, the rest give 0. No type
    // follows itself, because a repeated value is ignored and would leave the block untested.
    const std::vector<std::pair<int, int>> rows = {{2, 1}, {5, 2}, {1, 0}, {5, 2}, {3, 0}, {2, 1},
                                                   {4, 0}, {6, 0}, {2, 1}, {0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        confirm(row.first);
        EXPECT_EQ(top->getInfoType(), row.second);
    }
}

TEST_F(BottomMenuTest, TheSameValueTwiceChangesNothing) {
    BottomMenu* bar = addBar();
    confirm(2);
    ASSERT_EQ(bar->getCurPanel(), 2);
    // Block 3 is one that none of the screens choose. If the repeated 2 were handled as a change,
    // the block would fall back to 1 and show it.
    TopMenu::getInstance()->setInfoType(3);
    bar->getButton(2)->activate();
    GameInfo::getInstance()->setShopPage(2);
    confirm(2);
    EXPECT_EQ(TopMenu::getInstance()->getInfoType(), 3);
    // A repeated confirmation does not use up the mark, so the hand-over reset is still due at the
    // next real change.
    EXPECT_TRUE(bar->isMenuChange());
    EXPECT_EQ(GameInfo::getInstance()->getShopPage(), 2);
}

TEST_F(BottomMenuTest, ARefusedSwitchWaitsForTheNextConfirmationToReset) {
    BottomMenu* bar = addBar();
    GameInfo* info = GameInfo::getInstance();
    // A confirmation nobody of the bar asked for keeps the hand-over values.
    info->setShopPage(2);
    info->setOffsetRemembered(true);
    // This is a real change of screen, but no button was pressed and the mark is down, so nothing
    // is reset.
    confirm(4);
    EXPECT_EQ(info->getShopPage(), 2);
    EXPECT_TRUE(info->isOffsetRemembered());
    // Button 3 is refused (no confirmation): the mark stays until the next change of screen.
    bar->getButton(3)->activate();
    EXPECT_TRUE(bar->isMenuChange());
    EXPECT_EQ(info->getShopPage(), 2);
    // The confirmed type is 1, not the 3 that was asked for: the mark belongs to no particular
    // screen, and whichever change comes next spends it.
    confirm(1);
    EXPECT_EQ(bar->getCurPanel(), 1);
    EXPECT_FALSE(bar->isMenuChange());
    EXPECT_EQ(info->getShopPage(), 0);
    EXPECT_FALSE(info->isOffsetRemembered());
}

TEST_F(BottomMenuTest, TheRedDotsFollowTheReminders) {
    struct Row {
        int flags;
        bool unreadMail;
        std::set<int> dots;
    };
    // Flags 1 and 2 and unread mail all light dot 0, flag 4 lights dot 4 and flag 8 dot 5. So 12 =
    // 4 + 8 gives {4, 5}. The row with 0 after 12 also proves that lit dots go out again.
    const std::vector<Row> rows = {
        {0, false, {}},     {1, false, {0}},    {2, false, {0}}, {3, false, {0}},
        {4, false, {4}},    {8, false, {5}},    {12, false, {4, 5}}, {0, true, {0}}, {15, true, {0, 4, 5}},
    };
    BottomMenu* bar = addBar();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        RemindManager::getInstance()->setFlags(row.flags);
        if (row.unreadMail) {
            auto* mail = new MailInfo();
            mail->status = "0";
            person->addMail(mail);
            mail->release();
        }
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATEPANELPOINT");
        EXPECT_EQ(shownDots(bar), row.dots);
        // Without this, one row's unread mail would still light dot 0 in the next. No refresh
        // follows, so after the last row dots 0, 4 and 5 stay lit for the check below.
        person->getMailList()->removeAllObjects();
    }
    // A tag outside the seven buttons changes nothing.
    const std::set<int> before = shownDots(bar);
    bar->setPoint(7, false);
    bar->setPoint(-1, false);
    EXPECT_EQ(shownDots(bar), before);
    // With no dot lit, a stray hide could not be noticed and the comparison above would prove
    // nothing.
    EXPECT_FALSE(before.empty());
}

TEST_F(BottomMenuTest, AFreeRecruitDrawLightsTheMarketDot) {
    modeltest::ScopedGameClock clock(1000000);
    // A free low draw needs both an ended countdown and a draw left; middle and high need only the
    // countdown. After 10 s a countdown of 10 is ready, while 11 still has 1 s to go.
    struct Row {
        const char* name;
        int64_t low, middle, high;
        int lowDrawsLeft;
        bool free;
    };
    // Countdowns set now, read 10 s later.
    const std::vector<Row> rows = {
        {"low ran out, a draw left", 10, 100, 100, 1, true},
        {"low ran out, no draw left", 10, 100, 100, 0, false},
        {"low 1 s to go", 11, 100, 100, 1, false},
        {"middle ran out", 100, 10, 100, 0, true},
        {"high ran out", 100, 100, 9, 0, true},
        {"nothing ready", 100, 100, 100, 5, false},
    };
    BottomMenu* bar = addBar();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clock.set(1000000);
        person->setnextrecruitlowtime(row.low);
        person->setnextrecruitmiddletime(row.middle);
        person->setnextrecruithightime(row.high);
        person->setFreeLowRecruitsLeft(row.lowDrawsLeft);
        // The advance has to come after the setters, since a countdown runs from the moment it is
        // set.
        clock.advance(10);
        EXPECT_EQ(BottomMenu::isRecruitFree(), row.free);
        bar->updatePanelPoint();
        EXPECT_EQ(bar->isPointShown(6), row.free);
    }
}

TEST_F(BottomMenuTest, TheThreeSecondCheckRunsOnlyWhenTheRefreshFlagIsRaised) {
    BottomMenu* bar = addBar();
    RemindManager::getInstance()->setFlags(4);
    // One whole period passes with the flag down, so the raised reminder must not reach the dot
    // yet.
    running->step(3.1);
    EXPECT_FALSE(bar->isPointShown(4));
    GameInfo::getInstance()->setRedDotDirty(true);
    // Only 1 s of the next period has gone, so raising the flag does not refresh at once. The 2 s
    // step that follows completes the 3 s.
    running->step(1.0);
    EXPECT_FALSE(bar->isPointShown(4));
    running->step(2.0);
    EXPECT_TRUE(bar->isPointShown(4));
    // The check lowers the flag itself, so one raise pays for one refresh.
    EXPECT_FALSE(GameInfo::getInstance()->isRedDotDirty());
}

TEST_F(BottomMenuTest, TheSharedBarOutlivesItsHub) {
    BottomMenu* bar = BottomMenu::getInstance();
    running->scene()->addChild(bar);
    confirm(5);
    // Leaving the scene with cleanup must neither end the shared instance nor clear its current
    // panel.
    bar->removeFromParentAndCleanup(true);
    EXPECT_EQ(BottomMenu::getInstance(), bar);
    EXPECT_EQ(bar->getCurPanel(), 5);
    // Back to the start for the later cases of the process.
    running->scene()->addChild(bar);
    // Coming from 5 this counts as a change, so the panel and the top bar's block both return to
    // 0.
    confirm(0);
    bar->removeFromParentAndCleanup(true);
}

TEST_F(BottomMenuTest, AMenuWithoutTouchKeepsItsButtonsAndDots) {
    BottomMenu* bar = addBar();
    bar->setMenuTouchEnabled(false);
    EXPECT_FALSE(bar->getMenu()->isTouchEnabled());
    RemindManager::getInstance()->setFlags(8);
    bar->updatePanelPoint();
    EXPECT_TRUE(bar->isPointShown(5));
    EXPECT_TRUE(bar->getButton(5)->isVisible());
    // The bar was added at the front, so it goes to the back first; otherwise bringToFront() would
    // have nothing to change.
    bar->sendToBack();
    EXPECT_EQ(bar->getZOrder(), BottomMenu::kBackZ);
    bar->bringToFront();
    EXPECT_EQ(bar->getZOrder(), BottomMenu::kFrontZ);
}

}  // namespace
}  // namespace hometest
