// The transfer layer, called synchronously against the loopback server, the raw peer and the
// game-server loopback's refusing and full listeners.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "extensions/network/HttpClient.h"
#include "tests/extensions/network/HttpTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"
#include "tools/netdemo/Loopback.h"

using engine::extension::CCHttpRequest;
using engine::extension::kMaxResponseBodyBytes;
using engine::extension::TransferSettings;
using httploop::Reply;
using httptest::transfer;

namespace {

const CCHttpRequest::HttpRequestType kGet = CCHttpRequest::kHttpRequestGet;
const CCHttpRequest::HttpRequestType kPost = CCHttpRequest::kHttpRequestPost;
const CCHttpRequest::HttpRequestType kPut = CCHttpRequest::kHttpRequestPut;
const CCHttpRequest::HttpRequestType kDelete = CCHttpRequest::kHttpRequestDelete;

const char* methodName(CCHttpRequest::HttpRequestType type) {
    switch (type) {
        case CCHttpRequest::kHttpRequestGet: return "GET";
        case CCHttpRequest::kHttpRequestPost: return "POST";
        case CCHttpRequest::kHttpRequestPut: return "PUT";
        case CCHttpRequest::kHttpRequestDelete: return "DELETE";
        default: return "?";
    }
}

// Measured on the steady clock, so a change of the system time during a test cannot upset the time
// limits checked with it.
int64_t elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

// Gives each test a fresh loopback server, so routes and recorded requests do not carry over. The
// fatal assertion in SetUp keeps the test body from running when the server did not start.
class HttpTransfer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    httploop::Server server;
};

}  // namespace

// Runs twenty transfers, four methods by five statuses, against one server. Each passes the same
// payload, so the loop also shows that GET and DELETE drop a body the caller set.
TEST_F(HttpTransfer, SuccessIsStatus200OnlyAndBodiesGoWithPostAndPut) {
    const CCHttpRequest::HttpRequestType methods[] = {kGet, kPost, kPut, kDelete};
    const int statuses[] = {200, 201, 204, 404, 500};
    size_t seen = 0;
    for (auto method : methods) {
        for (int status : statuses) {
            std::string path = "/s" + std::to_string(status);
            // A 204 reply has no body by the rules of HTTP, so it is registered and expected
            // empty.
            server.on(methodName(method), path, {Reply::text(status, status == 204 ? "" : "reply")});
            auto out = transfer(method, server.url(path), "payload");
            SCOPED_TRACE(std::string(methodName(method)) + " " + std::to_string(status));
            EXPECT_EQ(out.success, status == 200);
            EXPECT_EQ(out.status, status);
            EXPECT_EQ(out.body, status == 204 ? "" : "reply");
            EXPECT_EQ(out.error, "");  // failing by status alone leaves no error text
            EXPECT_NE(out.header.find("HTTP/1.1 " + std::to_string(status)), std::string::npos);
            auto requests = server.requests();
            // The server's list grows over the whole test, so its size must rise by exactly one
            // per transfer. A repeated or lost request fails here, and back() is sure to be the
            // request just made.
            ASSERT_EQ(requests.size(), ++seen);
            EXPECT_EQ(requests.back().method, methodName(method));
            bool sendsBody = method == kPost || method == kPut;
            EXPECT_EQ(requests.back().body, sendsBody ? "payload" : "");
        }
    }
}

