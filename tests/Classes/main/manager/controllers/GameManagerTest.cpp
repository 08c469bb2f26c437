// The game manager without a connection to a server: the controllers, the local
// notifications, the table load, the login text, character creation and closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UILoading.h"
#include "Classes/framework/net/Socket.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ActivityController.h"
#include "Classes/main/manager/BattleController.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/ItemController.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/manager/PlatformLogin.h"
#include "Classes/main/manager/TempleController.h"
#include "Classes/main/manager/UserController.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/GameBundle.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/model/ModelFixture.h"
#include "tests/support/net/NetTestSupport.h"

namespace {

using GameManagerTest = gametest::ControllerFixture;
using ControllerCreationOrder = gametest::ControllerFixture;

TEST_F(ControllerCreationOrder, TheSixControllersAreCreatedInTheirOrderAndKept) {
    GameManager* manager = GameManager::getInstance();
    const std::vector<engine::CCObject*> made = {
        manager->getUserController(),       manager->getCharacterController(), manager->getItemController(),
        manager->getBattleController(),     manager->getTempleController(),    manager->getActivityController(),
    };
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i], nullptr) << i;
        // Object ids grow with each construction.
        if (i > 0) {
            EXPECT_LT(made[i - 1]->m_uID, made[i]->m_uID) << i;
        }
    }
    EXPECT_NE(dynamic_cast<UserController*>(made[0]), nullptr);
    EXPECT_NE(dynamic_cast<CharacterController*>(made[1]), nullptr);
    EXPECT_NE(dynamic_cast<ItemController*>(made[2]), nullptr);
    EXPECT_NE(dynamic_cast<BattleController*>(made[3]), nullptr);
    EXPECT_NE(dynamic_cast<TempleController*>(made[4]), nullptr);
    EXPECT_NE(dynamic_cast<ActivityController*>(made[5]), nullptr);
    // Created autoreleased, and kept with one reference of the manager's own past the
    // frame's pool drain.
    running.step(1.0 / 30);
    for (engine::CCObject* controller : made) EXPECT_EQ(controller->retainCount(), 1u);
}

// A second call replaces the set: the first is released with its observers, not leaked
// observing beside the new one.
TEST_F(ControllerCreationOrder, ASecondCallReleasesTheFirstSetWithItsObservers) {
    GameManager* manager = GameManager::getInstance();
    const std::vector<engine::CCObject*> first = {
        manager->getUserController(),       manager->getCharacterController(), manager->getItemController(),
        manager->getBattleController(),     manager->getTempleController(),    manager->getActivityController(),
    };
    for (engine::CCObject* controller : first) {
        ASSERT_NE(controller, nullptr);
        controller->retain();  // the test's own hold, to look at them afterwards
    }
    manager->createControllers();
    running.step(1.0 / 30);
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->retainCount(), 1u) << "controller " << i << " still kept by the manager";
        EXPECT_EQ(centre->removeAllObservers(first[i]), 0) << "controller " << i << " still observing";
        first[i]->release();
    }
    EXPECT_NE(manager->getUserController(), nullptr);
    EXPECT_NE(manager->getUserController(), first[0]);
    EXPECT_GT(centre->removeAllObservers(manager->getUserController()), 0) << "the new set observes";
    // The fixture's next case starts the set again.
    GameManager::resetForTesting();
}

// The one place the indicator's hooks are installed: the manager's constructor.
TEST_F(GameManagerTest, TheManagerInstallsTheIndicatorsHooks) {
    GameManager::getInstance();
    const UILoadingHooks& hooks = UILoading::hooks();
    ASSERT_TRUE(hooks.reconnect);
    ASSERT_TRUE(hooks.toast);
    hooks.toast("稍后再试");
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"稍后再试"});
    // Its reconnect is the manager's: a connect with the saved values starts.
    nettest::NetEnvironment net([](NetConfig& config) {
        config.threadStarter = [](std::function<void()>, std::thread*) { return true; };
    });
    enginetest::LogCapture log;
    hooks.reconnect();
    EXPECT_TRUE(log.contains("自动重连服务器"));
    EXPECT_NE(GameManager::getInstance()->getSocket(), nullptr);
    GameManager::getInstance()->closeSocket();
}

