// A new player from the logo to the game, in one process: the real delegate and root layer with
// wireGameServices(), the build's bundle, the loopback account server and the scripted game
// server beside it, a settings file of the test's own.  Input goes through the platform view's
// touch entry and the text bridge, as a script's does; the committed new-player script is
// played here frame by frame and its screenshots are checked by their pixels.  The whole run's
// log (client and both servers) must hold no password, scrambled password or token.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/UIMain.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/HeroCreatePanel.h"
#include "Classes/ui/GameLogin/LoginAccountLayer.h"
#include "Classes/ui/GameLogin/LoginPanel.h"
#include "Classes/ui/GameLogin/ServiceNewLayer.h"
#include "Classes/ui/GameLogin/story/OpeningComicsStep.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/editbox/CCEditBox.h"
#include "extensions/editbox/linux/CCEditBoxImplLinux.h"
#include "extensions/network/HttpClient.h"
#include "proj.linux/InputScript.h"
#include "proj.linux/ScriptPlayer.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/account-server/GameScript.h"
#include "tools/netdemo/Loopback.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using namespace engine;

constexpr char kUser[] = "newuser";
constexpr char kPassword[] = "abc123";
constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr double kFrame = 1.0 / 30;

enginetest::Rgba opaque(const assetgen::Rgba& c) { return enginetest::Rgba{c.r, c.g, c.b, 255}; }

// The pixel of a design point (the frame is the design size: rows top first).
void expectColourAt(const enginetest::Image& image, const CCPoint& at, const assetgen::Rgba& colour,
                    const char* what) {
    SCOPED_TRACE(what);
    enginetest::expectPixelNear(image, static_cast<int>(at.x), kHeight - 1 - static_cast<int>(at.y), opaque(colour),
                                4);
}

// The quarter point of the sprite under `node` that shows the sheet frame `name` has the
// asset generator's colour for it.
void expectFrameShown(const enginetest::Image& image, CCNode* node, const char* name) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    ASSERT_NE(frame, nullptr) << name;
    CCSprite* sprite = enginetest::spriteShowing(node, frame);
    ASSERT_NE(sprite, nullptr) << name;
    expectColourAt(image, enginetest::quarterPointInWorld(sprite), assetgen::assetColor(name), name);
}

// Pixels inside the node's box that stand out from the colour just left of it: drawn text.
int inkInside(const enginetest::Image& image, CCNode* node) {
    const CCSize size = node->getContentSize();
    const CCPoint low = node->convertToWorldSpace(CCPoint(0, 0));
    const CCPoint high = node->convertToWorldSpace(CCPoint(size.width, size.height));
    const int x0 = std::max(0, static_cast<int>(std::min(low.x, high.x)));
    const int x1 = std::min(kWidth - 1, static_cast<int>(std::max(low.x, high.x)));
    const int y0 = std::max(0, kHeight - 1 - static_cast<int>(std::max(low.y, high.y)));
    const int y1 = std::min(kHeight - 1, kHeight - 1 - static_cast<int>(std::min(low.y, high.y)));
    const enginetest::Rgba ground = image.at(std::max(0, x0 - 4), (y0 + y1) / 2);
    int ink = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const enginetest::Rgba p = image.at(x, y);
            ink += std::abs(p.r - ground.r) + std::abs(p.g - ground.g) + std::abs(p.b - ground.b) > 90;
        }
    }
    return ink;
}

// The first label under `node` that shows `text`.
CCLabelTTF* labelShowing(CCNode* node, const std::string& text) {
    if (auto* label = dynamic_cast<CCLabelTTF*>(node)) {
        if (text == label->getString()) return label;
    }
    CCArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (CCLabelTTF* found = labelShowing(static_cast<CCNode*>(children->objectAtIndex(i)), text)) return found;
    }
    return nullptr;
}