// Talks to the raw peer because the exact bytes of the request head are the point of the test.
TEST_F(HttpTransfer, PostWithoutBodySendsContentLengthZeroAndNothingMore) {
    httploop::RawPeer peer;
    // Starts with a text so that the comparison with "" at the end can pass only if the thread
    // really stored its result.
    std::string extra = "not read";
    // The peer answers on a second thread because transfer blocks this one until the reply is in.
    // Both captures are by reference, so the peer's records and extra may be read only after
    // answer.get().
    auto answer = std::async(std::launch::async, [&peer, &extra] {
        bool ok = peer.readRequest(5000);
        // Looks for further bytes before the reply goes out, while the client is still waiting;
        // anything sent after the announced zero-length body would turn up here.
        extra = peer.readExtra(100);
        peer.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        peer.closeFin();
        return ok;
    });
    auto out = transfer(kPost, peer.url("/report"), "", {"Content-Type:application/json"});
    ASSERT_TRUE(answer.get());
    EXPECT_TRUE(out.success);
    EXPECT_NE(peer.rawHead().find("\r\nContent-Length: 0\r\n"), std::string::npos) << peer.rawHead();
    // The header line arrives exactly as written, with no blank added.
    EXPECT_NE(peer.rawHead().find("\r\nContent-Type:application/json\r\n"), std::string::npos) << peer.rawHead();
    EXPECT_EQ(peer.rawBody(), "");
    EXPECT_EQ(extra, "");
}

// For POST and PUT the 302 itself is the final answer. It counts as a failure since it is not 200,
// but the transfer did complete, so the status is 302 and not -1.
TEST_F(HttpTransfer, RedirectsAreFollowedByGetAndDeleteOnly) {
    struct Row {
        CCHttpRequest::HttpRequestType method;
        bool success;
        int status;
    } rows[] = {{kGet, true, 200}, {kDelete, true, 200}, {kPost, false, 302}, {kPut, false, 302}};
    for (const auto& row : rows) {
        std::string m = methodName(row.method);
        server.on(m, "/from", {Reply::redirect(302, server.url("/to"))});
        server.on(m, "/to", {Reply::text(200, "arrived")});
        auto out = transfer(row.method, server.url("/from"), "data");
        SCOPED_TRACE(m);
        EXPECT_EQ(out.success, row.success);
        EXPECT_EQ(out.status, row.status);
        if (row.success) {
            EXPECT_EQ(out.body, "arrived");
            // The header bytes hold the redirect's lines too.
            EXPECT_NE(out.header.find("HTTP/1.1 302"), std::string::npos);
            EXPECT_NE(out.header.find("HTTP/1.1 200"), std::string::npos);
        }
    }
}

TEST_F(HttpTransfer, AtMostFiveRedirects) {
    // Builds the chain /r0 to /r1 and on to /r6, which answers 200. From /r1 there are five
    // redirects before the end; from /r0 there are six, one more than allowed.
    for (int i = 0; i < 6; ++i) {
        server.on("GET", "/r" + std::to_string(i), {Reply::redirect(302, server.url("/r" + std::to_string(i + 1)))});
    }
    server.on("GET", "/r6", {Reply::text(200, "end")});
    auto five = transfer(kGet, server.url("/r1"));
    EXPECT_TRUE(five.success);
    EXPECT_EQ(five.body, "end");
    auto six = transfer(kGet, server.url("/r0"));
    EXPECT_FALSE(six.success);
    // Breaking the limit is a failure of the transfer, so the status is -1 and not the 302
    // received last.
    EXPECT_EQ(six.status, -1);
    EXPECT_NE(six.error, "");
}

// Tries the barred schemes both ways: reached through a redirect from an allowed URL, and given
// directly by the caller. A check of the first URL alone would miss the redirect.
TEST_F(HttpTransfer, OnlyHttpAndHttpsAreSpoken) {
    enginetest::TempDir dir;
    // The file must exist: otherwise the file URLs would fail for want of a file and prove nothing
    // about the scheme.
    ASSERT_TRUE(enginetest::writeFile(dir.file("secret"), "local file"));
    server.on("GET", "/tofile", {Reply::redirect(302, "file://" + dir.file("secret"))});
    struct Row {
        std::string url;
    } rows[] = {{server.url("/tofile")}, {"file://" + dir.file("secret")}, {"ftp://127.0.0.1:1/x"}};
    for (const auto& row : rows) {
        auto out = transfer(kGet, row.url);
        SCOPED_TRACE(row.url);
        EXPECT_FALSE(out.success);
        EXPECT_EQ(out.status, -1);
        EXPECT_EQ(out.body, "");
        EXPECT_NE(out.error, "");
    }
}

