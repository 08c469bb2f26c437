// The host layer through the real dispatcher: who claims a touch, where its moves and end go,
// several fingers, a host that leaves the scene with a touch held, and the lookups by
// relative name and action tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/layers/CCLayer.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/UIHelper.h"
#include "tests/extensions/widgets/WidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using widgetstest::ListenerEvent;
using widgetstest::ListenerRecorder;

namespace {

// A one-by-one layer behind the hosts (priority 1) that claims every touch it is offered.
class LowerLayer : public CCLayer {
public:
    // Touch mode and priority are set before touches are enabled, so the layer does not start
    // listening with other values. The layer is handed out autoreleased, and the scene node it is
    // added to then keeps it alive.
    static LowerLayer* create() {
        auto* layer = new LowerLayer();
        layer->init();
        layer->autorelease();
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchPriority(1);
        layer->setTouchEnabled(true);
        return layer;
    }
    // Returning true claims the touch, which is what brings its end back to this layer. The two
    // counters are separate so that a test can tell a touch that began here from one that also
    // ended here.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++began;
        return true;
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class TouchGroupTest : public widgetstest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        group_ = host();
    }
    // A touch-enabled widget listened to by the recorder.
    Widget* listened(float w, float h, float x, float y) {
        Widget* widget = box(w, h, x, y, true);
        recorder_.listenTo(widget);
        return widget;
    }
    // Only the touch events of one widget, in order, so one recorder can serve several widgets in
    // a test.
    std::vector<int> events(Widget* widget) const { return recorder_.of(ListenerEvent::Touch, widget); }

    TouchGroup* group_ = nullptr;
    ListenerRecorder recorder_;
};

const std::vector<int> kNone;
// A press without any move in between: a tap leaves exactly these two events on the widget that
// takes it.
const std::vector<int> kTap = {kTouchEventBegan, kTouchEventEnded};

// The first box covers 0 to 100 on both axes and the second 30 to 130, so (70, 70) lies in both
// and only their order can decide.
TEST_F(TouchGroupTest, TheLaterOfTwoOverlappingSiblingsTakesTheTouch) {
    Widget* first = listened(100, 100, 50, 50);
    Widget* second = listened(100, 100, 80, 80);
    group_->addWidget(first);
    group_->addWidget(second);
    touches_.tap(70, 70);
    EXPECT_EQ(events(first), kNone);
    EXPECT_EQ(events(second), kTap);

    // Drawn order counts, not insertion: raise the first above the second.
    recorder_.clear();
    first->setZOrder(1);
    // No frame runs between the change of z-order and the touch, so the children are sorted by
    // hand. The search for the touched widget depends on that sorted order.
    group_->getRootWidget()->sortAllChildren();
    touches_.tap(70, 70);
    EXPECT_EQ(events(first), kTap);
    EXPECT_EQ(events(second), kNone);
}

TEST_F(TouchGroupTest, AChildInsideATouchEnabledParentTakesTheTouchAlone) {
    Widget* parent = listened(200, 200, 100, 100);  // (0..200)²
    Widget* child = listened(50, 50, 0, 0);         // at the parent's origin: (75..125)²
    parent->addChild(child);
    group_->addWidget(parent);
    // This point is inside the parent too, and the parent is enabled for touches. Still the whole
    // sequence goes to the child alone, with nothing passed up to the parent's listener.
    touches_.began(100, 100);
    touches_.moved(101, 101);
    touches_.ended(101, 101);
    EXPECT_EQ(events(parent), kNone);
    EXPECT_EQ(events(child), (std::vector<int>{kTouchEventBegan, kTouchEventMoved, kTouchEventEnded}));
    // Outside the child the parent gets it.
    recorder_.clear();
    touches_.tap(20, 20);
    EXPECT_EQ(events(parent), kTap);
    EXPECT_EQ(events(child), kNone);
}

TEST_F(TouchGroupTest, ATouchOnNoWidgetGoesOnToLowerDelegates) {
    LowerLayer* lower = LowerLayer::create();
    root_->addChild(lower);
    Widget* widget = listened(50, 50, 100, 100);
    // This box covers 0 to 300 on both axes, the point (10, 10) included. As it is not enabled for
    // touches it must not claim them, so the touch has to fall through to the layer below.
    Widget* untouchable = box(300, 300, 150, 150);
    group_->addWidget(untouchable);
    group_->addWidget(widget);
    CCTouch touch;
    touch.setTouchInfo(0, 10, 10);
    // Asks the host directly first, then sends the same point through the dispatcher: the refusal
    // is what lets the lower layer have the touch.
    EXPECT_FALSE(group_->ccTouchBegan(&touch, nullptr));
    touches_.tap(10, 10);
    EXPECT_EQ(lower->began, 1);
    EXPECT_EQ(lower->ended, 1);
    touches_.tap(100, 100);
    EXPECT_EQ(lower->began, 1);
    EXPECT_EQ(events(widget), kTap);
}

