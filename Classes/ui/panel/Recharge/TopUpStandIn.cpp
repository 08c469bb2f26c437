/*
 * Answers a top-up request by holding the wait overlay over the running scene for one second.
 * request() opens a flow or starts its second again, tick() watches the time and the scene on each
 * frame, and finish() is the one place a flow is taken down. A non-null m_scene is what marks a
 * running flow: it is set together with the scheduled tick and cleared together with it, so the
 * two must change as a pair.
 */
#include "Classes/ui/panel/Recharge/TopUpStandIn.h"

#include <string>

#include "Classes/PlatformBridge.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/ui/panel/Recharge/UILoadingOfRecharge.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCScene.h"
#include "engine/support/CCLog.h"

namespace {

constexpr double kTimeSlack = 1e-4;

// The goods id as it goes into the log line: printable ASCII only and at most 64 bytes, so a
// server's id can neither break the line nor flood it.
std::string loggedId(const std::string& id) {
    std::string shown;
    for (char c : id) {
        if (shown.size() == 64) break;
        shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return shown;
}

}  // namespace

TopUpStandIn* TopUpStandIn::create() {
    auto* standIn = new TopUpStandIn();
    standIn->autorelease();
    return standIn;
}

TopUpStandIn* TopUpStandIn::shared() {
    static TopUpStandIn* standIn = new TopUpStandIn();
    return standIn;
}

void TopUpStandIn::install() {
    PlatformBridge::setTopUpHandler([](RechargeData* goods) { shared()->request(goods); });
}

TopUpStandIn::~TopUpStandIn() {
    finish();
}

void TopUpStandIn::request(RechargeData* goods) {
    if (goods == nullptr) {
        CCLog("top-up: a request without goods, nothing done");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScene* scene = director->getRunningScene();
    if (scene == nullptr) {
        CCLog("top-up: no running scene, goods %s not bought", loggedId(goods->id).c_str());
        return;
    }
    // A flow is closed in the scene it began in before another starts: finish() looks for the
    // overlay in m_scene only and would not find one added to the new scene.
    if (m_scene != nullptr && m_scene != scene) finish();
    if (scene->getChildByTag(UILoadingOfRecharge::kTag) == nullptr) {
        if (UILoadingOfRecharge* overlay = UILoadingOfRecharge::create()) {
            scene->addChild(overlay, 0, UILoadingOfRecharge::kTag);
        }
    }
    CCLog("top-up: no payment service on this platform, goods %s not bought", loggedId(goods->id).c_str());
    m_elapsed = 0;
    // Only a new flow schedules the tick; during a running one, setting m_elapsed to 0 is enough.
    if (m_scene == nullptr) {
        m_scene = scene;
        m_scene->retain();
        director->getScheduler()->scheduleSelector(schedule_selector(TopUpStandIn::tick), this, 0, false);
    }
}

void TopUpStandIn::tick(float dt) {
    m_elapsed += dt;
    const bool sceneChanged = engine::CCDirector::sharedDirector()->getRunningScene() != m_scene;
    // Frame deltas add up with rounding: thirty frames of 1/30 s are the whole second.
    if (sceneChanged || m_elapsed + kTimeSlack >= kFlowSeconds) finish();
}

void TopUpStandIn::finish() {
    // Lets the destructor, or a second call, come after the flow has already ended.
    if (m_scene == nullptr) return;
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(TopUpStandIn::tick),
                                                                               this);
    // The scene is used before its release, which may drop the last reference to it.
    m_scene->removeChildByTag(UILoadingOfRecharge::kTag, true);
    m_scene->release();
    m_scene = nullptr;
    m_elapsed = 0;
}
