/*
 * Moves a node to a random point in a ring around its starting place on each update, and back to
 * that place at the end. startWithTarget has to run before update, as it records the place the
 * offsets are added to. The ring's outer edge moves from the start radius to the end radius as t
 * goes from 0 to 1.
 */
#include "Classes/ui/battle/CCShake.h"

#include <cmath>

#include "engine/base/CCNode.h"
#include "engine/support/Random.h"

namespace engine {

namespace {

// A draw in [0, 1): the engine's random seam gives 0 ... 2^31 - 1.
double unitDraw() { return static_cast<double>(nextRandom()) / 2147483648.0; }

}  // namespace

CCShake* CCShake::create(float d, float a, float b) {
    auto* shake = new CCShake();
    shake->initWithDuration(d, a, b);
    shake->autorelease();
    return shake;
}

bool CCShake::initWithDuration(float d, float a, float b) {
    CCActionInterval::initWithDuration(d);
    m_startOuterRadius = a;
    m_startInnerRadius = b;
    m_endRadius = b;
    m_form = 0;
    return true;
}

CCObject* CCShake::copyWithZone(CCZone* zone) {
    CCShake* copy = zoneCopyTarget<CCShake>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    // The end radius can stand for b, because initWithDuration stores b as both the inner and the
    // end radius.
    copy->initWithDuration(m_fDuration, m_startOuterRadius, m_endRadius);
    return copy;
}

CCFiniteTimeAction* CCShake::reverse() { return CCShake::create(m_fDuration, m_startOuterRadius, m_endRadius); }

void CCShake::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    m_startX = target->getPositionX();
    m_startY = target->getPositionY();
}

void CCShake::update(float t) {
    CCNode* target = getTarget();
    if (target == nullptr) return;
    if (t >= 1.0f) {
        target->setPosition(CCPoint(m_startX, m_startY));
        return;
    }
    // Angle first, then the radius: two draws a frame.
    const float angle = static_cast<float>(unitDraw() * M_PI * 2.0);
    // With a = 10 and b = 2, t = 0 draws r from [2, 10) and t = 0.5 gives outer 6 and inner 2, so
    // r from [2, 6).
    const float outer = m_startOuterRadius + (m_endRadius - m_startOuterRadius) * t;
    const float inner = m_startInnerRadius + (m_endRadius - m_startInnerRadius) * t;
    const float r = static_cast<float>(unitDraw() * (outer - inner) + inner);
    target->setPosition(CCPoint(m_startX + std::cos(angle) * r, m_startY + std::sin(angle) * r));
}

}  // namespace engine