// The URL rows hold a blank, a line break and bytes outside ASCII; the header rows hold a line
// break inside, a lone newline at the end and a zero byte. The last one is built with its length,
// 8, because the literal alone would end at the zero and leave a valid line.
TEST_F(HttpTransfer, CallerTextThatCouldSplitTheRequestIsRefusedBeforeSending) {
    struct Row {
        std::string url;
        std::vector<std::string> headers;
        const char* error;
    } rows[] = {
        {server.url("/a b"), {}, "invalid URL"},
        {server.url("/a\r\nX-Injected: 1"), {}, "invalid URL"},
        {server.url("/\xC3\xA9"), {}, "invalid URL"},
        {server.url("/ok"), {"X-A: 1\r\nX-Injected: 1"}, "invalid header line"},
        {server.url("/ok"), {"X-A: 1\n"}, "invalid header line"},
        {server.url("/ok"), {std::string("X-A: 1\0X", 8)}, "invalid header line"},
    };
    for (const auto& row : rows) {
        auto out = transfer(kGet, row.url, "", row.headers);
        EXPECT_FALSE(out.success);
        EXPECT_EQ(out.status, -1);
        EXPECT_EQ(out.error, row.error);
    }
    // Shared by all rows: not one of them may have reached the server, not even in a cleaned-up
    // form.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpTransfer, UnsetTypeFailsWithoutAConnection) {
    // The raw peer stands in for the server here because it can tell whether a connection was
    // opened at all, not just whether a request came.
    httploop::RawPeer peer;
    auto out = transfer(CCHttpRequest::kHttpRequestUnset, peer.url("/x"));
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.status, -1);
    EXPECT_EQ(out.error, "unsupported request type");
    // Comes before the accepted() check so that a late connection has some time to show itself.
    EXPECT_FALSE(peer.readRequest(100));
    EXPECT_FALSE(peer.accepted());
}

TEST_F(HttpTransfer, HttpsIsVerified) {
    enginetest::TempDir dir;
    // Two unrelated test authorities. The first signs a certificate that fits the loopback
    // address, the second one that names only other.invalid, so trust in the signer and the match
    // of the name can be tested apart.
    auto good = httploop::writeTestPki(dir.file("good"));
    auto wrongName = httploop::writeTestPki(dir.file("other"), {"DNS:other.invalid"});
    ASSERT_TRUE(good.ok);
    ASSERT_TRUE(wrongName.ok);
    httploop::Server tls;
    ASSERT_TRUE(tls.start({good.serverCert, good.serverKey}));
    tls.on("GET", "/hello", {Reply::text(200, "hello")});
    httploop::Server misnamed;
    ASSERT_TRUE(misnamed.start({wrongName.serverCert, wrongName.serverKey}));
    misnamed.on("GET", "/hello", {Reply::text(200, "hello")});

    TransferSettings withCa;
    withCa.caFile = good.caCert;
    TransferSettings withOtherCa;
    withOtherCa.caFile = wrongName.caCert;
    // Only the row with both the right CA and the right name succeeds. The third row has a CA
    // file, but one that did not sign this server's certificate; the fourth has the right signer
    // and fails on the name alone.
    struct Row {
        std::string url;
        TransferSettings settings;
        bool success;
    } rows[] = {
        {tls.url("/hello"), TransferSettings(), false},  // the system bundle does not know the test CA
        {tls.url("/hello"), withCa, true},
        {tls.url("/hello"), withOtherCa, false},
        {misnamed.url("/hello"), withOtherCa, false},  // signed right, named for another host
    };
    for (const auto& row : rows) {
        auto out = transfer(kGet, row.url, "", {}, row.settings);
        EXPECT_EQ(out.success, row.success) << row.url << " " << row.settings.caFile;
        // A failed verification ends before any HTTP reply is read, so there is no status to
        // report and -1 stands.
        EXPECT_EQ(out.status, row.success ? 200 : -1);
        EXPECT_EQ(out.error.empty(), row.success);
    }
}

