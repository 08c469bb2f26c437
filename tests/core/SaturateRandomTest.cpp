/*
 * Tables of inputs and expected results check the engine's conversions and arithmetic that stop at
 * the limits of int and int64_t instead of overflowing. The cases cluster around those limits,
 * where a wrong comparison or a rounded constant would show. The tables share nothing between
 * tests. The last test does change state outside itself, namely the installed random source and
 * the seed of std::rand, and it puts the default source back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "engine/support/Random.h"
#include "engine/support/Saturate.h"

namespace {

// The input is a double so that values beyond int, the infinities and NaN fit in the same table.
struct TruncCase {
    double in;
    int out;
};

TEST(Saturate, TruncToIntTruncatesAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    const int maxI = std::numeric_limits<int>::max();
    const int minI = std::numeric_limits<int>::min();
    // A double holds every int exactly, so both limits can be tested to the unit: 2147483646.5
    // still truncates to 2147483646, while 2147483648.0 is one past the maximum and gives maxI.
    // Truncation goes toward zero, so -2147483647.5 gives -2147483647 and not the minimum.
    const TruncCase cases[] = {
        {0.0, 0},           {1.9, 1},           {-1.9, -1},         {255.999, 255},
        {2147483646.5, 2147483646},             {2147483647.0, maxI}, {2147483648.0, maxI},
        {1e300, maxI},      {inf, maxI},        {-2147483648.0, minI}, {-2147483647.5, -2147483647},
        {-2147483649.0, minI}, {-inf, minI},    {std::nan(""), 0},  {-0.5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::truncToInt(c.in), c.out) << c.in;
}

struct Trunc64Case {
    double in;
    int64_t out;
};

TEST(Saturate, TruncToInt64TruncatesAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    const int64_t maxL = std::numeric_limits<int64_t>::max();
    const int64_t minL = std::numeric_limits<int64_t>::min();
    // Just below 2^63 doubles lie 1024 apart, so the int64_t maximum has no double of its own. The
    // minimum, -2^63, does have one and is an ordinary in-range input. NaN of either sign gives 0.
    const Trunc64Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {2.75, 2},
        {-2.75, -2},
        {1e15, 1000000000000000},
        {2147483648.0, 2147483648},
        {-2147483649.5, -2147483649},
        // The largest double below 2^63 converts exactly; 2^63 itself is one past the limit.
        {9223372036854774784.0, 9223372036854774784},
        {9223372036854775808.0, maxL},
        {9.3e18, maxL},
        {1e300, maxL},
        {inf, maxL},
        {-9223372036854775808.0, minL},
        {-9223372036854774784.0, -9223372036854774784},
        {-9.3e18, minL},
        {-inf, minL},
        {std::nan(""), 0},
        {-std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::truncToInt64(c.in), c.out) << c.in;
    // The range is not symmetric: -2^63 fits and 2^63 does not. The next double below -2^63 is
    // 2048 further down, -9223372036854777856, which makes it the nearest negative input that must
    // be rejected.
    const std::pair<double, bool> fits[] = {
        {0.0, true},
        {-2.75, true},
        {9223372036854774784.0, true},
        {9223372036854775808.0, false},
        {-9223372036854775808.0, true},
        {-9223372036854777856.0, false},
        {1e300, false},
        {-1e300, false},
        {inf, false},
        {-inf, false},
        {std::nan(""), false},
    };
    for (const auto& [in, out] : fits) EXPECT_EQ(engine::truncatesToInt64(in), out) << in;
    // A float argument converts exactly to double first.
    EXPECT_EQ(engine::truncToInt(2147483648.0f), std::numeric_limits<int>::max());
    EXPECT_EQ(engine::truncToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(engine::truncToInt64(-std::numeric_limits<float>::infinity()), minL);
}

TEST(Saturate, ClampToIntKeepsTheRangeAndSaturatesBeyond) {
    const int maxI = std::numeric_limits<int>::max();
    const int minI = std::numeric_limits<int>::min();
    // The braces widen the limit before the addition, because maxI + 1 in int would overflow,
    // which is undefined. One step past a limit must stay at that limit: merely keeping the low 32
    // bits of 2147483648 would give the minimum instead.
    const std::pair<int64_t, int> cases[] = {
        {0, 0},
        {-1, -1},
        {maxI, maxI},
        {int64_t{maxI} + 1, maxI},
        {minI, minI},
        {int64_t{minI} - 1, minI},
        {std::numeric_limits<int64_t>::max(), maxI},
        {std::numeric_limits<int64_t>::min(), minI},
        {1000000000000000, maxI},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(engine::clampToInt(in), out) << in;
}

TEST(Saturate, FiniteOrPassesFiniteValuesAndReplacesTheRest) {
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();
    // No finite input equals the fallback 7.0, so a result of 7.0 can only be the replacement. The
    // largest finite double must pass through and not be taken for infinity.
    const std::pair<double, double> cases[] = {
        {0.0, 0.0}, {-3.5, -3.5}, {1e300, 1e300}, {big, big}, {-big, -big},
        {inf, 7.0}, {-inf, 7.0}, {std::nan(""), 7.0},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(engine::finiteOr(in, 7.0), out) << in;

    const float finf = std::numeric_limits<float>::infinity();
    // Both arguments are float here. 3e38f is finite, since the largest float is about 3.4e38, and
    // must come back unchanged.
    const std::pair<float, float> floatCases[] = {
        {1.5f, 1.5f}, {-0.25f, -0.25f}, {3e38f, 3e38f}, {finf, -1.0f}, {-finf, -1.0f}, {std::nanf(""), -1.0f},
    };
    for (const auto& [in, out] : floatCases) EXPECT_EQ(engine::finiteOr(in, -1.0f), out) << in;
}

// One operand pair with the expected result of each operation. sub is a - b, so the order of the
// operands matters.
struct SatCase {
    int64_t a;
    int64_t b;
    int64_t add;
    int64_t sub;
    int64_t mul;
};

TEST(Saturate, SixtyFourBitArithmeticSaturates) {
    constexpr int64_t maxL = std::numeric_limits<int64_t>::max();
    constexpr int64_t minL = std::numeric_limits<int64_t>::min();
    // minL has no positive counterpart: minL * -1 and 0 - minL are both 2^63, one above maxL, and
    // stop at maxL. 4294967296 squared is 2^64, whose low 64 bits are all zero, so a wrapped
    // product would look like a harmless 0. 3037000499 is the largest whole number whose square
    // still fits.
    const SatCase cases[] = {
        {2, 3, 5, -1, 6},
        {-7, 3, -4, -10, -21},
        {maxL, 1, maxL, maxL - 1, maxL},
        {maxL, -1, maxL - 1, maxL, -maxL},
        {minL, -1, minL, minL + 1, maxL},
        {minL, 1, minL + 1, minL, minL},
        {1, minL, minL + 1, maxL, minL},
        {-1, minL, minL, maxL, maxL},
        {0, minL, minL, maxL, 0},
        {maxL, maxL, maxL, 0, maxL},
        {minL, minL, minL, 0, maxL},
        {maxL, minL, -1, maxL, minL},
        {4294967296, 4294967296, 8589934592, 0, maxL},
        {-4294967296, 4294967296, 0, -8589934592, minL},
        {3037000499, 3037000499, 6074000998, 0, 9223372030926249001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(engine::saturatingAdd(c.a, c.b), c.add);
        EXPECT_EQ(engine::saturatingSub(c.a, c.b), c.sub);
        EXPECT_EQ(engine::saturatingMul(c.a, c.b), c.mul);
    }
}

TEST(Saturate, IntArithmeticSaturatesInItsOwnType) {
    constexpr int maxI = std::numeric_limits<int>::max();
    constexpr int minI = std::numeric_limits<int>::min();
    struct Case {
        int a, b, add, sub, mul;
    };
    // Results must stop at the int limits even where int64_t could hold them: 5 - minI is
    // 2147483653 and becomes maxI. Two rows reach a limit without passing it: -1 - minI is exactly
    // maxI, and -65536 * 32768 is exactly minI.
    const Case cases[] = {
        {5, -1, 4, 6, -5},
        {5, minI, minI + 5, maxI, minI},
        {-1, minI, minI, maxI, maxI},
        {minI, 1, minI + 1, minI, minI},
        {maxI, 1, maxI, maxI - 1, maxI},
        {maxI, -2, maxI - 2, maxI, minI},
        {65536, 65536, 131072, 0, maxI},
        {-65536, 32768, -32768, -98304, minI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(engine::saturatingAdd(c.a, c.b), c.add);
        EXPECT_EQ(engine::saturatingSub(c.a, c.b), c.sub);
        EXPECT_EQ(engine::saturatingMul(c.a, c.b), c.mul);
    }
}

TEST(Random, InstalledSourceAnsweredAndEmptyRestoresDefault) {
    std::mt19937 gen(7);
    // The generator yields 32-bit values, and the shift leaves 31 bits, so the cast to int cannot
    // give a negative number. The lambda refers to the local gen and must not stay installed after
    // this test.
    engine::setRandomSource([&gen] { return static_cast<int>(gen() >> 1); });
    std::mt19937 expected(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine::nextRandom(), static_cast<int>(expected() >> 1));

    // The default source draws from std::rand, so seeding twice with 11 must give the same first
    // number both times.
    engine::setRandomSource(nullptr);
    std::srand(11);
    const int fromRand = std::rand();
    std::srand(11);
    EXPECT_EQ(engine::nextRandom(), fromRand);
}

}  // namespace
