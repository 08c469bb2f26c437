#pragma once
// The GL fixture of the 2D toolkit's pixel tests: 100 × 100 frames with the window in points
// equal to pixels, a running empty scene, the GPU facts gathered (textures need them) and
// the clipping node's process-wide stencil state reset.  Pixels are read with the top left
// origin, so scene point (x, y) is pixel (x, 99 − y).
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/misc_nodes/CCClippingNode.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"

namespace ui2dtest {

class Ui2dGLTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        engine::CCClippingNode::resetStencilStateForTesting();
        ASSERT_TRUE(harness_.begin(100, 100));
        scene_ = engine::CCScene::create();
        engine::CCDirector::sharedDirector()->runWithScene(scene_);
    }
    // One frame; the picture before its present.
    const enginetest::Image& frame() {
        harness_.step(1.0 / 30);
        return harness_.frame();
    }

    enginetest::FrameHarness harness_;
    engine::CCScene* scene_ = nullptr;
};

}  // namespace ui2dtest
