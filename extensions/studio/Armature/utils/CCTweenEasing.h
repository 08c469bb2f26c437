#pragma once
// The easing curves of key frames and movements: linear progress t (0..1) through a segment
// to eased progress.  The type numbers are the ones exported key frames store.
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
    // Every curve is inlined into the dispatch: it runs once per bone per frame.
    __attribute__((flatten)) static float apply(int type, const float* params, int paramCount, float t);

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

}  // namespace extension
}  // namespace engine
