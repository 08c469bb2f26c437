// The easing table: every curve against values computed here in long double from the curves'
// formulas and float constants, the exact pins, the custom curve with short parameter lists
// and the elastic curves with period 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "extensions/studio/Armature/utils/CCTweenEasing.h"

namespace {

using engine::extension::CCTweenEasing;
using LD = long double;

const LD kPi = 3.1415927f;
const LD kHalfPi = 1.5707964f;

LD bounceRef(LD t) {
    if (t < 1 / 2.75L) return 7.5625L * t * t;
    if (t < 2 / 2.75L) {
        t -= 0.54545456f;
        return 7.5625L * t * t + 0.75L;
    }
    if (t < 2.5L / 2.75L) {
        t -= 0.8181818f;
        return 7.5625L * t * t + 0.9375L;
    }
    t -= 0.95454544f;
    return 7.5625L * t * t + 0.984375L;
}

LD elasticRef(int type, LD t, LD p) {
    if (t == 0 || t == 1) return t;
    if (type == 22) {
        const LD s = t - 1;
        return -std::pow(2.0L, 10 * s) * std::sin((s - p / 4) * kPi * 2 / p);
    }
    if (type == 23) return std::pow(2.0L, -10 * t) * std::sin((t - p / 4) * kPi * 2 / p) + 1;
    LD s = 2 * t - 1;
    if (s < 0) return -0.5L * std::pow(2.0L, 10 * s) * std::sin((s - p / 4) * kPi * 2 / p);
    return std::pow(2.0L, -10 * s) * std::sin((s - p / 4) * kPi * 2 / p) * 0.5L + 1;
}

// The curves of the table, with no parameters.
LD reference(int type, LD t) {
    const LD s = 2 * t;
    switch (type) {
    case -1: return t;  // no parameters: linear
    case 0: return t;
    case 1: return -std::cos(t * kHalfPi) + 1;
    case 2: return std::sin(t * kHalfPi);
    case 4: return t * t;
    case 5: return -t * (t - 2);
    case 6: return s < 1 ? 0.5L * s * s : -0.5L * ((s - 1) * (s - 3) - 1);
    case 7: return t * t * t;
    case 8: return (t - 1) * (t - 1) * (t - 1) + 1;
    case 9: return s < 1 ? 0.5L * s * s * s : 0.5L * ((s - 2) * (s - 2) * (s - 2) + 2);
    case 10: return std::pow(t, 4);
    case 11: return -(std::pow(t - 1, 4) - 1);
    case 12: return s < 1 ? 0.5L * std::pow(s, 4) : -0.5L * (std::pow(s - 2, 4) - 2);
    case 13: return std::pow(t, 5);
    case 14: return std::pow(t - 1, 5) + 1;
    case 15: return s < 1 ? 0.5L * std::pow(s, 5) : 0.5L * (std::pow(s - 2, 5) + 2);
    case 16: return t == 0 ? 0 : std::pow(2.0L, 10 * (t - 1)) - 0.001L;
    case 17: return t == 1 ? 1 : -std::pow(2.0L, -10 * t) + 1;
    case 18:
        return s < 1 ? 0.5L * std::pow(2.0L, 10 * (s - 1)) : 0.5L * (-std::pow(2.0L, -10 * (s - 1)) + 2);
    case 19: return -(std::sqrt(1 - t * t) - 1);
    case 20: return std::sqrt(1 - (t - 1) * (t - 1));
    case 21:
        return s < 1 ? -0.5L * (std::sqrt(1 - s * s) - 1) : 0.5L * (std::sqrt(1 - (s - 2) * (s - 2)) + 1);
    case 22:
    case 23:
    case 24: return elasticRef(type, t, 0.3f);
    case 25: {
        const LD o = 1.70158f;
        return t * t * ((o + 1) * t - o);
    }
    case 26: {
        const LD o = 1.70158f;
        const LD u = t - 1;
        return u * u * ((o + 1) * u + o) + 1;
    }
    case 27: {
        const LD o = 2.5949094f;
        if (s < 1) return s * s * ((o + 1) * s - o) / 2;
        const LD u = s - 2;
        return u * u * ((o + 1) * u + o) / 2 + 1;
    }
    case 28: return 1 - bounceRef(1 - t);
    case 29: return bounceRef(t);
    case 30: return t < 0.5L ? (1 - bounceRef(1 - 2 * t)) * 0.5L : bounceRef(2 * t - 1) * 0.5L + 0.5L;
    default: return -0.5L * (std::cos(kPi * t) - 1);  // 3 and every unknown type
    }
}

TEST(TweenEasingTest, EveryCurveMatchesItsFormula) {
    std::vector<int> types;
    for (int type = -1; type <= 30; ++type) types.push_back(type);
    for (int unknown : {-2, 31, 10000}) types.push_back(unknown);
    for (int type : types) {
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const float got = CCTweenEasing::apply(type, nullptr, 0, t);
            EXPECT_NEAR(static_cast<double>(got), static_cast<double>(reference(type, t)), 2e-6)
                << "type " << type << " at t " << t;
        }
    }
}

