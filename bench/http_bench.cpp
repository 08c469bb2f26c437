// The HTTP client against bare libcurl, both on the in-process loopback server: 200 small GETs
// through send, the worker and the per-frame dispatcher against 200 sequential transfers on
// one thread; one 16 MiB body through the transfer layer against libcurl appending to a
// vector.  Each case runs beside its baseline in the same iteration (the `ratio` counter).
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "extensions/network/HttpClient.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"

using engine::extension::CCHttpClient;
using engine::extension::CCHttpRequest;
using engine::extension::CCHttpResponse;

namespace {

httploop::Server& server() {
    // Created on first use and never deleted, so both benchmarks share one server that lives until
    // the process ends.
    static httploop::Server* s = [] {
        // libcurl reads these variables, and they keep loopback requests away from any configured
        // proxy. They are set before the first transfer because changing the environment while
        // another thread reads it is a race.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        auto* created = new httploop::Server();
        if (!created->start()) abort();
        created->on("GET", "/kib", {httploop::Reply::sized(1024)});
        // The body is exactly as large as the client's limit. The bare handle's limit, 16 << 20 =
        // 16777216 bytes, rejects only larger bodies, so a 16 MiB one still passes.
        created->on("GET", "/large", {httploop::Reply::sized(engine::extension::kMaxResponseBodyBytes)});
        return created;
    }();
    return *s;
}

// libcurl treats any return value other than the byte count it offered as a write error. The
// vector grows as data arrives, so its reallocations are part of the baseline's time.
size_t appendToVector(char* bytes, size_t size, size_t count, void* destination) {
    auto* out = static_cast<std::vector<char>*>(destination);
    out->insert(out->end(), bytes, bytes + size * count);
    return size * count;
}

// Zero lets the transfer go on; another value of its own would abort it. It gives the baseline the
// cost of a progress callback.
int keepGoing(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return 0;
}

// One bare libcurl GET with a fresh handle and the client's options.
void bareGet(const std::string& url, std::vector<char>* body) {
    std::vector<char> header;
    char error[CURL_ERROR_SIZE] = {};
    // The connection cache belongs to the handle, so with a fresh one per call each GET opens its
    // own connection.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // curl_easy_setopt is variadic and reads numeric options as long, hence the L suffixes here
    // and below.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 60000L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(16 << 20));
    // The progress callback is called only while this option is 0; libcurl's default is 1.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &keepGoing);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendToVector);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &appendToVector);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &header);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Aborting keeps a failed transfer, which may end early, from being counted as a fast one.
    if (curl_easy_perform(curl) != CURLE_OK) abort();
    curl_easy_cleanup(curl);
}

class Counter : public engine::CCObject {
public:
    // The count is a plain int that the sending loop polls, so the callback must arrive on that
    // same thread, from within the scheduler's update.
    void onResponse(CCHttpClient*, CCHttpResponse* response) {
        if (!response->isSucceed()) abort();
        ++delivered;
    }
    int delivered = 0;
};

void BM_ClientRoundTrips(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string url = server().url("/kib");
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    CCHttpClient* client = CCHttpClient::getInstance();
    auto* counter = new Counter();
    runAgainstBaseline(
        state,
        [&] {
            counter->delivered = 0;
            for (int i = 0; i < n; ++i) {
                // The reference from new is dropped right after send, so a request still waiting
                // lives on the client's own reference.
                auto* request = new CCHttpRequest();
                request->setRequestType(CCHttpRequest::kHttpRequestGet);
                request->setUrl(url.c_str());
                request->setResponseCallback(counter, httpresponse_selector(Counter::onResponse));
                client->send(request);
                request->release();
            }
            // Each turn stands for one frame: update hands over finished responses and pop frees
            // what they left behind. The 1/30 is only the step reported to the scheduler, not a
            // wait, so the loop spins until all n answers are in.
            while (counter->delivered < n) {
                scheduler->update(1.0f / 30);
                engine::CCPoolManager::sharedPoolManager()->pop();
            }
        },
        [&] {
            for (int i = 0; i < n; ++i) {
                std::vector<char> body;
                bareGet(url, &body);
                benchmark::DoNotOptimize(body.data());
            }
        });
    // The client is shut down before the counter is released, because requests name the counter as
    // their callback target. The library may run this function several times, and each run asks
    // for the client again.
    CCHttpClient::shutdown();
    counter->release();
}
BENCHMARK(BM_ClientRoundTrips)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LargeBody(benchmark::State& state) {
    const std::string url = server().url("/large");
    engine::extension::TransferSettings settings;
    runAgainstBaseline(
        state,
        [&] {
            auto* request = new CCHttpRequest();
            request->setRequestType(CCHttpRequest::kHttpRequestGet);
            request->setUrl(url.c_str());
            auto* response = new CCHttpResponse(request);
            // Called directly on this thread, so the queue, the worker and the dispatcher stay out
            // of this figure.
            CCHttpClient::performTransfer(request, response, settings, nullptr);
            if (!response->isSucceed()) abort();
            response->release();
            request->release();
        },
        [&] {
            // A new vector each time makes the baseline grow its buffer from empty on every pass.
            std::vector<char> body;
            bareGet(url, &body);
            benchmark::DoNotOptimize(body.data());
        });
}
BENCHMARK(BM_LargeBody)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
