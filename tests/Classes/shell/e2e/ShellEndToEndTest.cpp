// The whole client in one process against the loopback game server: the real delegate and
// wiring, the build's bundle, frames stepped under a manual clock.  Time moves only by
// explicit 1/30-s steps; network waits pump frames with a zero step.  Beside it, the client
// program itself, headless, and what its screenshots show.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/UIMain.h"
#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/LoginPanel.h"
#include "audio/SimpleAudioEngine.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tests/Classes/shell/ShutdownWatch.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/PngReader.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/FramePumping.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tools/gen_game_assets/Art.h"
#include "tools/netdemo/Loopback.h"

namespace {

using namespace engine;

constexpr int kFrameWidth = 768;
constexpr int kFrameHeight = 1024;
constexpr int kGeneralError = 1001;
constexpr int kKickedOff = 1005;

// The number the server gives a reply of `name`.
int replyNumber(const char* name) {
    size_t count = 0;
    const GoogleProtoTypeEntry* entries = googleProtoTypeEntries(&count);
    for (size_t i = 0; i < count; ++i) {
        if (strcmp(entries[i].name, name) == 0) return entries[i].number;
    }
    ADD_FAILURE() << "no reply " << name;
    return -1;
}

enginetest::Rgba opaque(const assetgen::Rgba& c) {
    return enginetest::Rgba{c.r, c.g, c.b, 255};
}

bool near(const enginetest::Rgba& p, const assetgen::Rgba& c, int tolerance = 3) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

// Design points of the 640 x 960 area to pixels of a 768 x 1024 frame (rows top first):
// show-all at 1024 / 960, centred.
struct FramePoint {
    int x;
    int y;
};
FramePoint toFrame(const CCPoint& design) {
    const double scale = static_cast<double>(kFrameHeight) / 960.0;
    const double left = (kFrameWidth - 640.0 * scale) / 2.0;
    return FramePoint{static_cast<int>(left + design.x * scale),
                      static_cast<int>(kFrameHeight - design.y * scale)};
}

// The logo (256 points square) sits at the design centre; its quarter point is (w / 4, h / 4)
// from its top left.
FramePoint logoQuarter() {
    return toFrame(CCPoint(320.0f - 128.0f + 64.5f, 480.0f + 128.0f - 64.5f));
}

// The colours an "edge.png" tile shows: its fill, its border, their complements and the
// caption's colour, and where the scaled tile's filtering meets two of them, a mix of the two.
bool isEdgePixel(const enginetest::Rgba& p) {
    const assetgen::Rgba fill = assetgen::assetColor("edge.png");
    const assetgen::Rgba border = assetgen::borderColor("edge.png");
    const assetgen::Rgba colours[] = {fill, border, assetgen::complementOf(fill),
                                      assetgen::complementOf(border), assetgen::captionColor(fill)};
    for (const assetgen::Rgba& a : colours) {
        for (const assetgen::Rgba& b : colours) {
            // The mix a + t (b - a) nearest to p.
            const double d[3] = {double(b.r - a.r), double(b.g - a.g), double(b.b - a.b)};
            const double o[3] = {double(p.r - a.r), double(p.g - a.g), double(p.b - a.b)};
            const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            const double t =
                dd > 0 ? std::clamp((o[0] * d[0] + o[1] * d[1] + o[2] * d[2]) / dd, 0.0, 1.0) : 0.0;
            if (std::abs(o[0] - t * d[0]) <= 3 && std::abs(o[1] - t * d[1]) <= 3 &&
                std::abs(o[2] - t * d[2]) <= 3) {
                return true;
            }
        }
    }
    return false;
}

bool holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string bytesOf(const google::protobuf::MessageLite& message) {
    std::string bytes;
    EXPECT_TRUE(q7proto::serialize(message, &bytes));
    return bytes;
}

class ShellEndToEnd : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        // No account server here: the server list ends without a transfer.
        accountproto::setSettingReader([](const std::string&) { return std::string(); });
        // A connect to the full server must not give up on the wall clock while the frames
        // step through its 30-s check, however slow the machine.
        NetConfig config;
        config.connectTimeoutMs = 10 * 60 * 1000;
        watch = std::make_unique<shelltest::ShutdownWatch>(config);
        wireGameServices();
        // No design size: the delegate sets it.
        ASSERT_TRUE(harness.begin(kFrameWidth, kFrameHeight));
        // Only the frames whose pixels are checked are read back (checkedFrame below).
        harness.setReadBack(false);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    void TearDown() override {
        GameManager::getInstance()->closeSocket();
        harness.end();
        watch.reset();
        accountproto::setSettingReader(nullptr);
        GLTest::TearDown();
    }

