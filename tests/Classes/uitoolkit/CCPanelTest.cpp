// The full-screen panel base and the page base, GL-free under a running scene: the header,
// the tap test, the touch log and registrations, the return button and the page layout.
#include <gtest/gtest.h>

#include <string>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/touch/CCTouch.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using engine::extension::CCScrollView;
using uitoolkittest::TouchJournal;

// A derived panel as the game writes one: its init after CCPanel's sets type, priority and
// claims flag; it records the touch point and scroll start, and counts its return presses.
template <class Panel>
class DemoPanelOf : public Panel {
public:
    // The setters come after init so that their values are the ones that stand. The journal is
    // borrowed and must outlive the panel; null turns recording off. The panel comes back
    // autoreleased, so one that gets no parent lives only until the pool is drained.
    static DemoPanelOf* create(int type, int priority, bool claims, TouchJournal* journal = nullptr) {
        auto* panel = new DemoPanelOf();
        panel->journal_ = journal;
        panel->Panel::init();
        panel->setPanelType(type);
        panel->setPanelTouchPriority(priority);
        panel->setClaimsTouches(claims);
        panel->autorelease();
        return panel;
    }
    // Writes to the journal before the base class answers, so a touch counts as seen even when it
    // is not claimed. The base's answer is passed on unchanged.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override {
        if (journal_ != nullptr) journal_->push_back("panel");
        this->setTouchPoint(touch->getLocation());
        return Panel::ccTouchBegan(touch, event);
    }
    void callBackReturn(engine::CCObject*) override { ++returns; }
    int returns = 0;

private:
    TouchJournal* journal_ = nullptr;
};
using DemoPanel = DemoPanelOf<CCPanel>;
using DemoPage = DemoPanelOf<PanelCell>;

class PanelBase : public ::testing::Test {
protected:
    void tap(float x, float y) {
        touches.began(x, y);
        touches.ended(x, y);
    }
    enginetest::RunningScene running;
    uitoolkittest::ScopedScreen screen{1136};
    uitoolkittest::ScopedBarHeights bars{74, 96};
    controlstest::TouchDriver touches;
    TouchJournal journal;
};

// The panel is not added to a scene here, so init alone has to make and place the header. In a
// 1136-point window its y is 1136 - 74 - 487 = 575.
TEST_F(PanelBase, InitMakesTheHeaderBelowTheTopMenuAndStartsFromTheDocumentedValues) {
    DemoPanel* panel = DemoPanel::create(3, touchprio::kPanel, false);
    ListHeadLayer* head = panel->getListHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getParent(), panel);
    EXPECT_EQ(head->getZOrder(), 10);
    const float h = running.director()->getWinSize().height;
    EXPECT_FLOAT_EQ(head->getPositionY(), h - 74 - 487);
    EXPECT_FLOAT_EQ(head->getPositionX(), 0);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_EQ(panel->getTouchIndex(), -1);
    EXPECT_EQ(panel->getTouchSubIndex(), 0);
    panel->setTouchIndex(4, 2);
    EXPECT_EQ(panel->getTouchIndex(), 4);
    EXPECT_EQ(panel->getTouchSubIndex(), 2);

    // A further header becomes the list head; the first stays a child.
    panel->createListHead();
    EXPECT_NE(panel->getListHead(), head);
    EXPECT_EQ(head->getParent(), panel);
}

TEST_F(PanelBase, WithoutTheHeaderFileTheListHeadStaysNull) {
    enginetest::TempDir empty;
    // The bundle root is a static setting, shared by whatever loads files next, so it points at
    // the empty directory only while the panel is created. The panel is still made; the unreadable
    // header costs one log line and a null list head.
    engine::CCFileUtilsLinux::setBundleRoot(empty.path());
    enginetest::LogCapture log;
    DemoPanel* panel = DemoPanel::create(3, touchprio::kPanel, false);
    engine::CCFileUtilsLinux::setBundleRoot("");
    EXPECT_EQ(panel->getListHead(), nullptr);
    EXPECT_EQ(log.count("CCPanel: no list head (ccb/ListHeadLayer.ccbi cannot be read)"), 1u);
}

