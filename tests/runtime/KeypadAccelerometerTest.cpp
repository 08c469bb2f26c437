/*
 * Checks how input dispatchers hold their delegates and what reaches them. The keypad dispatcher
 * wraps each added delegate in a retaining handler, so those tests follow retain counts, the
 * autorelease pool and the number of live objects. The accelerometer front passes its settings to
 * one shared dispatcher, which turns a reading into interface axes and hands it to a single
 * delegate. That dispatcher outlives each test, so its delegate has to be cleared between them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/RefPtr.h"
#include "engine/keypad/CCKeypadDispatcher.h"
#include "engine/platform/CCAccelerometer.h"
#include "engine/platform/linux/AccelerometerLinux.h"
#include "engine/support/CCAssert.h"
#include "tests/support/TestSupport.h"

using engine::AccelerometerDispatcher;
using engine::CCAcceleration;
using engine::CCAccelerometer;
using engine::CCKeypadDelegate;
using engine::CCKeypadDispatcher;
using engine::CCKeypadHandler;
using engine::CCObject;
using engine::RefPtr;

namespace {

// The CCObject base is what lets a handler retain it.
class KeyLayer : public CCObject, public CCKeypadDelegate {};

// A delegate that is not an object: it cannot be retained.
class PlainKeyDelegate : public CCKeypadDelegate {};

// Keeps a copy of each reading as well as the pointer received. The dispatcher reuses its record,
// so after a second delivery the pointers alone could no longer show the first values.
class Tilt : public engine::CCAccelerometerDelegate {
public:
    void didAccelerate(CCAcceleration* value) override {
        readings.push_back(*value);
        records.push_back(value);
    }
    std::vector<CCAcceleration> readings;
    std::vector<CCAcceleration*> records;
};

// The cast is unchecked and the index must be below the handler count, so callers assert the count
// first.
CCKeypadHandler* handlerAt(CCKeypadDispatcher& d, unsigned i) {
    return static_cast<CCKeypadHandler*>(d.getHandlers()->objectAtIndex(i));
}

// Leaves the shared dispatcher as the test found it: no delegate.
class AccelerometerTest : public testing::Test {
protected:
    // A temporary front is enough, because the delegate is held by the shared dispatcher and not
    // by the front that set it.
    void TearDown() override { CCAccelerometer().setDelegate(nullptr); }
    AccelerometerDispatcher* dispatcher = AccelerometerDispatcher::sharedAccelerometerDispather();
};

}  // namespace

// Removal takes the first matching handler only: layer, other, layer becomes other, layer and then
// just other.
TEST(KeypadDispatcher, DuplicatesNeedOneRemovalEach) {
    // The pool has to exist before the first handler is autoreleased into it.
    enginetest::ensurePool();
    const int64_t live = CCObject::liveObjectCount();
    {
        RefPtr<KeyLayer> layer = RefPtr<KeyLayer>::adopt(new KeyLayer());
        RefPtr<KeyLayer> other = RefPtr<KeyLayer>::adopt(new KeyLayer());
        RefPtr<CCKeypadDispatcher> d = RefPtr<CCKeypadDispatcher>::adopt(new CCKeypadDispatcher());
        d->addDelegate(layer.get());
        d->addDelegate(other.get());
        d->addDelegate(layer.get());
        ASSERT_EQ(d->getHandlers()->count(), 3u);
        // One reference is the test's own and two come from the handlers.
        EXPECT_EQ(layer->retainCount(), 3u) << "each handler retains its delegate";

        d->removeDelegate(layer.get());
        ASSERT_EQ(d->getHandlers()->count(), 2u);
        EXPECT_EQ(handlerAt(*d, 0)->getDelegate(), other.get()) << "the first handler went";
        // KeyLayer has two bases, so the cast gives the pointer to its delegate part, the type the
        // handler returns.
        EXPECT_EQ(handlerAt(*d, 1)->getDelegate(), static_cast<CCKeypadDelegate*>(layer.get()));
        d->removeDelegate(layer.get());
        EXPECT_EQ(d->getHandlers()->count(), 1u);
        // Handlers taken out of the array are still held by the pool. Draining it destroys them,
        // and with them go their references to the layer, leaving only the test's own.
        enginetest::drainPool();  // handlers start autoreleased
        EXPECT_EQ(layer->retainCount(), 1u);
        d->removeDelegate(layer.get());  // none left: nothing happens
        d->addDelegate(nullptr);
        d->removeDelegate(nullptr);
        EXPECT_EQ(d->getHandlers()->count(), 1u);
    }
    // The block has ended, so the dispatcher and its remaining handler for the other layer must be
    // gone as well.
    EXPECT_EQ(CCObject::liveObjectCount(), live);
}

TEST(KeypadDispatcher, ADelegateThatIsNoObjectIsRefused) {
    PlainKeyDelegate plain;
    enginetest::LogCapture capture;
    // The refusal is reported once per flag, so a refusal in an earlier test would otherwise keep
    // the message out of this capture.
    engine::resetRefusalOnceFlags();
    EXPECT_EQ(CCKeypadHandler::handlerWithDelegate(&plain), nullptr);
    RefPtr<CCKeypadDispatcher> d = RefPtr<CCKeypadDispatcher>::adopt(new CCKeypadDispatcher());
    d->addDelegate(&plain);
    EXPECT_EQ(d->getHandlers()->count(), 0u);
    EXPECT_TRUE(capture.contains("refused: a keypad delegate must be a CCObject"));
    enginetest::drainPool();
}

// The correction works in place and leaves z and the timestamp alone. For landscape right the new
// x is minus the old y and the new y is the old x, so (0.2, 0.5) becomes (-0.5, 0.2); landscape
// left has both signs reversed.
TEST(Accelerometer, OrientationCorrection) {
    struct Case {
        int orientation;
        double x, y, z;
    } cases[] = {
        {engine::kInterfaceOrientationPortrait, 0.2, 0.5, -0.8},
        {engine::kInterfaceOrientationPortraitUpsideDown, -0.5, -0.2, -0.8},
        {engine::kInterfaceOrientationLandscapeRight, -0.5, 0.2, -0.8},
        {engine::kInterfaceOrientationLandscapeLeft, 0.5, -0.2, -0.8},
        {0, 0.2, 0.5, -0.8},  // unknown: as portrait
    };
    for (const Case& c : cases) {
        // Names the orientation in a failure message, since all cases share the same expectations.
        SCOPED_TRACE(c.orientation);
        CCAcceleration a;
        a.x = 0.2;
        a.y = 0.5;
        a.z = -0.8;
        a.timestamp = 3.5;
        engine::orientAcceleration(a, c.orientation);
        EXPECT_DOUBLE_EQ(a.x, c.x);
        EXPECT_DOUBLE_EQ(a.y, c.y);
        EXPECT_DOUBLE_EQ(a.z, c.z);
        EXPECT_DOUBLE_EQ(a.timestamp, 3.5);
    }
}

TEST_F(AccelerometerTest, DeliveryGoesToTheLastDelegateInInterfaceAxes) {
    Tilt first, second;
    CCAccelerometer front;
    front.setDelegate(&first);
    // There is one delegate slot, so this replaces the first delegate, which then gets no
    // readings.
    front.setDelegate(&second);
    EXPECT_EQ(dispatcher->delegate_(), &second);
    EXPECT_TRUE(dispatcher->isListening());

    // The orientation is passed in here, so x and y arrive as -0.5 and 0.2. The next call takes
    // none and they arrive unchanged.
    dispatcher->deliverForTesting(0.2, 0.5, -0.8, 1.25, engine::kInterfaceOrientationLandscapeRight);
    dispatcher->didAccelerate(0.2, 0.5, -0.8, 1.5);  // the device path: portrait on Linux
    EXPECT_TRUE(first.readings.empty());
    ASSERT_EQ(second.readings.size(), 2u);
    EXPECT_DOUBLE_EQ(second.readings[0].x, -0.5);
    EXPECT_DOUBLE_EQ(second.readings[0].y, 0.2);
    EXPECT_DOUBLE_EQ(second.readings[0].timestamp, 1.25);
    EXPECT_DOUBLE_EQ(second.readings[1].x, 0.2);
    EXPECT_DOUBLE_EQ(second.readings[1].y, 0.5);
    EXPECT_EQ(second.records[0], second.records[1]) << "one record, reused";
    EXPECT_EQ(second.records[0], dispatcher->acceleration_());
}

TEST_F(AccelerometerTest, ANullDelegateStopsDeliveriesAtOnce) {
    Tilt tilt;
    CCAccelerometer front;
    front.setDelegate(&tilt);
    dispatcher->deliverForTesting(0.1, 0.1, 0.1, 1, engine::kInterfaceOrientationPortrait);
    front.setDelegate(nullptr);
    EXPECT_FALSE(dispatcher->isListening());
    // Both delivery paths are tried after the delegate is cleared; the one reading counted below
    // dates from before that.
    dispatcher->deliverForTesting(0.1, 0.1, 0.1, 2, engine::kInterfaceOrientationPortrait);
    dispatcher->didAccelerate(0.1, 0.1, 0.1, 3);
    EXPECT_EQ(tilt.readings.size(), 1u);
}

TEST_F(AccelerometerTest, TheIntervalIsAcceptedWithoutADevice) {
    CCAccelerometer front;
    // Set through the front and read back from the shared dispatcher, which is where the value is
    // kept.
    front.setAccelerometerInterval(1.0f / 30);
    EXPECT_FLOAT_EQ(dispatcher->updateInterval(), 1.0f / 30);
    EXPECT_EQ(AccelerometerDispatcher::interfaceOrientation(), engine::kInterfaceOrientationPortrait);
}
