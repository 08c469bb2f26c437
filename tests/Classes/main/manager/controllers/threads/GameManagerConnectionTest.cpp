// The game manager on a real connection to the loopback server: the login as the first frame,
// the reconnect after a lost connection and after two unanswered commands, the failures of a
// connect, the 30-s check, and the send rules read off the wire.  The bundle holds the sample
// tables and no pictures, so the indicator's spinner is the empty stand-in node.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/Socket.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "tests/support/GameBundle.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/net/NetTestSupport.h"
#include "tools/netdemo/Loopback.h"

namespace {

const char* const kToken = "pw-S3cret";

std::string loginText(bool reconnect) {
    return std::string("{\"Command\":\"PlatformLogin\",\"Account\":\"acc\",\"Password\":\"pw-S3cret\",") +
           (reconnect ? "\"Reconnect\":\"1\"," : "") +
           "\"Time\":\"20261207090503\",\"Version\":\"0.1.0\",\"DeviceId\":\"\",\"Platform\":\"linux\"}";
}

class GameManagerConnection : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        gametest::useGameBundleCopy(bundle.path());
        gametest::resetSharedState();
        pump.clear();
        engine::CCUserDefault::sharedUserDefault()->setStringForKey("s1", "");
        GameInfo* info = GameInfo::getInstance();
        info->setDefaultServerAddress("127.0.0.1");
        info->setLoginTime("20261207090503");
        info->version = "0.1.0";
        info->setLoginSent(false);
        info->setGuideMode(false);
        manager = GameManager::getInstance();
    }
    void TearDown() override {
        manager->closeSocket();
        pump.pumpFor(20);
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setBundleRoot("");
    }

    // Connects to `server` as the login screen does.
    void connectTo(netloop::FakeGameServer& server) {
        GameInfo::getInstance()->setDefaultServerPort(server.port());
        manager->connect("acc", kToken);
    }
    // Connects to `server` and answers its side of the connection once "connected" is posted;
    // null, with a failure, when either does not come within 10 s.
    std::unique_ptr<netloop::Peer> connectedTo(netloop::FakeGameServer& server) {
        connectTo(server);
        std::unique_ptr<netloop::Peer> peer = server.accept(10000);
        if (!peer) {
            ADD_FAILURE() << "no connection";
            return nullptr;
        }
        if (!pump.waitFor("connected", 10000)) {
            ADD_FAILURE() << "\"connected\" was not posted";
            return nullptr;
        }
        return peer;
    }
    // The next client frame within 5 s ("" with a failure when none).
    static std::string nextFrame(netloop::Peer& peer) {
        std::string body;
        EXPECT_TRUE(peer.readClientFrame(&body, 5000));
        return body;
    }
    // No client frame within 200 ms.
    static bool quiet(netloop::Peer& peer) {
        std::string body;
        return !peer.readClientFrame(&body, 200);
    }

    UILoading* indicator() { return Singleton<UILoading>::getInstance(); }

    enginetest::TempDir bundle;
    nettest::NetEnvironment env;
    enginetest::RunningScene running;
    nettest::EventPump pump;
    gametest::BoxRecorder boxes;
    GameManager* manager = nullptr;
};

