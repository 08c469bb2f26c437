#pragma once
// The text confirmed in a text-input alert, as posted under "Data_FromUIAlertView": a
// CCString (so an observer that takes any CCString still gets the text) carrying the id of the
// request that opened the alert, the number PlatformBridge::show…InputAlert answered.  Two
// screens may each have an alert open over a run; each reads only the text of its own
// request, once (take).
#include <string>

#include "engine/base/CCString.h"

class AlertText : public engine::CCString {
public:
    // A new autoreleased text of the request `requestId`.
    static AlertText* create(int requestId, const std::string& text);

    int getRequestId() const { return m_requestId; }

    // The text `object` carries when it answers the request `*pendingId` (not 0): the request
    // is then over and `*pendingId` becomes 0.  Null for another request's text, a plain
    // CCString, no object, or no request pending; `*pendingId` then stays.
    static AlertText* take(engine::CCObject* object, int* pendingId);

private:
    AlertText(int requestId, const std::string& text);

    int m_requestId;
};
