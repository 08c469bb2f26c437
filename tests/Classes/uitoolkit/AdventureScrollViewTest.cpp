// The icon strip's scroll view, GL-free under a running scene: the moved flag (x only, more
// than 30 points), the swallow switch, a finger leaving the view, the touch limits and the
// listener; touches through the director's dispatcher.
#include <gtest/gtest.h>

#include "Classes/framework/uiControl/ScrollViewOfAdventrue.h"
#include "tests/support/RunningScene.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using engine::CCPoint;
using engine::CCSize;
using engine::extension::ScrollViewOfAdventrue;

class ScrollRecorder : public engine::extension::ScrollViewOfAdventrueDelegate {
public:
    void scrollViewDidScroll(ScrollViewOfAdventrue*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollViewOfAdventrue*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

class AdventureScrollView : public ::testing::Test {
protected:
    void SetUp() override {
        view = ScrollViewOfAdventrue::create();
        ASSERT_NE(view, nullptr);
        view->setViewSize(CCSize(640, 100));
        view->setContentSize(CCSize(2000, 100));
        view->setDelegate(&listener);
        view->setTouchPriority(-130);
    }
    void show() { running.scene()->addChild(view); }
    float x() const { return view->getContainer()->getPositionX(); }
    // A drag from (from, y0) to (to, y1) in `steps` moves, released at the end.
    void drag(CCPoint from, CCPoint to, int steps = 3) {
        touches.began(from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            touches.moved(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        }
        touches.ended(to.x, to.y);
    }

    enginetest::RunningScene running;
    controlstest::TouchDriver touches;
    ScrollRecorder listener;
    ScrollViewOfAdventrue* view = nullptr;
};

TEST_F(AdventureScrollView, TheMovedFlagNeedsMoreThanThirtyPointsOfX) {
    view->setDirection(0);
    show();
    struct Row {
        float distance;
        bool moved;
    };
    for (const Row& row : {Row{30, false}, Row{31, true}, Row{0, false}, Row{-45, true}}) {
        SCOPED_TRACE(row.distance);
        const float before = x();
        drag(CCPoint(300, 50), CCPoint(300 - row.distance, 50));
        EXPECT_FLOAT_EQ(x() - before, -row.distance);
        EXPECT_EQ(view->isScrollViewMoved(), row.moved);
        for (int i = 0; i < 90; ++i) running.step(1.0 / 30);  // the glide and relocation end
    }
    // A vertical drag never counts, whatever the direction.
    view->setDirection(2);
    view->setContentSize(CCSize(2000, 1000));
    drag(CCPoint(300, 20), CCPoint(300, 90));
    EXPECT_FALSE(view->isScrollViewMoved());
    EXPECT_GT(listener.scrolls, 0);
}

TEST_F(AdventureScrollView, WithSwallowingOffAnIconUnderTheStripSeesTheTouchToo) {
    uitoolkittest::TouchJournal journal;
    running.scene()->addChild(uitoolkittest::RecordingTouchDelegate::create("icon", -11, true, &journal));
    show();
    touches.began(100, 50);
    touches.ended(100, 50);
    EXPECT_TRUE(journal.empty()) << "swallowed by the strip";
    view->removeFromParentAndCleanup(false);
    view->setTouchSwallow(false);
    show();
    touches.began(100, 50);
    touches.ended(100, 50);
    EXPECT_EQ(journal, (uitoolkittest::TouchJournal{"icon"}));
}

TEST_F(AdventureScrollView, AFingerLeavingTheViewStopsMovingTheContentButKeepsTheDrag) {
    view->setDirection(0);
    show();
    touches.began(300, 50);
    touches.moved(280, 50);
    EXPECT_FLOAT_EQ(x(), -20);
    touches.moved(200, 150);  // above the 100-point strip
    EXPECT_FLOAT_EQ(x(), -20);
    EXPECT_TRUE(view->isDragging());
    touches.moved(190, 60);  // back inside: the step from the last point outside
    EXPECT_FLOAT_EQ(x(), -30);
    touches.ended(190, 60);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(AdventureScrollView, AThirdTouchIsTakenAndIgnoredAndAFourthRefused) {
    show();
    touches.began(100, 50, 0);
    touches.began(200, 50, 1);
    touches.began(300, 50, 2);
    touches.began(400, 50, 3);
    EXPECT_EQ(view->touchCount(), 3u);
    touches.moved(330, 50, 2);
    EXPECT_FLOAT_EQ(x(), 0);
    for (int id = 0; id < 4; ++id) touches.ended(100, 50, id);
    EXPECT_EQ(view->touchCount(), 0u);
}

}  // namespace
