// The page view without a GL context: the row of pages, dragging with its limits, turning or
// gliding back on release, drags that begin on a page's widgets, removals during and after a
// drag, and cloning.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/CCArray.h"
#include "extensions/widgets/PageView.h"
#include "tests/extensions/widgets/WidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using widgetstest::ListenerEvent;
using widgetstest::ListenerRecorder;
using widgetstest::near;

namespace {

// A layout that does not count as a container.
class NotAContainer : public Layout {
public:
    static NotAContainer* create() {
        auto* layout = new NotAContainer();
        layout->init();
        layout->autorelease();
        layout->m_widgetType = kWidgetTypePlain;
        return layout;
    }
};

class PageViewTest : public widgetstest::WidgetTest {
protected:
    // A hosted 300 x 100 view at the origin with `count` pages.
    PageView* hostedView(int count = 3) {
        PageView* view = PageView::create();
        view->setSize(CCSize(300, 100));
        for (int i = 0; i < count; ++i) {
            pages_[i] = layout(50, 50);
            view->addPage(pages_[i]);
        }
        recorder_.listenTo(view);
        host()->addWidget(view);
        return view;
    }
    float x(int page) const { return pages_[page]->getPosition().x; }
    size_t turns() const { return recorder_.count(ListenerEvent::Page, kPageViewEventTurning); }

    Layout* pages_[4] = {};
    ListenerRecorder recorder_;
};

TEST_F(PageViewTest, PagesSitSideBySideAtTheViewSize) {
    PageView* view = hostedView();
    EXPECT_EQ(view->getPages()->count(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(x(i), 300.0f * static_cast<float>(i));
        EXPECT_TRUE(near(pages_[i]->getSize(), CCSize(300, 100)));
        EXPECT_EQ(pages_[i]->getParent(), view);
    }
    view->addPage(pages_[1]);
    view->addPage(nullptr);
    NotAContainer* plain = NotAContainer::create();
    enginetest::LogCapture log;
    view->addPage(plain);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(view->getPages()->count(), 3u);
    EXPECT_EQ(view->getChildrenCount(), 3u);

    view->setSize(CCSize(200, 80));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(x(i), 200.0f * static_cast<float>(i));
        EXPECT_TRUE(near(pages_[i]->getSize(), CCSize(200, 80)));
    }
    EXPECT_EQ(view->getLayoutType(), kLayoutAbsolute);
    view->setLayoutType(kLayoutLinearVertical);
    EXPECT_EQ(view->getLayoutType(), kLayoutAbsolute);
    EXPECT_TRUE(view->isClippingEnabled());
    EXPECT_TRUE(view->isTouchEnabled());
}

TEST_F(PageViewTest, ADragOfHalfTheViewOrMoreTurnsThePageIn02s) {
    struct Row {
        float drag;
        int page;
    };
    for (const Row& row : {Row{160, 1}, Row{150, 1}, Row{140, 0}}) {
        SCOPED_TRACE(row.drag);
        PageView* view = hostedView();
        recorder_.clear();
        touches_.press(CCPoint(250, 50), CCPoint(250 - row.drag, 50), 4);
        EXPECT_FLOAT_EQ(x(0), -row.drag);
        touches_.ended(250 - row.drag, 50);
        EXPECT_EQ(view->getCurPageIndex(), row.page);
        EXPECT_TRUE(view->isAutoScrolling());
        frames(3, 0.05f);
        EXPECT_TRUE(view->isAutoScrolling());
        EXPECT_EQ(turns(), 0u);
        frames(2, 0.05f);
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_EQ(turns(), 1u);
        EXPECT_NEAR(x(row.page), 0, 1e-3);
        EXPECT_NEAR(x(1) - x(0), 300, 1e-3);
        root_->removeAllChildren();
    }
}

TEST_F(PageViewTest, TheFirstPageNeverPassesTheLeftEdge) {
    PageView* view = hostedView();
    touches_.press(CCPoint(100, 50), CCPoint(160, 50), 3);
    EXPECT_FLOAT_EQ(x(0), 0);
    touches_.ended(160, 50);
    frames(2, 0.05f);
    EXPECT_FLOAT_EQ(x(0), 0);
    EXPECT_EQ(view->getCurPageIndex(), 0);
    // And the last page never passes the right edge.
    view->scrollToPage(2);
    frames(6, 0.05f);
    ASSERT_NEAR(x(2), 0, 1e-3);
    touches_.press(CCPoint(200, 50), CCPoint(100, 50), 2);
    EXPECT_NEAR(x(2), 0, 1e-3);
    touches_.ended(100, 50);
}

// The end a scroll is held at follows the last drag's direction, not the offset's sign: after
// a drag to the left only the right end is tested, so a move to the right is taken whole; after
// a drag to the right only the left end is, which holds that move and lets one to the left go.
TEST_F(PageViewTest, TheEndTestedFollowsTheLastDragsDirection) {
    PageView* view = hostedView(1);
    touches_.press(CCPoint(200, 50), CCPoint(100, 50), 2);  // to the left, held by the right end
    touches_.ended(100, 50);
    frames(6, 0.05f);
    ASSERT_FLOAT_EQ(x(0), 0);
    EXPECT_TRUE(view->scrollPages(50));
    EXPECT_FLOAT_EQ(x(0), 50);
    EXPECT_FALSE(view->scrollPages(-80)) << "the right end stops a move to the left";
    EXPECT_FLOAT_EQ(x(0), 0);
    touches_.press(CCPoint(100, 50), CCPoint(200, 50), 2);  // to the right, held by the left end
    touches_.ended(200, 50);
    frames(6, 0.05f);
    EXPECT_FALSE(view->scrollPages(50));
    EXPECT_FLOAT_EQ(x(0), 0);
    EXPECT_TRUE(view->scrollPages(-80)) << "only the left end is tested now";
    EXPECT_FLOAT_EQ(x(0), -80);
}

TEST_F(PageViewTest, ScrollingToTheAlignedCurrentPageTurnsOnTheNextFrame) {
    PageView* view = hostedView();
    view->scrollToPage(0);
    EXPECT_EQ(turns(), 0u);
    frame(1.0f / 60);
    EXPECT_EQ(turns(), 1u);
    view->scrollToPage(3);
    view->scrollToPage(-1);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->getCurPageIndex(), 0);
}

