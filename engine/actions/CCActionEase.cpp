/*
 * Wraps an interval action and bends its time: update turns the progress t into an eased value and
 * hands that to the inner action, which does the real work. Initialising retains the inner action
 * and takes its duration, and must succeed before an ease is started, updated, copied or reversed.
 * Start and stop are passed on to the inner action. Reversing wraps the reversed inner action, in
 * the mirrored curve where in and out classes form a pair.
 */
#include "engine/actions/CCActionEase.h"

#include <cmath>

#include "engine/actions/CCActionEaseSupport.h"
#include "engine/math/Angles.h"
#include "engine/support/CCAssert.h"

namespace engine {

namespace {

using easing::copyEase;
using easing::makeEase;
using easing::reversedInner;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = kPi * 2.0f;   // 6.2831855
constexpr float kBackOvershoot = 1.70158f;
// Must stay one above the overshoot: at t = 1 the back-in curve gives 2.70158 - 1.70158 = 1, so
// the motion lands on its end.
constexpr float kBackOvershootPlusOne = 2.70158f;
constexpr float kBackInOutOvershoot = 2.5949094f;  // 1.70158 * 1.525
constexpr float kBackInOutOvershootPlusOne = 3.5949094f;
constexpr float kElasticInOutDefaultPeriod = 0.3f * 1.5f;  // 0.45000002, one step above 0.45f

// Substitutes the default only for the calculation; the stored period stays 0, so a copy or
// reverse receives 0 and falls back in the same way.
float elasticPeriodInOrOut(float period) {
    return period == 0.0f ? kCCEaseElasticDefaultPeriod : period;
}

}  // namespace

// ---------------------------------------------------------------- CCActionEase

CCActionEase::CCActionEase() : m_pInner(nullptr) {}

CCActionEase::~CCActionEase() {
    if (m_pInner != nullptr) m_pInner->release();
}

CCActionEase* CCActionEase::create(CCActionInterval* inner) {
    return makeEase<CCActionEase>(inner);
}

// A null inner action is refused before any field changes. The duration is read here, so a later
// change to the inner action's duration is not followed.
bool CCActionEase::initWithAction(CCActionInterval* inner) {
    CC_REFUSE_IF_RET(inner == nullptr, "an ease needs an inner action", false);
    CCActionInterval::initWithDuration(inner->getDuration());
    // Retain before release: if the same action is passed again, releasing first could destroy it.
    inner->retain();
    if (m_pInner != nullptr) m_pInner->release();
    m_pInner = inner;
    return true;
}

CCObject* CCActionEase::copyWithZone(CCZone* zone) {
    CCActionEase* copy = zoneCopyTarget<CCActionEase>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    // The base call above has already carried the tag. copy() hands over one reference and
    // initWithAction takes another, so the release leaves only the ease's own.
    CCObject* innerCopy = m_pInner->copy();
    copy->initWithAction(static_cast<CCActionInterval*>(innerCopy));
    innerCopy->release();
    return copy;
}

void CCActionEase::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void CCActionEase::stop() {
    m_pInner->stop();
    CCActionInterval::stop();
}

void CCActionEase::update(float t) {
    m_pInner->update(t);
}

// Null when the inner action has no reverse, or one that is not an interval action: create then
// fails its init. The other reverse methods behave alike.
CCFiniteTimeAction* CCActionEase::reverse() {
    return CCActionEase::create(reversedInner(m_pInner));
}

CCActionInterval* CCActionEase::getInnerAction() {
    return m_pInner;
}

// ---------------------------------------------------------------- rate easings

CCEaseRateAction::CCEaseRateAction() : m_fRate(0.0f) {}

bool CCEaseRateAction::initWithAction(CCActionInterval* inner, float rate) {
    if (!CCActionEase::initWithAction(inner)) return false;
    m_fRate = rate;
    return true;
}

CCEaseIn* CCEaseIn::create(CCActionInterval* inner, float rate) {
    return makeEase<CCEaseIn>(inner, rate);
}

CCObject* CCEaseIn::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseIn>(zone, m_pInner, m_fRate);
}

