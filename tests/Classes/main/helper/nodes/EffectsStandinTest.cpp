// The effects-manager stand-in records what its callers ask for.
#include <gtest/gtest.h>

#include "Classes/standins/uitoolkit/UIEffectsManager.h"
#include "engine/base/CCNode.h"
#include "tests/support/TestSupport.h"

TEST(EffectsStandinTest, PlayEffectRecordsTypeParentAndLoop) {
    enginetest::ensurePool();
    UIEffectsManager* effects = UIEffectsManager::getInstance();
    EXPECT_EQ(UIEffectsManager::getInstance(), effects);
    engine::CCNode* holder = engine::CCNode::create();
    enginetest::LogCapture log;
    effects->playEffect(9, holder, true);
    effects->playEffect(3, nullptr, false);
    ASSERT_EQ(effects->standinCalls().size(), 2u);
    EXPECT_EQ(effects->standinCalls()[0].type, 9);
    EXPECT_EQ(effects->standinCalls()[0].parent, holder);
    EXPECT_TRUE(effects->standinCalls()[0].loop);
    EXPECT_EQ(effects->standinCalls()[1].type, 3);
    EXPECT_EQ(effects->standinCalls()[1].parent, nullptr);
    EXPECT_FALSE(effects->standinCalls()[1].loop);
    EXPECT_EQ(log.count("ui effects: stand-in"), 1u);
}