std::string shownText(extension::CCEditBox* box) {
    auto* impl = dynamic_cast<extension::CCEditBoxImplLinux*>(box->getEditBoxImpl());
    return impl != nullptr ? impl->textLabel()->getString() : "(no editor)";
}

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
        if (announce) accounts.setAnnouncements({{"开服公告", "欢迎来到本地服"}});
        ASSERT_TRUE(accounts.start());
        accountproto::setBaseUrlOverride(accounts.baseUrl());
        wireGameServices();
        ASSERT_TRUE(harness.begin(kWidth, kHeight));
        // Only the script's screenshot frames are looked at.
        harness.setReadBack(false);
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
        for (const std::string& token : tokens) {
            if (!token.empty()) secrets.push_back(token);
        }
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

    // Both servers' lines and the client's latest, for a failure's message.
    std::string runLog() {
        std::lock_guard<std::mutex> lock(serverMutex);
        std::string all;
        for (const std::string& line : serverLines) all += "\n  " + line;
        const std::vector<std::string> client = log.lines();
        for (size_t i = client.size() > 60 ? client.size() - 60 : 0; i < client.size(); ++i) {
            if (client[i].find("++++++++") == std::string::npos && client[i].find("--------") == std::string::npos)
                all += "\n  client: " + client[i];
        }
        return all;
    }
    void serverLine(const std::string& line) {
        std::lock_guard<std::mutex> lock(serverMutex);
        serverLines.push_back(line);
    }
    // Frames of `dt` until `done`; the network threads get a moment each frame.  The bound
    // only catches a hang.
    bool pumpUntil(const std::function<bool()>& done, double dt = kFrame) {
        for (int i = 0; i < 1500; ++i) {
            if (done()) return true;
            harness.step(dt);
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
    HeroCreatePanel* creation() {
        return root() != nullptr ? dynamic_cast<HeroCreatePanel*>(root()->getChildByTag(UIMain::kTagHeroCreate))
                                 : nullptr;
    }
    void tap(const CCPoint& at) {
        inputscript::Command command;
        command.kind = inputscript::CommandKind::Tap;
        command.frame = 1;
        command.x1 = at.x;
        command.y1 = at.y;
        inputscript::Script script;
        script.commands.push_back(command);
        inputscript::Timeline timeline(script);
        std::vector<inputscript::Event> events;
        timeline.take(1, &events);
        deliverInputEvents(events);
        harness.step(kFrame);
    }
    static CCPoint centre(CCNode* node) {
        const CCSize size = node->getContentSize();
        return node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    }
    void tapNode(CCNode* node) {
        ASSERT_NE(node, nullptr);
        tap(centre(node));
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
        EXPECT_TRUE(accounts.hasAccount(kUser));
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

    // The tool serves no announcement unless told to; the script expects none.
    bool announce = false;
    enginetest::LogCapture log;
    enginetest::TempDir settingsDir;
    enginetest::ScopedEnv configHome{"XDG_CONFIG_HOME", settingsDir.path()};
    enginetest::ScopedEnv dataHome{"XDG_DATA_HOME", settingsDir.path()};
    accountloop::AccountServer accounts;
    accountloop::GameScript game{accounts};
    AppDelegate app;
    enginetest::FrameHarness harness;
    gametest::BoxRecorder boxes;
    std::mutex serverMutex;
    std::vector<std::string> serverLines;
    std::vector<std::string> tokens;
};

bool holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The committed script, frame by frame as the client plays it, its screenshots checked by
// what they show; then the story runs to its first part's end.
TEST_F(LoginEndToEnd, TheNewPlayerScriptRegistersCreatesDeclinesAndReachesTheStory) {
    inputscript::Script script;
    std::string error;
    ASSERT_TRUE(inputscript::load(NEW_PLAYER_SCRIPT, 900, &script, &error)) << error;
    ScriptPlayer player(script, "new-player.script");
    gametest::CommandRecorder commands;
    gametest::PostRecorder story({"UIShowGameFroPreGuide"});
    std::map<std::string, bool> shots;
    std::string heroName;

    // Each screenshot: the screen it names is up, and the frame shows it.
    const std::function<void(const std::string&)> checkShot = [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "logo.png") {
            // The logo, 256 points square, at the design centre.
            expectColourAt(image, CCPoint(320 - 128 + 64.5f, 480 + 128 - 64.5f), assetgen::assetColor("logo.png"),
                           "the logo");
        } else if (path == "login.png") {
            LoginPanel* login = panel();
            ASSERT_NE(login, nullptr);
            EXPECT_EQ(std::string(login->getVersionLabel()->getString()), "V" + GameInfo::getInstance()->version);
            EXPECT_EQ(std::string(login->getZoneLabel()->getString()), "1区");
            EXPECT_EQ(std::string(login->getServerNameLabel()->getString()), "本地服");
            expectFrameShown(image, login, "bg_denglu_01.png");
            EXPECT_GT(inkInside(image, login->getServerNameLabel()), 20);
        } else if (path == "servers.png") {
            CCNode* layer = panel() != nullptr ? panel()->getServiceLayer() : nullptr;
            auto* list =
                layer != nullptr ? dynamic_cast<ServiceNewLayer*>(layer->getChildByTag(LoginPanel::kServiceListTag)) : nullptr;
            ASSERT_NE(list, nullptr);
            ASSERT_NE(list->getLastestNode(), nullptr);
            EXPECT_TRUE(list->getLastestNode()->isVisible());
            // 本地服 drawn in the recent block.
            CCLabelTTF* recent = labelShowing(list->getLastestNode(), "本地服");
            ASSERT_NE(recent, nullptr);
            EXPECT_GT(inkInside(image, recent), 20);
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
            HeroCreatePanel* hero = creation();
            ASSERT_NE(hero, nullptr);
            heroName = hero->getHeroName();
            EXPECT_FALSE(heroName.empty());
            EXPECT_NE(heroName, "拓拔野与姑射");
            expectColourAt(image, enginetest::quarterPointInWorld(hero->getHeroPic()),
                           assetgen::assetColor("bg_juese_05.png"), "the male picture");
            EXPECT_GT(inkInside(image, hero->getHeroNameLabel()), 20);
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
    };
    const ScriptPlayer::ShotWriter check = [&](const std::string& path) {
        checkShot(path);
        return true;
    };
    CCDirector* director = CCDirector::sharedDirector();
    const int64_t last = script.commands.back().frame;
    std::set<int64_t> shotFrames;
    for (const inputscript::Command& command : script.commands) {
        if (command.kind == inputscript::CommandKind::Screenshot) shotFrames.insert(command.frame);
    }
    while (static_cast<int64_t>(director->getTotalFrames()) < last) {
        const int64_t next = static_cast<int64_t>(director->getTotalFrames()) + 1;
        player.deliverUpTo(next);
        harness.setReadBack(shotFrames.count(next) > 0);
        harness.step(kFrame);
        netloop::sleepMs(2);
        player.beforePresent(director->getTotalFrames(), check);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(player.problems(), std::vector<std::string>{});
    for (const char* name : {"logo.png", "login.png", "servers.png", "register.png", "create.png", "story.png"}) {
        EXPECT_TRUE(shots[name]) << name;
    }

    // The game server took the login of the token the account server issued to "newuser".
    const std::vector<std::string> seen = game.commands();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "PlatformLogin");
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), kUser);
    EXPECT_EQ(accounts.tokenOwner(GameInfo::getInstance()->getLoginToken()), kUser);
    // The question was asked once and declined: the creation went out, the story began.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, LangMgr::getInstance()->getText(512));
    EXPECT_TRUE(holds(commands.commands(), "CreateCharacter " + heroName + " 10901"));
    ASSERT_TRUE(game.character(kUser).has_value());
    EXPECT_EQ(game.character(kUser)->name, heroName);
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
    EXPECT_TRUE(game.character(kUser).has_value());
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
    game.addCharacter(kUser, hero);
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
    EXPECT_EQ(game.commands().front(), "PlatformLogin");
    for (const std::string& sent : commands.commands()) EXPECT_EQ(sent.rfind("CreateCharacter", 0), std::string::npos);
}

}  // namespace
