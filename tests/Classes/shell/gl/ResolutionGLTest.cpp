// The resolution set-up on a 768 × 1024 window: design 640 × 960 shown whole, and the bars
// at the left and right tiled from "edge.png".
#include <gtest/gtest.h>

#include <cstdlib>

#include "Classes/SmartRes.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using ResolutionGLTest = enginetest::GLTest;

// Tells whether red, green and blue each lie within 3 of the wanted colour, which leaves room for
// rounding in drawing; alpha is not compared.
bool near(const enginetest::Rgba& p, const assetgen::Rgba& c) {
    return std::abs(p.r - c.r) <= 3 && std::abs(p.g - c.g) <= 3 && std::abs(p.b - c.b) <= 3;
}

// How many pixels of columns [x0, x1) show `colour`.
int countIn(const enginetest::Image& frame, int x0, int x1, const assetgen::Rgba& colour) {
    // Every row is searched, so the highest possible count is (x1 - x0) × height. Column x1 itself
    // is left out.
    int n = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = x0; x < x1; ++x) n += near(frame.at(x, y), colour);
    }
    return n;
}

TEST_F(ResolutionGLTest, TheBarsOfA768By1024WindowShowTheEdgeTiles) {
    enginetest::ensurePool();
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(768, 1024));
    enginetest::LogCapture log;
    SmartRes* metrics = SmartRes::getInstance();
    EXPECT_TRUE(metrics->initResolution());
    EXPECT_TRUE(log.contains("winSize width : 768.00, winSize height: 1024.00"));
    EXPECT_TRUE(log.contains("Virtual width: 640.00, Virtual height: 960.00, scale: 1.20"));
    EXPECT_FLOAT_EQ(metrics->getScreenSize().width, 640);
    EXPECT_FLOAT_EQ(metrics->getScreenSize().height, 960);
    // The reported scale is the width's ratio, 768 / 640 = 1.2. The picture is drawn at the
    // smaller height ratio, 1024 / 960 = 1.067, so that the whole design fits; the two differ on
    // this window.
    EXPECT_FLOAT_EQ(metrics->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(metrics->getCenter().x, 320);
    EXPECT_FLOAT_EQ(metrics->getCenter().y, 480);
    // The top is the last point row, 960 - 1.
    EXPECT_FLOAT_EQ(metrics->getTop(), 959);
    EXPECT_FLOAT_EQ(metrics->positionOffsetY(), 0);
    ASSERT_NE(engine::CCDirector::sharedDirector()->getLetterboxBorder(), nullptr);

    // White design area: 640 × 960 points on 1024 rows is 682.67 pixels wide, centred.
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::create(engine::ccc4(255, 255, 255, 255)));
    engine::CCDirector::sharedDirector()->runWithScene(scene);
    harness.step(1.0 / 30);
    harness.step(1.0 / 30);
    const enginetest::Image& frame = harness.frame();
    const assetgen::Rgba fill = assetgen::assetColor("edge.png");
    const assetgen::Rgba white{255, 255, 255, 255};
    // Each bar is (768 - 682.67) / 2 = 42.67 pixels wide. Columns 0 to 39 and 728 to 767 therefore
    // lie wholly inside the bars, and 50 to 717 wholly inside the design area, clear of the mixed
    // pixels at the seams.
    EXPECT_GT(countIn(frame, 0, 40, fill), 500);
    EXPECT_GT(countIn(frame, 728, 768, fill), 500);
    EXPECT_EQ(countIn(frame, 0, 40, white), 0);
    EXPECT_EQ(countIn(frame, 50, 718, fill), 0);
    // All 718 - 50 = 668 columns must be white in all 1024 rows, so a single pixel of a bar or a
    // gap in the design area fails the case.
    EXPECT_EQ(countIn(frame, 50, 718, white), 668 * 1024);
}

}  // namespace
