// Character-map labels and the atlas node under them: cell lookup, wrapping bytes, growth,
// refused textures and item sizes, the colour rule, and one drawn label read back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelAtlas.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/PngWriter.h"
#include "engine/support/CCAssert.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "tests/sprites/SpriteGLSupport.h"

using engine::CCLabelAtlas;
using engine::RefPtr;

namespace {

using LabelAtlasGLTest = spritetest::SpriteGLTest;

// 10 cells of 12 × 32 per row, two rows.
RefPtr<engine::CCTexture2D> charMap() { return spritetest::SpriteGLTest::solidTexture(120, 64, 255, 255, 255); }

}  // namespace

TEST_F(LabelAtlasGLTest, BytesSelectCellsFromTheMapStart) {
    RefPtr<engine::CCTexture2D> map = charMap();
    RefPtr<CCLabelAtlas> label(CCLabelAtlas::createWithTexture("0;.", map.get(), 12, 32, '0'));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getItemsPerRow(), 10u);
    EXPECT_EQ(label->getItemsPerColumn(), 2u);
    // The quads are read from the label's own atlas, one per byte of the string, so index i below
    // is both the quad and the character position.
    const engine::ccSpriteQuad* q = label->getTextureAtlas()->getQuads();
    struct Cell {
        const char* what;
        int i;
        float left, top;
    };
    // '0' is cell 0; ';' (59) is 11 cells on: column 1, row 1; '.' (46) wraps to 254:
    // column 4, row 25.
    for (const Cell& c : {Cell{"start", 0, 0.0f, 0.0f}, Cell{"eleven on", 1, 0.1f, 0.5f}, Cell{"wrapped", 2, 0.4f, 12.5f}}) {
        SCOPED_TRACE(c.what);
        // The map is 10 columns by 2 rows, so u is column / 10 and v is row / 2. For '.', 46 - 48
        // = -2 wraps as a byte to 254, which is row 25 and column 4, giving u 0.4 and v 12.5. The
        // lookup does not clamp to the rows the map has.
        EXPECT_FLOAT_EQ(q[c.i].tl.texCoords.u, c.left);
        EXPECT_FLOAT_EQ(q[c.i].tl.texCoords.v, c.top);
        EXPECT_FLOAT_EQ(q[c.i].br.texCoords.u, c.left + 0.1f);
        EXPECT_FLOAT_EQ(q[c.i].br.texCoords.v, c.top + 0.5f);
        // The position follows the character's place in the string, not its cell: quad 2 starts at
        // x 24 although it shows cell 254.
        EXPECT_FLOAT_EQ(q[c.i].bl.vertices.x, 12.0f * static_cast<float>(c.i));
        EXPECT_FLOAT_EQ(q[c.i].tr.vertices.y, 32.0f);
    }
    EXPECT_FLOAT_EQ(label->getContentSize().width, 36);
    EXPECT_STREQ(label->getString(), "0;.");
}

TEST_F(LabelAtlasGLTest, LongerTextGrowsShorterTextKeepsTheCapacity) {
    RefPtr<engine::CCTexture2D> map = charMap();
    RefPtr<CCLabelAtlas> label(CCLabelAtlas::createWithTexture("12", map.get(), 12, 32, '0'));
    ASSERT_TRUE(label);
    label->setString("12345");
    // The capacity grows from 2 to exactly the 5 characters needed.
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 5u);
    EXPECT_EQ(label->getQuadsToDraw(), 5u);
    label->setString("9");
    // A shorter string only lowers the number of quads to draw; the atlas keeps its room for 5, so
    // later text of up to 5 characters fits.
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 5u);
    EXPECT_EQ(label->getQuadsToDraw(), 1u);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 12);
    label->setString("");
    EXPECT_EQ(label->getQuadsToDraw(), 0u);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0);
    // Recording starts after the text changes, so only what draw() issues is counted.
    engine::gl::ScopedRecorder gl;
    label->draw();
    EXPECT_EQ(gl.count("glDrawElements"), 0u) << "an empty label draws nothing";
}

TEST_F(LabelAtlasGLTest, TexturesAndItemSizesWithoutAWholeItemAreRefused) {
    RefPtr<engine::CCTexture2D> map = charMap();
    RefPtr<engine::CCTexture2D> narrow = solidTexture(10, 64, 255, 255, 255);
    struct Row {
        const char* what;
        engine::CCTexture2D* texture;
        unsigned int w, h;
    };
    // The last two rows fail by whole-item division: 10 / 12 gives 0 columns and 64 / 65 gives 0
    // rows. The zero sizes have to be refused before any such division.
    for (const Row& row : {Row{"no texture", nullptr, 12, 32}, Row{"width 0", map.get(), 0, 32},
                           Row{"height 0", map.get(), 12, 0}, Row{"narrower than an item", narrow.get(), 12, 32},
                           Row{"lower than an item", map.get(), 12, 65}}) {
        SCOPED_TRACE(row.what);
        // A refusal is logged once until its flag is cleared, so without this reset the rows after
        // the first could count 0 lines.
        engine::resetRefusalOnceFlags();
        enginetest::LogCapture log;
        EXPECT_FALSE(CCLabelAtlas::createWithTexture("12", row.texture, row.w, row.h, '0'));
        EXPECT_EQ(log.count("CCAtlasNode"), 1u);
    }
}

