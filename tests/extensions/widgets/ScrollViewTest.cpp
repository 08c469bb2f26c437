// The scroll view without a GL context, driven by touches through a host layer and by
// scheduler frames: the content's size and limits, dragging with and without bounce, the
// glide and the spring-back, drags that begin on children, and cloning.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/CCArray.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/TouchGroup.h"
#include "tests/extensions/widgets/WidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using widgetstest::ListenerEvent;
using widgetstest::ListenerRecorder;
using widgetstest::near;

namespace {

// Moves a scroll view's content with simulated fingers or direct calls, then reads back its edges,
// its state flags and the recorded events. hostedView builds the usual setup, and a press leaves
// the finger down until ended follows it. Glides and spring-backs advance when a case runs frame
// or frames, so the checks between those calls look at fixed moments. With y growing upwards, a
// 300-high content in a 100-high view starts at y -200, its top level with the view's top at 100.
class ScrollViewTest : public widgetstest::WidgetTest {
protected:
    // A 100 x 100 vertical view at the origin with a 100 x 300 content, hosted and listened to.
    ScrollView* hostedView(float contentHeight = 300) {
        // The view gets its size before the content does, because the content is raised to at
        // least the view's size and placed by the view's top edge. The recorder listens before any
        // touch is sent, so no scroll event of the case is missed.
        ScrollView* view = ScrollView::create();
        view->setSize(CCSize(100, 100));
        view->setInnerContainerSize(CCSize(100, contentHeight));
        recorder_.listenTo(view);
        host()->addWidget(view);
        return view;
    }
    // The height of the content's upper edge in the view's coordinates: 100 when it is level with
    // the top of a 100-high view, more once the content is scrolled up, less when it is pulled
    // down past the edge.
    static float top(ScrollView* view) { return view->getInnerContainer()->getTopInParent(); }
    std::vector<int> scrollEvents(ScrollView* view) const {
        return recorder_.of(ListenerEvent::Scroll, view);
    }

