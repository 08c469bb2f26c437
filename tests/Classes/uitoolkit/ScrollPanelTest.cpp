// The paged panel container, GL-free under a running scene on a 640 x 960 screen (top bar 74):
// pages sorted by kind with their icons, showing and removing pages, icon taps and drags of
// the icon bar, swipes through the page view, and the icon bar following the page shown;
// touches through the director's dispatcher.  The icons' images are read back in the GL suite.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Classes/framework/uiControl/CCScrollPanel.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/base/CCArray.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;

// The icon bar's left edge and centre line on screen: the bar layer stands at (320, 960 -
// 74 - 113), the bar 270 points left of it, the icons' centres 55.5 points up.
constexpr float kBarLeft = 50;
constexpr float kIconY = 773 + 55.5f;

class ScrollPanel : public ::testing::Test {
protected:
    void SetUp() override {
        panel = CCScrollPanel::create();
        ASSERT_NE(panel, nullptr);
    }
    void build(std::initializer_list<int> kinds) {
        for (int kind : kinds) panel->addPanel(uitoolkittest::makeTestPage(kind), CCRect(0, 0, 640, 960), 0);
        running.scene()->addChild(panel);
    }
    std::vector<int> order() const {
        std::vector<int> kinds;
        for (unsigned int i = 0; i < panel->getPages()->count(); ++i)
            kinds.push_back(static_cast<CCPanel*>(panel->getPages()->objectAtIndex(i))->getPageType());
        return kinds;
    }
    float pageX() const { return panel->getPageContainer()->getPositionX(); }
    float barX() const { return panel->getIconBar()->getContainer()->getPositionX(); }
    void settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) running.step(1.0 / 30);
    }
    void tapIcon(int index) {
        const float x = kBarLeft + barX() + 55.5f + 111 * index;
        touches.began(x, kIconY);
        touches.ended(x, kIconY);
    }
    void swipe(float from, float to) {
        touches.began(from, 400);
        touches.moved((from + to) / 2, 400);
        touches.moved(to, 400);
        touches.ended(to, 400);
        settle();
    }
    bool highlightOn(int kind) {
        return panel->getIcon(kind) != nullptr &&
               panel->getHighlight()->getPosition().equals(panel->getIcon(kind)->getPosition());
    }

    enginetest::RunningScene running;
    uitoolkittest::ScopedScreen screen{960};
    uitoolkittest::ScopedBarHeights bars{74, 96};
    controlstest::TouchDriver touches;
    CCScrollPanel* panel = nullptr;
};

TEST_F(ScrollPanel, InitBuildsTheBarAndThePageViewAtTheirPrioritiesWithTheDefaultViewsInsets) {
    build({});
    EXPECT_EQ(panel->getPanelTouchPriority(), touchprio::kPanel);
    EXPECT_FALSE(panel->getClaimsTouches());
    EXPECT_EQ(panel->getIconBarLayer()->getZOrder(), 102);
    EXPECT_EQ(panel->getPageLayer()->getZOrder(), 101);
    EXPECT_EQ(panel->getIconBarLayer()->getChildByTag(200), panel->getIconBar());
    EXPECT_EQ(panel->getIconBar()->getTouchPriority(), touchprio::kIconBar);
    EXPECT_FALSE(panel->getIconBar()->getTouchSwallow());
    EXPECT_TRUE(panel->getIconBar()->getViewSize().equals(CCSize(555, 111)));
    extool::CCScrollView* view = panel->getPageView();
    EXPECT_EQ(panel->getPageLayer()->getChildByTag(0), view);
    EXPECT_EQ(view->getTouchPriority(), touchprio::kPage);
    EXPECT_TRUE(view->isClippingToBounds());
    EXPECT_FLOAT_EQ(view->getPageWidth(), 640);
    EXPECT_TRUE(view->getViewSize().equals(CCSize(640, 960 - 74 - 111)));
    // The content size went in on the 200 x 200 default view.
    EXPECT_FLOAT_EQ(view->getMinInset().x, -460);
    EXPECT_FLOAT_EQ(view->getMinInset().y, 180 - (960 - 74 - 111));
    // Laid out on entering: the bar below the top bar, the pages at the screen centre.
    EXPECT_TRUE(panel->getIconBarLayer()->convertToWorldSpace(CCPoint(0, 0)).equals(CCPoint(320, 773)));
    EXPECT_TRUE(panel->getPageLayer()->convertToWorldSpace(CCPoint(0, 0)).equals(CCPoint(320, 480)));
    EXPECT_EQ(panel->getMinPageKind(), 22);
    EXPECT_EQ(panel->getMaxPageKind(), 0);
}

