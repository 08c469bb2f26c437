// The hub in the real client: the start-up from the build's bundle with wireGameServices(),
// test panels registered as the screens will register theirs, then "uiCreateHelpPage" as the
// character controller posts it after a login.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/InstallReport.h"
#include "Classes/OsmerAdSupport.h"
#include "Classes/RootScreens.h"
#include "Classes/UIMain.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/LoginPanel.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "extensions/network/HttpClient.h"
#include "tests/Classes/hub/gl/HubGLFixture.h"
#include "tests/support/GLPixels.h"
#include "tests/support/game/FramePumping.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"

namespace {

using namespace engine;

class HubEndToEndTest : public hubtest::HubGLTest {
protected:
    void SetUp() override {
        HubGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameInfo::getInstance()->setGuideMode(false);
        // The start-up's server list and the login screen's announcements from a server of the
        // case's own, not from whatever listens on the address the bundle names.
        ASSERT_TRUE(accounts.start());
        accountproto::setBaseUrlOverride(accounts.baseUrl());
        wireGameServices();
        {
            enginetest::LogCapture quiet;
            root = UIMain::create();
        }
        ASSERT_NE(root, nullptr);
        scene->addChild(root, 0, UIMain::kTag);
        run(2.9);  // the logo, the load, the fade: the login screen
        ASSERT_NE(root->getChildByTag(UIMain::kTagLogin), nullptr);
        // Their answers hide the loading indicator and post "uiLoadOK" to the login screen, on
        // whichever frame the machine's load lets them arrive: the case begins after both.
        ASSERT_TRUE(settleHttp()) << "the server list and the announcements were never answered";
        givePlayer("19");
    }
    void TearDown() override {
        RootScreens::clearAll();
        HubGLTest::TearDown();
        accountproto::setBaseUrlOverride("");
    }
    bool resetsSharedState() const override { return false; }
    HelpPage* rootHub() { return dynamic_cast<HelpPage*>(root->getChildByTag(UIMain::kTagHub)); }
    void expectCentre(int type) {
        harness.step(1.0 / 30);
        const ccColor4B c = hubtest::panelColour(type);
        enginetest::expectPixelNear(harness.frame(), kFrameWidth / 2, kFrameHeight / 2,
                                    enginetest::Rgba{c.r, c.g, c.b, c.a}, 2);
    }

    UIMain* root = nullptr;
    accountloop::AccountServer accounts;
};

class FixedIdentifier : public AdvertisingIdProvider {
public:
    std::string advertisingId() override { return "6D92078A-8246-4BA4-AE5B-76104861E7DC"; }
};

TEST_F(HubEndToEndTest, FromTheLoginToTheHubAndBack) {
    gametest::PostRecorder results({"CHANGE_PANEL_RESULT", "uiLoadOK"});
    post("uiCreateHelpPage");
    hub = rootHub();
    ASSERT_NE(hub, nullptr) << "the Hub slot holds the hub";
    EXPECT_EQ(root->getChildByTag(UIMain::kTagLogin), nullptr);
    ASSERT_FALSE(results.posts().empty());
    EXPECT_EQ(results.posts()[0], (gametest::PostRecorder::Post{"CHANGE_PANEL_RESULT", "CCInteger", "0"}));
    expectCentre(0);

    // Switching with the sample language file's gate text.
    {
        gametest::BoxRecorder boxes;
        change(3);
        EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"历练需要20级才能开启"});
    }
    givePlayer("45");
    change(3);
    expectCentre(3);
    change(26);
    post("uiBackPanel");
    expectCentre(3);

    // An award notice of three awards: the list pop-up on the host.
    AwardList awards;
    for (int i = 0; i < 3; ++i) {
        Q7::Protocol::Award* award = awards.Add();
        award->set_entitytype(static_cast<Q7::Protocol::EntityType>(7));
        award->set_preview(false);
        award->set_satisfied(false);
        award->mutable_shadowentity()->set_typeid_(40019);
        award->mutable_shadowentity()->set_count(1 + i);
    }
    hubtest::clearEvents();
    GameHelper::takeAwards(awards, nullptr, 0);
    EXPECT_EQ(hubtest::countEvent("AwardList.setTitle ft_055.png 1"), 1);
    EXPECT_EQ(host()->getChildrenCount(), 1u);

    // The way back: the hub goes, the host is released, the login screen comes again.
    results.clear();
    post("uiQuit", CCString::create("1"));
    EXPECT_EQ(root->getChildByTag(UIMain::kTagHub), nullptr);
    EXPECT_FALSE(TipManager::getInstance()->hasTipLayer());
    EXPECT_NE(root->getChildByTag(UIMain::kTagLogin), nullptr);
    EXPECT_EQ(results.names(), std::vector<std::string>{"uiLoadOK"});
    hub = nullptr;
}

