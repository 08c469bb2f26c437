// The game's paging scroll view, GL-free under a running scene: the page snap table, swipes
// through the director's dispatcher (the jump beyond a third of the page width, the glide, the
// snap and the page told), the touch count limits, the direction, and a page count without a
// page width.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/framework/uiControl/CCScrollView.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"

namespace {

using engine::CCPoint;
using engine::CCSize;

class PageRecorder : public extool::ScrollerDelegate {
public:
    void onPageChanged(int page) override { pages.push_back(page); }
    std::vector<int> pages;
};

class PagingScrollView : public ::testing::Test {
protected:
    void SetUp() override {
        view = extool::CCScrollView::create();
        ASSERT_NE(view, nullptr);
        view->setContentSize(CCSize(1920, 960));
        view->setViewSize(CCSize(640, 960));
        view->setDirection(extool::CCScrollView::Horizontal);
        view->setPageWidth(640);
        view->setPageCount(3);
        view->setPageDelegate(&recorder);
        running.scene()->addChild(view);
    }
    float x() const { return view->getContainer()->getPositionX(); }
    void drag(float from, float to) {
        touches.began(from, 400);
        touches.moved((from + to) / 2, 400);
        touches.moved(to, 400);
        touches.ended(to, 400);
    }
    void settle() {
        for (int i = 0; i < 20; ++i) running.step(1.0 / 30);
    }

    enginetest::RunningScene running;
    controlstest::TouchDriver touches;
    PageRecorder recorder;
    extool::CCScrollView* view = nullptr;
};

TEST_F(PagingScrollView, TheSnapMeasuresThePositionAgainstThePageShownBefore) {
    struct Row {
        float pageOffset;
        float from;
        float to;
        std::vector<int> told;
    };
    const Row rows[] = {
        {-1280, -980, -640, {1}},   // towards earlier pages, 300 into the page: the earlier page
        {-1280, -1100, -1280, {2}}, // 180 into it: back
        {0, -100, 0, {0}},          // towards later pages, under 192: back
        {0, -200, -640, {1}},       // 200: the later page
        {-640, -700, -640, {1}},
        {0, 50, 0, {0}},            // right of the first page
        {0, -1500, -1280, {2}},     // left of the last page
        {0, 0, 0, {0}},
        {0, -1280, -1280, {}},      // exactly on the last page: nobody is told
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        recorder.pages.clear();
        view->setPageOffset(row.pageOffset);
        view->getContainer()->setPosition(CCPoint(row.from, 0));
        view->relocateContainer(false);
        EXPECT_FLOAT_EQ(x(), row.to);
        EXPECT_FLOAT_EQ(view->getPageOffset(), row.to);
        EXPECT_EQ(recorder.pages, row.told);
    }
}

TEST_F(PagingScrollView, ADragBeyondAThirdOfThePageTurnsItAndAShorterOneDoesNot) {
    drag(500, 300);  // 200 points: no jump; the release still snaps and tells the page
    EXPECT_FLOAT_EQ(x(), 0);
    settle();
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(recorder.pages, (std::vector<int>{0}));

    recorder.pages.clear();
    drag(500, 200);  // 300 points: the content jumps half the drag at once
    EXPECT_FLOAT_EQ(x(), -150);
    settle();
    EXPECT_FLOAT_EQ(x(), -640);
    EXPECT_FLOAT_EQ(view->getPageOffset(), -640);
    EXPECT_EQ(recorder.pages, (std::vector<int>{1}));

    recorder.pages.clear();
    drag(100, 400);  // back to the right
    settle();
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(recorder.pages, (std::vector<int>{0}));
}

TEST_F(PagingScrollView, BothDirectionsNeverTurnAPageFromASwipe) {
    view->setDirection(extool::CCScrollView::Both);
    drag(500, 100);
    EXPECT_FLOAT_EQ(x(), 0);
    settle();
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(PagingScrollView, AThirdTouchIsTakenAndIgnoredAndAFourthRefused) {
    touches.began(100, 100, 0);
    touches.began(200, 100, 1);
    EXPECT_FALSE(view->isDragging()) << "two touches pinch";
    touches.began(300, 100, 2);
    EXPECT_EQ(view->touchCount(), 3u);
    touches.began(400, 100, 3);
    EXPECT_EQ(view->touchCount(), 3u);
    touches.moved(350, 100, 2);
    touches.ended(350, 100, 2);
    touches.ended(100, 100, 0);
    touches.ended(200, 100, 1);
    touches.ended(400, 100, 3);
    EXPECT_EQ(view->touchCount(), 0u);
    EXPECT_FALSE(view->isDragging());
}

// A page count without a page width: plain clamping into the content, logged once.
TEST_F(PagingScrollView, APageCountWithoutAPageWidthClampsLikeNoPaging) {
    view->setPageWidth(0);
    enginetest::LogCapture log;
    for (float from : {-5000.0f, 300.0f, -700.0f}) {
        recorder.pages.clear();
        view->getContainer()->setPosition(CCPoint(from, 0));
        view->relocateContainer(false);
        EXPECT_TRUE(recorder.pages.empty());
    }
    EXPECT_FLOAT_EQ(x(), -700);
    EXPECT_EQ(log.count("CCScrollView: 3 pages without a page width; no paging"), 1u);
    view->getContainer()->setPosition(CCPoint(-5000, 0));
    view->relocateContainer(false);
    EXPECT_FLOAT_EQ(x(), 640 - 1920);
}

TEST_F(PagingScrollView, ANullContainerLeavesAnEmptyOne) {
    view->setContainer(nullptr);
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getParent(), view);
    EXPECT_FLOAT_EQ(view->getContentSize().width, 0);
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

}  // namespace