TEST_F(GameManagerConnection, TheLoginIsTheExactFirstFrame) {
    netloop::FakeGameServer server;
    enginetest::LogCapture log;
    connectTo(server);
    EXPECT_TRUE(indicator()->m_bConnecting);
    auto peer = server.accept(10000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    EXPECT_TRUE(manager->isConnected());
    std::string body;
    ASSERT_TRUE(peer->readClientFrame(&body, 5000));
    const std::string login = loginText(false);
    EXPECT_EQ(netloop::clientFrame(body),
              std::string("\x10\x27\0\0", 4) + static_cast<char>(login.size()) + std::string(3, '\0') + login);
    EXPECT_TRUE(GameInfo::getInstance()->isLoginSent());
    EXPECT_TRUE(log.contains("创建一个send线程"));
    EXPECT_TRUE(log.contains("登录服务器"));
    EXPECT_TRUE(log.contains("doLogin version==0.1.0"));
    // The token is in no log line and no last command.
    EXPECT_FALSE(log.contains(kToken));
    EXPECT_EQ(GameInfo::getInstance()->getLastCommand().find(kToken), std::string::npos);
    // The spinner picture is missing from this bundle: an empty node stands in.
    EXPECT_NE(indicator()->getChildByTag(UILoading::kSpinnerTag), nullptr);
}

TEST_F(GameManagerConnection, ALostConnectionReconnectsWithTheReconnectFormOnce) {
    netloop::FakeGameServer server;
    enginetest::LogCapture log;
    auto first = connectedTo(server);
    ASSERT_TRUE(first);
    ASSERT_EQ(nextFrame(*first), loginText(false));
    first->closeFin();
    ASSERT_TRUE(pump.waitFor("reconnect", 10000));
    auto second = server.accept(10000);
    ASSERT_TRUE(second);
    ASSERT_TRUE(pump.waitFor("connected", 10000, 2));
    EXPECT_EQ(nextFrame(*second), loginText(true));
    EXPECT_TRUE(log.contains("自动重连服务器"));
    EXPECT_TRUE(log.contains("重连服务器"));

    // A manual connect later logs in plainly.
    manager->connect("acc", kToken);
    auto third = server.accept(10000);
    ASSERT_TRUE(third);
    ASSERT_TRUE(pump.waitFor("connected", 10000, 3));
    EXPECT_EQ(nextFrame(*third), loginText(false));
    EXPECT_FALSE(log.contains(kToken));
    EXPECT_EQ(GameInfo::getInstance()->getLastCommand().find(kToken), std::string::npos);
}

TEST_F(GameManagerConnection, AReconnectThatNeverLoggedInLeavesTheNextLoginAReconnect) {
    netloop::FakeGameServer::Options refuse;
    refuse.refuse = true;
    netloop::FakeGameServer refusing(refuse);
    GameInfo::getInstance()->setDefaultServerPort(refusing.port());
    manager->connect("acc", kToken);
    manager->reconnect();
    ASSERT_TRUE(pump.waitFor("connectError", 10000));
    // The player connects again from the login screen.
    netloop::FakeGameServer server;
    auto peer = connectedTo(server);
    ASSERT_TRUE(peer);
    EXPECT_EQ(nextFrame(*peer), loginText(true));
}

TEST_F(GameManagerConnection, ARefusedConnectShowsTheBoxReturnsToLoginAndCloses) {
    netloop::FakeGameServer::Options options;
    options.refuse = true;
    netloop::FakeGameServer server(options);
    gametest::PostRecorder posts({"uiQuit"});
    connectTo(server);
    ASSERT_NE(indicator()->getParent(), nullptr);
    ASSERT_TRUE(pump.waitFor("connectError", 10000));
    const std::vector<std::string> expected = {"netError", "connectError"};
    EXPECT_EQ(pump.names(), expected);
    EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{LangMgr::getInstance()->getText(426)});
    EXPECT_EQ(posts.posts(), (std::vector<gametest::PostRecorder::Post>{{"uiQuit", "CCString", "1"}}));
    EXPECT_EQ(indicator()->getParent(), nullptr);
    EXPECT_EQ(manager->getSocket(), nullptr);
}

TEST_F(GameManagerConnection, AConnectThreadThatCannotStartShowsTheBox) {
    env.config().threadStarter = [](std::function<void()>, std::thread*) { return false; };
    env.apply();
    netloop::FakeGameServer server;
    connectTo(server);
    EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{"登录线程创建失败了"});
    pump.pumpFor(100);
    EXPECT_TRUE(pump.names().empty());
    EXPECT_EQ(server.acceptCount(), 0);
}

