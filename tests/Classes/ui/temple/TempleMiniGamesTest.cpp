// The shake and slash mini-games without a GL context: the shake thresholds and window on the
// real accelerometer path (a sample after the switch-off reaches nobody), the prompt's two
// loops, "GravitySensor" touches, the ending effect before the completion; the slash game's
// entries, hits and blood, the bar, the trail's bounds and fade, the throw and its one
// completion, and a target that cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/DrawLines.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_fruitNinja.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_shakewave.h"
#include "engine/base/CCScene.h"
#include "engine/platform/linux/AccelerometerLinux.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::extension::CCArmature;

void accel(double x, double y, double z) {
    engine::AccelerometerDispatcher::sharedAccelerometerDispather()->didAccelerate(x, y, z, 0.0);
}

class TempleMiniGame : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        TempleRun_action::unloadEffects();
    }
    void TearDown() override {
        kept.clear();
        TempleRun_action::unloadEffects();
        ScreenFixture::TearDown();
    }
    templetest::Keeper kept;
    // The game as the dialogue places it: a plain child of the pop-up host at (320, 480).
    template <class Game>
    Game* open() {
        Game* game = kept.keep(Game::create());
        game->setPosition(engine::CCPoint(templetag::kGameX, templetag::kGameY));
        TipManager::getInstance()->getTipLayer()->addChild(game);
        return game;
    }
    template <class Done>
    bool stepUntil(Done done, int frames = 150) {
        for (int i = 0; i < frames && !done(); ++i) step();
        return done();
    }
    bool sent() { return !commands().commands().empty(); }
};

// ---- Shake ----

class Shake : public TempleMiniGame {
protected:
    void SetUp() override {
        TempleMiniGame::SetUp();
        if (HasFatalFailure()) return;
        templetest::currentTask("1");
    }
    static CCArmature* effect(TempleRun_shakewave* game, int tag) {
        return dynamic_cast<CCArmature*>(game->getChildByTag(tag));
    }
};

