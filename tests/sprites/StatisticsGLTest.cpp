// The director's statistics labels and letterbox border on whole frames: the digit strip,
// when the labels change, what they show, and the border tiles in the bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelAtlas.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCFPSImages.h"
#include "engine/platform/CCImage.h"
#include "engine/platform/PngWriter.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "tests/sprites/SpriteGLSupport.h"
#include "tests/support/FrameHarness.h"

using engine::CCDirector;
using engine::RefPtr;
using enginetest::expectPixelNear;

namespace {

using StatisticsGLTest = spritetest::SpriteGLTest;

CCDirector* director() { return CCDirector::sharedDirector(); }

std::vector<std::string> labelTexts() {
    return {director()->getFPSLabel()->getString(), director()->getSPFLabel()->getString(),
            director()->getDrawsLabel()->getString()};
}

// Whether any pixel of the frame rectangle (GL coordinates, origin lower left) is brighter
// than the clear colour.
bool inked(const enginetest::Image& frame, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (frame.at(x, frame.height - 1 - y).r > 60) return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(StatisticsGLTest, TheDigitStripHasClearEdgeRows) {
    auto image = RefPtr<engine::CCImage>::adopt(new engine::CCImage());
    ASSERT_TRUE(image->initWithImageData(engine::cc_fps_images_png(), engine::cc_fps_images_len()));
    ASSERT_EQ(image->getWidth(), 144);
    ASSERT_EQ(image->getHeight(), 32);
    const unsigned char* data = image->getData();
    for (int y : {0, 14, 31}) {
        for (int x = 0; x < 144; ++x) ASSERT_EQ(data[(y * 144 + x) * 4 + 3], 0) << x << "," << y;
    }
    int ink = 0;
    for (int i = 0; i < 144 * 32; ++i) ink += data[i * 4 + 3] != 0;
    EXPECT_GT(ink, 100);
}

TEST_F(StatisticsGLTest, LabelsChangeAfterHalfASecondAndShowTheDrawCalls) {
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(480, 320, 480, 320));
    engine::CCScene* scene = engine::CCScene::create();
    // Three textures: three draws (sprites of one texture would share one).
    const RefPtr<engine::CCTexture2D> textures[3] = {solidTexture(4, 4, 255, 0, 0), solidTexture(4, 4, 0, 255, 0),
                                                     solidTexture(4, 4, 0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        engine::CCSprite* s = engine::CCSprite::createWithTexture(textures[i].get());
        s->setPosition(engine::CCPoint(300.0f + 10 * i, 300));
        scene->addChild(s);
    }
    director()->runWithScene(scene);
    director()->setDisplayStats(true);
    ASSERT_NE(director()->getDrawsLabel(), nullptr);
    const std::vector<std::string> initial = {"00.0", "0.000", "000"};
    EXPECT_EQ(labelTexts(), initial);
    float accumulated = 0;
    bool changed = false;
    for (int frame = 0; frame < 8 && !changed; ++frame) {
        harness.step(0.125);
        changed = labelTexts() != initial;
        if (!changed) accumulated += 0.125f;
    }
    ASSERT_TRUE(changed);
    EXPECT_LE(accumulated, 0.625f);
    EXPECT_GE(accumulated, 0.5f);
    EXPECT_EQ(director()->getDrawsLabel()->getString(), std::string("   3"));
    EXPECT_EQ(director()->getFPSLabel()->getString(), std::string("8.0"));

    // Ink only in the last cell of "   3" (x 36..48, y 34..66); the spaces select a cell
    // outside the strip and sample its clear edge row.
    harness.step(0.125);
    const enginetest::Image& f = harness.frame();
    EXPECT_FALSE(inked(f, 0, 36, 36, 66));
    EXPECT_TRUE(inked(f, 36, 48, 36, 66));

    // The labels are made anew with each view and leave nothing behind.
    const int64_t live = engine::CCObject::liveObjectCount();
    director()->createStatsLabel();
    director()->createStatsLabel();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), live);
    EXPECT_EQ(labelTexts(), initial);
}

namespace {

// A 32 × 16 tile: top half red, bottom half green.
std::string writeEdgeTile(const enginetest::TempDir& dir) {
    std::vector<uint8_t> px(32 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &px[static_cast<size_t>(y * 32 + x) * 4];
            p[0] = y < 8 ? 255 : 0;
            p[1] = y < 8 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    }
    const std::string path = dir.file("edge.png");
    EXPECT_TRUE(engine::platform::writePng(path, px.data(), 32, 16, engine::platform::PngFormat::RGBA));
    return path;
}

struct Probe {
    const char* what;
    int x, y;  // frame pixels, origin lower left
    enginetest::Rgba colour;
};

void expectProbes(const enginetest::Image& frame, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        expectPixelNear(frame, p.x, frame.height - 1 - p.y, p.colour, 2);
    }
}

