#include "engine/actions/CCActionInterval.h"

#include <cfloat>

namespace engine {

CCActionInterval::CCActionInterval() : m_fElapsed(0.0f), m_bFirstTick(true) {}

bool CCActionInterval::initWithDuration(float d) {
    m_fDuration = d == 0.0f ? FLT_EPSILON : d;
    m_fElapsed = 0.0f;
    m_bFirstTick = true;
    return true;
}

CCObject* CCActionInterval::copyWithZone(CCZone* zone) {
    CCActionInterval* copy = nullptr;
    if (zone != nullptr && zone->m_pCopyObject != nullptr) {
        copy = static_cast<CCActionInterval*>(zone->m_pCopyObject);
    } else {
        copy = new CCActionInterval();
    }
    CCZone inner(copy);
    CCAction::copyWithZone(&inner);
    copy->initWithDuration(m_fDuration);
    return copy;
}

bool CCActionInterval::isDone() { return m_fElapsed >= m_fDuration; }

void CCActionInterval::startWithTarget(CCNode* target) {
    CCFiniteTimeAction::startWithTarget(target);
    m_fElapsed = 0.0f;
    m_bFirstTick = true;
}

void CCActionInterval::step(float dt) {
    // The first frame's time is not counted: the action shows its start state once.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_fElapsed = 0.0f;
    } else {
        m_fElapsed += dt;
    }
    const float duration = m_fDuration > FLT_EPSILON ? m_fDuration : FLT_EPSILON;
    float t = m_fElapsed / duration;
    if (!(t < 1.0f)) {
        t = 1.0f;  // also NaN
    } else if (t <= 0.0f) {
        t = 0.0f;
    }
    update(t);
}

CCFiniteTimeAction* CCActionInterval::reverse() { return nullptr; }

}  // namespace engine
