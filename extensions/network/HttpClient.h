#pragma once
// The shared HTTP client.  A caller fills a CCHttpRequest and hands it to send(); one worker
// thread transfers the requests one at a time, in sending order, through libcurl, and the
// client hands each request's response to its callback on the main thread, at most one per
// frame, from a dispatcher the director's scheduler runs.
//
// Every request gets exactly one response, failures included; success means status 200.
// https is always verified against the system CA bundle; only http and https are spoken, with
// at most 5 redirects (GET and DELETE follow them, POST and PUT do not); a response body is
// capped at 16 MiB and its headers at 1 MiB.  The client logs nothing.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCObject.h"
#include "extensions/network/HttpRequest.h"
#include "extensions/network/HttpResponse.h"
#include "extensions/network/HttpTransfer.h"

namespace engine {
namespace extension {

class CCHttpClient : public CCObject {
public:
    // Test and tool seam: limits for later sends.  0 keeps a default; a CA file replaces the
    // system bundle (verification itself stays on).
    struct TransferOverrides {
        long connectTimeoutMs = 0;
        long totalTimeoutMs = 0;
        std::string caFile;
    };

    // The client, made on the first call (main thread: it registers with the scheduler).
    static CCHttpClient* getInstance();
    // Main thread.  Stops the worker (aborting a transfer in flight within about a second),
    // releases the waiting requests and undelivered responses without calling back, and
    // destroys the client; the next getInstance makes a fresh one.  Nothing when there is none.
    static void shutdown();

    // Main thread.  Queues the request for transfer (the worker starts on first use; a null
    // request only does that).  The caller may release its reference right after.
    void send(CCHttpRequest* request);

    int getTimeoutForConnect() const { return m_timeoutForConnect; }
    int getTimeoutForRead() const { return m_timeoutForRead; }

    void setTransferOverrides(const TransferOverrides& overrides) { m_overrides = overrides; }

    // The per-frame dispatcher: delivers at most one queued response, and pauses itself once
    // nothing is pending.
    void dispatchResponseCallbacks(float dt);

    // Requests sent whose responses were not dispatched yet.
    uint64_t getPendingCount() const;

    // Inspection for tests.
    uint64_t dispatchCountForTesting() const { return m_dispatchCount; }
    size_t queuedResponsesForTesting() const;
    static bool workerRunningForTesting();

    // The transfer functions, one per method: 0 when the transfer succeeded, 1 when it failed.
    static int processGetTask(CCHttpRequest* request, const TransferContext& context,
                              ResponseAppender bodyAppender, std::vector<char>* body, int* responseCode,
                              ResponseAppender headerAppender, std::vector<char>* header);
    static int processPostTask(CCHttpRequest* request, const TransferContext& context,
                               ResponseAppender bodyAppender, std::vector<char>* body, int* responseCode,
                               ResponseAppender headerAppender, std::vector<char>* header);
    static int processPutTask(CCHttpRequest* request, const TransferContext& context,
                              ResponseAppender bodyAppender, std::vector<char>* body, int* responseCode,
                              ResponseAppender headerAppender, std::vector<char>* header);
    static int processDeleteTask(CCHttpRequest* request, const TransferContext& context,
                                 ResponseAppender bodyAppender, std::vector<char>* body, int* responseCode,
                                 ResponseAppender headerAppender, std::vector<char>* header);

    // One whole transfer for the request's type, filling the response: status (-1 when none
    // was obtained), success, body, header bytes and, on failure, the error text.  A type
    // other than GET, POST, PUT or DELETE fails without a transfer.  What the worker runs;
    // synchronous, on any thread.
    static void performTransfer(CCHttpRequest* request, CCHttpResponse* response,
                                const TransferSettings& settings, const std::atomic<bool>* abort);

private:
    CCHttpClient();
    ~CCHttpClient() override;

    int m_timeoutForConnect;
    int m_timeoutForRead;
    TransferOverrides m_overrides;
    uint64_t m_dispatchCount = 0;
};

}  // namespace extension
}  // namespace engine