TEST_F(Shake, SamplesCountFromTwoGSquaredAndTwoWithinTheWindowEndTheShaking) {
    struct Sample {
        int atFrame;  // frames of 1/30 s after the game entered
        double x, y, z;
    };
    struct Row {
        const char* name;
        std::vector<Sample> samples;
        bool ends;
    };
    const Row rows[] = {
        {"at rest", {{0, 0, 0, 1}, {3, 0.5, 0.5, 1}}, false},
        {"one strong sample", {{0, 1, 0, 0}}, false},
        {"one strong sample alone", {{0, 3, 0, 0}}, false},
        {"exactly 2.0 twice", {{0, 1.0, 1.0, 0}, {3, 1.0, 1.0, 0}}, true},
        {"just below twice", {{0, 1.0, 0.999, 0}, {3, 1.0, 0.999, 0}}, false},
        {"0.0 s and 0.5 s", {{0, 3, 0, 0}, {15, 3, 0, 0}}, true},
        {"0.0 s and 0.7 s", {{0, 3, 0, 0}, {21, 3, 0, 0}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* game = open<TempleRun_shakewave>();
        ASSERT_NE(effect(game, templetag::kEffectShakePrompt), nullptr);
        int frame = 0;
        for (const Sample& sample : row.samples) {
            while (frame < sample.atFrame) {
                step();
                ++frame;
            }
            accel(sample.x, sample.y, sample.z);
        }
        EXPECT_EQ(effect(game, templetag::kEffectStepEnd) != nullptr, row.ends);
        EXPECT_EQ(game->isAccelerometerEnabled(), !row.ends);
        commands().expectNothingSent();
        game->removeFromParentAndCleanup(true);
    }
}

TEST_F(Shake, ASampleAfterTheSwitchOffReachesNobodyAndTheCompletionWaitsForTheEndingLoop) {
    auto* game = open<TempleRun_shakewave>();
    engine::AccelerometerDispatcher* dispatcher = engine::AccelerometerDispatcher::sharedAccelerometerDispather();
    EXPECT_EQ(dispatcher->delegate_(), game);
    accel(3, 0, 0);
    accel(3, 0, 0);
    EXPECT_EQ(dispatcher->delegate_(), nullptr);
    EXPECT_EQ(game->getShakeCount(), 2);
    accel(3, 0, 0);  // nobody hears it
    EXPECT_EQ(game->getShakeCount(), 2);
    ASSERT_NE(effect(game, templetag::kEffectStepEnd), nullptr);
    EXPECT_EQ(effect(game, templetag::kEffectShakePrompt), nullptr);
    commands().expectNothingSent();
    EXPECT_TRUE(stepUntil([&] { return sent(); })) << "the ending effect never looped";
    commands().expectSent({"CompleteNormalTempleTask 17"});
    EXPECT_EQ(game->getParent(), nullptr);
    step(60);
    commands().expectNothingSent();
}

TEST_F(Shake, ThePromptsSecondLoopEndsTheShakingWithoutASample) {
    auto* game = open<TempleRun_shakewave>();
    CCArmature* prompt = effect(game, templetag::kEffectShakePrompt);
    ASSERT_NE(prompt, nullptr);
    // Driven by hand: the first loop only counts down.
    game->onArmatureOver(prompt, engine::extension::MovementLoopComplete, "");
    EXPECT_EQ(prompt->getTag(), templetag::kEffectShakeLast);
    EXPECT_EQ(effect(game, templetag::kEffectStepEnd), nullptr);
    game->onArmatureOver(prompt, engine::extension::MovementLoopComplete, "");
    EXPECT_NE(effect(game, templetag::kEffectStepEnd), nullptr);
    // The accelerometer stays on: two more shakes restart the ending effect, still one command.
    EXPECT_TRUE(game->isAccelerometerEnabled());
    accel(3, 0, 0);
    accel(3, 0, 0);
    EXPECT_TRUE(stepUntil([&] { return sent(); }));
    commands().expectSent({"CompleteNormalTempleTask 17"});
    step(60);
    commands().expectNothingSent();

    // And by the frames alone, the whole road from the prompt to the command.
    open<TempleRun_shakewave>();
    EXPECT_TRUE(stepUntil([&] { return sent(); }, 300)) << "the prompt's loops never ended the shaking";
    commands().expectSent({"CompleteNormalTempleTask 17"});
}

TEST_F(Shake, TouchesEndTheShakingOnlyWithTheGravitySensorOn) {
    struct Row {
        const char* value;  // "" the key absent
        bool ends;
    };
    const Row rows[] = {{"", false}, {"0", false}, {"1", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        templetest::ScopedGravitySensor sensor(row.value);
        auto* game = open<TempleRun_shakewave>();
        // Swallowed either way: the ranking button under it hears nothing.
        screenstest::tapNode(game);
        EXPECT_EQ(effect(game, templetag::kEffectStepEnd) != nullptr, row.ends);
        commands().expectNothingSent();
        game->removeFromParentAndCleanup(true);
    }
}

TEST_F(Shake, ATouchDuringTheEndingEffectRestartsItAndTheCompletionIsStillSentOnce) {
    templetest::ScopedGravitySensor sensor("1");
    auto* game = open<TempleRun_shakewave>();
    screenstest::tapNode(game);
    CCArmature* first = effect(game, templetag::kEffectStepEnd);
    ASSERT_NE(first, nullptr);
    step(2);
    screenstest::tapNode(game);
    EXPECT_NE(effect(game, templetag::kEffectStepEnd), nullptr);
    EXPECT_EQ(game->getChildrenCount(), 1u);
    EXPECT_TRUE(stepUntil([&] { return sent(); }));
    commands().expectSent({"CompleteNormalTempleTask 17"});
    step(60);
    commands().expectNothingSent();
}

TEST_F(Shake, LeavingTheStageHandsTheAccelerometerBack) {
    auto* game = open<TempleRun_shakewave>();
    engine::AccelerometerDispatcher* dispatcher = engine::AccelerometerDispatcher::sharedAccelerometerDispather();
    EXPECT_EQ(dispatcher->delegate_(), game);
    TipManager::getInstance()->removeAllTips();
    game->removeFromParentAndCleanup(true);
    EXPECT_EQ(dispatcher->delegate_(), nullptr);
    accel(3, 0, 0);
    accel(3, 0, 0);
    step(60);
    commands().expectNothingSent();
}

// ---- Slash ----

class Slash : public TempleMiniGame {
protected:
    void SetUp() override {
        TempleMiniGame::SetUp();
        if (HasFatalFailure()) return;
        templetest::currentTask("2");
    }
    // A world point inside the blade's hit rectangle (its lower left quarter).
    static engine::CCPoint inside(TempleRun_fruitNinja* game, float dx = 0) {
        const engine::CCRect rect = game->getBlade()->getHitRect();
        return game->getHolder(TempleRun_fruitNinja::kBlade)
            ->convertToWorldSpace(engine::CCPoint(rect.origin.x + rect.size.width / 4 + dx, rect.origin.y + rect.size.height / 4));
    }
};

TEST_F(Slash, TheGameIsLaidOutWithItsEffectsBladeAndFullBar) {
    auto* game = open<TempleRun_fruitNinja>();
    EXPECT_NE(game->getHolder(TempleRun_fruitNinja::kBase)->getChildByTag(templetag::kEffectDecor), nullptr);
    EXPECT_NE(game->getHolder(TempleRun_fruitNinja::kTarget)->getChildByTag(templetag::kEffectDecor), nullptr);
    EXPECT_NE(game->getHolder(TempleRun_fruitNinja::kPrompt)->getChildByTag(templetag::kEffectDecor), nullptr);
    DrawLines* blade = game->getBlade();
    ASSERT_NE(blade, nullptr);
    // The rectangle: the target effect's size, from the screen point (20, 200).
    const engine::CCPoint origin =
        game->getHolder(TempleRun_fruitNinja::kBlade)->convertToWorldSpace(blade->getHitRect().origin);
    EXPECT_NEAR(origin.x, 20, 0.01);
    EXPECT_NEAR(origin.y, 200, 0.01);
    EXPECT_GT(blade->getHitRect().size.width, 0);
    engine::CCNode* bar = game->getHolder(TempleRun_fruitNinja::kBar)->getChildByTag(TempleRun_fruitNinja::kBarBackgroundTag);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPositionY(), TempleRun_fruitNinja::kBarY);
    EXPECT_EQ(bar->getChildrenCount(), 1u);  // the left cap, which holds the rest
}

TEST_F(Slash, TheThirdSixthNinthAndTwelfthCountedMovesHitAndTheLastThrowsOnce) {
    auto* game = open<TempleRun_fruitNinja>();
    DrawLines* blade = game->getBlade();
    ASSERT_NE(blade, nullptr);
    controlstest::TouchDriver finger;
    const engine::CCPoint start = inside(game);
    // The slash begins inside: the beginning counts nothing.
    finger.began(start.x, start.y);
    EXPECT_FALSE(blade->hasEntered());
    // The first move inside takes the prompt away and is not counted.
    finger.moved(start.x + 2, start.y);
    EXPECT_TRUE(blade->hasEntered());
    EXPECT_EQ(blade->getMoveCount(), 0);
    EXPECT_EQ(game->getHolder(TempleRun_fruitNinja::kPrompt)->getChildrenCount(), 0u);
    // A move outside changes nothing.
    finger.moved(5, 5);
    EXPECT_EQ(blade->getMoveCount(), 0);
    const float blood[] = {1.0f, 1.0f, 0.75f, 0.75f, 0.75f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f, 0.0f};
    for (int move = 1; move <= 12; ++move) {
        SCOPED_TRACE(move);
        // A very slow move (under a point) inside counts too.
        const engine::CCPoint at = inside(game, move % 2 == 0 ? 0.5f : 0.0f);
        finger.moved(at.x, at.y);
        EXPECT_FLOAT_EQ(game->getBlood(), blood[move - 1]);
        if (move == 12) break;  // the blade has gone
        EXPECT_EQ(blade->getMoveCount(), move);
    }
    finger.ended(start.x, start.y);
    // The blade left with the last hit; the finishing effect took its place.
    EXPECT_EQ(game->getBlade(), nullptr);
    EXPECT_NE(game->getHolder(TempleRun_fruitNinja::kBlade)->getChildByTag(templetag::kEffectStepEnd), nullptr);
    engine::CCNode* bar = game->getHolder(TempleRun_fruitNinja::kBar)->getChildByTag(TempleRun_fruitNinja::kBarBackgroundTag);
    EXPECT_EQ(bar->getChildrenCount(), 0u);  // only the background
    commands().expectNothingSent();
    // 0.1 s to the throw, then 0.5 s: sent once though the finishing loop tries to throw too.
    EXPECT_TRUE(stepUntil([&] { return game->isThrown(); }, 5));
    commands().expectNothingSent();
    EXPECT_TRUE(stepUntil([&] { return sent(); }, 30));
    commands().expectSent({"CompleteNormalTempleTask 17"});
    EXPECT_EQ(game->getParent(), nullptr);
    step(60);
    commands().expectNothingSent();
}

TEST_F(Slash, TheTrailIsBoundedFadesTenPointsAFrameAndATapLeavesNothing) {
    auto* game = open<TempleRun_fruitNinja>();
    DrawLines* blade = game->getBlade();
    ASSERT_NE(blade, nullptr);
    std::vector<DrawLines::Dot> dots;
    // A tap: its one point goes at the next frame before anything is drawn.
    controlstest::TouchDriver finger;
    finger.began(600, 900);
    finger.ended(600, 900);
    EXPECT_EQ(blade->getTrail().size(), 1u);
    blade->advanceTrail(&dots);
    EXPECT_TRUE(dots.empty());
    // A long drag outside the target: one point per point of distance, bounded.
    finger.began(600, 100);
    finger.moved(600, 900);
    EXPECT_LE(blade->getTrail().size(), DrawLines::kMaxTrail + DrawLines::kDropPerFrame);
    blade->advanceTrail(&dots);
    EXPECT_EQ(dots.size(), DrawLines::kMaxTrail);
    // The newest point survives; the middle is the thickest and most opaque.
    EXPECT_NEAR(dots.back().point.y, 900 - 480 - 1, 1.01);
    EXPECT_FLOAT_EQ(dots[150].size, 11.0f);
    EXPECT_EQ(dots[150].a, 210);
    EXPECT_FLOAT_EQ(dots[0].size, 1.0f);
    EXPECT_EQ(dots[0].a, 10);
    const uint8_t firstBlue = dots[0].r;
    blade->advanceTrail(&dots);
    EXPECT_EQ(dots.size(), DrawLines::kMaxTrail - 10);
    EXPECT_NE(dots[0].r, firstBlue);  // white and blue on alternate frames
    EXPECT_EQ(dots[0].b, 255);
    finger.ended(600, 900);
    for (int i = 0; i < 29; ++i) blade->advanceTrail(&dots);
    EXPECT_EQ(dots.size(), 0u);
    // One point left is drawn whole.
    finger.began(600, 100);
    finger.moved(600, 110);  // the began point and ten more
    blade->advanceTrail(&dots);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_FLOAT_EQ(dots[0].size, 11.0f);
    EXPECT_EQ(dots[0].a, 210);
    finger.ended(600, 110);
    commands().expectNothingSent();
}

TEST_F(Slash, ABarNarrowerThanItsCapsKeepsANonNegativeMiddle) {
    auto* game = open<TempleRun_fruitNinja>();
    for (float fraction : {1.0f, 0.05f, 0.01f}) {
        SCOPED_TRACE(fraction);
        game->updateBloodBar(fraction);
        engine::CCNode* bar = game->getHolder(TempleRun_fruitNinja::kBar)->getChildByTag(TempleRun_fruitNinja::kBarBackgroundTag);
        ASSERT_EQ(bar->getChildrenCount(), 1u);
        auto* left = static_cast<engine::CCNode*>(bar->getChildren()->objectAtIndex(0));
        ASSERT_EQ(left->getChildrenCount(), 1u);
        auto* middle = static_cast<engine::CCNode*>(left->getChildren()->objectAtIndex(0));
        EXPECT_GE(middle->getContentSize().width, 0.0f);
        EXPECT_GE(middle->getScaleX(), 0.0f);
        if (fraction == 1.0f) EXPECT_FLOAT_EQ(middle->getContentSize().width, 420 - 24 - 12 - 12);
    }
}

TEST_F(Slash, LeavingTheStageEarlyEmptiesTheHoldersAndSendsNothing) {
    auto* game = open<TempleRun_fruitNinja>();
    game->retain();
    game->removeFromParentAndCleanup(true);
    for (int i = 0; i < TempleRun_fruitNinja::kHolderCount; ++i) EXPECT_EQ(game->getHolder(i)->getChildrenCount(), 0u);
    step(60);
    commands().expectNothingSent();
    game->release();
}

TEST_F(Slash, ATargetThatCannotBeMadeEndsTheTaskAtOnce) {
    templetest::putTask({"17", "2", "eft_xitong_pingan", "eft_xitong_nosuch"});
    auto* game = open<TempleRun_fruitNinja>();
    EXPECT_EQ(game->getBlade(), nullptr);  // nothing swallows touches
    EXPECT_TRUE(game->isThrown());
    EXPECT_TRUE(stepUntil([&] { return sent(); }, 30));
    commands().expectSent({"CompleteNormalTempleTask 17"});
    step(30);
    commands().expectNothingSent();
}

}  // namespace
