// The trials screens drawn on the off-screen context: the level run's own sheet is shipped with
// the pictures its pages set by code.
#include <gtest/gtest.h>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

using TrialsGLTest = screenstest::ScreenGLFixture;

TEST_F(TrialsGLTest, TheLevelRunSheetDrawsTheBuffImages) {
    auto* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("image/ui/liudao/liudaoRes.plist");
    const char* names[] = {"ft_liudao_001.png", "ft_liudao_002.png", "ft_liudao_003.png", "ft_liudao_004.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(engine::CCPoint(320, 480));
        engine::CCDirector::sharedDirector()->getRunningScene()->addChild(sprite, 30000);
        step();
        const engine::CCPoint at = enginetest::quarterPointInWorld(sprite);
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), name, 10);
        sprite->removeFromParentAndCleanup(true);
    }
    frames->removeSpriteFramesFromFile("image/ui/liudao/liudaoRes.plist");
}

}  // namespace