TEST_F(GameManagerTest, LocalNotificationsAreCancelledThenScheduledAtNoonAndSixDaily) {
    gametest::NotificationBackendRecorder backend;
    GameManager::getInstance()->scheduleLocalNotifications();
    const std::string text = "蟠桃园的仙桃熟了，快来和众仙一起品尝吧。";
    EXPECT_EQ(backend.events(),
              (std::vector<std::string>{"cancel", "daily 12:0:0 " + text, "daily 18:0:0 " + text}));
}

TEST_F(GameManagerTest, ClosingWithoutAConnectionDoesNothing) {
    GameManager* manager = GameManager::getInstance();
    ASSERT_EQ(manager->getSocket(), nullptr);
    manager->closeSocket();
    EXPECT_EQ(manager->getSocket(), nullptr);
    EXPECT_FALSE(manager->isConnected());
}

// The table load of the start-up, through the sample data of the game bundle.
TEST_F(GameManagerTest, TheTablesLoadInTheirOrderBehindTheLocalBlocker) {
    GameManager* manager = GameManager::getInstance();
    ASSERT_EQ(Singleton<UILoadingOfLocal>::getInstance()->getLayer(), nullptr);
    enginetest::LogCapture log;
    manager->loadAllConfig();

    ASSERT_NE(manager->getConfigHelper(), nullptr);
    std::vector<std::string> expected;
    for (const LoadedTable& table : loadedTables()) expected.push_back(std::string("config/") + table.file);
    EXPECT_EQ(expected.size(), 38u);
    EXPECT_EQ(manager->getConfigHelper()->openedFiles(), expected);
    // Every manager answers from the sample data.
    for (const LoadedTable& table : loadedTables()) EXPECT_GT(table.rows(), 0) << table.file << " " << table.manager;
    sClient::Item* item = ItemManager::getInstance()->getItemData("40001");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "银币");
    EXPECT_EQ(log.count("config: "), 0u);  // the shipped tables are sound
    EXPECT_EQ(manager->getConfigHelper()->faultyTables(), 0);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("成功读取所有配置文件"), std::string::npos);

    // The blocker was made by the show and is down again after the hide.
    UILoadingTouchLayer* blocker = Singleton<UILoadingOfLocal>::getInstance()->getLayer();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getParent(), running.scene());
    EXPECT_FALSE(blocker->isVisible());
    EXPECT_FALSE(blocker->isTouchEnabled());
}

// A bundle without one table and with words in a number column of another: each has its one
// line, the closing line counts both instead of reporting success, and the rest loads.
TEST_F(GameManagerTest, ATableThatDoesNotOpenLeavesOnlyItselfEmpty) {
    for (bool wordsToo : {false, true}) {
        SCOPED_TRACE(wordsToo);
        modeltest::clearLoadedTables();  // a loader skips a table it holds already
        enginetest::TempDir copy;
        std::filesystem::copy(enginetest::gameBundleDir() + "/config", copy.path() + "/config",
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(std::filesystem::remove(copy.path() + "/config/XLuck.csv"));
        if (wordsToo) {
            ASSERT_TRUE(enginetest::writeFile(
                copy.path() + "/config/XRewardLogin.csv",
                enginetest::readFile(copy.path() + "/config/XRewardLogin.csv") + "99,many,1\n"));
        }
        engine::CCFileUtilsLinux::setBundleRoot(copy.path());
        engine::CCFileUtils::purgeFileUtils();

        enginetest::LogCapture log;
        GameManager::getInstance()->loadAllConfig();
        engine::CCFileUtilsLinux::setBundleRoot("");
        engine::CCFileUtils::purgeFileUtils();

        EXPECT_EQ(log.count("config: cannot open"), 1u);
        EXPECT_EQ(log.count("config: cannot open config/XLuck.csv: no such file"), 1u);
        EXPECT_EQ(log.count("config: config/XRewardLogin.csv: 1 cell not a number (itemID)"),
                  wordsToo ? 1u : 0u);
        EXPECT_EQ(log.count("成功读取所有配置文件"), 0u);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().back().find(wordsToo ? "读取配置文件完毕，其中2个配置文件有误"
                                                   : "读取配置文件完毕，其中1个配置文件有误"),
                  std::string::npos);
        for (const LoadedTable& table : loadedTables()) {
            if (std::string(table.file) == "XLuck.csv") {
                EXPECT_EQ(table.rows(), 0);
            } else {
                EXPECT_GT(table.rows(), 0) << table.file;
            }
        }
    }
}

