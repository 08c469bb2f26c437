/*
 * Drives a CCTouchDispatcher with hand-made touches and checks who is called, in what order and
 * with which touches. Recorders registered as targeted or standard delegates write their callbacks
 * to one shared journal, which each test compares with the expected lines. A claim made in the
 * began phase decides which targeted delegates get the later phases, so tests on claims send began
 * first and often clear the journal before the next phase. Another group changes registrations
 * from inside a began callback, then checks both what that dispatch delivered and what is
 * registered afterwards. The rest covers reference counts, switched-off events, empty sets and the
 * delegate defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCSet.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "engine/touch/CCTouchHandler.h"
#include "tests/runtime/TouchTestSupport.h"
#include "tests/support/TestSupport.h"

using engine::CCSet;
using engine::CCTouch;
using engine::CCTouchDispatcher;
using touchtest::Journal;
using touchtest::Recorder;

namespace {

enum Kind { kBegan, kMoved, kEnded, kCancelled };

// Owns one reference to the dispatcher, to each touch and to each recorder in the list. The
// journal is a plain member, so it is still alive when TearDown releases the recorders that hold a
// pointer to it.
class TouchDispatcherTest : public testing::Test {
protected:
    void SetUp() override {
        dispatcher = new CCTouchDispatcher();
        ASSERT_TRUE(dispatcher->init());
        for (int i = 0; i < 3; ++i) {
            touches[i] = new CCTouch();
            // The id equals the array index, so the numbers in journal lines are also slot
            // numbers: slot 2 has id 2 and lies at (20, 40).
            touches[i]->setTouchInfo(i, 10.0f * i, 20.0f * i);
        }
    }
    void TearDown() override {
        // Gives up the fixture's reference only. A recorder that is still registered lives on,
        // because its handler holds a reference of its own.
        for (Recorder* r : recorders) r->release();
        dispatcher->release();
        for (CCTouch* t : touches) t->release();
        // Frees what is still waiting in the autorelease pool, so nothing carries over into the
        // next test.
        enginetest::drainPool();
    }

    // A recorder owned by the fixture.
    Recorder* make(const std::string& name, bool claims = true, int* destroyed = nullptr) {
        // The reference from new goes to the recorders list, so a test must not release the result
        // itself. With claims false the recorder still logs the began call but declines the touch.
        Recorder* r = new Recorder(name, &journal, claims, destroyed);
        recorders.push_back(r);
        return r;
    }

    // Sends the touches with these slot ids through the dispatcher's entry for `kind`.
    void send(Kind kind, std::initializer_list<int> ids) {
        CCSet* set = new CCSet();
        for (int id : ids) set->addObject(touches[id]);
        switch (kind) {
            case kBegan: dispatcher->touchesBegan(set, nullptr); break;
            case kMoved: dispatcher->touchesMoved(set, nullptr); break;
            case kEnded: dispatcher->touchesEnded(set, nullptr); break;
            case kCancelled: dispatcher->touchesCancelled(set, nullptr); break;
        }
        // Drops the creator's reference as soon as the dispatch returns. A test that compares set
        // pointers has to build its own set and keep it alive.
        set->release();
    }

    // Lists priorities in array order, which is the order in which targeted handlers are called.
    std::vector<int> targetedPriorities() {
        std::vector<int> out;
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(dispatcher->getTargetedHandlers(), object) {
            out.push_back(static_cast<engine::CCTouchHandler*>(object)->getPriority());
        }
        return out;
    }

    CCTouchDispatcher* dispatcher = nullptr;
    CCTouch* touches[3] = {};
    Journal journal;
    std::vector<Recorder*> recorders;
};

}  // namespace

TEST_F(TouchDispatcherTest, LowerPrioritiesFirstAndNewestFirstAmongEquals) {
    Recorder* a = make("A", false);
    Recorder* b = make("B", false);
    Recorder* c = make("C", false);
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->addTargetedDelegate(b, -128, false);
    // Equal priority goes in front of the older entry: A alone, then B, A after -128, then B, C, A
    // after the second 0.
    dispatcher->addTargetedDelegate(c, 0, false);
    send(kBegan, {0});
    EXPECT_EQ(journal, (Journal{"B began 0", "C began 0", "A began 0"}));
    EXPECT_EQ(targetedPriorities(), (std::vector<int>{-128, 0, 0}));
}

TEST_F(TouchDispatcherTest, StandardHandlersFollowTheSameOrder) {
    Recorder* a = make("A");
    Recorder* b = make("B");
    Recorder* c = make("C");
    dispatcher->addStandardDelegate(a, 5);
    // The lowest possible priority also guards the comparison: ordering by subtraction would
    // overflow here, since 5 - INT32_MIN does not fit in 32 bits.
    dispatcher->addStandardDelegate(b, INT32_MIN);
    dispatcher->addStandardDelegate(c, 5);
    send(kBegan, {0, 1});
    EXPECT_EQ(journal, (Journal{"B touchesBegan {0,1}", "C touchesBegan {0,1}", "A touchesBegan {0,1}"}));
}

TEST_F(TouchDispatcherTest, SwallowedTouchReachesNoLaterHandler) {
    Recorder* front = make("front");
    Recorder* behind = make("behind");
    Recorder* standard = make("standard");
    dispatcher->addTargetedDelegate(front, -1, true);
    dispatcher->addTargetedDelegate(behind, 0, true);
    dispatcher->addStandardDelegate(standard, 0);

    // Every touch swallowed: the standard handler is not called at all.
    send(kBegan, {0});
    // The front handler claimed touch 0 with swallowing on, so the later phases are withheld from
    // the other two as well.
    send(kMoved, {0});
    send(kEnded, {0});
    EXPECT_EQ(journal, (Journal{"front began 0", "front moved 0", "front ended 0"}));
}

TEST_F(TouchDispatcherTest, StandardHandlersGetWhatWasNotSwallowed) {
    Recorder* standard = make("standard");
    // Claims (and swallows) only the touch in slot 1.
    struct Picky : Recorder {
        using Recorder::Recorder;
        bool ccTouchBegan(CCTouch* touch, engine::CCEvent* event) override {
            // Logs through the base but ignores its answer; the claim depends on the touch id
            // alone.
            Recorder::ccTouchBegan(touch, event);
            return touch->getID() == 1;
        }
    };
    Picky* onlyOne = new Picky("one", &journal);
    // make() builds plain recorders only, so this subclass is added by hand for TearDown to
    // release.
    recorders.push_back(onlyOne);
    dispatcher->addTargetedDelegate(onlyOne, 0, true);
    dispatcher->addStandardDelegate(standard, 0);

    send(kBegan, {0, 1, 2});
    // Must be fatal: the iterator range and journal[3] below need all four entries.
    ASSERT_EQ(journal.size(), 4u);
    // The targeted handler sees every touch, in the set's own order.
    std::vector<std::string> targeted(journal.begin(), journal.begin() + 3);
    // Sorted because the order in which a set yields its touches is not part of the expectation.
    std::sort(targeted.begin(), targeted.end());
    EXPECT_EQ(targeted, (std::vector<std::string>{"one began 0", "one began 1", "one began 2"}));
    EXPECT_EQ(journal[3], "standard touchesBegan {0,2}");

    journal.clear();
    send(kMoved, {0, 1, 2});
    // Only the claimed touch 1 goes to the targeted handler, while the two it declined reach the
    // standard one in a single call.
    EXPECT_EQ(journal, (Journal{"one moved 1", "standard touchesMoved {0,2}"}));
}

TEST_F(TouchDispatcherTest, StandardHandlersGetTheViewSetUnlessTargetedOnesExist) {
    Recorder* standard = make("standard");
    dispatcher->addStandardDelegate(standard, 0);
    // Held across both dispatches, so its address stays valid for the two pointer comparisons.
    CCSet* set = new CCSet();
    set->addObject(touches[0]);
    dispatcher->touchesBegan(set, nullptr);
    ASSERT_EQ(standard->setsSeen.size(), 1u);
    EXPECT_EQ(standard->setsSeen[0], set);  // no copy with one kind of handler

    // This one declines the touch, so nothing is swallowed; having both kinds registered is enough
    // for a separate set.
    dispatcher->addTargetedDelegate(make("targeted", false), 0, true);
    dispatcher->touchesBegan(set, nullptr);
    ASSERT_EQ(standard->setsSeen.size(), 2u);
    EXPECT_NE(standard->setsSeen[1], set);
    set->release();
}

TEST_F(TouchDispatcherTest, UnclaimedTouchGetsNoLaterEvents) {
    Recorder* decliner = make("decliner", false);
    dispatcher->addTargetedDelegate(decliner, 0, false);
    send(kBegan, {0});
    send(kMoved, {0});
    send(kEnded, {0});
    send(kCancelled, {0});
    EXPECT_EQ(journal, (Journal{"decliner began 0"}));
}

TEST_F(TouchDispatcherTest, ClaimingWithoutSwallowingSharesTheTouch) {
    Recorder* first = make("first");
    Recorder* second = make("second");
    Recorder* standard = make("standard");
    dispatcher->addTargetedDelegate(first, 0, false);
    dispatcher->addTargetedDelegate(second, 1, false);
    dispatcher->addStandardDelegate(standard, 0);
    send(kBegan, {0});
    send(kMoved, {0});
    send(kEnded, {0});
    EXPECT_EQ(journal, (Journal{"first began 0", "second began 0", "standard touchesBegan {0}",
                                "first moved 0", "second moved 0", "standard touchesMoved {0}",
                                "first ended 0", "second ended 0", "standard touchesEnded {0}"}));
    // Ended: the touch left both claimed sets, so a late move reaches only the standard one.
    journal.clear();
    send(kMoved, {0});
    EXPECT_EQ(journal, (Journal{"standard touchesMoved {0}"}));
    // The cast is valid because this delegate was registered as targeted only.
    auto* handler = static_cast<engine::CCTargetedTouchHandler*>(dispatcher->findHandler(first));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getClaimedTouches()->count(), 0u);
}

TEST_F(TouchDispatcherTest, CancelEndsAClaimLikeEnd) {
    Recorder* holder = make("holder");
    dispatcher->addTargetedDelegate(holder, 0, true);
    send(kBegan, {2});
    send(kCancelled, {2});
    // The repeat proves that the first cancel dropped the claim; otherwise the journal would show
    // a second cancelled line.
    send(kCancelled, {2});
    EXPECT_EQ(journal, (Journal{"holder began 2", "holder cancelled 2"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovingItselfStaysForTheRestOfTheDispatch) {
    int destroyed = 0;
    // Not built with make(): a reference kept by the fixture would stop the destroyed counter from
    // reaching 1.
    Recorder* quitter = new Recorder("quitter", &journal, false, &destroyed);
    Recorder* after = make("after", false);
    dispatcher->addTargetedDelegate(quitter, 0, false);
    dispatcher->addTargetedDelegate(after, 1, false);
    // Clears references waiting in the pool, which could otherwise keep the quitter alive beyond
    // the dispatch.
    enginetest::drainPool();
    quitter->release();  // the handler holds the only reference now
    bool registeredDuringDispatch = false;
    // Runs once per touch, so the removal is requested twice in one dispatch and the flag keeps
    // the result of the last call.
    quitter->onBegan = [&](CCTouch*) {
        dispatcher->removeDelegate(quitter);
        registeredDuringDispatch = dispatcher->findHandler(quitter) != nullptr;
    };

    send(kBegan, {0, 1});
    EXPECT_TRUE(registeredDuringDispatch);
    // Both touches reached the quitter: it stays in the array for the whole dispatch.
    std::vector<std::string> sorted = journal;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"after began 0", "after began 1", "quitter began 0",
                                                "quitter began 1"}));
    // Gone afterwards, and its last reference with it.
    EXPECT_EQ(destroyed, 1);
    // The handler left is the one for "after". The quitter pointer is dangling by now and must not
    // be used.
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 1u);
}

TEST_F(TouchDispatcherTest, HandlerAddedDuringADispatchWaitsForTheNext) {
    Recorder* adder = make("adder", false);
    Recorder* late = make("late", false);
    dispatcher->addTargetedDelegate(adder, 0, false);
    // Priority -5 would put the newcomer ahead of the adder, yet it is not called until the next
    // dispatch, where it does come first.
    adder->onBegan = [&](CCTouch*) { dispatcher->addTargetedDelegate(late, -5, false); };

    send(kBegan, {0});
    EXPECT_EQ(journal, (Journal{"adder began 0"}));
    // Without this the second dispatch would ask for the same registration again.
    adder->onBegan = nullptr;
    journal.clear();
    send(kBegan, {1});
    EXPECT_EQ(journal, (Journal{"late began 1", "adder began 1"}));
}

TEST_F(TouchDispatcherTest, AddedAndRemovedWithinADispatchIsNeverRegistered) {
    Recorder* host = make("host", false);
    Recorder* visitor = make("visitor", false);
    dispatcher->addTargetedDelegate(host, 0, false);
    // Baseline taken before any registration, so a reference leaked by a dropped pending one would
    // show up as a higher count.
    const unsigned int visitorRefs = visitor->retainCount();
    host->onBegan = [&](CCTouch*) {
        dispatcher->addTargetedDelegate(visitor, 0, false);
        dispatcher->addStandardDelegate(visitor, 0);
        dispatcher->removeDelegate(visitor);  // drops one pending registration
        dispatcher->removeDelegate(visitor);  // and the other
    };
    send(kBegan, {0});
    EXPECT_EQ(dispatcher->findHandler(visitor), nullptr);
    enginetest::drainPool();
    EXPECT_EQ(visitor->retainCount(), visitorRefs);
}

TEST_F(TouchDispatcherTest, ReAddingAPendingRemovalKeepsTheOldRegistration) {
    Recorder* keeper = make("keeper");
    Recorder* other = make("other", false);
    dispatcher->addTargetedDelegate(keeper, 5, false);
    dispatcher->addTargetedDelegate(other, 10, false);
    keeper->onBegan = [&](CCTouch*) {
        dispatcher->removeDelegate(keeper);
        // The arguments -10 and true are discarded: the handler that stays still has priority 5
        // and does not swallow.
        dispatcher->addTargetedDelegate(keeper, -10, true);  // cancels the removal only
    };
    send(kBegan, {0});
    keeper->onBegan = nullptr;

    auto* handler = static_cast<engine::CCTargetedTouchHandler*>(dispatcher->findHandler(keeper));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), 5);
    EXPECT_FALSE(handler->isSwallowsTouches());
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 2u);
    journal.clear();
    send(kMoved, {0});
    // The claim made in the same dispatch as the removal and re-adding survives too, so the move
    // still arrives.
    EXPECT_EQ(journal, (Journal{"keeper moved 0"}));
}

TEST_F(TouchDispatcherTest, RemoveAllDuringADispatchTakesEffectAfterIt) {
    Recorder* clearer = make("clearer", false);
    Recorder* next = make("next", false);
    Recorder* standard = make("standard");
    dispatcher->addTargetedDelegate(clearer, 0, false);
    dispatcher->addTargetedDelegate(next, 1, false);
    dispatcher->addStandardDelegate(standard, 0);
    clearer->onBegan = [&](CCTouch*) { dispatcher->removeAllDelegates(); };
    send(kBegan, {0});
    // The clearer runs first, yet both handlers behind it still get the touch.
    EXPECT_EQ(journal, (Journal{"clearer began 0", "next began 0", "standard touchesBegan {0}"}));
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);
}

// The changes wait for the end of the dispatch and apply as removals, then additions, then
// the removal of everything: what was added before the removal of everything goes too.
TEST_F(TouchDispatcherTest, AddThenRemoveAllDuringADispatchLeavesNoHandler) {
    Recorder* clearer = make("clearer", false);
    Recorder* visitor = make("visitor", false);
    dispatcher->addTargetedDelegate(clearer, 0, false);
    clearer->onBegan = [&](CCTouch*) {
        dispatcher->addTargetedDelegate(visitor, -5, false);
        dispatcher->addStandardDelegate(visitor, 0);
        dispatcher->removeAllDelegates();
    };
    send(kBegan, {0});
    EXPECT_EQ(dispatcher->findHandler(visitor), nullptr);
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);
    journal.clear();
    // The clearer's callback is still set, so an empty journal shows that its handler is gone as
    // well.
    send(kBegan, {1});
    EXPECT_TRUE(journal.empty());
}

TEST_F(TouchDispatcherTest, RegistrationRetainsTheDelegateOnce) {
    Recorder* delegate = make("d");
    // Counts below are relative to this: one more for the targeted registration, two more with the
    // standard one, and back to the start after removal.
    const unsigned int refs = delegate->retainCount();
    dispatcher->addTargetedDelegate(delegate, 0, true);
    dispatcher->addTargetedDelegate(delegate, -3, false);  // already registered: ignored
    enginetest::drainPool();
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 1u);
    EXPECT_EQ(delegate->retainCount(), refs + 1);

    dispatcher->addStandardDelegate(delegate, 0);
    enginetest::drainPool();
    EXPECT_EQ(delegate->retainCount(), refs + 2);
    dispatcher->removeDelegate(nullptr);
    dispatcher->removeDelegate(delegate);  // both kinds go
    // No drain is needed first: outside a dispatch the removal drops both references at once.
    EXPECT_EQ(delegate->retainCount(), refs);
    EXPECT_EQ(dispatcher->findHandler(delegate), nullptr);
}

TEST_F(TouchDispatcherTest, NothingIsDeliveredWhileEventsAreOff) {
    dispatcher->addTargetedDelegate(make("t"), 0, false);
    dispatcher->addStandardDelegate(make("s"), 0);
    dispatcher->setDispatchEvents(false);
    send(kBegan, {0});
    send(kEnded, {0});
    EXPECT_TRUE(journal.empty());
    dispatcher->setDispatchEvents(true);
    // Events sent while dispatching was off are lost, not queued: only touch 1 shows up after
    // switching it on again.
    send(kBegan, {1});
    EXPECT_EQ(journal, (Journal{"t began 1", "s touchesBegan {1}"}));
}

TEST_F(TouchDispatcherTest, EmptySetDeliversNothing) {
    dispatcher->addTargetedDelegate(make("t"), 0, false);
    dispatcher->addStandardDelegate(make("s"), 0);
    // Standard delegates receive whole sets, but they are not called with an empty one either.
    send(kEnded, {});
    EXPECT_TRUE(journal.empty());
}

namespace {

// A delegate that is not a CCObject.
class Bare : public engine::CCTouchDelegate {};

}  // namespace

TEST(TouchDispatcherDeathTest, DelegateMustBeAnObject) {
    CCTouchDispatcher* dispatcher = new CCTouchDispatcher();
    dispatcher->init();
    Bare bare;
    // The statement runs in a child process, so the dispatcher in this process registers nothing
    // and can be released normally below.
    EXPECT_DEATH(dispatcher->addTargetedDelegate(&bare, 0, true), "touch delegate must be a CCObject");
    // A null delegate is stopped by the same check and message as one of the wrong type.
    EXPECT_DEATH(dispatcher->addStandardDelegate(nullptr, 0), "touch delegate must be a CCObject");
    dispatcher->release();
    enginetest::drainPool();
}

TEST(CCTouchDelegate, DefaultsClaimNothing) {
    Bare bare;
    CCTouch* touch = new CCTouch();
    // Declining by default means that a delegate has to override this method to receive a touch's
    // later phases as a targeted one.
    EXPECT_FALSE(bare.ccTouchBegan(touch, nullptr));
    engine::CCTargetedTouchDelegate targeted;
    EXPECT_FALSE(targeted.ccTouchBegan(touch, nullptr));
    touch->release();
}
