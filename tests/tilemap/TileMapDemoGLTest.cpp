// The tile-map demo over the assets the generator writes: both maps load from "world/...",
// the orthogonal map shows its tile colours and its bottom row turned, and the isometric map
// draws its front tile.  Frames are 320 × 480 with points equal to pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/CCNode.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/tilemap/CCTMXTiledMap.h"
#include "tests/tilemap/TileMapGLFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/world/TileMapDemo.h"
#include "tools/world/TmxWriters.h"

namespace {

using enginetest::Rgba;

constexpr int kWidth = 320;
constexpr int kHeight = 480;

class TileMapDemoGLTest : public tilemaptest::TileMapGLFixture {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        beginFrames(kWidth, kHeight);
    }
    void TearDown() override {
        harness_.end();
        engine::CCFileUtils::purgeFileUtils();
    }

    // The pixel at scene point (x, y).
    static void expectScenePixel(const enginetest::Image& image, float x, float y, Rgba colour, int tolerance = 0) {
        enginetest::expectPixelNear(image, static_cast<int>(x), kHeight - 1 - static_cast<int>(y), colour, tolerance);
    }
};

TEST_F(TileMapDemoGLTest, ShowsBothMapsWithTurnedTiles) {
    std::filesystem::create_directories(dir_.file("world"));
    ASSERT_TRUE(worldwriters::writeDemoTileMapAssets(dir_.file("world")));
    engine::CCFileUtils::sharedFileUtils()->addSearchPath(dir_.path().c_str());
    enginetest::LogCapture log;
    engine::CCNode* demo = worlddemo::createTileMapDemo();
    ASSERT_EQ(demo->getChildrenCount(), 2u) << testing::PrintToString(log.lines());
    scene_->addChild(demo);
    const enginetest::Image& image = frame();

    const float left = worlddemo::kOrthoMapX;
    const float bottom = worlddemo::kOrthoMapY;
    const int side = worldwriters::kDemoMapSide;
    // Tile (x, y) of the orthogonal map spans [left + 32x, +32) × [bottom + 32(7 − y), +32).
    auto tileLeft = [&](int x) { return left + 32.0f * static_cast<float>(x); };
    auto tileTop = [&](int y) { return bottom + 32.0f * static_cast<float>(side - y) - 1; };
    for (int x = 0; x < side; ++x) {
        SCOPED_TRACE(x);
        const int id = static_cast<int>(worldwriters::demoOrthoGid(x, 0) & engine::kCCFlippedMask) - 1;
        expectScenePixel(image, tileLeft(x) + 16, tileTop(0) - 16, rgba(worldwriters::tileColour(id)));
        expectScenePixel(image, tileLeft(x) + 3, tileTop(0) - 3, rgba(worldwriters::kTileMarkerColour));
    }
    // The bottom row: where each tile's white corner went.
    const char* corners[8] = {"TL", "TR", "BL", "BR", "TL", "TR", "BL", "BR"};
    for (int x = 0; x < side; ++x) {
        SCOPED_TRACE(x);
        const std::string corner = corners[x];
        const float cx = corner[1] == 'L' ? tileLeft(x) + 3 : tileLeft(x) + 28;
        const float cy = corner[0] == 'T' ? tileTop(side - 1) - 3 : tileTop(side - 1) - 28;
        expectScenePixel(image, cx, cy, rgba(worldwriters::kTileMarkerColour));
    }
    // The isometric map's front tile (7, 7): id 5, its centre at (128, 16) in the map.
    expectScenePixel(image, worlddemo::kIsoMapX + 128, worlddemo::kIsoMapY + 16, rgba(worldwriters::tileColour(5)), 2);
}

}  // namespace
