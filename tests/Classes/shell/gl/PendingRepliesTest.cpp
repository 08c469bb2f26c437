// What the client still waits for from its servers (the input scripts' wait under
// --fixed-step): nothing at rest, the wait indicator's reply, an HTTP reply until a frame has
// handled it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Classes/AppWiring.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "extensions/network/HttpClient.h"
#include "tests/Classes/shell/gl/ShellGLFixture.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"

namespace {

using engine::extension::CCHttpClient;

TEST(PendingServerReplies, NamesWhatTheClientStillWaitsForUntilItIsHandled) {
    enginetest::ensurePool();
    enginetest::RunningScene stage;
    EXPECT_EQ(pendingServerReplies(), "");

    // A command's reply: the wait indicator is up for it.
    UILoading* indicator = Singleton<UILoading>::getInstance();
    indicator->showLoading(true, false);
    EXPECT_EQ(pendingServerReplies(), "the reply the wait indicator is up for");
    indicator->hideLoading();
    EXPECT_EQ(pendingServerReplies(), "");

    // An HTTP reply the server is slow to give, named until a frame has handled it.
    httploop::Server http;
    ASSERT_TRUE(http.start());
    httploop::Reply slow = httploop::Reply::text(200, "late");
    slow.delayMs = 300;
    http.on("GET", "/slow", {slow});
    shelltest::sendGet(http.url("/slow"));
    EXPECT_EQ(pendingServerReplies(), "1 HTTP reply(s)");
    // Both at once, ";"-separated.
    indicator->showLoading(true, false);
    EXPECT_EQ(pendingServerReplies(), "1 HTTP reply(s); the reply the wait indicator is up for");
    indicator->hideLoading();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (CCHttpClient::getInstance()->getPendingCount() != 0 && std::chrono::steady_clock::now() < deadline) {
        stage.step(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(pendingServerReplies(), "") << "the reply never came";
    CCHttpClient::shutdown();
}

}  // namespace
