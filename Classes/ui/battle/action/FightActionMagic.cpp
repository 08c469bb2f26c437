/*
 * Runs one magic weapon attack in two stages, with m_stage telling the callbacks which one is
 * current. In stage 1 the charge leads to the launch, and the launch's loop end, a missing effect
 * or the deadline completes the preparation. From attackAction on the stage is 2, so a charge or
 * launch that ends late can no longer complete anything. In stage 2 the target array doubles as
 * the counter of outstanding hits: timers take entries out of it, and the one that empties it
 * completes the attack.
 */
#include "Classes/ui/battle/action/FightActionMagic.h"

#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "Classes/ui/battle/action/HoldAndExecute.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

using engine::CCNode;
using engine::extension::CCArmature;
using engine::extension::MovementEventType;

FightActionArmatureCbk* FightActionArmatureCbk::create() {
    auto* cbk = new FightActionArmatureCbk();
    cbk->autorelease();
    return cbk;
}

void FightActionArmatureCbk::onArmatureEvent(CCArmature* armature, MovementEventType type, const char*) {
    if (type == engine::extension::MovementLoopComplete && armature != nullptr) armature->removeFromParentAndCleanup(true);
}

// Null comes back only when the framework's init fails; a null or foreign record still yields an
// action. The failed object is deleted directly because it has not been autoreleased yet.
FightActionMagic* FightActionMagic::create(engine::CCObject* record) {
    auto* action = new FightActionMagic();
    if (!action->initWithData(record)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

// The new record is retained before the old one is released, so passing the record already held
// does not free it in between. An object of another type counts as no record, and the weapon is
// then looked up under id "0".
bool FightActionMagic::initWithData(engine::CCObject* object) {
    if (!FightActionFramework::init()) return false;
    auto* record = dynamic_cast<DT_BattleActionResult*>(object);
    if (record != nullptr) record->retain();
    if (m_record != nullptr) m_record->release();
    m_record = record;
    m_magic = ItemManager::getInstance()->getMagicData(std::to_string(record != nullptr ? record->getValue() : 0));
    return true;
}

FightActionMagic::~FightActionMagic() {
    if (m_record != nullptr) m_record->release();
}

void FightActionMagic::prepareAction() {
    // Must come before playLaunchEffect, which may run at the end of this method and completes a
    // failed launch only in stage 1.
    m_stage = 1;
    CCNode* cell = getActNode();
    if (cell == nullptr) {
        complete();
        return;
    }
    // The charge first, then the name banner, both at z 0: the banner is drawn above it.
    CCArmature* charge = createArmature(FightResManager::getMagicEffect(m_magic, 0).c_str(), false);
    if (charge != nullptr) {
        routeArmatureEvents(charge, this, movementEvent_selector(FightActionMagic::onChargeOver));
        cell->addChild(charge);
    }
    const std::string banner = "image/battle/magicName/magic_" + std::to_string(m_record != nullptr ? m_record->getValue() : 0) + ".png";
    // A missing banner image only leaves the name out; nothing in the preparation waits for it.
    if (engine::CCSprite* name = engine::CCSprite::create(banner.c_str())) {
        // A new sprite is already opaque, so the first fade just holds it for 0.5 s; it then fades
        // for 0.5 s and is removed after 1 s in all.
        name->runAction(engine::CCSequence::create(engine::CCFadeTo::create(0.5f, 255), engine::CCFadeOut::create(0.5f),
                                                   createRemoveAction(name), nullptr));
        cell->addChild(name);
    }
    SoundManager::getInstance()->playHitSound(FightResManager::indexByMagic(m_magic), FightResManager::indexByQuality(m_magic));
    // The 4 s cover charge and launch together, since the timer starts here and not with the
    // launch.
    cell->runAction(engine::CCSequence::createWithTwoActions(
        engine::CCDelayTime::create(kDeadlineSeconds),
        engine::CCCallFuncO::create(this, callfuncO_selector(FightActionMagic::onPrepareDeadline), nullptr)));
    // Without a charge there is nothing to wait for: the launch comes at once.
    if (charge == nullptr) playLaunchEffect();
}

void FightActionMagic::onChargeOver(CCArmature* armature, MovementEventType type, const char*) {
    if (type != engine::extension::MovementLoopComplete) return;
    // playLaunchEffect may complete the preparation and the removal drops the parent's hold on the
    // armature, so both objects are kept alive until this method returns.
    engine::RefPtr<FightActionMagic> self(this);
    engine::RefPtr<CCArmature> hold(armature);
    playLaunchEffect();
    if (armature != nullptr) armature->removeFromParentAndCleanup(true);
}

void FightActionMagic::playLaunchEffect() {
    CCNode* cell = getActNode();
    CCArmature* launch = createArmature(FightResManager::getMagicEffect(m_magic, 1).c_str(), true);
    if (launch == nullptr || cell == nullptr || cell->getParent() == nullptr) {
        // A charge that ends after the deadline gets here in stage 2, where completing would cut
        // the running attack short.
        if (m_stage == 1) complete();
        return;
    }
    // The launch becomes a sibling of the cell, so the cell's position fits without conversion.
    launch->setPosition(cell->getPosition());
    cell->getParent()->addChild(launch, 9);
}

void FightActionMagic::onArmatureOver(CCArmature* armature, MovementEventType type, const char*) {
    if (type != engine::extension::MovementLoopComplete) return;
    engine::RefPtr<FightActionMagic> self(this);
    engine::RefPtr<CCArmature> hold(armature);
    // A launch that loops after the attack has begun is only removed, not counted.
    if (m_stage == 1) complete();
    if (armature != nullptr) armature->removeFromParentAndCleanup(true);
}

void FightActionMagic::onPrepareDeadline(engine::CCObject*) {
    // The timer is not stopped when the preparation ends normally, so it may fire during the
    // attack or after completion; these checks make it do nothing then.
    if (m_stage != 1 || m_opt == nullptr || m_completed) return;
    CCLog("battle: effect %s did not finish in %g s, going on", FightResManager::getMagicEffect(m_magic, 1).c_str(),
          kDeadlineSeconds);
    complete();
}

void FightActionMagic::attackAction() {
    // Set first, so that effects left over from the preparation cannot complete the attack.
    m_stage = 2;
    engine::CCArray* targets = getTargetNodes();
    const unsigned count = targets != nullptr ? targets->count() : 0;
    if (count == 0) {
        // No target: the attack completes after the hits' time without hits.
        CCNode* cell = getActNode();
        if (cell == nullptr) {
            complete();
            return;
        }
        cell->runAction(engine::CCSequence::createWithTwoActions(
            engine::CCDelayTime::create(0.6f),
            engine::CCCallFuncO::create(this, callfuncO_selector(FightActionMagic::onHitDelayOver), nullptr)));
        return;
    }
    const int z = count >= 2 ? 8 : 10;
    const std::string hitName = FightResManager::getMagicEffect(m_magic, 2);
    for (unsigned i = 0; i < count; ++i) {
        auto* target = dynamic_cast<CCNode*>(targets->objectAtIndex(i));
        // The hit goes two levels above the target, into the parent of the target's parent. If
        // either level is missing, no hit is shown and only the timing is kept.
        CCNode* stage = target != nullptr && target->getParent() != nullptr ? target->getParent()->getParent() : nullptr;
        CCNode* timer = stage != nullptr ? stage : target;
        CCArmature* hit = createArmature(hitName.c_str(), false);
        if (hit != nullptr && stage != nullptr) {
            FightActionArmatureCbk* cbk = FightActionArmatureCbk::create();
            routeArmatureEvents(hit, cbk, movementEvent_selector(FightActionArmatureCbk::onArmatureEvent));
            // The target's own position belongs to its parent's space, so its origin is taken
            // through world space into that of the outer node.
            hit->setPosition(stage->convertToNodeSpace(target->convertToWorldSpace(engine::CCPoint(0, 0))));
            stage->addChild(hit, z);
        }
        // Created even when the hit armature is missing, because every target must take its entry
        // out of the array for the attack to complete.
        engine::CCCallFuncO* over = engine::CCCallFuncO::create(this, callfuncO_selector(FightActionMagic::onHitDelayOver), hit);
        if (timer != nullptr) {
            timer->runAction(engine::CCSequence::createWithTwoActions(engine::CCDelayTime::create(0.6f), over));
        } else {
            battle::holdAndExecute(over);
        }
    }
}

// Takes out the first entry whichever target's timer fired, as only the number left matters: with
// 3 targets the array goes 3, 2, 1, 0 and the third call completes. This empties the target array
// for good. With no targets the first call completes.
void FightActionMagic::onHitDelayOver(engine::CCObject*) {
    engine::CCArray* targets = getTargetNodes();
    if (targets != nullptr && targets->count() > 0) targets->removeObjectAtIndex(0, true);
    if (targets == nullptr || targets->count() == 0) complete();
}
