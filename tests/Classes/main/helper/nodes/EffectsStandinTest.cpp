// The effect service lets a test see what its callers ask for, before any refusal.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/main/manager/UIEffectsManager.h"
#include "engine/base/CCNode.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"

// Plays one effect with a parent and one without, and checks that both requests reach the observer
// in order, though the second is then refused.
TEST(EffectsStandinTest, PlayEffectRecordsTypeParentAndLoop) {
    enginetest::RunningScene running;
    UIEffectsManager* effects = UIEffectsManager::getInstance();
    EXPECT_EQ(UIEffectsManager::getInstance(), effects);
    struct Call {
        int type;
        engine::CCNode* parent;
        bool loop;
    };
    std::vector<Call> calls;
    // The observer captures the local vector by reference, so it may not stay installed beyond
    // this test.
    UIEffectsManager::setPlayObserver(
        [&](int type, engine::CCNode* parent, bool loop) { calls.push_back({type, parent, loop}); });
    engine::CCNode* holder = engine::CCNode::create();
    enginetest::LogCapture log;
    effects->playEffect(9, holder, true);
    effects->playEffect(3, nullptr, false);
    // Uninstalled before the checks, because a failing assert leaves the function early.
    UIEffectsManager::setPlayObserver(nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].type, 9);
    EXPECT_EQ(calls[0].parent, holder);
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[1].type, 3);
    EXPECT_EQ(calls[1].parent, nullptr);
    EXPECT_FALSE(calls[1].loop);
    // The missing parent is reported once, after the request was recorded.
    EXPECT_EQ(log.count("ui effects: effect type 3 without a parent"), 1u);
}
