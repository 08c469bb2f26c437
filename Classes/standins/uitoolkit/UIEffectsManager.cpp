/*
 * Records effect requests and, for those with a movement callback, imitates an effect that ends
 * without playing. Such a request puts a blank armature on the parent and a retained entry in
 * m_pending; update or standinComplete then takes the entry out and passes it to complete, which
 * calls back and releases. The block layer is separate and lives on the TipManager host.
 */
#include "Classes/standins/uitoolkit/UIEffectsManager.h"

#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/CCArmature.h"

using namespace engine;
using engine::extension::CCArmature;

UIEffectsManager* UIEffectsManager::getInstance() {
    static UIEffectsManager* const instance = new UIEffectsManager();
    return instance;
}

void UIEffectsManager::record(int type, CCNode* parent, bool loop) {
    if (m_calls.empty()) CCLog("ui effects: stand-in, effects are not played");
    m_calls.push_back({type, parent, loop});
}

void UIEffectsManager::playEffect(int type, CCNode* parent, bool loop) {
    record(type, parent, loop);
}

void UIEffectsManager::playEffect(int type, CCNode* parent, CCObject* target,
                                  engine::extension::SEL_MovementEventCallFunc selector, bool loop) {
    record(type, parent, loop);
    // Without a parent the request is recorded only; nothing becomes pending and no callback
    // follows.
    if (parent == nullptr) return;
    // An empty name builds no bones: the armature stands in for the effect's node only.
    CCArmature* armature = CCArmature::create("");
    if (armature == nullptr) return;
    parent->addChild(armature, kEffectZOrder, type);
    // Both references are held because the parent or the target's owner may let go before
    // completion; complete gives them back.
    armature->retain();
    if (target != nullptr) target->retain();
    m_pending.push_back({type, armature, target, selector});
    // Turning auto-completion on later does not schedule entries already waiting. They go with the
    // next scheduled update or through standinComplete.
    if (m_autoComplete) {
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    }
}

void UIEffectsManager::update(float) {
    // Unscheduling comes first, so that an effect started inside a callback can schedule the
    // update again without having it cancelled here.
    CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    // A callback may start another effect; that one waits for the frame after.
    std::vector<Pending> due;
    // The swap also keeps the loop valid, since a callback's new entry goes into m_pending and not
    // into the list being walked.
    due.swap(m_pending);
    for (const Pending& pending : due) complete(pending);
}

bool UIEffectsManager::standinComplete(int type) {
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->type != type) continue;
        // Copied and erased before completion, because the callback may add to m_pending and
        // invalidate the iterator.
        const Pending pending = *it;
        m_pending.erase(it);
        complete(pending);
        return true;
    }
    return false;
}

// With a callback, taking the armature off its parent is left to that callback. The releases come
// last so that both objects stay valid while it runs.
void UIEffectsManager::complete(const Pending& pending) {
    CCLog("UI effect stand-in: effect %d completed without playing", pending.type);
    if (pending.target != nullptr && pending.selector != nullptr) {
        (pending.target->*pending.selector)(pending.armature, engine::extension::MovementComplete, "");
    } else {
        pending.armature->removeFromParentAndCleanup(true);
    }
    pending.armature->release();
    if (pending.target != nullptr) pending.target->release();
}

void UIEffectsManager::showBlockLayer() {
    CCLayer* host = TipManager::getInstance()->getTipLayer();
    if (host->getChildByTag(kBlockLayerTag) != nullptr) return;
    CCLayerColor* block = CCLayerColor::create(ccc4(0, 0, 0, 128));
    if (block == nullptr) return;
    block->setTouchEnabled(true);
    host->addChild(block, 0, kBlockLayerTag);
}

void UIEffectsManager::removeBlockLayer() {
    // Checked first, because getTipLayer would create a host merely to remove nothing from it.
    if (!TipManager::getInstance()->hasTipLayer()) return;
    TipManager::getInstance()->getTipLayer()->removeChildByTag(kBlockLayerTag, true);
}
