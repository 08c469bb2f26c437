/*
 * A new response counts as failed with status -1 until the transfer fills it in; the destructor's
 * release matches the constructor's retain.
 */
#include "extensions/network/HttpResponse.h"

namespace engine {
namespace extension {

CCHttpResponse::CCHttpResponse(CCHttpRequest* request)
    : m_pHttpRequest(request), m_succeed(false), m_responseCode(-1) {
    if (m_pHttpRequest != nullptr) m_pHttpRequest->retain();
}

CCHttpResponse::~CCHttpResponse() {
    if (m_pHttpRequest != nullptr) m_pHttpRequest->release();
}

}  // namespace extension
}  // namespace engine