TEST_F(PageViewTest, APagesWidgetKeepsItsPressUntilTheFingerTravelsMoreThan5PointsSideways) {
    struct Row {
        CCPoint to;
        bool pressed;
        float pagesMove;
    };
    const Row rows[] = {
        {CCPoint(145.1f, 50), true, 0},
        {CCPoint(144.9f, 50), false, -5.1f},
        {CCPoint(150, 80), true, 0},  // only the sideways travel counts
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.to);
        PageView* view = hostedView();
        Widget* button = box(100, 100, 150, 50, true);
        pages_[0]->addChild(button);
        touches_.began(150, 50);
        ASSERT_TRUE(button->isFocused());
        touches_.moved(row.to.x, row.to.y);
        EXPECT_EQ(button->isFocused(), row.pressed);
        EXPECT_NEAR(x(0), row.pagesMove, 1e-4);
        touches_.ended(row.to.x, row.to.y);
        EXPECT_EQ(view->getCurPageIndex(), 0);
        root_->removeAllChildren();
    }
}

TEST_F(PageViewTest, RemovalsKeepTheBoundaryPagesAndTheIndexInTheRow) {
    PageView* view = hostedView();
    // During a drag: the page being dragged goes.
    touches_.press(CCPoint(250, 50), CCPoint(150, 50), 2);
    view->removeChild(pages_[0]);
    EXPECT_EQ(view->getPages()->count(), 2u);
    EXPECT_FLOAT_EQ(x(1), 200);  // the others keep their places
    touches_.ended(150, 50);
    EXPECT_EQ(view->getCurPageIndex(), 0);
    EXPECT_FLOAT_EQ(x(1), 0);  // snapped back at the first page
    frames(6, 0.05f);

    // After: the current page, the last one, goes.
    view->scrollToPage(1);
    frames(6, 0.05f);
    ASSERT_EQ(view->getCurPageIndex(), 1);
    view->removeChild(pages_[2]);
    EXPECT_EQ(view->getCurPageIndex(), 0);
    touches_.press(CCPoint(100, 50), CCPoint(50, 50), 2);
    touches_.ended(50, 50);
    frames(6, 0.05f);
    EXPECT_FLOAT_EQ(x(1), 0);

    view->removeAllChildren();
    EXPECT_EQ(view->getPages()->count(), 0u);
    EXPECT_EQ(view->getCurPageIndex(), 0);
    EXPECT_FALSE(view->scrollPages(10));
    touches_.press(CCPoint(100, 50), CCPoint(50, 50), 2);
    touches_.ended(50, 50);
    Layout* fresh = layout(10, 10);
    view->addPage(fresh);
    EXPECT_FLOAT_EQ(fresh->getPosition().x, 0);
    EXPECT_TRUE(near(fresh->getSize(), CCSize(300, 100)));
}

TEST_F(PageViewTest, ACloneHasClonedPages) {
    PageView* model = PageView::create();
    model->setSize(CCSize(300, 100));
    for (const char* name : {"left", "right"}) {
        Layout* page = layout(300, 100);
        page->setName(name);
        model->addPage(page);
    }
    model->setBackGroundColorType(kLayoutBackGroundColorSolid);
    auto* copy = dynamic_cast<PageView*>(model->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getPages()->count(), 2u);
    auto* right = static_cast<Widget*>(copy->getPages()->objectAtIndex(1));
    EXPECT_STREQ(right->getName(), "right");
    EXPECT_NE(right, model->getPages()->objectAtIndex(1));
    EXPECT_FLOAT_EQ(right->getPosition().x, 300);
    EXPECT_NE(copy->getBackGroundColorRenderer(), nullptr);
}

}  // namespace
