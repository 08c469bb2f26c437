#pragma once
// The outcome of one transfer, handed to the request's callback on the main thread.  Success
// means the transfer finished with HTTP status 200; the status is -1 when none was obtained.
#include <string>
#include <vector>

#include "engine/base/CCObject.h"
#include "extensions/network/HttpRequest.h"

namespace engine {
namespace extension {

class CCHttpResponse : public CCObject {
public:
    // Retains the request (when not null) until this response is destroyed.
    explicit CCHttpResponse(CCHttpRequest* request);
    ~CCHttpResponse() override;

    CCHttpRequest* getHttpRequest() const { return m_pHttpRequest; }
    bool isSucceed() const { return m_succeed; }
    int getResponseCode() const { return m_responseCode; }
    // The body bytes in arrival order, not terminated.
    std::vector<char>* getResponseData() { return &m_responseData; }
    // Every response header line delivered, redirect responses included, as received.
    std::vector<char>* getResponseHeader() { return &m_responseHeader; }
    const char* getErrorBuffer() const { return m_errorBuffer.c_str(); }

    void setSucceed(bool succeed) { m_succeed = succeed; }
    void setResponseCode(int code) { m_responseCode = code; }
    void setErrorBuffer(const char* text) { m_errorBuffer = text != nullptr ? text : ""; }

private:
    CCHttpRequest* m_pHttpRequest;
    bool m_succeed;
    std::vector<char> m_responseData;
    std::vector<char> m_responseHeader;
    int m_responseCode;
    std::string m_errorBuffer;
};

}  // namespace extension
}  // namespace engine
