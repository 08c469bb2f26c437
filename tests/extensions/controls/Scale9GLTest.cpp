// The nine-slice sprite drawn and read back: corners at their natural size, edges and
// centre stretched, a rotated sheet frame giving the same picture in one draw call, a
// missing image, and the rebuild rules that need real textures.
#include <gtest/gtest.h>

#include "engine/base/CCDirector.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/extensions/controls/ControlsGLFixture.h"
#include "tests/support/controls/ControlsTestSupport.h"

using namespace engine;
using namespace engine::extension;
using controlstest::blockColor;
using enginetest::Image;
using enginetest::Rgba;

namespace {

Rgba block(int column, int row) {
    unsigned char c[4];
    blockColor(column, row, c);
    return Rgba{c[0], c[1], c[2], c[3]};
}

class Scale9GL : public controlstest::ControlsGLTest {
protected:
    std::string image(const std::string& name, int w, int h, controlstest::NineSliceCaps caps, bool rotated = false) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(controlstest::writeNineSlicePng(path, w, h, caps, rotated));
        return path;
    }
    void expectAt(const Image& frame, int x, int y, Rgba expected, int tolerance = 2) {
        enginetest::expectPixelNear(frame, x, kSize - 1 - y, expected, tolerance);
    }
};

// A 30 x 30 picture with 10-pixel caps drawn at 100 x 50 centred on (100, 100): it spans
// x 50..150 and y 75..125; the caps are the outer 10 points on each side.
TEST_F(Scale9GL, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    const std::string path = image("nine.png", 30, 30, {10, 10, 10, 10});
    CCScale9Sprite* sprite = CCScale9Sprite::create(path.c_str());
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(sprite->getNaturalSize().equals(CCSize(30, 30)));
    sprite->setContentSize(CCSize(100, 50));
    sprite->setPosition(CCPoint(100, 100));
    scene_->addChild(sprite);
    const uint32_t before = drawCallCount();
    const Image& f = frame();
    EXPECT_EQ(drawCallCount() - before, 1u) << "the nine pieces share one batch";

    struct Probe {
        int x, y, column, row;
    };
    // Corner blocks are drawn 1:1 and exact, from the sprite's outer edge to one pixel before
    // the seam (the seam pixel itself takes a trace of its filtered neighbour).
    for (const Probe& p : {Probe{50, 75, 0, 2}, Probe{58, 83, 0, 2}, Probe{141, 75, 2, 2}, Probe{149, 83, 2, 2},
                           Probe{50, 116, 0, 0}, Probe{58, 124, 0, 0}, Probe{141, 116, 2, 0}, Probe{149, 124, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << "corner at " << p.x << "," << p.y);
        expectAt(f, p.x, p.y, block(p.column, p.row), 0);
    }
    // Edges and centre fill the stretched area (probed away from the stretched seams,
    // where filtering mixes neighbouring blocks).
    for (const Probe& p : {Probe{100, 80, 1, 2}, Probe{75, 78, 1, 2}, Probe{100, 120, 1, 0}, Probe{125, 122, 1, 0},
                           Probe{55, 100, 0, 1}, Probe{145, 100, 2, 1}, Probe{100, 100, 1, 1}, Probe{72, 95, 1, 1},
                           Probe{128, 105, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "stretched at " << p.x << "," << p.y);
        expectAt(f, p.x, p.y, block(p.column, p.row));
    }
    // Nothing outside.
    for (const Probe& p : {Probe{49, 100, 0, 0}, Probe{150, 100, 0, 0}, Probe{100, 74, 0, 0}, Probe{100, 125, 0, 0}}) {
        const Rgba c = at(f, p.x, p.y);
        EXPECT_EQ(c.r + c.g + c.b, 0) << p.x << "," << p.y;
    }
}

TEST_F(Scale9GL, ARotatedSheetFrameDrawsTheSamePicture) {
    // A 40 x 30 picture: columns 10/18/12, rows 8/16/6.
    const controlstest::NineSliceCaps caps{10, 8, 12, 6};
    const CCRect insets(10, 8, 18, 16);
    const std::string plainPath = image("plain.png", 40, 30, caps);
    const std::string turnedPath = image("turned.png", 40, 30, caps, true);

    CCScale9Sprite* plain = CCScale9Sprite::create(plainPath.c_str(), CCRectZero, insets);
    ASSERT_NE(plain, nullptr);
    plain->setContentSize(CCSize(100, 50));
    plain->setPosition(CCPoint(100, 100));
    scene_->addChild(plain);
    const Image expected = frame();
    scene_->removeChild(plain, true);

    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(turnedPath.c_str());
    ASSERT_NE(texture, nullptr);
    CCSpriteFrame* sheetFrame =
        CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 40, 30), true, CCPointZero, CCSize(40, 30));
    CCScale9Sprite* turned = CCScale9Sprite::createWithSpriteFrame(sheetFrame, insets);
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isSpriteFrameRotated());
    turned->setContentSize(CCSize(100, 50));
    turned->setPosition(CCPoint(100, 100));
    scene_->addChild(turned);
    const uint32_t before = drawCallCount();
    const Image& got = frame();
    EXPECT_EQ(drawCallCount() - before, 1u);

    int differing = 0;
    for (int y = 70; y < 130; ++y) {
        for (int x = 45; x < 155; ++x) {
            const Rgba a = at(expected, x, y), b = at(got, x, y);
            if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) {
                if (++differing < 5) ADD_FAILURE() << "at " << x << "," << y << ": " << b << " instead of " << a;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // And the picture is the right one: the top-left corner block, the centre.
    expectAt(got, 52, 122, block(0, 0), 0);
    expectAt(got, 100, 100, block(1, 1));
}

TEST_F(Scale9GL, AMissingImageFailsAndLeavesASpriteAsItWas) {
    enginetest::LogCapture log;
    EXPECT_EQ(CCScale9Sprite::create(dir_.file("missing.png").c_str()), nullptr);
    EXPECT_EQ(CCScale9Sprite::createWithCapInsets(CCRect(1, 1, 1, 1), dir_.file("missing.png").c_str()), nullptr);

    const std::string path = image("nine.png", 30, 30, {10, 10, 10, 10});
    CCScale9Sprite* sprite = CCScale9Sprite::create(path.c_str());
    ASSERT_NE(sprite, nullptr);
    sprite->setContentSize(CCSize(80, 40));
    sprite->setPosition(CCPoint(100, 100));
    scene_->addChild(sprite);
    const Image before = frame();
    CCSpriteBatchNode* batch = sprite->getBatchNode();
    CCSprite* centre = sprite->getPiece(scale9::kCentre);

    EXPECT_FALSE(sprite->initWithFile(dir_.file("missing.png").c_str()));
    EXPECT_FALSE(sprite->initWithFile(nullptr));
    EXPECT_EQ(sprite->getBatchNode(), batch);
    EXPECT_EQ(sprite->getPiece(scale9::kCentre), centre);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(80, 40)));
    EXPECT_TRUE(sprite->getNaturalSize().equals(CCSize(30, 30)));
    const Image& after = frame();
    EXPECT_EQ(after.rgba, before.rgba);
}

