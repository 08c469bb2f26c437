/*
 * Keeps the clock of a timed action: initialising and starting both zero the elapsed time and
 * re-arm the first tick, while step and isDone forward to the inline helpers that the action
 * manager also runs directly.
 */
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

// An override passes its own, derived object in through the zone; without one a plain interval is
// made. Elapsed time is not copied.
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

bool CCActionInterval::isDone() { return intervalDone(); }

void CCActionInterval::startWithTarget(CCNode* target) {
    CCFiniteTimeAction::startWithTarget(target);
    m_fElapsed = 0.0f;
    m_bFirstTick = true;
}

void CCActionInterval::step(float dt) { stepInterval(dt); }

CCFiniteTimeAction* CCActionInterval::reverse() { return nullptr; }

}  // namespace engine