TEST_F(ScrollPanel, PagesAreSortedByKindWithTheirIcons) {
    build({17, 8, 10});
    EXPECT_EQ(order(), (std::vector<int>{8, 10, 17}));
    EXPECT_EQ(panel->getPageView()->getPageCount(), 3);
    EXPECT_TRUE(panel->getIconBar()->getContentSize().equals(CCSize(333, 111)));
    struct Row {
        int kind;
        float pageX;
        float iconX;
    };
    for (const Row& row : {Row{8, 320, 55.5f}, Row{10, 960, 166.5f}, Row{17, 1600, 277.5f}}) {
        SCOPED_TRACE(row.kind);
        EXPECT_FLOAT_EQ(panel->getPanelByKind(row.kind)->getPositionX(), row.pageX);
        extool::CCSpriteEx* icon = panel->getIcon(row.kind);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->getPosition().equals(CCPoint(row.iconX, 55.5f)));
        EXPECT_EQ(icon->getPriority(), touchprio::kPageIcon);
    }
    panel->addPanel(uitoolkittest::makeTestPage(30), CCRect(0, 0, 640, 960), 0);
    panel->addPanel(uitoolkittest::makeTestPage(3), CCRect(0, 0, 640, 960), 0);
    EXPECT_EQ(order(), (std::vector<int>{3, 8, 10, 17, 30}));
}

TEST_F(ScrollPanel, ANullPageIsLoggedAndChangesNothing) {
    build({8});
    enginetest::LogCapture log;
    panel->addPanel(nullptr, CCRect(0, 0, 640, 960), 0);
    EXPECT_TRUE(log.contains("添加的不是CCPanel类型"));
    EXPECT_EQ(panel->getPageCount(), 1);
    EXPECT_EQ(panel->getPageView()->getPageCount(), 1);
}

TEST_F(ScrollPanel, ShowPageClampsToTheKindsPresentAndFallsToTheNextLower) {
    build({17, 8, 10});
    struct Row {
        int asked;
        int shown;
        int index;
    };
    for (const Row& row : {Row{12, 10, 1}, Row{30, 17, 2}, Row{1, 8, 0}, Row{17, 17, 2}, Row{9, 8, 0}}) {
        SCOPED_TRACE(row.asked);
        panel->showPage(row.asked);
        EXPECT_FLOAT_EQ(pageX(), -640.0f * row.index);
        EXPECT_FLOAT_EQ(panel->getPageView()->getPageOffset(), -640.0f * row.index);
        EXPECT_TRUE(highlightOn(row.shown));
        EXPECT_EQ(panel->getIconBarMark(), row.index);
    }
}

TEST_F(ScrollPanel, ShowPageNeverShowsAKindZeroPageAndDoesNothingWithoutPages) {
    build({});
    panel->showPage(5);
    EXPECT_FLOAT_EQ(pageX(), 0);

    panel->addPanel(uitoolkittest::makeTestPage(0), CCRect(0, 0, 640, 960), 0);
    panel->addPanel(uitoolkittest::makeTestPage(5), CCRect(0, 0, 640, 960), 0);
    panel->showPage(5);
    ASSERT_FLOAT_EQ(pageX(), -640);
    panel->showPage(3);  // 3, 2, 1, then kind 0: stop
    EXPECT_FLOAT_EQ(pageX(), -640);
    EXPECT_TRUE(highlightOn(5));
}

TEST_F(ScrollPanel, KindsAboveTheIconTableAreShownToo) {
    build({30, 40});
    panel->showPage(1);
    EXPECT_FLOAT_EQ(pageX(), 0);
    panel->showPage(35);
    EXPECT_FLOAT_EQ(pageX(), 0);
    panel->showPage(41);
    EXPECT_FLOAT_EQ(pageX(), -640);
}