TEST_F(LabelAtlasGLTest, OpacityModifiesTheColourOfAPremultipliedMap) {
    // The map goes through a PNG file because a texture loaded from a file comes out
    // premultiplied, which the colour rule depends on; the map built in memory at the end is the
    // straight-alpha counterpart.
    enginetest::TempDir dir;
    std::vector<uint8_t> white(120 * 64 * 4, 255);
    ASSERT_TRUE(engine::platform::writePng(dir.file("map.png"), white.data(), 120, 64,
                                           engine::platform::PngFormat::RGBA));
    RefPtr<CCLabelAtlas> label(CCLabelAtlas::create("1", dir.file("map.png").c_str(), 12, 32, '0'));
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(label->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    label->setOpacity(128);
    // The displayed colour carries the opacity, 255 * 128 / 255 = 128, while getColor() still
    // returns the colour that was set.
    EXPECT_EQ(label->getDisplayedColor().r, 128);
    EXPECT_EQ(label->getColor().r, 255);
    // Each channel of a colour is multiplied, whichever of colour and opacity comes last.
    label->setColor(engine::ccc3(200, 100, 50));
    // Going 128, 255, 128 shows that the product is taken from the stored colour each time. At 128
    // the integer division gives 100, 50 and 25; at 255 the full 200, 100 and 50 must come back,
    // which multiplying the last displayed colour could not do.
    for (int opacity : {128, 255, 128}) {
        SCOPED_TRACE(opacity);
        label->setOpacity(static_cast<uint8_t>(opacity));
        const engine::ccColor3B shown = label->getDisplayedColor();
        EXPECT_EQ(shown.r, 200 * opacity / 255);
        EXPECT_EQ(shown.g, 100 * opacity / 255);
        EXPECT_EQ(shown.b, 50 * opacity / 255);
        EXPECT_EQ(label->getColor().g, 100);
    }

    // A straight-alpha map blends with the source alpha and keeps the colour.
    RefPtr<CCLabelAtlas> straight(CCLabelAtlas::createWithTexture("1", charMap().get(), 12, 32, '0'));
    EXPECT_EQ(straight->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    straight->setOpacity(128);
    EXPECT_EQ(straight->getColor().r, 255);
    EXPECT_EQ(straight->getDisplayedColor().r, 255);
}

TEST_F(LabelAtlasGLTest, ADrawnLabelShowsItsCells) {
    // Cell 0 red, cell 1 green (row 0 of a 24 × 32 map, 12 × 32 cells).
    std::vector<uint8_t> px(24 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Texels are stored row by row with 4 bytes each, so (12, 0), the first green one,
            // starts at byte 48.
            uint8_t* p = &px[static_cast<size_t>(y * 24 + x) * 4];
            p[0] = x < 12 ? 255 : 0;
            p[1] = x < 12 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    }
    RefPtr<engine::CCTexture2D> map = textureFromPixels(px, 24, 32);
    // The text starts with cell 1, so a label that ignored its characters and laid out cells in
    // map order would show red first and fail.
    RefPtr<CCLabelAtlas> label(CCLabelAtlas::createWithTexture("101", map.get(), 12, 32, '0'));
    ASSERT_TRUE(label);
    const uint32_t before = engine::drawCallCount();
    label->visit();
    // Three characters are three quads of one atlas and cost a single draw.
    EXPECT_EQ(engine::drawCallCount() - before, 1u);
    const enginetest::Image frame = enginetest::readPixels();
    // Image rows count from the top while the label sits at the bottom left, so 16 rows up from
    // the lower edge is the middle of its 32 pixel height. The x values 6, 18 and 30 are the
    // centres of the 12 pixel cells.
    const int y = frame.height - 16;
    enginetest::expectPixelNear(frame, 6, y, {0, 255, 0, 255}, 2);
    enginetest::expectPixelNear(frame, 18, y, {255, 0, 0, 255}, 2);
    enginetest::expectPixelNear(frame, 30, y, {0, 255, 0, 255}, 2);
    // The label ends at 3 * 12 = 36, so x 42 must still be untouched background.
    enginetest::expectPixelNear(frame, 42, y, {0, 0, 0, 0}, 2);
}
