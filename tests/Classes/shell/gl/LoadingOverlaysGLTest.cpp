// The loading overlays on a running scene: the indicator's time-outs with recording hooks,
// the reset by an awaited reply, the swallowed touches, the local blocker's timer, a missing
// spinner picture and the refusal without a running scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCAssert.h"
#include "tests/Classes/shell/gl/ShellGLFixture.h"
#include "tests/support/GameBundle.h"
#include "tests/support/game/GameTestSupport.h"
#include "tools/gen_game_assets/Art.h"

namespace {

// Each kind of time-out has its own text, so comparing hooks.toasts() with one of these also tells
// which kind ran.
const char* const kPlainToast = "您当前的网络不稳定，请稍后重试操作";
const char* const kConnectingToast = "暂时无法回到仙界，重试中";

UILoading* indicator() {
    return Singleton<UILoading>::getInstance();
}

// The indicator and the local blocker are singletons that outlive a case. SetUp therefore takes
// the indicator down, zeroes its time-out count and resets the blocker; a count of 1 left over
// would turn the next case's first plain time-out from a toast into a reconnect.
class LoadingOverlaysTest : public shelltest::ShellGLTest {
protected:
    void SetUp() override {
        ShellGLTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked here before the overlays are used.
        if (IsSkipped() || HasFatalFailure()) return;
        indicator()->hideLoading();
        indicator()->m_nTimeoutCount = 0;
        Singleton<UILoadingOfLocal>::getInstance()->resetForTesting();
    }
    void TearDown() override {
        // Hidden before the base TearDown ends the harness, while the scene that holds the
        // indicator is still running.
        indicator()->hideLoading();
        ShellGLTest::TearDown();
    }
    bool shown() { return indicator()->getParent() == scene; }

