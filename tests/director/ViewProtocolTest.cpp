// Design resolution, viewports, names, touches and the keyboard rule of the views.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/platform/EAGLView.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "engine/touch/TouchSlots.h"
#include "tests/director/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using directortest::DirectorTest;

namespace {

using ViewProtocol = DirectorTest;

// Checks the view layer between a frame in pixels and a design in points: scaling policies,
// viewport and scissor rectangles, the view's name, touches and the keyboard. Tests attach a view
// through the director fixture, usually set a design resolution, then read the view's figures, the
// recorded GL calls or what a touch delegate received. Touches enter through the platform view,
// take a slot each and arrive at delegates in GL coordinates of the design. Slots, dispatcher and
// keyboard host outlive a single call, so tests end their touches and unregister what they added.
TEST_F(ViewProtocol, DesignResolutionTablesOfA1136By640Frame) {
    struct Row {
        ResolutionPolicy policy;
        float scaleX, scaleY;
        float vx, vy, vw, vh;
        float designW, designH;
        float visibleW, visibleH;
        float originX, originY;
    };
    // The width ratio 1136 / 960, about 1.1833; the height ratio is 640 / 640 = 1, so the policies
    // differ in which of the two they take.
    const float s = 1136.0f / 960.0f;
    // Show-all takes the smaller ratio, 1, and centres: (1136 - 960) / 2 = 88. No-border takes the
    // larger: 640 * s = 757.33 overhangs by 58.67 on either side, leaving 640 / s = 540.85 points
    // visible from (640 - 540.85) / 2 = 49.58. Fixed-width rounds that height up to 541, so the
    // viewport becomes 541 * s = 640.18 high and starts at -0.09.
    const Row rows[] = {
        {kResolutionShowAll, 1, 1, 88, 0, 960, 640, 960, 640, 960, 640, 0, 0},
        {kResolutionNoBorder, s, s, 0, -58.6667f, 1136, 757.3333f, 960, 640, 960, 540.8451f, 0, 49.5775f},
        {kResolutionFixedHeight, 1, 1, 0, 0, 1136, 640, 1136, 640, 1136, 640, 0, 0},
        {kResolutionFixedWidth, s, s, 0, -0.0917f, 1136, 640.1833f, 960, 541, 960, 541, 0, 0},
        {kResolutionExactFit, s, 1, 0, 0, 1136, 640, 960, 640, 960, 640, 0, 0},
    };
    // One view serves all rows, so a figure left over from the previous policy would show up as a
    // failure.
    CCEGLView* view = attachView(1136, 640);
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.policy));
        view->setDesignResolutionSize(960, 640, row.policy);
        EXPECT_NEAR(view->getScaleX(), row.scaleX, 1e-4);
        EXPECT_NEAR(view->getScaleY(), row.scaleY, 1e-4);
        const CCRect& viewport = view->getViewPortRect();
        EXPECT_NEAR(viewport.origin.x, row.vx, 1e-3);
        EXPECT_NEAR(viewport.origin.y, row.vy, 1e-3);
        EXPECT_NEAR(viewport.size.width, row.vw, 1e-3);
        EXPECT_NEAR(viewport.size.height, row.vh, 1e-3);
        EXPECT_NEAR(view->getDesignResolutionSize().width, row.designW, 1e-3);
        EXPECT_NEAR(view->getDesignResolutionSize().height, row.designH, 1e-3);
        EXPECT_NEAR(view->getVisibleSize().width, row.visibleW, 1e-3);
        EXPECT_NEAR(view->getVisibleSize().height, row.visibleH, 1e-3);
        EXPECT_NEAR(view->getVisibleOrigin().x, row.originX, 1e-3);
        EXPECT_NEAR(view->getVisibleOrigin().y, row.originY, 1e-3);
        EXPECT_EQ(view->getResolutionPolicy(), row.policy);
        // The director's window follows the design size.
        EXPECT_EQ(director()->getWinSize().width, view->getDesignResolutionSize().width);
    }
}

TEST_F(ViewProtocol, AZeroDesignSizeChangesNothing) {
    CCEGLView* view = attachView(1136, 640);
    view->setDesignResolutionSize(0, 640, kResolutionShowAll);
    view->setDesignResolutionSize(960, 0, kResolutionShowAll);
    // With either side zero the call is dropped whole: the policy is still unknown and the design
    // size is still the frame's.
    EXPECT_EQ(view->getResolutionPolicy(), kResolutionUnKnown);
    EXPECT_EQ(view->getDesignResolutionSize().width, 1136.0f);
    EXPECT_EQ(view->getScaleX(), 1.0f);
}

