// The loading overlays live for the whole process, longer than the director they first ran
// on: when that director ends (here while both are up) and a new one runs, both work on the
// new one.  GL-free: the spinner may be the picture or its empty stand-in, both turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

TEST(LoadingOverlaysAcrossDirectors, BothWorkUnderTheDirectorThatRunsNow) {
    enginetest::ensurePool();
    gametest::OverlayHookRecorder hooks;
    UILoading* indicator = Singleton<UILoading>::getInstance();
    UILoadingOfLocal* local = Singleton<UILoadingOfLocal>::getInstance();
    {
        enginetest::RunningScene first;
        indicator->showLoading(true, false);
        local->showLoading(true, false);
        first.run(1.0);
        ASSERT_EQ(indicator->getParent(), first.scene());
    }
    EXPECT_EQ(indicator->getParent(), nullptr);

    enginetest::RunningScene next;
    indicator->showLoading(true, false);
    ASSERT_EQ(indicator->getParent(), next.scene());
    engine::CCNode* spinner = indicator->getChildByTag(UILoading::kSpinnerTag);
    ASSERT_NE(spinner, nullptr);
    next.run(0.15);
    const float before = spinner->getRotation();
    next.step(0.1);
    // 180 degrees every 0.3 s.
    EXPECT_NEAR(std::fmod(spinner->getRotation() - before + 360.0f, 360.0f), 60.0f, 1.0f);
    next.run(3.6);
    EXPECT_EQ(indicator->getParent(), next.scene());
    next.run(0.3);
    EXPECT_EQ(indicator->getParent(), nullptr);
    EXPECT_EQ(hooks.toasts(), std::vector<std::string>{"您当前的网络不稳定，请稍后重试操作"});

    local->showLoading(true, false);
    UILoadingTouchLayer* blocker = local->getLayer();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getParent(), next.scene());
    next.run(5.0);
    EXPECT_TRUE(blocker->isVisible());
    next.run(1.05);
    EXPECT_FALSE(blocker->isVisible());
    EXPECT_FALSE(blocker->isTouchEnabled());
}

}  // namespace