    gametest::OverlayHookRecorder hooks;
};

TEST_F(LoadingOverlaysTest, TheSpinnerTurnsAtTheCentre) {
    indicator()->showLoading(false, false);
    ASSERT_TRUE(shown());
    EXPECT_EQ(indicator()->getTag(), UILoading::kTag);
    EXPECT_EQ(indicator()->getZOrder(), UILoading::kZOrder);
    EXPECT_FLOAT_EQ(indicator()->getPosition().x, SmartRes::getInstance()->getCenter().x);
    EXPECT_FLOAT_EQ(indicator()->getPosition().y, SmartRes::getInstance()->getCenter().y);
    // This 480 is half of the 960-point design height, not the frame's height of 480 pixels.
    EXPECT_FLOAT_EQ(SmartRes::getInstance()->getCenter().y, 480);
    auto* spinner = dynamic_cast<engine::CCSprite*>(indicator()->getChildByTag(UILoading::kSpinnerTag));
    ASSERT_NE(spinner, nullptr);
    run(0.15);
    // At 600 degrees a second the next 0.1 s adds 60. Adding 360 before the remainder keeps a
    // wrapped angle positive: from 350 to 50 gives -300 + 360 = 60.
    const float before = spinner->getRotation();
    run(0.1);
    // 180 degrees every 0.3 s.
    EXPECT_NEAR(std::fmod(spinner->getRotation() - before + 360.0f, 360.0f), 60.0f, 1.0f);
    // The picture's fill colour shows around the centre of the frame.
    const assetgen::Rgba fill = assetgen::assetColor("image/loading.png");
    const enginetest::Image& frame = harness.frame();
    int seen = 0;
    // The window is 40 × 40 pixels around (160, 240), 1600 in all. Each pixel within 3 of the fill
    // in red, green and blue adds one, and just over 100 are enough, so the spinner's angle need
    // not be known.
    for (int y = kFrameHeight / 2 - 20; y < kFrameHeight / 2 + 20; ++y) {
        for (int x = kFrameWidth / 2 - 20; x < kFrameWidth / 2 + 20; ++x) {
            const enginetest::Rgba p = frame.at(x, y);
            seen += std::abs(p.r - fill.r) <= 3 && std::abs(p.g - fill.g) <= 3 && std::abs(p.b - fill.b) <= 3;
        }
    }
    EXPECT_GT(seen, 100);
}

TEST_F(LoadingOverlaysTest, APlainWaitTimesOutAfterFourSecondsWithTheToast) {
    // The first argument arms the time-out, the second chooses its kind: false for the plain one
    // of 4 s, true for the connecting one of 8 s.
    indicator()->showLoading(true, false);
    // 3.9 s stays below the limit. With the 0.3 s that follow it makes 4.2 s, which passes 4 s
    // even when the first frame of 0.1 s only starts the timer.
    run(3.9);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(hooks.toasts().empty());
    // Timers count from the first frame after they are scheduled.
    run(0.3);
    EXPECT_FALSE(shown());
    EXPECT_EQ(hooks.toasts(), std::vector<std::string>{kPlainToast});
    EXPECT_EQ(indicator()->m_nTimeoutCount, 1);
    EXPECT_EQ(hooks.reconnects(), 0);
    // Nothing more comes of that wait.
    run(3.0);
    EXPECT_EQ(hooks.toasts().size(), 1u);
}

// The count carries over from one wait to the next: a plain time-out at 0 toasts and makes it 1,
// and one at 1 reconnects without a toast.
TEST_F(LoadingOverlaysTest, ASecondPlainTimeOutReconnectsSilentlyAfterClearingTheMarks) {
    GameInfo* info = GameInfo::getInstance();
    // Both start as true, so the checks below fail as well when the hook never runs.
    bool markSentAtReconnect = true;
    bool anotherOnlineFatalAtReconnect = true;
    // The marks are read inside the hook because they must be cleared by the time the reconnect
    // starts, not merely afterwards.
    hooks.onReconnect = [&] {
        markSentAtReconnect = info->isLoginSent();
        anotherOnlineFatalAtReconnect = info->isAnotherOnlineFatal();
    };
    info->setLoginSent(true);
    info->setAnotherOnlineFatal(true);
    indicator()->showLoading(true, false);
    run(4.2);
    ASSERT_EQ(indicator()->m_nTimeoutCount, 1);
    indicator()->showLoading(true, false);
    run(4.2);
    EXPECT_EQ(hooks.reconnects(), 1);
    EXPECT_FALSE(markSentAtReconnect);
    EXPECT_FALSE(anotherOnlineFatalAtReconnect);
    EXPECT_EQ(hooks.toasts(), std::vector<std::string>{kPlainToast});
    EXPECT_EQ(indicator()->m_nTimeoutCount, 1);
    EXPECT_FALSE(shown());
    // The count stays: the next plain time-out reconnects again.
    indicator()->showLoading(true, false);
    run(4.2);
    EXPECT_EQ(hooks.reconnects(), 2);
}

TEST_F(LoadingOverlaysTest, AnAwaitedReplyResetsTheCountSoTheNextTimeOutToastsAgain) {
    indicator()->showLoading(true, false);
    run(4.2);
    ASSERT_EQ(indicator()->m_nTimeoutCount, 1);
    indicator()->showLoading(true, false);
    gametest::dispatchBytes("ItemGet", "");
    EXPECT_FALSE(shown());
    EXPECT_EQ(indicator()->m_nTimeoutCount, 0);
    // With the count back at 0 this wait toasts; had the reply left it at 1, the time-out would
    // reconnect instead.
    indicator()->showLoading(true, false);
    run(4.2);
    EXPECT_EQ(hooks.toasts(), (std::vector<std::string>{kPlainToast, kPlainToast}));
    EXPECT_EQ(hooks.reconnects(), 0);
}

TEST_F(LoadingOverlaysTest, AConnectingWaitTimesOutAfterEightSecondsAndNeverReconnects) {
    // A plain time-out would reconnect at this count, so the toast below shows that the connecting
    // kind takes its own path, which also sets the count to 0.
    indicator()->m_nTimeoutCount = 1;
    indicator()->showLoading(true, true);
    run(7.9);
    EXPECT_TRUE(shown());
    run(0.3);
    EXPECT_FALSE(shown());
    EXPECT_EQ(hooks.toasts(), std::vector<std::string>{kConnectingToast});
    EXPECT_EQ(indicator()->m_nTimeoutCount, 0);
    EXPECT_EQ(hooks.reconnects(), 0);
}

TEST_F(LoadingOverlaysTest, ShowingWhileUpChangesNothingNotEvenTheKindOfTimeOut) {
    indicator()->showLoading(true, false);
    // 2.0 s and 2.2 s make 4.2 s since the first show. A timer restarted by the second show would
    // have reached only 2.2 s, and a change to the connecting kind would wait for 8 s.
    run(2.0);
    indicator()->showLoading(true, true);
    EXPECT_FALSE(indicator()->m_bConnecting);
    run(2.2);
    EXPECT_FALSE(shown());
    EXPECT_EQ(hooks.toasts(), std::vector<std::string>{kPlainToast});
}

TEST_F(LoadingOverlaysTest, AWaitWithoutTimeOutEndsOnlyWhenHidden) {
    indicator()->showLoading(false, true);
    // Ten seconds outlast both limits, 4 s and 8 s.
    run(10.0);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(hooks.toasts().empty());
    indicator()->hideLoading();
    EXPECT_FALSE(shown());
    // Hidden already: nothing.
    indicator()->hideLoading();
    EXPECT_FALSE(shown());
}

TEST_F(LoadingOverlaysTest, NoTouchReachesTheScreenBelowEitherOverlay) {
    // With nothing up a tap reaches the counter once; this is the baseline for the zeros below.
    EXPECT_EQ(tap(), 1);
    indicator()->showLoading(false, false);
    EXPECT_EQ(tap(), 0);
    indicator()->hideLoading();
    EXPECT_EQ(tap(), 1);

    UILoadingOfLocal* local = Singleton<UILoadingOfLocal>::getInstance();
    local->showLoading(true, true);
    // The capture starts after the show, so the line it finds was logged by the tap.
    enginetest::LogCapture log;
    EXPECT_EQ(tap(), 0);
    EXPECT_TRUE(log.contains("本地loading"));
    local->showLoading(false, false);
    EXPECT_EQ(tap(), 1);
}

TEST_F(LoadingOverlaysTest, TheLocalBlockerLiftsItselfBetweenFiveAndSixSeconds) {
    UILoadingOfLocal* local = Singleton<UILoadingOfLocal>::getInstance();
    local->showLoading(true, false);
    UILoadingTouchLayer* blocker = local->getLayer();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getParent(), scene);
    EXPECT_EQ(blocker->getZOrder(), UILoading::kZOrder);
    // The checks at 5.0 s and 6.05 s bracket the moment the blocker lifts. A tap steps no frame,
    // so it does not move the clock between them.
    run(5.0);
    EXPECT_TRUE(blocker->isVisible());
    EXPECT_EQ(tap(), 0);
    run(1.05);
    // The timer hides the layer and turns its touches off but does not destroy it, which is why
    // the next show can use the same one.
    EXPECT_FALSE(blocker->isVisible());
    EXPECT_FALSE(blocker->isTouchEnabled());
    EXPECT_EQ(tap(), 1);