TEST_F(TouchGroupTest, ASecondFingerAddsAWidgetAndTheFirstEndEndsBoth) {
    Widget* a = listened(50, 50, 50, 50);
    Widget* b = listened(50, 50, 200, 50);
    group_->addWidget(a);
    group_->addWidget(b);
    touches_.began(50, 50, 0);
    touches_.began(200, 50, 1);
    ASSERT_EQ(group_->getSelectedWidgets()->count(), 2u);
    EXPECT_EQ(group_->getSelectedWidgets()->objectAtIndex(0), a);
    // The host sends moves to all the widgets it holds, whichever finger made them. So the first
    // widget also gets a moved event, for a point far outside its own box.
    touches_.moved(201, 50, 1);
    EXPECT_EQ(events(a), (std::vector<int>{kTouchEventBegan, kTouchEventMoved}));
    EXPECT_EQ(events(b), (std::vector<int>{kTouchEventBegan, kTouchEventMoved}));
    // The end itself is at (50, 50), inside the first widget, which is cancelled all the same.
    // What counts is where the last move was, and that was inside the second widget only.
    touches_.ended(50, 50, 0);
    EXPECT_EQ(group_->getSelectedWidgets()->count(), 0u);
    EXPECT_EQ(events(a).back(), kTouchEventCanceled);  // moved to (201, 50): outside a
    EXPECT_EQ(events(b).back(), kTouchEventEnded);
    // The second finger's own end finds nothing left.
    recorder_.clear();
    touches_.ended(201, 50, 1);
    EXPECT_TRUE(recorder_.events.empty());
}

TEST_F(TouchGroupTest, ANewTouchIsClaimedWhileAWidgetIsHeld) {
    LowerLayer* lower = LowerLayer::create();
    root_->addChild(lower);
    Widget* widget = listened(50, 50, 50, 50);
    group_->addWidget(widget);
    touches_.began(50, 50, 0);
    // As long as something is held, the host claims each further touch, even one on empty ground,
    // and so keeps it from the layers below.
    touches_.began(300, 300, 1);  // on no widget, yet claimed
    EXPECT_EQ(lower->began, 0);
    touches_.moved(60, 50, 1);
    EXPECT_EQ(events(widget), (std::vector<int>{kTouchEventBegan, kTouchEventMoved}));
    // The second finger has joined the press without adding a widget, so the list still holds just
    // the first one.
    EXPECT_EQ(group_->getSelectedWidgets()->count(), 1u);
}

TEST_F(TouchGroupTest, ClearKeepsTheRoot) {
    Widget* root = group_->getRootWidget();
    group_->addWidget(box(10, 10));
    group_->addWidget(box(10, 10));
    // The widgets go, but the root stays the same object with the same parent. The tap at the end
    // shows that a widget added afterwards is found and touched as before.
    group_->clear();
    EXPECT_EQ(group_->getRootWidget(), root);
    EXPECT_EQ(root->getParent(), group_);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    Widget* widget = listened(50, 50, 50, 50);
    group_->addWidget(widget);
    touches_.tap(50, 50);
    EXPECT_EQ(events(widget), kTap);
}

