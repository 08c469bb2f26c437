#include "extensions/network/HttpClient.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/support/CCAssert.h"
#include "engine/support/MainThread.h"

namespace engine {
namespace extension {

namespace {

// A request waiting for the worker, with the limits it was sent under.
class QueuedRequest : public CCObject {
public:
    QueuedRequest(CCHttpRequest* request, const TransferSettings& settings)
        : m_request(request), m_settings(settings) {
        m_request->retain();
    }
    ~QueuedRequest() override { m_request->release(); }
    CCHttpRequest* request() const { return m_request; }
    const TransferSettings& settings() const { return m_settings; }

private:
    CCHttpRequest* m_request;
    TransferSettings m_settings;
};

// What the client shares with its worker.  Made once and never freed, so a worker still
// waiting when the process exits touches no destroyed mutex, and no thread object is ever
// destroyed while joinable.
struct SharedState {
    // Guards the request queue and the quit flag, and is the mutex the worker waits with:
    // a send that comes while the worker is about to wait is never missed.
    std::mutex requestMutex;
    std::condition_variable requestSignal;
    CCArray* requestQueue = nullptr;   // QueuedRequest, oldest first
    std::atomic<bool> quit{false};     // also read by transfers in flight, to abort them

    std::mutex responseMutex;
    CCArray* responseQueue = nullptr;  // CCHttpResponse, oldest first

    std::thread worker;
    bool workerRunning = false;

    // Main thread only.
    uint64_t pending = 0;
    CCHttpClient* instance = nullptr;
};

SharedState& shared() {
    static SharedState* state = new SharedState;
    return *state;
}

std::once_flag g_curlInit;

// The worker: takes requests in order, transfers them, queues the responses.  It touches no
// engine object but the requests and responses (whose counts are atomic), never the
// scheduler, a pool or the client, and logs nothing.
void networkThread() {
    SharedState& state = shared();
    while (true) {
        QueuedRequest* entry = nullptr;
        {
            std::unique_lock<std::mutex> lock(state.requestMutex);
            state.requestSignal.wait(lock, [&state] {
                return state.quit.load(std::memory_order_relaxed) || state.requestQueue->count() > 0;
            });
            if (state.quit.load(std::memory_order_relaxed)) return;
            entry = static_cast<QueuedRequest*>(state.requestQueue->objectAtIndex(0));
            entry->retain();
            state.requestQueue->removeObjectAtIndex(0);
        }
        auto* response = new CCHttpResponse(entry->request());
        CCHttpClient::performTransfer(entry->request(), response, entry->settings(), &state.quit);
        entry->release();
        {
            std::lock_guard<std::mutex> lock(state.responseMutex);
            state.responseQueue->addObject(response);
        }
        response->release();
    }
}

// Makes the queues and starts the worker when it is not running.
void lazyInitThreadSemaphore() {
    SharedState& state = shared();
    if (state.workerRunning) return;
    if (state.requestQueue == nullptr) {
        state.requestQueue = new CCArray();
        state.requestQueue->init();
        state.responseQueue = new CCArray();
        state.responseQueue->init();
    }
    state.quit.store(false);
    state.worker = std::thread(networkThread);
    state.workerRunning = true;
}

}  // namespace

CCHttpClient* CCHttpClient::getInstance() {
    SharedState& state = shared();
    if (state.instance == nullptr) {
        std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        state.instance = new CCHttpClient();
    }
    return state.instance;
}

CCHttpClient::CCHttpClient() : m_timeoutForConnect(30), m_timeoutForRead(60) {
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    scheduler->scheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks), this, 0, false);
    scheduler->pauseTarget(this);
}

CCHttpClient::~CCHttpClient() = default;

void CCHttpClient::shutdown() {
    SharedState& state = shared();
    if (state.workerRunning) {
        {
            std::lock_guard<std::mutex> lock(state.requestMutex);
            state.quit.store(true);
        }
        state.requestSignal.notify_all();
        state.worker.join();
        state.workerRunning = false;
    }
    // Nothing runs on the worker now: what is left is released here, on the main thread,
    // without callbacks.
    if (state.requestQueue != nullptr) {
        state.pending -= std::min<uint64_t>(state.pending, state.requestQueue->count());
        state.requestQueue->removeAllObjects();
        state.pending -= std::min<uint64_t>(state.pending, state.responseQueue->count());
        state.responseQueue->removeAllObjects();
    }
    state.pending = 0;
    CCHttpClient* client = state.instance;
    state.instance = nullptr;
    if (client != nullptr) {
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CCHttpClient::dispatchResponseCallbacks), client);
        client->release();
    }
}

void CCHttpClient::send(CCHttpRequest* request) {
    CC_REFUSE_IF(!engine::isMainThread(), "the HTTP client sends from the main thread only");
    SharedState& state = shared();
    lazyInitThreadSemaphore();
    if (request == nullptr) return;

    TransferSettings settings;
    if (m_overrides.connectTimeoutMs > 0) settings.connectTimeoutMs = m_overrides.connectTimeoutMs;
    if (m_overrides.totalTimeoutMs > 0) settings.totalTimeoutMs = m_overrides.totalTimeoutMs;
    settings.caFile = m_overrides.caFile;

    ++state.pending;
    auto* entry = new QueuedRequest(request, settings);
    {
        std::lock_guard<std::mutex> lock(state.requestMutex);
        state.requestQueue->addObject(entry);
    }
    entry->release();
    state.requestSignal.notify_one();
    CCDirector::sharedDirector()->getScheduler()->resumeTarget(this);
}

void CCHttpClient::dispatchResponseCallbacks(float) {
    SharedState& state = shared();
    ++m_dispatchCount;
    CCHttpResponse* response = nullptr;
    {
        std::lock_guard<std::mutex> lock(state.responseMutex);
        if (state.responseQueue != nullptr && state.responseQueue->count() > 0) {
            response = static_cast<CCHttpResponse*>(state.responseQueue->objectAtIndex(0));
            response->retain();
            state.responseQueue->removeObjectAtIndex(0);
        }
    }
    // A callback may shut the client down: it stays alive until this call ends.
    retain();
    if (response != nullptr) {
        if (state.pending > 0) --state.pending;
        CCHttpRequest* request = response->getHttpRequest();
        CCObject* target = request->getTarget();
        SEL_HttpResponse selector = request->getSelector();
        SEL_CallFuncND nodeDataSelector = request->getNodeDataSelector();
        if (target != nullptr && selector != nullptr) {
            (target->*selector)(this, response);
        } else if (target != nullptr && nodeDataSelector != nullptr) {
            (target->*nodeDataSelector)(nullptr, response);
        }
        response->release();
    }
    if (state.instance == this && state.pending == 0) {
        CCDirector::sharedDirector()->getScheduler()->pauseTarget(this);
    }
    release();
}

uint64_t CCHttpClient::getPendingCount() const {
    return shared().pending;
}

size_t CCHttpClient::queuedResponsesForTesting() const {
    SharedState& state = shared();
    std::lock_guard<std::mutex> lock(state.responseMutex);
    return state.responseQueue != nullptr ? state.responseQueue->count() : 0;
}

bool CCHttpClient::workerRunningForTesting() {
    return shared().workerRunning;
}

}  // namespace extension
}  // namespace engine
