// A new player from the logo to the game, in one process (roadtest::RoadTest: the real
// delegate and root layer with wireGameServices(), the build's bundle, the loopback account
// server and the scripted game server beside it, a settings file of the test's own).  The
// committed new-player script is played here frame by frame and its screenshots are checked
// by their pixels.  The whole run's log (client and both servers) must hold no password,
// scrambled password or token.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/ui/GameLogin/LoginAccountLayer.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/story/OpeningComicsStep.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "extensions/editbox/CCEditBox.h"
#include "extensions/editbox/linux/CCEditBoxImplLinux.h"
#include "tests/support/road/RoadFixture.h"

namespace {

using namespace engine;
using roadtest::inkInside;

constexpr char kUser[] = "newuser";
constexpr char kPassword[] = "abc123";

std::string shownText(extension::CCEditBox* box) {
    auto* impl = dynamic_cast<extension::CCEditBoxImplLinux*>(box->getEditBoxImpl());
    return impl != nullptr ? impl->textLabel()->getString() : "(no editor)";
}

class LoginEndToEnd : public roadtest::RoadTest {
protected:
    void SetUp() override {
        secrets = {kPassword};
        RoadTest::SetUp();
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
        ASSERT_TRUE(pumpUntil([&] {
            return panel()->getServerNameLabel() != nullptr &&
                   std::string(panel()->getServerNameLabel()->getString()) == "本地服";
        }));
        panel()->removeChildByTag(LoginPanel::kAnnounceTag, true);
    }
    // Registration through the layers, then the login layer it reopens, pre-filled.
    void registerAndLogIn() {
        panel()->showLayer(LoginPanel::kRegistLayer);
        auto* regist = dynamic_cast<LoginRegistLayer*>(panel()->getChildByTag(LoginPanel::kRegistLayer));
        ASSERT_NE(regist, nullptr);
        fill(regist, {kUser, kPassword, kPassword});
        tapNode(regist->getInfo()->getButton(2));
        ASSERT_TRUE(pumpUntil([&] { return panel()->getChildByTag(LoginPanel::kAccountLayer) != nullptr; }));
        EXPECT_TRUE(accounts->hasAccount(kUser));
        logIn();
    }
    // The login layer's right button, the saved pair in its boxes.
    void logIn() {
        auto* account = dynamic_cast<LoginAccountLayer*>(panel()->getChildByTag(LoginPanel::kAccountLayer));
        ASSERT_NE(account, nullptr);
        tapNode(account->getInfo()->getButton(2));
        ASSERT_TRUE(pumpUntil([&] { return GameInfo::getInstance()->isAccountLoggedIn(); }));
        tokens.push_back(GameInfo::getInstance()->getLoginToken());
        ASSERT_TRUE(pumpUntil([&] { return panel()->getCurLayer() == LoginPanel::kMainLayer; }));
    }
    // The start button of the panel, where the committed script taps it.
    void pressStart() { tap(CCPoint(320, 245)); }
    // The creation's start button, where the script taps it.
    void pressCreate() { tap(CCPoint(320, 75)); }
    // The one question the creation asks, answered by a tap on its button: the confirming
    // one (under the first label) or the declining one (under the second).
    void answerTheQuestion(bool confirm) {
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, LangMgr::getInstance()->getText(512));
        EXPECT_EQ(boxes.boxes()[0].target, static_cast<MessageBoxCallBack*>(creation()));
        MessageBoxPanel* open = boxes.boxes()[0].panel;
        ASSERT_NE(open, nullptr);
        ASSERT_NE(open->getMessageBox(), nullptr);
        MessageBox* box = open->getMessageBox();
        tapNode(confirm ? box->getFirstLabel() : box->getSecondLabel());
    }
};

