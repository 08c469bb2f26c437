// The install report against the loopback HTTP server: the request's shape, its query and key,
// the acknowledgement rule, and every way it sends nothing.  The log never shows the
// identifier or the key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "Classes/InstallReport.h"
#include "Classes/MD5.h"
#include "Classes/OsmerAdSupport.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "extensions/network/HttpClient.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"

namespace {

using namespace engine;
using httploop::Reply;

// Sends the install report to a loopback HTTP server and checks both the request that arrives and
// the "osmerAdSupport" flag left in the user defaults. A report needs an identifier from the
// provider, a base URL and salt from install-report.cfg, and the flag still off. The answer
// arrives on the client's worker thread and is handled while the scheduler is stepped, so a test
// calls deliver before it reads the flag. Flag, provider and search paths are shared by the
// process, which is why SetUp and TearDown both set them.
constexpr const char* kId = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
// Written into the settings file as KeySalt and used again by the tests to work out the key they
// expect.
constexpr const char* kSalt = "a1!b2@c3#d";

// Answers the same identifier at each call, so the expected query can be computed in the test; an
// empty string stands for a device without one.
class FixedProvider : public AdvertisingIdProvider {
public:
    explicit FixedProvider(std::string id) : id_(std::move(id)) {}
    std::string advertisingId() override { return id_; }

private:
    std::string id_;
};

class InstallReportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        enginetest::ensurePool();
        CCDirector::sharedDirector()->getScheduler();
        // The search path is this test's own temporary folder, which holds no install-report.cfg
        // until writeSettings puts one there.
        CCFileUtils::sharedFileUtils()->setSearchPaths({settingsDir.path()});
        // A flag left on from an earlier run would keep the report from being sent.
        setFlag(false);
        OsmerAdSupport::setIdentifierProvider(&provider);
    }
    void TearDown() override {
        // The provider is a member of the fixture and is registered by address, so it has to be
        // taken out before the fixture is destroyed.
        OsmerAdSupport::setIdentifierProvider(nullptr);
        extension::CCHttpClient::shutdown();
        enginetest::drainPool();
        CCFileUtils::sharedFileUtils()->setSearchPaths({});
        setFlag(false);
    }
    static void setFlag(bool on) {
        CCUserDefault::sharedUserDefault()->setBoolForKey("osmerAdSupport", on);
        CCUserDefault::sharedUserDefault()->flush();
    }
    static bool flag() { return CCUserDefault::sharedUserDefault()->getBoolForKey("osmerAdSupport"); }
    // `base` is the server's root only; the sender adds "/owtb/active.php" itself.
    void writeSettings(const std::string& base) {
        ASSERT_TRUE(enginetest::writeFile(settingsDir.file("install-report.cfg"),
                                          "ActivationBaseUrl=" + base + "\nKeySalt=" + kSalt + "\n"));
        CCFileUtils::sharedFileUtils()->setSearchPaths({settingsDir.path()});
    }
    // Steps the scheduler until the server has seen `requests` requests and the client has
    // handled the response to every request it sent.  The responses come from the client's
    // worker thread after however long the machine's load makes it: the bound only catches a
    // response that never comes.
    void deliver(size_t requests) {
        ASSERT_TRUE(server.waitForRequests(requests, std::chrono::seconds(60))) << "the server saw too few requests";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The server having seen a request does not mean its answer was handled. The pending count
        // is what tells that, and it goes down as the scheduler steps below deliver responses.
        while (extension::CCHttpClient::getInstance()->getPendingCount() != 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a response was never delivered";
            CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
            enginetest::drainPool();
            // Gives the worker thread time between steps instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    httploop::Server server;
    enginetest::TempDir settingsDir;
    FixedProvider provider{kId};
};

TEST_F(InstallReportTest, APostWithoutBodyOneHeaderTheEncodedIdAndTheKey) {
    server.on("POST", "/owtb/active.php", {Reply::text(200, "ok")});
    writeSettings(server.url(""));
    enginetest::LogCapture log;
    sendInstallReportIfNeeded();
    deliver(1);
    ASSERT_EQ(server.requests().size(), 1u);
    const httploop::Request request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/owtb/active.php");
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.header("Content-Length"), "0");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    for (const auto& header : request.headers) {
        const std::string name = header.first;
        // The server's own connection facts are no request headers.
        if (name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" || name == "REMOTE_PORT") continue;
        // A list of what is allowed, so a header added by the client or the sender fails here.
        EXPECT_TRUE(name == "Host" || name == "Accept" || name == "Content-Length" || name == "Content-Type")
            << "unexpected header " << name;
    }
    // The query is the id, then the key: the MD5 of the id followed directly by the salt. This id
    // has only hexadecimal digits and hyphens, so percent-encoding leaves it as it is.
    EXPECT_EQ(request.rawQuery, std::string("id=") + kId + "&key=" + md5Hex(std::string(kId) + kSalt));
    EXPECT_TRUE(flag());
    // The URL line must be logged, but without the id and key that the real URL carries.
    EXPECT_EQ(log.count("url=="), 1u);
    EXPECT_FALSE(log.contains(kId)) << "the identifier is personal";
    EXPECT_FALSE(log.contains(md5Hex(std::string(kId) + kSalt)));
    EXPECT_TRUE(log.contains("response code : 200"));
}

TEST_F(InstallReportTest, IdAndKeyArePercentEncoded) {
    OsmerAdSupport::Settings settings{"http://h", kSalt};
    // A space becomes %20 and & becomes %26, since a bare & would end the id parameter. The key is
    // taken from the id before encoding. No request is sent here.
    EXPECT_EQ(OsmerAdSupport::reportUrl(settings, "a b&c"),
              "http://h/owtb/active.php?id=a%20b%26c&key=" + md5Hex(std::string("a b&c") + kSalt));
}

TEST_F(InstallReportTest, OnlyASuccessfulBodyContainingOkSetsTheFlag) {
    // The body only has to contain "ok" in lower case: "token invalid" counts because of "token",
    // "OK" does not. Status 500 fails whatever the body says.
    const struct {
        int status;
        const char* body;
        bool acknowledged;
    } rows[] = {{200, "ok", true}, {200, "xokx", true}, {200, "token invalid", true},
                {200, "OK", false}, {200, "", false},    {500, "ok", false}};
    writeSettings(server.url(""));
    // Runs on over all rows, because deliver waits for the total number of requests the server has
    // seen, not for one more.
    size_t sent = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        // An acknowledged row leaves the flag on, so each row starts by clearing it.
        setFlag(false);
        server.on("POST", "/owtb/active.php", {Reply::text(row.status, row.body)});
        // Lives until the end of the row, past deliver, so it still exists when its response is
        // handled.
        OsmerAdSupport sender;
        sender.sendInstallReport();
        deliver(++sent);
        EXPECT_EQ(flag(), row.acknowledged);
    }
}

