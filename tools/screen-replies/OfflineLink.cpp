#include "tools/screen-replies/OfflineLink.h"

#include <functional>
#include <thread>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/CCLog.h"

namespace screenreplies {

namespace {

// The connect's 30-s check would only find the link "not connected" and take down whatever
// wait is up then: offline it has nothing to check.
void stopConnectCheck() {
    if (engine::CCDirector* director = engine::CCDirector::existingDirector()) {
        director->getScheduler()->unscheduleSelector(schedule_selector(GameManager::checkConnectTimeout),
                                                     GameManager::getInstance());
    }
}

}  // namespace

OfflineLink::OfflineLink() : previousConfig_(netConfig()) {
    GameManager* manager = GameManager::getInstance();
    if (manager->getSocket() != nullptr) {
        CCLog("offline link: the game manager is connected already; left as it is");
        return;
    }
    active_ = true;
    GameInfo* info = GameInfo::getInstance();
    previousLoginSent_ = info->isLoginSent();
    previousTimeoutCount_ = Singleton<UILoading>::getInstance()->m_nTimeoutCount;

    NetConfig offline = previousConfig_;
    // The connection's threads are "started" without running: it never resolves, connects,
    // receives or sends.
    offline.threadStarter = [](std::function<void()>, std::thread*) { return true; };
    setNetConfig(offline);
    manager->connect("", "");
    stopConnectCheck();
    info->setLoginSent(true);
    Singleton<UILoading>::getInstance()->hideLoading();
}

OfflineLink::~OfflineLink() {
    if (!active_) return;
    GameManager* manager = GameManager::getInstance();
    // A reconnect while the link lived (two unanswered time-outs) made the connection again,
    // still offline: whichever the manager holds now is the link's.
    manager->closeSocket();
    stopConnectCheck();
    UILoading* indicator = Singleton<UILoading>::getInstance();
    indicator->hideLoading();
    indicator->m_nTimeoutCount = previousTimeoutCount_;
    GameInfo::getInstance()->setLoginSent(previousLoginSent_);
    setNetConfig(previousConfig_);
}

}  // namespace screenreplies
