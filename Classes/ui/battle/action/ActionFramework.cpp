/*
 * Gives battle actions their shared machinery: effect armatures, floating damage numbers, and the
 * two callbacks an action reports through. A stage uses notifyHurt to pass on damage and complete
 * to let the flow continue; setOpt arms complete for a new record. The setters hold references to
 * the cells, callback and record until they are replaced or the action is destroyed. Armatures and
 * callbacks made here can hold the action in turn, so it may outlive its last outside owner until
 * those effects end.
 */
#include "Classes/ui/battle/action/ActionFramework.h"

#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/battle/action/HoldAndExecute.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/RefPtr.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

using battle::replaceRetained;

using engine::CCArray;
using engine::CCCallFuncO;
using engine::CCNode;
using engine::CCObject;
using engine::extension::CCArmature;
using engine::extension::MovementEventType;

void ActionFramework::onEffectOver(CCObject* node) {
    if (auto* removed = dynamic_cast<CCNode*>(node)) removed->removeFromParentAndCleanup(true);
}

void ActionFramework::onArmatureOver(CCArmature* armature, MovementEventType type, const char*) {
    if (type == engine::extension::MovementLoopComplete && armature != nullptr) {
        armature->removeFromParentAndCleanup(true);
    }
}

void routeArmatureEvents(CCArmature* armature, CCObject* target, engine::extension::SEL_MovementEventCallFunc handler) {
    if (armature == nullptr) return;
    armature->setUserObject(target);
    armature->getAnimation()->setMovementEventCallFunc(target, handler);
}

void dropArmatureEvents(CCNode* root) {
    if (root == nullptr) return;
    if (auto* armature = dynamic_cast<CCArmature*>(root)) {
        // The handler goes before the user object: letting go of the user object may destroy the
        // target, and the animation would be left with a pointer to it.
        if (armature->getAnimation() != nullptr) armature->getAnimation()->setMovementEventCallFunc(nullptr, nullptr);
        armature->setUserObject(nullptr);
    }
    // The walk goes through every level, so an effect playing inside a cell is reached from the
    // screen's root. A node that never had a child may return null here.
    engine::CCArray* children = root->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        dropArmatureEvents(static_cast<CCNode*>(children->objectAtIndex(i)));
    }
}

CCArmature* ActionFramework::createArmature(const char* name, bool autoRemove) {
    CCArmature* armature = CCArmature::create(name);
    if (armature == nullptr) return nullptr;
    // Routed before the movement starts, so that its first event already has a receiver. Without
    // autoRemove the caller has to remove the armature.
    if (autoRemove) routeArmatureEvents(armature, this, movementEvent_selector(ActionFramework::onArmatureOver));
    armature->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
    return armature;
}

// Meant to run on the node itself. The closing callback retains both the node and this action
// object, so they last until the sequence ends or is stopped.
engine::CCFiniteTimeAction* ActionFramework::createPopAction(CCNode* node) {
    return engine::CCSequence::create(engine::CCScaleTo::create(0.07f, 1.2f), engine::CCScaleTo::create(0.07f, 0.5f),
                                      engine::CCScaleTo::create(0.07f, 1.0f), engine::CCScaleTo::create(0.1f, 0.8f),
                                      engine::CCFadeOut::create(0.5f), createRemoveAction(node), nullptr);
}

CCCallFuncO* ActionFramework::createRemoveAction(CCNode* node) {
    return CCCallFuncO::create(this, callfuncO_selector(ActionFramework::onEffectOver), node);
}

FightActionFramework::~FightActionFramework() {
    if (m_actNode != nullptr) m_actNode->release();
    if (m_targetNodes != nullptr) m_targetNodes->release();
    if (m_hurtCbk != nullptr) m_hurtCbk->release();
    if (m_opt != nullptr) m_opt->release();
}

void FightActionFramework::setActNode(CCNode* node) { replaceRetained(m_actNode, node); }
void FightActionFramework::setTargetNodes(CCArray* nodes) { replaceRetained(m_targetNodes, nodes); }
void FightActionFramework::setHurtCbk(CCCallFuncO* cbk) { replaceRetained(m_hurtCbk, cbk); }

void FightActionFramework::setOpt(DT_UIBattleOPT* opt) {
    // Compared before m_opt is replaced. Setting the same record again leaves it completed, so its
    // callback cannot run a second time; only a different record arms complete() again.
    if (opt != m_opt) m_completed = false;
    replaceRetained(m_opt, opt);
}

CCNode* FightActionFramework::createHurtDigits(int value) {
    engine::CCTexture2D* strip =
        engine::CCTextureCache::sharedTextureCache()->addImage("image/ui/fight/disable/ui_zhandou_shanghaishuzi01.png");
    engine::CCSprite* digits = engine::CCSprite::createEmpty();
    GameHelper::createDigitsFromTexture(digits, strip, value, 0);
    digits->setPositionY(digits->getContentSize().height / 2);
    return digits;
}

engine::CCSprite* FightActionFramework::createHurtNumber(const std::string& background, int value) {
    engine::CCSprite* number = engine::CCSprite::create(background.c_str());
    if (number == nullptr) return nullptr;
    auto* digits = static_cast<engine::CCSprite*>(createHurtDigits(value));
    const engine::CCSize size = number->getContentSize();
    // Adds the centre of the background to the lift from createHurtDigits: digits 40 high on a
    // background 60 high end at y 20 + 30 = 50.
    digits->setPosition(digits->getPosition() + engine::CCPoint(size.width / 2, size.height / 2));
    number->addChild(digits);
    // Both levels need cascading opacity, or the fade of the pop sequence, which runs on the
    // background, would leave the digits opaque until removal.
    digits->setCascadeOpacityEnabled(true);
    number->setCascadeOpacityEnabled(true);
    return number;
}

void FightActionFramework::notifyHurt(CCNode* cell, int value) {
    if (m_hurtCbk == nullptr) return;
    CCArray* report = CCArray::create();
    // With no cell the report holds the amount alone, at index 0 instead of 1.
    if (cell != nullptr) report->addObject(cell);
    report->addObject(engine::CCInteger::create(value));
    m_hurtCbk->setObject(report);
    battle::holdAndExecute(m_hurtCbk);
}

void FightActionFramework::complete() {
    if (m_opt == nullptr || m_completed) return;
    // Marked before the callback runs, because the callback may call setOpt, which clears the flag
    // for the new record. Marking afterwards would count that new record as done and its
    // completion would never be sent.
    m_completed = true;
    // The callback may hand this action a new record or drop the queue that holds it.
    engine::RefPtr<FightActionFramework> self(this);
    engine::RefPtr<DT_UIBattleOPT> opt(m_opt);
    battle::holdAndExecute(opt->getCbk());
}

// Has to come before complete(), which runs the callback with whatever object it then holds.
void FightActionFramework::tagCompletion(CCNode* cell) {
    if (m_opt == nullptr || m_opt->getCbk() == nullptr || cell == nullptr) return;
    m_opt->getCbk()->setObject(engine::CCInteger::create(cell->getTag()));
}

CCNode* FightActionFramework::firstTarget() {
    if (m_targetNodes == nullptr || m_targetNodes->count() == 0) return nullptr;
    return dynamic_cast<CCNode*>(m_targetNodes->objectAtIndex(0));
}
