#pragma once
// The application of a benchmark that drives the director itself: it launches nothing, and the
// director reaches it only during its frames and its purge.
#include "engine/platform/CCApplication.h"

namespace bench {

class HeadlessApp : public engine::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace bench