// Covers three different waits: a connect refused at once, a connect that never completes, and a
// reply that is too slow on a working connection. The first needs no limit, the second needs
// connectTimeoutMs and the third totalTimeoutMs.
TEST_F(HttpTransfer, ConnectionFailuresAndTimeOuts) {
    netloop::FakeGameServer::Options refuse;
    refuse.refuse = true;
    netloop::FakeGameServer refusing(refuse);
    auto out = transfer(kGet, "http://127.0.0.1:" + std::to_string(refusing.port()) + "/");
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.status, -1);
    EXPECT_NE(out.error, "");

    netloop::FakeGameServer::Options full;
    full.fullBacklog = true;
    netloop::FakeGameServer backlogged(full);
    TransferSettings quickConnect;
    quickConnect.connectTimeoutMs = 200;
    auto start = std::chrono::steady_clock::now();
    out = transfer(kGet, "http://127.0.0.1:" + std::to_string(backlogged.port()) + "/", "", {}, quickConnect);
    // Without the limit the system's own connect time-out (minutes) would end the wait.
    EXPECT_LT(elapsedMs(start), 30000);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.status, -1);

    // A minute-long reply against a one-second limit: the limit, not the reply, ends the wait.
    Reply slow = Reply::text(200, "late");
    slow.delayMs = 60000;
    server.on("GET", "/slow", {slow});
    TransferSettings quickTotal;
    quickTotal.totalTimeoutMs = 1000;
    start = std::chrono::steady_clock::now();
    out = transfer(kGet, server.url("/slow"), "", {}, quickTotal);
    // The bound leaves a slow machine 29 seconds beyond the one-second limit, yet is half the
    // 60-second delay, so waiting for the reply cannot pass.
    EXPECT_LT(elapsedMs(start), 30000);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.status, -1);
    EXPECT_NE(out.error, "");
}

// Tests both sides of the edge: a body of exactly the limit is taken whole, one byte more fails.
// The chunked form carries no length in advance, so there the limit has to be kept by counting
// bytes as they arrive.
TEST_F(HttpTransfer, BodiesAreCappedAt16MiB) {
    server.on("GET", "/exact", {Reply::sized(kMaxResponseBodyBytes)});
    server.on("GET", "/over", {Reply::sized(kMaxResponseBodyBytes + 1)});
    server.on("GET", "/overchunked", {Reply::sized(kMaxResponseBodyBytes + 1, true)});
    auto exact = transfer(kGet, server.url("/exact"));
    EXPECT_TRUE(exact.success);
    EXPECT_EQ(exact.body.size(), kMaxResponseBodyBytes);
    for (const char* path : {"/over", "/overchunked"}) {
        auto out = transfer(kGet, server.url(path));
        SCOPED_TRACE(path);
        EXPECT_FALSE(out.success);
        EXPECT_EQ(out.status, -1);
        // How much was stored before the stop is left open; the test asks only that it never
        // exceeds the cap.
        EXPECT_LE(out.body.size(), kMaxResponseBodyBytes);
        EXPECT_NE(out.error, "");
    }
}

TEST_F(HttpTransfer, HeadersAreCappedAt1MiB) {
    Reply big = Reply::text(200, "x");
    // Forty values of 30,000 bytes make 1,200,000 bytes, more than the 1,048,576 of 1 MiB,
    // although each line alone is small. The checks below do not ask which limit stopped the
    // transfer, only that it failed and that the stored headers stayed within the cap.
    for (int i = 0; i < 40; ++i) big.headers.emplace_back("X-Filler-" + std::to_string(i), std::string(30000, 'h'));
    server.on("GET", "/bigheaders", {big});
    auto out = transfer(kGet, server.url("/bigheaders"));
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.status, -1);
    EXPECT_LE(out.header.size(), engine::extension::kMaxResponseHeaderBytes);
}