TEST_F(GameManagerConnection, ASecondConnectWhileOneRunsPostsOnlyTheSecondAttemptsEvents) {
    env.config().connectTimeoutMs = 10000;
    env.apply();
    netloop::FakeGameServer::Options options;
    options.fullBacklog = true;
    netloop::FakeGameServer stuck(options);
    connectTo(stuck);
    netloop::sleepMs(100);
    netloop::FakeGameServer server;
    auto peer = connectedTo(server);
    ASSERT_TRUE(peer);
    EXPECT_EQ(nextFrame(*peer), loginText(false));
    pump.pumpFor(200);
    EXPECT_EQ(pump.names(), std::vector<std::string>{"connected"});
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(GameManagerConnection, ClosingDuringAStuckConnectEndsItQuietly) {
    // A minute's connect time-out: a close that waited for it stands out from a close on a
    // loaded machine, which never takes the 20 s bound below.
    env.config().connectTimeoutMs = 60000;
    env.apply();
    netloop::FakeGameServer::Options options;
    options.fullBacklog = true;
    netloop::FakeGameServer stuck(options);
    std::thread([] {}).join();
    const int threads = nettest::threadCount();
    connectTo(stuck);
    netloop::sleepMs(100);
    enginetest::LogCapture log;
    const int64_t start = nettest::nowMs();
    manager->closeSocket();
    EXPECT_LT(nettest::nowMs() - start, 20000) << "the close waited for the connect's time-out";
    EXPECT_EQ(manager->getSocket(), nullptr);
    pump.pumpFor(200);
    EXPECT_TRUE(pump.names().empty());
    EXPECT_FALSE(log.contains("Socket Exception"));
    EXPECT_TRUE(pump.pumpUntil([&] { return nettest::threadCount() <= threads; }, 30000));
}

TEST_F(GameManagerConnection, TheThirtySecondCheckHidesTheIndicatorOnlyWithoutAConnection) {
    // Not connected: the connect thread never runs.
    env.config().threadStarter = [](std::function<void()>, std::thread*) { return true; };
    env.apply();
    netloop::FakeGameServer server;
    connectTo(server);
    // Timers count from the first frame after they are scheduled (here at 0.5 s).
    running.run(9.0, 0.5);  // the connecting wait times out at 8.5 s
    ASSERT_EQ(indicator()->getParent(), nullptr);
    indicator()->showLoading(false, false);
    running.run(20.5, 0.5);
    EXPECT_NE(indicator()->getParent(), nullptr);
    running.run(1.2, 0.2);
    EXPECT_EQ(indicator()->getParent(), nullptr);
    // Having hidden it, the check is done: no second call a second later.
    indicator()->showLoading(false, false);
    running.run(5.0, 0.5);
    EXPECT_NE(indicator()->getParent(), nullptr);
}

TEST_F(GameManagerConnection, TheThirtySecondCheckLeavesAConnectedWaitAlone) {
    netloop::FakeGameServer server;
    auto peer = connectedTo(server);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(manager->isConnected());
    // The connect's own indicator gives way to one without a time-out.
    indicator()->hideLoading();
    indicator()->showLoading(false, false);
    running.run(32.0, 0.5);
    EXPECT_NE(indicator()->getParent(), nullptr);
}

TEST_F(GameManagerConnection, TheSendRulesReadOffTheWire) {
    netloop::FakeGameServer server;
    gametest::CommandRecorder commands;
    gametest::PostRecorder posts({"DataNewPlayerGuide"});
    connectTo(server);
    auto peer = server.accept(10000);
    ASSERT_TRUE(peer);
    // Connected, but "connected" not yet posted: no login yet.
    const int64_t deadline = nettest::nowMs() + 10000;
    while (manager->getSocket()->connectState() != 1 && nettest::nowMs() < deadline) netloop::sleepMs(1);
    ASSERT_TRUE(manager->isConnected());
    indicator()->hideLoading();

    // The guide answers itself: one notice, nothing written, no indicator.
    GameInfo::getInstance()->setGuideMode(true);
    manager->sendCommand("AttackLevel 50001", false);
    GameInfo::getInstance()->setGuideMode(false);
    EXPECT_EQ(posts.names(), std::vector<std::string>{"DataNewPlayerGuide"});
    EXPECT_EQ(indicator()->getParent(), nullptr);
    // Before the login: an ordinary command only shows the indicator; a query is written.
    manager->sendCommand("AttackLevel 50001", false);
    EXPECT_NE(indicator()->getParent(), nullptr);
    EXPECT_TRUE(quiet(*peer));
    manager->sendCommand("GetStatus", true);
    EXPECT_EQ(nextFrame(*peer), "0 GetStatus");

    ASSERT_TRUE(pump.waitFor("connected", 10000));
    EXPECT_EQ(nextFrame(*peer), loginText(false));
    manager->sendCommand("AttackLevel 50001", false);
    manager->sendCommand("GetRanks", true);
    EXPECT_EQ(nextFrame(*peer), "-1 AttackLevel 50001");
    EXPECT_EQ(nextFrame(*peer), "0 GetRanks");
    // The recorder writes each the way it went out: "0" in front (unsequenced), nothing in
    // front (raw), the session's sequence in front (sequenced).
    EXPECT_EQ(commands.commands(),
              (std::vector<std::string>{gametest::unsequenced("GetStatus"), gametest::raw(loginText(false)),
                                        "AttackLevel 50001", gametest::unsequenced("GetRanks")}));
    EXPECT_EQ(GameInfo::getInstance()->getLastCommand(), "GetRanks");
}

TEST_F(GameManagerConnection, TwoUnansweredCommandsReconnectThroughTheInstalledHook) {
    netloop::FakeGameServer server;
    enginetest::LogCapture log;
    auto first = connectedTo(server);
    ASSERT_TRUE(first);
    ASSERT_EQ(nextFrame(*first), loginText(false));
    indicator()->hideLoading();
    GameInfo::getInstance()->setAnotherOnlineFatal(true);

    manager->sendCommand("AttackLevel 50001", false);
    EXPECT_EQ(nextFrame(*first), "-1 AttackLevel 50001");
    running.run(4.2);
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"您当前的网络不稳定，请稍后重试操作"});
    EXPECT_EQ(indicator()->m_nTimeoutCount, 1);

    manager->sendCommand("AttackLevel 50001", false);
    EXPECT_EQ(nextFrame(*first), "-1 AttackLevel 50001");
    running.run(4.2);
    EXPECT_EQ(boxes.toasts().size(), 1u);
    EXPECT_FALSE(GameInfo::getInstance()->isLoginSent());
    EXPECT_FALSE(GameInfo::getInstance()->isAnotherOnlineFatal());
    EXPECT_TRUE(log.contains("自动重连服务器"));

    auto second = server.accept(10000);
    ASSERT_TRUE(second);
    ASSERT_TRUE(pump.waitFor("connected", 10000, 2));
    EXPECT_EQ(nextFrame(*second), loginText(true));
    EXPECT_TRUE(GameInfo::getInstance()->isLoginSent());
    EXPECT_FALSE(log.contains(kToken));
}