void CCEaseIn::update(float t) {
    m_pInner->update(powf(t, m_fRate));
}

CCFiniteTimeAction* CCEaseIn::reverse() {
    return CCEaseIn::create(reversedInner(m_pInner), 1.0f / m_fRate);
}

CCEaseOut* CCEaseOut::create(CCActionInterval* inner, float rate) {
    return makeEase<CCEaseOut>(inner, rate);
}

CCObject* CCEaseOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseOut>(zone, m_pInner, m_fRate);
}

void CCEaseOut::update(float t) {
    m_pInner->update(powf(t, 1.0f / m_fRate));
}

CCFiniteTimeAction* CCEaseOut::reverse() {
    return CCEaseOut::create(reversedInner(m_pInner), 1.0f / m_fRate);
}

CCEaseInOut* CCEaseInOut::create(CCActionInterval* inner, float rate) {
    return makeEase<CCEaseInOut>(inner, rate);
}

CCObject* CCEaseInOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseInOut>(zone, m_pInner, m_fRate);
}

// Each half is a power curve at half height. With rate 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t
// = 0.75 gives 1 - 0.125 = 0.875. Both formulas give 0.5 at u = 1, so they join.
void CCEaseInOut::update(float t) {
    const float u = t * 2.0f;
    if (u < 1.0f) {
        m_pInner->update(0.5f * powf(u, m_fRate));
    } else {
        m_pInner->update(1.0f - 0.5f * powf(2.0f - u, m_fRate));
    }
}

CCFiniteTimeAction* CCEaseInOut::reverse() {
    // The curve is symmetric about its midpoint, so the reverse keeps the rate instead of
    // inverting it.
    return CCEaseInOut::create(reversedInner(m_pInner), m_fRate);
}

// ---------------------------------------------------------------- exponential

CCEaseExponentialIn* CCEaseExponentialIn::create(CCActionInterval* inner) {
    return makeEase<CCEaseExponentialIn>(inner);
}

CCObject* CCEaseExponentialIn::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseExponentialIn>(zone, m_pInner);
}

void CCEaseExponentialIn::update(float t) {
    // Just above 0 the power is about 2^-10 = 0.000977, so subtracting 0.001 brings the curve
    // close to 0 there. At t = 0.5 the result is 0.03125 - 0.001 = 0.03025.
    m_pInner->update(t == 0.0f ? 0.0f : exp2f(10.0f * (t - 1.0f)) - 0.001f);
}

CCFiniteTimeAction* CCEaseExponentialIn::reverse() {
    return CCEaseExponentialOut::create(reversedInner(m_pInner));
}

CCEaseExponentialOut* CCEaseExponentialOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseExponentialOut>(inner);
}

CCObject* CCEaseExponentialOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseExponentialOut>(zone, m_pInner);
}

void CCEaseExponentialOut::update(float t) {
    // Without the test for 1 the curve would stop at 1 - 2^-10 = 0.99902 and leave the inner
    // action short of its end.
    m_pInner->update(t == 1.0f ? 1.0f : 1.0f - exp2f(-10.0f * t));
}

CCFiniteTimeAction* CCEaseExponentialOut::reverse() {
    return CCEaseExponentialIn::create(reversedInner(m_pInner));
}

CCEaseExponentialInOut* CCEaseExponentialInOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseExponentialInOut>(inner);
}

CCObject* CCEaseExponentialInOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseExponentialInOut>(zone, m_pInner);
}

// Neither end is special-cased, so t = 1 gives 0.5 * (2 - 2^-10) = 0.99951. The halves join at
// 0.5.
void CCEaseExponentialInOut::update(float t) {
    const float u = t * 2.0f;
    if (u < 1.0f) {
        m_pInner->update(0.5f * exp2f(10.0f * (u - 1.0f)));
    } else {
        m_pInner->update(0.5f * (2.0f - exp2f(-10.0f * (u - 1.0f))));
    }
}

