// The stand-ins of this layer: the pop-up host (TipManager) and the login stand-in's start of a
// game with a known account.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "Classes/UILoading.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/standins/screens/LoginScreenStandin.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCLayer.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/shell/gl/ShellGLFixture.h"
#include "tools/netdemo/Loopback.h"

namespace {

using namespace engine;

class StandinsTest : public shelltest::ShellGLTest {
protected:
    void TearDown() override {
        TipManager::getInstance()->releaseTipLayer();
        ShellGLTest::TearDown();
    }
};

// ---- TipManager ----

TEST_F(StandinsTest, TheTipHostIsOneLayerKeptUntilReleased) {
    TipManager* tips = TipManager::getInstance();
    tips->releaseTipLayer();
    // Removing needs no host and makes none.
    tips->removeTipByTag(3);
    tips->removeAllTips();
    EXPECT_FALSE(tips->hasTipLayer());

    CCLayer* host = tips->getTipLayer();
    ASSERT_NE(dynamic_cast<AllInfoLayer*>(host), nullptr);
    EXPECT_EQ(tips->getTipLayer(), host);
    EXPECT_FALSE(host->isTouchEnabled());  // no touch priorities of its own
    enginetest::drainPool();
    EXPECT_EQ(host->retainCount(), 1u);  // the manager's own reference survives the pool
    EXPECT_EQ(host->getChildrenCount(), 0u);
}

TEST_F(StandinsTest, TipsGoInByTagAndOutByTagOrAll) {
    TipManager* tips = TipManager::getInstance();
    tips->releaseTipLayer();
    tips->addTip(nullptr, 1);  // nothing, not even a host
    tips->addTip(CCNode::create(), 1);  // refused without a host
    EXPECT_FALSE(tips->hasTipLayer());
    CCLayer* host = tips->getTipLayer();

    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    CCNode* c = CCNode::create();
    tips->addTip(a, 1);
    tips->addTip(b, 2);
    tips->addTip(c, 3);
    EXPECT_EQ(host->getChildByTag(1), a);
    EXPECT_EQ(host->getChildByTag(2), b);
    EXPECT_EQ(host->getChildByTag(3), c);

    tips->removeTipByTag(2);
    EXPECT_EQ(host->getChildByTag(2), nullptr);
    EXPECT_EQ(host->getChildrenCount(), 2u);
    tips->removeTipByTag(99);  // no such tip: nothing
    EXPECT_EQ(host->getChildrenCount(), 2u);

    tips->removeAllTips();
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_EQ(tips->getTipLayer(), host);  // the host stays
}

TEST_F(StandinsTest, ReleasingTheHostEmptiesAndDropsItAndTheNextIsNew) {
    TipManager* tips = TipManager::getInstance();
    tips->releaseTipLayer();
    CCLayer* host = tips->getTipLayer();
    enginetest::drainPool();
    scene->addChild(host);
    host->retain();  // this test's look after the release
    tips->addTip(CCNode::create(), 5);

    tips->releaseTipLayer();
    EXPECT_FALSE(tips->hasTipLayer());
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_EQ(host->retainCount(), 2u);  // the test's and its parent's references are left
    host->removeFromParentAndCleanup(true);
    tips->releaseTipLayer();              // a second release does nothing
    host->release();

    CCLayer* next = tips->getTipLayer();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getChildrenCount(), 0u);
}

// ---- The login stand-in's start of a game ----

TEST_F(StandinsTest, StartGameStoresTheTokenAndTimeShowsTheBlockerAndSendsTheLogin) {
    netloop::FakeGameServer server;
    CCUserDefault::sharedUserDefault()->setStringForKey("s1", "");
    GameInfo* info = GameInfo::getInstance();
    info->setDefaultServerAddress("127.0.0.1");
    info->setDefaultServerPort(server.port());
    info->setGuideMode(true);
    // The account controller sends the login once the connection is up; the connection's
    // messages arrive through the handler under the root node.
    GameManager::getInstance()->createControllers();
    CCLayer* root = CCLayer::create();
    scene->addChild(root);
    info->setRootNode(root);
    LoginScreenStandin* login = LoginScreenStandin::create();
    ASSERT_NE(login, nullptr);

    enginetest::LogCapture log;
    login->standinStartGame("acc", "secret-token");
    EXPECT_EQ(log.count("启动游戏!"), 1u);
    EXPECT_FALSE(info->isGuideMode());
    EXPECT_EQ(info->getLoginToken(), "secret-token");
    const std::string time = info->getLoginTime();
    ASSERT_EQ(time.size(), 14u);
    for (char c : time) EXPECT_TRUE(isdigit(static_cast<unsigned char>(c))) << time;
    EXPECT_EQ(time.substr(0, 2), "20");
    ASSERT_NE(UILoadingOfLocal::getInstance()->getLayer(), nullptr);
    EXPECT_TRUE(UILoadingOfLocal::getInstance()->getLayer()->isVisible());

    std::unique_ptr<netloop::Peer> peer = server.accept(10000);
    ASSERT_TRUE(peer);
    std::string body;
    bool read = false;
    for (int i = 0; i < 500 && !read; ++i) {
        harness.step(0);
        read = peer->readClientFrame(&body, 10);
    }
    ASSERT_TRUE(read);
    EXPECT_NE(body.find("\"Command\":\"PlatformLogin\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Account\":\"acc\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Password\":\"secret-token\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Time\":\"" + time + "\""), std::string::npos) << body;
    EXPECT_EQ(body.find("Reconnect"), std::string::npos) << body;
    // The token is never logged.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
    GameManager::getInstance()->closeSocket();
    info->setRootNode(nullptr);
}

// The start button without an account only logs.
TEST_F(StandinsTest, TheStartButtonWithoutAnAccountOnlyLogs) {
    LoginScreenStandin::setStandinAccount("");
    LoginScreenStandin* login = LoginScreenStandin::create();
    ASSERT_NE(login, nullptr);
    enginetest::LogCapture log;
    login->onStartGame(nullptr);
    EXPECT_EQ(log.count("login screen stand-in: onStartGame"), 1u);
    EXPECT_EQ(log.count("login screen stand-in: no account server yet"), 1u);
    EXPECT_EQ(log.count("启动游戏!"), 0u);
    EXPECT_EQ(GameManager::getInstance()->getSocket(), nullptr);
}

}  // namespace