TEST_F(ViewProtocol, ViewportsAndScissorsTruncateTowardZero) {
    CCEGLView* view = attachView(1136, 640);
    view->setDesignResolutionSize(960, 640, kResolutionShowAll);
    gl::ScopedRecorder recorder;
    view->setViewPortInPoints(0, 0, 960, 640);
    view->setDesignResolutionSize(960, 640, kResolutionNoBorder);
    // Drops the show-all viewport recorded above, leaving the two no-border calls to be counted.
    recorder.clear();
    view->setViewPortInPoints(0, 0, 960, 640);
    view->setScissorInPoints(10, 10, 100, 100);
    ASSERT_EQ(recorder.texts().size(), 2u);
    EXPECT_EQ(recorder.texts()[0], "glViewport(0, -58, 1136, 757)");
    // Truncation, not floor: x is 10 * 1.1833 = 11.83, cut to 11; y is 11.83 - 58.67 = -46.83, cut
    // to -46 where floor would give -47; the size 118.33 becomes 118. The viewport's -58.67
    // becomes -58 in the same way.
    EXPECT_EQ(recorder.texts()[1], "glScissor(11, -46, 118, 118)");
}

TEST_F(ViewProtocol, ShowAllViewportIsRecordedAtItsOffset) {
    CCEGLView* view = attachView(1136, 640);
    view->setDesignResolutionSize(960, 640, kResolutionShowAll);
    gl::ScopedRecorder recorder;
    view->setViewPortInPoints(0, 0, 960, 640);
    ASSERT_EQ(recorder.texts().size(), 1u);
    EXPECT_EQ(recorder.texts()[0], "glViewport(88, 0, 960, 640)");
}

TEST_F(ViewProtocol, A768By1024FrameShowsTheDesignFrom42) {
    CCEGLView* view = attachView(768, 1024);
    view->setDesignResolutionSize(640, 960, kResolutionShowAll);
    // The ratios are 768 / 640 = 1.2 and 1024 / 960 = 1.0667. The smaller one makes the design
    // 682.67 pixels wide, so it starts at (768 - 682.67) / 2 = 42.67, and the cast cuts that to
    // 42.
    EXPECT_EQ(static_cast<int>(view->getViewPortRect().origin.x), 42);
    EXPECT_EQ(view->getViewPortRect().origin.y, 0.0f);
}

TEST_F(ViewProtocol, TheViewNameKeepsAtMostFiftyBytes) {
    CCEGLView* view = attachView(64, 64);
    const std::string sixty(60, 'n');
    view->setViewName(sixty.c_str());
    EXPECT_EQ(view->getViewName(), std::string(50, 'n'));
    view->setViewName("");
    view->setViewName(nullptr);
    // Neither the empty name nor the null one replaces the stored name, which still has its 50
    // bytes.
    EXPECT_EQ(view->getViewName().size(), 50u);
    view->setViewName("short");
    EXPECT_EQ(view->getViewName(), "short");
}

TEST_F(ViewProtocol, ContentScaleFactorIsOnlyForAViewWithoutDesignResolution) {
    CCEGLView* view = attachView(640, 960);
    EXPECT_TRUE(view->setContentScaleFactor(2.0f));
    EXPECT_EQ(view->getScaleX(), 2.0f);
    view->setDesignResolutionSize(640, 960, kResolutionShowAll);
    // Once a policy is set the call fails an assertion and aborts; the death test runs it in a
    // child process and matches the assertion's text.
    EXPECT_DEATH(view->setContentScaleFactor(1.0f), "m_eResolutionPolicy == kResolutionUnKnown");
}

// A text field that starts as first responder or not, and counts how often it was told to resign.
// Resigning clears the flag, so a later search for the first responder passes it over.
class Field : public PlatformTextField {
public:
    explicit Field(bool first) : first_(first) {}
    bool isFirstResponder() override { return first_; }
    void resignFirstResponder() override {
        ++resigned;
        first_ = false;
    }
    int resigned = 0;

private:
    bool first_;
};

class RecordingDelegate : public CCObject, public CCTargetedTouchDelegate {
public:
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
        began.push_back(touch->getLocation());
        // Claims the touch, so that its end is delivered here as well.
        return true;
    }
    void ccTouchEnded(CCTouch* touch, CCEvent*) override { ended.push_back(touch->getLocation()); }
    std::vector<CCPoint> began;
    std::vector<CCPoint> ended;
};