CCFiniteTimeAction* CCEaseExponentialInOut::reverse() {
    return CCEaseExponentialInOut::create(reversedInner(m_pInner));
}

// ---------------------------------------------------------------- sine

CCEaseSineIn* CCEaseSineIn::create(CCActionInterval* inner) {
    return makeEase<CCEaseSineIn>(inner);
}

CCObject* CCEaseSineIn::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseSineIn>(zone, m_pInner);
}

void CCEaseSineIn::update(float t) {
    m_pInner->update(1.0f - cosf(t * kHalfPi));
}

CCFiniteTimeAction* CCEaseSineIn::reverse() {
    // Mirrored curve: 1 - (1 - cos((1 - t) * pi/2)) equals sin(t * pi/2), so sine-out over the
    // reversed inner action retraces the same path backwards.
    return CCEaseSineOut::create(reversedInner(m_pInner));
}

CCEaseSineOut* CCEaseSineOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseSineOut>(inner);
}

CCObject* CCEaseSineOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseSineOut>(zone, m_pInner);
}

void CCEaseSineOut::update(float t) {
    m_pInner->update(sinf(t * kHalfPi));
}

CCFiniteTimeAction* CCEaseSineOut::reverse() {
    return CCEaseSineIn::create(reversedInner(m_pInner));
}

CCEaseSineInOut* CCEaseSineInOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseSineInOut>(inner);
}

CCObject* CCEaseSineInOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseSineInOut>(zone, m_pInner);
}

void CCEaseSineInOut::update(float t) {
    m_pInner->update(-0.5f * (cosf(kPi * t) - 1.0f));
}

CCFiniteTimeAction* CCEaseSineInOut::reverse() {
    return CCEaseSineInOut::create(reversedInner(m_pInner));
}

// ---------------------------------------------------------------- elastic

CCEaseElastic::CCEaseElastic() : m_fPeriod(kCCEaseElasticDefaultPeriod) {}

bool CCEaseElastic::initWithAction(CCActionInterval* inner, float period) {
    if (!CCActionEase::initWithAction(inner)) return false;
    m_fPeriod = period;
    return true;
}

CCEaseElasticIn* CCEaseElasticIn::create(CCActionInterval* inner) {
    return makeEase<CCEaseElasticIn>(inner, kCCEaseElasticDefaultPeriod);
}

CCEaseElasticIn* CCEaseElasticIn::createWithPeriod(CCActionInterval* inner, float period) {
    return makeEase<CCEaseElasticIn>(inner, period);
}

CCObject* CCEaseElasticIn::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseElasticIn>(zone, m_pInner, m_fPeriod);
}

// A sine wave whose height doubles with each 0.1 of t; the quarter-period shift s makes it arrive
// at 1. With period 0.3, t = 0.7 gives 0.125 and t = 0.85 about -0.354, so the inner action must
// cope with progress below 0.
void CCEaseElasticIn::update(float t) {
    // The ends bypass the formula, which at t = 0 could still be off by up to 2^-10.
    if (t == 0.0f || t == 1.0f) {
        m_pInner->update(t);
        return;
    }
    const float p = elasticPeriodInOrOut(m_fPeriod);
    const float s = p / 4.0f;
    const float u = t - 1.0f;
    m_pInner->update(-exp2f(10.0f * u) * sinf((u - s) * kTwoPi / p));
}

CCFiniteTimeAction* CCEaseElasticIn::reverse() {
    return CCEaseElasticOut::createWithPeriod(reversedInner(m_pInner), m_fPeriod);
}

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseElasticOut>(inner, kCCEaseElasticDefaultPeriod);
}