    // One 1/30-s frame.
    void frame() {
        harness.step(1.0 / 30);
        seconds += 1.0 / 30;
    }
    // One 1/30-s frame whose pixels harness.frame() then holds.
    void checkedFrame() {
        harness.setReadBack(true);
        frame();
        harness.setReadBack(false);
    }
    // Frames of 1/30 s until `seconds` reaches `until`.
    void runUntil(double until) {
        while (seconds + 1e-9 < until) frame();
    }
    // The same frames, the last one read back.
    void runUntilReading(double until) {
        while (seconds + 1.0 / 30 + 1e-9 < until) frame();
        if (seconds + 1e-9 < until) checkedFrame();
    }
    // Idle time where nothing under test happens, in whole-second frames (fewer frames for
    // the same clock).
    void idleUntil(double until) {
        while (seconds + 1.0 + 1e-9 < until) {
            harness.step(1.0);
            seconds += 1.0;
        }
        runUntil(until);
    }
    bool pumpUntil(const std::function<bool()>& done) { return gametest::pumpUntil(harness, done); }
    bool readFrame(netloop::Peer& peer, std::string* body) {
        return gametest::readFramePumping(harness, peer, body);
    }
    std::unique_ptr<netloop::Peer> acceptPumping(netloop::FakeGameServer& server) {
        return gametest::acceptPumping(harness, server);
    }
    UIMain* root() {
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        return scene != nullptr ? dynamic_cast<UIMain*>(scene->getChildByTag(UIMain::kTag)) : nullptr;
    }
    // The start button once the run's account-server login has happened: the saved account,
    // the run's token and a chosen server.  This run has no account server, so no list: the
    // chosen key names no listed server and the connection takes the default address.
    static void pressStart(LoginPanel* login) {
        CCUserDefault::sharedUserDefault()->setStringForKey("username", "acc");
        CCUserDefault::sharedUserDefault()->setStringForKey("s1", "9");
        GameInfo::getInstance()->setLoginToken("tok");
        GameInfo::getInstance()->setLoginTokenAccount("acc");
        GameInfo::getInstance()->setAccountLoggedIn(true);
        login->onStartGame(nullptr);
    }
    int loginScreens() {
        int count = 0;
        CCArray* children = root()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            count += static_cast<CCNode*>(children->objectAtIndex(i))->getTag() == UIMain::kTagLogin;
        }
        return count;
    }

    AppDelegate app;
    enginetest::FrameHarness harness;
    std::unique_ptr<shelltest::ShutdownWatch> watch;
    double seconds = 0;
};

