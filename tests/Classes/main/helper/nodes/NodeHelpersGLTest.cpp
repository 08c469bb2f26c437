// The node-building helpers on the GL test harness: digit nodes and their layout, strip
// digits, the shared shadow and selection mark, label helpers, placement and the glow switch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SharedNodes.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ScopedGlowPlayer.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::CCSprite;

namespace {

// Gives each case a texture, on which frames of chosen sizes are cut, and an autorelease pool. The
// helpers find their images by frame name, so a case decides which digits or marks exist by the
// frames it adds.
class NodeHelpersGLTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        enginetest::ensurePool();
        // Reads the limits of the GL driver, so it needs the context made by the base set-up, and
        // it runs before the first texture is made.
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        texture = makeTexture(64, 32);
    }
    void TearDown() override {
        // Frames hold the texture, so the cache goes first, then the fixture's own reference, and
        // last the pool with the nodes and sprites the case made.
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        texture->release();
        enginetest::drainPool();
    }
    // The caller owns the returned texture and has to release it. Its pixels are opaque white, as
    // the layout cases look at sizes and not at colours.
    static engine::CCTexture2D* makeTexture(int w, int h) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 0xff);
        auto* t = new engine::CCTexture2D();
        EXPECT_TRUE(t->initWithData(pixels.data(), engine::ccPixelFormat::RGBA8888, w, h,
                                    CCSize(static_cast<float>(w), static_cast<float>(h))));
        return t;
    }
    // A frame of the given size under `name`.
    void frame(const std::string& name, float w, float h) {
        // The rect may be larger than the texture, as for the 60 x 80 item frame: the cases using
        // it read sizes and positions, not pixels.
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            engine::CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, w, h)), name.c_str());
    }
    // Digits 0-9 of font 1 at 20 × 30, and the unit, prefix and separator frames.
    void digitFrames(float w = 20) {
        // The name is built from the digit and then the font, so ft_7_1.png is digit 7 of font 1.
        // The unit is 16 wide, the prefix 12 and the separator 10, which lets a width show which
        // of them was used.
        for (char c = '0'; c <= '9'; ++c) frame(std::string("ft_") + c + "_1.png", w, 30);
        frame("ft_10_1.png", 16, 30);
        frame("ft_12_1.png", 12, 30);
        frame("ft_14_1.png", 10, 30);
    }
    // Reads the x positions in child order, so a comparison with a list checks the number of
    // children, their order and the layout at once.
    static std::vector<float> xs(CCNode* node) {
        std::vector<float> out;
        for (unsigned i = 0; i < node->getChildrenCount(); ++i) {
            out.push_back(static_cast<CCNode*>(node->getChildren()->objectAtIndex(i))->getPositionX());
        }
        return out;
    }

    engine::CCTexture2D* texture = nullptr;
};

TEST_F(NodeHelpersGLTest, NumberNodeDigitsUnitAndSize) {
    digitFrames();
    // With the ten-thousands flag, numbers from 10000 on are divided and get the unit: 12345
    // becomes one digit of 20 and a unit of 16, so 36 wide. 9999 stays at four digits. A negative
    // number gives a single digit.
    const struct {
        const char* number;
        bool tenThousands;
        unsigned children;
        float width;
    } rows[] = {
        {"12345", true, 2, 20 + 16},  {"12345", false, 5, 100}, {"-7", false, 1, 20},
        {"9999", true, 4, 80},        {"10000", true, 2, 36},   {"0", true, 1, 20},
    };
    for (const auto& row : rows) {
        CCNode* node = GameHelper::createNumberNode(row.number, 1, 0, row.tenThousands, 0);
        EXPECT_EQ(node->getChildrenCount(), row.children) << row.number;
        EXPECT_FLOAT_EQ(node->getContentSize().width, row.width) << row.number;
        EXPECT_FLOAT_EQ(node->getContentSize().height, 30) << row.number;
        EXPECT_FLOAT_EQ(node->getPositionX(), 0) << row.number;
    }
    // Digits are placed by their centres: 10, then 24 further for each digit of 20 and its gap of
    // 4. The width of 72 is 3 x 24, so the gap after the last digit counts too.
    CCNode* spaced = GameHelper::createNumberNode("123", 1, 0, false, 4);
    EXPECT_EQ(xs(spaced), (std::vector<float>{10, 34, 58}));
    EXPECT_FLOAT_EQ(spaced->getContentSize().width, 72);
    CCNode* withUnit = GameHelper::createNumberNode("123456", 1, 0, true, 0);
    // 123456 shows 12 and the unit. The unit's centre is half its width (8) after the two digits
    // (40), plus 2 more, which makes 50.
    EXPECT_EQ(xs(withUnit), (std::vector<float>{10, 30, 8 + 2 * 20 + 2}));
}

