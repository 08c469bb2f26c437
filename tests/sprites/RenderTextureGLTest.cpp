// Render textures and the grid hooks: sizes in points, the flipped sprite, read-back order,
// saving into the writable folder, refused names and formats, and a test-only grid that
// redirects a node's drawing into its texture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/effects/CCGrid.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCImage.h"
#include "engine/sprites/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCAssert.h"
#include "tests/sprites/SpriteGLSupport.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/PngReader.h"

using engine::CCDirector;
using engine::CCRenderTexture;
using engine::RefPtr;

namespace {

using RenderTextureGLTest = spritetest::SpriteGLTest;

// Fills the bottom row of the render texture with red, the rest with blue.
void paintBottomRowRed(CCRenderTexture* rt, int width) {
    const engine::gl::Api& g = engine::gl::api();
    rt->begin();
    g.glClearColor(0, 0, 1, 1);
    g.glClear(GL_COLOR_BUFFER_BIT);
    // glClear respects the scissor box, so the second clear reaches only row 0, which in GL is the
    // bottom one; the blue above it stays.
    g.glEnable(GL_SCISSOR_TEST);
    g.glScissor(0, 0, width, 1);
    g.glClearColor(1, 0, 0, 1);
    g.glClear(GL_COLOR_BUFFER_BIT);
    // Scissoring is not tied to the framebuffer, so left on it would cut all later drawing down to
    // this one row.
    g.glDisable(GL_SCISSOR_TEST);
    g.glClearColor(0, 0, 0, 1);
    rt->end();
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST_F(RenderTextureGLTest, SizesAreInPointsAndTheSpriteIsFlipped) {
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(64, 96, 64, 96));
    // The factor is 2 only while the texture is made: 100 × 50 points become 200 × 100 pixels. It
    // goes back to 1 before the assertion, which may leave the test, so that no later drawing or
    // test runs at the wrong scale.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    RefPtr<CCRenderTexture> rt(CCRenderTexture::create(100, 50));
    CCDirector::sharedDirector()->setContentScaleFactor(1);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), 200u);
    EXPECT_EQ(rt->getTexture()->getPixelsHigh(), 100u);
    // GL renders with row 0 at the bottom while a sprite takes the first texture row as its top,
    // so the sprite is mirrored to show the picture upright.
    EXPECT_FLOAT_EQ(rt->getSprite()->getScaleY(), -1);
    EXPECT_EQ(rt->getSprite()->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(rt->getSprite()->getParent(), rt.get());

    // Visiting draws the sprite only.
    const uint32_t before = engine::drawCallCount();
    rt->visit();
    EXPECT_EQ(engine::drawCallCount() - before, 1u);
}

TEST_F(RenderTextureGLTest, TheFlippedImageHasTheTopRowFirst) {
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(64, 96, 64, 96));
    RefPtr<CCRenderTexture> rt(CCRenderTexture::create(8, 4));
    ASSERT_TRUE(rt);
    paintBottomRowRed(rt.get(), 8);
    // Starts at -1 so that a query that wrote nothing cannot pass for framebuffer 0.
    GLint fbo = -1;
    engine::gl::api().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    EXPECT_EQ(fbo, 0) << "end rebinds the framebuffer found at begin";

    for (bool flip : {true, false}) {
        SCOPED_TRACE(flip);
        // The image comes from a new... call with a reference the caller owns; adopt takes that
        // one over, where the plain constructor would add a second and leak the image.
        auto image = RefPtr<engine::CCImage>::adopt(rt->newCCImage(flip));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->getWidth(), 8);
        ASSERT_EQ(image->getHeight(), 4);
        // Start of the last of 4 rows: 3 rows of 8 pixels of 4 bytes is byte 96. Flipped, this row
        // holds the red line; unflipped, the data keeps GL's order and red comes first.
        const unsigned char* last = image->getData() + 3 * 8 * 4;
        const unsigned char* first = image->getData();
        const unsigned char* red = flip ? last : first;
        const unsigned char* blue = flip ? first : last;
        EXPECT_EQ(red[0], 255);
        EXPECT_EQ(red[2], 0);
        EXPECT_EQ(blue[0], 0);
        EXPECT_EQ(blue[2], 255);
    }
}

TEST_F(RenderTextureGLTest, SaveToFileWritesTheWritableFolderAndRefusesOtherNames) {
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(64, 96, 64, 96));
    RefPtr<CCRenderTexture> rt(CCRenderTexture::create(8, 4));
    ASSERT_TRUE(rt);
    paintBottomRowRed(rt.get(), 8);
    const std::string folder = engine::CCFileUtils::sharedFileUtils()->getWritablePath();
    ASSERT_TRUE(rt->saveToFile("x.png"));
    enginetest::PngImage png;
    ASSERT_TRUE(enginetest::readPng(folder + "x.png", &png));
    ASSERT_EQ(png.width, 8);
    ASSERT_EQ(png.height, 4);
    // The offset uses the channel count found in the file, so the check holds whether it was saved
    // with or without alpha.
    const size_t c = static_cast<size_t>(png.channels);
    EXPECT_EQ(png.pixels[3 * 8 * c + 0], 255) << "bottom row red, last in the file";
    EXPECT_EQ(png.pixels[2], 255) << "top row blue";

    // The names cover a parent folder, an absolute path, a backslash, an embedded zero byte and an
    // empty name. The fourth is built with its length of 7, because a plain literal would stop at
    // the zero and become just "a".
    const std::vector<std::string> refused = {"../x.png", "/abs/x.png", "a\\b.png", std::string("a\0b.png", 7), ""};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        engine::resetRefusalOnceFlags();
        enginetest::LogCapture log;
        EXPECT_FALSE(rt->saveToFile(name));
        EXPECT_TRUE(log.contains("refused file name"));
    }
    // A name cut at its zero byte would have written a file called "a", so its absence shows the
    // name was refused whole.
    EXPECT_FALSE(exists(folder + "a"));
}