CCEaseElasticOut* CCEaseElasticOut::createWithPeriod(CCActionInterval* inner, float period) {
    return makeEase<CCEaseElasticOut>(inner, period);
}

CCObject* CCEaseElasticOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseElasticOut>(zone, m_pInner, m_fPeriod);
}

void CCEaseElasticOut::update(float t) {
    if (t == 0.0f || t == 1.0f) {
        m_pInner->update(t);
        return;
    }
    // Elastic-in turned round: the swing is largest at the start and dies away around 1. With
    // period 0.3, t = 0.15 overshoots to about 1.354.
    const float p = elasticPeriodInOrOut(m_fPeriod);
    const float s = p / 4.0f;
    m_pInner->update(exp2f(-10.0f * t) * sinf((t - s) * kTwoPi / p) + 1.0f);
}

CCFiniteTimeAction* CCEaseElasticOut::reverse() {
    return CCEaseElasticIn::createWithPeriod(reversedInner(m_pInner), m_fPeriod);
}

CCEaseElasticInOut* CCEaseElasticInOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseElasticInOut>(inner, kCCEaseElasticDefaultPeriod);
}

CCEaseElasticInOut* CCEaseElasticInOut::createWithPeriod(CCActionInterval* inner, float period) {
    return makeEase<CCEaseElasticInOut>(inner, period);
}

CCObject* CCEaseElasticInOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseElasticInOut>(zone, m_pInner, m_fPeriod);
}

void CCEaseElasticInOut::update(float t) {
    if (t == 0.0f || t == 1.0f) {
        m_pInner->update(t);
        return;
    }
    // Unlike the in and out classes, this writes the default into the field, so getPeriod and
    // later copies and reverses see it too.
    if (m_fPeriod == 0.0f) m_fPeriod = kElasticInOutDefaultPeriod;
    const float p = m_fPeriod;
    const float s = p / 4.0f;
    const float u = t * 2.0f - 1.0f;
    // u runs from -1 to 1: a growing wave, then a fading one. At u = 0 the sine is -1 and both
    // formulas give 0.5.
    if (u < 0.0f) {
        m_pInner->update(-0.5f * exp2f(10.0f * u) * sinf((u - s) * kTwoPi / p));
    } else {
        m_pInner->update(exp2f(-10.0f * u) * sinf((u - s) * kTwoPi / p) * 0.5f + 1.0f);
    }
}

CCFiniteTimeAction* CCEaseElasticInOut::reverse() {
    return CCEaseElasticInOut::createWithPeriod(reversedInner(m_pInner), m_fPeriod);
}

// ---------------------------------------------------------------- bounce

float CCEaseBounce::bounceTime(float t) {
    // The thresholds are double constants (1/2.75, 2/2.75, 2.5/2.75): t is compared in double.
    const double td = t;
    // Four arcs of one parabola. 7.5625 is 2.75 squared, so the first arc reaches 1 at 1/2.75;
    // each later arc is centred between its thresholds, starts at 1, dips to its added constant
    // and returns to 1. For t = 0.5, v is about -0.04545 and the result is 0.015625 + 0.75 =
    // 0.765625.
    if (td < 1.0 / 2.75) return 7.5625f * t * t;
    if (td < 2.0 / 2.75) {
        const float v = t - 0.54545456f;  // 1.5 / 2.75
        return 7.5625f * v * v + 0.75f;
    }
    if (td < 2.5 / 2.75) {
        const float v = t - 0.8181818f;  // 2.25 / 2.75
        return 7.5625f * v * v + 0.9375f;
    }
    const float v = t - 0.95454544f;  // 2.625 / 2.75
    return 7.5625f * v * v + 0.984375f;
}

CCEaseBounceIn* CCEaseBounceIn::create(CCActionInterval* inner) {
    return makeEase<CCEaseBounceIn>(inner);
}

CCObject* CCEaseBounceIn::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseBounceIn>(zone, m_pInner);
}