bool holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The committed script, frame by frame as the client plays it, its screenshots checked by
// what they show; then the story runs to its first part's end.
TEST_F(LoginEndToEnd, TheNewPlayerScriptRegistersCreatesDeclinesAndReachesTheStory) {
    gametest::CommandRecorder commands;
    gametest::PostRecorder story({"UIShowGameFroPreGuide"});
    std::map<std::string, bool> shots;
    std::string heroName;

    // Each screenshot: the screen it names is up, and the frame shows it.
    playScript(NEW_PLAYER_SCRIPT, 900, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "logo.png") {
            checkLogo(image);
        } else if (path == "login.png") {
            checkLoginPanel(image);
        } else if (path == "servers.png") {
            checkServerChoice(image);
        } else if (path == "register.png") {
            auto* regist = panel() != nullptr
                               ? dynamic_cast<LoginRegistLayer*>(panel()->getChildByTag(LoginPanel::kRegistLayer))
                               : nullptr;
            ASSERT_NE(regist, nullptr);
            const char* typed[] = {kUser, kPassword, kPassword};
            for (int tag = 250; tag <= 252; ++tag) {
                auto* box = dynamic_cast<extension::CCEditBox*>(regist->getChildByTag(tag));
                ASSERT_NE(box, nullptr) << tag;
                EXPECT_EQ(std::string(box->getText()), typed[tag - 250]) << tag;
                // The name shows; both passwords are masked.
                EXPECT_EQ(shownText(box).find(typed[tag - 250]) == std::string::npos, tag != 250) << tag;
                EXPECT_GT(inkInside(image, box), 20) << tag;
            }
        } else if (path == "create.png") {
            heroName = checkCreation(image);
        } else if (path == "story.png") {
            CCNode* comics = root() != nullptr ? root()->getChildByTag(UIMain::kTagComics) : nullptr;
            ASSERT_NE(comics, nullptr);
            // The prologue's first lines, faded in.
            for (int tag = 0; tag < 2; ++tag) {
                auto* line = dynamic_cast<CCLabelTTF*>(comics->getChildByTag(tag));
                ASSERT_NE(line, nullptr) << tag;
                EXPECT_FALSE(std::string(line->getString()).empty());
                EXPECT_GT(inkInside(image, line), 20) << tag;
            }
        }
    });
    if (HasFatalFailure()) return;
    for (const char* name : {"logo.png", "login.png", "servers.png", "register.png", "create.png", "story.png"}) {
        EXPECT_TRUE(shots[name]) << name;
    }

    // The game server took the login of the token the account server issued to "newuser".
    const std::vector<std::string> seen = game->commands();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "PlatformLogin");
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), kUser);
    EXPECT_EQ(accounts->tokenOwner(GameInfo::getInstance()->getLoginToken()), kUser);
    // The question was asked once and declined: the creation went out, the story began.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, LangMgr::getInstance()->getText(512));
    EXPECT_TRUE(holds(commands.commands(), "CreateCharacter " + heroName + " 10901"));
    ASSERT_TRUE(game->character(kUser).has_value());
    EXPECT_EQ(game->character(kUser)->name, heroName);
    EXPECT_EQ(creation(), nullptr);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
    EXPECT_FALSE(GameInfo::getInstance()->isStorySkipped());
    // After its scripted time the story's two posts reach the root layer (quarter-second
    // frames: nothing here is read from the pixels).
    ASSERT_TRUE(pumpUntil([&] { return story.posts().size() >= 2; }, 0.25));
    EXPECT_EQ(story.posts()[0].text, "0");
    EXPECT_EQ(story.posts()[1].text, "1");
}

// A game server that answers each command 300 ms after reading it, as on a busy machine: the
// script reads the creation panel two frames after its start tap, and finds it because the
// player lets the login's replies come and be handled before a frame that acts.
class LoginEndToEndSlowServer : public LoginEndToEnd {
protected:
    void SetUp() override {
        gameOptions.replyDelayMs = 300;
        LoginEndToEnd::SetUp();
    }
};

TEST_F(LoginEndToEndSlowServer, TheScriptReadsTheCreationPanelTwoFramesAfterTheStart) {
    bool created = false;
    playScript(SLOW_SERVER_SCRIPT, 900, [&](const std::string& path) {
        SCOPED_TRACE(path);
        if (path != "create.png") return;
        created = true;
        ASSERT_NE(creation(), nullptr) << runLog();
        checkCreation(harness.frame());
    });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(created);
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    const std::vector<std::string> seen = game->commands();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "PlatformLogin");
}

// The account server with one announcement: the board opens on the panel with it.
class LoginEndToEndWithNews : public LoginEndToEnd {
protected:
    void SetUp() override {
        announce = true;
        LoginEndToEnd::SetUp();
    }
};

