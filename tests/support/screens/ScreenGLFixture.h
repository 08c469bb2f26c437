#pragma once
// The screens' GL fixture: ScreenFixture's world (ScreenWorld.h) on uitoolkittest::ToolkitStage,
// so frames are drawn on the off-screen context (640 x 960, or 640 x 1136 for a fixture whose
// stageHeight() says so) and the stage's tap, drag, type, frame() and pixel() read and drive
// them; expectAssetColorAt checks a generated picture's colour.  A test executable that uses
// it links engine_gl_test_support (with CI=true a missing context fails).
#include "tests/support/screens/ScreenWorld.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace screenstest {

class ScreenGLFixture : public ScreenWorldFixture<uitoolkittest::ToolkitStage> {
protected:
    void SetUp() override {
        setUpStage(stageHeight());
        if (IsSkipped() || HasFatalFailure()) return;
        gametest::resetSharedState();
        world().setUp(scene_);
        if (HasFatalFailure()) return;
        step();
    }
    void TearDown() override {
        world().tearDown();
        ToolkitStage::TearDown();
    }

    virtual int stageHeight() const { return 960; }
    void oneFrame() override { step(); }
};

}  // namespace screenstest