// apply is inline (the plain-arithmetic curves run in the caller): it must give the bits of
// the library's own copy for every type, parameter list and progress, including values
// outside 0..1, the bounce thresholds and the in-out midpoints.
TEST(TweenEasingTest, InlineApplyMatchesTheLibraryCopyBitForBit) {
    const float custom[8] = {0, 0.1f, 0, 0.3f, 0, 0.8f, 0, 1};
    const float period[1] = {0.4f};
    struct Params {
        const float* values;
        int count;
    };
    const Params lists[] = {{nullptr, 0}, {custom, 8}, {custom, 7}, {period, 1}};
    std::vector<float> ts = {-0.5f, -0.0f, 0.0f, 0.49999997f, 0.5f, 0.50000006f, 1.0f, 1.5f,
                             static_cast<float>(1 / 2.75), static_cast<float>(2 / 2.75), static_cast<float>(2.5 / 2.75)};
    for (int i = 1; i < 200; ++i) ts.push_back(static_cast<float>(i) / 199);
    for (int type = -2; type <= 31; ++type) {
        for (const Params& p : lists) {
            for (float t : ts) {
                const float inlined = CCTweenEasing::apply(type, p.values, p.count, t);
                const float library = CCTweenEasing::applyOutOfLine(type, p.values, p.count, t);
                EXPECT_EQ(std::memcmp(&inlined, &library, sizeof inlined), 0)
                    << "type " << type << " count " << p.count << " at t " << t << ": " << inlined << " vs "
                    << library;
            }
        }
    }
}

TEST(TweenEasingTest, ExactValues) {
    struct Row {
        int type;
        float t;
        float expected;
    };
    const Row rows[] = {
        {16, 1.0f, 0.999f}, {16, 0.0f, 0.0f}, {17, 1.0f, 1.0f},
        {22, 0.0f, 0.0f},   {22, 1.0f, 1.0f}, {23, 0.0f, 0.0f}, {23, 1.0f, 1.0f},
        {24, 0.0f, 0.0f},   {24, 1.0f, 1.0f}, {30, 0.5f, 0.5f},
        {-2, 0.5f, 0.5f},   {31, 0.5f, 0.5f}, {10000, 0.5f, 0.5f},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CCTweenEasing::apply(row.type, nullptr, 0, row.t), row.expected)
            << "type " << row.type << " at t " << row.t;
    }
    EXPECT_NEAR(CCTweenEasing::bounceTime(1.0f), 1.0f, 1e-6f);
}

TEST(TweenEasingTest, CustomCurveNeedsEightParameters) {
    const float params[8] = {0, 0, 0, 0.1f, 0, 0.9f, 0, 1};
    EXPECT_NEAR(CCTweenEasing::apply(-1, params, 8, 0.5f), 0.5f, 1e-6f);
    // A cubic that is not the identity, so the parameters visibly count.
    const float steep[8] = {0, 0, 0, 1, 0, 1, 0, 1};
    EXPECT_NEAR(CCTweenEasing::apply(-1, steep, 8, 0.25f), 1 - 0.75f * 0.75f * 0.75f, 1e-6f);
    // Fewer than eight (a file may hold any number) or none: linear, and nothing read past
    // the end (ASan watches the short array).
    const float* shortParams = new float[3]{5, 5, 5};
    EXPECT_EQ(CCTweenEasing::apply(-1, shortParams, 3, 0.3f), 0.3f);
    EXPECT_EQ(CCTweenEasing::apply(-1, steep, 7, 0.3f), 0.3f);
    EXPECT_EQ(CCTweenEasing::apply(-1, nullptr, 0, 0.3f), 0.3f);
    delete[] shortParams;
}

TEST(TweenEasingTest, ElasticPeriods) {
    for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
        const float zero[1] = {0.0f};
        const float half[1] = {0.5f};
        // Period 0: the in and out curves take 0.3, the in-out curve 0.45; never NaN.
        EXPECT_NEAR(CCTweenEasing::apply(22, zero, 1, t), static_cast<double>(elasticRef(22, t, 0.3f)), 2e-6);
        EXPECT_NEAR(CCTweenEasing::apply(23, zero, 1, t), static_cast<double>(elasticRef(23, t, 0.3f)), 2e-6);
        EXPECT_NEAR(CCTweenEasing::apply(24, zero, 1, t), static_cast<double>(elasticRef(24, t, 0.45f)), 2e-6);
        // Without parameters all three use 0.3; a given period is used as it is.
        EXPECT_NEAR(CCTweenEasing::apply(24, nullptr, 0, t), static_cast<double>(elasticRef(24, t, 0.3f)), 2e-6);
        for (int type : {22, 23, 24}) {
            EXPECT_NEAR(CCTweenEasing::apply(type, half, 1, t), static_cast<double>(elasticRef(type, t, 0.5f)), 2e-6)
                << "type " << type << " at t " << t;
        }
    }
    // A count of 0 means no period, whatever the pointer.
    const float half[1] = {0.5f};
    EXPECT_EQ(CCTweenEasing::apply(22, half, 0, 0.4f), CCTweenEasing::apply(22, nullptr, 0, 0.4f));
}

}  // namespace
