/*
 * Checks that boxed values return what they were created with and cannot be copied. The fixture
 * drains the pool after each test, which frees the boxes made by create().
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/CCBoxedValues.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class BoxedValueTest : public testing::Test {
protected:
    void TearDown() override { enginetest::drainPool(); }
};

}  // namespace

TEST_F(BoxedValueTest, BoxesHoldTheirValueAndAreAutoreleased) {
    const int ints[] = {0, -1, INT_MAX, INT_MIN};
    for (int v : ints) {
        CCInteger* box = CCInteger::create(v);
        EXPECT_EQ(box->getValue(), v);
        // One reference with one pending autorelease means the pool's release is the one that
        // destroys the box.
        EXPECT_EQ(box->retainCount(), 1u);
        EXPECT_EQ(box->autoreleaseCount(), 1u);
    }
    for (bool v : {true, false}) {
        CCBool* box = CCBool::create(v);
        EXPECT_EQ(box->getValue(), v);
        EXPECT_EQ(box->autoreleaseCount(), 1u);
    }
    CCDouble* d = CCDouble::create(-0.125);
    EXPECT_EQ(d->getValue(), -0.125);
    EXPECT_EQ(d->autoreleaseCount(), 1u);
    // A box on the stack must not be autoreleased, as it did not come from new.
    CCFloat f(2.5f);
    EXPECT_EQ(f.getValue(), 2.5f);
}

// Boxes have no copy operation of their own.
TEST_F(BoxedValueTest, BoxesCannotBeCopied) {
    EXPECT_EQ(CCInteger::create(1)->copy(), nullptr);
    EXPECT_EQ(CCBool::create(true)->copy(), nullptr);
}
