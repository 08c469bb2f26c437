// The list-cell base: its touch registration, the scroll-tap rule and the visible-area test,
// GL-free under a running scene with touches through the dispatcher.
#include <gtest/gtest.h>

#include <string>

#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/touch/CCTouch.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using engine::extension::CCScrollView;

// A cell that counts the touches it is offered.
class CountingCell : public TableCell {
public:
    // The cell comes back autoreleased, so a test must add it to a parent that retains it if it is
    // to outlive the current pool. The result of init is not checked.
    static CountingCell* create() {
        auto* cell = new CountingCell();
        cell->init();
        cell->autorelease();
        return cell;
    }
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override {
        // Counted before the base class decides, so the count includes touches the base turns
        // down.
        ++began;
        return TableCell::ccTouchBegan(touch, event);
    }
    int began = 0;
};

class TableCellBase : public ::testing::Test {
protected:
    // A 300 x 400 list at (100, 200) of the screen, its content taller than the view.
    CCScrollView* list() {
        engine::CCLayer* content = engine::CCLayer::create();
        content->setContentSize(engine::CCSize(300, 2000));
        CCScrollView* view = CCScrollView::create(engine::CCSize(300, 400), content);
        // The position is the view's lower left corner, so the list reaches up to (400, 600).
        view->setPosition(engine::CCPoint(100, 200));
        running.scene()->addChild(view);
        return view;
    }
    // Declared before the touch driver, so the scene is built first and destroyed last.
    enginetest::RunningScene running;
    controlstest::TouchDriver touches;
};

// Each axis is judged on its own after cutting the fraction: 9.9 becomes 9 and is still a tap,
// -10.5 becomes -10 and is a drag. The row (9.9, -9.9) stays a tap although its diagonal length is
// about 14.
TEST_F(TableCellBase, ScrollTapRuleOnTheTruncatedMovement) {
    struct Row {
        float dx, dy;
        bool drag;
    };
    const Row rows[] = {
        {0, 9.9f, false}, {9.9f, -9.9f, false}, {0, -10.5f, true},
        {10, 0, true},    {0, 10.0f, true},     {-9.99f, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + "," + std::to_string(row.dy));
        CCScrollView* view = list();
        CountingCell* cell = CountingCell::create();
        cell->setScrollView(view);
        view->getContainer()->addChild(cell);
        view->setContentOffset(engine::CCPoint(0, -1000));
        touches.began(150, 250);
        // The offset is set directly instead of through touch moves, so the movement since the
        // touch began is exactly the row's numbers.
        view->setContentOffset(engine::CCPoint(row.dx, -1000 + row.dy));
        EXPECT_EQ(cell->isScrollTap(), row.drag);
        touches.ended(150, 250);
        // The list goes before the next row adds its own, so a single cell is there to receive
        // each touch.
        view->removeFromParent();
    }
}

// isScrollTap stores the current offset as its new reference, so its answer depends on earlier
// calls. From -1000 to -985 is 15 points, a drag; from -985 to -980 is only 5, though 20 since the
// touch began.
TEST_F(TableCellBase, ASecondCallMeasuresOnlyTheMovementSinceTheFirst) {
    CCScrollView* view = list();
    TableCell* cell = TableCell::create();
    cell->setScrollView(view);
    view->getContainer()->addChild(cell);
    view->setContentOffset(engine::CCPoint(0, -1000));
    touches.began(150, 250);
    view->setContentOffset(engine::CCPoint(0, -985));
    EXPECT_TRUE(cell->isScrollTap());
    view->setContentOffset(engine::CCPoint(0, -980));
    EXPECT_FALSE(cell->isScrollTap());
}

// With no list set, both checks return false before they log.
TEST_F(TableCellBase, WithoutAListNothingIsATapTestAndNothingIsLogged) {
    TableCell* cell = TableCell::create();
    running.scene()->addChild(cell);
    enginetest::LogCapture log;
    EXPECT_FALSE(cell->isScrollTap());
    EXPECT_FALSE(cell->isInRect());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TableCellBase, ATouchOutsideTheVisibleAreaIsIgnoredInsideCounts) {
    CCScrollView* view = list();
    CountingCell* cell = CountingCell::create();
    cell->setScrollView(view);
    view->getContainer()->addChild(cell);
    struct Row {
        float x, y;
        bool inside;
    };
    // The view covers x 100..400 and y 200..600 of the screen, edges included; a frame over
    // its upper part does not change that the rectangle is the whole view.
    const Row rows[] = {
        {150, 250, true}, {100, 200, true}, {400, 600, true}, {99, 250, false}, {150, 601, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        touches.began(row.x, row.y);
        // Opened after the touch began, so lines logged while the touch was delivered cannot
        // satisfy the checks.
        enginetest::LogCapture log;
        EXPECT_EQ(cell->isInRect(), row.inside);
        EXPECT_TRUE(log.contains(row.inside ? "isInRect true" : "isInRect false"));
        EXPECT_TRUE(log.contains("point cell x="));
        // isClickValid gives the opposite answer to isInRect: false at (150, 250) inside the view,
        // true at (99, 250) one point left of it.
        EXPECT_EQ(cell->isClickValid(), !row.inside);
        touches.ended(row.x, row.y);
    }
}

// Neither cell may swallow the touch, or the other cell would miss it and the list would not move.
TEST_F(TableCellBase, TwoCellsBothSeeOneTouchAndTheListStillScrolls) {
    CCScrollView* view = list();
    CountingCell* first = CountingCell::create();
    CountingCell* second = CountingCell::create();
    for (CountingCell* cell : {first, second}) {
        cell->setScrollView(view);
        view->getContainer()->addChild(cell);
    }
    EXPECT_EQ(first->getTouchPriority(), touchprio::kCell);
    EXPECT_TRUE(first->isTouchEnabled());
    const engine::CCPoint before = view->getContentOffset();
    touches.began(200, 300);
    touches.moved(200, 330);
    touches.moved(200, 360);
    touches.ended(200, 360);
    EXPECT_EQ(first->began, 1);
    EXPECT_EQ(second->began, 1);
    EXPECT_NE(view->getContentOffset().y, before.y);
}

TEST_F(TableCellBase, BaseHooksAndTheSelectCallback) {
    TableCell* cell = TableCell::create();
    EXPECT_EQ(cell->getCellIndex(), 0);
    cell->setCellIndex(4);
    EXPECT_EQ(cell->getCellIndex(), 4);
    // The selector is resolved only when the target is the cell itself and the name is "select"; a
    // null target gives null.
    EXPECT_NE(cell->onResolveCCBCCMenuItemSelector(cell, "select"), nullptr);
    EXPECT_EQ(cell->onResolveCCBCCMenuItemSelector(cell, "other"), nullptr);
    EXPECT_EQ(cell->onResolveCCBCCMenuItemSelector(nullptr, "select"), nullptr);
    EXPECT_FALSE(cell->onAssignCCBMemberVariable(cell, "m_pMenu", cell));
    enginetest::LogCapture log;
    // The base hook accepts a null record and only logs one line.
    cell->updateCell(nullptr);
    EXPECT_EQ(log.count("更新一个Table Cell的数据"), 1u);
    EXPECT_EQ(cell->getPanel(), nullptr);
}

}  // namespace