    ListenerRecorder recorder_;
};

TEST_F(ScrollViewTest, TheContentIsNeverSmallerThanTheViewAndKeepsItsTopEdge) {
    ScrollView* fresh = ScrollView::create();
    fresh->setSize(CCSize(100, 100));
    // Without a call to setInnerContainerSize the content takes the view's own size, so it starts
    // at (0, 0) with nothing to scroll.
    EXPECT_TRUE(near(fresh->getInnerContainerSize(), CCSize(100, 100)));
    EXPECT_TRUE(near(fresh->getInnerContainer()->getPosition(), CCPoint(0, 0)));
    EXPECT_EQ(fresh->getInnerContainer()->getParent(), fresh);
    EXPECT_FALSE(fresh->getInnerContainer()->isTouchEnabled());
    EXPECT_TRUE(fresh->isTouchEnabled());
    EXPECT_TRUE(fresh->isClippingEnabled());

    struct Row {
        const char* name;
        ScrollViewDirection direction;
        CCSize first;
        CCSize second;
        CCSize size;
        CCPoint position;
    };
    // Each row sets the content's size twice, and the expected values are those after the second
    // call. A side smaller than the view is raised to it, one axis at a time: 300 x 80 becomes 300
    // x 100. The top edge stays level with the view's, so y is 100 minus the height, as in 100 -
    // 500 = -400.
    const Row rows[] = {
        {"vertical, taller", kScrollViewDirectionVertical, CCSize(100, 300), CCSize(100, 500),
         CCSize(100, 500), CCPoint(0, -400)},
        {"vertical, shorter", kScrollViewDirectionVertical, CCSize(100, 300), CCSize(100, 200),
         CCSize(100, 200), CCPoint(0, -100)},
        {"vertical, smaller than the view", kScrollViewDirectionVertical, CCSize(100, 300), CCSize(50, 50),
         CCSize(100, 100), CCPoint(0, 0)},
        {"horizontal keeps the left edge", kScrollViewDirectionHorizontal, CCSize(100, 100), CCSize(300, 80),
         CCSize(300, 100), CCPoint(0, 0)},
        {"both, taller and wider", kScrollViewDirectionBoth, CCSize(200, 300), CCSize(400, 500),
         CCSize(400, 500), CCPoint(0, -400)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollView* view = ScrollView::create();
        view->setSize(CCSize(100, 100));
        view->setDirection(row.direction);
        view->setInnerContainerSize(row.first);
        view->setInnerContainerSize(row.second);
        EXPECT_TRUE(near(view->getInnerContainerSize(), row.size)) << view->getInnerContainerSize();
        EXPECT_TRUE(near(view->getInnerContainer()->getPosition(), row.position))
            << view->getInnerContainer()->getPosition();
        if (row.direction != kScrollViewDirectionHorizontal) {
            EXPECT_FLOAT_EQ(top(view), 100);
        }
    }
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtItsEdges) {
    ScrollView* view = hostedView();
    const CCPoint start = view->getInnerContainer()->getPosition();
    // The content already rests at its top edge, so none of the four moves shifts it. Each move
    // still raises a scrolling event followed by the edge's event, which gives the four pairs
    // expected below.
    touches_.press(CCPoint(50, 50), CCPoint(50, 30), 4);  // pulling down at the top
    EXPECT_TRUE(near(view->getInnerContainer()->getPosition(), start));
    EXPECT_EQ(scrollEvents(view), (std::vector<int>{kScrollViewEventScrolling, kScrollViewEventScrollToTop,
                                                    kScrollViewEventScrolling, kScrollViewEventScrollToTop,
                                                    kScrollViewEventScrolling, kScrollViewEventScrollToTop,
                                                    kScrollViewEventScrolling, kScrollViewEventScrollToTop}));
    touches_.ended(50, 30);
    // scrollChildren returns true when the whole move fitted and false when a limit cut it short.
    // From the top edge -10 has no room, while 50 fits and brings the content's bottom from -200
    // to -150. The later 500 would overshoot by 350 and is cut to 150.
    EXPECT_FALSE(view->scrollChildren(0, -10));
    EXPECT_TRUE(view->scrollChildren(0, 50));
    EXPECT_TRUE(near(view->getInnerContainer()->getPosition(), start + CCPoint(0, 50)));
    // Past the bottom edge the move stops on it.
    EXPECT_FALSE(view->scrollChildren(0, 500));
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getBottomInParent(), 0);
    EXPECT_EQ(recorder_.count(ListenerEvent::Scroll, kScrollViewEventScrollToBottom), 1u);
}

TEST_F(ScrollViewTest, WithBounceTheContentGoesAThirdPastAnEdgeAndSpringsBackIn02s) {
    ScrollView* view = hostedView();
    view->setBounceEnabled(true);
    // The finger goes down 40 points, but the content may pass the edge by a third of the view's
    // height, 33.3 points. Its top therefore stops at 66.7 and not at 60.
    touches_.press(CCPoint(50, 50), CCPoint(50, 10), 4);
    EXPECT_NEAR(top(view), 100 - 100.0f / 3, 1e-3);
    // The drag has raised events of its own; clearing them leaves just what the release raises, a
    // single event for the top edge.
    recorder_.clear();
    touches_.ended(50, 10);
    EXPECT_TRUE(view->isBouncing());
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(scrollEvents(view), std::vector<int>{kScrollViewEventScrollToTop});
    // Two frames make 0.1 s, half of the spring-back, and half of the 33.3 points are recovered:
    // the top is at 83.3. After the third frame, at 0.15 s, it must still be on its way.
    frames(2, 0.05f);
    EXPECT_NEAR(top(view), 100 - 100.0f / 6, 1e-2);
    frames(1, 0.05f);
    EXPECT_TRUE(view->isBouncing());
    EXPECT_LT(top(view), 100);
    frames(2, 0.05f);  // 0.2 s, and one frame for the rounding of the last step
    EXPECT_FALSE(view->isBouncing());
    // Compared exactly, since the spring-back has to end on the edge itself and not a rounding
    // error beside it. The extra frames below show that nothing moves the content afterwards.
    EXPECT_EQ(top(view), 100);
    EXPECT_EQ(recorder_.count(ListenerEvent::Scroll, kScrollViewEventBounceTop), 1u);
    frames(3, 0.05f);
    EXPECT_EQ(top(view), 100);
}

// With bounce the content goes a third of the view past either edge: its bottom stops a third
// above the view's bottom, its top a third below the view's top.
TEST_F(ScrollViewTest, WithBounceBothLimitsAreAThirdOfTheViewPastTheEdge) {
    ScrollView* view = hostedView();
    view->setBounceEnabled(true);
    // The bottom starts at -200 and would reach 800, but is held at 33.3. The opposite move then
    // starts from a top at 333.3 and is held at 66.7, so both limits are reached from far beyond
    // them.
    EXPECT_FALSE(view->scrollChildren(0, 1000));
    EXPECT_NEAR(view->getInnerContainer()->getBottomInParent(), 100.0f / 3, 1e-3);
    EXPECT_EQ(recorder_.count(ListenerEvent::Scroll, kScrollViewEventScrollToBottom), 1u);
    EXPECT_FALSE(view->scrollChildren(0, -1000));
    EXPECT_NEAR(top(view), 100 - 100.0f / 3, 1e-3);
    EXPECT_EQ(recorder_.count(ListenerEvent::Scroll, kScrollViewEventScrollToTop), 1u);
}

// A scroll view whose glide a case starts itself.
class GlidingView : public ScrollView {
public:
    // ScrollView::create would make a plain ScrollView, on which a case cannot call
    // startAutoScrollChildren, so this class needs its own create. The object is autoreleased:
    // adding it to the host is what keeps it for the frames that follow.
    static GlidingView* create() {
        auto* view = new GlidingView();
        view->init();
        view->autorelease();
        return view;
    }
    using ScrollView::startAutoScrollChildren;
};

// Content that lands exactly on the bottom edge is at its limit: the move is not whole, the
// edge's event is raised, and a glide ends on that step.
TEST_F(ScrollViewTest, LandingExactlyOnTheBottomEdgeStopsThere) {
    ScrollView* view = hostedView();  // the content's bottom 200 below the view's
    EXPECT_FALSE(view->scrollChildren(0, 200));
    EXPECT_EQ(view->getInnerContainer()->getBottomInParent(), 0);
    EXPECT_EQ(recorder_.count(ListenerEvent::Scroll, kScrollViewEventScrollToBottom), 1u);

    GlidingView* gliding = GlidingView::create();
    gliding->setSize(CCSize(100, 100));
    gliding->setInnerContainerSize(CCSize(100, 300));
    host()->addWidget(gliding);
    // 80 points a second without slowing, frames of 1/8 s: 10 points a frame, exact in floats.
    gliding->startAutoScrollChildren(CCPoint(0, 1), 80, 0);
    // The content's bottom starts at -200. Nineteen frames of 10 points bring it to -10 with the
    // glide still running, and the twentieth lands on 0. The step length is exact in floats, which
    // is why the positions can be compared for equality.
    frames(19, 0.125f);
    EXPECT_TRUE(gliding->isAutoScrolling());
    EXPECT_EQ(gliding->getInnerContainer()->getBottomInParent(), -10);
    frames(1, 0.125f);
    EXPECT_EQ(gliding->getInnerContainer()->getBottomInParent(), 0);
    EXPECT_FALSE(gliding->isAutoScrolling()) << "the glide ends on the step that lands on the edge";
}

TEST_F(ScrollViewTest, OnlyAFingerTimeAbove0016sGlides) {
    struct Row {
        float fingerTime;
        bool glides;
    };
    // The finger time is the scheduler time that passes between began and the release, so the row
    // with 0 runs no frame at all. The rows at 0.016 and 0.017 stand on either side of the
    // threshold, and 0.016 itself does not count as above it.
    for (const Row& row : {Row{0.016f, false}, Row{0.017f, true}, Row{0.0f, false}}) {
        SCOPED_TRACE(row.fingerTime);
        ScrollView* view = hostedView(1000);
        touches_.began(50, 50);
        if (row.fingerTime > 0) frame(row.fingerTime);
        touches_.moved(50, 70);
        touches_.ended(50, 70);
        EXPECT_EQ(view->isAutoScrolling(), row.glides);
        if (row.glides) {
            // 20 points in 0.017 s would be about 1176 points a second; the speed read back is
            // 1000, the upper limit.
            EXPECT_FLOAT_EQ(view->getAutoScrollOriginalSpeed(), 1000);
        }
        // The views of all rows lie at the same place, so the old one has to go before the next
        // row's touch.
        root_->removeAllChildren();
    }
}

TEST_F(ScrollViewTest, AGlideAt1000PointsASecondStopsWithinOneSecond) {
    // The content is made so tall that no edge comes near and the glide ends by slowing down
    // alone. The drag of 200 points in 0.1 s would give 2000 points a second, which is limited to
    // 1000.
    ScrollView* view = hostedView(100000);
    touches_.began(50, 50);
    frame(0.1f);
    touches_.moved(50, 250);
    touches_.ended(50, 250);
    ASSERT_TRUE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getAutoScrollOriginalSpeed(), 1000);
    // Taken after the release, because the drag has already moved the content and the glide's
    // distance is measured without it.
    const float afterDrag = top(view);
    frames(30);  // 0.5 s
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_NEAR(top(view) - afterDrag, 375, 1);  // 1000 t - 500 t² at 0.5 s
    // Together with the first 30 this makes 61 frames, just over the one second in which the speed
    // falls to 0. The distance is then 1000 - 500 = 500 points.
    frames(31);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_NEAR(top(view) - afterDrag, 500, 1);
}

