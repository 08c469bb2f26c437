// The touchable sprite's texture pin on a real context: destroying one removes its texture
// from the shared cache, while a plain sprite still holding the texture draws on.
#include <gtest/gtest.h>

#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/support/TestSupport.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

using SpriteExTexture = uitoolkittest::ToolkitStage;

TEST_F(SpriteExTexture, DestroyingOneRemovesItsTextureFromTheCacheButOthersDrawOn) {
    const char* file = "image/loading.png";
    engine::CCTextureCache* cache = engine::CCTextureCache::sharedTextureCache();
    engine::CCTexture2D* texture = cache->addImage(file);
    ASSERT_NE(texture, nullptr);
    engine::CCSprite* plain = engine::CCSprite::createWithTexture(texture);
    plain->setPosition(engine::CCPoint(320, 480));
    scene_->addChild(plain);
    extool::CCSpriteEx* pinned = extool::CCSpriteEx::create();
    ASSERT_TRUE(pinned->initWithTexture(texture));
    pinned->retain();
    step();
    EXPECT_EQ(cache->textureForKey(file), texture);
    const enginetest::Rgba before = pixel(320, 480);

    pinned->release();
    EXPECT_EQ(cache->textureForKey(file), nullptr);
    EXPECT_EQ(plain->getTexture(), texture);
    step();
    const enginetest::Rgba after = pixel(320, 480);
    EXPECT_EQ(before.r, after.r);
    EXPECT_EQ(before.g, after.g);
    EXPECT_EQ(before.b, after.b);
    // The next request loads the image again.
    engine::CCTexture2D* again = cache->addImage(file);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, texture);
}

}  // namespace
