#pragma once
// The GL fixture of the tile-map tests: frames of a given size with points equal to pixels,
// a running empty scene, the GPU facts gathered (textures need them) and a temporary folder
// for map files.
#include <gtest/gtest.h>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/world/TmxWriters.h"

namespace tilemaptest {

class TileMapGLFixture : public enginetest::GLTest {
protected:
    // Call from SetUp after GLTest::SetUp.
    void beginFrames(int width, int height) {
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        ASSERT_TRUE(harness_.begin(width, height));
        scene_ = engine::CCScene::create();
        engine::CCDirector::sharedDirector()->runWithScene(scene_);
    }
    // One frame; the picture before its present.
    const enginetest::Image& frame() {
        harness_.step(1.0 / 30);
        return harness_.frame();
    }
    static enginetest::Rgba rgba(worldwriters::TileRgba c) { return enginetest::Rgba{c.r, c.g, c.b, c.a}; }

    enginetest::TempDir dir_;
    enginetest::FrameHarness harness_;
    engine::CCScene* scene_ = nullptr;
};

}  // namespace tilemaptest
