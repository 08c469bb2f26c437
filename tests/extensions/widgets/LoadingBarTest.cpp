// The loading bar without a GL context: the percent rules (ignored out of range and while the
// bar has no length), the cut texture rectangle, the two directions, nine-slice mode and
// cloning.
#include <gtest/gtest.h>

#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/widgets/LoadingBar.h"
#include "tests/extensions/widgets/ImageWidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using engine::extension::CCScale9Sprite;
using widgetstest::near;

namespace {

class LoadingBarTest : public widgetstest::ImageWidgetTest {};

TEST_F(LoadingBarTest, PercentRules) {
    LoadingBar* bar = LoadingBar::create();
    EXPECT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(bar->getDescription(), "LoadingBar");
    EXPECT_FALSE(bar->isTouchEnabled());
    bar->setPercent(50);  // no image: no length
    EXPECT_EQ(bar->getPercent(), 100);
    bar->loadTexture(c_.c_str());  // 200 x 20
    EXPECT_TRUE(near(bar->getSize(), CCSize(200, 20)));
    EXPECT_FLOAT_EQ(bar->getBarLength(), 200);
    struct Row {
        int set;
        int percent;
        float rectWidth;
    } rows[] = {{25, 25, 50}, {101, 25, 50}, {-1, 25, 50}, {0, 0, 0}, {100, 100, 200}, {50, 50, 100}};
    for (const Row& row : rows) {
        bar->setPercent(row.set);
        EXPECT_EQ(bar->getPercent(), row.percent) << row.set;
        EXPECT_FLOAT_EQ(sprite(bar->getVirtualRenderer())->getTextureRect().size.width, row.rectWidth) << row.set;
        // The cut keeps the full image size as the bar's content size.
        EXPECT_TRUE(near(bar->getContentSize(), CCSize(200, 20))) << row.set;
    }
    // A new image shows whole although the stored percent is 50, until the percent is set.
    bar->setPercent(30);
    bar->loadTexture(e_.c_str());  // 300 x 40
    EXPECT_EQ(bar->getPercent(), 30);
    EXPECT_FLOAT_EQ(sprite(bar->getVirtualRenderer())->getTextureRect().size.width, 300);
    bar->setPercent(30);
    EXPECT_FLOAT_EQ(sprite(bar->getVirtualRenderer())->getTextureRect().size.width, 90);
}

TEST_F(LoadingBarTest, Directions) {
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture(c_.c_str());
    CCSprite* renderer = sprite(bar->getVirtualRenderer());
    struct Row {
        int direction;
        CCPoint anchor;
        CCPoint position;
        bool flipped;
    } rows[] = {
        {0, CCPoint(0, 0.5f), CCPoint(-100, 0), false},
        {1, CCPoint(1, 0.5f), CCPoint(100, 0), true},
        {0, CCPoint(0, 0.5f), CCPoint(-100, 0), false},
        // Stored only: the renderer keeps the look and place of direction 0.
        {2, CCPoint(0, 0.5f), CCPoint(-100, 0), false},
    };
    for (const Row& row : rows) {
        bar->setDirection(row.direction);
        EXPECT_EQ(bar->getDirection(), row.direction);
        EXPECT_TRUE(near(renderer->getAnchorPoint(), row.anchor)) << row.direction;
        EXPECT_TRUE(near(renderer->getPosition(), row.position)) << row.direction;
        EXPECT_EQ(renderer->isFlipX(), row.flipped) << row.direction;
    }
    // Direction 2: a resize does not move the renderer either.
    bar->ignoreContentAdaptWithSize(false);
    bar->setSize(CCSize(400, 20));
    EXPECT_FLOAT_EQ(bar->getBarLength(), 400);
    EXPECT_TRUE(near(renderer->getPosition(), CCPoint(-100, 0)));
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 2);
    // Direction 1 after the resize: at the right end of the new length.
    bar->setDirection(1);
    EXPECT_TRUE(near(renderer->getPosition(), CCPoint(200, 0)));
}

TEST_F(LoadingBarTest, NineSlice) {
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture(e_.c_str());
    bar->setCapInsets(CCRect(2, 2, 4, 4));
    bar->setPercent(30);
    EXPECT_TRUE(bar->isIgnoreContentAdaptWithSize());
    CCNode* plain = bar->getVirtualRenderer();
    bar->setScale9Enabled(true);
    auto* nine = dynamic_cast<CCScale9Sprite*>(bar->getVirtualRenderer());
    ASSERT_NE(nine, nullptr);
    EXPECT_NE(static_cast<CCNode*>(nine), plain);
    EXPECT_EQ(nine->getParent(), bar);
    EXPECT_EQ(nine->getTag(), -1);
    EXPECT_EQ(nine->getZOrder(), -1);
    EXPECT_FALSE(bar->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(nine->getCapInsets().equals(CCRect(2, 2, 4, 4)));
    // Ignore-size is refused in nine-slice mode.
    bar->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(bar->isIgnoreContentAdaptWithSize());
    bar->setSize(CCSize(300, 40));
    EXPECT_EQ(bar->getPercent(), 30);
    EXPECT_TRUE(near(nine->getPreferredSize(), CCSize(90, 40)));
    bar->setPercent(50);
    EXPECT_TRUE(near(nine->getPreferredSize(), CCSize(150, 40)));
    // A nine-slice renderer is never flipped, only anchored.
    bar->setDirection(1);
    EXPECT_FLOAT_EQ(nine->getScaleX(), 1);
    EXPECT_TRUE(near(nine->getAnchorPoint(), CCPoint(1, 0.5f)));
    // Back to plain: the earlier ignore-size setting returns.
    bar->setScale9Enabled(false);
    EXPECT_TRUE(bar->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(near(bar->getSize(), CCSize(300, 40)));
    EXPECT_TRUE(sprite(bar->getVirtualRenderer())->isFlipX());
    // The new plain image shows the stored percent, not the whole bar.
    EXPECT_EQ(bar->getPercent(), 50);
    EXPECT_FLOAT_EQ(sprite(bar->getVirtualRenderer())->getTextureRect().size.width, 150);
}

TEST_F(LoadingBarTest, UnknownTypeAndClone) {
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture(c_.c_str());
    bar->loadTexture("anything", static_cast<TextureResType>(5));
    EXPECT_STREQ(bar->getTextureFile(), "anything");
    EXPECT_EQ(bar->getTextureResType(), 5);
    EXPECT_TRUE(near(bar->getContentSize(), CCSize(200, 20)));
    bar->loadTexture(c_.c_str());
    bar->setPercent(40);
    bar->setDirection(1);
    bar->setColor(ccc3(10, 20, 30));
    auto* copy = dynamic_cast<LoadingBar*>(bar->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getTextureFile(), c_.c_str());
    EXPECT_EQ(copy->getPercent(), 40);
    EXPECT_EQ(copy->getDirection(), 1);
    EXPECT_FLOAT_EQ(sprite(copy->getVirtualRenderer())->getTextureRect().size.width, 80);
    EXPECT_TRUE(sprite(copy->getVirtualRenderer())->isFlipX());
    EXPECT_EQ(sprite(copy->getVirtualRenderer())->getColor().g, 20);
    // An image loaded later takes the bar's colour too.
    bar->loadTexture(e_.c_str());
    EXPECT_EQ(sprite(bar->getVirtualRenderer())->getColor().g, 20);
}

}  // namespace