// A server that sends half of a reply's body and then stays silent, the connection left open:
// nothing of the half frame is posted, the wait indicator's time-out tells the player in game
// time with no further byte, the next command's time-out reconnects, the new connection logs in
// with the reconnect form, and a whole frame on it is read from its first byte (nothing of the
// old connection's half frame is left in front of it).
TEST_F(GameManagerConnection, HalfABodyThenSilenceTimesOutAndReconnects) {
    netloop::FakeGameServer server;
    enginetest::LogCapture log;
    auto first = connectedTo(server);
    ASSERT_TRUE(first);
    ASSERT_EQ(nextFrame(*first), loginText(false));
    indicator()->hideLoading();

    manager->sendCommand("GetRanks", false);
    EXPECT_EQ(nextFrame(*first), "-1 GetRanks");
    const std::string reply = netloop::serverFrame(3, 0, std::string(64, 'r'));
    first->send(reply.substr(0, reply.size() - 32));
    pump.pumpFor(200);
    running.run(4.2);
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"您当前的网络不稳定，请稍后重试操作"});
    EXPECT_EQ(indicator()->m_nTimeoutCount, 1);
    EXPECT_TRUE(manager->isConnected());
    EXPECT_EQ(pump.count("MagicGet"), 0u);

    // The player tries again; its time-out ends the silent connection.
    manager->sendCommand("GetRanks", false);
    EXPECT_EQ(nextFrame(*first), "-1 GetRanks");
    running.run(4.2);
    EXPECT_TRUE(log.contains("自动重连服务器"));
    EXPECT_FALSE(GameInfo::getInstance()->isLoginSent());

    auto second = server.accept(10000);
    ASSERT_TRUE(second);
    ASSERT_TRUE(pump.waitFor("connected", 10000, 2));
    EXPECT_EQ(nextFrame(*second), loginText(true));
    EXPECT_TRUE(GameInfo::getInstance()->isLoginSent());
    second->send(netloop::serverFrame(3, 1, "whole"));
    ASSERT_TRUE(pump.waitFor("MagicGet", 10000));
    EXPECT_EQ(pump.count("MagicGet"), 1u);
    EXPECT_FALSE(log.contains(kToken));
}

// The same cut in the login's own reply: the connecting wait's 8-s time-out tells the player
// ("暂时无法回到仙界，重试中") with no further byte and nothing posted, and the next connect
// (the login screen's) logs in on a new connection, whose whole frame is read from its first
// byte.
TEST_F(GameManagerConnection, HalfALoginReplyThenSilenceTimesOutTheConnect) {
    netloop::FakeGameServer server;
    enginetest::LogCapture log;
    auto first = connectedTo(server);
    ASSERT_TRUE(first);
    ASSERT_EQ(nextFrame(*first), loginText(false));
    ASSERT_TRUE(indicator()->m_bConnecting);
    const std::string reply = netloop::serverFrame(1, 0, std::string(64, 'r'));
    first->send(reply.substr(0, reply.size() - 32));
    pump.pumpFor(200);
    running.run(7.5, 0.5);
    EXPECT_NE(indicator()->getParent(), nullptr);
    running.run(1.5, 0.5);
    EXPECT_EQ(indicator()->getParent(), nullptr);
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"暂时无法回到仙界，重试中"});
    EXPECT_EQ(indicator()->m_nTimeoutCount, 0);
    EXPECT_EQ(pump.count("CharacterLogin"), 0u);

    manager->connect("acc", kToken);
    auto second = server.accept(10000);
    ASSERT_TRUE(second);
    ASSERT_TRUE(pump.waitFor("connected", 10000, 2));
    EXPECT_EQ(nextFrame(*second), loginText(false));
    second->send(netloop::serverFrame(3, 1, "whole"));
    ASSERT_TRUE(pump.waitFor("MagicGet", 10000));
    EXPECT_EQ(pump.count("CharacterLogin"), 0u);
    EXPECT_FALSE(log.contains(kToken));
}

}  // namespace
