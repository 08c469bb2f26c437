#pragma once
// The road a player walks, in one process: the real delegate and root layer with
// wireGameServices(), the build's bundle, the loopback account server and the scripted game
// server beside it, a settings file of the test's own.  Input goes through the platform view's
// touch entry and the text bridge, as a script's does; a committed input script is played
// frame by frame (playScript) and its screenshots are checked by what the frames show.  The
// whole run's log (client and both servers) must hold no password and no token.
//
// A fixture sets, before RoadTest::SetUp, what the servers start with (`announce`,
// `gameOptions`, `accountLines`) and the passwords the run types (`secrets`).  Header only:
// the end-to-end suites link the game, the loopback servers, the client's script player and
// the GL harness already.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/UIMain.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Socket.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/HeroCreatePanel.h"
#include "Classes/ui/GameLogin/LoginPanel.h"
#include "Classes/ui/GameLogin/ServiceNewLayer.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/network/HttpClient.h"
#include "proj.linux/InputScript.h"
#include "proj.linux/ScriptPlayer.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/account-server/GameScript.h"
#include "tools/gen_game_assets/Art.h"
#include "tools/netdemo/Loopback.h"

namespace roadtest {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr double kFrame = 1.0 / 30;

inline enginetest::Rgba opaque(const assetgen::Rgba& c) {
    return enginetest::Rgba{c.r, c.g, c.b, 255};
}

// The pixel of a design point (the frame is the design size: rows top first).
inline void expectColourAt(const enginetest::Image& image, const engine::CCPoint& at, const assetgen::Rgba& colour,
                           const char* what) {
    SCOPED_TRACE(what);
    enginetest::expectPixelNear(image, static_cast<int>(at.x), kHeight - 1 - static_cast<int>(at.y), opaque(colour),
                                4);
}

// `sprite` is drawn as the asset generator draws `name`: its colour at its quarter point, or,
// for a shape (a glyph, a digit, a frame's or an effect's ring), that shape's colour somewhere
// in its box.
inline void expectDrawnAs(const enginetest::Image& image, engine::CCSprite* sprite, const char* name) {
    const assetgen::Picture* picture = artprobe::shippedPicture(name);
    if (picture == nullptr || artprobe::showsColourAtQuarterPoint(*picture)) {
        // A picture may take another name's colours (colour=NAME in its manifest).
        const assetgen::Rgba colour = assetgen::assetColor(picture != nullptr ? assetgen::colourNameOf(*picture) : name);
        expectColourAt(image, enginetest::quarterPointInWorld(sprite), colour, name);
        return;
    }
    const engine::CCSize size = sprite->getContentSize();
    const engine::CCPoint low = sprite->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCPoint high = sprite->convertToWorldSpace(engine::CCPoint(size.width, size.height));
    EXPECT_TRUE(artprobe::anyNearDesignBox(image, low.x, low.y, high.x, high.y, artprobe::shapeColour(*picture), 12))
        << name;
}

// `sprite` shows the frame `name`, drawn as the asset generator draws it.
inline void expectSpriteShows(const enginetest::Image& image, engine::CCSprite* sprite, const char* name) {
    ASSERT_NE(sprite, nullptr) << name;
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    ASSERT_NE(frame, nullptr) << name;
    EXPECT_TRUE(sprite->isFrameDisplayed(frame)) << name;
    expectDrawnAs(image, sprite, name);
}

// The sprite under `node` that shows the sheet frame `name` is drawn as the asset generator
// draws it.
inline void expectFrameShown(const enginetest::Image& image, engine::CCNode* node, const char* name) {
    ASSERT_NE(node, nullptr) << name;
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    ASSERT_NE(frame, nullptr) << name;
    engine::CCSprite* sprite = enginetest::spriteShowing(node, frame);
    ASSERT_NE(sprite, nullptr) << name;
    expectDrawnAs(image, sprite, name);
}

// Pixels inside the node's box that stand out from the colour just left of it: drawn text.
inline int inkInside(const enginetest::Image& image, engine::CCNode* node) {
    const engine::CCSize size = node->getContentSize();
    const engine::CCPoint low = node->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCPoint high = node->convertToWorldSpace(engine::CCPoint(size.width, size.height));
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
inline engine::CCLabelTTF* labelShowing(engine::CCNode* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) {
        if (text == label->getString()) return label;
    }
    engine::CCArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (engine::CCLabelTTF* found = labelShowing(static_cast<engine::CCNode*>(children->objectAtIndex(i)), text)) {
            return found;
        }
    }
    return nullptr;
}

class RoadTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        engine::CCUserDefault::purgeSharedUserDefault();
        accountloop::Options options;
        for (const accountloop::AccountLine& line : accountLines) options.accounts.push_back(line.account);
        accounts.reset(new accountloop::AccountServer(options));
        // The players' refill clock held still: a road checks figures, however long a loaded
        // machine takes to play it.
        if (!gameOptions.clock) gameOptions.clock = [] { return int64_t{1700000000}; };
        game.reset(new accountloop::GameScript(*accounts, gameOptions));
        for (const accountloop::AccountLine& line : accountLines) {
            if (line.character) game->addCharacter(line.account.name, *line.character);
        }
        accounts->setLogger([this](const std::string& line) { serverLine(line); });
        game->setLogger([this](const std::string& line) { serverLine(line); });
        ASSERT_TRUE(game->start());
        accountloop::ServerEntry local;
        local.id = "1";
        local.name = "本地服";
        local.ip = "127.0.0.1";
        local.port = std::to_string(game->port());
        accounts->setServers({local});
        if (announce) accounts->setAnnouncements({{"开服公告", "欢迎来到本地服"}});
        ASSERT_TRUE(accounts->start());
        accountproto::setBaseUrlOverride(accounts->baseUrl());
        wireGameServices();
        ASSERT_TRUE(harness.begin(kWidth, kHeight));
        // Only the frames a test looks at are read back, and only those rasterise: a road's
        // screens are drawn whole each frame.
        harness.setReadBack(false);
        harness.setRasteriseUnread(false);
        // The client's traffic counts run over the whole process; this case counts from here.
        commandsBefore = commandFramesWritten();
        framesBefore = serverFramesHandedOver();
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        engine::platform::TextInputBridge::install();
    }
    void TearDown() override {
        GameManager::getInstance()->closeSocket();
        engine::platform::TextInputBridge::uninstall();
        harness.end();
        engine::extension::CCHttpClient::shutdown();
        if (game) game->stop();
        if (accounts) accounts->stop();
        accountproto::setBaseUrlOverride("");
        // Nothing secret anywhere in the run's log: the client's and both servers'.
        std::vector<std::string> hidden = secrets;
        for (const std::string& token : tokens) {
            if (!token.empty()) hidden.push_back(token);
        }
        std::vector<std::string> lines = log.lines();
        {
            std::lock_guard<std::mutex> lock(serverMutex);
            lines.insert(lines.end(), serverLines.begin(), serverLines.end());
        }
        for (const std::string& secret : hidden) {
            for (const std::string& line : lines) {
                EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log: " << line;
            }
        }
        engine::CCUserDefault::purgeSharedUserDefault();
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

    // What has not come yet between the client and the servers, "" when they are quiet: an
    // HTTP request not answered and handled, a command the game server has not read and
    // handled, a server frame the client has not received, a received one not dispatched.
    std::string notQuiet() {
        std::string missing;
        const uint64_t http = engine::extension::CCHttpClient::getInstance()->getPendingCount();
        if (http != 0) missing += " " + std::to_string(http) + " HTTP request(s) without a handled reply;";
        const Socket* socket = GameManager::getInstance()->getSocket();
        if (socket != nullptr && socket->connectState() == 0) missing += " the game connection's connect;";
        const accountloop::GameTraffic traffic = game->traffic();
        const uint64_t written = commandFramesWritten() - commandsBefore;
        if (traffic.commandsHandled != written) {
            missing += " the game server handled " + std::to_string(traffic.commandsHandled) + " of the " +
                       std::to_string(written) + " command(s) the client wrote (" +
                       std::to_string(traffic.commandsRead) + " read);";
        }
        const uint64_t received = serverFramesHandedOver() - framesBefore;
        if (received != traffic.framesSent) {
            missing += " the client received " + std::to_string(received) + " of the " +
                       std::to_string(traffic.framesSent) + " frame(s) the game server wrote;";
        }
        const MessageHandler* handler = MessageHandler::existingInstance();
        const size_t queued = handler != nullptr ? handler->queuedCount() : 0;
        if (queued != 0) missing += " " + std::to_string(queued) + " received message(s) not dispatched;";
        return missing;
    }
    // Zero-time frames (game time does not move) until the client and the servers are quiet.
    // The bound, a minute of the wall clock, only catches a reply that never comes.
    void waitQuiet(int64_t frame) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        std::string missing = notQuiet();
        while (!missing.empty()) {
            if (std::chrono::steady_clock::now() > deadline) {
                FAIL() << "before script frame " << frame << ", after a minute:" << missing << runLog();
            }
            harness.step(0);
            netloop::sleepMs(1);
            missing = notQuiet();
        }
    }

    // Plays the script at `path` (read as the client reads --input-script with --frames
    // `frameLimit`) frame by frame as the client does; each screenshot line calls `check` with
    // its path while harness.frame() holds that frame.  Every screenshot line must be reached.
    // Before every frame the client and the servers are let become quiet (waitQuiet): an
    // answer lands on the frame after its command, so the outcome follows the replies, not how
    // fast they came or how fast the frames are drawn.
    void playScript(const std::string& path, int frameLimit, const std::function<void(const std::string&)>& check) {
        inputscript::Script script;
        std::string error;
        ASSERT_TRUE(inputscript::load(path, frameLimit, &script, &error)) << error;
        ASSERT_FALSE(script.commands.empty()) << path;
        std::set<int64_t> shotFrames;
        for (const inputscript::Command& command : script.commands) {
            if (command.kind == inputscript::CommandKind::Screenshot) shotFrames.insert(command.frame);
        }
        const int64_t last = script.commands.back().frame;
        ScriptPlayer player(script, path);
        const ScriptPlayer::ShotWriter shot = [&](const std::string& name) {
            check(name);
            return true;
        };
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        // The script's frames count the timed frames only, not the zero-time ones of a wait.
        int64_t frame = static_cast<int64_t>(director->getTotalFrames());
        while (frame < last) {
            const int64_t next = frame + 1;
            waitQuiet(next);
            if (HasFatalFailure()) return;
            player.deliverUpTo(next);
            harness.setReadBack(shotFrames.count(next) > 0);
            harness.step(kFrame);
            frame = next;
            player.beforePresent(frame, shot);
            if (HasFatalFailure()) return;
        }
        harness.setReadBack(false);
        EXPECT_EQ(player.problems(), std::vector<std::string>{});
        // What the last frames sent has reached the servers before the case looks at them.
        waitQuiet(last + 1);
    }

    UIMain* root() {
        engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
        return scene != nullptr ? dynamic_cast<UIMain*>(scene->getChildByTag(UIMain::kTag)) : nullptr;
    }
    LoginPanel* panel() {
        return root() != nullptr ? dynamic_cast<LoginPanel*>(root()->getChildByTag(UIMain::kTagLogin)) : nullptr;
    }
    HeroCreatePanel* creation() {
        return root() != nullptr ? dynamic_cast<HeroCreatePanel*>(root()->getChildByTag(UIMain::kTagHeroCreate))
                                 : nullptr;
    }
    HelpPage* hub() {
        return root() != nullptr ? dynamic_cast<HelpPage*>(root()->getChildByTag(UIMain::kTagHub)) : nullptr;
    }
    void tap(const engine::CCPoint& at) {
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
    static engine::CCPoint centre(engine::CCNode* node) {
        const engine::CCSize size = node->getContentSize();
        return node->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
    }
    void tapNode(engine::CCNode* node) {
        ASSERT_NE(node, nullptr);
        tap(centre(node));
    }

    // The screens of the road before the game, as their screenshots show them.
    // The logo, 256 points square, at the design centre.
    void checkLogo(const enginetest::Image& image) {
        expectColourAt(image, engine::CCPoint(320 - 128 + 64.5f, 480 + 128 - 64.5f), assetgen::assetColor("logo.png"),
                       "the logo");
    }
    // The login panel with the version, the zone and 本地服 drawn.
    void checkLoginPanel(const enginetest::Image& image) {
        LoginPanel* login = panel();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(std::string(login->getVersionLabel()->getString()), "V" + GameInfo::getInstance()->version);
        EXPECT_EQ(std::string(login->getZoneLabel()->getString()), "1区");
        EXPECT_EQ(std::string(login->getServerNameLabel()->getString()), "本地服");
        expectFrameShown(image, login, "bg_denglu_01.png");
        EXPECT_GT(inkInside(image, login->getServerNameLabel()), 20);
    }
    // The server choice with 本地服 drawn in the recent block.
    void checkServerChoice(const enginetest::Image& image) {
        engine::CCNode* layer = panel() != nullptr ? panel()->getServiceLayer() : nullptr;
        auto* list =
            layer != nullptr ? dynamic_cast<ServiceNewLayer*>(layer->getChildByTag(LoginPanel::kServiceListTag)) : nullptr;
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->getLastestNode(), nullptr);
        EXPECT_TRUE(list->getLastestNode()->isVisible());
        engine::CCLabelTTF* recent = labelShowing(list->getLastestNode(), "本地服");
        ASSERT_NE(recent, nullptr);
        EXPECT_GT(inkInside(image, recent), 20);
    }
    // The creation panel with a random name and the male picture; answers the name.
    std::string checkCreation(const enginetest::Image& image) {
        HeroCreatePanel* hero = creation();
        EXPECT_NE(hero, nullptr);
        if (hero == nullptr) return std::string();
        const std::string name = hero->getHeroName();
        EXPECT_FALSE(name.empty());
        EXPECT_NE(name, "拓拔野与姑射");
        expectColourAt(image, enginetest::quarterPointInWorld(hero->getHeroPic()),
                       assetgen::assetColor("bg_juese_05.png"), "the male picture");
        EXPECT_GT(inkInside(image, hero->getHeroNameLabel()), 20);
        return name;
    }

    // Set by a fixture before SetUp: what the servers start with.
    // The account server serves one announcement (none unless told to).
    bool announce = false;
    accountloop::GameScriptOptions gameOptions;
    std::vector<accountloop::AccountLine> accountLines;
    // The passwords the run types: never in any log line.
    std::vector<std::string> secrets;

    enginetest::LogCapture log;
    enginetest::TempDir settingsDir;
    enginetest::ScopedEnv configHome{"XDG_CONFIG_HOME", settingsDir.path()};
    enginetest::ScopedEnv dataHome{"XDG_DATA_HOME", settingsDir.path()};
    std::unique_ptr<accountloop::AccountServer> accounts;
    std::unique_ptr<accountloop::GameScript> game;
    AppDelegate app;
    enginetest::FrameHarness harness;
    gametest::BoxRecorder boxes;
    std::mutex serverMutex;
    std::vector<std::string> serverLines;
    std::vector<std::string> tokens;
    uint64_t commandsBefore = 0;
    uint64_t framesBefore = 0;
};

}  // namespace roadtest