    // Without its timer it stays until hidden; the same layer serves every show.
    local->showLoading(true, true);
    EXPECT_EQ(local->getLayer(), blocker);
    run(10.0);
    EXPECT_TRUE(blocker->isVisible());
    EXPECT_EQ(tap(), 0);
    local->showLoading(false, true);
    EXPECT_EQ(tap(), 1);
}

TEST_F(LoadingOverlaysTest, AMissingSpinnerPictureStillLeavesAnIndicatorThatHides) {
    // The picture is deleted from a copy, so the bundle the other cases read stays whole.
    enginetest::TempDir copy;
    std::filesystem::copy(enginetest::gameBundleDir(), copy.path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(copy.path() + "/image/loading.png"));
    engine::CCFileUtilsLinux::setBundleRoot(copy.path());
    engine::CCFileUtils::purgeFileUtils();

    enginetest::LogCapture log;
    indicator()->showLoading(true, false);
    // The changed root is needed only during the first show, which is when the picture is looked
    // for.
    engine::CCFileUtilsLinux::setBundleRoot("");
    engine::CCFileUtils::purgeFileUtils();
    ASSERT_TRUE(shown());
    engine::CCNode* spinner = indicator()->getChildByTag(UILoading::kSpinnerTag);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(dynamic_cast<engine::CCSprite*>(spinner), nullptr);
    EXPECT_EQ(log.count("image/loading.png did not load"), 1u);
    EXPECT_EQ(tap(), 0);
    indicator()->hideLoading();
    EXPECT_FALSE(shown());
    EXPECT_EQ(tap(), 1);
    // The time-out works too, and the picture is not asked for again.
    indicator()->showLoading(true, false);
    run(4.2);
    EXPECT_FALSE(shown());
    EXPECT_EQ(hooks.toasts(), std::vector<std::string>{kPlainToast});
    EXPECT_EQ(log.count("image/loading.png did not load"), 1u);
}

TEST_F(LoadingOverlaysTest, WithoutARunningSceneBothOverlaysRefuseToShow) {
    harness.end();
    // A refusal is logged once until its flag is reset. Resetting makes the counts independent of
    // earlier cases, and the two indicator shows below still give one line.
    engine::resetRefusalOnceFlags();
    ASSERT_EQ(director()->getRunningScene(), nullptr);
    enginetest::LogCapture log;
    indicator()->showLoading(true, false);
    indicator()->showLoading(true, false);
    Singleton<UILoadingOfLocal>::getInstance()->showLoading(true, false);
    // The parent is compared with null and not through shown(), because the fixture's scene ended
    // with the harness.
    EXPECT_EQ(indicator()->getParent(), nullptr);
    EXPECT_EQ(Singleton<UILoadingOfLocal>::getInstance()->getLayer(), nullptr);
    EXPECT_EQ(log.count("refused: UILoading::showLoading: no running scene"), 1u);
    EXPECT_EQ(log.count("refused: UILoadingOfLocal::showLoading: no running scene"), 1u);
}

}  // namespace
