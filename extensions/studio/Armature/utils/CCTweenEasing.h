#pragma once
// The easing curves of key frames and movements: linear progress t (0..1) through a segment
// to eased progress.  The type numbers are the ones exported key frames store.
#include <cmath>

// apply runs once per bone per frame, so it is inline: the curves that are plain arithmetic
// run in the caller, the ones that need the maths library go out of line.  That is exact
// only where the caller's compiler cannot round differently from the library's build
// (-ffp-contract=off): SSE arithmetic with no fused multiply-add to contract into, and no
// fast-math.  Elsewhere apply is a call to the library's copy.
#if defined(__x86_64__) && !defined(__FMA__) && !defined(__FMA4__) && !defined(__FAST_MATH__)
#define ENGINE_EASING_INLINE_APPLY 1
#else
#define ENGINE_EASING_INLINE_APPLY 0
#endif

namespace engine {
namespace extension {

enum CCTweenType {
    TWEEN_EASING_MIN = -1,
    EaseCustom = -1,
    EaseLinear = 0,
    EaseSineIn = 1,
    EaseSineOut = 2,
    EaseSineInOut = 3,
    EaseQuadraticIn = 4,
    EaseQuadraticOut = 5,
    EaseQuadraticInOut = 6,
    EaseCubicIn = 7,
    EaseCubicOut = 8,
    EaseCubicInOut = 9,
    EaseQuarticIn = 10,
    EaseQuarticOut = 11,
    EaseQuarticInOut = 12,
    EaseQuinticIn = 13,
    EaseQuinticOut = 14,
    EaseQuinticInOut = 15,
    EaseExponentialIn = 16,
    EaseExponentialOut = 17,
    EaseExponentialInOut = 18,
    EaseCircleIn = 19,
    EaseCircleOut = 20,
    EaseCircleInOut = 21,
    EaseElasticIn = 22,
    EaseElasticOut = 23,
    EaseElasticInOut = 24,
    EaseBackIn = 25,
    EaseBackOut = 26,
    EaseBackInOut = 27,
    EaseBounceIn = 28,
    EaseBounceOut = 29,
    EaseBounceInOut = 30,
    TWEEN_EASING_MAX = 10000,
    EaseUnset = 10000,
};

class CCTweenEasing {
public:
    CCTweenEasing() = delete;

    // The eased value of t for the type.  `params` holds `paramCount` floats (null with 0):
    // the custom curve reads entries 1, 3, 5 and 7 and is linear with fewer than eight; the
    // elastic curves read entry 0 as their period.  Unknown types, 10000 included, ease as
    // EaseSineInOut.
    static inline __attribute__((always_inline)) float apply(int type, const float* params, int paramCount,
                                                             float t);
    // The same function, always out of line (built with the library), every curve inlined
    // into its dispatch.
    __attribute__((flatten)) static float applyOutOfLine(int type, const float* params, int paramCount, float t);

    static float linear(float t);
    static float sineEaseIn(float t);
    static float sineEaseOut(float t);
    static float sineEaseInOut(float t);
    static float quadEaseIn(float t);
    static float quadEaseOut(float t);
    static float quadEaseInOut(float t);
    static float cubicEaseIn(float t);
    static float cubicEaseOut(float t);
    static float cubicEaseInOut(float t);
    static float quartEaseIn(float t);
    static float quartEaseOut(float t);
    static float quartEaseInOut(float t);
    static float quintEaseIn(float t);
    static float quintEaseOut(float t);
    static float quintEaseInOut(float t);
    static float expoEaseIn(float t);
    static float expoEaseOut(float t);
    static float expoEaseInOut(float t);
    static float circEaseIn(float t);
    static float circEaseOut(float t);
    static float circEaseInOut(float t);
    // `period` 0 would divide by zero: the in and out curves take 0.3 for it, the in-out
    // curve its own 0.45.
    static float elasticEaseIn(float t, float period);
    static float elasticEaseOut(float t, float period);
    static float elasticEaseInOut(float t, float period);
    static float backEaseIn(float t);
    static float backEaseOut(float t);
    static float backEaseInOut(float t);
    static float bounceTime(float t);
    static float bounceEaseIn(float t);
    static float bounceEaseOut(float t);
    static float bounceEaseInOut(float t);
    // params[1], [3], [5] and [7] as the control values of a cubic Bezier curve; t when
    // fewer than eight parameters are given.
    static float customEase(float t, const float* params, int paramCount);
};

// The curves that are plain arithmetic, shared by the named curves (built with the library)
// and the inline apply, so each formula is written once.
namespace easing_arithmetic {

inline float quadIn(float t) { return t * t; }
inline float quadOut(float t) { return -1 * t * (t - 2); }
inline float quadInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t;
    --t;
    return -0.5f * (t * (t - 2) - 1);
}

inline float cubicIn(float t) { return t * t * t; }
inline float cubicOut(float t) {
    t = t - 1;
    return t * t * t + 1;
}
inline float cubicInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

inline float quartIn(float t) { return t * t * t * t; }
inline float quartOut(float t) {
    t = t - 1;
    return -(t * t * t * t - 1);
}
inline float quartInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t * t * t;
    t -= 2;
    return -0.5f * (t * t * t * t - 2);
}

inline float quintIn(float t) { return t * t * t * t * t; }
inline float quintOut(float t) {
    t = t - 1;
    return t * t * t * t * t + 1;
}
inline float quintInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t * t * t + 2);
}

