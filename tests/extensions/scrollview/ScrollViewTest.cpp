// The scroll view without a GL context: the drag threshold, directions, bounce and clamp,
// fling and settle, animated offsets, touch counting, pinches, and hiding mid-gesture.
#include <cmath>

#include "engine/platform/GLRecorder.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/extensions/scrollview/ScrollViewFixture.h"

using namespace engine;
using namespace engine::extension;
using controlstest::RecordingScrollDelegate;

namespace {

// The using-declaration makes settleContainer callable from a test, so the settled position can be
// asked for directly, without acting out a gesture and running frames until the view settles by
// itself.
class ProbeScrollView : public CCScrollView {
public:
    // Passes no container, so the view has to supply its own. The result is autoreleased: a caller
    // that wants to keep it adds it to a parent, as the fixture does.
    static ProbeScrollView* make(const CCSize& view, const CCSize& content, int direction) {
        auto* v = new ProbeScrollView();
        v->initWithViewSize(view, nullptr);
        v->autorelease();
        v->setContentSize(content);
        v->setDirection(direction);
        return v;
    }
    using CCScrollView::settleContainer;
};

// A touch delegate below the view that only counts what reaches it.
class Below : public CCObject, public CCTargetedTouchDelegate {
public:
    // Returning true claims the touch; a targeted delegate is sent the moves and the end only of
    // touches it has claimed.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++began;
        return true;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override { ++moved; }
    void ccTouchEnded(CCTouch*, CCEvent*) override { ++ended; }
    int began = 0, moved = 0, ended = 0;
};

// A test builds a view through view(), plays touches through touches_, lets time pass by calling
// frame or frames, and then compares the offset, the touch flags and the counts in delegate_. A
// fling or an animated offset stands still until a frame is run, so several gestures can follow
// each other and add up exactly.
class ScrollViewTest : public controlstest::ScrollFixture {
protected:
    // A 200 x 200 view at the origin over 600 x 1000 content, offset (-200, -400).
    ProbeScrollView* view(int direction = kCCScrollViewDirectionVertical, bool bounce = true) {
        ProbeScrollView* v = ProbeScrollView::make(CCSize(200, 200), CCSize(600, 1000), direction);
        v->setBounceable(bounce);
        // The middle of both ranges: x may run from 200 - 600 = -400 to 0 and y from 200 - 1000 =
        // -800 to 0. A view without bounce therefore keeps this offset unclamped too.
        v->setContentOffset(CCPoint(-200, -400));
        v->setDelegate(&delegate_);
        root_->addChild(v);
        // Assigning a fresh recorder keeps the address the view was just given, but drops counts
        // from the set-up or from an earlier view in the same test. It has to come last for that.
        delegate_ = RecordingScrollDelegate();
        return v;
    }
    // Offsets are sums of float differences such as 117.1f - 107.1f, which need not come out as
    // exactly 10, hence the tolerance.
    static bool at(CCScrollView* v, float x, float y) {
        const CCPoint p = v->getContentOffset();
        return std::fabs(p.x - x) < 1e-3f && std::fabs(p.y - y) < 1e-3f;
    }
    static std::string where(CCScrollView* v) {
        return std::to_string(v->getContentOffset().x) + ", " + std::to_string(v->getContentOffset().y);
    }
    // A drag whose threshold is crossed (moving nothing) at (x0, y0), then a move to (x, y).
    void drag(float x0, float y0, float x, float y) {
        // Starting 7.1 below y0 makes the move to y0 just long enough to pass the seven-point
        // threshold. That event scrolls nothing, so the next one moves a vertical view by exactly
        // y - y0. The run-up is vertical and does not serve a horizontal view, and y0 - 7.1 has to
        // lie inside the view or the touch is not taken.
        touches_.began(x0, y0 - 7.1f);
        touches_.moved(x0, y0);
        // The finger is still down on return, so the caller ends or cancels the touch. This last
        // step is also what a release hands on to the fling.
        touches_.moved(x, y);
    }
    RecordingScrollDelegate delegate_;
};

TEST_F(ScrollViewTest, TheThresholdIsSevenPointsAndItsCrossingMovesNothing) {
    ProbeScrollView* v = view();
    touches_.began(100, 100);
    touches_.moved(100, 106.9f);
    EXPECT_FALSE(v->isTouchMoved());
    EXPECT_EQ(delegate_.scrolls, 0);
    touches_.moved(100, 107.1f);
    EXPECT_TRUE(v->isTouchMoved());
    EXPECT_TRUE(at(v, -200, -400)) << where(v);
    EXPECT_EQ(delegate_.scrolls, 1) << "the crossing event applies a zero move";
    // Travel now counts from the crossing at 107.1 and not from the start at 100: 117.1 - 107.1 =
    // 10 takes y from -400 to -390, where counting from the start would have made it 17. Going
    // back to 114.1 takes off 3.
    touches_.moved(100, 117.1f);
    EXPECT_TRUE(at(v, -200, -390)) << where(v);
    touches_.moved(100, 114.1f);
    EXPECT_TRUE(at(v, -200, -393)) << where(v);
    touches_.ended(100, 114.1f);
    // Downward below the threshold too.
    touches_.began(100, 100);
    touches_.moved(100, 93.1f);
    EXPECT_FALSE(v->isTouchMoved());
    touches_.moved(100, 92.9f);
    EXPECT_TRUE(v->isTouchMoved());
}

// Only the axes the view scrolls count towards the threshold and take part in the move, so a
// horizontal view ignores 20 points of vertical travel.
TEST_F(ScrollViewTest, DirectionsDecideTheThresholdAndTheMove) {
    struct Row {
        int direction;
        float dx, dy;    // first move (threshold) from (100, 100)
        bool crossed;
        float ex, ey;  // expected offset change after a further move of (+10, +20)
    };
    // With both axes free the length of the diagonal counts: (5, 5) is about 7.07 long and
    // crosses, (4, 5) is about 6.40 and does not.
    for (const Row& r : {Row{kCCScrollViewDirectionHorizontal, 0, 20, false, 0, 0},
                         Row{kCCScrollViewDirectionHorizontal, 8, 0, true, 10, 0},
                         Row{kCCScrollViewDirectionVertical, 20, 0, false, 0, 0},
                         Row{kCCScrollViewDirectionVertical, 0, -8, true, 0, 20},
                         Row{kCCScrollViewDirectionBoth, 5, 5, true, 10, 20},
                         Row{kCCScrollViewDirectionBoth, 4, 5, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "direction " << r.direction << " first move " << r.dx << "," << r.dy);
        ProbeScrollView* v = view(r.direction);
        touches_.began(100, 100);
        touches_.moved(100 + r.dx, 100 + r.dy);
        EXPECT_EQ(v->isTouchMoved(), r.crossed);
        // In the rows that have not crossed yet, this second move does the crossing, and a
        // crossing event scrolls nothing. For (4, 5) the travel from the start is now (14, 25),
        // well past seven, yet the expected change is (0, 0).
        touches_.moved(110 + r.dx, 120 + r.dy);
        EXPECT_TRUE(at(v, -200 + r.ex, -400 + r.ey)) << where(v);
        touches_.ended(110 + r.dx, 120 + r.dy);
        // A view left in the tree would go on receiving the touches of the next rows and report
        // them to the same delegate.
        v->removeFromParent();
    }
}

TEST_F(ScrollViewTest, AMoveOutsideTheViewDoesNotScroll) {
    ProbeScrollView* v = view();
    drag(100, 100, 100, 150);
    EXPECT_TRUE(at(v, -200, -350));
    touches_.moved(100, 260);  // above the view: nothing moves, but the point is taken
    EXPECT_TRUE(at(v, -200, -350)) << where(v);
    // Measured from 260, the point taken outside: 190 - 260 = -70, so -350 becomes -420. Measured
    // from 150, the last point inside, it would have been +40 and -310.
    touches_.moved(100, 190);
    EXPECT_TRUE(at(v, -200, -420)) << where(v);
}

TEST_F(ScrollViewTest, BouncingLetsADragFollowWithoutLimitAndClampingKeepsTheRange) {
    ProbeScrollView* free = view(kCCScrollViewDirectionVertical, true);
    drag(100, 10, 100, 190);      // +180
    // A release can start a fling, but no frame runs before the next drag, so the steps of 180 add
    // up exactly: -400, -220, -40, 140.
    touches_.ended(100, 190);
    drag(100, 10, 100, 190);      // +180 more: past the top (max 0) without resistance
    EXPECT_TRUE(at(free, -200, -40)) << where(free);
    touches_.ended(100, 190);
    drag(100, 10, 100, 190);
    EXPECT_TRUE(at(free, -200, 140)) << where(free);
    touches_.cancelled(100, 190);
    free->removeFromParent();

    ProbeScrollView* clamped = view(kCCScrollViewDirectionVertical, false);
    for (int i = 0; i < 3; ++i) {
        drag(100, 10, 100, 190);
        touches_.cancelled(100, 190);
    }
    EXPECT_TRUE(at(clamped, -200, 0)) << where(clamped);
    // Eight drags of -180 ask for -1440, more than the whole range of 800, so the last ones push
    // against the lower bound of 200 - 1000 = -800.
    for (int i = 0; i < 8; ++i) {
        drag(100, 190, 100, 10);
        touches_.cancelled(100, 10);
    }
    EXPECT_TRUE(at(clamped, -200, -800)) << where(clamped);
}

TEST_F(ScrollViewTest, AFlingSlowsByFivePercentAFrameWhateverTheTimeStep) {
    ProbeScrollView* v = view();
    // Leaves room for the whole fling: steps that start at 20 and shrink by the factor 0.95 add up
    // to less than 20 / 0.05 = 400, so from -680 the content cannot reach 0 and no bound or settle
    // interferes.
    v->setContentOffset(CCPoint(-200, -700));
    drag(100, 100, 100, 120);  // last step +20
    touches_.ended(100, 120);
    EXPECT_TRUE(at(v, -200, -680));
    EXPECT_FLOAT_EQ(v->getScrollDistance().y, 20);
    frame(1.0f / 60);  // the step is scheduled now and runs from the next frame on
    EXPECT_TRUE(at(v, -200, -680)) << where(v);
    frame(0.5f);  // a long frame moves as far as a short one
    EXPECT_TRUE(at(v, -200, -660)) << where(v);
    EXPECT_FLOAT_EQ(v->getScrollDistance().y, 19);
    frame(0.001f);
    EXPECT_TRUE(at(v, -200, -641)) << where(v);
    // It stops once a step is at most one point: the position keeps the last step.
    float expected = -641, step = 19 * 0.95f;
    // Predicts the view frame by frame: a frame adds one step, then the step shrinks. The loop
    // ends when the next step would be at most one point, as that one is no longer applied; the
    // content then rests near -299. The tolerance covers the rounding that builds up over the
    // additions.
    do {
        frame(1.0f / 60);
        expected += step;
        step *= 0.95f;
        EXPECT_NEAR(v->getContentOffset().y, expected, 0.05f);
    } while (std::fabs(step) > 1);
    // Even a step that changes nothing notifies, so an unchanged count shows that the stepping
    // itself has ended and not just become too small to see.
    const int scrolls = delegate_.scrolls;
    frames(10);
    EXPECT_NEAR(v->getContentOffset().y, expected, 0.05f) << "stopped inside the range: nothing to settle";
    EXPECT_EQ(delegate_.scrolls, scrolls);
}

// A bouncing view may overshoot by a fifth of its own size, 200 / 5 = 40; there the fling gives
// way to an animated return to 0. Without bounce the same fling is held at 0.
TEST_F(ScrollViewTest, AFlingPastTheEdgeStopsAtAFifthOfTheViewAndSettlesBack) {
    ProbeScrollView* v = view();
    v->setContentOffset(CCPoint(-200, -60));
    drag(100, 100, 100, 150);  // +50 a frame, towards the top bound (max inset 40)
    touches_.ended(100, 150);
    EXPECT_TRUE(at(v, -200, -10));
    frame(1.0f / 60);  // the step starts
    frame(1.0f / 60);  // -10 + 50 = 40: on the bound, the fling stops and the settle starts
    EXPECT_TRUE(at(v, -200, 40)) << where(v);
    frames(2, 0.05f);
    EXPECT_GT(v->getContentOffset().y, 0);
    EXPECT_LT(v->getContentOffset().y, 40);
    frames(4, 0.05f);  // 0.15 s settle
    EXPECT_TRUE(at(v, -200, 0)) << where(v);

    // Without bouncing a fling never leaves the range.
    ProbeScrollView* clamped = view(kCCScrollViewDirectionVertical, false);
    // The first view is still in the tree at the same place and shares the delegate, so only the
    // new view's offset is compared from here on.
    clamped->setContentOffset(CCPoint(-200, -60));
    drag(100, 100, 100, 150);
    touches_.ended(100, 150);
    EXPECT_TRUE(at(clamped, -200, -10));
    frames(3);
    EXPECT_TRUE(at(clamped, -200, 0)) << where(clamped);
}

// Content smaller than the view turns the bounds round: for 100 points in a view of 200 the
// minimum is 200 - 100 = 100 and the maximum 0. Settling then picks x = 0 and y = 100, while
// clamping picks 100 on both axes.
TEST_F(ScrollViewTest, SettlingAlignsLeftAndTopWhileAClampAlignsRightAndTop) {
    struct Row {
        const char* name;
        CCSize content;
        int direction;
        CCPoint start;
        CCPoint settled;
    };
    for (const Row& r : {Row{"short content, vertical", CCSize(200, 100), kCCScrollViewDirectionVertical,
                             CCPoint(0, -30), CCPoint(0, 100)},
                         Row{"narrow content, horizontal", CCSize(100, 200), kCCScrollViewDirectionHorizontal,
                             CCPoint(60, 0), CCPoint(0, 0)},
                         Row{"small content, both", CCSize(100, 100), kCCScrollViewDirectionBoth, CCPoint(30, 30),
                             CCPoint(0, 100)},
                         Row{"past the bottom of tall content", CCSize(200, 1000), kCCScrollViewDirectionVertical,
                             CCPoint(0, -900), CCPoint(0, -800)},
                         Row{"horizontal view leaves y alone", CCSize(1000, 200), kCCScrollViewDirectionHorizontal,
                             CCPoint(-1000, 40), CCPoint(-800, 40)}}) {
        SCOPED_TRACE(r.name);
        ProbeScrollView* v = ProbeScrollView::make(CCSize(200, 200), r.content, r.direction);
        // These views bounce, so the start offset is stored as given even outside the range; a
        // clamping view would have moved it before the settle could.
        v->setContentOffset(r.start);
        v->settleContainer(false);
        EXPECT_TRUE(at(v, r.settled.x, r.settled.y)) << where(v);
    }
    // Without bouncing a plain offset is clamped into [min, max]: on an axis where the
    // content is smaller than the view that is the minimum, right- and top-aligned.
    ProbeScrollView* v = ProbeScrollView::make(CCSize(200, 200), CCSize(100, 100), kCCScrollViewDirectionBoth);
    v->setBounceable(false);
    v->setContentOffset(CCPoint(-50, -50));
    EXPECT_TRUE(at(v, 100, 100)) << where(v);
}

TEST_F(ScrollViewTest, OffsetNotifications) {
    ProbeScrollView* v = view(kCCScrollViewDirectionVertical, false);
    v->setContentOffset(v->getContentOffset());
    EXPECT_EQ(delegate_.scrolls, 1) << "an equal offset still notifies once";

    delegate_ = RecordingScrollDelegate();
    v->setContentOffset(CCPoint(50, 300), true);  // animated: unclamped, nothing at the call
    EXPECT_EQ(delegate_.scrolls, 0);
    std::vector<int> perFrame;
    // Frames of 0.05 s against a move of 0.15 s: the first gets the move going, the next two are
    // on the way, the fourth ends it and the last two have to stay silent.
    for (int i = 0; i < 6; ++i) {
        const int before = delegate_.scrolls;
        frame(0.05f);
        perFrame.push_back(delegate_.scrolls - before);
    }
    EXPECT_TRUE(at(v, 50, 300)) << where(v);
    // One a frame while the move runs, one more at its end, then silence.
    int total = 0;
    for (int n : perFrame) total += n;
    // The step fires from the frame after it is scheduled; in the frame where the move ends
    // (actions run first) the end notifies and unschedules the step.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(total, 3);

    // A drag stops the notifications of a running animated offset (not the move itself).
    v->setContentOffset(CCPoint(-200, -400), true);
    frame(0.05f);
    touches_.began(100, 100);
    // Drops what was counted before the touch. Five more frames make 0.25 s, enough for the move
    // to finish and notify from its end.
    delegate_ = RecordingScrollDelegate();
    frames(5, 0.05f);
    EXPECT_EQ(delegate_.scrolls, 1) << "only the move's end";
    EXPECT_TRUE(at(v, -200, -400)) << where(v);
    touches_.ended(100, 100);
}

TEST_F(ScrollViewTest, TouchesAreCountedNeverSwallowedAndATapDoesNotFling) {
    ProbeScrollView* v = view();
    auto below = RefPtr<Below>::adopt(new Below());
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(below.get(), 100, true);
    touches_.began(10, 10, 0);
    touches_.began(20, 20, 1);
    touches_.began(30, 30, 2);
    EXPECT_EQ(v->touchCount(), 3u) << "a third finger is accepted";
    touches_.began(40, 40, 3);
    EXPECT_EQ(v->touchCount(), 3u) << "a fourth is refused";
    touches_.began(250, 250, 4);
    EXPECT_EQ(v->touchCount(), 3u) << "outside the view";
    EXPECT_EQ(below->began, 5);
    // Fingers 3 and 4 were never held by the view, so their ends must not upset its count, yet
    // they still have to reach the delegate behind it.
    for (int id = 0; id < 5; ++id) touches_.ended(10, 10, id);
    EXPECT_EQ(v->touchCount(), 0u);
    EXPECT_FALSE(v->isDragging());
    EXPECT_EQ(below->ended, 5);

    // A tap: no move, no fling.
    delegate_ = RecordingScrollDelegate();
    touches_.began(100, 100);
    touches_.moved(100, 103);
    touches_.ended(100, 103);
    frames(5);
    EXPECT_EQ(delegate_.scrolls, 0);
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(below.get());
}

// Disabling touch has to clear the gesture on its own: the finger is still down, and its end comes
// while the view is not listening.
TEST_F(ScrollViewTest, SwitchingTouchOffMidDragForgetsTheGesture) {
    ProbeScrollView* v = view();
    drag(100, 100, 100, 130);
    EXPECT_TRUE(v->isTouchMoved());
    v->setTouchEnabled(false);
    EXPECT_EQ(v->touchCount(), 0u);
    EXPECT_FALSE(v->isDragging());
    EXPECT_FALSE(v->isTouchMoved());
    touches_.ended(100, 130);
    v->setTouchEnabled(true);
    touches_.began(50, 50);
    // One and not two: a finger left over from before the switch would make this touch look like
    // the second of a pinch.
    EXPECT_EQ(v->touchCount(), 1u);
    EXPECT_TRUE(v->isDragging());
    touches_.ended(50, 50);
}

TEST_F(ScrollViewTest, APinchAtLimitsOneStillNotifiesZoomAndScroll) {
    ProbeScrollView* v = view(kCCScrollViewDirectionBoth);
    touches_.began(50, 50, 0);
    touches_.began(150, 150, 1);
    EXPECT_FALSE(v->isDragging());
    touches_.moved(170, 170, 1);
    touches_.moved(180, 180, 1);
    EXPECT_EQ(delegate_.zooms, 2);
    EXPECT_EQ(delegate_.scrolls, 2);
    EXPECT_EQ(v->getZoomScale(), 1.0f);
    EXPECT_TRUE(at(v, -200, -400));
    // Lifting one finger leaves a touch that neither drags nor zooms.
    touches_.ended(180, 180, 1);
    // About 57 points of travel, far over the drag threshold, and still nothing happens: the
    // remaining finger does not resume the drag, and one finger has no distance to zoom by.
    touches_.moved(10, 10, 0);
    EXPECT_EQ(delegate_.zooms, 2);
    EXPECT_EQ(delegate_.scrolls, 2);
    touches_.ended(10, 10, 0);

    // With room to zoom, the pinch scales about its midpoint.
    v->setMaxScale(2);
    delegate_ = RecordingScrollDelegate();
    touches_.began(50, 100, 0);
    touches_.began(150, 100, 1);
    touches_.moved(200, 100, 1);  // 100 apart -> 150 apart
    EXPECT_FLOAT_EQ(v->getZoomScale(), 1.5f);
    EXPECT_EQ(delegate_.zooms, 1);
    touches_.ended(0, 0, 0);
    touches_.ended(0, 0, 1);
}

// A pinch scales by the present distance between the fingers over the starting one. Here they
// start 0 apart, and 70.7 / 0 would be infinite, so the pinch has to be ignored. The maximum of 3
// leaves room to zoom, so the limit cannot be what keeps the scale at 1.
TEST_F(ScrollViewTest, FingersBeginningAtOnePointDoNotZoom) {
    ProbeScrollView* v = view(kCCScrollViewDirectionBoth);
    v->setMaxScale(3);
    touches_.began(100, 100, 0);
    touches_.began(100, 100, 1);
    touches_.moved(150, 150, 1);
    EXPECT_EQ(delegate_.zooms, 0);
    EXPECT_EQ(delegate_.scrolls, 0);
    EXPECT_EQ(v->getZoomScale(), 1.0f);
    touches_.ended(150, 150, 1);
    touches_.ended(100, 100, 0);
    // A scale that is not a number or infinite is never applied.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        v->setZoomScale(bad);
        // NaN compares false with everything, so a clamp between minimum and maximum cannot be
        // counted on to make it usable; the old scale has to stay.
        EXPECT_EQ(v->getZoomScale(), 1.0f);
        EXPECT_TRUE(std::isfinite(v->getContentOffset().x) && std::isfinite(v->getContentOffset().y));
    }
    EXPECT_EQ(delegate_.zooms, 0);
}

// Released while visible, this drag would fling with its last step of +40. Hidden, both ways of
// lifting the finger must leave the view with no touch, no drag and no motion.
TEST_F(ScrollViewTest, AViewHiddenMidDragLetsGoOfItsTouch) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "ended");
        ProbeScrollView* v = view();
        drag(100, 100, 100, 140);
        v->setVisible(false);
        if (cancel) {
            touches_.cancelled(100, 140);
        } else {
            touches_.ended(100, 140);
        }
        EXPECT_EQ(v->touchCount(), 0u);
        EXPECT_FALSE(v->isDragging());
        EXPECT_FALSE(v->isTouchMoved());
        const int scrolls = delegate_.scrolls;
        frames(5);
        EXPECT_EQ(delegate_.scrolls, scrolls) << "no fling while hidden";
        v->setVisible(true);
        touches_.began(100, 100);
        EXPECT_EQ(v->touchCount(), 1u) << "new touches are taken again";
        touches_.ended(100, 100);
        v->removeFromParent();
    }
}

