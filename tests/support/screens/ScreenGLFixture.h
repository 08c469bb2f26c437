#pragma once
// The screens' GL fixture: ScreenFixture's world (ScreenWorld.h) on uitoolkittest::ToolkitStage,
// so frames are drawn on the off-screen context (640 x 960, or 640 x 1136 for a fixture whose
// stageHeight() says so) and the stage's tap, drag, type, frame() and pixel() read and drive
// them; expectAssetColorAt checks a generated picture's colour.  A test executable that uses
// it links engine_gl_test_support (with CI=true a missing context fails).
#include "tests/support/screens/ScreenHelpers.h"
#include "tests/support/screens/ScreenWorld.h"
#include "tests/support/uitoolkit/ToolkitStage.h"
#include "tools/controller-replay/ModelSeed.h"

namespace screenstest {

class ScreenGLFixture : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override {
        setUpStage(stageHeight());
        if (IsSkipped() || HasFatalFailure()) return;
        gametest::resetSharedState();
        world_.setUp(scene_);
        if (HasFatalFailure()) return;
        step();
    }
    void TearDown() override {
        world_.tearDown();
        ToolkitStage::TearDown();
    }

    virtual int stageHeight() const { return 960; }

    HelpPage* hub() { return world_.hub(); }
    Commands& commands() { return world_.commands(); }
    Boxes& boxes() { return world_.boxes(); }
    modeltest::ScopedGameClock& clock() { return world_.clock(); }
    static controllerprobe::ModelSeed seed() { return controllerprobe::ModelSeed(); }
    void dragList(CCTableViewLayer* host, float dy, int steps) {
        screenstest::dragList(host, dy, steps, [this] { step(); });
    }

private:
    ScreenWorld world_;
};

}  // namespace screenstest