TEST_F(ShellEndToEnd, FromTheLogoToTheLoginAndTheGameServerAndOut) {
    enginetest::LogCapture log;
    gametest::BoxRecorder boxes;

    // 1. The first frame: the logo on white, the bars' tiles.
    checkedFrame();
    {
        const enginetest::Image& image = harness.frame();
        const FramePoint logo = logoQuarter();
        enginetest::expectPixelNear(image, logo.x, logo.y, opaque(assetgen::assetColor("logo.png")), 3);
        const FramePoint away = toFrame(CCPoint(100, 100));
        enginetest::expectPixelNear(image, away.x, away.y, enginetest::Rgba{255, 255, 255, 255});
        EXPECT_TRUE(isEdgePixel(image.at(20, 512)));
    }
    EXPECT_EQ(log.count("开始初始化!"), 0u);

    // 2. At 1.0 s the whole load runs in one frame.
    while (log.count("开始初始化!") == 0 && seconds < 1.2) frame();
    EXPECT_GE(seconds, 1.0 - 1e-6);
    EXPECT_LE(seconds, 1.1 + 1e-6);  // the hold starts on the frame after the first
    EXPECT_EQ(log.count("成功读取所有配置文件"), 1u);
    EXPECT_EQ(log.count("config: cannot open"), 0u);
    for (int id : {256, 426, 431, 519, 583}) EXPECT_NE(LangMgr::getInstance()->getString(id), nullptr) << id;
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("isEgist"));
    ASSERT_NE(GameManager::getInstance()->getConfigHelper(), nullptr);
    EXPECT_EQ(GameManager::getInstance()->getConfigHelper()->openedFiles().size(), 38u);
    UILoadingTouchLayer* blocker = Singleton<UILoadingOfLocal>::getInstance()->getLayer();
    ASSERT_NE(blocker, nullptr);  // it was shown for the load
    EXPECT_FALSE(blocker->isVisible());  // and hidden after it

    // 3. The fade, then the login screen just after 2.5 s.
    runUntilReading(1.75);
    {
        const FramePoint logo = logoQuarter();
        const enginetest::Rgba p = harness.frame().at(logo.x, logo.y);
        const assetgen::Rgba c = assetgen::assetColor("logo.png");
        EXPECT_GT(p.r + p.g + p.b, c.r + c.g + c.b + 9);
        EXPECT_LT(p.r + p.g + p.b, 3 * 255 - 9);
    }
    while (root()->getChildByTag(UIMain::kTagLogin) == nullptr && seconds < 2.8) frame();
    EXPECT_GT(seconds, 2.5);
    EXPECT_LT(seconds, 2.65);
    auto* login = dynamic_cast<LoginPanel*>(root()->getChildByTag(UIMain::kTagLogin));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getPosition().x, 320);
    EXPECT_EQ(login->getPosition().y, 480);
    checkedFrame();
    {
        CCSpriteFrame* bg = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_denglu_01.png");
        ASSERT_NE(bg, nullptr);
        CCSprite* sprite = enginetest::spriteShowing(login, bg);
        ASSERT_NE(sprite, nullptr);
        const FramePoint at = toFrame(enginetest::quarterPointInWorld(sprite));
        enginetest::expectPixelNear(harness.frame(), at.x, at.y, opaque(assetgen::assetColor("bg_denglu_01.png")), 3);
    }
    EXPECT_TRUE(audio::SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    EXPECT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("npc10001_b.png"), nullptr);
    EXPECT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("mon11270_b.png"), nullptr);
    EXPECT_EQ(Singleton<UILoading>::getInstance()->getParent(), nullptr);
    EXPECT_EQ(log.count("LoginPanel shown"), 1u);

    // 4. The start button with a logged-in account: the plain login, then a server error.
    netloop::FakeGameServer server;
    GameInfo::getInstance()->setDefaultServerAddress("127.0.0.1");
    GameInfo::getInstance()->setDefaultServerPort(server.port());
    pressStart(login);
    std::unique_ptr<netloop::Peer> peer = acceptPumping(server);
    ASSERT_TRUE(peer);
    std::string body;
    ASSERT_TRUE(readFrame(*peer, &body));
    const std::string version = GameCfg::getInstance()->getValue("Version");
    const std::string platform = GameCfg::getInstance()->getValue("Platform");
    EXPECT_FALSE(version.empty());
    EXPECT_NE(body.find("\"Command\":\"PlatformLogin\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Account\":\"acc\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Version\":\"" + version + "\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Platform\":\"" + platform + "\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"DeviceId\":\"\""), std::string::npos) << body;
    EXPECT_EQ(body.find("Reconnect"), std::string::npos) << body;
    Q7::Protocol::GeneralError error;
    error.set_error(static_cast<Q7::Protocol::ProtoError>(0));
    error.set_message("hello");
    ASSERT_TRUE(peer->send(netloop::serverFrame(kGeneralError, 0, bytesOf(error))));
    EXPECT_TRUE(pumpUntil([&] { return holds(boxes.toasts(), "hello"); }));

    // 5. The server closes: the client reconnects with the reconnect form.
    GameInfo::getInstance()->setLoginSent(false);
    peer->closeFin();
    std::unique_ptr<netloop::Peer> second = acceptPumping(server);
    ASSERT_TRUE(second);
    ASSERT_TRUE(readFrame(*second, &body));
    EXPECT_NE(body.find("\"Reconnect\":\"1\""), std::string::npos) << body;
    EXPECT_TRUE(GameInfo::getInstance()->isLoginSent());

    // 6. Two ordinary commands the server never answers: the first wait's time-out tells the
    // player, the second reconnects silently with both marks cleared, in the reconnect form.
    const char* const kPlainToast = "您当前的网络不稳定，请稍后重试操作";
    const char* const kConnectingToast = "暂时无法回到仙界，重试中";
    auto toastsOf = [&](const char* text) {
        size_t n = 0;
        for (const std::string& t : boxes.toasts()) n += t == text;
        return n;
    };
    UILoading* indicator = Singleton<UILoading>::getInstance();
    GameInfo* info = GameInfo::getInstance();
    // A reply ends the connecting wait first.
    ASSERT_TRUE(second->send(netloop::serverFrame(replyNumber("ItemGet"), 0, "")));
    EXPECT_TRUE(pumpUntil([&] { return indicator->getParent() == nullptr; }));
    GameManager::getInstance()->sendCommand("GetMyCollections", false);
    ASSERT_TRUE(readFrame(*second, &body));
    EXPECT_NE(body.find("GetMyCollections"), std::string::npos) << body;
    const double firstWait = seconds;
    runUntil(firstWait + 4.2);
    EXPECT_EQ(toastsOf(kPlainToast), 1u);
    EXPECT_EQ(indicator->getParent(), nullptr);
    info->setAnotherOnlineFatal(true);
    const size_t reconnects = log.count("自动重连服务器");  // the one after the close above
    GameManager::getInstance()->sendCommand("GetMyCollections", false);
    const double secondWait = seconds;
    while (log.count("自动重连服务器") == reconnects && seconds < secondWait + 4.5) frame();
    ASSERT_EQ(log.count("自动重连服务器"), reconnects + 1);
    const double reconnectAt = seconds;
    EXPECT_FALSE(info->isLoginSent());
    EXPECT_FALSE(info->isAnotherOnlineFatal());
    runUntil(secondWait + 8.2);
    EXPECT_EQ(toastsOf(kPlainToast), 1u);
    std::unique_ptr<netloop::Peer> third = acceptPumping(server);
    ASSERT_TRUE(third);
    std::string reconnectLogin;
    std::string seen;
    for (int i = 0; i < 3 && reconnectLogin.empty(); ++i) {
        if (!readFrame(*third, &body)) break;
        seen += body + "\n";
        if (body.find("PlatformLogin") != std::string::npos) reconnectLogin = body;
    }
    EXPECT_NE(reconnectLogin.find("\"Reconnect\":\"1\""), std::string::npos) << seen;

    // 7. A server whose backlog is full: one 8-s step ends the connecting wait with its toast
    // and the count at 0.  The connect check comes 30 s later (a scheduler timer counts from
    // the frame after the one that scheduled it, here the 8-s step).  An ordinary command 3 s
    // before it shows the indicator; the check hides it, so the command's own time-out a
    // second after the check says nothing.
    // The reconnect's own check (30 s, then once more a second later while connected) ends
    // first: a connect while it runs keeps its timer rather than starting a new one.
    idleUntil(reconnectAt + 32.0);
    netloop::FakeGameServer::Options full;
    full.fullBacklog = true;
    netloop::FakeGameServer blocked(full);
    info->setDefaultServerPort(blocked.port());
    const double connectAt = seconds;
    GameManager::getInstance()->connect("acc", "tok");
    harness.step(8.0);
    seconds += 8.0;
    EXPECT_EQ(toastsOf(kConnectingToast), 1u);
    EXPECT_EQ(indicator->m_nTimeoutCount, 0);
    const double checkAt = connectAt + 8.0 + 30.0;
    idleUntil(checkAt - 3.0);
    GameManager::getInstance()->sendCommand("GetMyCollections", false);
    EXPECT_NE(indicator->getParent(), nullptr);
    runUntil(checkAt - 0.2);
    EXPECT_NE(indicator->getParent(), nullptr);
    runUntil(checkAt + 0.2);
    EXPECT_EQ(indicator->getParent(), nullptr);
    runUntil(checkAt + 1.3);
    EXPECT_EQ(toastsOf(kPlainToast), 1u);

    // Back to the answering server for the rest.
    info->setDefaultServerPort(server.port());
    pressStart(login);
    std::unique_ptr<netloop::Peer> fourth = acceptPumping(server);
    ASSERT_TRUE(fourth);
    ASSERT_TRUE(readFrame(*fourth, &body));

    // 8. Kicked off: the box with the server's text, the connection closed, the login screen
    // still the only one, and no "uiLoadOK".
    modeltest::NotificationRecorder loadOk({"uiLoadOK"});
    Q7::Protocol::KickedOff kicked;
    kicked.set_message("bye");
    ASSERT_TRUE(fourth->send(netloop::serverFrame(kKickedOff, 0, bytesOf(kicked))));
    EXPECT_TRUE(pumpUntil([&] { return holds(boxes.boxTexts(), "bye"); }));
    EXPECT_TRUE(pumpUntil([] { return !GameManager::getInstance()->isConnected(); }));
    EXPECT_EQ(loginScreens(), 1);
    EXPECT_TRUE(loadOk.entries().empty());

    // 9. "uiQuit" without a text, once the login screen has gone, ends the program through the
    // quit path: a live connection is closed and joined before the purge, and the director
    // goes.  (Over the login screen the quit stops after closing the connection.)
    pressStart(login);
    std::unique_ptr<netloop::Peer> fifth = acceptPumping(server);
    ASSERT_TRUE(fifth);
    ASSERT_TRUE(readFrame(*fifth, &body));
    root()->removeChildByTag(UIMain::kTagLogin, true);
    shelltest::ShutdownWatch::forgetEndedReaders();  // the earlier connections' readers
    EXPECT_FALSE(shelltest::ShutdownWatch::readerHasEnded());
    CCNotificationCenter::sharedNotificationCenter()->postNotification("uiQuit");
    EXPECT_EQ(GameManager::getInstance()->getSocket(), nullptr);
    harness.step(1.0 / 30);
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    EXPECT_TRUE(shelltest::ShutdownWatch::purgeHasRun());
    EXPECT_TRUE(shelltest::ShutdownWatch::readerEndedAtPurge());
    EXPECT_TRUE(shelltest::ShutdownWatch::socketGoneAtPurge());
}

