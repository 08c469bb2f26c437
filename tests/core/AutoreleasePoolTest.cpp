#include <gtest/gtest.h>

#include <thread>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCObject.h"
#include "tests/core/TestObjects.h"
#include "tests/support/TestSupport.h"

using coretest::Tracked;
using engine::CCAutoreleasePool;
using engine::CCObject;
using engine::CCPoolManager;

namespace {

// Starts every test from a fresh manager with no pool, and leaves none behind.
class PoolTest : public testing::Test {
protected:
    void SetUp() override { CCPoolManager::purgePoolManager(); }
    void TearDown() override { CCPoolManager::purgePoolManager(); }
    static CCPoolManager* manager() { return CCPoolManager::sharedPoolManager(); }
};

}  // namespace

TEST_F(PoolTest, AutoreleaseWithoutAPoolPushesOneAndTheNextPopReleases) {
    int destroyed = 0;
    EXPECT_EQ(manager()->getCurrentPool(), nullptr);
    Tracked* t = new Tracked(&destroyed);
    EXPECT_EQ(t->autorelease(), t);
    ASSERT_NE(manager()->getCurrentPool(), nullptr);
    EXPECT_EQ(manager()->poolCount(), 1u);
    EXPECT_TRUE(manager()->getCurrentPool()->containsObject(t));
    EXPECT_EQ(t->retainCount(), 1u);  // the caller's reference went to the pool
    EXPECT_EQ(t->autoreleaseCount(), 1u);
    manager()->pop();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PoolTest, PopWithOnePoolClearsItAndKeepsItCurrent) {
    int destroyed = 0;
    manager()->push();
    CCAutoreleasePool* pool = manager()->getCurrentPool();
    (new Tracked(&destroyed))->autorelease();
    manager()->pop();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(manager()->getCurrentPool(), pool);
    EXPECT_EQ(manager()->poolCount(), 1u);
    EXPECT_EQ(pool->objectCount(), 0u);
}

TEST_F(PoolTest, PopWithTwoPoolsDestroysTheTopAndTheBottomBecomesCurrent) {
    int destroyedOuter = 0;
    int destroyedInner = 0;
    manager()->push();
    CCAutoreleasePool* bottom = manager()->getCurrentPool();
    (new Tracked(&destroyedOuter))->autorelease();
    manager()->push();
    (new Tracked(&destroyedInner))->autorelease();
    manager()->pop();
    EXPECT_EQ(destroyedInner, 1);
    EXPECT_EQ(destroyedOuter, 0);
    EXPECT_EQ(manager()->getCurrentPool(), bottom);
    EXPECT_EQ(manager()->poolCount(), 1u);
    manager()->pop();
    EXPECT_EQ(destroyedOuter, 1);
}

TEST_F(PoolTest, PopWithoutAnyPoolDoesNothing) {
    manager()->pop();
    EXPECT_EQ(manager()->poolCount(), 0u);
    EXPECT_EQ(manager()->getCurrentPool(), nullptr);
}

TEST_F(PoolTest, AnObjectRetainedAfterAutoreleaseSurvivesTheDrain) {
    int destroyed = 0;
    Tracked* t = new Tracked(&destroyed);
    t->autorelease();
    t->retain();
    manager()->pop();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(t->retainCount(), 1u);
    EXPECT_EQ(t->autoreleaseCount(), 0u);
    t->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PoolTest, AnObjectAutoreleasedTwiceIsReleasedTwiceAtTheDrain) {
    int destroyed = 0;
    Tracked* t = new Tracked(&destroyed);
    t->retain();
    t->autorelease();
    t->autorelease();
    EXPECT_EQ(t->retainCount(), 2u);
    EXPECT_EQ(t->autoreleaseCount(), 2u);
    EXPECT_EQ(manager()->getCurrentPool()->objectCount(), 2u);
    manager()->pop();
    EXPECT_EQ(destroyed, 1);
}

// An object deleted while it still sits in pools leaves all of them, outer ones included,
// so no later drain releases it again.  ASan reports the use after free otherwise.
TEST_F(PoolTest, DestroyingAPooledObjectTakesItOutOfEveryPool) {
    int destroyed = 0;
    int bystanders = 0;
    manager()->push();
    CCAutoreleasePool* outer = manager()->getCurrentPool();
    Tracked* t = new Tracked(&destroyed);
    t->retain();
    t->retain();
    t->autorelease();
    (new Tracked(&bystanders))->autorelease();
    t->autorelease();
    manager()->push();
    CCAutoreleasePool* inner = manager()->getCurrentPool();
    t->autorelease();
    EXPECT_EQ(t->autoreleaseCount(), 3u);

    delete t;
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(outer->containsObject(t));
    EXPECT_FALSE(inner->containsObject(t));
    EXPECT_EQ(outer->objectCount(), 1u);

    manager()->pop();
    manager()->pop();
    EXPECT_EQ(bystanders, 1);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PoolTest, OneReleaseTooManyTakesTheObjectOutOfAnOuterPool) {
    int destroyed = 0;
    manager()->push();
    Tracked* t = new Tracked(&destroyed);
    t->autorelease();  // the outer pool holds the only reference
    manager()->push();
    t->release();      // over-release: destroyed here
    EXPECT_EQ(destroyed, 1);
    manager()->pop();
    manager()->pop();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PoolTest, DestroyingTheManagerReleasesWhatOnlyThePoolsHeld) {
    int destroyed = 0;
    int kept = 0;
    manager()->push();
    (new Tracked(&destroyed))->autorelease();
    manager()->push();
    (new Tracked(&destroyed))->autorelease();
    Tracked* survivor = new Tracked(&kept);
    survivor->retain();
    survivor->autorelease();
    const int64_t live = CCObject::liveObjectCount();
    CCPoolManager::purgePoolManager();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(survivor->autoreleaseCount(), 0u);
    // Two tracked objects, two pools, their two arrays and the pool stack are gone.
    EXPECT_EQ(CCObject::liveObjectCount(), live - 2 - 2 - 3);
    survivor->release();
    EXPECT_EQ(kept, 1);
}

TEST_F(PoolTest, AnObjectDestroyedByAClearLeavesTheOtherPools) {
    // Autoreleased once in each pool but owned by one reference too few: the inner drain
    // destroys it, and the outer drain must not release it again.
    int destroyed = 0;
    manager()->push();
    Tracked* t = new Tracked(&destroyed);
    t->autorelease();
    manager()->push();
    t->autorelease();  // caller error: a reference the caller no longer had
    manager()->pop();
    EXPECT_EQ(destroyed, 1);
    manager()->pop();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PoolTest, PoolOperationsOffTheMainThreadStop) {
    EXPECT_DEATH(
        {
            CCObject* o = new CCObject();
            std::thread other([o] { o->autorelease(); });
            other.join();
        },
        "autorelease pools belong to the main thread");
}
