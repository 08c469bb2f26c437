// The real application delegate on the off-screen context: what its launch sets up, the
// background and foreground calls, and a run that ends before its first frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/RootScreens.h"
#include "Classes/UIMain.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/ServiceNewCell.h"
#include "audio/SimpleAudioEngine.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/GL.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GameBundle.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/netdemo/Loopback.h"

namespace {

using namespace engine;

// The delegate exists before the harness, so the frame driver runs it and not a stand-in.
class AppLaunchTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        // No settings from an earlier case: the launch sees a first run.
        std::remove(CCUserDefault::getSettingsFilePath().c_str());
        CCUserDefault::purgeSharedUserDefault();
    }
    void TearDown() override {
        harness.end();
        RootScreens::clearAll();
        GLTest::TearDown();
    }
    // The client's frame size, the delegate's design size; then the launch.
    bool launch() {
        if (!harness.begin(640, 960)) return false;
        wireGameServices();
        return app.applicationDidFinishLaunching();
    }
    CCDirector* director() { return CCDirector::sharedDirector(); }

    AppDelegate app;
    enginetest::FrameHarness harness;
};

struct LaunchRow {
    const char* name;
    const char* kirelhackBefore;  // null: absent
    bool kirelhackAfter;
};

void PrintTo(const LaunchRow& row, std::ostream* out) {
    *out << row.name;
}

class AppLaunchRows : public AppLaunchTest, public ::testing::WithParamInterface<LaunchRow> {};

TEST_P(AppLaunchRows, IntervalDepthTestSettingAndRootLayer) {
    const LaunchRow& row = GetParam();
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    if (row.kirelhackBefore != nullptr) defaults->setStringForKey("kirelhack", row.kirelhackBefore);
    director()->setDepthTest(true);

    enginetest::LogCapture quiet;
    ASSERT_TRUE(launch());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
    EXPECT_EQ(gl::api().glIsEnabled(GL_DEPTH_TEST), GL_FALSE);

    // The key exists after the launch, written false only when it was absent.
    EXPECT_NE(defaults->getStringForKey("kirelhack", "absent"), "absent");
    EXPECT_EQ(defaults->getBoolForKey("kirelhack", !row.kirelhackAfter), row.kirelhackAfter);
    // Flushed: a fresh read of the file sees it too.
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getBoolForKey("kirelhack", !row.kirelhackAfter),
              row.kirelhackAfter);

    harness.step(1.0 / 30);
    CCScene* running = director()->getRunningScene();
    ASSERT_NE(running, nullptr);
    auto* root = dynamic_cast<UIMain*>(running->getChildByTag(UIMain::kTag));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GameInfo::getInstance()->getRootNode(), root);

    // The first connection's message handler hangs under the root layer, below everything.
    netloop::FakeGameServer server;
    CCUserDefault::sharedUserDefault()->setStringForKey("s1", "");
    GameInfo::getInstance()->setDefaultServerAddress("127.0.0.1");
    GameInfo::getInstance()->setDefaultServerPort(server.port());
    GameManager::getInstance()->connect("acc", "tok");
    ASSERT_TRUE(server.accept(10000));
    MessageHandler* handler = MessageHandler::getInstance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getParent(), root);
    EXPECT_EQ(handler->getZOrder(), -100);
    GameManager::getInstance()->closeSocket();
}

INSTANTIATE_TEST_SUITE_P(Kirelhack, AppLaunchRows,
                         ::testing::Values(LaunchRow{"absent", nullptr, false}, LaunchRow{"set_true", "true", true},
                                           LaunchRow{"set_false", "false", false}),
                         [](const ::testing::TestParamInfo<LaunchRow>& info) { return std::string(info.param.name); });

// Background pauses the director and the music; foreground resumes the director and brings
// the music back only when the player left it on.
class AppLifeCycleRows : public AppLaunchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AppLifeCycleRows, BackgroundPausesForegroundFollowsTheMusicSwitch) {
    const bool musicOn = GetParam();
    enginetest::LogCapture quiet;
    ASSERT_TRUE(launch());
    harness.step(1.0 / 30);
    CCUserDefault::sharedUserDefault()->setBoolForKey("musicCtrl", musicOn);
    audio::SimpleAudioEngine* sound = audio::SimpleAudioEngine::sharedEngine();
    const std::string track =
        CCFileUtils::sharedFileUtils()->fullPathForFilename("music/music_temporary/bg/default.mp3");
    sound->playBackgroundMusic(track.c_str(), true);
    ASSERT_TRUE(sound->isBackgroundMusicPlaying());

    app.applicationDidEnterBackground();
    EXPECT_TRUE(director()->isPaused());
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());

    director()->setDepthTest(true);
    app.applicationWillEnterForeground();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(sound->isBackgroundMusicPlaying(), musicOn);
    EXPECT_EQ(gl::api().glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
    // The animation runs again: the next step draws a frame of the root layer.
    harness.step(1.0 / 30);
    EXPECT_NE(director()->getRunningScene(), nullptr);
    sound->end();
}

INSTANTIATE_TEST_SUITE_P(MusicSwitch, AppLifeCycleRows, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "music_on" : "music_off");
                         });

// The logo sequence runs on a node of the root layer and holds the layer through its calls.
// A run whose director ends before the first frame (the scene queued, never shown) must give
// all of it back in the purge: the live-object count returns to where it started, and the
// leak checker finds nothing at exit.
TEST_F(AppLaunchTest, AnEndBeforeTheFirstFrameLeavesNothingAlive) {
    enginetest::drainPool();
    const int64_t before = CCObject::liveObjectCount();
    {
        enginetest::LogCapture quiet;
        ASSERT_TRUE(launch());
    }
    EXPECT_GT(CCObject::liveObjectCount(), before);
    CCDirector* d = director();
    d->end();
    d->mainLoop();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    enginetest::drainPool();
    EXPECT_EQ(CCObject::liveObjectCount(), before);
}

}  // namespace

// The cell kinds and shared pop-ups the screens register are read by composed names the
// resource check cannot see: each registered scene file must be in the game bundle.
TEST_F(AppLaunchTest, EveryRegisteredToolkitSceneFileIsInTheBundle) {
    wireGameServices();
    for (const std::string& file : ToolkitRegistry::registeredSceneFiles()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(enginetest::gameBundleDir() + "/" + file)) << file;
    }
}

// The server selection screen's rows come from cell kind 49, which the wiring registers.
TEST_F(AppLaunchTest, TheServerListRowsAreCellKind49) {
    wireGameServices();
    ASSERT_TRUE(ToolkitRegistry::hasCellKind(49));
    EXPECT_NE(dynamic_cast<ServiceNewCell*>(ToolkitRegistry::buildCell(49)), nullptr);
}