// ---- The client program ----

struct ClientRun {
    int status = -1;
    std::string output;
};

// Runs the client in its own process, headless, with this sandbox's HOME (and `environment`,
// "NAME=VALUE" words, on top).
ClientRun runClient(const std::string& arguments, const std::string& environment = "") {
    enginetest::TempDir dir;
    const std::string out = dir.file("out.txt");
    const std::string command = "env -u DISPLAY ALSOFT_DRIVERS=null " + environment + " " +
                                std::string(ENGINE_CLIENT_PATH) + " " + arguments + " >" + out + " 2>&1";
    const int status = system(command.c_str());
    ClientRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = enginetest::readFile(out);
    return run;
}

enginetest::Rgba pngAt(const enginetest::PngImage& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * image.channels];
    return enginetest::Rgba{p[0], p[1], p[2], 255};
}

TEST(ShellClientRun, TwentyFramesShowTheLogoOnWhite) {
    enginetest::TempDir dir;
    const std::string shot = dir.file("logo.png");
    const ClientRun run = runClient("--headless --fixed-step --size 768x1024 --frames 20 --screenshot " + shot);
    ASSERT_EQ(run.status, 0) << run.output;
    enginetest::PngImage image;
    ASSERT_TRUE(enginetest::readPng(shot, &image));
    const FramePoint logo = logoQuarter();
    EXPECT_TRUE(near(pngAt(image, logo.x, logo.y), assetgen::assetColor("logo.png")));
    const FramePoint away = toFrame(CCPoint(100, 100));
    EXPECT_TRUE(near(pngAt(image, away.x, away.y), assetgen::Rgba{255, 255, 255, 255}));
    EXPECT_NE(run.output.find("Main UI has created!"), std::string::npos);
    EXPECT_EQ(run.output.find("开始初始化!"), std::string::npos);
}