TEST(PlatformLoginText, OrdinaryValuesGiveTheExactCommand) {
    PlatformLoginValues values{"player1", "tok", "20261207090503", "1.0.3", "", "linux"};
    EXPECT_EQ(buildPlatformLogin(values, false),
              "{\"Command\":\"PlatformLogin\",\"Account\":\"player1\",\"Password\":\"tok\",\"Time\":\"20261207090503\","
              "\"Version\":\"1.0.3\",\"DeviceId\":\"\",\"Platform\":\"linux\"}");
    EXPECT_EQ(buildPlatformLogin(values, true),
              "{\"Command\":\"PlatformLogin\",\"Account\":\"player1\",\"Password\":\"tok\",\"Reconnect\":\"1\","
              "\"Time\":\"20261207090503\",\"Version\":\"1.0.3\",\"DeviceId\":\"\",\"Platform\":\"linux\"}");
}

TEST(PlatformLoginText, ValuesAreEscapedAsJsonStrings) {
    struct Row {
        std::string value;
        std::string escaped;
    };
    const Row rows[] = {
        {"a\"b", "a\\\"b"},     {"a\\b", "a\\\\b"}, {"a\nb", "a\\u000ab"},
        {std::string("a\x01" "b"), "a\\u0001b"}, {"仙界/é", "仙界/é"}, {"\x7f", "\x7f"},
        {"\x1f", "\\u001f"}, {"a b", "a b"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(escapeLoginValue(row.value), row.escaped) << row.value;
        PlatformLoginValues values{row.value, "tok", "t", "v", "", "p"};
        EXPECT_NE(buildPlatformLogin(values, false).find("\"Account\":\"" + row.escaped + "\","), std::string::npos);
    }
}

TEST(PlatformLoginText, TheCommandIsAtMost299Bytes) {
    PlatformLoginValues values{"", "tok", "20261207090503", "1.0.3", "", "linux"};
    size_t length = 0;
    const size_t fixed = buildPlatformLogin(values, false, &length).size();
    ASSERT_EQ(fixed, length);
    values.account.assign(kPlatformLoginMaxBytes - fixed, 'a');
    EXPECT_EQ(buildPlatformLogin(values, false, &length).size(), 299u);
    EXPECT_EQ(length, 299u);
    // The reconnect form is longer by its key.
    EXPECT_EQ(buildPlatformLogin(values, true, &length), "");
    EXPECT_EQ(length, 299u + std::string("\"Reconnect\":\"1\",").size());
    values.account += 'a';
    EXPECT_EQ(buildPlatformLogin(values, false, &length), "");
    EXPECT_EQ(length, 300u);
    // An escape counts with its escaped length.
    values.account.assign(kPlatformLoginMaxBytes - fixed - 1, 'a');
    values.account += '"';
    EXPECT_EQ(buildPlatformLogin(values, false, &length), "");
    EXPECT_EQ(length, 300u);
}

// Character creation on a connection that never connects: the command goes to it (and
// writes nothing).
class CreateCharacterTest : public gametest::ControllerFixture {
protected:
    void TearDown() override { GameManager::getInstance()->closeSocket(); }
    nettest::NetEnvironment net{[](NetConfig& config) {
        config.threadStarter = [](std::function<void()>, std::thread*) { return true; };
    }};
};

TEST_F(CreateCharacterTest, TheHeroChoosesTheTemplateAndBadNamesAreRefused) {
    GameManager* manager = GameManager::getInstance();
    manager->connect("acc", "pw");
    UILoading* indicator = Singleton<UILoading>::getInstance();
    struct Row {
        std::string name;
        int hero;
        const char* command;  // null: refused
    };
    const Row rows[] = {
        {"李逍遥", 1, "CreateCharacter 李逍遥 10901"},
        {"李逍遥", 0, "CreateCharacter 李逍遥 10902"},
        {"Hero", 2, "CreateCharacter Hero 10902"},
        {"Hero", -1, "CreateCharacter Hero 10902"},
        {"", 1, nullptr},
        {"two words", 1, nullptr},
        {"tab\tname", 1, nullptr},
        {"line\nname", 1, nullptr},
        {"del\x7fname", 1, nullptr},
        {"bad\xc3(", 1, nullptr},
        {"\xed\xa0\x80", 1, nullptr},
        {std::string(99 - std::string("CreateCharacter  10901").size(), 'n'), 1, "fits"},
        {std::string(100 - std::string("CreateCharacter  10901").size(), 'n'), 1, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        indicator->hideLoading();
        gametest::CommandRecorder commands;
        enginetest::LogCapture log;
        const bool sent = manager->createCharacter(row.name.c_str(), row.hero);
        EXPECT_EQ(sent, row.command != nullptr);
        if (row.command == nullptr) {
            EXPECT_TRUE(commands.commands().empty());
            EXPECT_EQ(indicator->getParent(), nullptr);
            EXPECT_TRUE(log.contains("CreateCharacter not sent"));
            if (!row.name.empty()) {
                EXPECT_FALSE(log.contains(row.name));
            }
        } else {
            ASSERT_EQ(commands.commands().size(), 1u);
            if (std::string(row.command) != "fits") {
                EXPECT_EQ(commands.commands()[0], row.command);
            }
            EXPECT_LE(commands.commands()[0].size(), 99u);
            EXPECT_NE(indicator->getParent(), nullptr);
            EXPECT_FALSE(indicator->m_bConnecting);
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// A second connect gets a 30-s check of its own: the first attempt's check must not end the
// second's wait a few seconds in, which would also cancel its 8-s time-out and toast.
using ConnectCheckTest = CreateCharacterTest;

TEST_F(ConnectCheckTest, ASecondConnectRestartsTheConnectCheck) {
    GameManager* manager = GameManager::getInstance();
    UILoading* indicator = Singleton<UILoading>::getInstance();
    indicator->hideLoading();
    manager->connect("acc", "pw");
    running.run(25.0, 0.5);
    // The first attempt's own 8-s time-out has ended its wait.
    EXPECT_EQ(indicator->getParent(), nullptr);
    boxes.clear();
    manager->connect("acc", "pw");
    ASSERT_NE(indicator->getParent(), nullptr);
    running.run(6.5, 0.5);  // past 30 s from the first connect
    EXPECT_NE(indicator->getParent(), nullptr) << "the first connect's check hid the second's wait";
    EXPECT_TRUE(boxes.toasts().empty());
    running.run(2.0, 0.5);  // the second's 8-s time-out
    EXPECT_EQ(indicator->getParent(), nullptr);
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"暂时无法回到仙界，重试中"});
    // The second check still comes 30 s after the second connect: shown again meanwhile, the
    // indicator is hidden by it.
    running.run(20.0, 0.5);
    indicator->showLoading(false, false);
    running.run(1.0, 0.5);
    EXPECT_NE(indicator->getParent(), nullptr);
    running.run(1.5, 0.5);
    EXPECT_EQ(indicator->getParent(), nullptr);
}

// What the manager hands to a connection waits for its answer, by command word; the login,
// what the tutorial answers, a sequenced command before the login (none of them sent) do not;
// a new connection forgets them all.
TEST_F(CreateCharacterTest, CommandsSentWaitForTheirAnswersUntilTheNextConnection) {
    GameManager* manager = GameManager::getInstance();
    GameInfo* info = GameInfo::getInstance();
    manager->connect("acc", "pw");
    struct Step {
        const char* command;
        bool unsequenced;
        bool loginSent;
        bool guide;
        int attacks;  // "AttackLevel" waiting after it
    };
    const Step steps[] = {
        {"AttackLevel 50001", false, false, false, 0},  // before the login: not sent
        {"AttackLevel 50001", false, true, true, 0},    // the tutorial answers it
        {"AttackLevel 50001", false, true, false, 1},  {"AttackLevel 50002", true, true, false, 2},
        {"GetRanks", true, false, false, 2},  // unsequenced goes out before the login
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        info->setLoginSent(step.loginSent);
        info->setGuideMode(step.guide);
        manager->sendCommand(step.command, step.unsequenced);
        EXPECT_EQ(PendingRequests::waiting("AttackLevel"), step.attacks);
    }
    info->setGuideMode(false);
    EXPECT_EQ(PendingRequests::waiting("GetRanks"), 1);
    std::string login;
    GameManager::SendObserver previous = manager->getSendObserver();
    manager->setSendObserver([&login](const char* text, GameManager::SendForm) { login = text; });
    manager->sendLogin();
    manager->setSendObserver(previous);
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(PendingRequests::waiting(login.substr(0, login.find(' ')).c_str()), 0);
    manager->connect("acc", "pw");
    EXPECT_EQ(PendingRequests::waiting("AttackLevel"), 0);
    EXPECT_EQ(PendingRequests::waiting("GetRanks"), 0);
}

// Words counted and taken: a word is the text up to its first blank, at most eight wait, a take
// answers for the first of its words that waits.
TEST(PendingRequestsTest, WordsAreCountedTakenAndForgotten) {
    PendingRequests::clear();
    PendingRequests::noteSent("AttackLevel 50001");
    PendingRequests::noteSent("AttackLevel");
    PendingRequests::noteSent("");
    PendingRequests::noteSent(" AttackLevel");
    for (int i = 0; i < 20; ++i) PendingRequests::noteSent("Buy 1 2");
    EXPECT_EQ(PendingRequests::waiting("AttackLevel"), 2);
    EXPECT_EQ(PendingRequests::waiting("Buy"), PendingRequests::kMostOfOneWord);
    EXPECT_EQ(PendingRequests::waiting(""), 0);
    EXPECT_FALSE(PendingRequests::take({"SweepLevel"}));
    EXPECT_TRUE(PendingRequests::take({"SweepLevel", "AttackLevel"}));
    EXPECT_EQ(PendingRequests::waiting("AttackLevel"), 1);
    EXPECT_TRUE(PendingRequests::take({"AttackLevel", "Buy"}));
    EXPECT_EQ(PendingRequests::waiting("AttackLevel"), 0);
    EXPECT_EQ(PendingRequests::waiting("Buy"), PendingRequests::kMostOfOneWord);
    EXPECT_TRUE(PendingRequests::take({"AttackLevel", "Buy"}));
    EXPECT_EQ(PendingRequests::waiting("Buy"), PendingRequests::kMostOfOneWord - 1);
    PendingRequests::clear();
    EXPECT_EQ(PendingRequests::waiting("Buy"), 0);
    EXPECT_FALSE(PendingRequests::take({"Buy"}));
}

TEST_F(GameManagerTest, CreatingWithoutAConnectionShowsTheIndicatorAndSendsNothing) {
    GameManager* manager = GameManager::getInstance();
    ASSERT_EQ(manager->getSocket(), nullptr);
    gametest::CommandRecorder commands;
    EXPECT_FALSE(manager->createCharacter("Hero", 1));
    EXPECT_TRUE(commands.commands().empty());
    EXPECT_EQ(manager->getSocket(), nullptr);
    EXPECT_NE(Singleton<UILoading>::getInstance()->getParent(), nullptr);
}

}  // namespace
