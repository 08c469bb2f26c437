// The nine-slice arithmetic (cutting, thirds, rotated rectangles, insets from edge widths,
// placement) and the empty nine-slice sprite, all without a GL context.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/GLRecorder.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/controls/Scale9Geometry.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace engine::extension;
using namespace engine::extension::scale9;

namespace {

// Strips the origins and keeps the piece order, which turns the result of pieceRects into the
// input that placePieces takes.
std::array<CCSize, kPieceCount> sizesOf(const std::array<CCRect, kPieceCount>& rects) {
    std::array<CCSize, kPieceCount> sizes;
    for (int i = 0; i < kPieceCount; ++i) sizes[i] = rects[i].size;
    return sizes;
}

::testing::AssertionResult rectIs(const CCRect& r, float x, float y, float w, float h) {
    // Each of the four numbers may be off by less than 1e-4. A value that is not a number fails as
    // well, because its comparison is false.
    if (std::fabs(r.origin.x - x) < 1e-4f && std::fabs(r.origin.y - y) < 1e-4f && std::fabs(r.size.width - w) < 1e-4f &&
        std::fabs(r.size.height - h) < 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", "
                                         << r.size.height << ") instead of (" << x << ", " << y << ", " << w << ", "
                                         << h << ")";
}

// Checks the cutting of an unrotated rectangle, once with zero insets, which mean thirds, and once
// with explicit ones.
TEST(Scale9GeometryTest, PieceRectanglesByThirdsAndByInsets) {
    struct Row {
        const char* name;
        CCRect rect;
        CCRect insets;
        // Expected rectangles in piece order (centre, top, bottom, left, right, topLeft,
        // topRight, bottomLeft, bottomRight).
        std::array<CCRect, kPieceCount> expected;
    };
    // By thirds, 90 x 60 gives nine pieces of 30 x 20. In the second row the right column is 50 -
    // 10 - 20 = 20 and the bottom row 40 - 12 - 8 = 20, and the origin (5, 7) is added to each
    // piece. Here y grows downwards, so the top pieces have the smallest y.
    const std::vector<Row> rows = {
        {"90 x 60 by thirds",
         CCRect(0, 0, 90, 60),
         CCRectZero,
         {CCRect(30, 20, 30, 20), CCRect(30, 0, 30, 20), CCRect(30, 40, 30, 20), CCRect(0, 20, 30, 20),
          CCRect(60, 20, 30, 20), CCRect(0, 0, 30, 20), CCRect(60, 0, 30, 20), CCRect(0, 40, 30, 20),
          CCRect(60, 40, 30, 20)}},
        // Columns 10/20/20, rows 12/8/20; shifted by the rectangle's origin.
        {"insets (10, 12, 20, 8) on 50 x 40 at (5, 7)",
         CCRect(5, 7, 50, 40),
         CCRect(10, 12, 20, 8),
         {CCRect(15, 19, 20, 8), CCRect(15, 7, 20, 12), CCRect(15, 27, 20, 20), CCRect(5, 19, 10, 8),
          CCRect(35, 19, 20, 8), CCRect(5, 7, 10, 12), CCRect(35, 7, 20, 12), CCRect(5, 27, 10, 20),
          CCRect(35, 27, 20, 20)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto rects = pieceRects(row.rect, false, row.insets);
        for (int i = 0; i < kPieceCount; ++i) {
            EXPECT_TRUE(rectIs(rects[i], row.expected[i].origin.x, row.expected[i].origin.y,
                               row.expected[i].size.width, row.expected[i].size.height))
                << "piece " << i;
        }
    }
    // Insets that are not zero pass through effectiveInsets as they are. The right and bottom cuts
    // are what remains of the size after the first cut and the centre.
    const Cuts cuts = cutsFor(CCSize(50, 40), effectiveInsets(CCSize(50, 40), CCRect(10, 12, 20, 8)));
    EXPECT_EQ(cuts.left, 10);
    EXPECT_EQ(cuts.centreWidth, 20);
    EXPECT_EQ(cuts.right, 20);
    EXPECT_EQ(cuts.top, 12);
    EXPECT_EQ(cuts.centreHeight, 8);
    EXPECT_EQ(cuts.bottom, 20);
}

TEST(Scale9GeometryTest, RotatedPiecesLandWhereTheQuarterTurnPutsThem) {
    const CCRect rect(5, 7, 50, 40);
    // The unrotated pieces are cut at the origin, so their positions are plain offsets within the
    // picture, ready for the formula below.
    const auto flat = pieceRects(CCRect(0, 0, 50, 40), false, CCRect(10, 12, 20, 8));
    const auto turned = pieceRects(rect, true, CCRect(10, 12, 20, 8));
    for (int i = 0; i < kPieceCount; ++i) {
        const CCRect& p = flat[i];
        // The old y, counted from the far side, becomes the new x, and the old x becomes the new
        // y. The top left piece (0, 0, 10, 12) lands at x = 5 + 40 - 0 - 12 = 33, y = 7 + 0 = 7.
        // Its size stays 10 x 12, so rotated pieces keep their unrotated width and height.
        EXPECT_TRUE(rectIs(turned[i], rect.origin.x + rect.size.height - p.origin.y - p.size.height,
                           rect.origin.y + p.origin.x, p.size.width, p.size.height))
            << "piece " << i;
    }
    EXPECT_EQ(kQuarterTurn, 1.5707964f);
}

TEST(Scale9GeometryTest, PlacementStretchesEdgesAndCentre) {
    const auto rects = pieceRects(CCRect(0, 0, 50, 40), false, CCRect(10, 12, 20, 8));
    // The corners take 10 + 20 of the width and 12 + 20 of the height. The centre has to fill 70 x
    // 18 with a 20 x 8 piece, hence the scales 70 / 20 = 3.5 and 18 / 8 = 2.25.
    const Placement p = placePieces(CCSize(100, 50), sizesOf(rects));
    EXPECT_FLOAT_EQ(p.scaleX[kCentre], 3.5f);
    EXPECT_FLOAT_EQ(p.scaleY[kCentre], 2.25f);
    // Positions are the lower left corners of the pieces, with y growing upwards, unlike in the
    // cut rectangles. The top right corner is therefore at (100 - 20, 50 - 12) = (80, 38), and the
    // middle row starts at 20, the height of the bottom row.
    EXPECT_TRUE(p.position[kBottomLeft].equals(CCPoint(0, 0)));
    EXPECT_TRUE(p.position[kTopRight].equals(CCPoint(80, 38)));
    EXPECT_TRUE(p.position[kBottomRight].equals(CCPoint(80, 0)));
    EXPECT_TRUE(p.position[kTopLeft].equals(CCPoint(0, 38)));
    EXPECT_TRUE(p.position[kLeft].equals(CCPoint(0, 20)));
    EXPECT_TRUE(p.position[kRight].equals(CCPoint(80, 20)));
    EXPECT_TRUE(p.position[kBottom].equals(CCPoint(10, 0)));
    EXPECT_TRUE(p.position[kTop].equals(CCPoint(10, 38)));
    EXPECT_TRUE(p.position[kCentre].equals(CCPoint(10, 20)));
    // Edges stretch along their length only; corners keep their size.
    EXPECT_FLOAT_EQ(p.scaleY[kLeft], 2.25f);
    EXPECT_FLOAT_EQ(p.scaleX[kLeft], 1.0f);
    EXPECT_FLOAT_EQ(p.scaleX[kTop], 3.5f);
    EXPECT_FLOAT_EQ(p.scaleY[kTop], 1.0f);
    EXPECT_FLOAT_EQ(p.scaleX[kTopRight], 1.0f);
    EXPECT_FLOAT_EQ(p.scaleY[kTopRight], 1.0f);
}

TEST(Scale9GeometryTest, ASizeBelowTheCornersGivesANegativeScale) {
    const auto rects = pieceRects(CCRect(0, 0, 50, 40), false, CCRect(10, 12, 20, 8));
    // 20 x 20 is smaller than the corners together, and the shortfall is not clamped: the centre
    // gets -10 / 20 = -0.5 across and -12 / 8 = -1.5 upwards.
    const Placement p = placePieces(CCSize(20, 20), sizesOf(rects));
    EXPECT_FLOAT_EQ(p.scaleX[kCentre], (20.0f - 10 - 20) / 20);
    EXPECT_FLOAT_EQ(p.scaleY[kCentre], (20.0f - 12 - 20) / 8);
    EXPECT_LT(p.scaleX[kCentre], 0);
}

TEST(Scale9GeometryTest, AZeroCentreKeepsCornersAtTheEdgesWithFiniteValues) {
    struct Row {
        const char* name;
        CCRect insets;  // on a 50 x 40 rectangle
        bool zeroWidth, zeroHeight;
    };
    // The right and bottom parts absorb what the centre gives up. With zero width the columns are
    // 10, 0 and 40, with zero height the rows are 12, 0 and 28, and in the last row the corners
    // alone make up the picture, at 25 x 20 each.
    for (const Row& row : {Row{"zero width", CCRect(10, 12, 0, 8), true, false},
                           Row{"zero height", CCRect(10, 12, 20, 0), false, true},
                           Row{"both", CCRect(25, 20, 0, 0), true, true}}) {
        SCOPED_TRACE(row.name);
        const auto rects = pieceRects(CCRect(0, 0, 50, 40), false, row.insets);
        const auto sizes = sizesOf(rects);
        const Placement p = placePieces(CCSize(100, 50), sizes);
        for (int i = 0; i < kPieceCount; ++i) {
            // Dividing by a centre of zero width or height would give an infinite scale, and one
            // such value could spread into the positions, so all nine pieces are checked.
            EXPECT_TRUE(std::isfinite(p.position[i].x) && std::isfinite(p.position[i].y)) << i;
            EXPECT_TRUE(std::isfinite(p.scaleX[i]) && std::isfinite(p.scaleY[i])) << i;
        }
        // The scale in the direction without a centre is exactly 0. The other direction may still
        // stretch, as in the first two rows.
        if (row.zeroWidth) {
            EXPECT_EQ(p.scaleX[kCentre], 0);
        }
        if (row.zeroHeight) {
            EXPECT_EQ(p.scaleY[kCentre], 0);
        }
        // The top-right corner's far edges sit on the node's far edges.
        EXPECT_FLOAT_EQ(p.position[kTopRight].x + sizes[kTopRight].width, 100);
        // With zero width, for example, the corner is 40 wide, so it has to start at 60 to end at
        // 100.
        EXPECT_FLOAT_EQ(p.position[kTopRight].y + sizes[kTopRight].height, 50);
    }
}

TEST(Scale9GeometryTest, CapInsetsFromEdgeWidths) {
    const CCSize size(50, 40);
    // The edges are given as left, top, right, bottom. The centre is what they leave: 50 - 10 - 20
    // = 20 wide and 40 - 12 - 20 = 8 high.
    EXPECT_TRUE(rectIs(capInsetsFromEdges(10, 12, 20, 20, size, false), 10, 12, 20, 8));
    // Rotated: (bottom, left, W - right - left, H - top - bottom).
    EXPECT_TRUE(rectIs(capInsetsFromEdges(10, 12, 20, 20, size, true), 20, 10, 20, 8));
    // Four zero edges give the zero rectangle and not the full 50 x 40. That keeps its meaning of
    // cutting by thirds, for rotated frames too.
    EXPECT_TRUE(capInsetsFromEdges(0, 0, 0, 0, size, false).equals(CCRectZero));
    EXPECT_TRUE(capInsetsFromEdges(0, 0, 0, 0, size, true).equals(CCRectZero));
    // A single edge that is not zero is enough to leave the thirds behind.
    EXPECT_FALSE(capInsetsFromEdges(0, 0, 0, 1, size, false).equals(CCRectZero));
    // All-zero insets cut by thirds.
    EXPECT_TRUE(rectIs(effectiveInsets(CCSize(90, 60), CCRectZero), 30, 20, 30, 20));
}

class Scale9SpriteTest : public scenetest::SceneTest {};

TEST_F(Scale9SpriteTest, AnEmptySpriteLosesColourOpacityAndInsetsButKeepsSizes) {
    // Records the GL calls, so the test can run without a context and count them at the end.
    gl::ScopedRecorder recorder;
    CCScale9Sprite* sprite = CCScale9Sprite::createEmpty();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getAnchorPoint().equals(CCPoint(0, 0)));
    // There are no pieces yet to take these values and the sprite does not store them for later,
    // so the getters below still return the defaults.
    sprite->setOpacity(128);
    sprite->setColor(ccc3(10, 20, 30));
    sprite->setOpacityModifyRGB(true);
    sprite->setCapInsets(CCRect(1, 2, 3, 4));
    // The edge width is kept in its own field even though no cap insets can be made from it yet,
    // which is why getInsetLeft returns 5 while getCapInsets stays zero.
    sprite->setInsetLeft(5);
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getColor().r, 255);
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRectZero));
    EXPECT_EQ(sprite->getInsetLeft(), 5);
    sprite->setContentSize(CCSize(40, 30));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(40, 30)));
    // The preferred size also becomes the content size, replacing the 40 x 30 set just before.
    sprite->setPreferredSize(CCSize(70, 20));
    EXPECT_TRUE(sprite->getPreferredSize().equals(CCSize(70, 20)));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(70, 20)));
    sprite->visit();  // nothing to place, nothing to draw
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(Scale9SpriteTest, NullFramesAreRefused) {
    enginetest::LogCapture log;
    CCScale9Sprite* sprite = CCScale9Sprite::createEmpty();
    EXPECT_FALSE(sprite->initWithSpriteFrame(nullptr));
    EXPECT_EQ(CCScale9Sprite::createWithSpriteFrame(nullptr), nullptr);
    // Passing null must leave the sprite empty, which the missing batch node shows.
    sprite->setSpriteFrame(nullptr);
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    // The three calls with a null frame leave two messages between them, so the count is exact and
    // not one for each call.
    EXPECT_EQ(log.count("refused: a nine-slice sprite needs a sprite frame"), 2u);
    // An unknown name fails in the same way as a null frame: false from the init method and null
    // from the create function.
    EXPECT_FALSE(sprite->initWithSpriteFrameName("no such frame"));
    EXPECT_EQ(CCScale9Sprite::createWithSpriteFrameName("no such frame"), nullptr);
}

}  // namespace
