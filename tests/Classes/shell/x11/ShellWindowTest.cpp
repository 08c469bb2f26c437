// The client's root layer in a real X11 window under Xvfb: the login panel takes an
// XTest click on its start button, and the window manager's close request ends the run
// through the one quit path (the game connection closed before the director's purge).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/RootScreens.h"
#include "Classes/UIMain.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/EAGLView.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/shell/ShutdownWatch.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/TestSupport.h"
#include "tools/netdemo/Loopback.h"
// Last: it brings Xlib, whose macros (None, Bool, Status) must not meet the headers above.
#include "tests/support/X11WindowFixture.h"

using namespace engine;

namespace {

int g_quitCalls = 0;

void countedQuit() {
    ++g_quitCalls;
    AppDelegate::quitGame();
}

class ShellWindow : public enginetest::X11WindowTest {
protected:
    void SetUp() override {
        // No account server here: the server list ends without a transfer.
        accountproto::setSettingReader([](const std::string&) { return std::string(); });
        watch = std::make_unique<shelltest::ShutdownWatch>();
        openWindow(640, 960, "shell_x11_tests");
    }
    void TearDown() override {
        CCDirectorCaller::setEndRequestHook(nullptr);
        X11WindowTest::TearDown();
        RootScreens::clearAll();
        watch.reset();
        accountproto::setSettingReader(nullptr);
    }

    AppDelegate app;
    std::unique_ptr<shelltest::ShutdownWatch> watch;
};

TEST_F(ShellWindow, AClickOnStartThenTheCloseRequestQuitsOnceThroughThePurge) {
    g_quitCalls = 0;
    netloop::FakeGameServer server;
    // The run's account-server login has happened (saved account, token, a chosen server): the
    // start button connects.  No account server here, so no list: the chosen key names no
    // listed server and the connection takes the default address.
    CCUserDefault::sharedUserDefault()->setStringForKey("username", "acc");
    CCUserDefault::sharedUserDefault()->setStringForKey("s1", "9");
    GameInfo::getInstance()->setLoginToken("tok");
    GameInfo::getInstance()->setLoginTokenAccount("acc");
    GameInfo::getInstance()->setAccountLoggedIn(true);
    GameInfo::getInstance()->setDefaultServerAddress("127.0.0.1");
    GameInfo::getInstance()->setDefaultServerPort(server.port());
    wireGameServices();
    CCDirectorCaller::setEndRequestHook(&countedQuit);
    CCDirectorCaller::setWaitHook([](int64_t deadline) {
        if (EAGLView* shared = EAGLView::sharedEGLView()) shared->waitForEvents(deadline);
    });

    enginetest::LogCapture log;
    enum class Stage { WaitingForLogin, Clicked, Connecting, Closing };
    Stage stage = Stage::WaitingForLogin;
    double loginShownAt = -1;
    std::unique_ptr<netloop::Peer> peer;
    std::chrono::steady_clock::time_point started;
    CCDirectorCaller::setAfterFrameHook([&]() {
        CCDirector* director = CCDirector::sharedDirector();
        if (director->isPurgePending()) return;
        CCScene* scene = director->getRunningScene();
        UIMain* root = scene != nullptr ? dynamic_cast<UIMain*>(scene->getChildByTag(UIMain::kTag)) : nullptr;
        CCNode* login = root != nullptr ? root->getChildByTag(UIMain::kTagLogin) : nullptr;
        if (stage == Stage::WaitingForLogin && login != nullptr) {
            loginShownAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bt_normal_kaishi.png");
            CCSprite* start = frame != nullptr ? enginetest::spriteShowing(login, frame) : nullptr;
            if (start == nullptr) {
                ADD_FAILURE() << "no start button";
                director->end();
                return;
            }
            const CCSize size = start->getContentSize();
            const CCPoint centre = start->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
            // Design points are window pixels here (640 x 960 at scale 1), rows from the top.
            CCEGLView* view = CCEGLView::sharedOpenGLView();
            click(static_cast<int>(view->getViewPortRect().origin.x + centre.x * view->getScaleX()),
                  static_cast<int>(960 - centre.y * view->getScaleY()));
            stage = Stage::Clicked;
        } else if (stage == Stage::Clicked && log.count("启动游戏!") > 0) {
            // The click reached the start button, which opens the game connection the quit
            // path closes.
            stage = Stage::Connecting;
        } else if (stage == Stage::Connecting && (peer = server.accept(1)) != nullptr) {
            EXPECT_EQ(g_quitCalls, 0);
            EXPECT_NE(GameManager::getInstance()->getSocket(), nullptr);
            sendCloseRequest();
            stage = Stage::Closing;
        }
        if (director->getTotalFrames() > 900) {
            ADD_FAILURE() << "the run did not end";
            director->end();
        }
    });

    started = std::chrono::steady_clock::now();
    EXPECT_EQ(app.run(), 0);
    EXPECT_GT(loginShownAt, 2.0);
    EXPECT_EQ(stage, Stage::Closing);
    EXPECT_EQ(log.count("启动游戏!"), 1u);
    EXPECT_EQ(g_quitCalls, 1);
    EXPECT_EQ(log.count("quit: closing the game connection"), 1u);
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    EXPECT_TRUE(shelltest::ShutdownWatch::purgeHasRun());
    EXPECT_TRUE(shelltest::ShutdownWatch::socketGoneAtPurge());
    EXPECT_TRUE(shelltest::ShutdownWatch::readerEndedAtPurge());
}

}  // namespace