TEST_F(Scale9GL, RebuildsKeepTheContentSizeAndResetThePreferredSize) {
    const std::string path = image("nine.png", 30, 30, {10, 10, 10, 10});
    CCScale9Sprite* sprite = CCScale9Sprite::create(path.c_str());
    ASSERT_NE(sprite, nullptr);
    sprite->setPreferredSize(CCSize(200, 80));
    EXPECT_TRUE(sprite->getPreferredSize().equals(CCSize(200, 80)));
    sprite->setCapInsets(CCRect(5, 6, 10, 12));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(200, 80)));
    EXPECT_TRUE(sprite->getPreferredSize().equals(CCSize(30, 30)));
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRect(5, 6, 10, 12)));
    EXPECT_TRUE(sprite->getPiece(scale9::kTopLeft)->getContentSize().equals(CCSize(5, 6)));

    // Edge widths: one non-zero makes insets from all four; all zero go back to thirds.
    sprite->setInsetLeft(4);
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRect(4, 0, 26, 30)));
    EXPECT_TRUE(sprite->getPiece(scale9::kLeft)->getContentSize().equals(CCSize(4, 30)));
    sprite->setInsetLeft(0);
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRectZero));
    EXPECT_TRUE(sprite->getPiece(scale9::kTopLeft)->getContentSize().equals(CCSize(10, 10)));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(200, 80)));
}

TEST_F(Scale9GL, ColourAndOpacityReachNewPiecesOnlyAfterTheFirstBuild) {
    const std::string path = image("nine.png", 30, 30, {10, 10, 10, 10});
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
    ASSERT_NE(texture, nullptr);
    CCSpriteFrame* sheetFrame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 30, 30));

    CCScale9Sprite* sprite = CCScale9Sprite::createEmpty();
    sprite->setOpacity(128);
    sprite->setInsetLeft(7);
    sprite->setSpriteFrame(sheetFrame);
    // Lost while empty; the first build keeps the sprite defaults.
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getPiece(scale9::kCentre)->getOpacity(), 255);
    // createEmpty + a frame keeps the node's anchor; the frame is cut by thirds, insets zeroed.
    EXPECT_TRUE(sprite->getAnchorPoint().equals(CCPoint(0, 0)));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(30, 30)));
    EXPECT_EQ(sprite->getInsetLeft(), 0);
    EXPECT_TRUE(sprite->getPiece(scale9::kTopLeft)->getContentSize().equals(CCSize(10, 10)));

    sprite->setOpacity(100);
    sprite->setColor(ccc3(10, 20, 30));
    sprite->setOpacityModifyRGB(false);
    EXPECT_FALSE(sprite->getPiece(scale9::kTop)->isOpacityModifyRGB());
    sprite->setCapInsets(CCRect(5, 5, 20, 20));
    for (int piece = 0; piece < scale9::kPieceCount; ++piece) {
        CCSprite* s = sprite->getPiece(static_cast<scale9::Piece>(piece));
        EXPECT_EQ(s->getOpacity(), 100) << piece;
        EXPECT_EQ(s->getColor().g, 20) << piece;
        // The opacity-modify flag is not given to the new pieces.
        EXPECT_TRUE(s->isOpacityModifyRGB()) << piece;
    }
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    EXPECT_EQ(sprite->getBatchNode()->getChildrenCount(), 9u);
    EXPECT_EQ(sprite->getChildrenCount(), 1u);
}

}  // namespace
