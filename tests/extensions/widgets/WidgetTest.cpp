// The widget base without a GL context: sizes and positions against the parent (absolute and
// percent, running and not, widget and plain parents, zero parents), the focus and bright
// state machine with its touch events, hit tests and clipping parents, the two child lists,
// visiting and cloning.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/CCArray.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/Widget.h"
#include "tests/extensions/widgets/WidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using widgetstest::ListenerEvent;
using widgetstest::ListenerRecorder;
using widgetstest::near;

namespace {

// A widget that writes its look hooks ("N" normal, "P" pressed, "D" disabled) and counts its
// draws.
class RecWidget : public Widget {
public:
    // The two-step set-up matters because init() runs the look hook, so a new widget starts with
    // "N" already in hooks. The result is autoreleased: the caller owns no reference, and a parent
    // or a RefPtr has to keep the widget beyond the pool's next drain.
    static RecWidget* create() {
        auto* widget = new RecWidget();
        widget->init();
        widget->autorelease();
        return widget;
    }
    // Only counts, so a test can call visit() without a GL context and still see whether this
    // widget was reached.
    void draw() override { ++draws; }
    std::string hooks;
    int draws = 0;

protected:
    // The letters are appended rather than stored, so one string shows both how often the hooks
    // ran and in what order: leaving and coming back reads "NP".
    void onPressStateChangedToNormal() override { hooks += "N"; }
    void onPressStateChangedToPressed() override { hooks += "P"; }
    void onPressStateChangedToDisabled() override { hooks += "D"; }
    // clone() obtains its new object here; returning a RecWidget keeps the copy's dynamic type,
    // which the cloning test checks with a dynamic_cast.
    Widget* createCloneInstance() override { return create(); }
};

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class WidgetBaseTest : public widgetstest::WidgetTest {};

// ---- sizes and positions ----

struct SizeRow {
    // Printed through SCOPED_TRACE, so that a failure inside the loop names its row.
    const char* name;
    // True for a Widget parent, false for a bare CCNode; the two differ in what happens to the
    // position percent.
    bool widgetParent;
    CCSize parentSize;
    // Whether the parent is hung on the running root before act is called. Without that, the
    // setters only store their values and derive nothing from the parent.
    bool running;
    // The one call, or short sequence, under test. It runs on a child that is already in its
    // parent, and the fields below are the complete state expected afterwards.
    std::function<void(Widget*)> act;
    CCSize size;
    CCSize customSize;
    CCPoint sizePercent;
    CCPoint position;
    CCPoint positionPercent;
};

// A percent layout makes the laid-out size the custom size too: switched to an absolute size,
// or cloned, the widget keeps 200 x 100 rather than the size it was made with.
TEST_F(WidgetBaseTest, APercentLayoutKeepsItsSizeAsTheCustomSize) {
    Widget* parent = box(400, 200);
    Widget* child = box(10, 10);
    child->setSizeType(kSizePercent);
    child->setSizePercent(CCPoint(0.5f, 0.5f));  // not running: only stored
    parent->addChild(child);
    root_->addChild(parent);
    parent->setSize(CCSize(400, 200));  // lays the child out by its percent
    EXPECT_TRUE(near(child->getSize(), CCSize(200, 100)));
    EXPECT_TRUE(near(child->getCustomSize(), CCSize(200, 100)));
    // The copy has no parent and is not running, so no layout could have produced its size: the
    // 200 x 100 must have been copied from the child's custom size.
    RefPtr<Widget> copy(child->clone());
    EXPECT_TRUE(near(copy->getCustomSize(), CCSize(200, 100)));
    child->setSizeType(kSizeAbsolute);
    // With an absolute size type the parent's resize applies the child's custom size. Had that
    // stayed at 10 x 10, the child would shrink here.
    parent->setSize(CCSize(400, 200));
    EXPECT_TRUE(near(child->getSize(), CCSize(200, 100)));
}

TEST_F(WidgetBaseTest, SizesAndPositionsFollowTheParentOnlyWhileRunning) {
    // While running, a percent is the child's value over the parent's: a size of 100 x 50 in 200 x
    // 100 gives (0.5, 0.5), and position (20, 10) gives (0.1, 0.1). With a parent width of 0 the
    // size percent is zero on that axis only, (0, 0.5), but the position percent is zero on both.
    // Rows that never set a size still expect 30/200 and 40/100, that is (0.15, 0.4), because
    // entering the scene derives it.
    const SizeRow rows[] = {
        {"setSize running under a widget", true, CCSize(200, 100), true,
         [](Widget* w) { w->setSize(CCSize(100, 50)); }, CCSize(100, 50), CCSize(100, 50),
         CCPoint(0.5f, 0.5f), CCPoint(20, 10), CCPoint(0.1f, 0.1f)},
        {"setSize running under a plain node", false, CCSize(400, 100), true,
         [](Widget* w) { w->setSize(CCSize(100, 50)); }, CCSize(100, 50), CCSize(100, 50),
         CCPoint(0.25f, 0.5f), CCPoint(20, 10), CCPoint(0.05f, 0.1f)},
        {"setSize not running leaves the percent", true, CCSize(200, 100), false,
         [](Widget* w) { w->setSize(CCSize(100, 50)); }, CCSize(100, 50), CCSize(100, 50), CCPoint(0, 0),
         CCPoint(20, 10), CCPoint(0, 0)},
        {"setSize under a zero-width parent", true, CCSize(0, 100), true,
         [](Widget* w) { w->setSize(CCSize(100, 50)); }, CCSize(100, 50), CCSize(100, 50), CCPoint(0, 0.5f),
         CCPoint(20, 10), CCPoint(0, 0)},
        {"setSizePercent running", true, CCSize(200, 100), true,
         [](Widget* w) { w->setSizePercent(CCPoint(0.5f, 0.25f)); }, CCSize(100, 25), CCSize(100, 25),
         CCPoint(0.5f, 0.25f), CCPoint(20, 10), CCPoint(0.1f, 0.1f)},
        {"setSizePercent not running keeps the custom size", true, CCSize(200, 100), false,
         [](Widget* w) { w->setSizePercent(CCPoint(0.5f, 0.25f)); }, CCSize(30, 40), CCSize(30, 40),
         CCPoint(0.5f, 0.25f), CCPoint(20, 10), CCPoint(0, 0)},
        {"setSizePercent under a plain node", false, CCSize(400, 100), true,
         [](Widget* w) { w->setSizePercent(CCPoint(0.5f, 0.25f)); }, CCSize(200, 25), CCSize(200, 25),
         CCPoint(0.5f, 0.25f), CCPoint(20, 10), CCPoint(0.05f, 0.1f)},
        {"setPosition running under a widget", true, CCSize(200, 100), true,
         [](Widget* w) { w->setPosition(CCPoint(50, 25)); }, CCSize(30, 40), CCSize(30, 40),
         CCPoint(0.15f, 0.4f), CCPoint(50, 25), CCPoint(0.25f, 0.25f)},
        {"setPosition under a zero-width parent", true, CCSize(0, 100), true,
         [](Widget* w) { w->setPosition(CCPoint(50, 25)); }, CCSize(30, 40), CCSize(30, 40), CCPoint(0, 0.4f),
         CCPoint(50, 25), CCPoint(0, 0)},
        {"setPosition under a plain node keeps the percent", false, CCSize(400, 100), true,
         [](Widget* w) {
             // Under a plain node a later setPosition does not recompute the percent. It stays
             // (0.3, 0.3), where a widget parent of the same size would give 50/400 and 25/100,
             // that is (0.125, 0.25).
             w->setPositionPercent(CCPoint(0.3f, 0.3f));
             w->setPosition(CCPoint(50, 25));
         },
         CCSize(30, 40), CCSize(30, 40), CCPoint(0.075f, 0.4f), CCPoint(50, 25), CCPoint(0.3f, 0.3f)},
        {"setPositionPercent running under a widget", true, CCSize(200, 100), true,
         [](Widget* w) { w->setPositionPercent(CCPoint(0.5f, 0.5f)); }, CCSize(30, 40), CCSize(30, 40),
         CCPoint(0.15f, 0.4f), CCPoint(100, 50), CCPoint(0.5f, 0.5f)},
        {"setPositionPercent not running stores only", true, CCSize(200, 100), false,
         [](Widget* w) { w->setPositionPercent(CCPoint(0.5f, 0.5f)); }, CCSize(30, 40), CCSize(30, 40),
         CCPoint(0, 0), CCPoint(20, 10), CCPoint(0.5f, 0.5f)},
        {"ignoring the size keeps the content size", true, CCSize(200, 100), true,
         [](Widget* w) {
             // The flag has to be set before the size. setSize then still records 100 x 50 as the
             // custom size and derives the percent from it, while getSize() stays at 30 x 40.
             w->ignoreContentAdaptWithSize(true);
             w->setSize(CCSize(100, 50));
         },
         CCSize(30, 40), CCSize(100, 50), CCPoint(0.5f, 0.5f), CCPoint(20, 10), CCPoint(0.1f, 0.1f)},
    };
    for (const SizeRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Holds the parent for the whole row. Rows that are not running never attach it to the
        // root, and the others detach it at the end.
        RefPtr<CCNode> parent;
        if (row.widgetParent) {
            parent = box(row.parentSize.width, row.parentSize.height);
        } else {
            parent = CCNode::create();
            parent->setContentSize(row.parentSize);
        }
        // The starting state for each row: 30 x 40 at (20, 10). An expected value that still shows
        // these numbers means the action left that property alone.
        Widget* child = box(30, 40, 20, 10);
        parent->addChild(child);
        // The child is added before the parent enters, so entering reaches both and fills in the
        // child's percents before the action runs.
        if (row.running) root_->addChild(parent.get());
        row.act(child);
        EXPECT_TRUE(near(child->getSize(), row.size)) << child->getSize();
        EXPECT_TRUE(near(child->getCustomSize(), row.customSize)) << child->getCustomSize();
        EXPECT_TRUE(near(child->getSizePercent(), row.sizePercent)) << child->getSizePercent();
        EXPECT_TRUE(near(child->getPosition(), row.position)) << child->getPosition();
        EXPECT_TRUE(near(child->getPositionPercent(), row.positionPercent)) << child->getPositionPercent();
        // Detaches this row's parent so that the next row starts with an empty root.
        if (row.running) root_->removeChild(parent.get());
    }
}

TEST_F(WidgetBaseTest, EnteringTheSceneAppliesPercentSizesAndPositions) {
    struct Row {
        const char* name;
        bool widgetParent;
        // The size and position types decide which stored values win on entering. Both the
        // percents and the absolute values are set in each row, so the unused pair must have no
        // effect.
        SizeType sizeType;
        PositionType positionType;
        CCSize size;
        CCPoint position;
    };
    // The child asks for 50 % x 20 % of its parent and sits at (10, 30) or at 25 % x 50 %.
    const Row rows[] = {
        {"percent size and position under a widget", true, kSizePercent, kPositionPercent, CCSize(100, 20),
         CCPoint(50, 50)},
        {"percent size and position under a plain node", false, kSizePercent, kPositionPercent,
         CCSize(200, 60), CCPoint(100, 150)},
        {"absolute keeps the custom size and position", true, kSizeAbsolute, kPositionAbsolute,
         CCSize(30, 40), CCPoint(10, 30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<CCNode> parent;
        if (row.widgetParent) {
            parent = box(200, 100);
        } else {
            parent = CCNode::create();
            parent->setContentSize(CCSize(400, 300));
        }
        Widget* child = box(30, 40, 10, 30);
        child->setSizeType(row.sizeType);
        child->setSizePercent(CCPoint(0.5f, 0.2f));
        child->setPositionType(row.positionType);
        child->setPositionPercent(CCPoint(0.25f, 0.5f));
        parent->addChild(child);
        // Joining a parent that is not running lays nothing out, so the percent rows still have
        // the size they were made with.
        EXPECT_TRUE(near(child->getSize(), CCSize(30, 40)));
        // Adding the parent to the running root enters the child too, and this is the step that
        // applies the percents.
        root_->addChild(parent.get());
        EXPECT_TRUE(near(child->getSize(), row.size)) << child->getSize();
        EXPECT_TRUE(near(child->getPosition(), row.position)) << child->getPosition();
        root_->removeChild(parent.get());
    }
}

TEST_F(WidgetBaseTest, ASizeChangeRunsDownTheWidgetTree) {
    Widget* parent = box(100, 100);
    Widget* child = box(10, 10);
    Widget* grandchild = box(10, 10);
    child->setSizeType(kSizePercent);
    child->setSizePercent(CCPoint(0.5f, 0.5f));
    grandchild->setSizeType(kSizePercent);
    grandchild->setSizePercent(CCPoint(0.5f, 1));
    // The tree is complete before it enters the scene, so one entry has to size all levels.
    child->addChild(grandchild);
    parent->addChild(child);
    root_->addChild(parent);
    // The child becomes 50 x 50 first, then the grandchild takes 50 % x 100 % of that. Sizing the
    // grandchild before its parent would give 5 x 10 from the old 10 x 10.
    EXPECT_TRUE(near(grandchild->getSize(), CCSize(25, 50)));
    // The grandchild has to follow a resize two levels up: 200 x 40 makes the child 100 x 20, and
    // from that the grandchild 50 x 20.
    parent->setSize(CCSize(200, 40));
    EXPECT_TRUE(near(child->getSize(), CCSize(100, 20)));
    EXPECT_TRUE(near(grandchild->getSize(), CCSize(50, 20)));
}

// ---- looks and touch events ----

TEST_F(WidgetBaseTest, FocusAndBrightFollowOneStateMachine) {
    TouchGroup* group = host();
    RecWidget* widget = RecWidget::create();
    widget->ignoreContentAdaptWithSize(false);
    widget->setSize(CCSize(100, 100));
    // A 100 x 100 box around (50, 50) covers 0..100 on both axes, so the touches at x 150 and 200
    // below are outside it.
    widget->setPosition(CCPoint(50, 50));
    widget->setTouchEnabled(true);
    group->addWidget(widget);
    ListenerRecorder recorder;
    recorder.listenTo(widget);
    EXPECT_EQ(widget->hooks, "N");  // init shows the normal look
    // Drops the "N" from init, so the steps start from an empty record.
    widget->hooks.clear();

    // One action and everything it must leave behind: the hooks and touch events of that step
    // alone, then the focus and style that remain.
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* hooks;
        std::vector<int> events;
        bool focus;
        BrightStyle style;
    };
    widgetstest::WidgetTouch& t = touches_;
    // The order of the steps matters, as each starts from the focus, brightness and style left by
    // the one before. While the widget is dim, a press still sets the focus and sends its events,
    // but it runs the disabled hook and leaves the style normal. Style none, once set, stays
    // through the last two steps because neither may change it.
    const Step steps[] = {
        {"press inside", [&] { t.began(50, 50); }, "P", {kTouchEventBegan}, true, kBrightStyleHighlight},
        {"move inside", [&] { t.moved(60, 60); }, "", {kTouchEventMoved}, true, kBrightStyleHighlight},
        {"move out", [&] { t.moved(150, 60); }, "N", {kTouchEventMoved}, false, kBrightStyleNormal},
        {"release outside cancels",
         [&] { t.ended(150, 60); },
         "",
         {kTouchEventCanceled},
         false,
         kBrightStyleNormal},
        {"press again", [&] { t.began(10, 10); }, "P", {kTouchEventBegan}, true, kBrightStyleHighlight},
        {"out and back in",
         [&] {
             // Both moves belong to one touch: leaving drops the focus and runs "N", and returning
             // restores it and runs "P", with no second began event.
             t.moved(200, 10);
             t.moved(90, 90);
         },
         "NP",
         {kTouchEventMoved, kTouchEventMoved},
         true,
         kBrightStyleHighlight},
        {"release inside ends", [&] { t.ended(90, 90); }, "N", {kTouchEventEnded}, false, kBrightStyleNormal},
        {"a cancelled touch",
         [&] {
             // A cancel over the widget undoes the press like a release does, but the listener
             // gets the cancelled event instead of the ended one.
             t.began(50, 50);
             t.cancelled(50, 50);
         },
         "PN",
         {kTouchEventBegan, kTouchEventCanceled},
         false,
         kBrightStyleNormal},
        {"dim", [&] { widget->setBright(false); }, "D", {}, false, kBrightStyleNormal},
        {"a press while dim shows the disabled look",
         [&] { t.began(50, 50); },
         "D",
         {kTouchEventBegan},
         true,
         kBrightStyleNormal},
        {"released while dim", [&] { t.ended(50, 50); }, "D", {kTouchEventEnded}, false, kBrightStyleNormal},
        {"bright again always runs the normal hook",
         [&] { widget->setBright(true); },
         "N",
         {},
         false,
         kBrightStyleNormal},
        {"and again", [&] { widget->setBright(true); }, "N", {}, false, kBrightStyleNormal},
        {"the same focus changes nothing",
         [&] { widget->setFocused(false); },
         "",
         {},
         false,
         kBrightStyleNormal},
        {"the same style changes nothing",
         [&] { widget->setBrightStyle(kBrightStyleNormal); },
         "",
         {},
         false,
         kBrightStyleNormal},
        {"style none calls no hook",
         [&] { widget->setBrightStyle(kBrightStyleNone); },
         "",
         {},
         false,
         kBrightStyleNone},
        {"not touch-enabled is never hit",
         [&] {
             // The flag is switched back within the step so that the next one tests only
             // setEnabled. A press that got through would show up as a began event and a changed
             // style.
             widget->setTouchEnabled(false);
             t.began(50, 50);
             t.ended(50, 50);
             widget->setTouchEnabled(true);
         },
         "",
         {},
         false,
         kBrightStyleNone},
        {"disabled is never hit",
         [&] {
             // Disabling and enabling again must not run a look hook or reset the style either, so
             // the expected hooks are empty and the style is still none.
             widget->setEnabled(false);
             t.began(50, 50);
             t.ended(50, 50);
             widget->setEnabled(true);
         },
         "",
         {},
         false,
         kBrightStyleNone},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Both records are cleared before the action, so the comparisons below see this step's
        // hooks and events and nothing older.
        widget->hooks.clear();
        recorder.clear();
        step.act();
        EXPECT_EQ(widget->hooks, step.hooks);
        // Comparing whole vectors checks the number and order of the events, so an extra or
        // repeated one fails too.
        EXPECT_EQ(recorder.of(ListenerEvent::Touch, widget), step.events);
        EXPECT_EQ(widget->isFocused(), step.focus);
        EXPECT_EQ(widget->getBrightStyle(), step.style);
    }
}

TEST_F(WidgetBaseTest, EventsNeedBothTargetAndSelector) {
    TouchGroup* group = host();
    Widget* widget = box(100, 100, 50, 50, true);
    group->addWidget(widget);
    ListenerRecorder recorder;
    // A target without a selector, and further down a selector without a target, must both be
    // ignored quietly: the widget is tapped each time and nothing may be recorded.
    widget->setTouchEventListener(&recorder, nullptr);
    touches_.tap(50, 50);
    widget->setTouchEventListener(nullptr, toucheventselector(ListenerRecorder::onTouch));
    touches_.tap(50, 50);
    EXPECT_TRUE(recorder.events.empty());
    widget->setTouchEventListener(&recorder, toucheventselector(ListenerRecorder::onTouch));
    touches_.tap(50, 50);
    // Only the third tap is recorded, as one began and one ended. This also shows that the earlier
    // half-set listeners did not stop later ones from working.
    EXPECT_EQ(recorder.of(ListenerEvent::Touch), (std::vector<int>{kTouchEventBegan, kTouchEventEnded}));
    EXPECT_EQ(recorder.events[0].sender, widget);
}

TEST_F(WidgetBaseTest, HitBoundsAreInclusiveAroundTheAnchor) {
    Widget* widget = box(100, 50, 100, 100);  // anchor (0.5, 0.5): x 50..150, y 75..125
    root_->addChild(widget);
    struct Row {
        CCPoint point;
        bool hit;
    };
    // The first three points lie exactly on corners and must hit, including the upper and right
    // edges. The misses are a tenth of a point beyond one edge each.
    const Row rows[] = {
        {CCPoint(50, 75), true},      {CCPoint(150, 125), true},     {CCPoint(150, 75), true},
        {CCPoint(100, 100), true},    {CCPoint(49.9f, 100), false},  {CCPoint(150.1f, 100), false},
        {CCPoint(100, 74.9f), false}, {CCPoint(100, 125.1f), false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(widget->hitTest(row.point), row.hit) << row.point;
    }
    // The position stays at (100, 100) and only the anchor moves, which shifts the rectangle. The
    // point (99, 120) was inside before and is now one point too far left.
    widget->setAnchorPoint(CCPoint(0, 0));  // x 100..200, y 100..150
    EXPECT_TRUE(widget->hitTest(CCPoint(200, 150)));
    EXPECT_FALSE(widget->hitTest(CCPoint(99, 120)));
}

TEST_F(WidgetBaseTest, ClippingLayoutsLimitWhereTheirDescendantsAreHit) {
    TouchGroup* group = host();
    // outer clips (0..100)²; inner, inside it at (50, 50), clips (50..150)²; the widget covers
    // (0..200)² inside inner.
    Layout* outer = layout(100, 100);
    Layout* inner = layout(100, 100, 50, 50);
    Widget* widget = box(200, 200, 50, 50, true);
    inner->addChild(widget);
    outer->addChild(inner);
    group->addWidget(outer);
    struct Row {
        const char* name;
        bool outerClips;
        bool innerClips;
        CCPoint point;
        bool hit;
    };
    // With both layouts clipping, only their overlap of 50..100 on each axis can be hit. (75, 75)
    // is in it, (120, 120) is inside inner only and (40, 40) inside outer only, so checking a
    // single clipping parent would get one of them wrong.
    const Row rows[] = {
        {"no clipping: its own rectangle", false, false, CCPoint(160, 160), true},
        {"outside the one clipping parent", true, false, CCPoint(120, 120), false},
        {"inside the one clipping parent", true, false, CCPoint(90, 90), true},
        {"inside inner but outside outer", true, true, CCPoint(120, 120), false},
        {"inside outer but outside inner", true, true, CCPoint(40, 40), false},
        {"inside both", true, true, CCPoint(75, 75), true},
        {"inner alone clips", false, true, CCPoint(40, 40), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same tree serves all rows, so both flags are set each time and the press that
        // follows has to take the new values into account.
        outer->setClippingEnabled(row.outerClips);
        inner->setClippingEnabled(row.innerClips);
        touches_.began(row.point.x, row.point.y);
        // Read between began and ended, while it still reflects this row's press.
        EXPECT_EQ(widget->isHit(), row.hit);
        EXPECT_EQ(widget->isAffectByClipping(), row.outerClips || row.innerClips);
        // Finishes the touch so that none is left open when the next row presses.
        touches_.ended(row.point.x, row.point.y);
    }
}

// ---- children ----

TEST_F(WidgetBaseTest, WidgetChildrenAndRendererNodesAreKeptApart) {
    Widget* parent = box(100, 100);
    Widget* a = box(10, 10);
    Widget* b = box(10, 10);
    a->setName("a");
    b->setName("b");
    // Both widgets and the renderer node get the same tag, so a lookup that searched the wrong
    // list or a merged one would return the wrong object.
    a->setTag(7);
    b->setTag(7);
    CCNode* renderer = CCNode::create();
    renderer->setTag(7);
    parent->addChild(a);
    parent->addNode(renderer);
    parent->addChild(b);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_EQ(parent->getChildren()->objectAtIndex(0), a);
    EXPECT_EQ(parent->getChildren()->objectAtIndex(1), b);
    EXPECT_EQ(parent->getNodes()->count(), 1u);
    // Of two children sharing a tag, the one added first is found.
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getNodeByTag(7), renderer);
    EXPECT_EQ(parent->getChildByName("b"), b);
    EXPECT_EQ(parent->getChildByName("c"), nullptr);

    Widget* grandchild = box(5, 5);
    grandchild->setName("deep");
    a->addChild(grandchild);
    // The name lookup covers direct children only and does not go down into a.
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);

    // Removes just the first match: a goes, while b stays although it has the same tag.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(a->getParent(), nullptr);
    // An unknown tag is tolerated and removes nothing.
    parent->removeChildByTag(99);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Clearing the widget children leaves the renderer attached; it takes removeAllNodes() to
    // detach it.
    EXPECT_EQ(renderer->getParent(), parent);
    EXPECT_EQ(parent->getNodes()->count(), 1u);
    parent->removeAllNodes();
    EXPECT_EQ(renderer->getParent(), nullptr);
    EXPECT_EQ(parent->getNodes()->count(), 0u);
}

TEST_F(WidgetBaseTest, ChildrenSortByZOrderWithTiesByArrival) {
    Widget* parent = box(100, 100);
    const int zs[] = {1, 0, 1, -1, 0};
    Widget* children[5];
    for (int i = 0; i < 5; ++i) {
        children[i] = box(1, 1);
        parent->addChild(children[i], zs[i]);
    }
    parent->sortAllChildren();
    // Indexes into children: z -1 is child 3, z 0 is children 1 and 4, z 1 is children 0 and 2.
    // Within an equal z the earlier arrival comes first.
    const int order[] = {3, 1, 4, 0, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(parent->getChildren()->objectAtIndex(i), children[order[i]]) << i;
    children[3]->setZOrder(5);
    // The list is put in order by this call, so it has to be repeated after a z order changes.
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren()->lastObject(), children[3]);
}

TEST_F(WidgetBaseTest, PlainNodesAndNullAreRefusedAsChildren) {
    enginetest::LogCapture log;
    // These refusals are logged once per call site. Resetting the flags keeps the counts below
    // independent of tests that ran earlier in the same process.
    engine::resetRefusalOnceFlags();
    Widget* parent = box(100, 100);
    CCNode* plain = CCNode::create();
    parent->addChild(plain);
    parent->addChild(plain, 3);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(plain->getParent(), nullptr);
    // Both overloads refuse the plain node, but they share a single message.
    EXPECT_EQ(log.count("children must be widgets"), 1u);
    parent->addNode(nullptr);
    parent->addNode(nullptr, 1, 2);
    EXPECT_EQ(log.count("Widget::addNode: null node"), 2u);  // two call sites
    EXPECT_EQ(parent->getNodes()->count(), 0u);

    // A widget that has a parent already is not listed twice.
    Widget* child = box(1, 1);
    parent->addChild(child);
    Widget* other = box(1, 1);
    // A refused add must not move the child either: it stays with its first parent and the second
    // one's list stays empty.
    other->addChild(child);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(WidgetBaseTest, DisablingHidesTheWholeSubtreeAndRunsDownWidgetChildrenOnly) {
    RecWidget* parent = RecWidget::create();
    RecWidget* child = RecWidget::create();
    RecWidget* grandchild = RecWidget::create();
    CCNode* renderer = CCNode::create();
    child->addChild(grandchild);
    parent->addChild(child);
    parent->addNode(renderer);
    root_->addChild(parent);
    // Visiting by hand gives each widget one draw, the baseline that must not grow once the tree
    // is disabled.
    parent->visit();
    EXPECT_EQ(grandchild->draws, 1);
    parent->setEnabled(false);
    EXPECT_FALSE(child->isEnabled());
    EXPECT_FALSE(grandchild->isEnabled());
    parent->visit();
    // The child is also visited directly, as skipping the parent alone would not show that the
    // child itself stopped drawing.
    child->visit();
    EXPECT_EQ(parent->draws, 1);
    EXPECT_EQ(child->draws, 1);
    EXPECT_EQ(grandchild->draws, 1);
    // The renderer's own visible flag is not touched; disabling changes widget children only.
    EXPECT_TRUE(renderer->isVisible());
    // Enabling runs downwards like disabling does and never upwards, so the grandchild follows and
    // the parent stays disabled.
    child->setEnabled(true);
    EXPECT_TRUE(grandchild->isEnabled());
    EXPECT_FALSE(parent->isEnabled());
}

TEST_F(WidgetBaseTest, EdgesInTheParentComeFromPositionAnchorAndSize) {
    Widget* widget = box(40, 20, 100, 50);
    widget->setAnchorPoint(CCPoint(0.25f, 0.5f));
    // Left is 100 - 0.25 * 40 = 90 and right is 90 + 40 = 130. Bottom is 50 - 0.5 * 20 = 40 and
    // top is 40 + 20 = 60.
    EXPECT_FLOAT_EQ(widget->getLeftInParent(), 90);
    EXPECT_FLOAT_EQ(widget->getRightInParent(), 130);
    EXPECT_FLOAT_EQ(widget->getBottomInParent(), 40);
    EXPECT_FLOAT_EQ(widget->getTopInParent(), 60);
}

TEST_F(WidgetBaseTest, LayoutParametersAreKeptOnePerKind) {
    Widget* widget = box(1, 1);
    // Null is accepted and stores nothing.
    widget->setLayoutParameter(nullptr);
    EXPECT_EQ(widget->getLayoutParameter(kLayoutParameterLinear), nullptr);
    LinearLayoutParameter* first = LinearLayoutParameter::create();
    LinearLayoutParameter* second = LinearLayoutParameter::create();
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    widget->setLayoutParameter(first);
    widget->setLayoutParameter(relative);
    // Replaces first, which is of the same kind, and leaves the relative parameter in place
    // between them.
    widget->setLayoutParameter(second);
    EXPECT_EQ(widget->getLayoutParameter(kLayoutParameterLinear), second);
    EXPECT_EQ(widget->getLayoutParameter(kLayoutParameterRelative), relative);
    EXPECT_EQ(widget->getLayoutParameter(kLayoutParameterNone), nullptr);
    // A value outside the enum must give null just like the none kind does.
    EXPECT_EQ(widget->getLayoutParameter(static_cast<LayoutParameterType>(7)), nullptr);
}

// ---- cloning ----

TEST_F(WidgetBaseTest, AClonesCopiesPropertiesParametersAndChildrenInOrder) {
    RecWidget* model = RecWidget::create();
    model->ignoreContentAdaptWithSize(false);
    model->setSize(CCSize(60, 30));
    model->setName("model");
    model->setTag(11);
    model->setActionTag(42);
    model->setZOrder(3);
    model->setSizeType(kSizePercent);
    // The model has no running parent, so the percents are only stored: the size stays 60 x 30,
    // and the later setPosition leaves the position percent at (0.1, 0.2).
    model->setSizePercent(CCPoint(0.5f, 0.25f));
    model->setPositionType(kPositionPercent);
    model->setPositionPercent(CCPoint(0.1f, 0.2f));
    model->setPosition(CCPoint(7, 8));
    model->setAnchorPoint(CCPoint(0.2f, 0.8f));
    // Only one axis is changed here and for the flip below, so a copy that mixed up x and y would
    // be noticed.
    model->setScaleX(2);
    model->setRotation(30);
    model->setColor(ccc3(1, 2, 3));
    model->setOpacity(99);
    model->setFlipX(true);
    model->setTouchEnabled(true);
    model->setBright(false);
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setGravity(kLinearGravityBottom);
    linear->setMargin(Margin(1, 2, 3, 4));
    model->setLayoutParameter(linear);
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    relative->setRelativeName("r");
    model->setLayoutParameter(relative);
    const char* names[] = {"first", "second", "third"};
    for (const char* name : names) {
        Widget* child = box(1, 1);
        child->setName(name);
        model->addChild(child);
    }

    // The copy is compared by value, property by property; parameters and children must in
    // addition be different objects from the model's.
    Widget* copy = model->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(dynamic_cast<RecWidget*>(copy), nullptr);
    EXPECT_STREQ(copy->getName(), "model");
    EXPECT_EQ(copy->getTag(), 11);
    EXPECT_EQ(copy->getActionTag(), 42);
    EXPECT_EQ(copy->getZOrder(), 3);
    EXPECT_TRUE(near(copy->getSize(), CCSize(60, 30)));
    EXPECT_FALSE(copy->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(copy->getSizeType(), kSizePercent);
    EXPECT_TRUE(near(copy->getSizePercent(), CCPoint(0.5f, 0.25f)));
    EXPECT_EQ(copy->getPositionType(), kPositionPercent);
    EXPECT_TRUE(near(copy->getPositionPercent(), CCPoint(0.1f, 0.2f)));
    EXPECT_TRUE(near(copy->getPosition(), CCPoint(7, 8)));
    EXPECT_TRUE(near(copy->getAnchorPoint(), CCPoint(0.2f, 0.8f)));
    EXPECT_EQ(copy->getScaleX(), 2);
    EXPECT_EQ(copy->getRotation(), 30);
    EXPECT_TRUE(ccc3BEqual(copy->getColor(), ccc3(1, 2, 3)));
    EXPECT_EQ(copy->getOpacity(), 99);
    EXPECT_TRUE(copy->isFlipX());
    EXPECT_FALSE(copy->isFlipY());
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_FALSE(copy->isBright());

    auto* copiedLinear =
        static_cast<LinearLayoutParameter*>(copy->getLayoutParameter(kLayoutParameterLinear));
    // Stops the test here when the parameter is missing, since the next lines dereference it.
    ASSERT_NE(copiedLinear, nullptr);
    // A shared parameter would let a change to the copy's margin or gravity alter the model as
    // well.
    EXPECT_NE(copiedLinear, linear);
    EXPECT_EQ(copiedLinear->getGravity(), kLinearGravityBottom);
    EXPECT_TRUE(copiedLinear->getMargin().equals(Margin(1, 2, 3, 4)));
    auto* copiedRelative =
        static_cast<RelativeLayoutParameter*>(copy->getLayoutParameter(kLayoutParameterRelative));
    ASSERT_NE(copiedRelative, nullptr);
    EXPECT_NE(copiedRelative, relative);
    EXPECT_STREQ(copiedRelative->getRelativeName(), "r");

    // The count is asserted first because the loop indexes the copied list up to 2.
    ASSERT_EQ(copy->getChildrenCount(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        Widget* child = static_cast<Widget*>(copy->getChildren()->objectAtIndex(i));
        EXPECT_STREQ(child->getName(), names[i]);
        EXPECT_NE(child, model->getChildren()->objectAtIndex(i));
    }
}

TEST_F(WidgetBaseTest, TheAttachedObjectIsRetained) {
    Widget* widget = box(1, 1);
    // adopt takes over the reference that new created instead of adding one, so the count starts
    // at 1 and the numbers below are exact.
    RefPtr<CCObject> object = RefPtr<CCObject>::adopt(new CCObject());
    widget->setAttachedObject(object.get());
    EXPECT_EQ(object->retainCount(), 2u);
    // Setting null releases the widget's reference. The object survives because the test's RefPtr
    // still holds the last one.
    widget->setAttachedObject(nullptr);
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(widget->getAttachedObject(), nullptr);
}

}  // namespace
