#include "engine/base/CCDirector.h"

#include "engine/actions/CCActionManager.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCScheduler.h"

namespace engine {

namespace {
CCDirector* s_sharedDirector = nullptr;
}  // namespace

CCDirector* CCDirector::sharedDirector() {
    if (s_sharedDirector == nullptr) {
        s_sharedDirector = new CCDisplayLinkDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

CCDirector::CCDirector()
    : m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_pRunningScene(nullptr),
      m_obWinSizeInPoints(0.0f, 0.0f) {}

CCDirector::~CCDirector() {
    if (m_pScheduler != nullptr) m_pScheduler->release();
    if (m_pActionManager != nullptr) m_pActionManager->release();
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
}

bool CCDirector::init() {
    m_pRunningScene = nullptr;
    m_obWinSizeInPoints = CCSize(0.0f, 0.0f);
    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    // The action manager runs before every other update target of a frame.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    return true;
}

CCScheduler* CCDirector::getScheduler() { return m_pScheduler; }

void CCDirector::setScheduler(CCScheduler* scheduler) {
    if (scheduler == m_pScheduler) return;
    if (scheduler != nullptr) scheduler->retain();
    if (m_pScheduler != nullptr) m_pScheduler->release();
    m_pScheduler = scheduler;
}

CCActionManager* CCDirector::getActionManager() { return m_pActionManager; }

void CCDirector::setActionManager(CCActionManager* actionManager) {
    if (actionManager == m_pActionManager) return;
    if (actionManager != nullptr) actionManager->retain();
    if (m_pActionManager != nullptr) m_pActionManager->release();
    m_pActionManager = actionManager;
}

void CCDirector::purgeDirector() {
    if (m_pScheduler != nullptr) m_pScheduler->unscheduleAll();
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
    release();
}

CCDisplayLinkDirector::CCDisplayLinkDirector() : m_bInvalid(false) {}

}  // namespace engine
