#pragma once
// The GL fixture of the control tests: 200 x 200 frames with points equal to pixels, a
// running empty scene, the GPU facts gathered (textures need them) and a scratch folder for
// generated images.  Pixels are read with the top-left origin: scene point (x, y) is pixel
// (x, 199 - y).
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/support/CCAssert.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"

namespace controlstest {

class ControlsGLTest : public enginetest::GLTest {
protected:
    static constexpr int kSize = 200;
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::resetRefusalOnceFlags();
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        ASSERT_TRUE(harness_.begin(kSize, kSize));
        scene_ = engine::CCScene::create();
        engine::CCDirector::sharedDirector()->runWithScene(scene_);
    }
    // One frame; the picture before its present.
    const enginetest::Image& frame() {
        harness_.step(1.0 / 30);
        return harness_.frame();
    }
    // The pixel at scene point (x, y).
    static enginetest::Rgba at(const enginetest::Image& image, int x, int y) { return image.at(x, kSize - 1 - y); }

    enginetest::TempDir dir_;
    enginetest::FrameHarness harness_;
    engine::CCScene* scene_ = nullptr;
};

}  // namespace controlstest
