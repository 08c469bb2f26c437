#pragma once
// What the login tests share: per test a settings file of their own, the protocol's settings
// and clock, the loopback account server and the HTTP client with short time-outs, frames
// (the scheduler's step and the pool drain) and a check that no secret reached a log line.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/UILoading.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/Validation.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCUserDefault.h"
#include "extensions/network/HttpClient.h"
#include "tests/Classes/ui/GameLogin/SecretCheck.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tools/account-server/AccountLoopback.h"

namespace logintest {

// 2026-01-02 03:04:05 UTC: the clock of every login test (TZ=UTC), shift (5 mod 7) + 3 = 8.
inline time_t fixedLoginClock() {
    struct tm at = {};
    at.tm_year = 2026 - 1900;
    at.tm_mon = 0;
    at.tm_mday = 2;
    at.tm_hour = 3;
    at.tm_min = 4;
    at.tm_sec = 5;
    return timegm(&at);
}
constexpr char kFixedTimestamp[] = "20260102030405";

// JSON nested `depth` levels deep: arrays "[[[…]]]", or objects {"a":{"a":…1…}}.
inline std::string nestedArrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}
inline std::string nestedObjects(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}
// The JSON array "[" + elements + "]" with blanks before its "]" up to `size` bytes.
inline std::string arrayOfSize(const std::string& elements, size_t size) {
    const std::string text = "[" + elements;
    return text + std::string(size > text.size() + 1 ? size - text.size() - 1 : 0, ' ') + "]";
}

// Whether the loading indicator is up: it is on the running scene.
inline bool loadingShown() {
    return Singleton<UILoading>::getInstance()->getParent() != nullptr;
}

// A screen that receives login and registration replies.
class ReplyCatcher : public engine::CCObject {
public:
    void onReply(engine::CCObject* object) {
        auto* text = dynamic_cast<engine::CCString*>(object);
        replies.push_back(text != nullptr ? text->getCString() : "(not a string)");
    }
    std::vector<std::string> replies;
};

// One frame of the director's loop: the scheduler's step, then the pool drain.
inline void loginFrame() {
    engine::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
    enginetest::drainPool();
}

// Steps frames until `done` holds.  What it waits for comes from the HTTP worker after however
// long the machine's load makes it: the minute's bound only catches what never comes.
inline bool stepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        loginFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Steps frames until the HTTP client has nothing pending.
inline bool settleClient() {
    return stepUntil([] { return engine::extension::CCHttpClient::getInstance()->getPendingCount() == 0; });
}

class LoginFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tzset();
        engine::CCUserDefault::purgeSharedUserDefault();
        enginetest::ensurePool();
        settings = {{"Channel", "local"}, {"ChannelCode", "0"}, {"Platform", "linux"}};
        accountproto::setSettingReader([this](const std::string& key) {
            auto found = settings.find(key);
            return found == settings.end() ? std::string() : found->second;
        });
        accountproto::setClock(fixedLoginClock);
        GameInfo::getInstance()->version = "0.1.0";
        GameInfo::getInstance()->setLoginToken("");
        GameInfo::getInstance()->setLoginTime("");
        Singleton<ServerManager>::getInstance()->removeAllServers();
        Singleton<ServerManager>::getInstance()->setRequestObserver(nullptr);
        Singleton<UILoading>::getInstance()->hideLoading();
        server.setLogger([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(serverLogMutex);
            serverLog.push_back(line);
        });
        ASSERT_TRUE(server.start());
        accountproto::setBaseUrlOverride(server.baseUrl());
        engine::extension::CCHttpClient::TransferOverrides overrides;
        overrides.connectTimeoutMs = 1000;
        overrides.totalTimeoutMs = 2000;
        engine::extension::CCHttpClient::getInstance()->setTransferOverrides(overrides);
    }

    void TearDown() override {
        settleClient();
        engine::extension::CCHttpClient::shutdown();
        server.stop();
        logintest::expectNoSecretInLogs(secrets, log.lines(), serverLogMutex, serverLog);
        accountproto::setBaseUrlOverride("");
        accountproto::setSettingReader(nullptr);
        accountproto::setClock(nullptr);
        Singleton<ServerManager>::getInstance()->removeAllServers();
        enginetest::drainPool();
        engine::CCUserDefault::purgeSharedUserDefault();
    }

    // Starts a login or registration for `catcher` and steps until the screen has its answer.
    bool answerOf(int kind, const std::string& name, const std::string& password, ReplyCatcher* catcher) {
        const size_t before = catcher->replies.size();
        Validation* validation = Validation::create();
        validation->setRespone(catcher, callfuncO_selector(ReplyCatcher::onReply));
        validation->sendRequest(kind, name, password);
        return stepUntil([&] { return catcher->replies.size() > before; });
    }

    // The scrambled form of a password at the fixed clock.
    static std::string scrambledAtFixedClock(const std::string& password) {
        return accountproto::scramblePassword(password, accountproto::shiftForTimestamp(kFixedTimestamp));
    }

    // The loading indicator goes on the running scene; first, so it ends after everything else.
    enginetest::RunningScene running;
    std::map<std::string, std::string> settings;
    enginetest::TempDir configDir;
    enginetest::ScopedEnv configHome{"XDG_CONFIG_HOME", configDir.path()};
    enginetest::ScopedEnv timeZone{"TZ", "UTC"};
    enginetest::LogCapture log;
    accountloop::AccountServer server{accountloop::Options{{}, {}, {{"hero", "pass1234"}}}};
    std::mutex serverLogMutex;
    std::vector<std::string> serverLog;
    // Texts that must appear in no log line, the client's or the server's.
    std::vector<std::string> secrets;
};

}  // namespace logintest
