// Labels drawn on the test context: system-font text really rendered (Latin and Chinese,
// with the pinned fonts) and a bitmap-font label from a generated page image.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCBMFontConfiguration.h"
#include "engine/labels/CCLabelBMFont.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/ImageWriters.h"
#include "tests/ui2d/BitmapFontFixtures.h"
#include "tests/ui2d/Ui2dGLFixture.h"

using namespace engine;
using enginetest::expectPixelNear;
using enginetest::FrameHarness;
using enginetest::Image;
using enginetest::Rgba;

namespace {

// Draws labels into a small frame and judges the pixels that come out. A label is added to scene_,
// frame() yields the picture, and the test looks for the brightest channel in a rectangle or for
// exact colours at chosen points. Scene positions count y from the bottom while image rows count
// from the top, so a scene y is read at row 99 - y. Font configurations are cached, and the cache
// is emptied after each test.
class LabelsGL : public ui2dtest::Ui2dGLTest {
protected:
    void TearDown() override { FNTConfigRemoveCache(); }
    // The brightest channel inside a pixel rectangle (top-left origin).
    static int maxInk(const Image& image, int x0, int y0, int x1, int y1) {
        int best = 0;
        // The rectangle is cut to the image, so callers may pass bounds that stick out. The right
        // and bottom bounds are exclusive, and an empty rectangle gives 0.
        for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
                const Rgba p = image.at(x, y);
                best = std::max({best, static_cast<int>(p.r), static_cast<int>(p.g), static_cast<int>(p.b)});
            }
        }
        return best;
    }
};

TEST_F(LabelsGL, SystemFontTextHasPlausibleSizeAndInk) {
    struct Case {
        const char* text;
        float minWidth;
    };
    // The second text is six bytes of UTF-8, three for each of its two characters. Treating the
    // bytes as single characters would give a different text and width.
    for (const Case& c : {Case{"Hello", 40}, Case{"\xE4\xBD\xA0\xE5\xA5\xBD", 30}}) {  // 你好
        SCOPED_TRACE(c.text);
        CCLabelTTF* label = CCLabelTTF::create(c.text, "Helvetica", 24);
        ASSERT_NE(label, nullptr);
        const CCSize size = label->getContentSize();
        EXPECT_GT(size.width, c.minWidth);
        EXPECT_LT(size.width, 100);
        EXPECT_GE(size.height, 20);
        EXPECT_LE(size.height, 45);
        label->setPosition(CCPoint(50, 50));
        scene_->addChild(label);
        const Image& image = frame();
        // The label is centred at 50 in both directions, so half its size to each side covers it.
        // The middle of the frame is the same from top or bottom, so y needs no conversion. More
        // than 200 out of 255 means a clearly lit glyph.
        EXPECT_GT(maxInk(image, 50 - static_cast<int>(size.width / 2), 50 - static_cast<int>(size.height / 2),
                         50 + static_cast<int>(size.width / 2), 50 + static_cast<int>(size.height / 2)),
                  200);
        // Leaves the scene empty, so the next text is measured without this one's ink.
        scene_->removeChild(label, true);
    }
}

TEST_F(LabelsGL, EditorLabelWithoutFontOrSizeDrawsNothing) {
    CCLabelTTF* label = CCLabelTTF::create("", "", 0);
    ASSERT_NE(label, nullptr);
    label->setString("text");
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_EQ(label->getContentSize().height, 0);
    scene_->addChild(label);
    // Covers the whole frame: a single lit channel anywhere would raise the result above 0.
    EXPECT_EQ(maxInk(frame(), 0, 0, 100, 100), 0);
}

TEST_F(LabelsGL, BitmapFontLabelDrawsItsGlyphsInOneCall) {
    enginetest::TempDir dir;
    // The page: A's cell red, B's green, W's blue.
    std::vector<uint8_t> page(64 * 64 * 4, 0);
    // Only the top ten rows are filled. Columns 16 to 23 keep zero alpha, which leaves a
    // transparent gap between the green and the blue cells.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &page[static_cast<size_t>(y * 64 + x) * 4];
            if (x < 8) p[0] = 255;
            else if (x < 16) p[1] = 255;
            else if (x >= 24) p[2] = 255;
            p[3] = x < 16 || x >= 24 ? 255 : 0;
        }
    }
    ASSERT_TRUE(enginetest::writePngPixels(dir.file("page.png"), 64, 64, 4, page));
    ASSERT_TRUE(enginetest::writeFile(dir.file("font.fnt"), ui2dtest::kTestFont));
    CCLabelBMFont* label = CCLabelBMFont::create("AB", dir.file("font.fnt").c_str());
    ASSERT_NE(label, nullptr);
    // Without smoothing, texels are not blended with their neighbours, so the pixel checks below
    // can use a tolerance of 0.
    label->getTexture()->setAliasTexParameters();
    label->setPosition(CCPoint(50, 50));  // content 14 × 10, centred: x 43..57, y 45..55
    scene_->addChild(label);
    const Image& image = frame();
    // With the label covering x 43 to 57, column 44 lies just inside A's left edge, 56 is the last
    // one inside B, and 40 falls outside and shows the background.
    expectPixelNear(image, 44, 99 - 50, Rgba{255, 0, 0, 255}, 0);
    expectPixelNear(image, 56, 99 - 50, Rgba{0, 255, 0, 255}, 0);
    expectPixelNear(image, 40, 99 - 50, Rgba{0, 0, 0, 255}, 0);
    // The counter keeps running, so the cost of one visit is the difference: both glyphs must go
    // out in a single draw call.
    const uint32_t before = drawCallCount();
    label->visit();
    EXPECT_EQ(drawCallCount() - before, 1u);
}

}  // namespace
