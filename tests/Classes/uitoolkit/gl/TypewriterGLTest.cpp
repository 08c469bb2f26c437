// The speech bubble drawn: its size from the measured text, its place beside the speaker on
// either side, and each side's background image read back from the off-screen surface.
#include <gtest/gtest.h>

#include "Classes/framework/uiControl/Typewriter.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/support/uitoolkit/ToolkitStage.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using engine::CCPoint;

class TypewriterDrawn : public uitoolkittest::ToolkitStage {};

// Whether the bubble's background is cut from `image` (the two images' placeholder colours lie
// too close together for the pixels to tell them apart).
bool showsImage(Typewriter* bubble, const char* image) {
    auto* background = dynamic_cast<engine::extension::CCScale9Sprite*>(
        bubble->getFrameNode()->getChildByTag(Typewriter::kBackgroundTag));
    engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->textureForKey(image);
    return background != nullptr && texture != nullptr && background->getBatchNode() != nullptr &&
           background->getBatchNode()->getTexture() == texture;
}

// The anchor point stands at the speaker's origin plus (50, -30) on the left, (-50, -30) on
// the right; the right side shows its own image, stretched to the size the text asked for.
TEST_F(TypewriterDrawn, SitsBesideTheSpeakerOnEitherSideWithItsImage) {
    engine::CCNode* group = engine::CCNode::create();
    group->setPosition(CCPoint(240, 360));
    scene_->addChild(group);
    engine::CCNode* speaker = engine::CCNode::create();
    speaker->setPosition(CCPoint(60, 40));
    group->addChild(speaker);
    struct Case {
        int side;
        CCPoint anchor;
        CCPoint offset;
        const char* image;
    };
    const Case cases[] = {{-1, CCPoint(0, 0.5f), CCPoint(50, -30), "image/ui/fight/disable/bg_zhandou_001.png"},
                         {1, CCPoint(1, 0.5f), CCPoint(-50, -30), "image/ui/fight/disable/bg_zhandou_004.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Typewriter* bubble = showTypewriterSpeak(scene_, speaker, c.side, "hello there, a line of the talk");
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->getParent(), scene_);
        EXPECT_EQ(bubble->getZOrder(), Typewriter::kBubbleZOrder);
        EXPECT_EQ(bubble->getTag(), Typewriter::kBubbleTag);
        EXPECT_FALSE(bubble->isIgnoreAnchorPointForPosition());
        EXPECT_FLOAT_EQ(bubble->getAnchorPoint().x, c.anchor.x);
        EXPECT_FLOAT_EQ(bubble->getAnchorPoint().y, c.anchor.y);
        // The speaker's origin is (300, 400) in the scene.
        EXPECT_FLOAT_EQ(bubble->getPositionX(), 300 + c.offset.x);
        EXPECT_FLOAT_EQ(bubble->getPositionY(), 400 + c.offset.y);
        const engine::CCSize size = bubble->getContentSize();
        const float h = bubble->getTextHeight();
        EXPECT_GT(h, 20);
        EXPECT_GT(size.width, 60);
        EXPECT_FLOAT_EQ(size.height, h + 60);
        auto* background = dynamic_cast<engine::extension::CCScale9Sprite*>(
            bubble->getFrameNode()->getChildByTag(Typewriter::kBackgroundTag));
        ASSERT_NE(background, nullptr);
        EXPECT_FLOAT_EQ(background->getPreferredSize().width, size.width);
        EXPECT_FLOAT_EQ(background->getPreferredSize().height, size.height);
        EXPECT_FLOAT_EQ(background->getAnchorPoint().x, c.anchor.x);
        EXPECT_TRUE(showsImage(bubble, c.image));
        EXPECT_FLOAT_EQ(background->getCapInsets().origin.x, 15);
        EXPECT_FLOAT_EQ(background->getCapInsets().origin.y, 30);
        EXPECT_FLOAT_EQ(bubble->getFrameNode()->getPositionX(), c.side < 0 ? 0 : size.width);
        EXPECT_FLOAT_EQ(bubble->getFrameNode()->getPositionY(), size.height / 2 + 80);
        EXPECT_FLOAT_EQ(bubble->getLabel()->getPositionX(), 15);
        EXPECT_FLOAT_EQ(bubble->getLabel()->getPositionY(), h + 120);

        // The image's ground 15 points above the background's lower edge, in the middle of the
        // bubble: below the text; and, with the text hidden, where the text starts: one ground
        // from the edge in, no inner box beginning right of the text.
        bubble->getLabel()->setVisible(false);
        step();
        const float left = bubble->getPositionX() - c.anchor.x * size.width;
        const float bottom = bubble->getPositionY() - size.height / 2 + 80;
        const assetgen::Rgba ground = assetgen::assetColor(c.image);
        const enginetest::Rgba want{ground.r, ground.g, ground.b, 255};
        enginetest::expectPixelNear(frame(), static_cast<int>(left + size.width / 2),
                                    frame().height - 1 - static_cast<int>(bottom + 15), want, 8);
        // (The right speaker's bubble reaches past the screen's left edge, where its text
        // starts; the left speaker's shows whole.)
        if (c.side < 0) {
            const engine::CCPoint textStart = bubble->getLabel()->convertToWorldSpace(
                engine::CCPoint(2, bubble->getLabel()->getContentSize().height / 2));
            enginetest::expectPixelNear(frame(), static_cast<int>(textStart.x),
                                        frame().height - 1 - static_cast<int>(textStart.y), want, 8);
        }
        bubble->getLabel()->setVisible(true);
        bubble->close();
    }
    // Any other side changes nothing and answers no offset.
    Typewriter* bubble = Typewriter::create();
    bubble->setText("x");
    const CCPoint offset = bubble->setSpeakerSide(0);
    EXPECT_FLOAT_EQ(offset.x, 0);
    EXPECT_FLOAT_EQ(offset.y, 0);
    EXPECT_TRUE(bubble->isIgnoreAnchorPointForPosition());
    EXPECT_FLOAT_EQ(bubble->getAnchorPoint().x, 0.5f);  // a layer's own
}

// A bubble reused from the right for a speaker on the left shows the left image again, as a
// new bubble would.
TEST_F(TypewriterDrawn, AReusedBubbleTakesTheNewSidesImage) {
    engine::CCNode* speaker = engine::CCNode::create();
    speaker->setPosition(CCPoint(200, 400));
    scene_->addChild(speaker);
    showTypewriterSpeak(scene_, speaker, 1, "first line");
    step(3);
    Typewriter* bubble = showTypewriterSpeak(scene_, speaker, -1, "second line");
    EXPECT_TRUE(showsImage(bubble, "image/ui/fight/disable/bg_zhandou_001.png"));
    step();
    const engine::CCSize size = bubble->getContentSize();
    const float bottom = bubble->getPositionY() - size.height / 2 + 80;
    const assetgen::Rgba ground = assetgen::assetColor("image/ui/fight/disable/bg_zhandou_001.png");
    enginetest::expectPixelNear(frame(), static_cast<int>(bubble->getPositionX() + size.width / 2),
                                frame().height - 1 - static_cast<int>(bottom + 15),
                                enginetest::Rgba{ground.r, ground.g, ground.b, 255}, 8);
}

}  // namespace