TEST_F(RenderTextureGLTest, FormatsAndSizesThatCannotBeRenderedAreRefused) {
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(64, 96, 64, 96));
    enginetest::LogCapture log;
    // An alpha-only texture cannot serve as a colour attachment here, so the framebuffer is
    // incomplete and creation returns null.
    EXPECT_FALSE(CCRenderTexture::create(16, 16, engine::ccPixelFormat::A8));
    EXPECT_TRUE(log.contains("incomplete"));
    GLint fbo = -1;
    engine::gl::api().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    // The refusal comes after a framebuffer was tried, so the default one must have been bound
    // again, or later drawing would miss the screen.
    EXPECT_EQ(fbo, 0);
    const int max = engine::CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // Each pair has one good side and one bad one, so width and height are both checked at the
    // lower and the upper limit.
    for (const std::pair<int, int>& size : {std::pair<int, int>{0, 4}, {4, -1}, {max + 1, 4}, {4, max + 1}}) {
        SCOPED_TRACE(size.first);
        EXPECT_FALSE(CCRenderTexture::create(size.first, size.second));
    }
}

namespace {

// Counts the calls and draws nothing, so whatever the grid captured stays in its texture and the
// screen shows whether any drawing slipped past the redirection.
class CountingGrid : public engine::CCGridBase {
public:
    int blits = 0;
    void blit() override { ++blits; }
};

}  // namespace

TEST_F(RenderTextureGLTest, AnActiveGridRedirectsDrawingIntoItsTexture) {
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(64, 96, 64, 96));
    CCDirector::sharedDirector()->setProjection(engine::kCCDirectorProjection2D);
    RefPtr<engine::CCTexture2D> red = solidTexture(8, 8, 255, 0, 0);
    // The same size as the view, so the sprite lands in the texture at the pixel positions it
    // would have on the screen.
    RefPtr<engine::CCTexture2D> target = solidTexture(64, 96, 0, 0, 0);
    auto grid = RefPtr<CountingGrid>::adopt(new CountingGrid());
    ASSERT_TRUE(grid->initWithTexture(target.get()));
    grid->setActive(true);

    RefPtr<engine::CCSprite> sprite(engine::CCSprite::createWithTexture(red.get()));
    sprite->setPosition(engine::CCPoint(32, 48));
    sprite->setGrid(grid.get());

    const engine::gl::Api& g = engine::gl::api();
    // A colour unlike the usual black, so that a clear colour changed for the redirection and not
    // put back is noticed afterwards.
    g.glClearColor(0.25f, 0.5f, 0.75f, 1);
    g.glClear(GL_COLOR_BUFFER_BIT);
    GLint viewport[4];
    g.glGetIntegerv(GL_VIEWPORT, viewport);
    sprite->visit();
    EXPECT_EQ(grid->blits, 1);
    GLint fbo = -1;
    g.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    EXPECT_EQ(fbo, 0);
    GLint after[4];
    g.glGetIntegerv(GL_VIEWPORT, after);
    // The redirection may set its own viewport for the texture; all four values must be back, or
    // the nodes drawn next would be misplaced.
    EXPECT_EQ(std::vector<GLint>(after, after + 4), std::vector<GLint>(viewport, viewport + 4));
    GLfloat clear[4];
    g.glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[1], 0.5f);

    // The screen kept its clear colour; the grid's texture got the sprite.
    const enginetest::Image screen = enginetest::readPixels();
    // This is the sprite's centre, yet it reads as the clear colour: 0.25, 0.5 and 0.75 of 255
    // round to 64, 128 and 191.
    enginetest::expectPixelNear(screen, 32, 48, {64, 128, 191, 255}, 2);
    // Covers the whole screen with the texture so it can be read back, which is why the screen
    // itself had to be read first.
    enginetest::drawTextureFullscreen(target.get());
    const enginetest::Image grabbed = enginetest::readPixels();
    // The 8 × 8 sprite around (32, 48) covers 28 to 36 by 44 to 52. It sits at mid-height, so the
    // check holds whichever way up the texture is; (5, 5) lies well outside and must be
    // transparent.
    enginetest::expectPixelNear(grabbed, 32, 47, {255, 0, 0, 255}, 2);
    enginetest::expectPixelNear(grabbed, 5, 5, {0, 0, 0, 0}, 2);
}
