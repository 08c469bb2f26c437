/*
 * Manages a request's body bytes and its callback registration. Both setResponseCallback overloads
 * pass through setTarget and clear the other form's selector, so at most one form is set at a
 * time.
 */
#include "extensions/network/HttpRequest.h"

#include "engine/support/CCAssert.h"

namespace engine {
namespace extension {

CCHttpRequest::CCHttpRequest()
    : m_requestType(kHttpRequestUnset),
      m_pTarget(nullptr),
      m_pSelector(nullptr),
      m_pNodeDataSelector(nullptr) {}

CCHttpRequest::~CCHttpRequest() {
    if (m_pTarget != nullptr) m_pTarget->release();
}

void CCHttpRequest::setRequestData(const char* buffer, unsigned int length) {
    CC_REFUSE_IF(buffer == nullptr && length > 0, "request data is null but its length is not 0");
    // A length of 0 empties the body.
    m_requestData.assign(buffer, buffer + length);
}

char* CCHttpRequest::getRequestData() {
    // The pointer refers to the request's own storage and goes stale once setRequestData replaces
    // the body.
    return m_requestData.empty() ? nullptr : m_requestData.data();
}

void CCHttpRequest::setTarget(CCObject* target) {
    // A second registration replaces the first; the old target's reference goes with it.
    if (target != nullptr) target->retain();
    // Released only after the new target is retained: registering the same target again could
    // otherwise destroy it when this request holds the last reference.
    if (m_pTarget != nullptr) m_pTarget->release();
    m_pTarget = target;
}

void CCHttpRequest::setResponseCallback(CCObject* target, SEL_HttpResponse selector) {
    setTarget(target);
    m_pSelector = selector;
    m_pNodeDataSelector = nullptr;
}

void CCHttpRequest::setResponseCallback(CCObject* target, SEL_CallFuncND selector) {
    setTarget(target);
    m_pSelector = nullptr;
    m_pNodeDataSelector = selector;
}

}  // namespace extension
}  // namespace engine
