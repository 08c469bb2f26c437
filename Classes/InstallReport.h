#pragma once
// The install report: sent once, until the report's acknowledgement sets "osmerAdSupport".
// No reporter is built on this platform, so nothing is sent; the line says so.
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCLog.h"

inline void sendInstallReportIfNeeded() {
    if (!engine::CCUserDefault::sharedUserDefault()->getBoolForKey("osmerAdSupport")) {
        CCLog("install report: not built");
    }
}