TEST_F(ViewProtocol, WhileTheKeyboardIsShownABeganResignsTheFirstRespondingFieldOnly) {
    attachView(640, 960);
    RecordingDelegate* delegate = new RecordingDelegate();
    director()->getTouchDispatcher()->addTargetedDelegate(delegate, 0, true);
    EAGLView* platformView = EAGLView::sharedEGLView();
    // Two fields claim to be first responder, to show that the search stops at the earliest one
    // added.
    Field idle(false), first(true), second(true);
    platformView->addTextField(&idle);
    platformView->addTextField(&first);
    platformView->addTextField(&second);
    platformView->becomeFirstResponder();
    ASSERT_TRUE(platformView->isKeyboardShown());

    const int id = 7;
    float x = 100, y = 100;
    platformView->touchesBegan(1, &id, &x, &y);
    EXPECT_EQ(idle.resigned, 0);
    EXPECT_EQ(first.resigned, 1);
    EXPECT_EQ(second.resigned, 0);
    EXPECT_TRUE(delegate->began.empty());
    // The touch that closed the field was swallowed before it took a slot, so id 7 can begin again
    // below as a new touch.
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0u);

    // With the keyboard hidden the same touch goes through to the delegate.
    platformView->resignFirstResponder();
    platformView->touchesBegan(1, &id, &x, &y);
    platformView->touchesEnded(1, &id, &x, &y);
    EXPECT_EQ(delegate->began.size(), 1u);
    EXPECT_EQ(delegate->ended.size(), 1u);
    // The fields are locals, so the platform view must drop them before they go out of scope.
    platformView->removeTextField(&idle);
    platformView->removeTextField(&first);
    platformView->removeTextField(&second);
    director()->getTouchDispatcher()->removeDelegate(delegate);
    delegate->release();
}

TEST_F(ViewProtocol, TouchesReachDelegatesInGLCoordinatesOfTheDesign) {
    CCEGLView* view = attachView(1136, 640);
    view->setDesignResolutionSize(960, 640, kResolutionShowAll);
    RecordingDelegate* delegate = new RecordingDelegate();
    director()->getTouchDispatcher()->addTargetedDelegate(delegate, 0, true);
    // Frame pixel (88 + 480, 160) from the top left is design (480, 160) from the top,
    // so GL (480, 480).
    const int id = 1;
    float x = 568, y = 160;
    EAGLView::sharedEGLView()->touchesBegan(1, &id, &x, &y);
    EAGLView::sharedEGLView()->touchesEnded(1, &id, &x, &y);
    ASSERT_EQ(delegate->began.size(), 1u);
    EXPECT_NEAR(delegate->began[0].x, 480.0f, 1.0f);
    EXPECT_NEAR(delegate->began[0].y, 480.0f, 1.0f);
    director()->getTouchDispatcher()->removeDelegate(delegate);
    delegate->release();
}

TEST_F(ViewProtocol, ABatchIsCutAtTenTouches) {
    attachView(640, 960);
    int ids[12];
    float xs[12], ys[12];
    // Distinct ids, so no two entries of the batch can be taken for the same touch.
    for (int i = 0; i < 12; ++i) {
        ids[i] = 100 + i;
        xs[i] = ys[i] = static_cast<float>(i);
    }
    EAGLView::sharedEGLView()->touchesBegan(12, ids, xs, ys);
    // Five slots exist; the batch never reads past its cut.
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0x1Fu);
    // Cancelling the same twelve ids frees the five slots in use; ids that never got a slot do no
    // harm.
    EAGLView::sharedEGLView()->touchesCancelled(12, ids, xs, ys);
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0u);
}

TEST_F(ViewProtocol, KeyboardMovesAreRecordedAndHostsDecideTheKeyboardState) {
    attachView(640, 960);
    EAGLView* platformView = EAGLView::sharedEGLView();
    platformView->doAnimationWhenKeyboardMoveWithDuration(0.25f, 120.0f);
    EXPECT_EQ(platformView->lastKeyboardMoveDuration(), 0.25f);
    EXPECT_EQ(platformView->lastKeyboardMoveDistance(), 120.0f);

    std::vector<bool> requests;
    int clicks = 0;
    KeyboardHost host;
    // The callbacks capture this test's locals by reference, so the host must be replaced before
    // the test returns.
    host.setIMEKeyboardState = [&](bool open) { requests.push_back(open); };
    host.anotherEditBeClicked = [&]() { ++clicks; };
    EAGLView::setKeyboardHost(host);
    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(true);
    EXPECT_FALSE(platformView->isKeyboardShown());  // the host decides
    platformView->doAnimationWhenAnotherEditBeClicked();
    // The host is set through a static call and would otherwise outlast the test; an empty one
    // puts the callbacks out of use.
    EAGLView::setKeyboardHost(KeyboardHost());
    EXPECT_EQ(requests, std::vector<bool>{true});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
