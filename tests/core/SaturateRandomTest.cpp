#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/support/Random.h"
#include "engine/support/Saturate.h"

namespace {

struct TruncCase {
    double in;
    int out;
};

TEST(Saturate, TruncToIntTruncatesAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    const int maxI = std::numeric_limits<int>::max();
    const int minI = std::numeric_limits<int>::min();
    const TruncCase cases[] = {
        {0.0, 0},           {1.9, 1},           {-1.9, -1},         {255.999, 255},
        {2147483646.5, 2147483646},             {2147483647.0, maxI}, {2147483648.0, maxI},
        {1e300, maxI},      {inf, maxI},        {-2147483648.0, minI}, {-2147483647.5, -2147483647},
        {-2147483649.0, minI}, {-inf, minI},    {std::nan(""), 0},  {-0.5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::truncToInt(c.in), c.out) << c.in;
}

TEST(Random, InstalledSourceAnsweredAndEmptyRestoresDefault) {
    std::mt19937 gen(7);
    engine::setRandomSource([&gen] { return static_cast<int>(gen() >> 1); });
    std::mt19937 expected(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine::nextRandom(), static_cast<int>(expected() >> 1));

    engine::setRandomSource(nullptr);
    std::srand(11);
    const int fromRand = std::rand();
    std::srand(11);
    EXPECT_EQ(engine::nextRandom(), fromRand);
}

}  // namespace