TEST_F(NodeHelpersGLTest, AlignModeOneShiftsByHalfWidthsAfterTheFirst) {
    digitFrames();
    // The second and third digit each move the node 10 to the left; the first adds nothing, so the
    // shift is 20 and not half of the full width, 30.
    EXPECT_FLOAT_EQ(GameHelper::createNumberNode("123", 1, 1, false, 0)->getPositionX(), -20);
    EXPECT_FLOAT_EQ(GameHelper::createNumberNode("123", 1, 0, false, 0)->getPositionX(), 0);
    // With the unit: 10 for the second digit, then 8 for the unit.
    EXPECT_FLOAT_EQ(GameHelper::createNumberNode("123456", 1, 1, true, 0)->getPositionX(), -18);
}

TEST_F(NodeHelpersGLTest, IntegerShiftTruncatesEachStep) {
    digitFrames(15);  // half widths of 7.5 truncate at each step: 7, then 14
    // 7.5 is cut to 7, then 7 + 7.5 = 14.5 to 14. Summing first and cutting once would give 15, so
    // the running value has to stay an integer.
    EXPECT_FLOAT_EQ(GameHelper::createNumberNode("123", 1, 1, false, 0)->getPositionX(), -14);
}

TEST_F(NodeHelpersGLTest, PrefixedAndFractionPositions) {
    digitFrames();
    CCNode* prefixed = GameHelper::createPrefixedNumber("42", 1, 2);
    // The positions go up by digit width plus gap, 20 + 2, and the narrower prefix takes a full
    // step as well.
    EXPECT_EQ(xs(prefixed), (std::vector<float>{0, 22, 44}));
    EXPECT_EQ(GameHelper::createPrefixedNumber("-3", 1, 0)->getChildrenCount(), 2u);

    CCNode* fraction = GameHelper::createFractionNode("12", "345", 1, false, 1);
    // Digits stand at multiples of 21, the width plus the gap of 1, with the separator taking up
    // one place: after it come 63, 84 and 105. The separator itself sits at 40, two digit widths
    // without the gaps.
    EXPECT_EQ(xs(fraction), (std::vector<float>{0, 21, 40, 63, 84, 105}));
    EXPECT_FLOAT_EQ(fraction->getPositionX(), 0);
    CCNode* centred = GameHelper::createFractionNode("12", "-5", 1, true, 0);
    // Half of four places of 20: two digits, the separator and the single digit that a negative
    // number gives.
    EXPECT_FLOAT_EQ(centred->getPositionX(), -40);
    EXPECT_EQ(centred->getChildrenCount(), 4u);
}

TEST_F(NodeHelpersGLTest, MissingDigitFramesAreSkippedAndLoggedOnce) {
    // Font 2 gets a frame for the digit 1 alone, so both sevens of 1717 are missing.
    frame("ft_1_2.png", 20, 30);
    enginetest::LogCapture log;
    CCNode* node = GameHelper::createNumberNode("1717", 2, 1, false, 0);
    EXPECT_EQ(node->getChildrenCount(), 2u);
    EXPECT_EQ(log.count("missing sprite frame: ft_7_2.png"), 1u);
    GameHelper::createFractionNode("7", "7", 2, true, 0);
    // The message appears once per frame name, not once per call: the number asked for it twice
    // and the fraction twice more.
    EXPECT_EQ(log.count("missing sprite frame: ft_7_2.png"), 1u);
    // Font 3 has no frames at all, and the result is still a node, just without children.
    EXPECT_EQ(GameHelper::createNumberNode("99999", 3, 1, true, 0)->getChildrenCount(), 0u);
}