TEST_F(ScrollViewTest, AGlideStoppedByAnEdgeSpringsBackWhenBounceIsOn) {
    ScrollView* view = hostedView(400);
    view->setBounceEnabled(true);
    // This makes room above the edge: the top goes to 150, and the drag of 30 points brings it
    // down to 120. The glide then has 53.3 points to go before the bounce limit at 66.7, fewer
    // than it would cover in ten frames.
    view->scrollChildren(0, 50);  // the top edge 50 above the view's
    touches_.began(50, 50);
    frame(0.05f);
    touches_.moved(50, 20);  // down at 600 points a second, towards the top edge
    touches_.ended(50, 20);
    ASSERT_TRUE(view->isAutoScrolling());
    frames(10);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_TRUE(view->isBouncing());
    // How far the spring-back has come depends on the frame in which the glide met its limit, so
    // the check allows the whole third of the view around the edge.
    EXPECT_NEAR(top(view), 100, 100.0f / 3);
    frames(20);
    EXPECT_FALSE(view->isBouncing());
    EXPECT_EQ(top(view), 100);
    EXPECT_EQ(recorder_.count(ListenerEvent::Scroll, kScrollViewEventBounceTop), 1u);
}

TEST_F(ScrollViewTest, AChildKeepsItsPressUntilTheFingerTravelsMoreThan5Points) {
    struct Row {
        float travel;
        bool childPressed;
        float contentMove;
    };
    // A travel of 4.9 leaves the press with the child and the content still. At 5.1 the child
    // loses its press and the content moves by the full 5.1 points, not just by the 0.1 beyond the
    // threshold.
    for (const Row& row : {Row{4.9f, true, 0}, Row{5.1f, false, 5.1f}}) {
        SCOPED_TRACE(row.travel);
        ScrollView* view = hostedView();
        Widget* button = box(40, 40, 50, 250, true);  // at (50, 50) in the view
        view->addChild(button);
        const float before = top(view);
        touches_.began(50, 50);
        // Confirms that the finger landed on the child; otherwise the checks after the move would
        // say nothing about a press being taken over.
        ASSERT_TRUE(button->isFocused());
        touches_.moved(50, 50 + row.travel);
        EXPECT_EQ(button->isFocused(), row.childPressed);
        EXPECT_NEAR(top(view) - before, row.contentMove, 1e-4);
        touches_.ended(50, 50 + row.travel);
        root_->removeAllChildren();
    }
}

