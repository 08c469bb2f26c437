// The game manager's start-up on the off-screen context: the first-run settings, the order
// of its steps, the common sheet, and the head sheets that end the login screen's wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/shell/gl/ShellGLFixture.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using GameManagerInitTest = shelltest::ShellGLTest;

engine::CCUserDefault* defaults() {
    return engine::CCUserDefault::sharedUserDefault();
}

std::string switches() {
    std::string out;
    for (const char* key : {"isEgist", "weiboCtrl", "gongGaoCtrl", "musicCtrl", "effectCtrl"}) {
        out += std::string(key) + "=" + (defaults()->getBoolForKey(key, true) ? "1" : "0") + " ";
    }
    return out;
}

TEST_F(GameManagerInitTest, TheFirstRunWritesTheFiveSwitchesAndALaterRunKeepsThem) {
    GameManager* manager = GameManager::getInstance();
    manager->initUserDefaults();
    EXPECT_EQ(switches(), "isEgist=1 weiboCtrl=0 gongGaoCtrl=0 musicCtrl=1 effectCtrl=1 ");
    // The player switches the music off; the next start keeps it.
    defaults()->setBoolForKey("musicCtrl", false);
    manager->initUserDefaults();
    EXPECT_FALSE(defaults()->getBoolForKey("musicCtrl", true));
    // Without the first-run mark the defaults are written again.
    defaults()->setBoolForKey("isEgist", false);
    manager->initUserDefaults();
    EXPECT_EQ(switches(), "isEgist=1 weiboCtrl=0 gongGaoCtrl=0 musicCtrl=1 effectCtrl=1 ");
}

TEST_F(GameManagerInitTest, TheStepsRunInTheirOrder) {
    gametest::NotificationBackendRecorder backend;
    // No account server: the list request ends in the next frame without a transfer.
    accountproto::setSettingReader([](const std::string&) { return std::string(); });
    enginetest::LogCapture log;
    // The request's place among the log lines.
    std::vector<size_t> requestedAt;
    // Whether the controllers existed when the list was requested (they come after it).
    bool controllersAtRequest = false;
    Singleton<ServerManager>::getInstance()->setRequestObserver([&] {
        requestedAt.push_back(log.lines().size());
        controllersAtRequest = GameManager::getInstance()->getActivityController() != nullptr;
    });
    GameManager::getInstance()->init();
    Singleton<ServerManager>::getInstance()->setRequestObserver(nullptr);
    const std::vector<std::string> lines = log.lines();
    auto at = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        ADD_FAILURE() << "no line with " << text;
        return -1;
    };
    const int start = at("开始初始化!");
    const int sheet = at("资源初始化完毕");
    ASSERT_EQ(requestedAt.size(), 1u);
    const int servers = static_cast<int>(requestedAt[0]);
    EXPECT_LT(start, sheet);
    EXPECT_LE(sheet + 1, servers);
    EXPECT_FALSE(controllersAtRequest);
    EXPECT_NE(GameManager::getInstance()->getUserController(), nullptr);
    EXPECT_NE(GameManager::getInstance()->getActivityController(), nullptr);
    // The reminders come last.
    ASSERT_EQ(backend.events().size(), 3u);
    EXPECT_EQ(backend.events()[0], "cancel");
    EXPECT_TRUE(defaults()->getBoolForKey("isEgist"));
    // The common sheet is in the frame cache.
    EXPECT_NE(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ft_normal_002.png"), nullptr);
    EXPECT_EQ(log.count("cannot"), 0u);
    // The list exchange ends without a transfer (a timer's first frame only starts it).
    modeltest::NotificationRecorder loaded({"uiLoadOK"});
    run(0.2);
    EXPECT_EQ(loaded.entries().size(), 1u);
    accountproto::setSettingReader(nullptr);
}

TEST_F(GameManagerInitTest, TheHeadSheetsAreCachedAndTheWaitEnds) {
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_EQ(frames->spriteFrameByName("npc10001_b.png"), nullptr);
    UILoading* indicator = Singleton<UILoading>::getInstance();
    indicator->showLoading(false, false);
    ASSERT_NE(indicator->getParent(), nullptr);
    enginetest::LogCapture log;
    GameManager::getInstance()->loadHeadImages();
    EXPECT_NE(frames->spriteFrameByName("npc10001_b.png"), nullptr);
    EXPECT_NE(frames->spriteFrameByName("mon11270_b.png"), nullptr);
    EXPECT_NE(frames->spriteFrameByName("friend001_b.png"), nullptr);
    EXPECT_TRUE(log.contains("人物头像，装备等初始化完毕"));
    EXPECT_EQ(indicator->getParent(), nullptr);
}

}  // namespace
