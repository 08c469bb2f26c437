// The client end to end: send on the main thread, the worker, the per-frame dispatcher and
// shutdown, against the loopback server.  Each frame is the scheduler's step followed by the
// pool drain, as the director's loop does.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/support/CCAssert.h"
#include "extensions/network/HttpClient.h"
#include "tests/support/TestSupport.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"

using engine::CCDirector;
using engine::CCObject;
using engine::extension::CCHttpClient;
using engine::extension::CCHttpRequest;
using engine::extension::CCHttpResponse;
using httploop::Reply;

namespace {

// Runs the HTTP client against a loopback server and records what reaches the callbacks. A test
// builds a request aimed at the fixture's Receiver, sends it and steps frames; the Receiver copies
// each response into a Delivery, which the test then inspects. Frames advance only when a test
// asks for them, so it can tell what the worker has finished from what the main thread has
// delivered. Around each test the fixture compares the number of live objects, so a request,
// response or receiver that is leaked fails the test even if its own checks pass.
struct Delivery {
    std::string tag;
    bool success = false;
    int status = 0;
    std::string body;
    std::thread::id thread;
    int frame = 0;
    bool clientArgument = false;
};

// Advanced only by the fixture's frame() and never reset between tests, so only differences
// between recorded frames mean anything.
int g_frame = 0;

// Stands in for a game object that receives responses. It copies values during the callback,
// because without keep it holds no reference that would let it read the response later.
class Receiver : public CCObject {
public:
    void onResponse(CCHttpClient* client, CCHttpResponse* response) {
        Delivery d;
        d.tag = response->getHttpRequest()->getTag();
        d.success = response->isSucceed();
        d.status = response->getResponseCode();
        d.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
        d.thread = std::this_thread::get_id();
        d.frame = g_frame;
        d.clientArgument = client == CCHttpClient::getInstance();
        deliveries.push_back(d);
        // Each kept pointer owns one reference. Whoever takes it out of the list takes over the
        // duty to release it; the destructor releases those still there.
        if (keep) {
            response->retain();
            kept.push_back(response);
        }
        // Runs last, after the delivery has been recorded, so a hook that shuts the client down
        // cannot lose the record.
        if (onDelivery) onDelivery(response);
    }
    // Fills in only the tag and status; the other fields of the Delivery keep their defaults and
    // say nothing about the response.
    void onNodeData(engine::CCNode* node, void* data) {
        nodeArgument = node;
        auto* response = static_cast<CCHttpResponse*>(data);
        Delivery d;
        d.tag = response->getHttpRequest()->getTag();
        d.status = response->getResponseCode();
        deliveries.push_back(d);
    }
    ~Receiver() override {
        for (auto* r : kept) r->release();
    }

    std::vector<Delivery> deliveries;
    bool keep = false;
    std::vector<CCHttpResponse*> kept;
    // Starts as a non-null marker that is never dereferenced, so finding null afterwards proves
    // that the callback ran and passed null.
    engine::CCNode* nodeArgument = reinterpret_cast<engine::CCNode*>(1);
    std::function<void(CCHttpResponse*)> onDelivery;
};

class HttpClientEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        server.on("GET", "/hello", {Reply::text(200, "hello")});
        // The director, its scheduler, the pool and the client's never-freed queues exist
        // before the live-object count is taken.
        enginetest::ensurePool();
        CCDirector::sharedDirector()->getScheduler();
        CCHttpClient::getInstance()->send(nullptr);
        CCHttpClient::shutdown();
        enginetest::drainPool();
        // Taken before the receiver is created, so the receiver counts as one extra object until
        // TearDown releases it.
        liveAtStart = CCObject::liveObjectCount();
        receiver = new Receiver();
    }
    void TearDown() override {
        // Shutting down first makes the client let go of requests and responses that may still
        // hold the receiver. Only then can the fixture's release be the last one, and the pool
        // must be drained before the count is compared.
        CCHttpClient::shutdown();
        receiver->release();
        enginetest::drainPool();
        EXPECT_EQ(CCObject::liveObjectCount(), liveAtStart);
    }

    void frame() {
        ++g_frame;
        CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
        enginetest::drainPool();
    }
    // Steps frames until `done` holds.  Responses come from the worker thread after however
    // long the machine's load makes it: the minute's bound only catches one that never comes.
    bool stepUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is tested before the first frame, so no frame is run when it already
        // holds, and none is run after it comes true. Tests that count frames afterwards depend on
        // that.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Waits, without stepping, until the worker has queued `n` responses (the same bound).
    bool waitForQueued(size_t n) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // No frame runs in this loop, so nothing is delivered and the finished responses pile up
        // in the queue.
        while (CCHttpClient::getInstance()->queuedResponsesForTesting() < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The caller owns the returned request and must release it, usually through sendAndRelease.
    // The request also holds a reference to the receiver, so a leaked request would leak both.
    CCHttpRequest* makeRequest(const std::string& path, const char* tag,
                               CCHttpRequest::HttpRequestType type = CCHttpRequest::kHttpRequestGet) {
        auto* request = new CCHttpRequest();
        request->setRequestType(type);
        request->setUrl(server.url(path).c_str());
        request->setTag(tag);
        request->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
        return request;
    }
    // Gives up the caller's reference right after sending; from then on the request lives only
    // through the client, unless the test has retained it.
    void sendAndRelease(CCHttpRequest* request) {
        CCHttpClient::getInstance()->send(request);
        request->release();
    }

    httploop::Server server;
    int64_t liveAtStart = 0;
    Receiver* receiver = nullptr;
};

}  // namespace