// Mind the sense of the two answers: isScrollTap is true for a drag of 10 points or more in either
// direction, and isTouchForPanel is true when the touch lies outside the list's rectangle.
TEST_F(PanelBase, ScrollTapRowsAndTheRectangle) {
    DemoPanel* panel = DemoPanel::create(1, touchprio::kPanel, false);
    // No list: never a drag; the zero rectangle holds only the origin.
    EXPECT_FALSE(panel->isScrollTap());
    panel->setTouchPoint(engine::CCPoint(5, 5));
    EXPECT_TRUE(panel->isTouchForPanel());
    panel->setTouchPoint(engine::CCPointZero);
    EXPECT_FALSE(panel->isTouchForPanel());

    engine::CCLayer* content = engine::CCLayer::create();
    content->setContentSize(engine::CCSize(300, 2000));
    CCScrollView* view = CCScrollView::create(engine::CCSize(300, 400), content);
    running.scene()->addChild(view);
    panel->setScrollView(view, engine::CCRect(100, 200, 300, 400));
    struct Row {
        float dy;
        bool drag;
    };
    for (const Row& row : {Row{9.9f, false}, Row{-10.5f, true}, Row{-9.9f, false}, Row{10, true}}) {
        SCOPED_TRACE(row.dy);
        view->setContentOffset(engine::CCPoint(0, -1000));
        // Stored again for each row, because a test that answers true changes what the next one
        // sees. The offsets stay well inside the list's range, -1600 to 0 for 2000 points of
        // content in a 400-point view.
        panel->setScrollStart(view->getContentOffset());
        view->setContentOffset(engine::CCPoint(0, -1000 + row.dy));
        EXPECT_EQ(panel->isScrollTap(), row.drag);
    }
    // After a 15-point drag the first test answers true, the second false.
    view->setContentOffset(engine::CCPoint(0, -1000));
    panel->setScrollStart(view->getContentOffset());
    view->setContentOffset(engine::CCPoint(0, -985));
    EXPECT_TRUE(panel->isScrollTap());
    // Nothing moves between the two calls, so asking is what uses the answer up: a caller has to
    // ask once per drag and keep the result.
    EXPECT_FALSE(panel->isScrollTap());
    // Inside the rectangle (edges included) a still list counts as a tap.
    enginetest::LogCapture log;
    for (const engine::CCPoint& point : {engine::CCPoint(100, 200), engine::CCPoint(400, 600)}) {
        panel->setTouchPoint(point);
        EXPECT_FALSE(panel->isTouchForPanel());
    }
    panel->setTouchPoint(engine::CCPoint(401, 300));
    EXPECT_TRUE(panel->isTouchForPanel());
    EXPECT_EQ(log.count("isInRect true"), 2u);
    EXPECT_EQ(log.count("isInRect false"), 1u);
    EXPECT_TRUE(log.contains("point panel x=401.000000,y=300.000000"));
}

// Types 0 and 28 are the ends of the named range; -1 and 29 lie one step outside it. The touch
// goes straight to the panel without the dispatcher, so the result is the panel's own answer, and
// just the type 0 row sets the claims flag.
TEST_F(PanelBase, TouchLogCarriesTheTypesNameOrUnknownAndAnswersTheClaimsFlag) {
    struct Row {
        int type;
        const char* name;
    };
    for (const Row& row :
         {Row{0, PanelTypeNames[0]}, Row{28, PanelTypeNames[28]}, Row{-1, "unknown"}, Row{29, "unknown"}}) {
        SCOPED_TRACE(row.type);
        DemoPanel* panel = DemoPanel::create(row.type, -513, row.type == 0);
        engine::CCTouch touch;
        touch.setTouchInfo(0, 3, 4);
        enginetest::LogCapture log;
        EXPECT_EQ(panel->ccTouchBegan(&touch, nullptr), row.type == 0);
        EXPECT_EQ(log.count(std::string("触控优先级＝＝0,priority==-513，panelName==") + row.name), 1u);
    }
}

