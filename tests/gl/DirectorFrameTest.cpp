// Whole frames on the surfaceless context: scissored clears in design points, the boot
// scene under fixed steps, screenshots, and the client program itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <string>

#include "tests/support/boot/BootScene.h"
#include "tools/gen_game_assets/Art.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/GL.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/ScissorClip.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/PngReader.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using enginetest::expectPixelNear;
using enginetest::FrameHarness;
using enginetest::GLTest;
using enginetest::Image;
using enginetest::Rgba;

namespace {

class DirectorFrame : public GLTest {};

TEST_F(DirectorFrame, ScissorInPointsClearsExactlyTheComputedRectangle) {
    FrameHarness harness;
    ASSERT_TRUE(harness.begin(768, 1024, 640, 960));
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const gl::Api& gl = gl::api();
    gl.glClearColor(0, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glEnable(GL_SCISSOR_TEST);
    view->setScissorInPoints(100, 200, 50, 40);
    gl.glClearColor(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glDisable(GL_SCISSOR_TEST);

    // The float formula, truncated: GL pixels from the bottom left.
    const float sx = view->getScaleX();
    const float sy = view->getScaleY();
    const CCPoint origin = view->getViewPortRect().origin;
    const int x0 = static_cast<int>(100 * sx + origin.x);
    const int y0 = static_cast<int>(200 * sy + origin.y);
    const int w = static_cast<int>(50 * sx);
    const int h = static_cast<int>(40 * sy);
    EXPECT_EQ(x0, 149);
    EXPECT_EQ(y0, 213);

    const Image image = enginetest::readPixels();
    const Rgba fill{51, 102, 153, 255};
    const Rgba black{0, 0, 0, 255};
    auto top = [&](int glY) { return 1024 - 1 - glY; };
    // Inside at the four corners, outside just beyond each border.
    expectPixelNear(image, x0, top(y0), fill);
    expectPixelNear(image, x0 + w - 1, top(y0 + h - 1), fill);
    expectPixelNear(image, x0 - 1, top(y0), black);
    expectPixelNear(image, x0 + w, top(y0), black);
    expectPixelNear(image, x0, top(y0 - 1), black);
    expectPixelNear(image, x0, top(y0 + h), black);
    // The round trip through the GL scissor box.
    gl.glScissor(x0, y0, w, h);
    const CCRect back = view->getScissorRect();
    EXPECT_NEAR(back.origin.x, 100, 1.0 / sx);
    EXPECT_NEAR(back.origin.y, 200, 1.0 / sy);
    EXPECT_NEAR(back.size.width, 50, 1.0 / sx);
    EXPECT_NEAR(back.size.height, 40, 1.0 / sy);
}

// A clip inside another is cut to it and gives it back; a clip alone turns the test on and off.
TEST_F(DirectorFrame, AScissorClipIsCutToTheEnclosingOneAndGivesItBack) {
    using Box = std::array<int, 4>;
    struct Row {
        bool enclosed;
        Box enclosing;
        Box asked;
        Box drawn;
    };
    const Row rows[] = {
        {false, {0, 0, 0, 0}, {10, 20, 100, 50}, {10, 20, 100, 50}},
        {true, {0, 0, 60, 40}, {10, 20, 100, 50}, {10, 20, 50, 20}},
        {true, {50, 0, 200, 200}, {10, 20, 100, 50}, {50, 20, 60, 50}},
        {true, {0, 0, 0, 0}, {10, 20, 100, 50}, {10, 20, 0, 0}},
        {true, {300, 300, 10, 10}, {10, 20, 100, 50}, {300, 300, 0, 0}},
    };
    const gl::Api& g = gl::api();
    auto box = [&g]() {
        GLint b[4] = {0, 0, 0, 0};
        g.glGetIntegerv(GL_SCISSOR_BOX, b);
        return Box{b[0], b[1], b[2], b[3]};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.enclosing) + (row.enclosed ? " enclosing" : " alone"));
        if (row.enclosed) {
            g.glEnable(GL_SCISSOR_TEST);
            g.glScissor(row.enclosing[0], row.enclosing[1], row.enclosing[2], row.enclosing[3]);
        } else {
            g.glDisable(GL_SCISSOR_TEST);
        }
        ScissorClip clip;
        clip.begin(row.asked);
        EXPECT_TRUE(g.glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_EQ(box(), row.drawn);
        clip.end();
        EXPECT_EQ(g.glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE, row.enclosed);
        if (row.enclosed) EXPECT_EQ(box(), row.enclosing);
        EXPECT_EQ(g.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    g.glDisable(GL_SCISSOR_TEST);
}

TEST_F(DirectorFrame, TheBootSceneMoverIsWhereItsMotionPutsItAfterFixedSteps) {
    FrameHarness harness;
    ASSERT_TRUE(harness.begin(768, 1024, 640, 960));
    CCDirector::sharedDirector()->runWithScene(BootScene::scene());
    const double dt = 1.0 / 30;
    const int frames = 45;
    for (int i = 0; i < frames; ++i) harness.step(dt);

    // The scene enters in frame 1, after that frame's scheduler step, so the mover's action
    // stepped in the other 44 frames; the first of those counts no time.  Each frame's delta
    // is what the director measured on the clock (whole microseconds), the same every step.
    const float delta = CCDirector::sharedDirector()->getDeltaTime();
    EXPECT_NEAR(delta, dt, 1e-6);
    const CCPoint corner = BootScene::moverPositionAfterSteps(frames - 1, delta);
    CCNode* moverNode = CCDirector::sharedDirector()->getRunningScene()->getChildByTag(BootScene::kTagMover);
    ASSERT_NE(moverNode, nullptr);
    EXPECT_EQ(moverNode->getPosition().x, corner.x);
    EXPECT_EQ(moverNode->getPosition().y, corner.y);
    // The closed form agrees: 43 frame times into the first leg.
    const CCPoint closed = BootScene::moverPositionAt((frames - 2) * static_cast<double>(delta));
    EXPECT_NEAR(corner.x, closed.x, 1e-3);
    EXPECT_EQ(corner.y, closed.y);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const float s = view->getScaleX();
    const float ox = view->getViewPortRect().origin.x;
    const float size = boot::Layout::kSquareSize;
    auto pixelX = [&](float x) { return static_cast<int>(x * s + ox); };
    auto pixelTop = [&](float y) { return 1024 - 1 - static_cast<int>(y * s); };
    const Image& image = harness.frame();
    const Rgba mover{240, 200, 40, 255};
    const Rgba background{24, 40, 72, 255};
    expectPixelNear(image, pixelX(corner.x + size / 2), pixelTop(corner.y + size / 2), mover);
    expectPixelNear(image, pixelX(corner.x + 2), pixelTop(corner.y + 2), mover);
    expectPixelNear(image, pixelX(corner.x - 3), pixelTop(corner.y + size / 2), background);
    expectPixelNear(image, pixelX(corner.x + size + 3), pixelTop(corner.y + size / 2), background);
    // Letterbox bars stay black.
    expectPixelNear(image, 10, 500, Rgba{0, 0, 0, 255});
    expectPixelNear(image, 760, 500, Rgba{0, 0, 0, 255});
}

TEST_F(DirectorFrame, AWrittenScreenshotReadsBackAsTheFrame) {
    FrameHarness harness;
    ASSERT_TRUE(harness.begin(96, 128, 96, 128));
    CCDirector::sharedDirector()->runWithScene(BootScene::scene());
    harness.step(1.0 / 30);
    harness.step(1.0 / 30);
    const Image& image = harness.frame();
    ASSERT_EQ(image.width, 96);
    enginetest::TempDir dir;
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(platform::writePng(path, image.rgba.data(), image.width, image.height, platform::PngFormat::RGBA));
    enginetest::PngImage back;
    ASSERT_TRUE(enginetest::readPng(path, &back));
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_EQ(back.channels, 4);
    EXPECT_EQ(back.pixels, image.rgba);
}

TEST_F(DirectorFrame, HarnessFramesAreCountedAndEndLeavesThroughThePurge) {
    FrameHarness harness;
    ASSERT_TRUE(harness.begin(64, 96));
    harness.step(0.1);
    harness.step(0.1);
    EXPECT_EQ(CCDirector::sharedDirector()->getTotalFrames(), 2u);
    EXPECT_NEAR(CCDirector::sharedDirector()->getDeltaTime(), 0.1f, 1e-6);
    harness.end();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
}

// ---- the client program ----

int runClient(const std::string& arguments, const std::string& environment = "-u DISPLAY") {
    const std::string command = "env " + environment + " " + ENGINE_CLIENT_PATH + " " + arguments + " >/dev/null 2>&1";
    const int status = system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A 768 × 1024 client frame (RGB) shows the design area in columns 42 to 723, as its viewport
// truncates 42.67 and 682.67 pixels, and an "edge.png" tile pixel in every column outside,
// right up to it: columns 41 and 724 and the frame's own edges. Row 500 is clear of the logo.
void expectBarsMeetTheDesignArea(const enginetest::PngImage& shot) {
    ASSERT_EQ(shot.width, 768);
    ASSERT_EQ(shot.channels, 3);
    const assetgen::Rgba fill = assetgen::assetColor("edge.png");
    const assetgen::Rgba border = assetgen::borderColor("edge.png");
    auto pixel = [&](int x) {
        const uint8_t* p = &shot.pixels[(static_cast<size_t>(500) * 768 + static_cast<size_t>(x)) * 3];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    auto show = [](assetgen::Rgba c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    const std::string edgeColours[] = {show(fill), show(border), show(assetgen::complementOf(fill)),
                                       show(assetgen::complementOf(border))};
    for (int x : {0, 41, 724, 767}) {
        SCOPED_TRACE("column " + std::to_string(x));
        const bool edge =
            std::find(std::begin(edgeColours), std::end(edgeColours), pixel(x)) != std::end(edgeColours);
        EXPECT_TRUE(edge) << pixel(x);
    }
    for (int x : {42, 723}) EXPECT_EQ(pixel(x), "255,255,255") << "column " << x;
}

TEST_F(DirectorFrame, TwoFixedStepClientRunsWriteIdenticalScreenshots) {
    enginetest::TempDir dir;
    const std::string a = dir.file("a.png");
    const std::string b = dir.file("b.png");
    const std::string options = "--headless --fixed-step --size 768x1024 --frames 45 --screenshot ";
    ASSERT_EQ(runClient(options + a), 0);
    ASSERT_EQ(runClient(options + b), 0);
    const std::string first = enginetest::readFile(a);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, enginetest::readFile(b));

    enginetest::PngImage image;
    ASSERT_TRUE(enginetest::readPng(a, &image));
    EXPECT_EQ(image.width, 768);
    EXPECT_EQ(image.height, 1024);
    EXPECT_EQ(image.channels, 3);
    expectBarsMeetTheDesignArea(image);
}

// --cull-unread skips the pixels of the frames nobody reads: the pictures a run takes, a
// script's screenshot mid-fade and --screenshot's last frame, are the same as a whole run's.
TEST_F(DirectorFrame, ACulledRunTakesTheSamePicturesAsAWholeOne) {
    enginetest::TempDir dir;
    ASSERT_TRUE(enginetest::writeFile(dir.file("shots.script"), "at 30 screenshot mid.png\nat 31 screenshot next.png\n"));
    std::string pictures[2][3];
    for (int culled = 0; culled < 2; ++culled) {
        const std::string folder = dir.file(culled ? "culled" : "whole");
        ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
        ASSERT_EQ(runClient("--headless --fixed-step --size 768x1024 --frames 45 --screenshot '" + folder +
                            "/last.png' --input-script '" + dir.file("shots.script") + "'" +
                            (culled ? " --cull-unread" : ""),
                            "-C '" + folder + "' -u DISPLAY"),
                  0);
        const char* names[] = {"mid.png", "next.png", "last.png"};
        for (int i = 0; i < 3; ++i) {
            pictures[culled][i] = enginetest::readFile(folder + "/" + names[i]);
            EXPECT_FALSE(pictures[culled][i].empty()) << names[i];
        }
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pictures[0][i], pictures[1][i]) << "picture " << i;
    EXPECT_NE(pictures[0][0], pictures[0][2]) << "the logo fades between frames 30 and 45";
}

TEST_F(DirectorFrame, TheClientsScreenshotIsTheFrameItClaims) {
    // The logo is held for 1 s, then fades over 1.5 s: with fixed steps frame 20 shows it whole
    // and frame 45 part-way faded towards the white behind it.  A screenshot of another frame
    // shows another colour.  The logo (256 points square) sits at the design centre; its
    // quarter point is (w / 4, h / 4) from its top left.
    const double scale = 1024.0 / 960.0;
    const double left = (768.0 - 640.0 * scale) / 2.0;
    const int x = static_cast<int>(left + (320.0 - 128.0 + 64.5) * scale);
    const int y = static_cast<int>(1024.0 - (480.0 + 128.0 - 64.5) * scale);
    const assetgen::Rgba logo = assetgen::assetColor("logo.png");
    for (int frames : {20, 45}) {
        SCOPED_TRACE(frames);
        enginetest::TempDir dir;
        const std::string path = dir.file("shot.png");
        ASSERT_EQ(runClient("--headless --fixed-step --size 768x1024 --frames " + std::to_string(frames) +
                            " --screenshot " + path),
                  0);
        enginetest::PngImage shot;
        ASSERT_TRUE(enginetest::readPng(path, &shot));
        ASSERT_EQ(shot.channels, 3);
        expectBarsMeetTheDesignArea(shot);
        const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 3];
        const int want[3] = {logo.r, logo.g, logo.b};
        for (int c = 0; c < 3; ++c) {
            if (frames == 20) {
                EXPECT_NEAR(p[c], want[c], 3) << "channel " << c;
            } else if (want[c] < 250) {
                EXPECT_GT(p[c], want[c] + 3) << "channel " << c;
                EXPECT_LT(p[c], 252) << "channel " << c;
            }
        }
    }
}

TEST_F(DirectorFrame, ClientExitStatusesFollowTheirCauses) {
    enginetest::TempDir dir;
    EXPECT_EQ(runClient("--frames 0"), 2);
    EXPECT_EQ(runClient("--size 12"), 2);
    EXPECT_EQ(runClient("--headless --frames 2 --screenshot " + dir.path()), 1);  // a directory
    EXPECT_EQ(runClient("--headless --frames 2"), 0);
    // A display that cannot be opened is an error, never a silent fallback.
    EXPECT_EQ(runClient("--frames 2", "DISPLAY=:9876"), 1);
    EXPECT_EQ(runClient("--headless --frames 2", "DISPLAY=:9876"), 0);
}

}  // namespace