// The install report as the client sends it at launch, the login panel's real connection,
// the hub after the login, and the tutorial's end reaching the game server.
TEST_F(HubEndToEndTest, TheLaunchReportsTheInstallTheLoginConnectsAndTheTutorialEndReachesTheServer) {
    CCUserDefault* settings = CCUserDefault::sharedUserDefault();
    settings->setBoolForKey("osmerAdSupport", false);
    settings->flush();
    httploop::Server http;
    ASSERT_TRUE(http.start());
    http.on("POST", "/owtb/active.php", {httploop::Reply::text(200, "ok")});
    enginetest::TempDir deployment;
    ASSERT_TRUE(enginetest::writeFile(deployment.file("install-report.cfg"),
                                      "ActivationBaseUrl=" + http.url("") + "\nKeySalt=salt\n"));
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    std::vector<std::string> withDeployment = searchPaths;
    withDeployment.insert(withDeployment.begin(), deployment.path());
    files->setSearchPaths(withDeployment);
    FixedIdentifier identifier;
    OsmerAdSupport::setIdentifierProvider(&identifier);

    // 1. The install report, as main() sends it before the game runs.
    sendInstallReportIfNeeded();
    EXPECT_TRUE(http.waitForRequests(1, std::chrono::seconds(10)));
    EXPECT_TRUE(gametest::pumpUntil(harness, [&] { return settings->getBoolForKey("osmerAdSupport"); }))
        << "the \"ok\" sets the flag";
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].path, "/owtb/active.php");
    OsmerAdSupport::setIdentifierProvider(nullptr);
    files->setSearchPaths(searchPaths);
    extension::CCHttpClient::shutdown();

    // 2. The login panel's start button, once the run's account-server login has happened,
    // connects to the game server with the saved account.  No server list here: the chosen
    // key names no listed server, so the connection takes the default address.
    netloop::FakeGameServer server;
    settings->setStringForKey("username", "acc");
    settings->setStringForKey("s1", "9");
    GameInfo::getInstance()->setLoginToken("tok");
    GameInfo::getInstance()->setLoginTokenAccount("acc");
    GameInfo::getInstance()->setAccountLoggedIn(true);
    GameInfo::getInstance()->setDefaultServerAddress("127.0.0.1");
    GameInfo::getInstance()->setDefaultServerPort(server.port());
    auto* login = dynamic_cast<LoginPanel*>(root->getChildByTag(UIMain::kTagLogin));
    ASSERT_NE(login, nullptr);
    login->onStartGame(nullptr);
    std::unique_ptr<netloop::Peer> peer = gametest::acceptPumping(harness, server);
    ASSERT_TRUE(peer);
    std::string body;
    ASSERT_TRUE(gametest::readFramePumping(harness, *peer, &body));
    EXPECT_NE(body.find("\"Command\":\"PlatformLogin\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Account\":\"acc\""), std::string::npos) << body;

    // After the login burst the character controller posts "uiCreateHelpPage".
    post("uiCreateHelpPage");
    hub = rootHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(root->getChildByTag(UIMain::kTagLogin), nullptr);
    // The connection's indicator spins at the centre (no server reply hides it here): panel
    // 0's colour at a quarter point.
    harness.step(1.0 / 30);
    const ccColor4B c = hubtest::panelColour(0);
    enginetest::expectPixelNear(harness.frame(), kFrameWidth / 4, kFrameHeight / 4,
                                enginetest::Rgba{c.r, c.g, c.b, c.a}, 2);

    // 3. The tutorial's last hub step: its two commands reach the server in order.
    GameInfo::getInstance()->setLoginSent(true);
    GameInfo::getInstance()->setGuideMode(true);
    post("UINewPlaerGuide", CCString::create("13"));
    std::string first;
    std::string second;
    ASSERT_TRUE(gametest::readFramePumping(harness, *peer, &first));
    ASSERT_TRUE(gametest::readFramePumping(harness, *peer, &second)) << first;
    EXPECT_EQ(first, "0 FinishUserGuide 11");
    EXPECT_EQ(second, "-1 AttackLevel 50001");
    EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
    GameInfo::getInstance()->setLoginSent(false);
    GameManager::getInstance()->closeSocket();
    settings->setBoolForKey("osmerAdSupport", false);
    settings->flush();
}

TEST_F(HubEndToEndTest, TheTutorialFadeDarkensTheCentreThenShowsTheComics) {
    post("uiCreateHelpPage");
    hub = rootHub();
    ASSERT_NE(hub, nullptr);
    expectCentre(0);
    GameInfo::getInstance()->setGuideMode(true);
    post("UINewPlaerGuide", CCString::create("5"));
    harness.step(0.05);
    const enginetest::Rgba before = harness.frame().at(kFrameWidth / 2, kFrameHeight / 2);
    for (int tick = 0; tick < 12; ++tick) harness.step(0.05);
    const enginetest::Rgba middle = harness.frame().at(kFrameWidth / 2, kFrameHeight / 2);
    EXPECT_LT(middle.r + middle.g + middle.b, before.r + before.g + before.b) << "darker";
    for (int tick = 0; tick < 16; ++tick) harness.step(0.05);
    EXPECT_FALSE(hub->isVisible());
    CCNode* comics = root->getChildByTag(UIMain::kTagComics);
    ASSERT_NE(comics, nullptr);
    EXPECT_EQ(comics->getZOrder(), 10);
    GameInfo::getInstance()->setGuideMode(false);
}

}  // namespace