// The panel's priority puts it ahead of the menu recorder. Unclaimed, the touch goes on to the
// menu; claimed, it ends at the panel. The flag is switched while the panel is registered and must
// work from the next touch on. Leaving the scene must drop the registration, or the last tap would
// still write "panel".
TEST_F(PanelBase, RegistersTargetedAndAllAtOnceAndLetsTouchesThroughUnlessItClaims) {
    running.scene()->addChild(
        uitoolkittest::RecordingTouchDelegate::create("menu", touchprio::kEngineMenu, true, &journal));
    DemoPanel* panel = DemoPanel::create(2, touchprio::kPanel, false, &journal);
    running.scene()->addChild(panel);
    tap(10, 10);
    EXPECT_EQ(journal, (TouchJournal{"panel", "menu"}));
    panel->setClaimsTouches(true);
    journal.clear();
    tap(10, 10);
    EXPECT_EQ(journal, (TouchJournal{"panel"}));
    panel->removeFromParent();
    journal.clear();
    tap(10, 10);
    EXPECT_EQ(journal, (TouchJournal{"menu"}));
}

// The flag that makes a panel keep the touch from the menu must not do so for a page. The journal
// says "panel" here too, since DemoPanelOf writes the same word for both classes.
TEST_F(PanelBase, APageThatClaimsDoesNotStopTheTouch) {
    running.scene()->addChild(
        uitoolkittest::RecordingTouchDelegate::create("menu", touchprio::kEngineMenu, true, &journal));
    DemoPage* page = DemoPage::create(4, touchprio::kPage, true, &journal);
    running.scene()->addChild(page);
    tap(10, 10);
    EXPECT_EQ(journal, (TouchJournal{"panel", "menu"}));
}

TEST_F(PanelBase, PageLaysOutAgainstItsOwnHeightAndTheBottomMenu) {
    DemoPage* page = DemoPage::create(4, touchprio::kPage, false);
    page->setContentSize(engine::CCSize(640, 700));
    engine::CCNode* top = engine::CCNode::create();
    engine::CCNode* middle = engine::CCNode::create();
    engine::CCNode* bottom = engine::CCNode::create();
    for (auto [name, node] : {std::pair<const char*, engine::CCNode*>{"topNode", top},
                              {"middleNode", middle},
                              {"bottomNode", bottom}}) {
        // The layout must replace the y of 999 and keep the x of 12. With the page's height of 700
        // the nodes end at 700 - 480 = 220, 398 - 480 = -82 and 96 - 480 = -384.
        node->setPosition(engine::CCPoint(12, 999));
        page->addChild(node);
        ASSERT_TRUE(page->onAssignCCBMemberVariable(page, name, node));
    }
    page->setPosition(engine::CCPoint(50, 60));
    running.scene()->addChild(page);
    EXPECT_FLOAT_EQ(top->getPositionY(), 700 - 480);
    EXPECT_FLOAT_EQ(middle->getPositionY(), (700 + 96) / 2.0f - 480);
    EXPECT_FLOAT_EQ(bottom->getPositionY(), 96 - 480);
    EXPECT_FLOAT_EQ(top->getPositionX(), 12);
    // The page does not move itself (AutoLayer's step 2 does not run).
    EXPECT_FLOAT_EQ(page->getPositionX(), 50);
}

TEST_F(PanelBase, SortCallbackLogsTheOrderAndTheDestructorLogs) {
    enginetest::LogCapture log;
    {
        DemoPanel* panel = DemoPanel::create(1, touchprio::kPanel, false);
        panel->sortCallBack(nullptr, engine::CCString::create("1"));
        EXPECT_TRUE(log.contains("str==1"));
    }
    // Leaving the block does not destroy the panel: without a parent it is held by the autorelease
    // pool, and draining that runs the destructor. The capture is declared outside the block so
    // that it is still open then.
    enginetest::drainPool();
    EXPECT_TRUE(log.contains("调用了ccpanel的析构函数"));
}

}  // namespace
