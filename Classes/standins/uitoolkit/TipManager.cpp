/*
 * Owns one host layer for pop-ups, created lazily and kept alive by a retain. Removals never
 * create the host, and attaching it to a scene is left to the caller.
 */
#include "Classes/standins/uitoolkit/TipManager.h"

#include "engine/layers/CCLayer.h"
#include "engine/support/CCLog.h"

using namespace engine;

CCLayer* TipManager::getTipLayer() {
    if (m_layer == nullptr) {
        CCLog("tip manager: stand-in host layer");
        m_layer = CCLayer::create();
        m_layer->retain();
    }
    return m_layer;
}

void TipManager::addTip(CCNode* tip, int tag) {
    if (tip == nullptr) return;
    getTipLayer()->addChild(tip, 0, tag);
}

void TipManager::removeTipByTag(int tag) {
    if (m_layer != nullptr) m_layer->removeChildByTag(tag, true);
}

void TipManager::removeAllTips() {
    if (m_layer != nullptr) m_layer->removeAllChildrenWithCleanup(true);
}

void TipManager::releaseTipLayer() {
    if (m_layer == nullptr) return;
    m_layer->removeAllChildrenWithCleanup(true);
    // The manager's own reference keeps the host valid through the detach. Clearing the pointer
    // afterwards lets getTipLayer make a fresh one.
    m_layer->removeFromParentAndCleanup(true);
    m_layer->release();
    m_layer = nullptr;
}
