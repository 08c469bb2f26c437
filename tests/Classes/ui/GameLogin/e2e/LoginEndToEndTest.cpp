// A new player from the logo to the game, in one process: the real delegate and root layer with
// wireGameServices(), the build's bundle, the loopback account server and the scripted game
// server beside it, a settings file of the test's own.  Taps go through the platform view's
// touch entry as a script's do; network waits pump zero-time frames.  The whole run's log
// (client and both servers) must hold no password, scrambled password or token.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/Singleton.h"
#include "Classes/UIMain.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/HeroCreatePanel.h"
#include "Classes/ui/GameLogin/LoginAccountLayer.h"
#include "Classes/ui/GameLogin/LoginPanel.h"
#include "Classes/ui/GameLogin/story/OpeningComicsStep.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCUserDefault.h"
#include "extensions/editbox/CCEditBox.h"
#include "extensions/network/HttpClient.h"
#include "proj.linux/InputScript.h"
#include "proj.linux/ScriptPlayer.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "tests/support/game/FramePumping.h"
#include "tests/support/game/GameTestSupport.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/account-server/GameScript.h"

namespace {

using namespace engine;

constexpr char kUser[] = "newuser";
constexpr char kPassword[] = "abc123";

class LoginEndToEnd : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        CCUserDefault::purgeSharedUserDefault();
        accounts.setLogger([this](const std::string& line) { serverLine(line); });
        game.setLogger([this](const std::string& line) { serverLine(line); });
        ASSERT_TRUE(game.start());
        accountloop::ServerEntry local;
        local.id = "1";
        local.name = "本地服";
        local.ip = "127.0.0.1";
        local.port = std::to_string(game.port());
        accounts.setServers({local});
        accounts.setAnnouncements({{"开服公告", "欢迎来到本地服"}});
        ASSERT_TRUE(accounts.start());
        accountproto::setBaseUrlOverride(accounts.baseUrl());
        wireGameServices();
        ASSERT_TRUE(harness.begin(640, 960));
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        platform::TextInputBridge::install();
    }
    void TearDown() override {
        GameManager::getInstance()->closeSocket();
        platform::TextInputBridge::uninstall();
        harness.end();
        extension::CCHttpClient::shutdown();
        game.stop();
        accounts.stop();
        accountproto::setBaseUrlOverride("");
        // Nothing secret anywhere in the run's log: the client's and both servers'.
        std::vector<std::string> secrets = {kPassword};
        for (const std::string& token : tokens) secrets.push_back(token);
        std::vector<std::string> lines = log.lines();
        {
            std::lock_guard<std::mutex> lock(serverMutex);
            lines.insert(lines.end(), serverLines.begin(), serverLines.end());
        }
        for (const std::string& secret : secrets) {
            for (const std::string& line : lines) {
                EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log: " << line;
            }
        }
        CCUserDefault::purgeSharedUserDefault();
        GLTest::TearDown();
    }

    void serverLine(const std::string& line) {
        std::lock_guard<std::mutex> lock(serverMutex);
        serverLines.push_back(line);
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) harness.step(1.0 / 30);
    }
    bool pumpUntil(const std::function<bool()>& done) {
        // Real frames while waiting, so that timers (the story's clock) move too.
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            harness.step(1.0 / 30);
            netloop::sleepMs(2);
        }
        return done();
    }
    UIMain* root() {
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        return scene != nullptr ? dynamic_cast<UIMain*>(scene->getChildByTag(UIMain::kTag)) : nullptr;
    }
    LoginPanel* panel() {
        return root() != nullptr ? dynamic_cast<LoginPanel*>(root()->getChildByTag(UIMain::kTagLogin)) : nullptr;
    }
    void tap(float x, float y) {
        inputscript::Command tap;
        tap.kind = inputscript::CommandKind::Tap;
        tap.frame = 1;
        tap.x1 = x;
        tap.y1 = y;
        inputscript::Script script;
        script.commands.push_back(tap);
        inputscript::Timeline timeline(script);
        std::vector<inputscript::Event> events;
        timeline.take(1, &events);
        deliverInputEvents(events);
        frame();
    }
    static void where(const char* what, CCNode* node) {
        if (getenv("LOGIN_E2E_DUMP") == nullptr || node == nullptr) return;
        const CCSize size = node->getContentSize();
        const CCPoint at = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        printf("DUMP %s %.0f %.0f size %.0f %.0f\n", what, at.x, at.y, size.width, size.height);
    }
    void tapNode(CCNode* node) {
        ASSERT_NE(node, nullptr);
        const CCSize size = node->getContentSize();
        const CCPoint at = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        tap(at.x, at.y);
    }
    static void fill(CCNode* layer, const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size(); ++i) {
            auto* box = dynamic_cast<extension::CCEditBox*>(layer->getChildByTag(250 + static_cast<int>(i)));
            ASSERT_NE(box, nullptr) << i;
            box->setText(texts[i].c_str());
        }
    }
    // Logo, load and fade: the login panel, with the server list in.
    void reachTheLoginPanel() {
        ASSERT_TRUE(pumpUntil([&] { return panel() != nullptr; }));
        ASSERT_TRUE(pumpUntil([&] { return panel()->getServerNameLabel() != nullptr &&
                                           std::string(panel()->getServerNameLabel()->getString()) == "本地服"; }));
    }
    // Registration through the layers, then the login layer it reopens; the main layer again.
    void registerAndLogIn() {
        tapNode(panel()->getNodeNodata()->getChildren() != nullptr
                    ? static_cast<CCNode*>(panel()->getNodeNodata()->getChildren()->objectAtIndex(0))
                    : nullptr);
        auto* account = dynamic_cast<LoginAccountLayer*>(panel()->getChildByTag(LoginPanel::kAccountLayer));
        ASSERT_NE(account, nullptr);
        where("account.left", account->getInfo()->getButton(0));
        where("account.right", account->getInfo()->getButton(2));
        where("account.box250", account->getChildByTag(250));
        where("account.box251", account->getChildByTag(251));
        tapNode(account->getInfo()->getButton(0));  // to the registration
        auto* regist = dynamic_cast<LoginRegistLayer*>(panel()->getChildByTag(LoginPanel::kRegistLayer));
        ASSERT_NE(regist, nullptr);
        where("regist.right", regist->getInfo()->getButton(2));
        where("regist.box250", regist->getChildByTag(250));
        where("regist.box251", regist->getChildByTag(251));
        where("regist.box252", regist->getChildByTag(252));
        fill(regist, {kUser, kPassword, kPassword});
        tapNode(regist->getInfo()->getButton(2));
        ASSERT_TRUE(pumpUntil([&] { return panel()->getChildByTag(LoginPanel::kAccountLayer) != nullptr; }));
        EXPECT_TRUE(accounts.hasAccount(kUser));
        account = dynamic_cast<LoginAccountLayer*>(panel()->getChildByTag(LoginPanel::kAccountLayer));
        ASSERT_NE(account, nullptr);
        tapNode(account->getInfo()->getButton(2));  // log in, pre-filled
        ASSERT_TRUE(pumpUntil([&] { return GameInfo::getInstance()->isAccountLoggedIn(); }));
        tokens.push_back(GameInfo::getInstance()->getLoginToken());
        ASSERT_TRUE(pumpUntil([&] { return panel()->getCurLayer() == LoginPanel::kMainLayer; }));
    }
    // The start button: the game connection and the login with the token.
    void pressStart() { tap(320, 245); }
    HeroCreatePanel* creation() {
        return root() != nullptr ? dynamic_cast<HeroCreatePanel*>(root()->getChildByTag(UIMain::kTagHeroCreate))
                                 : nullptr;
    }

    enginetest::LogCapture log;
    enginetest::TempDir settingsDir;
    enginetest::ScopedEnv configHome{"XDG_CONFIG_HOME", settingsDir.path()};
    enginetest::ScopedEnv dataHome{"XDG_DATA_HOME", settingsDir.path()};
    accountloop::AccountServer accounts;
    accountloop::GameScript game{accounts};
    AppDelegate app;
    enginetest::FrameHarness harness;
    gametest::BoxRecorder boxes;
    gametest::CommandRecorder commands;
    std::mutex serverMutex;
    std::vector<std::string> serverLines;
    std::vector<std::string> tokens;
};

