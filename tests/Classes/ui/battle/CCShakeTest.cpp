/*
 * Steps a running scene by hand and measures how far CCShake moves a node from its start at (100,
 * 200). A shake draws an angle and a radius fraction per update, places the node around the start
 * it recorded when it was run, and puts it back there on finishing. The fixture swaps the engine's
 * random source for a repeatable generator, so the offsets do not vary between runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Classes/ui/battle/CCShake.h"
#include "Classes/ui/battle/action/FightActionCenter.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCNode.h"
#include "engine/base/RefPtr.h"
#include "engine/support/Random.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::CCNode;
using engine::CCPoint;
using engine::CCShake;

class CCShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        engine::setRandomSource([this] {
            state = state * 1103515245u + 12345u;
            ++draws;
            return static_cast<int>((state >> 1) & 0x7fffffff);
        });
        running = std::make_unique<enginetest::RunningScene>();
        node = CCNode::create();
        node->setPosition(CCPoint(100, 200));
        running->scene()->addChild(node);
    }
    void TearDown() override {
        running.reset();
        // The source captures this fixture, so it must be removed before the fixture is destroyed.
        engine::setRandomSource(nullptr);
    }
    double offset() const { return std::hypot(node->getPositionX() - 100, node->getPositionY() - 200); }

    uint32_t state = 7;
    int draws = 0;
    std::unique_ptr<enginetest::RunningScene> running;
    CCNode* node = nullptr;
};

TEST_F(CCShakeTest, OffsetStaysInsideTheShrinkingRadiusAndTheTargetEndsAtItsStart) {
    node->runAction(CCShake::create(0.3f, 10, 0));
    running->step(0);  // the first update passes 0
    EXPECT_LE(offset(), 10.0 + 1e-4);
    for (int frame = 1; frame <= 9; ++frame) {
        running->step(1.0 / 30);
        // At 30 steps a second, 0.3 s is nine frames: after frame 3 the bound is 10 * (1 - 3/9),
        // about 6.67, and at frame 9 it is 0.
        const double bound = 10.0 * (1.0 - std::min(1.0, frame / 9.0));
        EXPECT_LE(offset(), bound + 1e-3) << frame;
    }
    // Nine float steps may add up to just under 0.3 s; a tenth makes sure the shake finishes and
    // restores the start.
    running->step(1.0 / 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200);
}

TEST_F(CCShakeTest, EachFrameDrawsTwiceAngleFirst) {
    // A scripted source: angle 0.25 turn, radius fraction 0.5 at progress 0: r = 5 along +y.
    std::vector<int> script = {1 << 29, 1 << 30};
    size_t next = 0;
    // Draws are taken as fractions of 2^31: 2^29 is 0.25 and 2^30 is 0.5. A quarter turn points
    // along +y and 0.5 * 10 is 5, hence y = 205; with the draws swapped the node would move along
    // -x.
    engine::setRandomSource([&] { return script[next++ % script.size()]; });
    node->runAction(CCShake::create(0.3f, 10, 0));
    running->step(0);
    EXPECT_EQ(next, 2u);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 205, 1e-3);
}

TEST_F(CCShakeTest, MovedTargetIsOverriddenAndItsOwnStartRestored) {
    node->runAction(CCShake::create(0.3f, 10, 0));
    running->step(0);
    node->setPosition(CCPoint(0, 0));
    running->step(1.0 / 30);
    // From (0, 0) the offset would be about 223.6, so this holds because the update places the
    // node from the recorded start, not from where it stands.
    EXPECT_LE(offset(), 10.0);
    running->run(0.5, 1.0 / 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200);
}

TEST_F(CCShakeTest, SecondShakeRecordsTheDisplacedStartAndRestoresItLast) {
    CCShake* first = CCShake::create(0.3f, 10, 0);
    node->runAction(first);
    running->step(0);
    running->step(1.0 / 30);
    CCShake* second = CCShake::create(0.6f, 10, 0);
    node->runAction(second);
    // Read before the next step, because the first shake moves the node again there; the second
    // must have taken its start when it was run.
    const CCPoint displaced = node->getPosition();
    running->step(0);
    EXPECT_FLOAT_EQ(second->getStartX(), displaced.x);
    EXPECT_FLOAT_EQ(second->getStartY(), displaced.y);
    // The first shake ends sooner and restores (100, 200); the second, twice as long, goes on and
    // ends at its own displaced start.
    running->run(1.0, 1.0 / 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), displaced.x);
    EXPECT_FLOAT_EQ(node->getPositionY(), displaced.y);
}

TEST_F(CCShakeTest, ShakesStartedInOneFrameRecordTheSameStart) {
    CCShake* a = CCShake::create(0.3f, 10, 0);
    CCShake* b = CCShake::create(0.3f, 10, 0);
    node->runAction(a);
    node->runAction(b);
    running->step(0);
    EXPECT_FLOAT_EQ(a->getStartX(), 100);
    EXPECT_FLOAT_EQ(b->getStartX(), 100);
    running->run(0.5, 1.0 / 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200);
}

TEST_F(CCShakeTest, StoppedShakeLeavesTheTargetDisplaced) {
    CCShake* shake = CCShake::create(0.3f, 10, 10);
    node->runAction(shake);
    running->step(0);
    running->step(1.0 / 30);
    node->stopAction(shake);
    // Equal radii never shrink: the offset is exactly 10.
    EXPECT_NEAR(offset(), 10.0, 1e-3);
    // Stopping skips the final restore, and half a second more shows that nothing moves the node
    // afterwards.
    running->run(0.5, 1.0 / 30);
    EXPECT_NEAR(offset(), 10.0, 1e-3);
}

TEST_F(CCShakeTest, CopyAndReverseAreShakesOfTheSameValues) {
    CCShake* shake = CCShake::create(0.3f, 10, 10);
    // The copy comes with a reference the test owns and gives back at the end; the reversed shake
    // is kept alive by RefPtr.
    auto* copy = static_cast<CCShake*>(shake->copyWithZone(nullptr));
    engine::RefPtr<CCShake> reversed(dynamic_cast<CCShake*>(shake->reverse()));
    ASSERT_NE(reversed.get(), nullptr);
    for (CCShake* other : {copy, reversed.get()}) {
        EXPECT_FLOAT_EQ(other->getDuration(), 0.3f);
        CCNode* target = CCNode::create();
        running->scene()->addChild(target);
        target->runAction(other);
        running->step(0);
        // The target starts at the origin, so its position is the offset itself.
        EXPECT_NEAR(std::hypot(target->getPositionX(), target->getPositionY()), 10.0, 1e-3);
    }
    copy->release();
}

TEST_F(CCShakeTest, TheBattleShakeIsThreeTenthsOfASecondFromTenToNothing) {
    engine::RefPtr<FightActionCenter> center(FightActionCenter::create());
    CCShake* shake = center->createShake();
    EXPECT_FLOAT_EQ(shake->getDuration(), 0.3f);
    node->runAction(shake);
    running->step(0);
    EXPECT_LE(offset(), 10.0 + 1e-4);
    running->run(0.4, 1.0 / 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

}  // namespace