TEST_F(ScrollViewTest, DirectionNoneIgnoresDragsButStillRaisesScrolling) {
    ScrollView* view = hostedView();
    view->setDirection(kScrollViewDirectionNone);
    const CCPoint start = view->getInnerContainer()->getPosition();
    touches_.press(CCPoint(50, 50), CCPoint(50, 80), 3);
    touches_.ended(50, 80);
    EXPECT_TRUE(near(view->getInnerContainer()->getPosition(), start));
    EXPECT_TRUE(scrollEvents(view).empty());
    // A direct call behaves differently from a drag: it returns true and raises the scrolling
    // event although the content stays where it was. With this direction a true result is no sign
    // of movement.
    EXPECT_TRUE(view->scrollChildren(0, 30));
    EXPECT_EQ(scrollEvents(view), std::vector<int>{kScrollViewEventScrolling});
    EXPECT_TRUE(near(view->getInnerContainer()->getPosition(), start));
}

TEST_F(ScrollViewTest, AChildsDragStopsAtTheNearestScrollView) {
    ScrollView* outer = hostedView();
    ScrollView* inner = ScrollView::create();
    inner->setSize(CCSize(80, 80));
    inner->setInnerContainerSize(CCSize(80, 300));
    // The outer content lies at y -200, so 210 puts the inner view at 10 on the screen. The inner
    // content lies at 80 - 300 = -220, so the child's 260 becomes 40 in the inner view and 50 on
    // the screen, where the finger goes down.
    inner->setPosition(CCPoint(10, 210));  // (10, 10) in the view
    outer->addChild(inner);
    Widget* child = box(20, 20, 40, 260, true);  // (50, 50) on the screen
    inner->addChild(child);
    const float outerTop = top(outer);
    const float innerTop = top(inner);
    touches_.press(CCPoint(50, 50), CCPoint(50, 70), 3);
    touches_.ended(50, 70);
    // The inner view takes the whole 20 points and passes none of them on, so the outer content
    // must not have moved at all.
    EXPECT_NEAR(top(inner) - innerTop, 20, 1e-4);
    EXPECT_FLOAT_EQ(top(outer), outerTop);
}

