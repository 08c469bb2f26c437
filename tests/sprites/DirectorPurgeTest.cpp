// The director's purge and the sprite-side caches, and the statistics display, without a
// context: both caches are purged at their ranks, nodes that still hold actions do not
// outlive the purge, and without a texture there are no statistics labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCObject.h"
#include "engine/base/CCScene.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/director/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using engine::CCAnimationCache;
using engine::CCDirector;
using engine::CCNode;
using engine::CCSpriteFrameCache;

namespace {

using DirectorPurgeTest = directortest::DirectorTest;

engine::CCAction* spinForever() { return engine::CCRepeatForever::create(engine::CCRotateBy::create(1, 90)); }

}  // namespace

TEST_F(DirectorPurgeTest, EndPurgesBothCachesAtTheirRanks) {
    director();
    CCAnimationCache::sharedAnimationCache()->addAnimation(engine::CCAnimation::create(nullptr, 0.1f, 1), "walk");
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        engine::CCSpriteFrame::createWithTexture(nullptr, engine::CCRect(0, 0, 1, 1)), "dot");
    EXPECT_TRUE(engine::isPurgeRegistered(engine::PurgeRank::AnimationCache));
    EXPECT_TRUE(engine::isPurgeRegistered(engine::PurgeRank::SpriteFrameCache));
    finish();
    EXPECT_EQ(CCAnimationCache::sharedAnimationCache()->animationByName("walk"), nullptr);
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("dot"), nullptr);
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
}

TEST_F(DirectorPurgeTest, NodesWithActionsDoNotOutliveThePurge) {
    // The baseline: a director made and purged with nothing in it.
    director();
    finish();
    enginetest::drainPool();
    const int64_t before = engine::CCObject::liveObjectCount();
    {
        // A scene queued and never shown whose child runs forever.
        engine::CCScene* scene = engine::CCScene::create();
        CCNode* child = CCNode::create();
        scene->addChild(child);
        child->runAction(spinForever());
        director()->runWithScene(scene);
        // A detached node that keeps an action after its owner let go.
        CCNode* loose = new CCNode();
        loose->runAction(spinForever());
        loose->release();
    }
    finish();
    enginetest::drainPool();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

TEST_F(DirectorPurgeTest, RunningScenesStillLeaveInOrder) {
    attachView(640, 960);
    engine::CCScene* scene = directortest::RecordingScene::create(&sceneLog_);
    CCNode* child = CCNode::create();
    scene->addChild(child);
    child->runAction(spinForever());
    director()->runWithScene(scene);
    director()->mainLoop();
    sceneLog_.clear();
    finish();
    EXPECT_EQ(sceneLog_, (std::vector<std::string>{"exitStart", "exit", "cleanup"}));
}

TEST_F(DirectorPurgeTest, WithoutATextureThereAreNoLabelsAndTheCountKeepsGrowing) {
    attachView(640, 960);
    gl_.clear();
    director()->createStatsLabel();
    director()->createStatsLabel();
    EXPECT_EQ(gl_.count(), 0u) << "no texture, no labels, no GL call";
    director()->setDisplayStats(true);
    engine::drawCallCount() = 5;
    director()->showStats();
    EXPECT_EQ(engine::drawCallCount(), 0u) << "the display resets the count each frame";
    director()->setDisplayStats(false);
    engine::drawCallCount() = 5;
    director()->mainLoop();
    EXPECT_EQ(engine::drawCallCount(), 5u) << "statistics off: the count only grows";
}
