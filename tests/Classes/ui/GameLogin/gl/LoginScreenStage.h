#pragma once
// The login panel and its account layers on the toolkit stage with real frames, against the
// loopback account server and, for the game connection, a loopback game server: per test a
// settings file of its own, the protocol's settings and clock, toasts and boxes recorded, and
// a check in TearDown that no secret reached a log line.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/LoginAccountLayer.h"
#include "Classes/ui/GameLogin/LoginPanel.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/ServiceNewCell.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/layers/CCLayer.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/editbox/CCEditBox.h"
#include "extensions/network/HttpClient.h"
#include "tests/Classes/ui/GameLogin/SecretCheck.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/FramePumping.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/uitoolkit/ToolkitStage.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/netdemo/Loopback.h"

namespace logintest {

class LoginScreenStage : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override { setUpLogin(960); }
    void setUpLogin(int height) {
        setUpStage(height);
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCUserDefault::purgeSharedUserDefault();
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/login/login.plist");
        ASSERT_TRUE(ToolkitRegistry::registerCellKind(49, toolkit::loaderOf<ServiceNewCellLoader>,
                                                      toolkit::isA<ServiceNewCell>));
        settings = {{"Channel", "local"}, {"ChannelCode", "0"}, {"Platform", "linux"}};
        accountproto::setSettingReader([this](const std::string& key) {
            auto found = settings.find(key);
            return found == settings.end() ? std::string() : found->second;
        });
        GameInfo* info = GameInfo::getInstance();
        info->version = "0.1.0";
        info->setLoginToken("");
        info->setAccountLoggedIn(false);
        info->setGuideMode(false);
        Singleton<ServerManager>::getInstance()->removeAllServers();
        Singleton<UILoading>::getInstance()->hideLoading();
        server.setLogger([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(serverLogMutex);
            serverLog.push_back(line);
        });
        ASSERT_TRUE(server.start());
        accountproto::setBaseUrlOverride(server.baseUrl());
        engine::extension::CCHttpClient::TransferOverrides overrides;
        overrides.connectTimeoutMs = 5000;
        overrides.totalTimeoutMs = 30000;
        engine::extension::CCHttpClient::getInstance()->setTransferOverrides(overrides);
        // The account controller sends the game login once a connection is up: a set of its
        // own, observing this case's centre, in place of any an earlier case left.
        GameManager::resetForTesting();
        GameManager::getInstance()->createControllers();
        info->setRootNode(scene_);
        // A handler made by an earlier case's connection joined that case's scene and
        // scheduler: it moves to this one's, where a first connection would have put it.
        MessageHandler::reattachForTesting();
    }

    void TearDown() override {
        if (scene_ != nullptr) {
            stepUntil([] { return engine::extension::CCHttpClient::getInstance()->getPendingCount() == 0; });
            scene_->removeAllChildrenWithCleanup(true);
            step();
        }
        // The connection closed and the controllers gone while their centre is still live.
        GameManager::resetForTesting();
        GameInfo::getInstance()->setRootNode(nullptr);
        engine::extension::CCHttpClient::shutdown();
        server.stop();
        logintest::expectNoSecretInLogs(secrets, log.lines(), serverLogMutex, serverLog);
        accountproto::setBaseUrlOverride("");
        accountproto::setSettingReader(nullptr);
        Singleton<ServerManager>::getInstance()->removeAllServers();
        GameInfo::getInstance()->setLoginToken("");
        GameInfo::getInstance()->setAccountLoggedIn(false);
        engine::CCUserDefault::purgeSharedUserDefault();
        uitoolkittest::ToolkitStage::TearDown();
    }

    // Frames until `done` holds; the bound only catches a hang.
    bool stepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames until the HTTP client has nothing pending.
    bool settle() {
        return stepUntil([] { return engine::extension::CCHttpClient::getInstance()->getPendingCount() == 0; });
    }
    bool toasted(const std::string& text) const {
        for (const std::string& t : boxes.toasts()) {
            if (t == text) return true;
        }
        return false;
    }
    std::string lastToast() const { return boxes.toasts().empty() ? std::string() : boxes.toasts().back(); }

    static engine::CCUserDefault* defaults() { return engine::CCUserDefault::sharedUserDefault(); }
    static std::string setting(const char* key) { return defaults()->getStringForKey(key); }
    // Whether the settings file on disk holds `text` (what a flush wrote).
    static bool onDisk(const std::string& text) {
        return enginetest::readFile(engine::CCUserDefault::getSettingsFilePath()).find(text) != std::string::npos;
    }
    static bool loadingShown() { return Singleton<UILoading>::getInstance()->getParent() != nullptr; }