bool sentCreation(const std::vector<std::string>& sent, const std::string& expected) {
    for (const std::string& text : sent) {
        if (text.find(expected) != std::string::npos) return true;
    }
    return false;
}

TEST_F(LoginEndToEnd, ANewPlayerRegistersCreatesAHeroDeclinesTheQuestionAndSeesTheStory) {
    reachTheLoginPanel();
    EXPECT_EQ(std::string(panel()->getZoneLabel()->getString()), "1区");
    // The announcement board with the one announcement.
    ASSERT_TRUE(pumpUntil([&] { return panel()->getChildByTag(LoginPanel::kAnnounceTag) != nullptr; }));
    ASSERT_NE(PersonManager::getInstance()->getLoginAnnouncements(), nullptr);
    EXPECT_EQ(PersonManager::getInstance()->getLoginAnnouncements()->count(), 1u);
    panel()->removeChildByTag(LoginPanel::kAnnounceTag, true);

    registerAndLogIn();
    EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), kUser);
    pressStart();
    ASSERT_TRUE(pumpUntil([&] { return creation() != nullptr; }));
    // The game server took the login of the token the account server issued to "newuser".
    const std::vector<std::string> seen = game.commands();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "PlatformLogin");
    EXPECT_EQ(accounts.tokenOwner(GameInfo::getInstance()->getLoginToken()), kUser);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());

    // A random name; the question declined: the creation goes out and the story follows.
    where("create.start", creation()->getMenu());
    if (getenv("LOGIN_E2E_DUMP") != nullptr) {
        CCArray* items = creation()->getMenu()->getChildren();
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) where("create.item", static_cast<CCNode*>(items->objectAtIndex(i)));
    }
    const std::string name = creation()->getHeroName();
    EXPECT_FALSE(name.empty());
    creation()->callBackStart(nullptr);
    if (getenv("LOGIN_E2E_DUMP") != nullptr) {
        CCNode* box = root()->getParent();
        std::function<void(CCNode*, int)> dump = [&](CCNode* n, int depth) {
            if (depth > 6 || n == nullptr) return;
            if (dynamic_cast<CCMenuItem*>(n) != nullptr) where("scene.menuitem", n);
            CCArray* kids = n->getChildren();
            for (unsigned i = 0; kids != nullptr && i < kids->count(); ++i) dump(static_cast<CCNode*>(kids->objectAtIndex(i)), depth + 1);
        };
        dump(box, 0);
    }
    // The question's answer, as its cancel button gives it.
    creation()->msgBoxCallBackCancel(nullptr);
    EXPECT_TRUE(sentCreation(commands.commands(), "CreateCharacter " + name + " 10901"));
    gametest::PostRecorder story({"UIShowGameFroPreGuide"});
    ASSERT_TRUE(pumpUntil([&] { return root()->getChildByTag(UIMain::kTagComics) != nullptr; }));
    EXPECT_EQ(creation(), nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
    EXPECT_FALSE(GameInfo::getInstance()->isStorySkipped());
    ASSERT_TRUE(game.character(kUser).has_value());
    EXPECT_EQ(game.character(kUser)->name, name);
    // After its scripted time the story's two posts reach the root layer.
    ASSERT_TRUE(pumpUntil([&] { return story.posts().size() >= 2; }));
    EXPECT_EQ(story.posts()[0].text, "0");
    EXPECT_EQ(story.posts()[1].text, "1");
}

