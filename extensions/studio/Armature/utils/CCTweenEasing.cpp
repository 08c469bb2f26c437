#include "extensions/studio/Armature/utils/CCTweenEasing.h"

#include <cmath>

namespace engine {
namespace extension {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDefaultPeriod = 0.3f;
}  // namespace

float CCTweenEasing::linear(float t) { return t; }

float CCTweenEasing::sineEaseIn(float t) { return -1 * cosf(t * kHalfPi) + 1; }
float CCTweenEasing::sineEaseOut(float t) { return sinf(t * kHalfPi); }
float CCTweenEasing::sineEaseInOut(float t) { return -0.5f * (cosf(kPi * t) - 1); }

float CCTweenEasing::quadEaseIn(float t) { return t * t; }
float CCTweenEasing::quadEaseOut(float t) { return -1 * t * (t - 2); }
float CCTweenEasing::quadEaseInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t;
    --t;
    return -0.5f * (t * (t - 2) - 1);
}

float CCTweenEasing::cubicEaseIn(float t) { return t * t * t; }
float CCTweenEasing::cubicEaseOut(float t) {
    t = t - 1;
    return t * t * t + 1;
}
float CCTweenEasing::cubicEaseInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

float CCTweenEasing::quartEaseIn(float t) { return t * t * t * t; }
float CCTweenEasing::quartEaseOut(float t) {
    t = t - 1;
    return -(t * t * t * t - 1);
}
float CCTweenEasing::quartEaseInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t * t * t;
    t -= 2;
    return -0.5f * (t * t * t * t - 2);
}

float CCTweenEasing::quintEaseIn(float t) { return t * t * t * t * t; }
float CCTweenEasing::quintEaseOut(float t) {
    t = t - 1;
    return t * t * t * t * t + 1;
}
float CCTweenEasing::quintEaseInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t * t * t + 2);
}

float CCTweenEasing::expoEaseIn(float t) {
    return t == 0 ? 0 : powf(2, 10 * (t / 1 - 1)) - 1 * 0.001f;
}
float CCTweenEasing::expoEaseOut(float t) { return t == 1 ? 1 : -powf(2, -10 * t / 1) + 1; }
float CCTweenEasing::expoEaseInOut(float t) {
    t = t / 0.5f;
    if (t < 1) return 0.5f * powf(2, 10 * (t - 1));
    return 0.5f * (-powf(2, -10 * (t - 1)) + 2);
}

float CCTweenEasing::circEaseIn(float t) {
    return static_cast<float>(-1 * (std::sqrt(static_cast<double>(1 - t * t)) - 1));
}
float CCTweenEasing::circEaseOut(float t) {
    t = t - 1;
    return static_cast<float>(std::sqrt(static_cast<double>(1 - t * t)));
}
float CCTweenEasing::circEaseInOut(float t) {
    t = t * 2;
    if (t < 1) return static_cast<float>(-0.5 * (std::sqrt(static_cast<double>(1 - t * t)) - 1));
    t -= 2;
    return static_cast<float>(0.5 * (std::sqrt(static_cast<double>(1 - t * t)) + 1));
}

float CCTweenEasing::elasticEaseIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    const float p = period == 0 ? kDefaultPeriod : period;
    const float s = t - 1;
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
    if (p == 0) p = 0.45f;
    t = t - 1;
    if (t < 0) return -0.5f * powf(2, 10 * t) * sinf((t - p / 4) * kPi * 2 / p);
    return powf(2, -10 * t) * sinf((t - p / 4) * kPi * 2 / p) * 0.5f + 1;
}

float CCTweenEasing::backEaseIn(float t) {
    const float overshoot = 1.70158f;
    return t * t * ((overshoot + 1) * t - overshoot);
}
float CCTweenEasing::backEaseOut(float t) {
    const float overshoot = 1.70158f;
    t = t - 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}
float CCTweenEasing::backEaseInOut(float t) {
    const float overshoot = 2.5949094f;
    t = t * 2;
    if (t < 1) return t * t * ((overshoot + 1) * t - overshoot) / 2;
    t = t - 2;
    return t * t * ((overshoot + 1) * t + overshoot) / 2 + 1;
}

float CCTweenEasing::bounceTime(float t) {
    // The comparisons run on t widened to double, against the double quotients.
    if (static_cast<double>(t) < 1 / 2.75) return 7.5625f * t * t;
    if (static_cast<double>(t) < 2 / 2.75) {
        t -= 0.54545456f;
        return 7.5625f * t * t + 0.75f;
    }
    if (static_cast<double>(t) < 2.5 / 2.75) {
        t -= 0.8181818f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 0.95454544f;
    return 7.5625f * t * t + 0.984375f;
}
float CCTweenEasing::bounceEaseIn(float t) { return 1 - bounceTime(1 - t); }
float CCTweenEasing::bounceEaseOut(float t) { return bounceTime(t); }
float CCTweenEasing::bounceEaseInOut(float t) {
    if (t < 0.5f) return (1 - bounceTime(1 - t * 2)) * 0.5f;
    return bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}

float CCTweenEasing::customEase(float t, const float* params, int paramCount) {
    if (params == nullptr || paramCount < 8) return t;
    const float u = 1 - t;
    return params[1] * u * u * u + 3 * params[3] * t * u * u + 3 * params[5] * t * t * u +
           params[7] * t * t * t;
}

namespace {
// The elastic curves' period: the first parameter when there is one.
float periodOf(const float* params, int paramCount) {
    return (params != nullptr && paramCount > 0) ? params[0] : kDefaultPeriod;
}
}  // namespace

float CCTweenEasing::apply(int type, const float* params, int paramCount, float t) {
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
    default: return sineEaseInOut(t);
    }
}

}  // namespace extension
}  // namespace engine
