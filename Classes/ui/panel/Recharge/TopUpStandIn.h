#pragma once
// This platform's top-up.  A desktop has no payment service, so a top-up request buys
// nothing: it shows the wait overlay over the running scene (tag 1001, one at a time), logs
// that the goods were not bought (their id only) and ends its flow 1.0 s later on the
// director's scheduler, removing the overlay.  The flow also ends, overlay removed, when the
// running scene changes and when the stand-in goes, so no path leaves the swallowing overlay
// up.  It never posts, sends, stores or changes anything else: credits come only from the
// server's top-up message.
//
//   TopUpStandIn::install();   // once, in wireGameServices()
#include "engine/base/CCObject.h"

namespace engine {
class CCNode;
class CCScene;
}  // namespace engine
class RechargeData;

class TopUpStandIn : public engine::CCObject {
public:
    static constexpr float kFlowSeconds = 1.0f;

    // A stand-in of its own (tests); autoreleased.
    static TopUpStandIn* create();
    // The application's stand-in, made on first use and kept for the run.
    static TopUpStandIn* shared();
    // Installs the shared stand-in as PlatformBridge's top-up handler.
    static void install();

    ~TopUpStandIn() override;

    // A buy request: null goods only log; otherwise the overlay, the log line and the flow
    // (a request during a flow starts its second again).
    void request(RechargeData* goods);
    // Whether a flow is running.
    bool isRunning() const { return m_scene != nullptr; }
    // Ends the flow now: the overlay removed (with cleanup) from the scene it was put in.
    void finish();

private:
    TopUpStandIn() = default;
    void tick(float dt);

    engine::CCScene* m_scene = nullptr;  // retained while a flow runs
    double m_elapsed = 0;
};
