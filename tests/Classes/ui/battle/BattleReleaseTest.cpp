// What a battle leaves in the caches goes when its last screen goes: the textures taken in
// since the first battle screen opened that only the cache still holds, the settlement's and
// the fight's sheets, the effect files read for the battle; what another live screen holds
// and what the caches held before stay.  The release runs at the next frame, and not while a
// battle screen is open.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Classes/ui/battle/BattleRelease.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "tests/support/battle/BattleTestSupport.h"

namespace {

class BattleReleaseTest : public battletest::BattleFixture {
protected:
    // An earlier case's battle screens may have left their release for a frame that never
    // came: it runs now, so this case's battle starts from this case's caches.
    void SetUp() override {
        BattleFixture::SetUp();
        engine::CCDirectorCaller::drainDeferredCallbacks();
        battle::releaseLeftovers();
        ASSERT_EQ(battle::openScreens(), 0) << "a battle screen of an earlier case is still alive";
        ASSERT_FALSE(battle::releasePending());
    }
    void TearDown() override {
        engine::CCDirectorCaller::clearDeferredCallbacks();
        battle::releaseLeftovers();
        BattleFixture::TearDown();
    }
    engine::CCTexture2D* load(const std::string& relative) {
        putImage(relative, 16, 16);
        return engine::CCTextureCache::sharedTextureCache()->addImage(relative.c_str());
    }
    static bool cached(const std::string& relative) {
        return engine::CCTextureCache::sharedTextureCache()->textureForKey(relative.c_str()) != nullptr;
    }
    static bool effectRead(const std::string& name) {
        return engine::extension::CCArmatureDataManager::sharedArmatureDataManager()->getRelativeDatas().count(
                   FightResManager::getEffectPath(name)) != 0;
    }
    void readEffect(const std::string& name) {
        battletest::writeEffect(bundle.path(), name, 9);
        FightResManager::getInstance()->loadEffect(name);
    }
};

TEST_F(BattleReleaseTest, WhatOnlyTheCachesHoldGoesAtTheFrameAfterTheLastScreen) {
    addSettlementFiles();
    ASSERT_NE(load("image/test/before.png"), nullptr);
    readEffect("eft_zhandou_baoji");
    auto screen = std::make_unique<battle::OpenScreen>();
    EXPECT_EQ(battle::openScreens(), 1);
    // Another live screen shows this one: its sprite holds the texture.
    engine::CCSprite* shown = engine::CCSprite::createWithTexture(load("image/test/shown.png"));
    ASSERT_NE(shown, nullptr);
    shown->retain();
    ASSERT_NE(load("image/test/only.png"), nullptr);
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(battle::kSettlementSheet);
    ASSERT_NE(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_jiesuan_01.png"), nullptr);
    ASSERT_TRUE(cached("image/ui/fight/fightSettlement.png"));
    readEffect("eft_zhandou_lianji");
    ASSERT_TRUE(effectRead("eft_zhandou_lianji"));

    screen.reset();
    EXPECT_EQ(battle::openScreens(), 0);
    EXPECT_TRUE(battle::releasePending());
    EXPECT_TRUE(cached("image/test/only.png")) << "released before the frame after";
    engine::CCDirectorCaller::drainDeferredCallbacks();

    EXPECT_FALSE(battle::releasePending());
    EXPECT_FALSE(cached("image/test/only.png"));
    EXPECT_FALSE(cached("image/ui/fight/fightSettlement.png"));
    EXPECT_EQ(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_jiesuan_01.png"), nullptr);
    EXPECT_FALSE(effectRead("eft_zhandou_lianji"));
    EXPECT_TRUE(cached("image/test/shown.png")) << "held by another live screen";
    EXPECT_TRUE(cached("image/test/before.png")) << "cached before the battle";
    EXPECT_TRUE(effectRead("eft_zhandou_baoji")) << "read before the battle";
    shown->release();
}

// The fight and the settlement overlap (the settlement opens before the fight goes, a replay's
// fight before the settlement goes): nothing is released while one of them is open, and a
// battle screen opened before the release ran keeps the first one's starting point.
TEST_F(BattleReleaseTest, NothingGoesWhileABattleScreenIsOpen) {
    auto fight = std::make_unique<battle::OpenScreen>();
    ASSERT_NE(load("image/test/fight.png"), nullptr);
    auto settlement = std::make_unique<battle::OpenScreen>();
    fight.reset();
    engine::CCDirectorCaller::drainDeferredCallbacks();
    battle::releaseLeftovers();
    EXPECT_TRUE(cached("image/test/fight.png")) << "the settlement is open";

    settlement.reset();
    // The replay's fight opens in the same frame, before the release runs.
    auto replay = std::make_unique<battle::OpenScreen>();
    ASSERT_NE(load("image/test/replay.png"), nullptr);
    engine::CCDirectorCaller::drainDeferredCallbacks();
    EXPECT_TRUE(cached("image/test/fight.png"));
    EXPECT_TRUE(battle::releasePending());

    replay.reset();
    engine::CCDirectorCaller::drainDeferredCallbacks();
    EXPECT_FALSE(cached("image/test/fight.png")) << "taken in since the first screen opened";
    EXPECT_FALSE(cached("image/test/replay.png"));
}

// Without a battle there is nothing to release: a texture loaded then stays.
TEST_F(BattleReleaseTest, WithoutABattleNothingIsReleased) {
    ASSERT_NE(load("image/test/plain.png"), nullptr);
    EXPECT_FALSE(battle::releasePending());
    battle::releaseLeftovers();
    EXPECT_TRUE(cached("image/test/plain.png"));
}

}  // namespace