TEST_F(HttpClientEndToEnd, DefaultTimeOuts) {
    CCHttpClient* client = CCHttpClient::getInstance();
    EXPECT_EQ(client->getTimeoutForConnect(), 30);
    EXPECT_EQ(client->getTimeoutForRead(), 60);
    // The overrides, 100 ms and 200 ms here, must not show through the getters, which go on
    // reporting the whole-second settings of 30 and 60.
    CCHttpClient::TransferOverrides overrides;
    overrides.connectTimeoutMs = 100;
    overrides.totalTimeoutMs = 200;
    client->setTransferOverrides(overrides);
    EXPECT_EQ(client->getTimeoutForConnect(), 30);
    EXPECT_EQ(client->getTimeoutForRead(), 60);
}

TEST_F(HttpClientEndToEnd, OneResponsePerFrameInSendingOrderOnTheMainThread) {
    server.on("GET", "/a", {Reply::text(200, "A")});
    server.on("GET", "/b", {Reply::text(404, "B")});
    server.on("GET", "/c", {Reply::text(200, "C")});
    sendAndRelease(makeRequest("/a", "first"));
    sendAndRelease(makeRequest("/b", "second"));
    sendAndRelease(makeRequest("/c", "third"));
    // All three must be queued before the first frame. Otherwise a slow worker could leave a frame
    // with nothing to deliver, and the count of one per frame below would fail for the wrong
    // reason.
    ASSERT_TRUE(waitForQueued(3));
    // A request counts as pending until its response is delivered, so finished transfers still
    // waiting in the queue are included.
    EXPECT_EQ(CCHttpClient::getInstance()->getPendingCount(), 3u);
    // A timer's first frame after it starts only starts its clock; from then on each frame
    // delivers exactly one response.
    ASSERT_TRUE(stepUntil([this] { return !receiver->deliveries.empty(); }));
    ASSERT_EQ(receiver->deliveries.size(), 1u);
    for (int i = 1; i < 3; ++i) {
        frame();
        ASSERT_EQ(receiver->deliveries.size(), static_cast<size_t>(i + 1));
    }
    // One frame more than there are responses, to show that none is delivered twice.
    frame();
    EXPECT_EQ(receiver->deliveries.size(), 3u);
    const char* tags[] = {"first", "second", "third"};
    const char* bodies[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        const Delivery& d = receiver->deliveries[i];
        EXPECT_EQ(d.tag, tags[i]);
        EXPECT_EQ(d.body, bodies[i]);
        EXPECT_EQ(d.thread, std::this_thread::get_id());
        EXPECT_TRUE(d.clientArgument);
        // The frames must be consecutive: if the first response came in frame 7, the others must
        // have come in 8 and 9.
        EXPECT_EQ(d.frame, receiver->deliveries[0].frame + i);
    }
    EXPECT_TRUE(receiver->deliveries[0].success);
    // A 404 counts as a failure, although its status and body are delivered like those of any
    // other reply.
    EXPECT_FALSE(receiver->deliveries[1].success);
    EXPECT_EQ(receiver->deliveries[1].status, 404);
    EXPECT_EQ(CCHttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientEndToEnd, SendNullOnlyStartsTheWorker) {
    CCHttpClient* client = CCHttpClient::getInstance();
    // SetUp started the worker once and shut it down again, so each test begins without one.
    EXPECT_FALSE(CCHttpClient::workerRunningForTesting());
    client->send(nullptr);
    EXPECT_TRUE(CCHttpClient::workerRunningForTesting());
    EXPECT_EQ(client->getPendingCount(), 0u);
    EXPECT_TRUE(CCDirector::sharedDirector()->getScheduler()->isTargetPaused(client));
    // With nothing pending the dispatcher is paused, so five frames must not raise its count at
    // all.
    uint64_t dispatches = client->dispatchCountForTesting();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(client->dispatchCountForTesting(), dispatches);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientEndToEnd, RequestWithoutTargetIsTransferredWithoutACall) {
    auto* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpRequestGet);
    request->setUrl(server.url("/hello").c_str());
    sendAndRelease(request);
    // The second way to have nobody to call: a target is set but its selector is null. The first
    // request has neither.
    auto* noSelector = makeRequest("/hello", "no selector");
    noSelector->setResponseCallback(receiver, static_cast<engine::extension::SEL_HttpResponse>(nullptr));
    sendAndRelease(noSelector);
    // The pending count has to reach zero without any callback, or the dispatcher would go on
    // stepping for requests nobody listens to.
    ASSERT_TRUE(stepUntil([] { return CCHttpClient::getInstance()->getPendingCount() == 0; }));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(receiver->deliveries.empty());
}

