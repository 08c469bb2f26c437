// Instant actions: show, hide and the callbacks.
#include <typeinfo>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "tests/scene/ActionTestSupport.h"

using namespace engine;
using actiontest::ActionFixture;

namespace {

// The receiver of callbacks: records each call with the frame it came in.
class Receiver : public CCObject {
public:
    // Both pointers are borrowed: the journal is read at every recorded call and the counter is
    // written by the destructor, so each has to outlive the receiver.
    Receiver(actiontest::ActionJournal* journal, int* destroyed = nullptr)
        : journal_(journal), destroyed_(destroyed) {}
    ~Receiver() override {
        // Counting up instead of setting a flag lets two receivers share one counter: a test that
        // destroys both expects it to read 2.
        if (destroyed_ != nullptr) ++*destroyed_;
    }

    void plain() {
        // The call is recorded before the hook runs, so a hook that removes the running action
        // still finds its own call in the list.
        calls.push_back({"plain", nullptr, nullptr, nullptr, journal_->frame});
        if (onPlain) onPlain();
    }
    void withNode(CCNode* node) { calls.push_back({"node", node, nullptr, nullptr, journal_->frame}); }
    void withData(CCNode* node, void* data) { calls.push_back({"data", node, data, nullptr, journal_->frame}); }
    void withObject(CCObject* object) { calls.push_back({"object", nullptr, nullptr, object, journal_->frame}); }

    // Arguments that a kind of callback does not receive are stored as nullptr. The tests only
    // compare these pointers and never read through them.
    struct Call {
        std::string kind;
        CCNode* node;
        void* data;
        CCObject* object;
        int frame;
    };
    std::vector<Call> calls;
    // Empty unless a test sets it. It runs inside the callback, while the action that made the
    // call is still being stepped.
    std::function<void()> onPlain;

private:
    actiontest::ActionJournal* journal_;
    int* destroyed_;
};

class InstantActionTest : public ActionFixture {
protected:
    // The fixture keeps the owning reference and hands out a plain pointer. Later calls may
    // reallocate the vector, but that moves the handles and not the receivers, so earlier pointers
    // stay valid until TearDown.
    Receiver* receiver() {
        receivers_.push_back(RefPtr<Receiver>::adopt(new Receiver(&journal)));
        return receivers_.back().get();
    }
    void TearDown() override {
        // This drops the fixture's references only. A receiver that a callback action still
        // retains lives on until that action lets go of it.
        receivers_.clear();
        ActionFixture::TearDown();
    }

private:
    std::vector<RefPtr<Receiver>> receivers_;
};

TEST_F(InstantActionTest, InstantBasics) {
    CCNode* n = node();
    // The action from create() belongs to the pool, so the handle takes a reference of its own
    // here. An object made with new is passed to adopt() instead, which takes over the existing
    // reference without adding one.
    RefPtr<CCShow> show(CCShow::create());
    EXPECT_EQ(show->getDuration(), 0.0f);
    // An instant action reports done even before it has been started, as it has no elapsed time to
    // wait for.
    EXPECT_TRUE(show->isDone());
    n->setVisible(false);
    show->startWithTarget(n);
    show->step(0.0f);  // update(1)
    EXPECT_TRUE(n->isVisible());

    RefPtr<CCActionInstant> plain = RefPtr<CCActionInstant>::adopt(new CCActionInstant());
    plain->setTag(5);
    CCFiniteTimeAction* back = plain->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, plain.get());
    // typeid asks for the exact class. A dynamic_cast would also accept a subclass and so prove
    // less.
    EXPECT_EQ(typeid(*back), typeid(CCActionInstant));
    EXPECT_EQ(back->getTag(), 5) << "the reverse is a copy";
}

TEST_F(InstantActionTest, ShowReversedHidesTheTarget) {
    CCNode* n = node();
    n->setVisible(true);
    CCFiniteTimeAction* hide = CCShow::create()->reverse();
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(typeid(*hide), typeid(CCHide));
    run(hide, n);
    // A step of no length is enough: the action has no duration, so its first step applies the
    // change and the manager then drops it.
    step(0.0f);
    EXPECT_FALSE(n->isVisible());
    CCFiniteTimeAction* show = CCHide::create()->reverse();
    EXPECT_EQ(typeid(*show), typeid(CCShow));
    run(show, n);
    step(0.0f);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(running(n), 0u);
}