// Takes away one condition at a time: no settings file, the flag already on, no provider, an empty
// identifier, and last a base URL that is neither http nor https.
TEST_F(InstallReportTest, NothingIsSentWithTheFlagWithoutIdentifierOrWithoutSettings) {
    server.on("POST", "/owtb/active.php", {Reply::text(200, "ok")});
    enginetest::LogCapture log;
    sendInstallReportIfNeeded();
    EXPECT_TRUE(log.contains("no install-report.cfg")) << "no settings: one line";

    writeSettings(server.url(""));
    setFlag(true);
    sendInstallReportIfNeeded();
    setFlag(false);
    OsmerAdSupport::setIdentifierProvider(nullptr);
    log.clear();
    sendInstallReportIfNeeded();
    EXPECT_TRUE(enginetest::messageLines(log).empty()) << "no identifier: nothing, not even a line";
    FixedProvider empty("");
    OsmerAdSupport::setIdentifierProvider(&empty);
    sendInstallReportIfNeeded();
    ASSERT_TRUE(enginetest::writeFile(settingsDir.file("install-report.cfg"), "ActivationBaseUrl=ftp://x\nKeySalt=s\n"));
    // Puts the good identifier back, so that the ftp URL is the only reason left to refuse. It
    // also replaces the pointer to the local `empty`.
    OsmerAdSupport::setIdentifierProvider(&provider);
    sendInstallReportIfNeeded();
    // There is no event to wait for when nothing should happen; the pause gives a stray request
    // time to reach the server before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(flag());
}

}  // namespace
