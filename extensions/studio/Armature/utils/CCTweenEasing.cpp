/*
 * Holds the out-of-line bodies of the curves and the switch that turns a type number into one of
 * them. The polynomial, circle, back, bounce and custom curves forward to easing_arithmetic, which
 * the inline apply also uses, while the sine, exponential and elastic curves are worked out here
 * with the maths library. Control arrives from apply through applyOutOfLine, for the types apply
 * does not compute itself or for every type where inlining is off. No state is kept between calls.
 */
#include "extensions/studio/Armature/utils/CCTweenEasing.h"

#include <cmath>

#include "engine/math/Angles.h"

namespace engine {
namespace extension {

namespace {
constexpr float kPi = 3.1415927f;
// Serves two cases: a period of 0 in the in and out curves, and an absent parameter in periodOf
// for all three elastic curves.
constexpr float kDefaultPeriod = 0.3f;
}  // namespace

float CCTweenEasing::linear(float t) { return t; }

float CCTweenEasing::sineEaseIn(float t) { return -1 * cosf(t * kHalfPi) + 1; }
float CCTweenEasing::sineEaseOut(float t) { return sinf(t * kHalfPi); }
float CCTweenEasing::sineEaseInOut(float t) { return -0.5f * (cosf(kPi * t) - 1); }

// From here on, the one-line forwards hold no formula of their own. Change a curve in
// easing_arithmetic, or the inline and out-of-line paths would give different values for the same
// type.
float CCTweenEasing::quadEaseIn(float t) { return easing_arithmetic::quadIn(t); }
float CCTweenEasing::quadEaseOut(float t) { return easing_arithmetic::quadOut(t); }
float CCTweenEasing::quadEaseInOut(float t) { return easing_arithmetic::quadInOut(t); }
float CCTweenEasing::cubicEaseIn(float t) { return easing_arithmetic::cubicIn(t); }
float CCTweenEasing::cubicEaseOut(float t) { return easing_arithmetic::cubicOut(t); }
float CCTweenEasing::cubicEaseInOut(float t) { return easing_arithmetic::cubicInOut(t); }
float CCTweenEasing::quartEaseIn(float t) { return easing_arithmetic::quartIn(t); }
float CCTweenEasing::quartEaseOut(float t) { return easing_arithmetic::quartOut(t); }
float CCTweenEasing::quartEaseInOut(float t) { return easing_arithmetic::quartInOut(t); }
float CCTweenEasing::quintEaseIn(float t) { return easing_arithmetic::quintIn(t); }
float CCTweenEasing::quintEaseOut(float t) { return easing_arithmetic::quintOut(t); }
float CCTweenEasing::quintEaseInOut(float t) { return easing_arithmetic::quintInOut(t); }

float CCTweenEasing::expoEaseIn(float t) {
    // The test makes the start exactly 0, where the formula would give 2^-10 - 0.001, slightly
    // below zero. At t = 0.5 the result is 2^-5 - 0.001 = 0.03025.
    return t == 0 ? 0 : powf(2, 10 * (t / 1 - 1)) - 1 * 0.001f;
}
// Without the test the end would be 1 - 2^-10, about 0.999, and not exactly 1.
float CCTweenEasing::expoEaseOut(float t) { return t == 1 ? 1 : -powf(2, -10 * t / 1) + 1; }
float CCTweenEasing::expoEaseInOut(float t) {
    // Doubling t gives each half its own 0..1 run. The halves meet at 0.5: there t is 1 and the
    // second formula gives 0.5 * (-1 + 2).
    t = t / 0.5f;
    if (t < 1) return 0.5f * powf(2, 10 * (t - 1));
    return 0.5f * (-powf(2, -10 * (t - 1)) + 2);
}

// The circle curves take a square root of 1 - t * t, so t must stay in 0..1: circEaseIn(1.5) would
// take the root of -1.25 and give NaN.
float CCTweenEasing::circEaseIn(float t) { return easing_arithmetic::circIn(t); }
float CCTweenEasing::circEaseOut(float t) { return easing_arithmetic::circOut(t); }
float CCTweenEasing::circEaseInOut(float t) { return easing_arithmetic::circInOut(t); }

float CCTweenEasing::elasticEaseIn(float t, float period) {
    // The ends are returned exactly, since the power never reaches zero and would leave a small
    // remainder at t = 0.
    if (t == 0 || t == 1) return t;
    const float p = period == 0 ? kDefaultPeriod : period;
    const float s = t - 1;
    // s runs from -1 to 0, so the swing grows from 2^-10 to 1. The shift by p / 4 puts the sine at
    // -1 when s is 0, which brings the curve to 1 for any period.
    return -powf(2, 10 * s) * sinf((s - p / 4) * kPi * 2 / p);
}
float CCTweenEasing::elasticEaseOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    const float p = period == 0 ? kDefaultPeriod : period;
    return powf(2, -10 * t) * sinf((t - p / 4) * kPi * 2 / p) + 1;
}
float CCTweenEasing::elasticEaseInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    float p = period;
    t = t * 2;
    // Reached through applyOutOfLine only when the first parameter is itself 0, because periodOf
    // answers 0.3 when there is none.
    if (p == 0) p = 0.45f;
    // t now runs from -1 to 1, and the sign picks the growing or the decaying half. Both give 0.5
    // at the middle, where the sine is -1.
    t = t - 1;
    if (t < 0) return -0.5f * powf(2, 10 * t) * sinf((t - p / 4) * kPi * 2 / p);
    return powf(2, -10 * t) * sinf((t - p / 4) * kPi * 2 / p) * 0.5f + 1;
}

