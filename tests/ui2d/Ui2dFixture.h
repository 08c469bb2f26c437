#pragma once
// GL-free set-up of the 2D toolkit tests: a fresh director per test (and so fresh touch,
// keypad and accelerometer services), the refusal once-flags reset, and the pool drained at
// the end.
#include <gtest/gtest.h>

#include "engine/base/CCDirector.h"
#include "engine/support/CCAssert.h"
#include "tests/support/TestSupport.h"

namespace ui2dtest {

class Ui2dTest : public testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        engine::resetRefusalOnceFlags();
        director_ = engine::CCDirector::sharedDirector();
    }
    void TearDown() override {
        enginetest::drainPool();
        engine::CCDirector::sharedDirector()->purgeDirector();
    }

    engine::CCDirector* director_ = nullptr;
};

}  // namespace ui2dtest
