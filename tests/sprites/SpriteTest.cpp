// Sprites without a context: everything a screen does while it is being built (sprites,
// frames, caches, batch nodes, character-map labels) makes no GL call, and the colour,
// offset and display-frame rules that need no texture.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelAtlas.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/support/TestSupport.h"
#include "tools/sprites/SpriteWriters.h"

using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::CCSprite;
using engine::CCSpriteFrame;
using engine::RefPtr;

namespace {

// Checks sprite code on CPU-side state alone, with no GL context. Frames reach the shared frame
// cache from sheets that the tests write to a temporary directory, paired with a texture object
// that was never given an image; sprites then look the frames up by name. Other cases build
// sprites directly and read the results back from the quad, offset and texture rectangle. The
// caches are shared by the whole process, so the fixture empties them after each test.
class SpriteTest : public ::testing::Test {
protected:
    // The pool is drained last, so objects still waiting in it are released once the caches have
    // dropped their own references. Without the purges, frames and animations from one test would
    // still be found by name in the next.
    void TearDown() override {
        engine::CCAnimationCache::purgeSharedAnimationCache();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        enginetest::drainPool();
    }
};

}  // namespace

// No recorder is installed: the harness fails the test on any GL call without a context.
TEST_F(SpriteTest, BuildingAndEditingNeedsNoContext) {
    enginetest::TempDir dir;
    const std::string sheet = dir.file("ui.plist");
    ASSERT_TRUE(spritewriters::writeSheet(dir.path(), "ui", spritewriters::standardSheet(), {}));
    auto* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(sheet.c_str());  // the texture cannot be made: nothing added
    EXPECT_FALSE(frames->isLoaded(sheet));
    RefPtr<engine::CCTexture2D> empty = RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
    // The same sheet is given again, now with a texture object supplied by the caller. The failed
    // attempt must not have marked the sheet as loaded, because the lookups by frame name below
    // depend on this call adding the frames.
    frames->addSpriteFramesWithTexture(sheet.c_str(), empty.get());

    RefPtr<CCSprite> plain(CCSprite::createWithSpriteFrameName("plain.png"));
    ASSERT_TRUE(plain);
    RefPtr<CCSprite> file(CCSprite::create(dir.file("ui.png").c_str()));
    EXPECT_FALSE(file) << "no texture without a context";
    RefPtr<CCSprite> blank(CCSprite::createEmpty());
    EXPECT_EQ(blank->getTexture(), nullptr);
    blank->setFlipX(true);
    blank->setOpacity(10);
    blank->setColor(engine::ccc3(1, 2, 3));
    // The rotation flag has to survive the round trip from cached frame to sprite and back out
    // through displayFrame.
    plain->setDisplayFrame(frames->spriteFrameByName("rotated.png"));
    RefPtr<CCSpriteFrame> shown(plain->displayFrame());
    EXPECT_TRUE(shown->isRotated());

    // Unlike CCSprite::create above, this must return a node even though the image gives no
    // texture; the next lines use it unchecked.
    RefPtr<engine::CCSpriteBatchNode> batch(engine::CCSpriteBatchNode::create(dir.file("ui.png").c_str()));
    batch->addChild(CCSprite::createWithSpriteFrameName("flip.png"));
    // Added second but with a lower z than the first child, so the sort has a real reordering to
    // do.
    batch->addChild(CCSprite::createWithSpriteFrameName("trimmed.png"), -1);
    batch->sortAllChildren();
    batch->draw();  // nothing to upload into: no texture

    RefPtr<engine::CCLabelAtlas> label(engine::CCLabelAtlas::create("12", dir.file("digits.png").c_str(), 12, 32, '.'));
    EXPECT_FALSE(label) << "no character map without a texture";

    auto* animations = engine::CCAnimationCache::sharedAnimationCache();
    animations->addAnimationsWithDictionary(nullptr, nullptr);
    plain->setDisplayFrameWithAnimationName("none", 0);
}

