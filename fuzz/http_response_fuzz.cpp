// The raw reply of a peer to one synchronous GET through the HTTP client's transfer layer,
// under a 1-s limit: no crash or leak, success only with status 200, the body within its cap.
//
// A reply may redirect anywhere; every host but 127.0.0.1 is sent to a proxy address on
// 127.0.0.1 that refuses connections, so no other address is ever contacted.
#include "fuzz/FuzzTarget.h"
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/support/CCLog.h"
#include "extensions/network/HttpClient.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"
#include "tools/netdemo/Loopback.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace http_response_fuzz {

namespace {

struct Fixture {
    Fixture() {
        netloop::FakeGameServer::Options options;
        options.refuse = true;
        refusing = new netloop::FakeGameServer(options);
        std::string proxy = "http://127.0.0.1:" + std::to_string(refusing->port());
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            setenv(name, proxy.c_str(), 1);
        }
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
        curl_global_init(CURL_GLOBAL_DEFAULT);
        peer = new httploop::RawPeer();
    }
    netloop::FakeGameServer* refusing;
    httploop::RawPeer* peer;
};

}  // namespace

ENGINE_FUZZ_INITIALIZE(http_response_fuzz)(int*, char***) {
    static engine::DiscardLogSink discard;
    engine::setLogSink(&discard);
    return 0;
}

ENGINE_FUZZ_TARGET(http_response_fuzz)(const uint8_t* data, size_t size) {
    using namespace engine::extension;
    static Fixture* fixture = new Fixture();
    httploop::RawPeer& peer = *fixture->peer;
    std::string reply(reinterpret_cast<const char*>(data), size);

    // Every connection of this transfer (a redirect back to the peer opens another) gets the
    // same reply, until the transfer ends.
    std::atomic<bool> done{false};
    std::thread server([&peer, &reply, &done] {
        while (!done.load()) {
            if (peer.readRequest(1000, 20)) peer.send(reply);
            peer.closeFin();
        }
    });
    auto* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpRequestGet);
    request->setUrl(peer.url("/fuzz").c_str());
    auto* response = new CCHttpResponse(request);
    TransferSettings settings;
    settings.totalTimeoutMs = 1000;
    settings.connectTimeoutMs = 1000;
    CCHttpClient::performTransfer(request, response, settings, nullptr);
    done.store(true);
    server.join();

    if (response->isSucceed() && response->getResponseCode() != 200) abort();
    if (response->getResponseData()->size() > kMaxResponseBodyBytes) abort();
    if (response->getResponseHeader()->size() > kMaxResponseHeaderBytes) abort();
    response->release();
    request->release();
    return 0;
}

}  // namespace http_response_fuzz
