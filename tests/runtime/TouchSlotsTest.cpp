/*
 * Feeds batches of platform touch ids and frame positions to the static TouchSlots functions and
 * checks which slot each id takes, which set the delegate receives and which objects stay alive. A
 * batch goes from the fixture's begin, move, end or cancel through TouchSlots to a ViewDelegate,
 * which records the call as text; some tests pass a real CCTouchDispatcher instead. The slot table
 * is static and so shared by the tests, which is why the fixture resets it before and after each
 * one. The last tests check the arithmetic from frame pixels to design points, and from there to
 * GL coordinates through an installed converter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCSet.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "engine/touch/TouchSlots.h"
#include "tests/runtime/TouchTestSupport.h"
#include "tests/support/TestSupport.h"

using engine::CCPoint;
using engine::CCSet;
using engine::CCTouch;
using engine::TouchMapping;
using engine::TouchSlots;
using touchtest::idsOf;

namespace {

// Records each call as "<kind> {slot ids}", and keeps the touches of the last call alive.
class ViewDelegate : public engine::EGLTouchDelegate {
public:
    // Gives back the copied set, and with it the reference that the set holds on its touches.
    ~ViewDelegate() override { keep(nullptr); }
    void touchesBegan(CCSet* touches, engine::CCEvent* e) override { note("began", touches, e); }
    void touchesMoved(CCSet* touches, engine::CCEvent* e) override { note("moved", touches, e); }
    void touchesEnded(CCSet* touches, engine::CCEvent* e) override { note("ended", touches, e); }
    void touchesCancelled(CCSet* touches, engine::CCEvent* e) override {
        note("cancelled", touches, e);
    }

    std::vector<std::string> calls;
    CCSet* last = nullptr;

private:
    // The set is copied because the delegate wants to inspect its touches after the call has
    // returned. The copy belongs to this object until the next call or the destructor releases it.
    void note(const char* kind, CCSet* touches, engine::CCEvent* event) {
        calls.push_back(std::string(kind) + " " + idsOf(touches) + (event ? " with event" : ""));
        keep(touches->copy());
    }
    // Takes over the caller's reference and releases the set held before. Null just clears the
    // field.
    void keep(CCSet* set) {
        if (last != nullptr) last->release();
        last = set;
    }
};

// A batch of platform touches: ids with frame positions.
struct Batch {
    // The three arrays run in parallel, so touch i is ids[i] at (xs[i], ys[i]). add() keeps their
    // lengths equal, which n() relies on.
    std::vector<int> ids;
    std::vector<float> xs;
    std::vector<float> ys;
    // Returns the batch itself so that calls can be chained. Positions may be left out where a
    // test looks only at ids.
    Batch& add(int id, float x = 0, float y = 0) {
        ids.push_back(id);
        xs.push_back(x);
        ys.push_back(y);
        return *this;
    }
    int n() const { return static_cast<int>(ids.size()); }
};

class TouchSlotsTest : public testing::Test {
protected:
    // The reset comes before the count, so that objects left in the slots by an earlier test are
    // not part of the baseline.
    void SetUp() override {
        TouchSlots::resetForTesting();
        liveAtStart = engine::CCObject::liveObjectCount();
    }
    // The view member is destroyed only after this, so its copy of the last set outlives both the
    // reset and the drain.
    void TearDown() override {
        TouchSlots::resetForTesting();
        enginetest::drainPool();
    }

    void begin(const Batch& b) { TouchSlots::begin(b.n(), b.ids.data(), b.xs.data(), b.ys.data(), mapping, &view); }
    void move(const Batch& b) { TouchSlots::move(b.n(), b.ids.data(), b.xs.data(), b.ys.data(), mapping, &view); }
    void end(const Batch& b) { TouchSlots::end(b.n(), b.ids.data(), b.xs.data(), b.ys.data(), mapping, &view); }
    void cancel(const Batch& b) { TouchSlots::cancel(b.n(), b.ids.data(), b.xs.data(), b.ys.data(), mapping, &view); }

    // Looks up the boxed slot number for a platform id. An unknown id gives a null object, which
    // dynamic_cast passes on as null, so the result is -1, a number no slot has.
    static int slotOfId(int id) {
        auto* value = dynamic_cast<engine::CCInteger*>(TouchSlots::idToSlot()->objectForKey(static_cast<intptr_t>(id)));
        return value != nullptr ? value->getValue() : -1;
    }

    // Left at its defaults it changes nothing: a touch at frame x 10 is expected at view x 10.
    // Tests of the scaling overwrite it.
    TouchMapping mapping;
    ViewDelegate view;
    int64_t liveAtStart = 0;
};

}  // namespace

TEST_F(TouchSlotsTest, FiveSlotsTakenInOrderAndAFreedSlotReused) {
    // Six touches for five slots, so the last one finds no room.
    begin(Batch().add(100).add(101).add(102).add(103).add(104).add(105));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"began {0,1,2,3,4}"}));
    // One bit for each slot: 0x1F has bits 0 to 4 set.
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0x1Fu);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(slotOfId(100 + i), i);
        ASSERT_NE(TouchSlots::touchInSlot(i), nullptr);
        EXPECT_EQ(TouchSlots::touchInSlot(i)->getID(), i);
    }
    // The sixth touch got nothing, and stays ignored for its whole life.
    EXPECT_EQ(slotOfId(105), -1);
    view.calls.clear();
    // The move makes no call, as the batch holds no tracked touch. The end does make one, with an
    // empty set, so that is the single entry expected.
    move(Batch().add(105, 5, 5));
    end(Batch().add(105));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ended {}"}));

    view.calls.clear();
    end(Batch().add(102));
    // Slot 2 is bit 0x04, and 0x1F without it is 0x1B.
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0x1Bu);
    EXPECT_EQ(TouchSlots::touchInSlot(2), nullptr);
    EXPECT_EQ(slotOfId(102), -1);
    // Slot 2 is the only free one, so the new id must land there.
    begin(Batch().add(106));
    EXPECT_EQ(slotOfId(106), 2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ended {2}", "began {2}"}));
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0x1Fu);
}

TEST_F(TouchSlotsTest, EveryTouchAndBoxIsFreedWhenItsSetGoes) {
    begin(Batch().add(7, 1, 1).add(8, 2, 2));
    move(Batch().add(7, 3, 3).add(8, 4, 4));
    cancel(Batch().add(8));
    end(Batch().add(7));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"began {0,1}", "moved {0,1}", "cancelled {1}",
                                                    "ended {0}"}));
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0u);
    EXPECT_EQ(TouchSlots::idToSlot()->count(), 0u);
    // The view delegate still holds its copy of the last set, with the touch in it.
    ASSERT_NE(view.last, nullptr);
    // The last set came from ending id 7 alone, so anyObject() can return no other touch.
    CCTouch* last = static_cast<CCTouch*>(view.last->anyObject());
    // The slot has let go of the touch, and the copied set is its only owner.
    EXPECT_TRUE(last->isSingleReference());
    view.last->release();
    // Cleared by hand after the release, or the delegate's destructor would release the set a
    // second time.
    view.last = nullptr;
    // Compared before TearDown drains the pool, so an object still waiting there would count as
    // alive and fail the test.
    EXPECT_EQ(engine::CCObject::liveObjectCount(), liveAtStart);
}

TEST_F(TouchSlotsTest, BeginSkipsIdsAlreadyDown) {
    begin(Batch().add(1, 10, 10));
    CCTouch* first = TouchSlots::touchInSlot(0);
    // Id 1 already holds slot 0 and is skipped. The first 2 takes slot 1, and the second 2 is then
    // a repeat within the same batch, so x stays 20 and does not become 30.
    begin(Batch().add(1, 50, 50).add(2, 20, 20).add(2, 30, 30));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"began {0}", "began {1}"}));
    EXPECT_EQ(TouchSlots::touchInSlot(0), first);
    EXPECT_EQ(first->getLocationInView().x, 10.0f);  // not updated by the repeat
    EXPECT_EQ(TouchSlots::touchInSlot(1)->getLocationInView().x, 20.0f);
    view.calls.clear();
    begin(Batch().add(1));
    EXPECT_TRUE(view.calls.empty());  // nothing began: no call
}

TEST_F(TouchSlotsTest, MoveWithAnEmptySlotAbortsTheWholeBatch) {
    begin(Batch().add(100, 1, 1).add(101, 2, 2));
    // An id that maps to a slot nobody holds.
    engine::CCInteger* stale = new engine::CCInteger(3);
    TouchSlots::idToSlot()->setObject(stale, static_cast<intptr_t>(99));
    // The dictionary keeps its own reference, so the one from new is given up here.
    stale->release();
    view.calls.clear();

    // The bad id stands in the middle on purpose: the valid touch before it must not be delivered
    // either.
    move(Batch().add(100, 5, 5).add(99, 6, 6).add(101, 7, 7));
    EXPECT_TRUE(view.calls.empty());
    // Only unknown ids: nothing to move, no call.
    move(Batch().add(555, 1, 1));
    EXPECT_TRUE(view.calls.empty());
    // Without the stale id the same batch goes through.
    move(Batch().add(100, 5, 5).add(555, 0, 0).add(101, 7, 7));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"moved {0,1}"}));
    EXPECT_EQ(TouchSlots::touchInSlot(1)->getLocationInView().x, 7.0f);
}

TEST_F(TouchSlotsTest, EndStopsCollectingAtAnEmptySlotButStillDispatches) {
    begin(Batch().add(100).add(101));
    engine::CCInteger* stale = new engine::CCInteger(4);
    TouchSlots::idToSlot()->setObject(stale, static_cast<intptr_t>(99));
    stale->release();
    view.calls.clear();

    // Id 100 is collected, 99 stops the loop, and 101 is never reached. The set with slot 0 is
    // still sent.
    end(Batch().add(100).add(99).add(101));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ended {0}"}));
    EXPECT_EQ(slotOfId(101), 1);  // left alone
    // Bit 1 alone: id 101 still holds slot 1.
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0x2u);
}

TEST_F(TouchSlotsTest, EndAndCancelAlwaysDispatchEvenEmpty) {
    // An unknown id and a batch of zero both lead to a call with an empty set, where begin and
    // move would stay silent.
    end(Batch().add(12345));
    cancel(Batch());
    end(Batch());
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ended {}", "cancelled {}", "ended {}"}));
    // An empty set reaches the dispatcher, which delivers nothing.
    touchtest::Journal journal;
    touchtest::Recorder* standard = new touchtest::Recorder("s", &journal);
    touchtest::Recorder* targeted = new touchtest::Recorder("t", &journal);
    engine::CCTouchDispatcher* dispatcher = new engine::CCTouchDispatcher();
    dispatcher->init();
    dispatcher->addStandardDelegate(standard, 0);
    dispatcher->addTargetedDelegate(targeted, 0, false);
    // The temporary vectors live until the end of the full expression, so their data pointers hold
    // for the whole call.
    TouchSlots::end(1, std::vector<int>{777}.data(), std::vector<float>{0}.data(),
                    std::vector<float>{0}.data(), mapping, dispatcher);
    EXPECT_TRUE(journal.empty());
    dispatcher->release();
    standard->release();
    targeted->release();
}

TEST_F(TouchSlotsTest, AnyCountIsSafe) {
    // Non-positive counts never read the arrays, which may be null.
    TouchSlots::begin(0, nullptr, nullptr, nullptr, mapping, &view);
    TouchSlots::begin(-4, nullptr, nullptr, nullptr, mapping, &view);
    TouchSlots::move(-1, nullptr, nullptr, nullptr, mapping, &view);
    TouchSlots::end(-1, nullptr, nullptr, nullptr, mapping, &view);
    // Of the four calls only end reaches the delegate, since begin and move have nothing to
    // report.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ended {}"}));
    // A count without arrays is refused as an empty batch.
    enginetest::LogCapture log;
    TouchSlots::begin(3, nullptr, nullptr, nullptr, mapping, &view);
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0u);
    // A long platform batch only fills the five slots.
    Batch many;
    for (int i = 0; i < 40; ++i) many.add(1000 + i, float(i), float(i));
    begin(many);
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0x1Fu);
    // The first five ids are mapped to slots. The other 35 are unknown and must not stop the
    // collecting.
    end(many);
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0u);
    EXPECT_EQ(view.calls.back(), "ended {0,1,2,3,4}");
    // No delegate: the slots are still kept.
    TouchSlots::begin(many.n(), many.ids.data(), many.xs.data(), many.ys.data(), mapping, nullptr);
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0x1Fu);
    TouchSlots::cancel(many.n(), many.ids.data(), many.xs.data(), many.ys.data(), mapping, nullptr);
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0u);
}

TEST_F(TouchSlotsTest, FramePixelsBecomeDesignPoints) {
    // A 768x1024 frame showing a 640x960 design whole: origin (42.67, 0), scale 16/15.
    mapping.origin = CCPoint(42.67f, 0.0f);
    mapping.scaleX = 16.0f / 15.0f;
    mapping.scaleY = 16.0f / 15.0f;
    begin(Batch().add(1, 426.67f, 512.0f));
    CCTouch* touch = TouchSlots::touchInSlot(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_NEAR(touch->getLocationInView().x, 360.0f, 1e-3);
    EXPECT_NEAR(touch->getLocationInView().y, 480.0f, 1e-3);
    EXPECT_NEAR(touch->getStartLocationInView().x, 360.0f, 1e-3);

    // 16 pixels right of the origin give x 15, and 64 pixels down give y 60. The pointer taken
    // before the move is read again, so the touch must be updated in place.
    move(Batch().add(1, 42.67f + 16.0f, 64.0f));
    EXPECT_NEAR(touch->getLocationInView().x, 15.0f, 1e-3);
    EXPECT_NEAR(touch->getLocationInView().y, 60.0f, 1e-3);
    EXPECT_NEAR(touch->getPreviousLocationInView().x, 360.0f, 1e-3);
}

TEST(CCTouch, LocationsAreInGLCoordinates) {
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(3, 100.0f, 200.0f);
    {
        touchtest::ScopedConverter flip(touchtest::flipAgainst960);
        EXPECT_EQ(touch->getID(), 3);
        EXPECT_EQ(touch->getLocationInView().y, 200.0f);
        EXPECT_EQ(touch->getLocation().x, 100.0f);
        // The converter maps y to 960 - y, so 200 becomes 760.
        EXPECT_EQ(touch->getLocation().y, 760.0f);
        // The first previous location is the zero point, converted.
        EXPECT_EQ(touch->getPreviousLocation().x, 0.0f);
        EXPECT_EQ(touch->getPreviousLocation().y, 960.0f);

        // The second call for the same id shifts the current point to previous and leaves the
        // start alone. In GL terms y goes from 760 to 960 - 150 = 810, hence a delta of +50
        // although the view y fell.
        touch->setTouchInfo(3, 110.0f, 150.0f);
        EXPECT_EQ(touch->getPreviousLocation().y, 760.0f);
        EXPECT_EQ(touch->getLocation().y, 810.0f);
        EXPECT_EQ(touch->getDelta().x, 10.0f);
        EXPECT_EQ(touch->getDelta().y, 50.0f);
        EXPECT_EQ(touch->getStartLocation().y, 760.0f);
    }
    // No converter: points come back unchanged.
    EXPECT_EQ(touch->getLocation().y, 150.0f);
    touch->release();
}

TEST_F(TouchSlotsTest, HandlersReadGLLocationsThroughTheWholeChain) {
    touchtest::ScopedConverter flip(touchtest::flipAgainst960);
    mapping.origin = CCPoint(42.67f, 0.0f);
    mapping.scaleX = mapping.scaleY = 16.0f / 15.0f;

    struct Reader : engine::CCObject, engine::CCTargetedTouchDelegate {
        bool ccTouchBegan(CCTouch* touch, engine::CCEvent*) override {
            at = touch->getLocation();
            previous = touch->getPreviousLocation();
            // Claims the touch, so that the dispatcher also sends this delegate its end.
            return true;
        }
        void ccTouchEnded(CCTouch* touch, engine::CCEvent*) override { at = touch->getLocation(); }
        CCPoint at, previous;
    };
    Reader* reader = new Reader();
    engine::CCTouchDispatcher* dispatcher = new engine::CCTouchDispatcher();
    dispatcher->init();
    dispatcher->addTargetedDelegate(reader, 0, true);

    const int id = 9;
    const float x = 426.67f, y = 512.0f, x2 = 42.67f + 16.0f, y2 = 64.0f;
    TouchSlots::begin(1, &id, &x, &y, mapping, dispatcher);
    EXPECT_NEAR(reader->at.x, 360.0f, 1e-3);
    EXPECT_NEAR(reader->at.y, 480.0f, 1e-3);  // 960 - 480
    EXPECT_EQ(reader->previous.y, 960.0f);
    // The end brings a new position of its own, with no move before it: view point (15, 60), which
    // the converter turns into y 960 - 60 = 900.
    TouchSlots::end(1, &id, &x2, &y2, mapping, dispatcher);
    EXPECT_NEAR(reader->at.x, 15.0f, 1e-3);
    EXPECT_NEAR(reader->at.y, 900.0f, 1e-3);
    EXPECT_EQ(TouchSlots::usedSlotBits(), 0u);

    dispatcher->release();
    reader->release();
    enginetest::drainPool();
}