TEST_F(InstantActionTest, NullSelectorCallsNothingAndStillCompletes) {
    CCNode* n = node();
    Receiver* r = receiver();
    // The two halves of a callback are left out in turn: here a target without a selector, below a
    // selector without a target. Neither may call anything, and neither may stay behind in the
    // manager.
    CCCallFunc* call = CCCallFunc::create(r, nullptr);
    ASSERT_NE(call, nullptr);
    run(call, n);
    run(CCCallFunc::create(nullptr, callfunc_selector(Receiver::plain)), n);
    step(0.1f);
    EXPECT_TRUE(r->calls.empty());
    EXPECT_EQ(running(n), 0u);
}

TEST_F(InstantActionTest, CallbackRunDirectlyFiresAtTheFirstFrame) {
    CCNode* n = node();
    Receiver* r = receiver();
    run(CCCallFunc::create(r, callfunc_selector(Receiver::plain)), n);
    EXPECT_TRUE(r->calls.empty()) << "adding starts it but does not run it";
    step(0.1f);
    ASSERT_EQ(r->calls.size(), 1u);
    // The journal counts frames from 1, so the first step after run() is frame 1.
    EXPECT_EQ(r->calls[0].frame, 1);
    EXPECT_EQ(running(n), 0u);
    step(0.1f);
    EXPECT_EQ(r->calls.size(), 1u);
}

TEST_F(InstantActionTest, CallbackAfterADelayFiresOnceWhenTheDelayEnds) {
    CCNode* n = node();
    Receiver* r = receiver();
    run(CCSequence::create(CCDelayTime::create(1.0f), CCCallFunc::create(r, callfunc_selector(Receiver::plain)),
                           nullptr),
        n);
    for (int i = 0; i < 4; ++i) step(0.25f);  // elapsed 0.75 after the uncounted first frame
    EXPECT_TRUE(r->calls.empty());
    step(0.25f);  // the delay ends
    // The first step counts no time, so five steps of 0.25 give 0, 0.25, 0.5, 0.75 and 1.0. The
    // callback has no duration, which puts the split at 1.0 / 1.0 = 1, and the fifth step is the
    // first to reach it.
    ASSERT_EQ(r->calls.size(), 1u);
    EXPECT_EQ(r->calls[0].frame, 5);
    EXPECT_EQ(running(n), 0u);
    for (int i = 0; i < 4; ++i) step(0.25f);
    EXPECT_EQ(r->calls.size(), 1u);
}

TEST_F(InstantActionTest, CallbackBeforeADelayFiresAtTheFirstUpdate) {
    CCNode* n = node();
    Receiver* r = receiver();
    // The leading callback has no duration, so the split is at 0 and the first update, at t = 0,
    // already reaches it.
    run(CCSequence::create(CCCallFunc::create(r, callfunc_selector(Receiver::plain)), CCDelayTime::create(1.0f),
                           nullptr),
        n);
    step(0.25f);
    ASSERT_EQ(r->calls.size(), 1u);
    EXPECT_EQ(r->calls[0].frame, 1);
    // Six more steps bring the elapsed time to 1.5, past the delay's end at 1.0, which shows that
    // finishing the sequence does not call again.
    for (int i = 0; i < 6; ++i) step(0.25f);
    EXPECT_EQ(r->calls.size(), 1u);
    EXPECT_EQ(running(n), 0u);
}

// A sequence whose second action is done is not run again while the sequence lasts: its
// callback fires once, also where an easing keeps the sequence past its split for many frames.
TEST_F(InstantActionTest, CallbacksInASequenceFireOnceEach) {
    CCNode* n = node();
    Receiver* first = receiver();
    Receiver* second = receiver();
    // Two instant actions give the sequence a tiny duration instead of zero, so it needs one step
    // at t = 0 and a second one to end. The loop goes on for two more to show that nothing fires
    // later.
    run(CCSequence::create(CCCallFunc::create(first, callfunc_selector(Receiver::plain)),
                           CCCallFunc::create(second, callfunc_selector(Receiver::plain)), nullptr),
        n);
    for (int i = 0; i < 4; ++i) step(0.1f);
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(running(n), 0u);

    // Backing out overshoots 1 from about a third of the way on.
    CCNode* m = node();
    Receiver* eased = receiver();
    // The callback sits at split 1, so every eased value above 1 lands in the second half again.
    // The move gets a final update of 1 when the split is passed and not the overshoot, which is
    // why x rests at 10.
    run(CCEaseBackOut::create(CCSequence::create(CCMoveBy::create(1.0f, CCPoint(10.0f, 0.0f)),
                                                 CCCallFunc::create(eased, callfunc_selector(Receiver::plain)),
                                                 nullptr)),
        m);
    // Twelve steps count 1.1 s because the first adds no time, enough to end the one-second
    // easing.
    for (int i = 0; i < 12; ++i) step(0.1f);
    EXPECT_EQ(eased->calls.size(), 1u);
    EXPECT_FLOAT_EQ(m->getPosition().x, 10.0f);
    EXPECT_EQ(running(m), 0u);
}