const enginetest::Rgba kRed{255, 0, 0, 255};
const enginetest::Rgba kGreen{0, 255, 0, 255};
const enginetest::Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(StatisticsGLTest, SideBarsAreTiledAsMirrors) {
    enginetest::TempDir dir;
    const std::string edge = writeEdgeTile(dir);
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(768, 1024, 640, 960));
    director()->runWithScene(engine::CCScene::create());
    EXPECT_EQ(static_cast<int>(director()->getOpenGLView()->getViewPortRect().origin.x), 42);
    director()->setLetterboxBorder(engine::CCSpriteBatchNode::create(edge.c_str()), 2, true);
    ASSERT_NE(director()->getLetterboxBorder(), nullptr);
    // 13 tiles a side: ceil(1024 / (32 × 42 / 16)).
    EXPECT_EQ(director()->getLetterboxBorder()->getChildrenCount(), 26u);
    harness.step(1.0 / 30);
    harness.step(1.0 / 30);
    expectProbes(harness.frame(), {
                                      {"left outer", 10, 500, kRed},
                                      {"left inner", 32, 500, kGreen},
                                      {"right inner", 735, 500, kGreen},
                                      {"right outer", 756, 500, kRed},
                                      {"left low", 10, 20, kRed},
                                      {"right high", 756, 1000, kRed},
                                      {"design area", 400, 500, kBlack},
                                  });
    // The border is one draw call (counted towards the next frame).
    const uint32_t before = engine::drawCallCount();
    harness.step(1.0 / 30);
    EXPECT_EQ(engine::drawCallCount() - before, 1u);

    // A second call replaces the node.
    engine::CCSpriteBatchNode* second = engine::CCSpriteBatchNode::create(edge.c_str());
    director()->setLetterboxBorder(second, 1, true);
    EXPECT_EQ(director()->getLetterboxBorder(), second);
}

// The bars end exactly where the design viewport's truncated pixels begin, on both sides, with
// the default (3D) projection: no clear-coloured seam, no tile over the design area. Rows of
// frames whose viewport edges are fractional (42.67 and 43.17 pixels in), and of whole-number
// scales. The design area is white; a bar pixel is a red, green or blended tile pixel.
TEST_F(StatisticsGLTest, TheBarsMeetTheDesignViewportsPixelsExactly) {
    enginetest::TempDir dir;
    const std::string edge = writeEdgeTile(dir);
    const struct {
        int width, height;
        bool sides;       // bars at left and right, else at top and bottom
        int first, last;  // the design area's first and last column (or row from the top)
    } cases[] = {
        {768, 1024, true, 42, 723},
        {769, 1024, true, 43, 724},
        {900, 960, true, 130, 769},
        {640, 1000, false, 20, 979},
        {1280, 2400, false, 240, 2159},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        enginetest::FrameHarness harness;
        ASSERT_TRUE(harness.begin(row.width, row.height, 640, 960));
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(engine::CCLayerColor::create(engine::ccc4(255, 255, 255, 255)));
        director()->runWithScene(scene);
        director()->setLetterboxBorder(engine::CCSpriteBatchNode::create(edge.c_str()), 2, true);
        ASSERT_NE(director()->getLetterboxBorder(), nullptr);
        harness.step(1.0 / 30);
        harness.step(1.0 / 30);
        const enginetest::Image& frame = harness.frame();
        const int across = row.sides ? row.width : row.height;
        const int along = row.sides ? row.height : row.width;
        for (int at : {0, along / 2, along - 1}) {
            int wrong = 0;
            for (int i = 0; i < across && wrong < 3; ++i) {
                const enginetest::Rgba p = row.sides ? frame.at(i, at) : frame.at(at, i);
                const bool design = i >= row.first && i <= row.last;
                const bool white = p.r == 255 && p.g == 255 && p.b == 255;
                const bool bar = p.b < 8 && p.r + p.g > 240;
                if (design ? !white : !bar) {
                    ADD_FAILURE() << (row.sides ? "column " : "row ") << i << " at " << at << " shows "
                                  << int(p.r) << "," << int(p.g) << "," << int(p.b);
                    ++wrong;
                }
            }
        }
    }
}

TEST_F(StatisticsGLTest, TopAndBottomBarsTurnTheTilesWhenTheFlagIsOff) {
    enginetest::TempDir dir;
    const std::string edge = writeEdgeTile(dir);
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(640, 1200, 640, 960));
    director()->runWithScene(engine::CCScene::create());
    director()->setLetterboxBorder(engine::CCSpriteBatchNode::create(edge.c_str()), 2, false);
    ASSERT_NE(director()->getLetterboxBorder(), nullptr);
    EXPECT_EQ(director()->getLetterboxBorder()->getChildrenCount(), 22u);  // ceil(640 / 60) a side
    harness.step(1.0 / 30);
    harness.step(1.0 / 30);
    expectProbes(harness.frame(), {
                                      {"bottom green half", 15, 60, kGreen},
                                      {"bottom red half", 45, 60, kRed},
                                      {"bottom next tile", 75, 60, kGreen},
                                      {"top green half", 15, 1140, kGreen},
                                      {"top red half", 45, 1140, kRed},
                                      {"design area", 320, 600, kBlack},
                                  });
}

TEST_F(StatisticsGLTest, NoBorderWithoutBarsOrWithAnEmptyTile) {
    enginetest::TempDir dir;
    const std::string edge = writeEdgeTile(dir);
    {
        enginetest::FrameHarness harness;
        ASSERT_TRUE(harness.begin(640, 960, 640, 960));
        director()->runWithScene(engine::CCScene::create());
        director()->setLetterboxBorder(engine::CCSpriteBatchNode::create(edge.c_str()), 2, true);
        EXPECT_EQ(director()->getLetterboxBorder(), nullptr);
        harness.step(1.0 / 30);
        const uint32_t before = engine::drawCallCount();
        harness.step(1.0 / 30);
        EXPECT_EQ(engine::drawCallCount() - before, 0u);
    }
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(768, 1024, 640, 960));
    enginetest::LogCapture log;
    director()->setLetterboxBorder(engine::CCSpriteBatchNode::create(dir.file("missing.png").c_str()), 2, true);
    EXPECT_EQ(director()->getLetterboxBorder(), nullptr);
    EXPECT_TRUE(log.contains("the tile is empty"));
}