// Every channel is multiplied by the opacity and cut toward zero, whichever of colour and
// opacity comes last; without the flag the colour goes in as it is.
TEST_F(SpriteTest, ColourIsTruncatedIntoEveryVertex) {
    // With opacity 128 each expected channel is channel * 128 / 255: 200 gives 100.39, stored as
    // 100; 100 gives 50.19, stored as 50; 50 gives 25.09, stored as 25. Alpha is the opacity
    // itself, 128.
    struct Row {
        const char* what;
        engine::ccColor3B colour;
        bool opacityLast;
        engine::ccColor4B expected;
    };
    const Row rows[] = {
        {"a channel of 0", engine::ccc3(255, 0, 200), false, {128, 0, 100, 128}},
        {"every channel, colour last", engine::ccc3(200, 100, 50), false, {100, 50, 25, 128}},
        {"every channel, opacity last", engine::ccc3(200, 100, 50), true, {100, 50, 25, 128}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RefPtr<CCSprite> sprite(CCSprite::createEmpty());
        sprite->setOpacityModifyRGB(true);
        if (!row.opacityLast) sprite->setOpacity(128);
        sprite->setColor(row.colour);
        if (row.opacityLast) sprite->setOpacity(128);
        // A copy of the quad, so the four corner pointers in the loop below stay valid and all
        // show the same moment.
        const engine::ccSpriteQuad q = sprite->getQuad();
        for (const engine::ccSpriteVertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
            EXPECT_EQ(v->colors.r, row.expected.r);
            EXPECT_EQ(v->colors.g, row.expected.g);
            EXPECT_EQ(v->colors.b, row.expected.b);
            EXPECT_EQ(v->colors.a, row.expected.a);
        }
        // Clearing the flag must rewrite the vertices at once, with no further setColor. It also
        // shows that the sprite keeps the unmultiplied colour: 200 comes back as 200, not as the
        // stored 100.
        sprite->setOpacityModifyRGB(false);
        EXPECT_EQ(sprite->getQuad().tl.colors.r, row.colour.r);
        EXPECT_EQ(sprite->getQuad().tl.colors.g, row.colour.g);
        EXPECT_EQ(sprite->getQuad().tl.colors.b, row.colour.b);
    }
}

TEST_F(SpriteTest, TrimmedFramesAreOffsetAndFlippingKeepsTheContentSize) {
    RefPtr<engine::CCTexture2D> empty = RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
    RefPtr<CCSpriteFrame> frame(
        CCSpriteFrame::createWithTexture(empty.get(), CCRect(0, 0, 60, 40), false, CCPoint(10, -5), CCSize(100, 100)));
    RefPtr<CCSprite> sprite(CCSprite::createWithSpriteFrame(frame.get()));
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 100);
    // The frame's offset is measured between centres, the sprite's from the lower left corner: x =
    // 10 + (100 - 60) / 2 = 30 and y = -5 + (100 - 40) / 2 = 25. The quad starts there, so its top
    // edge is at 25 + 40 = 65.
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, 30);
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().y, 25);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 30);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.y, 65);
    // A flip negates the frame's offset on that axis before centring: x becomes -10 + 20 = 10, and
    // later y becomes 5 + 30 = 35. The other axis and the untrimmed size stay as they were.
    sprite->setFlipX(true);
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, 10);
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().y, 25);
    sprite->setFlipY(true);
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().y, 35);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 100);
    EXPECT_FLOAT_EQ(sprite->getContentSize().height, 100);
    // Flipping must not alter what is compared with the frame, so the sprite still counts as
    // showing it.
    EXPECT_TRUE(sprite->isFrameDisplayed(frame.get()));

    // Null frames and unknown names change nothing.
    EXPECT_EQ(CCSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(CCSprite::createWithSpriteFrameName("missing"), nullptr);
    sprite->setDisplayFrame(nullptr);
    EXPECT_FALSE(sprite->initWithSpriteFrameName("missing"));
    // Still the trimmed width from the first frame, so neither the null frame nor the failed init
    // has reset the rectangle.
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 60);
}

TEST_F(SpriteTest, DisplayFrameByAnimationIndex) {
    RefPtr<engine::CCTexture2D> empty = RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
    enginetest::TempDir dir;
    const std::string sheet = dir.file("s.plist");
    ASSERT_TRUE(spritewriters::writeText(sheet, spritewriters::sheetPlist(spritewriters::standardSheet(), {})));
    // The animation file refers to frames by name only, so the sheet has to be in the frame cache
    // before the animations are added.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithTexture(sheet.c_str(), empty.get());
    spritewriters::AnimationSpec walk;
    walk.name = "walk";
    walk.frames = {"plain.png", "trimmed.png"};
    const std::string text = spritewriters::animationPlist(1, {walk}, {});
    const std::string anim = dir.file("a.plist");
    ASSERT_TRUE(spritewriters::writeText(anim, text));
    engine::CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile(anim.c_str());

    RefPtr<CCSprite> sprite(CCSprite::createWithSpriteFrameName("flip.png"));
    sprite->setDisplayFrameWithAnimationName("walk", 1);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 20);
    // Index 2 is one past the end of the two-frame animation, "run" was never added, and -1 is
    // below the range. Each call must leave frame 1 showing, which the unchanged width of 20
    // confirms; index 0 then still works and gives 32.
    sprite->setDisplayFrameWithAnimationName("walk", 2);
    sprite->setDisplayFrameWithAnimationName("run", 0);
    sprite->setDisplayFrameWithAnimationName("walk", -1);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 20);
    sprite->setDisplayFrameWithAnimationName("walk", 0);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 32);
}