TEST_F(InstantActionTest, CallbacksPassNodeDataAndObject) {
    CCNode* n = node();
    Receiver* r = receiver();
    Receiver* payload = receiver();
    int data = 7;
    // The actions are stepped in the order they were added, and the indexes into the recorded
    // calls below rely on that.
    run(CCCallFuncN::create(r, callfuncN_selector(Receiver::withNode)), n);
    run(CCCallFuncND::create(r, callfuncND_selector(Receiver::withData), &data), n);
    run(CCCallFuncO::create(r, callfuncO_selector(Receiver::withObject), payload), n);
    step(0.0f);
    ASSERT_EQ(r->calls.size(), 3u);
    EXPECT_EQ(r->calls[0].kind, "node");
    EXPECT_EQ(r->calls[0].node, n);
    EXPECT_EQ(r->calls[1].kind, "data");
    EXPECT_EQ(r->calls[1].node, n);
    EXPECT_EQ(r->calls[1].data, &data);
    EXPECT_EQ(r->calls[2].kind, "object");
    EXPECT_EQ(r->calls[2].object, payload);
}

TEST_F(InstantActionTest, ReverseOfACallFuncNCallsTheSameSelectorOnTheSameTarget) {
    CCNode* n = node();
    Receiver* r = receiver();
    CCCallFuncN* call = CCCallFuncN::create(r, callfuncN_selector(Receiver::withNode));
    call->setTag(3);
    CCFiniteTimeAction* back = call->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, call);
    // An assertion and not an expectation, because the static_cast on the next line is valid only
    // for this exact class.
    ASSERT_EQ(typeid(*back), typeid(CCCallFuncN));
    EXPECT_EQ(static_cast<CCCallFuncN*>(back)->getTargetCallback(), r);
    EXPECT_EQ(back->getTag(), 3);
    run(back, n);
    step(0.0f);
    ASSERT_EQ(r->calls.size(), 1u);
    EXPECT_EQ(r->calls[0].kind, "node");
    EXPECT_EQ(r->calls[0].node, n);
}

TEST_F(InstantActionTest, CopiesKeepTheirSelectorTargetAndArguments) {
    CCNode* n = node();
    Receiver* r = receiver();
    Receiver* payload = receiver();
    int data = 1;
    // copy() gives its caller an owned object, so the handle adopts it. Retaining it as well would
    // leave one reference that nobody releases.
    RefPtr<CCCallFunc> plain = RefPtr<CCCallFunc>::adopt(
        static_cast<CCCallFunc*>(CCCallFunc::create(r, callfunc_selector(Receiver::plain))->copy()));
    RefPtr<CCCallFunc> nd = RefPtr<CCCallFunc>::adopt(static_cast<CCCallFunc*>(
        CCCallFuncND::create(r, callfuncND_selector(Receiver::withData), &data)->copy()));
    RefPtr<CCCallFunc> o = RefPtr<CCCallFunc>::adopt(static_cast<CCCallFunc*>(
        CCCallFuncO::create(r, callfuncO_selector(Receiver::withObject), payload)->copy()));
    // The handles are typed as the base class, so the real class has to be looked up: it shows
    // that each copy was made by its own class and did not end up a plain CCCallFunc.
    EXPECT_EQ(actiontest::dynamicType(*nd), typeid(CCCallFuncND));
    EXPECT_EQ(actiontest::dynamicType(*o), typeid(CCCallFuncO));
    EXPECT_EQ(static_cast<CCCallFuncO*>(o.get())->getObject(), payload);
    for (CCCallFunc* call : {plain.get(), nd.get(), o.get()}) {
        EXPECT_EQ(call->getTargetCallback(), r);
        // A copy has no node until it is started, although it already knows the object it will
        // call.
        EXPECT_EQ(call->getTarget(), nullptr);
        call->startWithTarget(n);
        call->step(0.0f);
    }
    ASSERT_EQ(r->calls.size(), 3u);
    EXPECT_EQ(r->calls[0].kind, "plain");
    EXPECT_EQ(r->calls[1].data, &data);
    EXPECT_EQ(r->calls[2].object, payload);
}

