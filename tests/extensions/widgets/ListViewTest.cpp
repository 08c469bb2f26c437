// The list view without a GL context: item parameters from the list's gravity and margin,
// the content size, directions, refreshes only when something changed, selection by touch,
// removed items and cloning.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/CCArray.h"
#include "extensions/widgets/ListView.h"
#include "tests/extensions/widgets/WidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using widgetstest::ListenerEvent;
using widgetstest::ListenerRecorder;
using widgetstest::near;

namespace {

// Exercises a list view through its public calls and checks the layout parameters, sizes,
// positions and events that come out. The two helpers carry most tests: one builds a sized list in
// a given direction, the other reads back the linear parameter the list keeps on an item. Gravity
// and margin are written to that parameter when an item is pushed, while later changes to the list
// show up after sortAllChildren or visit. Tests that need positions or touches therefore put the
// list in the scene and visit it first.
class ListViewTest : public widgetstest::WidgetTest {
protected:
    static ListView* list(float w, float h, ScrollViewDirection direction = kScrollViewDirectionVertical) {
        ListView* list = ListView::create();
        list->setSize(CCSize(w, h));
        list->setDirection(direction);
        return list;
    }
    // The cast is unchecked, so the item must already carry a linear parameter. Pushing it into a
    // list is enough, as the tests that read the parameter straight after the push show.
    static LinearLayoutParameter* parameterOf(Widget* item) {
        return static_cast<LinearLayoutParameter*>(item->getLayoutParameter(kLayoutParameterLinear));
    }
};

TEST_F(ListViewTest, TheContentIsTheSumOfTheItemsAndTheirMargins) {
    struct Row {
        const char* name;
        ScrollViewDirection direction;
        CCSize view;
        std::vector<float> lengths;
        float margin;
        CCSize content;
    };
    // Three items have two gaps, so the length is 40 + 50 + 60 + 2 * 10 = 170. The view's own
    // length is the lower limit: 170 in a view of 200 gives 200, and an empty list gives the full
    // 100. Across the direction the content keeps the view's extent.
    const Row rows[] = {
        {"vertical", kScrollViewDirectionVertical, CCSize(100, 100), {40, 50, 60}, 10, CCSize(100, 170)},
        {"vertical, a taller view",
         kScrollViewDirectionVertical,
         CCSize(100, 200),
         {40, 50, 60},
         10,
         CCSize(100, 200)},
        {"horizontal", kScrollViewDirectionHorizontal, CCSize(100, 80), {40, 50, 60}, 10, CCSize(170, 80)},
        {"empty", kScrollViewDirectionVertical, CCSize(100, 100), {}, 10, CCSize(100, 100)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ListView* view = list(row.view.width, row.view.height, row.direction);
        view->setItemsMargin(row.margin);
        for (float length : row.lengths) {
            const bool vertical = row.direction == kScrollViewDirectionVertical;
            // The length runs along the list's direction. The 30 across is smaller than either
            // view, so the expected cross size can only come from the view.
            view->pushBackCustomItem(box(vertical ? 30 : length, vertical ? length : 30));
        }
        // The list is not in a scene here and is not visited, so this call has to bring the
        // content size up to date before it is read.
        view->sortAllChildren();
        EXPECT_TRUE(near(view->getInnerContainerSize(), row.content)) << view->getInnerContainerSize();
    }
}

TEST_F(ListViewTest, TheContentPlacesItemsOneAfterAnother) {
    ListView* view = list(100, 100);
    view->setItemsMargin(10);
    Widget* items[3] = {box(30, 40), box(30, 50), box(30, 60)};
    for (Widget* item : items) view->pushBackCustomItem(item);
    root_->addChild(view);
    view->visit();
    // Centred across (gravity 2); from the content's top (170) down with 10 between.
    EXPECT_TRUE(near(items[0]->getPosition(), CCPoint(50, 150)));
    // Positions are item centres, so the second lies at 170 - 40 - 10 - 25 = 95. The third lies at
    // 170 - 40 - 10 - 50 - 10 - 30 = 30, which puts its lower edge exactly at the content's
    // bottom.
    EXPECT_TRUE(near(items[1]->getPosition(), CCPoint(50, 95)));
    EXPECT_TRUE(near(items[2]->getPosition(), CCPoint(50, 30)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->getZOrder(), i);
}

TEST_F(ListViewTest, TheFirstItemNeverGetsTheMargin) {
    ListView* view = list(100, 100);
    view->setItemsMargin(7);
    Widget* first = box(10, 10);
    Widget* second = box(10, 10);
    view->pushBackCustomItem(first);
    view->pushBackCustomItem(second);
    EXPECT_TRUE(parameterOf(first)->getMargin().equals(Margin()));
    // The gap belongs to the later item and lies on the side facing the one before it: the top in
    // a vertical list, the left in the horizontal list below.
    EXPECT_TRUE(parameterOf(second)->getMargin().equals(Margin(0, 7, 0, 0)));
    parameterOf(first)->setMargin(Margin(5, 5, 5, 5));
    // refreshView rewrites the parameters at once, with no sort or visit, so a margin set by hand
    // on the first item is lost.
    view->refreshView();
    EXPECT_TRUE(parameterOf(first)->getMargin().equals(Margin()));

    ListView* row = list(100, 100, kScrollViewDirectionHorizontal);
    row->setItemsMargin(7);
    Widget* a = box(10, 10);
    Widget* b = box(10, 10);
    LinearLayoutParameter* own = LinearLayoutParameter::create();
    own->setGravity(kLinearGravityBottom);
    b->setLayoutParameter(own);
    row->pushBackCustomItem(a);
    row->pushBackCustomItem(b);
    EXPECT_TRUE(parameterOf(b)->getMargin().equals(Margin(7, 0, 0, 0)));
    // An item that arrives with its own linear parameter keeps that same object; the list writes
    // the margin into it instead of replacing it.
    EXPECT_EQ(parameterOf(b), own);
}

TEST_F(ListViewTest, ItemGravityFollowsTheListAcrossItsDirection) {
    struct Row {
        ScrollViewDirection direction;
        ListViewGravity gravity;
        LinearGravity expected;
    };
    // Only gravities that act across the direction have a linear counterpart. Bottom in a vertical
    // list and centre horizontal in a horizontal one act along it, so they give none.
    const Row rows[] = {
        {kScrollViewDirectionVertical, kListViewGravityLeft, kLinearGravityLeft},
        {kScrollViewDirectionVertical, kListViewGravityRight, kLinearGravityRight},
        {kScrollViewDirectionVertical, kListViewGravityCenterHorizontal, kLinearGravityCenterHorizontal},
        {kScrollViewDirectionVertical, kListViewGravityBottom, kLinearGravityNone},
        {kScrollViewDirectionHorizontal, kListViewGravityTop, kLinearGravityTop},
        {kScrollViewDirectionHorizontal, kListViewGravityBottom, kLinearGravityBottom},
        {kScrollViewDirectionHorizontal, kListViewGravityCenterVertical, kLinearGravityCenterVertical},
        {kScrollViewDirectionHorizontal, kListViewGravityCenterHorizontal, kLinearGravityNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "direction " << row.direction << " gravity " << row.gravity);
        ListView* view = list(100, 100, row.direction);
        // Set before the push, so the item picks the gravity up on entry and no refresh is needed
        // before the check.
        view->setGravity(row.gravity);
        Widget* item = box(10, 10);
        view->pushBackCustomItem(item);
        EXPECT_EQ(parameterOf(item)->getGravity(), row.expected);
    }
}

TEST_F(ListViewTest, OnlyVerticalAndHorizontalDirectionsAreTaken) {
    ListView* view = list(100, 100);
    EXPECT_EQ(view->getDirection(), kScrollViewDirectionVertical);
    EXPECT_EQ(view->getLayoutType(), kLayoutLinearVertical);
    // A refused direction must leave the layout type alone too, as the two have to agree for the
    // items to line up.
    for (ScrollViewDirection ignored : {kScrollViewDirectionBoth, kScrollViewDirectionNone}) {
        view->setDirection(ignored);
        EXPECT_EQ(view->getDirection(), kScrollViewDirectionVertical);
        EXPECT_EQ(view->getLayoutType(), kLayoutLinearVertical);
    }
    view->setDirection(kScrollViewDirectionHorizontal);
    EXPECT_EQ(view->getDirection(), kScrollViewDirectionHorizontal);
    EXPECT_EQ(view->getLayoutType(), kLayoutLinearHorizontal);
}

TEST_F(ListViewTest, TheSameGravityOrMarginDoesNotRefresh) {
    ListView* view = list(100, 100);
    view->setItemsMargin(4);
    Widget* first = box(10, 10);
    view->pushBackCustomItem(first);
    // Settles the refresh left over from the push. Otherwise it could run later and clear the
    // marker margin of 9, although the repeated values changed nothing.
    view->sortAllChildren();
    // A refresh would put the first item's margin back to zero.
    parameterOf(first)->setMargin(Margin(9, 9, 9, 9));
    view->setItemsMargin(4);
    // Centre horizontal is the gravity the list already has, so this counts as no change, like the
    // margin of 4 above.
    view->setGravity(kListViewGravityCenterHorizontal);
    view->sortAllChildren();
    EXPECT_TRUE(parameterOf(first)->getMargin().equals(Margin(9, 9, 9, 9)));
    view->setGravity(kListViewGravityLeft);
    view->sortAllChildren();
    EXPECT_TRUE(parameterOf(first)->getMargin().equals(Margin()));
    EXPECT_EQ(parameterOf(first)->getGravity(), kLinearGravityLeft);
    // The marker is set again so that the margin change has to prove on its own that it refreshes.
    parameterOf(first)->setMargin(Margin(9, 9, 9, 9));
    view->setItemsMargin(5);
    view->sortAllChildren();
    EXPECT_TRUE(parameterOf(first)->getMargin().equals(Margin()));
}

TEST_F(ListViewTest, ATouchDeepInsideAnItemSelectsThatItem) {
    ListView* view = list(100, 100);
    ListenerRecorder recorder;
    recorder.listenTo(view);
    Widget* buttons[3];
    for (int i = 0; i < 3; ++i) {
        Layout* item = layout(100, 40);
        Layout* middle = layout(100, 40);
        // The button fills its item and sits two levels down, so the touch lands on a grandchild
        // and the list has to trace it up to the item.
        buttons[i] = box(100, 40, 50, 20, true);
        middle->addChild(buttons[i]);
        item->addChild(middle);
        view->pushBackCustomItem(item);
    }
    host()->addWidget(view);
    view->visit();
    // Content 100 x 120 at (0, -20): item 1 covers y 20..60 on the screen.
    touches_.began(50, 40);
    EXPECT_EQ(view->getCurSelectedIndex(), 1);
    EXPECT_EQ(recorder.of(ListenerEvent::List, view), std::vector<int>{kListViewEventSelectedItemBegan});
    touches_.moved(50, 41);
    // A move inside the item adds no list event; only the press and the release report a
    // selection.
    EXPECT_EQ(recorder.of(ListenerEvent::List, view).size(), 1u);
    touches_.ended(50, 41);
    EXPECT_EQ(recorder.of(ListenerEvent::List, view),
              (std::vector<int>{kListViewEventSelectedItemBegan, kListViewEventSelectedItemEnded}));
    // Item 0 lies above item 1 and covers y 60..100, so a tap at 70 selects it.
    touches_.tap(50, 70);
    EXPECT_EQ(view->getCurSelectedIndex(), 0);
    // Only the items themselves have an index. A widget nested in one gives -1, as null does.
    EXPECT_EQ(view->getIndex(buttons[0]), -1);
    EXPECT_EQ(view->getIndex(nullptr), -1);
}

TEST_F(ListViewTest, ARemovedItemStaysAnItemAndKeepsCounting) {
    ListView* view = list(100, 100);
    Widget* items[3] = {box(30, 40), box(30, 50), box(30, 60)};
    for (Widget* item : items) view->pushBackCustomItem(item);
    root_->addChild(view);
    view->removeChild(items[1]);
    // Draining the pool drops deferred releases, so the item is still usable below because the
    // items array retains it.
    enginetest::drainPool();
    EXPECT_EQ(items[1]->getParent(), nullptr);
    EXPECT_EQ(view->getItems()->count(), 3u);
    EXPECT_EQ(view->getIndex(items[1]), 1);
    view->setItemsMargin(10);
    view->visit();
    // The detached item still counts: 40 + 50 + 60 + 2 * 10 = 170, although only two children
    // remain in the content.
    EXPECT_TRUE(near(view->getInnerContainerSize(), CCSize(100, 170)));
    EXPECT_EQ(view->getChildrenCount(), 2u);
}

TEST_F(ListViewTest, NullItemsAreRefused) {
    enginetest::LogCapture log;
    ListView* view = list(100, 100);
    view->pushBackCustomItem(nullptr);
    EXPECT_EQ(view->getItems()->count(), 0u);
    EXPECT_EQ(log.count("ListView::pushBackCustomItem: null item"), 1u);
}

TEST_F(ListViewTest, ACloneHasClonedItemsAndTheListSettings) {
    ListView* model = list(100, 100, kScrollViewDirectionHorizontal);
    model->setItemsMargin(6);
    model->setGravity(kListViewGravityBottom);
    Widget* itemModel = box(5, 5);
    model->setItemModel(itemModel);
    for (const char* name : {"one", "two"}) {
        Widget* item = box(20, 20);
        item->setName(name);
        model->pushBackCustomItem(item);
    }
    auto* copy = dynamic_cast<ListView*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDirection(), kScrollViewDirectionHorizontal);
    EXPECT_EQ(copy->getLayoutType(), kLayoutLinearHorizontal);
    EXPECT_EQ(copy->getItemsMargin(), 6);
    EXPECT_EQ(copy->getGravity(), kListViewGravityBottom);
    // The item model is shared with the copy, unlike the items, which are cloned.
    EXPECT_EQ(copy->getItemModel(), itemModel);
    ASSERT_EQ(copy->getItems()->count(), 2u);
    // The second item is the one to inspect, because the first has a zero margin and would not
    // show that the copy applies its margin of 6.
    Widget* second = static_cast<Widget*>(copy->getItems()->objectAtIndex(1));
    EXPECT_STREQ(second->getName(), "two");
    EXPECT_NE(second, model->getItems()->objectAtIndex(1));
    // Items hang under the inner container, not directly under the list.
    EXPECT_EQ(second->getParent(), copy->getInnerContainer());
    copy->sortAllChildren();
    EXPECT_TRUE(parameterOf(second)->getMargin().equals(Margin(6, 0, 0, 0)));
    EXPECT_EQ(parameterOf(second)->getGravity(), kLinearGravityBottom);
}

}  // namespace