TEST_F(NodeHelpersGLTest, StripDigitsUseGlyphRects) {
    // Eleven glyphs of 10 x 14: the sign at 0, digits 1 to 9 at 10 to 90, and the zero last, at
    // 100.
    engine::CCTexture2D* strip = makeTexture(110, 14);
    // 105 reads as sign, 1, 0, 5 and so takes the rects at 0, 10, 100 and 50. The offset moves a
    // digit along the strip: 7 with offset 1 takes the rect at 80. A negative number is shown as
    // 0, still with the sign in front.
    const struct {
        int number;
        int offset;
        std::vector<float> rectXs;  // sign first
    } rows[] = {
        {105, 0, {0, 10, 100, 50}},
        {0, 0, {0, 100}},
        {-4, 0, {0, 100}},
        {7, 1, {0, 80}},
    };
    for (const auto& row : rows) {
        CCNode* parent = CCNode::create();
        // The glyphs are added to the right of what the parent already holds: the first centre is
        // 30 + 5, and each further one lies 10 on. Their y is half of the old height, 20, so it
        // has to be read before the height becomes 14.
        parent->setContentSize(CCSize(30, 20));
        GameHelper::createDigitsFromTexture(parent, strip, row.number, row.offset);
        ASSERT_EQ(parent->getChildrenCount(), row.rectXs.size()) << row.number;
        for (unsigned i = 0; i < parent->getChildrenCount(); ++i) {
            auto* sprite = static_cast<CCSprite*>(parent->getChildren()->objectAtIndex(i));
            EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, row.rectXs[i]) << row.number << " #" << i;
            EXPECT_FLOAT_EQ(sprite->getPositionX(), 35 + 10 * static_cast<float>(i)) << row.number;
            EXPECT_FLOAT_EQ(sprite->getPositionY(), 10);
        }
        EXPECT_FLOAT_EQ(parent->getContentSize().width, 30 + 10 * static_cast<float>(row.rectXs.size()));
        EXPECT_FLOAT_EQ(parent->getContentSize().height, 14);
    }
    CCNode* untouched = CCNode::create();
    // Without a texture the parent stays as it is, and without a parent the call simply returns.
    GameHelper::createDigitsFromTexture(untouched, nullptr, 5, 0);
    EXPECT_EQ(untouched->getChildrenCount(), 0u);
    GameHelper::createDigitsFromTexture(nullptr, strip, 5, 0);
    strip->release();
}