TEST_F(InstantActionTest, SelectorTargetAndObjectLiveAsLongAsTheAction) {
    int destroyed = 0;
    Receiver* r = new Receiver(&journal, &destroyed);
    Receiver* payload = new Receiver(&journal, &destroyed);
    RefPtr<CCCallFuncO> call(CCCallFuncO::create(r, callfuncO_selector(Receiver::withObject), payload));
    // Draining the pool drops its hold on the action and leaves the handle as sole owner. Without
    // this, clearing the handle at the end would not destroy the action.
    enginetest::drainPool();
    // One reference comes from new and one from the action. After the two releases below the
    // action alone keeps both objects alive.
    EXPECT_EQ(r->retainCount(), 2u);
    EXPECT_EQ(payload->retainCount(), 2u);
    r->release();
    payload->release();  // their other owners let go
    EXPECT_EQ(destroyed, 0);
    CCNode* n = node();
    call->startWithTarget(n);
    call->step(0.0f);
    ASSERT_EQ(r->calls.size(), 1u);
    EXPECT_EQ(r->calls[0].object, payload);
    call = nullptr;
    EXPECT_EQ(destroyed, 2);
}

TEST_F(InstantActionTest, SetObjectSwapsReferences) {
    Receiver* r = receiver();
    Receiver* first = receiver();
    Receiver* second = receiver();
    RefPtr<CCCallFuncO> call(CCCallFuncO::create(r, callfuncO_selector(Receiver::withObject), first));
    // The counts are read after the action took the first object, so they stand at 2 for the first
    // and 1 for the second. Swapping gives 1 and 2, and clearing brings the second back to 1.
    const unsigned firstCount = first->retainCount();
    const unsigned secondCount = second->retainCount();
    call->setObject(first);
    EXPECT_EQ(first->retainCount(), firstCount) << "the same object is kept as it is";
    call->setObject(second);
    EXPECT_EQ(first->retainCount(), firstCount - 1);
    EXPECT_EQ(second->retainCount(), secondCount + 1);
    call->setObject(nullptr);
    EXPECT_EQ(second->retainCount(), secondCount);
    EXPECT_EQ(call->getObject(), nullptr);
}

// The class id of the callbacks comes from the type name of CCCallFunc, written out as a
// literal: it must match the name the compiler gives the class.
TEST_F(InstantActionTest, CallbackClassIdComesFromTheCallFuncTypeName) {
    Receiver* r = receiver();
    const long expected = static_cast<long>(typeNameHash(typeid(CCCallFunc).name()));
    CCCallFuncN* n = CCCallFuncN::create(r, nullptr);
    CCCallFuncND* nd = CCCallFuncND::create(r, nullptr, nullptr);
    CCCallFuncO* o = CCCallFuncO::create(r, nullptr, nullptr);
    // Null selectors will do, as nothing is run. All three classes give the same id because it is
    // derived from the base's name and not from their own.
    EXPECT_EQ(n->getClassTypeInfo(), expected);
    EXPECT_EQ(nd->getClassTypeInfo(), expected);
    EXPECT_EQ(o->getClassTypeInfo(), expected);
    // Asking through the interface pointer must reach the same override as asking the object
    // itself.
    EXPECT_EQ(static_cast<TypeInfo*>(o)->getClassTypeInfo(), expected);
}

// A callback that stops every action of its node while a sequence holding it is being
// stepped: the sequence finishes the update it is in (it starts the action after the
// callback), is released after its step without being stopped, and nothing is stepped
// again; the sibling after it is not stepped in that frame.
TEST_F(InstantActionTest, CallbackStoppingItsOwnSequence) {
    CCNode* n = node();
    Receiver* r = receiver();
    actiontest::RecordingAction* after = recorder("after", 1.0f);
    actiontest::RecordingAction* sibling = recorder("sibling", 1.0f);
    // The hook runs from inside the manager's own stepping, so the list of actions changes while
    // it is being walked.
    r->onPlain = [this, n] { manager->removeAllActionsFromTarget(n); };
    // The three actions nest as ((delay, callback), after) with a total of 1.5 s. The elapsed
    // times are 0, 0.25 and 0.5, so the third step reaches the outer split at one third and both
    // the callback and the start of the last action fall into that frame.
    run(CCSequence::create(CCDelayTime::create(0.5f), CCCallFunc::create(r, callfunc_selector(Receiver::plain)),
                           after, nullptr),
        n);
    run(sibling, n);
    step(0.25f);
    step(0.25f);
    step(0.25f);  // the delay ends at 0.5: the callback fires and removes everything
    ASSERT_EQ(r->calls.size(), 1u);
    EXPECT_EQ(running(n), 0u);
    EXPECT_EQ(journal.count("after", "start"), 1);
    EXPECT_EQ(journal.count("after", "stop"), 0);
    // The last event of the sibling is from frame 2: it was not stepped in frame 3, and its
    // removal did not send it a stop either.
    EXPECT_EQ(journal.of("sibling").back().frame, 2);
    // The number of events is frozen here, so that one more step can show that no removed action
    // is still being driven.
    const size_t events = journal.events.size();
    step(0.25f);
    EXPECT_EQ(journal.events.size(), events);
}

}  // namespace