TEST_F(HttpClientEndToEnd, DispatcherStopsAfterTheLastDeliveryAndResumesOnSend) {
    CCHttpClient* client = CCHttpClient::getInstance();
    sendAndRelease(makeRequest("/hello", "one"));
    ASSERT_TRUE(stepUntil([this] { return receiver->deliveries.size() == 1; }));
    uint64_t stopped = client->dispatchCountForTesting();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(client->dispatchCountForTesting(), stopped);
    EXPECT_TRUE(CCDirector::sharedDirector()->getScheduler()->isTargetPaused(client));

    sendAndRelease(makeRequest("/hello", "two"));
    // A single frame after the send must dispatch exactly once, whether or not the response has
    // arrived, which shows that the send itself resumed the dispatcher.
    frame();
    EXPECT_EQ(client->dispatchCountForTesting(), stopped + 1);
    ASSERT_TRUE(stepUntil([this] { return receiver->deliveries.size() == 2; }));
}

TEST_F(HttpClientEndToEnd, ReferencesOfRequestResponseAndTarget) {
    auto* request = makeRequest("/hello", "counted");
    // One reference is the fixture's, the other belongs to the request.
    EXPECT_EQ(receiver->retainCount(), 2u);  // the request holds its target
    request->retain();                         // watch it past the caller's release
    sendAndRelease(request);
    EXPECT_GE(request->retainCount(), 2u);     // the client holds it while it waits
    receiver->keep = true;
    ASSERT_TRUE(stepUntil([this] { return receiver->deliveries.size() == 1; }));
    // The kept response still holds the request, and is valid after the callback.
    ASSERT_EQ(receiver->kept.size(), 1u);
    CCHttpResponse* response = receiver->kept[0];
    // The only reference left is the one the receiver took, so the client has dropped its own by
    // the end of the frame.
    EXPECT_EQ(response->retainCount(), 1u);
    EXPECT_EQ(response->getHttpRequest(), request);
    EXPECT_EQ(std::string(response->getResponseData()->begin(), response->getResponseData()->end()), "hello");
    // The test's own reference plus the one held by the kept response.
    EXPECT_EQ(request->retainCount(), 2u);
    // The list is emptied before the release; otherwise the receiver's destructor would release
    // the same response again.
    receiver->kept.clear();
    response->release();  // releasing the response releases the request
    EXPECT_EQ(request->retainCount(), 1u);
    request->release();
    // The request went with its last reference and let go of its target, leaving the fixture's
    // reference alone.
    EXPECT_EQ(receiver->retainCount(), 1u);
}

TEST_F(HttpClientEndToEnd, FailuresGetExactlyOneCallback) {
    // Failed requests must keep their place in the order: the unset type and the malformed URL,
    // which contains a space, arrive before the 404. Both report -1, as they have no HTTP status.
    sendAndRelease(makeRequest("/hello", "unset", CCHttpRequest::kHttpRequestUnset));
    auto* bad = makeRequest("/hello", "bad url");
    bad->setUrl("http://127.0.0.1/a b");
    sendAndRelease(bad);
    sendAndRelease(makeRequest("/missing", "missing"));
    ASSERT_TRUE(stepUntil([] { return CCHttpClient::getInstance()->getPendingCount() == 0; }));
    // A few frames beyond the last pending request, so that a second callback for any of them
    // would be noticed.
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(receiver->deliveries.size(), 3u);
    EXPECT_EQ(receiver->deliveries[0].tag, "unset");
    EXPECT_EQ(receiver->deliveries[0].status, -1);
    EXPECT_EQ(receiver->deliveries[1].tag, "bad url");
    EXPECT_EQ(receiver->deliveries[1].status, -1);
    EXPECT_EQ(receiver->deliveries[2].status, 404);
    for (const auto& d : receiver->deliveries) EXPECT_FALSE(d.success);
}