TEST_F(LoginEndToEndWithNews, ConfirmingTheQuestionSkipsTheStoryForTheHub) {
    ASSERT_TRUE(pumpUntil([&] { return panel() != nullptr && panel()->getChildByTag(LoginPanel::kAnnounceTag); }));
    ASSERT_NE(PersonManager::getInstance()->getLoginAnnouncements(), nullptr);
    EXPECT_EQ(PersonManager::getInstance()->getLoginAnnouncements()->count(), 1u);
    reachTheLoginPanel();
    registerAndLogIn();
    pressStart();
    ASSERT_TRUE(pumpUntil([&] { return creation() != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return creation()->getMenu()->isTouchEnabled(); }));
    pressCreate();
    answerTheQuestion(true);
    EXPECT_TRUE(GameInfo::getInstance()->isStorySkipped());
    ASSERT_TRUE(pumpUntil([&] { return root()->getChildByTag(UIMain::kTagHub) != nullptr; })) << runLog();
    EXPECT_EQ(root()->getChildByTag(UIMain::kTagComics), nullptr);
    EXPECT_EQ(creation(), nullptr);
    EXPECT_TRUE(game->character(kUser).has_value());
}

// What a first run leaves: the saved pair in the settings file, a character on the server.
// The next run reads the file, logs in with the pair and reaches the hub without creation.
TEST_F(LoginEndToEnd, ASecondRunLogsInWithTheSavedAccountAndReachesTheHub) {
    reachTheLoginPanel();
    registerAndLogIn();
    accountloop::GameCharacter hero;
    hero.name = "云中君";
    hero.level = 1;
    hero.guideStep = 11;
    game->addCharacter(kUser, hero);
    // The run ends: nothing of its login is left in memory, the settings are read again.
    GameInfo::getInstance()->setAccountLoggedIn(false);
    GameInfo::getInstance()->setLoginToken("");
    GameInfo::getInstance()->setLoginTokenAccount("");
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("username"), kUser);
    // Start without a login: the saved pair logs in; start again: the game.
    gametest::CommandRecorder commands;
    pressStart();
    ASSERT_TRUE(pumpUntil([&] { return GameInfo::getInstance()->isAccountLoggedIn(); }));
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), kUser);
    ASSERT_TRUE(pumpUntil([&] { return panel()->getCurLayer() == LoginPanel::kMainLayer; }));
    pressStart();
    ASSERT_TRUE(pumpUntil([&] { return root()->getChildByTag(UIMain::kTagHub) != nullptr; }));
    EXPECT_EQ(creation(), nullptr);
    EXPECT_EQ(game->commands().front(), "PlatformLogin");
    for (const std::string& sent : commands.commands()) EXPECT_EQ(sent.rfind("CreateCharacter", 0), std::string::npos);
}

// A server list of eight million numbers, just under the transfer's 16 MiB cap, answered by
// the account server at the login screen's first request: refused before it is parsed, so the
// frames run on and the list stays empty.
TEST_F(LoginEndToEnd, AHugeServerListLeavesTheFramesRunning) {
    const size_t numbers = (extension::kMaxResponseBodyBytes - 2) / 2;
    std::string body;
    body.reserve(numbers * 2 + 1);
    body += '[';
    for (size_t i = 0; i < numbers; ++i) body += i == 0 ? "0" : ",0";
    body += ']';
    ASSERT_LT(body.size(), extension::kMaxResponseBodyBytes);
    accountloop::Fault fault;
    fault.body = std::move(body);
    accounts->setFault(accountloop::Endpoint::ServerList, fault);
    const std::string refused = "server list reply refused: " + std::to_string(numbers * 2 + 1) +
                                " bytes, over the " + std::to_string(accountproto::kMaxListReplyBytes) + "-byte cap";
    ASSERT_TRUE(pumpUntil([&] { return log.contains(refused); })) << runLog();
    const uint32_t before = CCDirector::sharedDirector()->getTotalFrames();
    for (int i = 0; i < 200; ++i) harness.step(roadtest::kFrame);
    EXPECT_EQ(CCDirector::sharedDirector()->getTotalFrames(), before + 200);
    EXPECT_EQ(Singleton<ServerManager>::getInstance()->getServerDict()->count(), 0u);
    EXPECT_EQ(log.count("server list handled: uiLoadOK"), 1u);
    ASSERT_NE(panel(), nullptr);
}

}  // namespace
