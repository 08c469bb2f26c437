// The control base: target-action registration and sending, the state flags, touch
// registration and hit testing, and the rectangle union.
#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "engine/touch/CCTouchHandler.h"
#include "extensions/controls/CCControl.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/controls/ControlsTestSupport.h"

using namespace engine;
using namespace engine::extension;
using controlstest::ControlRecorder;
using controlstest::Journal;

namespace {

// Exposes the number of lists in the dispatch table.
class ProbeControl : public CCControl {
public:
    // With false the control is built but init() is not run, which lets StatesAndFlags look at the
    // values a bare constructor leaves. The returned pointer takes over the reference made by new.
    static RefPtr<ProbeControl> make(bool initialise = true) {
        auto control = RefPtr<ProbeControl>::adopt(new ProbeControl());
        if (initialise) control->init();
        return control;
    }
    // Reads the table directly and counts a missing table as 0. Going through
    // dispatchListForControlEvent would change the number, since looking a list up also creates
    // it.
    unsigned int listCount() const { return m_pDispatchTable ? m_pDispatchTable->count() : 0; }
    int layouts = 0;
    // Counts the calls instead of laying anything out. The count runs from construction, so a test
    // notes the value before its own steps and compares the difference.
    void needsLayout() override { ++layouts; }
};

class ControlTest : public scenetest::SceneTest {};

// Calls through this selector are recorded in a recorder's events and calls through onOther in its
// others, so a test can tell which action of one target ran.
SEL_CCControlHandler onEvent() { return cccontrol_selector(ControlRecorder::onEvent); }
SEL_CCControlHandler onOther() { return cccontrol_selector(ControlRecorder::onOther); }

TEST_F(ControlTest, SendsEachBitOfAMaskInAscendingOrderWithTheSingleBit) {
    auto control = ProbeControl::make();
    RefPtr<ControlRecorder> up = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    RefPtr<ControlRecorder> down = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    // One journal is shared by both recorders, because the separate event lists could not show
    // which target ran first.
    Journal order;
    up->hook = [&](int e) { order.push_back("up" + std::to_string(e)); };
    down->hook = [&](int e) { order.push_back("down" + std::to_string(e)); };
    // Registered up first: the lower bit still runs first.
    control->addTargetWithActionForControlEvents(up.get(), onEvent(), CCControlEventTouchUpInside);
    control->addTargetWithActionForControlEvents(down.get(), onEvent(), CCControlEventTouchDown);
    // The mask is 1 | 32. Bit 1 is sent first and reaches down, then bit 32 reaches up, although
    // up was registered earlier.
    control->sendActionsForControlEvents(CCControlEventTouchDown | CCControlEventTouchUpInside);
    EXPECT_EQ(order, (Journal{"down1", "up32"}));
    // The action is handed the control itself as the sender, and just once, as down is registered
    // for one bit.
    EXPECT_EQ(down->senders, std::vector<CCObject*>{control.get()});
}

TEST_F(ControlTest, APairForSeveralBitsReceivesEachBitNeverTheMask) {
    auto control = ProbeControl::make();
    auto target = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    // One call files the pair under three separate events, so it later answers to each of them on
    // its own.
    control->addTargetWithActionForControlEvents(target.get(), onEvent(), 1 | 2 | 4);
    // The mask 15 is split into 1, 2, 4 and 8. The first three each call the target with their own
    // bit, and 8 finds no pair.
    control->sendActionsForControlEvents(1 | 2 | 4 | 8);
    EXPECT_EQ(target->events, (std::vector<int>{1, 2, 4}));
}

// Each row works on a fresh control and two fresh recorders: act changes the registrations, one
// send follows, and the recorded calls are compared. An empty expected list means that the action
// must not run.
TEST_F(ControlTest, RegistrationTable) {
    struct Case {
        const char* name;
        std::function<void(CCControl*, ControlRecorder*, ControlRecorder*)> act;
        int send;
        std::vector<int> a;  // events seen by a's onEvent
        std::vector<int> b;  // events seen by b's onEvent
        std::vector<int> aOther;
    };
    const std::vector<Case> cases = {
        {"the same pair twice is called twice",
         [](CCControl* c, ControlRecorder* a, ControlRecorder*) {
             // Registration does not look for an equal pair, so two entries stand in the list and
             // one send of event 1 calls the action twice.
             c->addTargetWithActionForControlEvents(a, onEvent(), 1);
             c->addTargetWithActionForControlEvents(a, onEvent(), 1);
         },
         1, {1, 1}, {}, {}},
        {"bit 256 is accepted",
         [](CCControl* c, ControlRecorder* a, ControlRecorder*) {
             c->addTargetWithActionForControlEvents(a, onEvent(), 256);
         },
         256, {256}, {}, {}},
        {"bits above 256 take no part",
         [](CCControl* c, ControlRecorder* a, ControlRecorder*) {
             // The high bit is in both the registration and the send, so a call with 512 would
             // show up in the events. Only the call for bit 1 is expected.
             c->addTargetWithActionForControlEvents(a, onEvent(), 512 | 1);
         },
         512 | 1, {1}, {}, {}},
        {"null target and action empty every list",
         [](CCControl* c, ControlRecorder* a, ControlRecorder* b) {
             // The pairs are spread over four events, including the lowest and the highest bit.
             // The mask 0x1FF covers the nine bits from 1 to 256, so the removal and the send that
             // follows both reach all of these lists.
             c->addTargetWithActionForControlEvents(a, onEvent(), 1 | 32 | 256);
             c->addTargetWithActionForControlEvents(b, onEvent(), 128);
             c->removeTargetWithActionForControlEvents(nullptr, nullptr, 0x1FF);
         },
         0x1FF, {}, {}, {}},
        {"a target with a null action drops all its pairs, consecutive ones too",
         [](CCControl* c, ControlRecorder* a, ControlRecorder* b) {
             // The order b, a, a, b puts the two pairs of a side by side. A removal that stepped
             // forward after erasing an entry would jump over the second one, and onOther would
             // still be called.
             c->addTargetWithActionForControlEvents(b, onEvent(), 1);
             c->addTargetWithActionForControlEvents(a, onEvent(), 1);
             c->addTargetWithActionForControlEvents(a, onOther(), 1);
             c->addTargetWithActionForControlEvents(b, onEvent(), 1);
             c->removeTargetWithActionForControlEvents(a, nullptr, 1);
         },
         1, {}, {1, 1}, {}},
        {"an action with a null target drops that action of every target",
         [](CCControl* c, ControlRecorder* a, ControlRecorder* b) {
             // Of the three pairs only a with onOther survives, so the send of 2 shows up in a's
             // others and in neither events list.
             c->addTargetWithActionForControlEvents(a, onEvent(), 2);
             c->addTargetWithActionForControlEvents(a, onOther(), 2);
             c->addTargetWithActionForControlEvents(b, onEvent(), 2);
             c->removeTargetWithActionForControlEvents(nullptr, onEvent(), 2);
         },
         2, {}, {}, {2}},
        {"removal looks only at the masked bits",
         [](CCControl* c, ControlRecorder* a, ControlRecorder*) {
             // The pair is filed under 1 and 2 but removed with the mask 2, so sending 3 still
             // delivers event 1.
             c->addTargetWithActionForControlEvents(a, onEvent(), 1 | 2);
             c->removeTargetWithActionForControlEvents(a, onEvent(), 2);
         },
         1 | 2, {1}, {}, {}},
        {"a pair with a null action is skipped",
         [](CCControl* c, ControlRecorder* a, ControlRecorder*) {
             // The two incomplete pairs come first on purpose: they must neither be called nor
             // keep the complete pair behind them from running.
             c->addTargetWithActionForControlEvents(a, nullptr, 1);
             c->addTargetWithActionForControlEvents(nullptr, onEvent(), 1);
             c->addTargetWithActionForControlEvents(a, onEvent(), 1);
         },
         1, {1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = ProbeControl::make();
        auto a = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
        auto b = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
        // The recorders are held by this loop body, since the control takes no reference to its
        // targets and they have to be alive for the send.
        c.act(control.get(), a.get(), b.get());
        control->sendActionsForControlEvents(c.send);
        EXPECT_EQ(a->events, c.a);
        EXPECT_EQ(b->events, c.b);
        EXPECT_EQ(a->others, c.aOther);
    }
}

TEST_F(ControlTest, TargetsAreNotRetainedAndEveryLookupLeavesAList) {
    auto control = ProbeControl::make();
    auto target = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    // The count is taken before registering so that the comparison does not depend on its actual
    // value. As the control adds no reference, a target has to be removed or outlive the sends.
    const unsigned int before = target->retainCount();
    control->addTargetWithActionForControlEvents(target.get(), onEvent(), 1 | 2);
    EXPECT_EQ(target->retainCount(), before);
    EXPECT_EQ(control->listCount(), 2u);
    // Nothing is registered for 4, yet the lookup made by the send creates an empty list, which
    // takes the count from 2 to 3.
    control->sendActionsForControlEvents(4);
    EXPECT_EQ(control->listCount(), 3u);
    // Removing from event 8, which has no pairs, also creates its list: the count becomes 4.
    control->removeTargetWithActionForControlEvents(target.get(), onEvent(), 8);
    EXPECT_EQ(control->listCount(), 4u);
    // The first lookup of 16 creates the list and the second returns the same one, so the two
    // lookups raise the count by one, to 5.
    CCArray* list = control->dispatchListForControlEvent(16);
    EXPECT_EQ(control->dispatchListForControlEvent(16), list);
    EXPECT_EQ(control->listCount(), 5u);
}

// Changes made by the actions while a send runs.
TEST_F(ControlTest, AnActionRemovingItselfAndTheNextPairStopsTheNext) {
    auto control = ProbeControl::make();
    auto a = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    auto b = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    // Runs in the middle of the send and empties the list for event 1, taking out both the pair
    // being called and the one waiting behind it.
    a->hook = [&](int) { control->removeTargetWithActionForControlEvents(nullptr, nullptr, 1); };
    control->addTargetWithActionForControlEvents(a.get(), onEvent(), 1);
    control->addTargetWithActionForControlEvents(b.get(), onEvent(), 1);
    // a was registered first and so runs first. By the time it returns, the pair of b is gone, and
    // the send must not call it from an earlier copy of the list.
    control->sendActionsForControlEvents(1);
    EXPECT_EQ(a->events, std::vector<int>{1});
    EXPECT_TRUE(b->events.empty());
    EXPECT_EQ(control->dispatchListForControlEvent(1)->count(), 0u);
}

TEST_F(ControlTest, APairAddedDuringASendRunsFromTheNextSendOn) {
    auto control = ProbeControl::make();
    auto a = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    auto b = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    // Limits the hook to one registration. Without the flag the second send would register b a
    // second time.
    bool added = false;
    a->hook = [&](int) {
        if (!added) control->addTargetWithActionForControlEvents(b.get(), onEvent(), 1);
        added = true;
    };
    control->addTargetWithActionForControlEvents(a.get(), onEvent(), 1);
    // The pair of b enters the list while a is being called, but this send covers only the pairs
    // that were there when it began.
    control->sendActionsForControlEvents(1);
    EXPECT_TRUE(b->events.empty());
    control->sendActionsForControlEvents(1);
    EXPECT_EQ(b->events, std::vector<int>{1});
    EXPECT_EQ(a->events, (std::vector<int>{1, 1}));
}

TEST_F(ControlTest, AnActionDroppingTheLastReferenceToTheControlFinishesTheSend) {
    // A plain pointer is used because the hook has to give up the single reference made by new. A
    // RefPtr would release it a second time.
    CCControl* control = new ProbeControl();
    control->init();
    auto a = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    auto b = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
    // The release happens only for event 1. The hook runs again for event 2, where another release
    // would drop a reference that the test does not own.
    a->hook = [&](int event) {
        if (event == 1) control->release();
    };
    control->addTargetWithActionForControlEvents(a.get(), onEvent(), 1 | 2);
    control->addTargetWithActionForControlEvents(b.get(), onEvent(), 1);
    // Taken once the control and both recorders exist, so a lower number after the send means that
    // the control has gone.
    const int64_t live = CCObject::liveObjectCount();
    // While this runs, the send has to hold the control itself: after the release in a's first
    // call, b is still due for event 1 and a for event 2. Once it returns the pointer is dead, so
    // the checks below read only the recorders and the global count.
    control->sendActionsForControlEvents(1 | 2);
    // The rest of the send still ran on the living control; then it went.
    EXPECT_EQ(a->events, (std::vector<int>{1, 2}));
    EXPECT_EQ(b->events, std::vector<int>{1});
    // Asks for fewer objects, not for one fewer, because objects owned by the control can go
    // together with it.
    EXPECT_LT(CCObject::liveObjectCount(), live);
}

TEST_F(ControlTest, StatesAndFlags) {
    // Without init() the state is already normal while the enabled flag is still false, so the two
    // do not agree yet.
    auto raw = ProbeControl::make(false);
    EXPECT_EQ(raw->getState(), CCControlStateNormal);
    EXPECT_FALSE(raw->isEnabled());

    auto control = ProbeControl::make();
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(control->isSelected());
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(control->getTouchPriority(), 1);
    const int layouts = control->layouts;
    // Disabling wins over the other flags: selecting and highlighting afterwards store their flags
    // but leave the state disabled.
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), CCControlStateDisabled);
    control->setSelected(true);
    EXPECT_EQ(control->getState(), CCControlStateDisabled);
    control->setHighlighted(true);
    EXPECT_EQ(control->getState(), CCControlStateDisabled);
    // Enabling puts the state back to normal even though the selected and highlighted flags are
    // both still set. The state is not worked out from them here.
    control->setEnabled(true);
    EXPECT_EQ(control->getState(), CCControlStateNormal);
    EXPECT_TRUE(control->isSelected());
    EXPECT_TRUE(control->isHighlighted());
    // Each of the four setter calls above asks for a layout once, whether or not it changed the
    // state.
    EXPECT_EQ(control->layouts, layouts + 4);
}

TEST_F(ControlTest, OpacityModifyFlagReachesTheColouredChildren) {
    auto control = ProbeControl::make();
    CCNodeRGBA* child = CCNodeRGBA::create();
    control->addChild(child);
    // A plain node has no such flag, so passing the flag on must step over this child.
    control->addChild(CCNode::create());
    control->setOpacityModifyRGB(true);
    EXPECT_TRUE(control->isOpacityModifyRGB());
    // CCNodeRGBA keeps no flag of its own; the call reaching it is what matters, so use a
    // control (which does keep one) as the coloured child too.
    auto inner = ProbeControl::make();
    control->addChild(inner.get());
    // The control's flag was already true when inner was added, so it goes to false and back to
    // true to make the setter run again with the new child in place.
    control->setOpacityModifyRGB(false);
    control->setOpacityModifyRGB(true);
    EXPECT_TRUE(inner->isOpacityModifyRGB());
}

TEST_F(ControlTest, TouchInsideCountsTheEdgesAndNeedsAParent) {
    controlstest::TouchDriver driver;
    auto parent = scenetest::newNode();
    parent->setPosition(CCPoint(100, 100));
    auto control = ProbeControl::make();
    // With the anchor respected and set to (0, 0), the lower left corner lies at 100 + 10 = 110 on
    // both axes, so the control covers x 110 to 150 and y 110 to 130.
    control->ignoreAnchorPointForPosition(false);
    control->setAnchorPoint(CCPoint(0, 0));
    control->setContentSize(CCSize(40, 20));
    control->setPosition(CCPoint(10, 10));

    RefPtr<CCTouch> touch = RefPtr<CCTouch>::adopt(new CCTouch());
    enginetest::LogCapture log;
    // This very point counts as inside once the parent is there, so the refusal here comes from
    // the missing parent alone.
    touch->setTouchInfo(0, 110, 110);
    EXPECT_FALSE(control->isTouchInside(touch.get()));
    EXPECT_TRUE(log.contains("refused: a control without a parent"));

    parent->addChild(control.get());
    struct Row {
        float x, y;
        bool inside;
    };
    // The first two rows are opposite corners and lie exactly on the edges. The other three are
    // half a point beyond the right, left and top edges.
    for (const Row& r : {Row{110, 110, true}, Row{150, 130, true}, Row{150.5f, 130, false}, Row{109.5f, 115, false},
                         Row{130, 130.5f, false}}) {
        touch->setTouchInfo(0, r.x, r.y);
        EXPECT_EQ(control->isTouchInside(touch.get()), r.inside) << r.x << "," << r.y;
    }
    // Measured from the control's corner: 120 - 110 = 10 and 115 - 110 = 5.
    touch->setTouchInfo(0, 120, 115);
    EXPECT_TRUE(control->getTouchLocation(touch.get()).equals(CCPoint(10, 5)));
}

TEST_F(ControlTest, RegistersAsASwallowingTargetedDelegateAtItsPriority) {
    auto root = scenetest::newNode();
    auto control = ProbeControl::make();
    // Set before the node enters, so the registration is made by onEnter and undone by onExit.
    control->setTouchEnabled(true);
    root->addChild(control.get());
    root->onEnter();
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    // The cast is not checked at run time. It holds because the control registers as a targeted
    // delegate, which is also what makes the swallow flag available.
    auto* handler = static_cast<CCTargetedTouchHandler*>(dispatcher->findHandler(control.get()));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), 1);
    EXPECT_TRUE(handler->isSwallowsTouches());
    root->onExit();
    EXPECT_EQ(dispatcher->findHandler(control.get()), nullptr);
}