TEST_F(LoginEndToEnd, ConfirmingTheQuestionSkipsTheStoryForTheHub) {
    reachTheLoginPanel();
    registerAndLogIn();
    pressStart();
    ASSERT_TRUE(pumpUntil([&] { return creation() != nullptr; }));
    creation()->callBackStart(nullptr);
    creation()->msgBoxCallBackOK(nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isStorySkipped());
    ASSERT_TRUE(pumpUntil([&] { return root()->getChildByTag(UIMain::kTagHub) != nullptr; }));
    EXPECT_EQ(root()->getChildByTag(UIMain::kTagComics), nullptr);
    EXPECT_EQ(creation(), nullptr);
}

// What a first run leaves: the saved pair in the settings file, a character on the server.
TEST_F(LoginEndToEnd, ASecondRunLogsInWithTheSavedAccountAndReachesTheHub) {
    reachTheLoginPanel();
    registerAndLogIn();
    accountloop::GameCharacter hero;
    hero.name = "云中君";
    hero.level = 1;
    hero.guideStep = 11;
    game.addCharacter(kUser, hero);
    // The run ends; the next one reads the same settings file and logs in from it.
    CCUserDefault::sharedUserDefault()->flush();
    const std::string savedUser = CCUserDefault::sharedUserDefault()->getStringForKey("username");
    EXPECT_EQ(savedUser, kUser);
    pressStart();
    ASSERT_TRUE(pumpUntil([&] { return root()->getChildByTag(UIMain::kTagHub) != nullptr; }));
    EXPECT_EQ(creation(), nullptr);
    EXPECT_EQ(game.commands().front(), "PlatformLogin");
}

}  // namespace