TEST_F(HttpClientEndToEnd, NodeDataFormIsCalledWithNullAndTheResponse) {
    auto* request = makeRequest("/hello", "node data");
    // Replaces the callback that makeRequest installed, so onResponse is not called for this
    // request.
    request->setResponseCallback(receiver, callfuncND_selector(Receiver::onNodeData));
    sendAndRelease(request);
    ASSERT_TRUE(stepUntil([this] { return receiver->deliveries.size() == 1; }));
    EXPECT_EQ(receiver->nodeArgument, nullptr);
    EXPECT_EQ(receiver->deliveries[0].tag, "node data");
    EXPECT_EQ(receiver->deliveries[0].status, 200);
}

// The worker waits for work without a time-out and the client stops stepping while nothing is
// pending, so a lost wake-up on either side leaves a response undelivered for good: the wait's
// bound catches it, with no clock on the cycles (a loaded machine makes any cycle slow).
TEST_F(HttpClientEndToEnd, NoLostWakeUps) {
    // Every cycle waits for its delivery before the next send, so the client runs dry and has to
    // be woken again each time. The deliveries add up: cycle 0 waits for 1 and cycle 199 for 200.
    for (int i = 0; i < 200; ++i) {
        sendAndRelease(makeRequest("/hello", "cycle"));
        ASSERT_TRUE(stepUntil([this, i] { return receiver->deliveries.size() == static_cast<size_t>(i + 1); }))
            << "cycle " << i << ": a wake-up was lost";
    }
}

TEST_F(HttpClientEndToEnd, ShutdownAbortsTheTransferInFlightAndDropsTheRest) {
    // A minute-long reply (the server's stop cuts it short): the shutdown must not wait for it.
    Reply slow = Reply::text(200, "late");
    slow.delayMs = 60000;
    server.on("GET", "/slow", {slow});
    sendAndRelease(makeRequest("/slow", "in flight"));
    sendAndRelease(makeRequest("/hello", "waiting 1"));
    sendAndRelease(makeRequest("/hello", "waiting 2"));
    // Once the server has seen a request the slow transfer is under way; without this wait the
    // shutdown might find it still queued and test nothing but the dropping of waiting requests.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(60)));
    auto start = std::chrono::steady_clock::now();
    CCHttpClient::shutdown();
    // Half of the reply's 60 seconds: loose enough for a loaded machine, yet out of reach for a
    // shutdown that waits for the reply.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(CCHttpClient::workerRunningForTesting());
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(receiver->deliveries.empty());
    enginetest::drainPool();
    EXPECT_EQ(CCObject::liveObjectCount(), liveAtStart + 1);  // the receiver only

    // A fresh client works.
    sendAndRelease(makeRequest("/hello", "after"));
    ASSERT_TRUE(stepUntil([this] { return receiver->deliveries.size() == 1; }));
    EXPECT_EQ(receiver->deliveries[0].tag, "after");
    EXPECT_TRUE(receiver->deliveries[0].success);
}

TEST_F(HttpClientEndToEnd, CallbackMayShutTheClientDown) {
    // The shutdown happens inside the client's own dispatch, while it is still calling the
    // receiver. The second request is dropped, so the count must stay at 1 over the frames that
    // follow.
    receiver->onDelivery = [](CCHttpResponse*) { CCHttpClient::shutdown(); };
    sendAndRelease(makeRequest("/hello", "one"));
    sendAndRelease(makeRequest("/hello", "two"));
    ASSERT_TRUE(stepUntil([this] { return receiver->deliveries.size() == 1; }));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(receiver->deliveries.size(), 1u);
}

TEST_F(HttpClientEndToEnd, SendFromAnotherThreadIsRefused) {
    CCHttpClient* client = CCHttpClient::getInstance();
    auto* request = makeRequest("/hello", "elsewhere");
    enginetest::LogCapture log;
    engine::resetRefusalOnceFlags();
    // Joined before anything is checked, so the refused call has finished and the main thread does
    // not read the request's count while the other thread is using it.
    std::thread([client, request] { client->send(request); }).join();
    EXPECT_TRUE(log.contains("refused: the HTTP client sends from the main thread only"));
    EXPECT_EQ(request->retainCount(), 1u);  // untouched
    EXPECT_EQ(client->getPendingCount(), 0u);
    // The refusal comes before any work is started, unlike a null send from the main thread, which
    // does start the worker.
    EXPECT_FALSE(CCHttpClient::workerRunningForTesting());
    // The client took no reference, so this release frees the request and, with it, its hold on
    // the receiver.
    request->release();
}