void CCEaseBounceIn::update(float t) {
    // Runs the bounce curve backwards and upside down, so the small bounces come first: t = 0.5
    // gives 1 - 0.765625 = 0.234375.
    m_pInner->update(1.0f - bounceTime(1.0f - t));
}

CCFiniteTimeAction* CCEaseBounceIn::reverse() {
    return CCEaseBounceOut::create(reversedInner(m_pInner));
}

CCEaseBounceOut* CCEaseBounceOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseBounceOut>(inner);
}

CCObject* CCEaseBounceOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseBounceOut>(zone, m_pInner);
}

void CCEaseBounceOut::update(float t) {
    m_pInner->update(bounceTime(t));
}

CCFiniteTimeAction* CCEaseBounceOut::reverse() {
    return CCEaseBounceIn::create(reversedInner(m_pInner));
}

CCEaseBounceInOut* CCEaseBounceInOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseBounceInOut>(inner);
}

CCObject* CCEaseBounceInOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseBounceInOut>(zone, m_pInner);
}

// Bounce-in squeezed into the first half, bounce-out into the second: t = 0.25 gives 0.234375 *
// 0.5 = 0.1171875 and t = 0.75 gives 0.8828125.
void CCEaseBounceInOut::update(float t) {
    if (t < 0.5f) {
        m_pInner->update((1.0f - bounceTime(1.0f - t * 2.0f)) * 0.5f);
    } else {
        m_pInner->update(bounceTime(t * 2.0f - 1.0f) * 0.5f + 0.5f);
    }
}

CCFiniteTimeAction* CCEaseBounceInOut::reverse() {
    return CCEaseBounceInOut::create(reversedInner(m_pInner));
}

// ---------------------------------------------------------------- back

CCEaseBackIn* CCEaseBackIn::create(CCActionInterval* inner) {
    return makeEase<CCEaseBackIn>(inner);
}

CCObject* CCEaseBackIn::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseBackIn>(zone, m_pInner);
}

// The bracket is negative until t is about 0.63, so the inner action first moves backwards: t =
// 0.5 gives 0.25 * -0.35079 = -0.088.
void CCEaseBackIn::update(float t) {
    m_pInner->update(t * t * (kBackOvershootPlusOne * t - kBackOvershoot));
}

CCFiniteTimeAction* CCEaseBackIn::reverse() {
    return CCEaseBackOut::create(reversedInner(m_pInner));
}

CCEaseBackOut* CCEaseBackOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseBackOut>(inner);
}

CCObject* CCEaseBackOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseBackOut>(zone, m_pInner);
}

void CCEaseBackOut::update(float t) {
    const float u = t - 1.0f;
    m_pInner->update(u * u * (kBackOvershootPlusOne * u + kBackOvershoot) + 1.0f);
}

CCFiniteTimeAction* CCEaseBackOut::reverse() {
    return CCEaseBackIn::create(reversedInner(m_pInner));
}

CCEaseBackInOut* CCEaseBackInOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseBackInOut>(inner);
}

CCObject* CCEaseBackInOut::copyWithZone(CCZone* zone) {
    return copyEase<CCEaseBackInOut>(zone, m_pInner);
}

// Each half is scaled by 0.5 and uses the larger overshoot: t = 0.25 gives about -0.0997 and t =
// 0.75 about 1.0997. The halves meet at 0.5.
void CCEaseBackInOut::update(float t) {
    const float u = t * 2.0f;
    if (u < 1.0f) {
        m_pInner->update(0.5f * u * u * (kBackInOutOvershootPlusOne * u - kBackInOutOvershoot));
    } else {
        const float v = u - 2.0f;
        m_pInner->update(0.5f * v * v * (kBackInOutOvershootPlusOne * v + kBackInOutOvershoot) + 1.0f);
    }
}

CCFiniteTimeAction* CCEaseBackInOut::reverse() {
    return CCEaseBackInOut::create(reversedInner(m_pInner));
}

}  // namespace engine