    // A pop-up read from its scene file as the panel reads it, placed at the centre.
    template <class Layer, class Loader>
    Layer* openPopup(const char* file) {
        auto* layer = dynamic_cast<Layer*>(GameHelper::createNodeFromCCB("ccb/", file, Loader::loader(), nullptr,
                                                                         "CommonInfo", CommonInfoLoader::loader()));
        if (layer == nullptr) return nullptr;
        layer->setPosition(engine::CCPoint(320, 480));
        scene_->addChild(layer);
        step();
        return layer;
    }
    // The panel as the root layer places it.
    LoginPanel* openPanel() {
        auto* panel = dynamic_cast<LoginPanel*>(
            GameHelper::createNodeFromCCB("ccb/", "LoginPanel", LoginPanelLoader::loader(), nullptr));
        if (panel == nullptr) return nullptr;
        panel->setPosition(engine::CCPoint(320, 480));
        scene_->addChild(panel, 0, 10);
        step();
        return panel;
    }

    static engine::extension::CCEditBox* box(engine::CCNode* layer, int tag) {
        return dynamic_cast<engine::extension::CCEditBox*>(layer->getChildByTag(tag));
    }
    static void fill(engine::CCNode* layer, const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size(); ++i) {
            if (auto* b = box(layer, 250 + static_cast<int>(i))) b->setText(texts[i].c_str());
        }
    }
    // A tap at the centre of a node on the screen.
    // Taps the node's centre, then runs one frame unless `thenFrame` is false: a reply of the
    // loopback servers can already be handled in that frame, so what holds only while a request
    // is out is checked before it.
    void tapNode(engine::CCNode* node, bool thenFrame = true) {
        const engine::CCSize size = node->getContentSize();
        const engine::CCPoint at = node->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
        tap(at.x, at.y);
        if (thenFrame) step();
    }
    // Taps a frame button: 0 left, 2 right, 3 close.
    void tapButton(CommonInfo* info, int kind, bool thenFrame = true) { tapNode(info->getButton(kind), thenFrame); }

    // Lists `count` open servers "1".."count" on the game server below (the last one holds its
    // port), as a server-list reply would.
    void listServers(int count, const std::string& status = "1") {
        for (int key = 1; key <= count; ++key) {
            auto* entry = new ServerConfig();
            entry->listKey = std::to_string(key);
            entry->id = std::to_string(100 + key);
            entry->name = "server " + std::to_string(key);
            entry->ip = "127.0.0.1";
            entry->port = std::to_string(game.port());
            entry->status = status;
            Singleton<ServerManager>::getInstance()->addServer(entry);
            entry->release();
        }
    }
    // The account of the next game login the client sends, or "" when it does not connect.
    std::string connectedAccount() {
        std::unique_ptr<netloop::Peer> peer = gametest::acceptPumping(harness_, game);
        if (!peer) return std::string();
        std::string body;
        if (!gametest::readFramePumping(harness_, *peer, &body)) return std::string();
        const std::string key = "\"Account\":\"";
        const size_t at = body.find(key);
        if (at == std::string::npos) return std::string();
        const size_t end = body.find('"', at + key.size());
        return body.substr(at + key.size(), end - at - key.size());
    }

    enginetest::TempDir config;
    enginetest::ScopedEnv configHome{"XDG_CONFIG_HOME", config.path()};
    // The writable folder (the guest recovery picture) is this test's own.
    enginetest::TempDir data;
    enginetest::ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
    enginetest::ScopedEnv timeZone{"TZ", "UTC"};
    uitoolkittest::ScopedToolkitRegistry registry;
    enginetest::LogCapture log;
    gametest::BoxRecorder boxes;
    std::map<std::string, std::string> settings;
    // "hero" and a guest account made on another run.
    accountloop::AccountServer server{accountloop::Options{{}, {}, {{"hero", "pass1234"}, {"guest0001", "gpass99"}}}};
    netloop::FakeGameServer game;
    std::mutex serverLogMutex;
    std::vector<std::string> serverLog;
    // Texts that must appear in no log line, the client's or the server's.
    std::vector<std::string> secrets;
};

}  // namespace logintest