// Replies whose headers cannot be taken fail with a text of their own, from the raw peer:
// two different lengths (which cannot frame a body), a header line over libcurl's 100 KiB,
// and headers over its 300 KiB.  The same length twice is one length.
TEST_F(HttpTransfer, RepliesRefusedOnTheirHeadersSayWhy) {
    std::string many;
    // Each line stays below 100 KiB (102,400 bytes) while the eleven together pass 300 KiB
    // (307,200 bytes), so this reply can break only the limit on the total.
    for (int i = 0; i < 11; ++i) many += "X-Filler-" + std::to_string(i) + ": " + std::string(30000, 'h') + "\r\n";
    // The body "okabc" would fit either length, as "ok" or as all five bytes, so neither choice
    // would fail by itself and the conflict has to be noticed. The second row writes the name in
    // lower case, and the third puts extra blanks around the 2: names compare without case and
    // lengths by value.
    const struct {
        const char* name;
        std::string reply;
        const char* error;  // null: the transfer succeeds with "ok"
    } rows[] = {
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 5\r\n\r\nokabc",
         engine::extension::kConflictingLengthText},
        {"two lengths, the larger first", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length:2\r\n\r\nokabc",
         engine::extension::kConflictingLengthText},
        {"the same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length:  2 \r\n\r\nok", nullptr},
        {"a 3 MiB header line", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(3 << 20, 'h') + "\r\nContent-Length: 2\r\n\r\nok",
         engine::extension::kHeaderLineTooLongText},
        {"330,000 bytes of headers", "HTTP/1.1 200 OK\r\n" + many + "Content-Length: 2\r\n\r\nok",
         engine::extension::kHeadersTooLargeText},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        httploop::RawPeer peer;
        auto answer = std::async(std::launch::async, [&peer, &row] {
            peer.readRequest(5000);
            peer.send(row.reply);
            peer.closeFin();
        });
        auto out = transfer(kGet, peer.url("/h"));
        // Ends the peer's thread before the checks and before peer, which it uses by reference,
        // goes out of scope.
        answer.get();
        if (row.error == nullptr) {
            EXPECT_TRUE(out.success);
            EXPECT_EQ(out.body, "ok");
        } else {
            EXPECT_FALSE(out.success);
            EXPECT_EQ(out.status, -1);
            EXPECT_EQ(out.error, row.error);
        }
    }
}

// The reply announces 100 bytes, sends 9 and closes. The status line said 200, but a transfer cut
// short is a transport failure, so the status reported is -1.
TEST_F(HttpTransfer, ShortReplyFails) {
    httploop::RawPeer peer;
    auto answer = std::async(std::launch::async, [&peer] {
        peer.readRequest(5000);
        peer.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this");
        peer.closeFin();
    });
    auto out = transfer(kGet, peer.url("/short"));
    answer.get();
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.status, -1);
    EXPECT_EQ(out.body, "only this");  // what arrived stays
}

TEST_F(HttpTransfer, StatusFailureAfterATransportFailureHasNoStaleErrorText) {
    netloop::FakeGameServer::Options refuse;
    refuse.refuse = true;
    netloop::FakeGameServer refusing(refuse);
    auto first = transfer(kGet, "http://127.0.0.1:" + std::to_string(refusing.port()) + "/");
    EXPECT_NE(first.error, "");
    // No route was registered for this path, so the server answers 404: the transfer itself works
    // and fails by status alone. Any error text here could only be left over from the refused
    // connection before it.
    auto second = transfer(kGet, server.url("/missing"));
    EXPECT_EQ(second.status, 404);
    EXPECT_FALSE(second.success);
    EXPECT_EQ(second.error, "");
}
