#pragma once
// The fixture of the screen kit's GL cases: the off-screen context (a missing one fails with
// CI=true), an autorelease pool and the GPU facts that texture uploads read.
#include "engine/base/CCConfiguration.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"

namespace screenkittest {

class KitGLTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
};

}  // namespace screenkittest
