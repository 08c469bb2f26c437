/*
 * Bends the progress of a wrapped interval action: update() maps t through a curve and passes the
 * result to the inner action, which does the real work. The Bezier ease carries four values that
 * must be set after create() and copied along with it. The other eases have no state of their own
 * and differ only in their static ease() function, so one macro writes the rest of each class. The
 * InOut curves double t and join two halves that meet at 0.5.
 */
#include "extensions/widgets/reader/actions/CCActionEaseEx.h"

#include <cmath>

#include "engine/actions/CCActionEaseSupport.h"

namespace engine {
namespace extension {

namespace {

using easing::copyEase;
using easing::makeEase;
using easing::reversedInner;

// Height of the unit circle at x, for example 0.8 at 0.6. Defined for x from -1 to 1 only; beyond
// that the root is of a negative number and the result is NaN.
float circle(float x) { return static_cast<float>(std::sqrt(1.0 - static_cast<double>(x) * x)); }

}  // namespace

// ---- Bezier ----

CCEaseBezierAction* CCEaseBezierAction::create(CCActionInterval* inner) {
    return inner != nullptr ? makeEase<CCEaseBezierAction>(inner) : nullptr;
}

CCObject* CCEaseBezierAction::copyWithZone(CCZone* zone) {
    CCEaseBezierAction* copy = copyEase<CCEaseBezierAction>(zone, m_pInner);
    // The generic copy knows only the inner action, so the four values are carried over here;
    // otherwise the copy would keep its zeros and hold the inner action at 0.
    copy->setBezierParameters(m_p[0], m_p[1], m_p[2], m_p[3]);
    return copy;
}

// Cubic Bernstein form in one dimension: t is the curve parameter itself, not an x to be solved
// for. The result is p0 at t = 0 and p3 at t = 1. With values 0, 0, 1, 1 and t = 0.25 it is
// 0.140625 + 0.015625 = 0.15625.
float CCEaseBezierAction::bezierAt(float p0, float p1, float p2, float p3, float t) {
    const float u = 1.0f - t;
    return p0 * powf(u, 3) + 3.0f * p1 * t * powf(u, 2) + 3.0f * p2 * powf(t, 2) * u + p3 * powf(t, 3);
}

void CCEaseBezierAction::update(float t) { m_pInner->update(bezierAt(m_p[0], m_p[1], m_p[2], m_p[3], t)); }

CCFiniteTimeAction* CCEaseBezierAction::reverse() {
    CCActionInterval* inner = reversedInner(m_pInner);
    // An inner action that yields no reverse makes the whole reverse null, so callers have to
    // check.
    if (inner == nullptr) return nullptr;
    CCEaseBezierAction* reversed = CCEaseBezierAction::create(inner);
    if (reversed != nullptr) reversed->setBezierParameters(m_p[3], m_p[2], m_p[1], m_p[0]);
    return reversed;
}

void CCEaseBezierAction::setBezierParameters(float p0, float p1, float p2, float p3) {
    m_p[0] = p0;
    m_p[1] = p1;
    m_p[2] = p2;
    m_p[3] = p3;
}

// ---- the polynomial and circular families ----

#define ENGINE_DEFINE_EXTRA_EASE(NAME)                                                  \
    NAME* NAME::create(CCActionInterval* inner) {                                       \
        return inner != nullptr ? makeEase<NAME>(inner) : nullptr;                      \
    }                                                                                   \
    CCObject* NAME::copyWithZone(CCZone* zone) { return copyEase<NAME>(zone, m_pInner); } \
    void NAME::update(float t) { m_pInner->update(ease(t)); }                           \
    CCFiniteTimeAction* NAME::reverse() {                                               \
        CCActionInterval* inner = reversedInner(m_pInner);                              \
        return inner != nullptr ? NAME::create(inner) : nullptr;                        \
    }

// In each class reverse() wraps the reversed inner action in the same curve, so an In ease stays
// an In ease.
ENGINE_DEFINE_EXTRA_EASE(CCEaseQuadraticActionIn)
ENGINE_DEFINE_EXTRA_EASE(CCEaseQuadraticActionOut)
ENGINE_DEFINE_EXTRA_EASE(CCEaseQuadraticActionInOut)
ENGINE_DEFINE_EXTRA_EASE(CCEaseQuarticActionIn)
ENGINE_DEFINE_EXTRA_EASE(CCEaseQuarticActionOut)
ENGINE_DEFINE_EXTRA_EASE(CCEaseQuarticActionInOut)
ENGINE_DEFINE_EXTRA_EASE(CCEaseQuinticActionIn)
ENGINE_DEFINE_EXTRA_EASE(CCEaseQuinticActionOut)
ENGINE_DEFINE_EXTRA_EASE(CCEaseQuinticActionInOut)
ENGINE_DEFINE_EXTRA_EASE(CCEaseCircleActionIn)
ENGINE_DEFINE_EXTRA_EASE(CCEaseCircleActionOut)
ENGINE_DEFINE_EXTRA_EASE(CCEaseCircleActionInOut)
ENGINE_DEFINE_EXTRA_EASE(CCEaseCubicActionIn)
ENGINE_DEFINE_EXTRA_EASE(CCEaseCubicActionOut)
ENGINE_DEFINE_EXTRA_EASE(CCEaseCubicActionInOut)

#undef ENGINE_DEFINE_EXTRA_EASE

float CCEaseQuadraticActionIn::ease(float t) { return powf(t, 2); }
// Equal to 1 - (1 - t)^2, so t = 0.5 already gives 0.75.
float CCEaseQuadraticActionOut::ease(float t) { return -t * (t - 2.0f); }
float CCEaseQuadraticActionInOut::ease(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * powf(u, 2);
    // Moves the second half back to 0..1 for the ease-out parabola. At t = 0.75, u becomes 0.5 and
    // the result is 0.875.
    u -= 1.0f;
    return -0.5f * (u * (u - 2.0f) - 1.0f);
}

float CCEaseQuarticActionIn::ease(float t) { return powf(t, 4); }
float CCEaseQuarticActionOut::ease(float t) { return 1.0f - powf(1.0f - t, 4); }
float CCEaseQuarticActionInOut::ease(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * powf(u, 4);
    // Here u runs from -1 to 0. The even power loses the sign, hence the subtraction below: t =
    // 0.75 gives 1 - 0.5 * 0.0625 = 0.96875.
    u -= 2.0f;
    return 1.0f - 0.5f * powf(u, 4);
}

float CCEaseQuinticActionIn::ease(float t) { return powf(t, 5); }
// The odd power keeps the minus sign of t - 1, so adding it approaches 1 from below.
float CCEaseQuinticActionOut::ease(float t) { return 1.0f + powf(t - 1.0f, 5); }
float CCEaseQuinticActionInOut::ease(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * powf(u, 5);
    u -= 2.0f;
    return 1.0f + 0.5f * powf(u, 5);
}

float CCEaseCircleActionIn::ease(float t) { return 1.0f - circle(t); }
float CCEaseCircleActionOut::ease(float t) { return circle(t - 1.0f); }
// Half-size arcs on either side of the midpoint: t = 0.3 gives u = 0.6 and 0.1, t = 0.7 gives u =
// -0.6 and 0.9.
float CCEaseCircleActionInOut::ease(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * (1.0f - circle(u));
    u -= 2.0f;
    return 0.5f * (1.0f + circle(u));
}

float CCEaseCubicActionIn::ease(float t) { return powf(t, 3); }
float CCEaseCubicActionOut::ease(float t) { return 1.0f + powf(t - 1.0f, 3); }
float CCEaseCubicActionInOut::ease(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * powf(u, 3);
    // Shifts to -1..0, where the cube is negative: t = 0.75 gives 1 - 0.0625 = 0.9375, mirroring
    // 0.0625 at t = 0.25.
    u -= 2.0f;
    return 1.0f + 0.5f * powf(u, 3);
}

}  // namespace extension
}  // namespace engine