// The square roots are correctly rounded wherever they run, so these stay exact inline.
inline float circIn(float t) { return static_cast<float>(-1 * (std::sqrt(static_cast<double>(1 - t * t)) - 1)); }
inline float circOut(float t) {
    t = t - 1;
    return static_cast<float>(std::sqrt(static_cast<double>(1 - t * t)));
}
inline float circInOut(float t) {
    t = t * 2;
    if (t < 1) return static_cast<float>(-0.5 * (std::sqrt(static_cast<double>(1 - t * t)) - 1));
    t -= 2;
    return static_cast<float>(0.5 * (std::sqrt(static_cast<double>(1 - t * t)) + 1));
}

inline float backIn(float t) {
    const float overshoot = 1.70158f;
    return t * t * ((overshoot + 1) * t - overshoot);
}
inline float backOut(float t) {
    const float overshoot = 1.70158f;
    t = t - 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}
inline float backInOut(float t) {
    const float overshoot = 2.5949094f;
    t = t * 2;
    if (t < 1) return t * t * ((overshoot + 1) * t - overshoot) / 2;
    t = t - 2;
    return t * t * ((overshoot + 1) * t + overshoot) / 2 + 1;
}

inline float bounceTime(float t) {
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
inline float bounceIn(float t) { return 1 - bounceTime(1 - t); }
inline float bounceInOut(float t) {
    if (t < 0.5f) return (1 - bounceTime(1 - t * 2)) * 0.5f;
    return bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}

inline float custom(float t, const float* params, int paramCount) {
    if (params == nullptr || paramCount < 8) return t;
    const float u = 1 - t;
    return params[1] * u * u * u + 3 * params[3] * t * u * u + 3 * params[5] * t * t * u + params[7] * t * t * t;
}

}  // namespace easing_arithmetic

inline float CCTweenEasing::apply(int type, const float* params, int paramCount, float t) {
#if ENGINE_EASING_INLINE_APPLY
    namespace e = easing_arithmetic;
    switch (type) {
    case EaseCustom: return e::custom(t, params, paramCount);
    case EaseLinear: return t;
    case EaseQuadraticIn: return e::quadIn(t);
    case EaseQuadraticOut: return e::quadOut(t);
    case EaseQuadraticInOut: return e::quadInOut(t);
    case EaseCubicIn: return e::cubicIn(t);
    case EaseCubicOut: return e::cubicOut(t);
    case EaseCubicInOut: return e::cubicInOut(t);
    case EaseQuarticIn: return e::quartIn(t);
    case EaseQuarticOut: return e::quartOut(t);
    case EaseQuarticInOut: return e::quartInOut(t);
    case EaseQuinticIn: return e::quintIn(t);
    case EaseQuinticOut: return e::quintOut(t);
    case EaseQuinticInOut: return e::quintInOut(t);
    case EaseCircleIn: return e::circIn(t);
    case EaseCircleOut: return e::circOut(t);
    case EaseCircleInOut: return e::circInOut(t);
    case EaseBackIn: return e::backIn(t);
    case EaseBackOut: return e::backOut(t);
    case EaseBackInOut: return e::backInOut(t);
    case EaseBounceIn: return e::bounceIn(t);
    case EaseBounceOut: return e::bounceTime(t);
    case EaseBounceInOut: return e::bounceInOut(t);
    default: break;  // sine, exponential, elastic and unknown types: the maths library
    }
#endif
    return applyOutOfLine(type, params, paramCount, t);
}

}  // namespace extension
}  // namespace engine