TEST_F(NodeHelpersGLTest, ExclusiveMarkMovesAndTheToggleAddsThenRemoves) {
    frame("bg_0010.png", 8, 8);
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    // With true there is one mark for the whole program: giving it to b takes it away from a, so a
    // list needs no code to clear the old choice.
    GameHelper::setSelectedMark(a, CCPoint(244, 0), true);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    GameHelper::setSelectedMark(b, CCPoint(244, 0), true);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    ASSERT_EQ(b->getChildrenCount(), 1u);
    auto* mark = static_cast<CCNode*>(b->getChildren()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(mark->getPositionX(), 244);
    EXPECT_EQ(mark->getZOrder(), 100);

    CCNode* cell = CCNode::create();
    // With false the mark belongs to the cell and is found by tag 100, so the same call adds it
    // and the next one removes it. Another child of the cell with that tag would be mistaken for
    // the mark.
    GameHelper::setSelectedMark(cell, CCPoint(3, 4), false);
    ASSERT_NE(cell->getChildByTag(100), nullptr);
    EXPECT_EQ(cell->getChildByTag(100)->getZOrder(), 100);
    GameHelper::setSelectedMark(cell, CCPoint(3, 4), false);
    EXPECT_EQ(cell->getChildByTag(100), nullptr);
}

TEST_F(NodeHelpersGLTest, ShadowScaleZAndCentre) {
    frame("bg_086.png", 40, 10);
    frame("item.png", 60, 80);
    CCSprite* first = CCSprite::createWithSpriteFrameName("item.png");
    // A child is scaled along with its parent, so the shadow gets the inverse, 1 / 2, and shows at
    // its own size. It lies at the centre of the 60 x 80 item and, with z order -1, behind it.
    first->setScale(2);
    GameHelper::addShadowBg(first);
    ASSERT_EQ(first->getChildrenCount(), 1u);
    auto* shadow = static_cast<CCNode*>(first->getChildren()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(shadow->getScale(), 0.5f);
    EXPECT_EQ(shadow->getZOrder(), -1);
    EXPECT_FLOAT_EQ(shadow->getPositionX(), 30);
    EXPECT_FLOAT_EQ(shadow->getPositionY(), 40);

    CCSprite* second = CCSprite::createWithSpriteFrameName("item.png");
    // The inverse of 0 does not exist; the shadow then gets scale 1.
    second->setScale(0);
    GameHelper::addShadowBg(second);
    EXPECT_EQ(first->getChildrenCount(), 0u) << "one shared shadow";
    EXPECT_FLOAT_EQ(shadow->getScale(), 1);
    GameHelper::addShadowBg(nullptr);

    // The director's purge lets the shared shadow go (it holds that director's texture and
    // program): the next cell gets a new one and the old stays with the sprite that shows it.
    ASSERT_TRUE(engine::isPurgeRegistered(engine::PurgeRank::ApplicationNodes));
    // Called directly, so that the director of the test stays in use; the assert above shows that
    // something is registered at the rank the purge uses for such nodes.
    dropSharedNodes();
    CCSprite* third = CCSprite::createWithSpriteFrameName("item.png");
    GameHelper::addShadowBg(third);
    ASSERT_EQ(third->getChildrenCount(), 1u);
    // Comparing addresses is sound here because the old shadow is still alive as a child of
    // second, so the new one can't have been given its memory.
    EXPECT_NE(third->getChildren()->objectAtIndex(0), shadow);
    EXPECT_EQ(shadow->getParent(), second);
}

TEST_F(NodeHelpersGLTest, StatAndBonusLabels) {
    engine::CCLabelTTF* stat = engine::CCLabelTTF::create("", "DejaVu Sans", 20);
    engine::CCLabelTTF* bonus = engine::CCLabelTTF::create("old", "DejaVu Sans", 20);
    stat->setPosition(CCPoint(10, 5));
    // A bonus of "0" hides the label and leaves its old text, so the text of a hidden bonus label
    // says nothing about the current value.
    GameHelper::setStatLabels(stat, bonus, "120", "0");
    EXPECT_EQ(std::string(stat->getString()), "120");
    EXPECT_FALSE(bonus->isVisible());
    EXPECT_EQ(std::string(bonus->getString()), "old");
    GameHelper::setStatLabels(stat, bonus, "120", "15");
    EXPECT_TRUE(bonus->isVisible());
    EXPECT_EQ(std::string(bonus->getString()), "+15");
    // The bonus follows the end of the stat text with a gap of 2, so the stat text must be set
    // before its width is read.
    EXPECT_FLOAT_EQ(bonus->getPositionX(), 10 + stat->getContentSize().width + 2);
    EXPECT_FLOAT_EQ(bonus->getPositionY(), 5);
    // The text goes through the big number rules, where a negative number becomes 0. A null label
    // is accepted.
    GameHelper::setBigNumberText(stat, "-5", 1);
    EXPECT_EQ(std::string(stat->getString()), "0");
    GameHelper::setBigNumberText(nullptr, "5", 1);
}

// A server text reaches a label cut by the label's own font size and box; a short one whole.
TEST_F(NodeHelpersGLTest, AServerTextReachesTheLabelCutToItsBox) {
    const std::string subject(64 * 1024, 'a');
    engine::CCLabelTTF* boxed = engine::CCLabelTTF::createWithDimensions("", "Helvetica", 20, CCSize(400, 60),
                                                                         engine::kCCTextAlignmentLeft);
    GameHelper::setServerText(boxed, subject);
    EXPECT_EQ(std::string(boxed->getString()), GameHelper::cutToLabel(subject, 20, 400, 60));
    // Size 20 makes 5 per character: 400 / 5 is 80 per line, times 60 / 20 + 1 = 4 lines.
    EXPECT_EQ(std::string(boxed->getString()).size(), 320u);
    EXPECT_GT(boxed->getContentSize().height, 0);  // drawn
    engine::CCLabelTTF* free = engine::CCLabelTTF::create("", "Helvetica", 24);
    GameHelper::setServerText(free, subject);
    // A label without dimensions is cut as a box of 0 x 0. The text has no line break, so what is
    // left is one line no longer than a screen side's worth.
    EXPECT_EQ(std::string(free->getString()), GameHelper::cutToLabel(subject, 24, 0, 0));
    EXPECT_GT(free->getContentSize().width, 0);  // one line the renderer draws, not refused
    GameHelper::setServerText(free, "名字");
    EXPECT_EQ(std::string(free->getString()), "名字");
    GameHelper::setServerText(nullptr, subject);
}

TEST_F(NodeHelpersGLTest, LeftMiddlePlacement) {
    CCNode* parent = CCNode::create();
    parent->setContentSize(CCSize(100, 50));
    CCNode* node = CCNode::create();
    // Set beforehand to show that the call changes the anchor and y, 50 / 2, but leaves x to the
    // caller. The node is returned so that calls can be chained.
    node->setPositionX(7);
    EXPECT_EQ(GameHelper::placeLeftMiddle(parent, node), node);
    EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(node->getAnchorPoint().y, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7);
}

TEST_F(NodeHelpersGLTest, GlowGoesThroughTheInstalledPlayer) {
    CCNode* holder = CCNode::create();
    {
        enginetest::LogCapture log;
        // Without a player the call does nothing but log, and the second call does not log again.
        GameHelper::setGlowEffect(holder, true);
        GameHelper::setGlowEffect(holder, true);
        EXPECT_EQ(log.count("glow effect: no player installed"), 1u);
        EXPECT_EQ(holder->getChildrenCount(), 0u);
    }
    modeltest::ScopedGlowPlayer glow;
    // No earlier case may have left a player installed, as the part above relies on there being
    // none.
    EXPECT_FALSE(glow.hadPrevious());
    GameHelper::setGlowEffect(holder, true);
    EXPECT_EQ(glow.played(), (std::vector<CCNode*>{holder}));
    // The player put a node into the holder, and having children is what marks a holder as
    // glowing. A holder with children of its own would therefore get no glow.
    GameHelper::setGlowEffect(holder, true);
    EXPECT_EQ(glow.played().size(), 1u) << "a holder that has children plays nothing";
    // Switching off empties the holder.
    GameHelper::setGlowEffect(holder, false);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    GameHelper::setGlowEffect(nullptr, true);
    EXPECT_EQ(glow.played().size(), 1u);
}

TEST_F(NodeHelpersGLTest, GlowPlayerScopesNestAndPutThePreviousPlayerBack) {
    CCNode* first = CCNode::create();
    CCNode* second = CCNode::create();
    {
        modeltest::ScopedGlowPlayer outer;
        EXPECT_FALSE(outer.hadPrevious());
        {
            // The inner scope takes over from the outer player and has to remember it, so the
            // scopes must end in the reverse order of their start.
            modeltest::ScopedGlowPlayer inner;
            EXPECT_TRUE(inner.hadPrevious());
            GameHelper::setGlowEffect(first, true);
            EXPECT_EQ(inner.played(), (std::vector<CCNode*>{first}));
        }
        GameHelper::setGlowEffect(second, true);
        EXPECT_EQ(outer.played(), (std::vector<CCNode*>{second})) << "the outer player is back";
        EXPECT_EQ(second->getChildrenCount(), 1u) << "the player adds the effect's node";
    }
    // Setting a player returns the one before it, so a null result here shows that the outer scope
    // removed its own.
    EXPECT_FALSE(GameHelper::setGlowEffectPlayer(nullptr)) << "no player outlives the scopes";
}

}  // namespace

namespace {

// Kept apart from the layout fixture because this case draws a whole frame through its own harness
// and reads the pixels back.
class StripDigitsPixelsGLTest : public enginetest::GLTest {};

TEST_F(StripDigitsPixelsGLTest, DigitsOf105ReadBackAsSignOneZeroFive) {
    enginetest::ensurePool();
    engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(64, 96, 64, 96));
    // 11 glyphs of 4 × 8 pixels, each one solid colour.
    auto colourOf = [](int glyph) {
        // Red rises and green falls by 20 per glyph, from 10 and 250 to 210 and 50 at glyph 10.
        // Neighbours thus differ by far more than the tolerance of 2, and no value leaves the
        // range of a byte.
        return enginetest::Rgba{static_cast<uint8_t>(20 * glyph + 10), static_cast<uint8_t>(250 - 20 * glyph), 100, 255};
    };
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 44; ++x) {
            // Columns 0 to 3 belong to glyph 0, 4 to 7 to glyph 1, and so on up to glyph 10 in
            // columns 40 to 43.
            const enginetest::Rgba c = colourOf(x / 4);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto* strip = new engine::CCTexture2D();
    ASSERT_TRUE(strip->initWithData(pixels.data(), engine::ccPixelFormat::RGBA8888, 44, 8, CCSize(44, 8)));
    engine::CCScene* scene = engine::CCScene::create();
    CCNode* parent = CCNode::create();
    scene->addChild(parent);
    GameHelper::createDigitsFromTexture(parent, strip, 105, 0);
    engine::CCDirector::sharedDirector()->runWithScene(scene);
    harness.step(1.0 / 30);
    // The parent sits at the bottom left and rows of the frame count from the top, so the glyphs
    // are in the last rows. A glyph has one colour from top to bottom, so a single row is enough.
    const int row = 96 - 4;
    // The x values are the middles of glyphs 4 wide: 2, 6, 10 and 14. In the strip, the zero of
    // 105 is glyph 10, not glyph 0, which is the sign.
    enginetest::expectPixelNear(harness.frame(), 2, row, colourOf(0), 2);
    enginetest::expectPixelNear(harness.frame(), 6, row, colourOf(1), 2);
    enginetest::expectPixelNear(harness.frame(), 10, row, colourOf(10), 2);
    enginetest::expectPixelNear(harness.frame(), 14, row, colourOf(5), 2);
    harness.end();
    strip->release();
}

}  // namespace
