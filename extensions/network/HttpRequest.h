#pragma once
// The record a caller fills and hands to the HTTP client: method, URL, body bytes, header
// lines, a tag and the callback that receives the response on the main thread.
#include <string>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/base/CCSelectors.h"

namespace engine {
namespace extension {

class CCHttpClient;
class CCHttpResponse;

// The response callback: a member function of a CCObject subclass taking the client and the
// response.
typedef void (CCObject::*SEL_HttpResponse)(CCHttpClient* client, CCHttpResponse* response);

class CCHttpRequest : public CCObject {
public:
    enum HttpRequestType {
        kHttpRequestGet = 0,
        kHttpRequestPost = 1,
        kHttpRequestPut = 2,
        kHttpRequestDelete = 3,
        kHttpRequestUnset = 4,
    };

    // The stored selector in the client-response form.
    class _prxy {
    public:
        explicit _prxy(SEL_HttpResponse selector) : m_selector(selector) {}
        operator SEL_HttpResponse() const { return m_selector; }

    private:
        SEL_HttpResponse m_selector;
    };

    CCHttpRequest();
    ~CCHttpRequest() override;

    void setRequestType(HttpRequestType type) { m_requestType = type; }
    HttpRequestType getRequestType() const { return m_requestType; }

    void setUrl(const char* url) { m_url = url != nullptr ? url : ""; }
    const char* getUrl() const { return m_url.c_str(); }

    // Replaces the body with a copy of `length` bytes.  A null pointer with a non-zero length
    // is refused and changes nothing.
    void setRequestData(const char* buffer, unsigned int length);
    // The first body byte, or null while the body is empty.
    char* getRequestData();
    int getRequestDataSize() const { return static_cast<int>(m_requestData.size()); }

    void setTag(const char* tag) { m_tag = tag != nullptr ? tag : ""; }
    const char* getTag() const { return m_tag.c_str(); }

    // Each element one complete header line ("Content-Type:application/json"), sent as written.
    void setHeaders(std::vector<std::string> headers) { m_headers = headers; }
    std::vector<std::string> getHeaders() const { return m_headers; }

    // Stores the callback and retains the target (when not null) until this request is
    // destroyed or another target is set.
    void setResponseCallback(CCObject* target, SEL_HttpResponse selector);
    // The node-and-data form: the client calls it with (null, the response).  It has its own
    // slot; getSelector answers null for a request registered this way.
    void setResponseCallback(CCObject* target, SEL_CallFuncND selector);

    CCObject* getTarget() const { return m_pTarget; }
    _prxy getSelector() const { return _prxy(m_pSelector); }
    SEL_CallFuncND getNodeDataSelector() const { return m_pNodeDataSelector; }

private:
    void setTarget(CCObject* target);

    HttpRequestType m_requestType;
    std::string m_url;
    std::vector<char> m_requestData;
    std::string m_tag;
    CCObject* m_pTarget;
    SEL_HttpResponse m_pSelector;
    SEL_CallFuncND m_pNodeDataSelector;
    std::vector<std::string> m_headers;
};

}  // namespace extension
}  // namespace engine

#define httpresponse_selector(_SELECTOR) \
    static_cast<::engine::extension::SEL_HttpResponse>(&_SELECTOR)