TEST_F(ScrollViewTest, ConstructionChildrenAndInsets) {
    gl::ScopedRecorder recorder;
    CCScrollView* v = CCScrollView::createEmpty();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->getViewSize().equals(CCSize(200, 200)));
    EXPECT_EQ(v->getDirection(), kCCScrollViewDirectionBoth);
    EXPECT_TRUE(v->isBounceable());
    EXPECT_TRUE(v->isClippingToBounds());
    EXPECT_EQ(v->getDelegate(), nullptr);
    EXPECT_TRUE(v->isTouchEnabled());
    ASSERT_NE(v->getContainer(), nullptr);
    EXPECT_TRUE(v->getContainer()->getAnchorPoint().equals(CCPoint(0, 0)));
    EXPECT_EQ(v->getChildrenCount(), 1u);

    CCNode* child = CCNode::create();
    child->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The child goes to the container, which is what scrolls. Its anchor, set to the middle just
    // before, is forced to (0, 0), while z order and tag are passed on.
    v->addChild(child, 3, 7);
    EXPECT_EQ(child->getParent(), v->getContainer());
    EXPECT_EQ(child->getZOrder(), 3);
    EXPECT_EQ(child->getTag(), 7);
    EXPECT_TRUE(child->getAnchorPoint().equals(CCPoint(0, 0)));

    // The insets are the offset bounds widened by a fifth of the 200-point view: the maximum is 0
    // + 40, the minimum 200 - 500 - 40 = -340 across and 200 - 300 - 40 = -140 up.
    v->setContentSize(CCSize(500, 300));
    EXPECT_TRUE(v->getContentSize().equals(CCSize(500, 300)));
    EXPECT_TRUE(v->getMaxInset().equals(CCPoint(40, 40)));
    EXPECT_TRUE(v->getMinInset().equals(CCPoint(-340, -140)));
    v->setViewSize(CCSize(100, 100));  // the insets are not recomputed here
    EXPECT_TRUE(v->getMinInset().equals(CCPoint(-340, -140)));
    // The offset bound follows the present view size, 100 - 500 = -400 and 100 - 300 = -200, so
    // for now it lies outside the older insets.
    EXPECT_TRUE(v->minContainerOffset().equals(CCPoint(-400, -200)));

    // A new container replaces every child.
    RefPtr<CCNode> old = v->getContainer();
    CCNode* other = CCNode::create();
    v->setContainer(other);
    EXPECT_EQ(v->getContainer(), other);
    EXPECT_EQ(v->getChildrenCount(), 1u);
    EXPECT_EQ(old->getParent(), nullptr);
    // Null is ignored, so the view keeps the container it has.
    v->setContainer(nullptr);
    EXPECT_EQ(v->getContainer(), other);
    EXPECT_EQ(recorder.count(), 0u);
}

// A sorted visit would draw the child at z order -1 before the container; the journal shows the
// order of adding instead.
TEST_F(ScrollViewTest, VisitDoesNotReSortTheViewsChildren) {
    scenetest::Journal journal;
    CCScrollView* v = CCScrollView::createEmpty();
    auto container = scenetest::RecNode::make(&journal, "container");
    v->setContainer(container.get());
    auto extra = scenetest::RecNode::make(&journal, "extra");
    // The qualified call skips the view's own addChild, which would hand the child to the
    // container.
    v->CCNode::addChild(extra.get(), -1, 0);  // straight onto the view, behind the container
    v->setClippingToBounds(false);
    gl::ScopedRecorder recorder;
    v->visit();
    EXPECT_EQ(journal, (scenetest::Journal{"container.draw", "extra.draw"}));
    v->setVisible(false);
    journal.clear();
    v->visit();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
