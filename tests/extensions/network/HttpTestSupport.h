/*
 * Lets a test make an HTTP transfer as a plain function call, without callbacks or reference
 * counting. The function builds both records, runs performTransfer on the calling thread, copies
 * the result into a value struct and releases the records.
 */
#pragma once
// Shared by the HTTP tests: one synchronous transfer through the client's transfer layer.
#include <string>
#include <vector>

#include "extensions/network/HttpClient.h"

namespace httptest {

struct Outcome {
    bool success = false;
    int status = 0;
    std::string body;
    std::string header;
    std::string error;
};

inline Outcome transfer(engine::extension::CCHttpRequest::HttpRequestType type, const std::string& url,
                        const std::string& body = std::string(),
                        const std::vector<std::string>& headers = {},
                        const engine::extension::TransferSettings& settings = {}) {
    using namespace engine::extension;
    auto* request = new CCHttpRequest();
    request->setRequestType(type);
    request->setUrl(url.c_str());
    // An empty body arrives here as a valid pointer with size 0, which the request treats as no
    // body.
    request->setRequestData(body.data(), static_cast<unsigned>(body.size()));
    request->setHeaders(headers);
    auto* response = new CCHttpResponse(request);
    CCHttpClient::performTransfer(request, response, settings, nullptr);
    Outcome out;
    out.success = response->isSucceed();
    out.status = response->getResponseCode();
    // Copied as a range because the body has no terminator and may contain zero bytes.
    out.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
    out.header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
    out.error = response->getErrorBuffer();
    response->release();
    request->release();
    return out;
}

}  // namespace httptest