// The back curves leave the 0..1 range on purpose of their formula: backEaseIn(0.5) is about
// -0.088, so callers must accept values outside it.
float CCTweenEasing::backEaseIn(float t) { return easing_arithmetic::backIn(t); }
float CCTweenEasing::backEaseOut(float t) { return easing_arithmetic::backOut(t); }
float CCTweenEasing::backEaseInOut(float t) { return easing_arithmetic::backInOut(t); }

float CCTweenEasing::bounceTime(float t) { return easing_arithmetic::bounceTime(t); }
float CCTweenEasing::bounceEaseIn(float t) { return easing_arithmetic::bounceIn(t); }
float CCTweenEasing::bounceEaseOut(float t) { return easing_arithmetic::bounceTime(t); }
float CCTweenEasing::bounceEaseInOut(float t) { return easing_arithmetic::bounceInOut(t); }

float CCTweenEasing::customEase(float t, const float* params, int paramCount) {
    return easing_arithmetic::custom(t, params, paramCount);
}

namespace {
// The elastic curves' period: the first parameter when there is one.
float periodOf(const float* params, int paramCount) {
    // A first parameter of 0 is passed on unchanged, and the curve then replaces it with its own
    // default.
    return (params != nullptr && paramCount > 0) ? params[0] : kDefaultPeriod;
}
}  // namespace

float CCTweenEasing::applyOutOfLine(int type, const float* params, int paramCount, float t) {
    switch (type) {
    case EaseCustom: return customEase(t, params, paramCount);
    case EaseLinear: return linear(t);
    case EaseSineIn: return sineEaseIn(t);
    case EaseSineOut: return sineEaseOut(t);
    case EaseSineInOut: return sineEaseInOut(t);
    case EaseQuadraticIn: return quadEaseIn(t);
    case EaseQuadraticOut: return quadEaseOut(t);
    case EaseQuadraticInOut: return quadEaseInOut(t);
    case EaseCubicIn: return cubicEaseIn(t);
    case EaseCubicOut: return cubicEaseOut(t);
    case EaseCubicInOut: return cubicEaseInOut(t);
    case EaseQuarticIn: return quartEaseIn(t);
    case EaseQuarticOut: return quartEaseOut(t);
    case EaseQuarticInOut: return quartEaseInOut(t);
    case EaseQuinticIn: return quintEaseIn(t);
    case EaseQuinticOut: return quintEaseOut(t);
    case EaseQuinticInOut: return quintEaseInOut(t);
    case EaseExponentialIn: return expoEaseIn(t);
    case EaseExponentialOut: return expoEaseOut(t);
    case EaseExponentialInOut: return expoEaseInOut(t);
    case EaseCircleIn: return circEaseIn(t);
    case EaseCircleOut: return circEaseOut(t);
    case EaseCircleInOut: return circEaseInOut(t);
    case EaseElasticIn: return elasticEaseIn(t, periodOf(params, paramCount));
    case EaseElasticOut: return elasticEaseOut(t, periodOf(params, paramCount));
    case EaseElasticInOut: return elasticEaseInOut(t, periodOf(params, paramCount));
    case EaseBackIn: return backEaseIn(t);
    case EaseBackOut: return backEaseOut(t);
    case EaseBackInOut: return backEaseInOut(t);
    case EaseBounceIn: return bounceEaseIn(t);
    case EaseBounceOut: return bounceEaseOut(t);
    case EaseBounceInOut: return bounceEaseInOut(t);
    // A number without a case still gives a smooth 0 to 1 curve, so an unexpected type never stops
    // the animation.
    default: return sineEaseInOut(t);
    }
}

}  // namespace extension
}  // namespace engine