TEST(ShellClientRun, FortyFiveFramesLoadEverything) {
    const ClientRun run = runClient("--headless --fixed-step --frames 45");
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t start = run.output.find("开始初始化!");
    ASSERT_NE(start, std::string::npos);
    EXPECT_NE(run.output.find("成功读取所有配置文件", start), std::string::npos);
    EXPECT_EQ(run.output.find("config: cannot open"), std::string::npos);
}

// The writable folder joins the search paths, ahead of the bundle, only after the start-up
// has read "game.cfg": a copy there is never read, while its language file does replace the
// bundle's (here a broken one, which the load names).
TEST(ShellClientRun, TheWritableFolderReplacesTheLanguageFileButNeverGameCfg) {
    enginetest::TempDir data;
    const std::string writable = data.file("game-client");
    ASSERT_EQ(mkdir(writable.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((writable + "/lang").c_str(), 0700), 0);
    ASSERT_TRUE(enginetest::writeFile(writable + "/game.cfg", "Version=9.9.9\nLangFile=nowhere.xml\n"));
    ASSERT_TRUE(enginetest::writeFile(writable + "/lang/zh.xml", "<texts><t key=\"1\">broken"));
    const ClientRun run = runClient("--headless --fixed-step --frames 45", "XDG_DATA_HOME=" + data.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("成功读取所有配置文件"), std::string::npos);
    EXPECT_NE(run.output.find("lang: the language file is not well-formed XML"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("nowhere.xml"), std::string::npos);
}

// The points come from reading "ccb/LoginPanel.ccbi" in this process at the client's size
// (the sheets need a context).
using ShellClientRunGL = enginetest::GLTest;

TEST_F(ShellClientRunGL, AHundredFramesShowTheLoginScreensPictures) {
    enginetest::TempDir dir;
    const std::string shot = dir.file("login.png");
    const ClientRun run = runClient("--headless --fixed-step --size 768x1024 --frames 100 --screenshot " + shot);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("LoginPanel shown"), std::string::npos);
    enginetest::PngImage image;
    ASSERT_TRUE(enginetest::readPng(shot, &image));

    enginetest::ensurePool();
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(kFrameWidth, kFrameHeight, 640, 960));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    library->registerCCNodeLoader("LoginPanel", CCLayerLoader::loader());
    CCBReader* reader = new CCBReader(library);
    CCNode* panel = reader->readNodeGraphFromFile("ccb/LoginPanel.ccbi", nullptr);
    reader->release();
    ASSERT_NE(panel, nullptr);
    panel->setPosition(CCPoint(320, 480));
    for (const char* name : {"bg_denglu_01.png", "ft_denglu_01.png", "bt_normal_kaishi.png"}) {
        SCOPED_TRACE(name);
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        CCSprite* sprite = enginetest::spriteShowing(panel, frame);
        ASSERT_NE(sprite, nullptr);
        const FramePoint at = toFrame(enginetest::quarterPointInWorld(sprite));
        EXPECT_TRUE(near(pngAt(image, at.x, at.y), assetgen::assetColor(name), 4))
            << at.x << "," << at.y;
    }
}

}  // namespace