TEST_F(ScrollViewTest, ChildrenNodesAndLayoutTypeBelongToTheContent) {
    enginetest::LogCapture log;
    ScrollView* view = hostedView();
    Widget* child = box(10, 10);
    child->setName("c");
    child->setTag(4);
    view->addChild(child);
    // Children given to the view are handed on to its content, and the lookups by index, name and
    // tag search there too. The content itself is not counted as a child, hence a count of 1.
    EXPECT_EQ(child->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(view->getChildren()->objectAtIndex(0), child);
    EXPECT_EQ(view->getChildByName("c"), child);
    EXPECT_EQ(view->getChildByTag(4), child);
    CCNode* node = CCNode::create();
    view->addNode(node);
    EXPECT_EQ(node->getParent(), view->getInnerContainer());
    view->setLayoutType(kLayoutLinearVertical);
    EXPECT_EQ(view->getInnerContainer()->getLayoutType(), kLayoutLinearVertical);
    EXPECT_EQ(view->getLayoutType(), kLayoutLinearVertical);
    view->removeAllChildren();
    EXPECT_EQ(child->getParent(), nullptr);
    // Removing all children empties the content but leaves the content itself in the view, so the
    // view can still be filled again.
    EXPECT_EQ(view->getInnerContainer()->getParent(), view);
    view->addChild(nullptr);
    EXPECT_EQ(log.count("ScrollView::addChild: null child"), 1u);
}

TEST_F(ScrollViewTest, PercentsInsideTheContentAreMeasuredAgainstTheView) {
    ScrollView* view = hostedView();
    Widget* child = box(10, 10);
    child->setSizeType(kSizePercent);
    child->setSizePercent(CCPoint(0.5f, 0.5f));
    child->setPositionType(kPositionPercent);
    child->setPositionPercent(CCPoint(0.5f, 1));
    view->addChild(child);
    // Half of the 100 x 100 view gives 50 x 50; measured against the 100 x 300 content the height
    // would be 150. In the same way the y percent of 1 means 100 here, not 300.
    EXPECT_TRUE(near(child->getSize(), CCSize(50, 50)));
    EXPECT_TRUE(near(child->getPosition(), CCPoint(50, 100)));
    // Relayouts keep it there: the content is larger than the view, but the percent stays
    // one of the view.
    for (int i = 0; i < 3; ++i) view->setSize(CCSize(100, 100));
    // If a relayout worked the percent out again from the position and the content's height, 100
    // of 300 would turn the 1 into a third.
    EXPECT_TRUE(near(child->getPositionPercent(), CCPoint(0.5f, 1)));
    EXPECT_TRUE(near(child->getPosition(), CCPoint(50, 100)));
    view->setSize(CCSize(80, 60));
    EXPECT_TRUE(near(child->getPosition(), CCPoint(40, 60)));
    EXPECT_TRUE(near(child->getSize(), CCSize(40, 30)));
}

TEST_F(ScrollViewTest, ACloneHasTheContentSizeSettingsAndClonedChildren) {
    ScrollView* model = ScrollView::create();
    model->setSize(CCSize(100, 100));
    model->setDirection(kScrollViewDirectionHorizontal);
    model->setInnerContainerSize(CCSize(300, 100));
    model->setBounceEnabled(true);
    model->setInertiaScrollEnabled(false);
    for (const char* name : {"p", "q"}) {
        Widget* child = box(10, 10);
        child->setName(name);
        model->addChild(child);
    }
    // The clone is taken through the base type, so the cast also checks that it is a ScrollView.
    // Its children keep their order, "p" before "q", and their parent must be the copy's own
    // content and not the model's.
    auto* copy = dynamic_cast<ScrollView*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDirection(), kScrollViewDirectionHorizontal);
    EXPECT_TRUE(near(copy->getInnerContainerSize(), CCSize(300, 100)));
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_FALSE(copy->isInertiaScrollEnabled());
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    EXPECT_STREQ(static_cast<Widget*>(copy->getChildren()->objectAtIndex(0))->getName(), "p");
    EXPECT_EQ(static_cast<Widget*>(copy->getChildren()->objectAtIndex(1))->getParent(),
              copy->getInnerContainer());
}

}  // namespace
