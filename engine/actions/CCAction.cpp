/*
 * Supplies the defaults of the action hierarchy: a plain action reports done at once and its step
 * and update are empty, so behaviour comes from subclasses.
 */
#include "engine/actions/CCAction.h"

namespace engine {

CCAction::CCAction() : m_pStartTarget(nullptr), m_pTarget(nullptr), m_nTag(kCCActionTagInvalid) {}

CCAction::~CCAction() = default;

CCAction* CCAction::create() {
    CCAction* action = new CCAction();
    action->autorelease();
    return action;
}

CCObject* CCAction::copyWithZone(CCZone* zone) {
    CCAction* copy = nullptr;
    // A subclass passes its own new object in the zone, so the tag is written there; otherwise a
    // plain CCAction is made.
    if (zone != nullptr && zone->m_pCopyObject != nullptr) {
        copy = static_cast<CCAction*>(zone->m_pCopyObject);
    } else {
        copy = new CCAction();
    }
    copy->m_nTag = m_nTag;
    return copy;
}

void CCAction::update(float) {}

bool CCAction::isDone() { return true; }

void CCAction::startWithTarget(CCNode* target) {
    m_pStartTarget = target;
    m_pTarget = target;
}

void CCAction::stop() { m_pTarget = nullptr; }

void CCAction::step(float) {}

CCFiniteTimeAction::CCFiniteTimeAction() : m_fDuration(0.0f) {}

CCFiniteTimeAction* CCFiniteTimeAction::reverse() { return nullptr; }

}  // namespace engine