TEST_F(ScrollPanel, RemovingAPageShowsTheNextLowerKindOrTheLowest) {
    build({17, 8, 10});
    panel->showPage(10);
    panel->removePanel(10);
    EXPECT_EQ(order(), (std::vector<int>{8, 17}));
    EXPECT_EQ(panel->getIcon(10), nullptr);
    EXPECT_EQ(panel->getPageContainer()->getChildrenCount(), 2u);
    EXPECT_EQ(panel->getPageView()->getPageCount(), 2);
    EXPECT_TRUE(panel->getIconBar()->getContentSize().equals(CCSize(222, 111)));
    EXPECT_FLOAT_EQ(panel->getPanelByKind(17)->getPositionX(), 960);
    EXPECT_TRUE(panel->getIcon(17)->getPosition().equals(CCPoint(166.5f, 55.5f)));
    EXPECT_FLOAT_EQ(pageX(), 0);
    EXPECT_TRUE(highlightOn(8));

    // The lowest removed: the lowest remaining.
    panel->removePanel(8);
    EXPECT_EQ(order(), (std::vector<int>{17}));
    EXPECT_FLOAT_EQ(pageX(), 0);
    EXPECT_TRUE(highlightOn(17));
    EXPECT_FLOAT_EQ(panel->getPanelByKind(17)->getPositionX(), 320);

    // A kind no page has changes nothing.
    panel->removePanel(8);
    EXPECT_EQ(order(), (std::vector<int>{17}));
}

TEST_F(ScrollPanel, AnIconTapJumpsUnlessTheTouchDraggedTheBar) {
    build({1, 2, 3, 4, 5, 6, 7});
    struct Row {
        float drag;
        float pageX;
    };
    for (const Row& row : {Row{40, 0}, Row{0, -1280}}) {
        SCOPED_TRACE(row.drag);
        panel->showPage(1);
        settle();
        const float x = kBarLeft + barX() + 55.5f + 222;
        touches.began(x, kIconY);
        touches.moved(x - row.drag / 2, kIconY);
        touches.moved(x - row.drag, kIconY);
        touches.ended(x - row.drag, kIconY);
        EXPECT_FLOAT_EQ(pageX(), row.pageX);
        settle();
    }
    // The jump leaves the mark alone and tells no page.
    EXPECT_EQ(panel->getIconBarMark(), 0);
    EXPECT_TRUE(highlightOn(3));
}

TEST_F(ScrollPanel, ASwipeBackAfterAnIconJumpTurnsThePage) {
    build({1, 2, 3, 8, 10, 17});
    tapIcon(3);
    ASSERT_FLOAT_EQ(pageX(), -1920);
    swipe(200, 560);
    EXPECT_FLOAT_EQ(pageX(), -1280);
    EXPECT_TRUE(highlightOn(3));
    EXPECT_EQ(panel->getIconBarMark(), 2);
}

TEST_F(ScrollPanel, SwipingFromTheFifthToTheSixthPageMovesTheBarToMinus222) {
    build({1, 2, 3, 4, 5, 6, 7});
    panel->showPage(5);
    settle();
    ASSERT_FLOAT_EQ(barX(), -111);
    swipe(560, 200);
    EXPECT_FLOAT_EQ(pageX(), -3200);
    EXPECT_FLOAT_EQ(barX(), -222);
    EXPECT_EQ(panel->getIconBarMark(), 2);
    EXPECT_TRUE(highlightOn(6));
}

TEST_F(ScrollPanel, AJumpBackByMoreThanThreePagesKeepsTheIconInView) {
    build({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct Row {
        float barBefore;  // where the bar is when the jump back comes
        float barAfter;
    };
    // From the tenth page the bar is at -666 (icons 7-11 visible); the fifth page's icon is
    // out of view and the bar brings it into the fourth cell.  When the player dragged the
    // bar back to the start, the icon is in view and the bar stays.
    for (const Row& row : {Row{-666, -111}, Row{0, 0}}) {
        SCOPED_TRACE(row.barBefore);
        panel->showPage(10);
        settle();
        ASSERT_EQ(panel->getIconBarMark(), 6);
        panel->getIconBar()->setContentOffset(CCPoint(row.barBefore, 0), false);
        panel->showPage(5);
        settle();
        EXPECT_FLOAT_EQ(barX(), row.barAfter);
        EXPECT_EQ(panel->getIconBarMark(), 1);
        const float iconLeft = barX() + 111 * 4;
        EXPECT_GE(iconLeft, 0);
        EXPECT_LE(iconLeft + 111, 555);
    }
}

TEST_F(ScrollPanel, ThePanelLogsATouchAndPassesItOn) {
    uitoolkittest::TouchJournal journal;
    running.scene()->addChild(uitoolkittest::RecordingTouchDelegate::create("below", 0, true, &journal));
    build({8});
    enginetest::LogCapture log;
    touches.began(320, 400);
    touches.ended(320, 400);
    EXPECT_EQ(journal, (uitoolkittest::TouchJournal{"below"}));
    EXPECT_TRUE(log.contains("CCScrollPanel touch.x==320.000000,touch.y==400.000000"));
}

}  // namespace