TEST_F(ControlTest, VisibleParents) {
    auto a = scenetest::newNode();
    auto b = scenetest::newNode();
    auto control = ProbeControl::make();
    // With no parent there is nothing to hide the control, so the answer is true.
    EXPECT_TRUE(control->hasVisibleParents());
    a->addChild(b.get());
    b->addChild(control.get());
    EXPECT_TRUE(control->hasVisibleParents());
    // a is the grandparent and b stays visible, so the answer can only turn false if the whole
    // chain is walked.
    a->setVisible(false);
    EXPECT_FALSE(control->hasVisibleParents());
    a->setVisible(true);
    control->setVisible(false);  // its own flag is not an ancestor's
    EXPECT_TRUE(control->hasVisibleParents());
}

TEST_F(ControlTest, RectUnion) {
    struct Row {
        CCRect a, b, expected;
    };
    // An empty rectangle is not ignored: its origin still counts as a point. In the first row (0,
    // 0) pulls the union down to 0 to 15 on both axes. In the third, x runs from 1 to max(4, 7) =
    // 7 and y from 1 to max(6, 3) = 6, giving 6 x 5.
    for (const Row& r : {Row{CCRect(10, 10, 5, 5), CCRect(0, 0, 0, 0), CCRect(0, 0, 15, 15)},
                         Row{CCRect(0, 0, 0, 0), CCRect(-4, 3, 2, 2), CCRect(-4, 0, 4, 5)},
                         Row{CCRect(1, 2, 3, 4), CCRect(2, 1, 5, 2), CCRect(1, 1, 6, 5)},
                         Row{CCRect(-10, -10, 5, 5), CCRect(20, 20, 5, 5), CCRect(-10, -10, 35, 35)}}) {
        // Both orders are compared, as the result must not depend on which rectangle comes first.
        EXPECT_TRUE(CCRectUnion(r.a, r.b).equals(r.expected));
        EXPECT_TRUE(CCRectUnion(r.b, r.a).equals(r.expected));
    }
}

}  // namespace