// The host leaves the scene while a press is held: the widget is cancelled, and after the
// host comes back only new touches count.
TEST_F(TouchGroupTest, LeavingTheSceneCancelsWhatIsHeld) {
    LowerLayer* lower = LowerLayer::create();
    root_->addChild(lower);
    ImageView* image = ImageView::create();
    image->ignoreContentAdaptWithSize(false);
    image->setSize(CCSize(50, 50));
    image->setPosition(CCPoint(50, 50));
    image->setTouchEnabled(true);
    recorder_.listenTo(image);
    Widget* other = listened(50, 50, 200, 50);
    group_->addWidget(image);
    group_->addWidget(other);

    touches_.began(50, 50, 0);
    ASSERT_TRUE(image->isFocused());
    // Removing the host gives up its parent's reference. This one keeps it alive for the checks
    // that follow and until it is added to the scene again.
    RefPtr<TouchGroup> keep(group_);
    group_->removeFromParent();
    EXPECT_EQ(events(image), (std::vector<int>{kTouchEventBegan, kTouchEventCanceled}));
    EXPECT_FALSE(image->isFocused());
    EXPECT_EQ(group_->getSelectedWidgets()->count(), 0u);

    root_->addChild(group_);
    recorder_.clear();
    CCTouch nowhere;
    nowhere.setTouchInfo(5, 300, 300);
    // A host that still held a widget would claim this touch although it lies on nothing. The
    // refusal shows that leaving the scene has really emptied its list.
    EXPECT_FALSE(group_->ccTouchBegan(&nowhere, nullptr));
    touches_.began(300, 300, 1);
    EXPECT_EQ(lower->began, 1);
    touches_.ended(300, 300, 1);
    touches_.tap(200, 50, 2);
    EXPECT_EQ(events(other), kTap);
    EXPECT_EQ(events(image), kNone);
    // The first finger's late end reaches nobody.
    touches_.ended(50, 50, 0);
    // The two events are the began and ended of the tap on the other widget. The late end of the
    // first finger adds nothing, neither here nor to the lower layer, which never claimed that
    // finger.
    EXPECT_TRUE(recorder_.of(ListenerEvent::Touch).size() == 2u);
    EXPECT_EQ(lower->ended, 1);
}

// Leaving the scene sends a cancel only to held widgets. With none held the listener must hear
// nothing, and the host must take touches again once it is back.
TEST_F(TouchGroupTest, LeavingWithNothingHeldChangesNothing) {
    Widget* widget = listened(50, 50, 50, 50);
    group_->addWidget(widget);
    RefPtr<TouchGroup> keep(group_);
    group_->removeFromParent();
    EXPECT_TRUE(recorder_.events.empty());
    root_->addChild(group_);
    touches_.tap(50, 50);
    EXPECT_EQ(events(widget), kTap);
}

// ---- lookups ----

TEST_F(TouchGroupTest, RelativeNamesAreSearchedAmongDirectChildrenOnly) {
    Widget* root = box(100, 100);
    Widget* plain = box(1, 1);  // no relative parameter
    Widget* unnamed = box(1, 1);
    unnamed->setLayoutParameter(RelativeLayoutParameter::create());
    Widget* named = box(1, 1);
    RelativeLayoutParameter* parameter = RelativeLayoutParameter::create();
    parameter->setRelativeName("target");
    named->setLayoutParameter(parameter);
    Widget* deep = box(1, 1);
    RelativeLayoutParameter* deepParameter = RelativeLayoutParameter::create();
    deepParameter->setRelativeName("deep");
    deep->setLayoutParameter(deepParameter);
    named->addChild(deep);
    root->addChild(plain);
    root->addChild(unnamed);
    root->addChild(named);
    EXPECT_EQ(UIHelper::seekWidgetByRelativeName(root, "target"), named);
    // An empty name finds the widget whose relative parameter was never given a name. The first
    // child has no such parameter at all and is passed over instead of being taken as a match.
    EXPECT_EQ(UIHelper::seekWidgetByRelativeName(root, ""), unnamed);
    // This name does exist, one level further down under "target", but the search does not go into
    // the children's own children.
    EXPECT_EQ(UIHelper::seekWidgetByRelativeName(root, "deep"), nullptr);
    EXPECT_EQ(UIHelper::seekWidgetByRelativeName(nullptr, "target"), nullptr);
}

TEST_F(TouchGroupTest, ActionTagsAreSearchedDepthFirstParentFirst) {
    Widget* root = box(1, 1);
    Widget* a = box(1, 1);
    Widget* a1 = box(1, 1);
    Widget* b = box(1, 1);
    a->setActionTag(5);
    a1->setActionTag(7);
    b->setActionTag(7);
    a->addChild(a1);
    root->addChild(a);
    root->addChild(b);
    // The root is tested before its children, and a tag that was never set is 0, so the search
    // ends at once with the root itself.
    EXPECT_EQ(UIHelper::seekActionWidgetByActionTag(root, 0), root);
    // Two widgets carry tag 7. The whole branch below the first child is searched before the
    // second child is looked at, so the deeper widget wins.
    EXPECT_EQ(UIHelper::seekActionWidgetByActionTag(root, 7), a1);
    EXPECT_EQ(UIHelper::seekActionWidgetByActionTag(root, 5), a);
    EXPECT_EQ(UIHelper::seekActionWidgetByActionTag(root, 9), nullptr);
    EXPECT_EQ(UIHelper::seekActionWidgetByActionTag(nullptr, 0), nullptr);
}

}  // namespace
