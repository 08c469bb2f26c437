#include "engine/support/Saturate.h"

#include <cmath>

namespace engine {

int truncToInt(double value) {
    if (std::isnan(value)) return 0;
    // Both limits are exactly representable as doubles, so these comparisons are exact.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

namespace {

// 2^63 is exact as a double while INT64_MAX is not (it rounds up to 2^63), so the upper tests
// are on 2^63 itself; -2^63 is exact and is the minimum.
constexpr double kTwoTo63 = 9223372036854775808.0;

}  // namespace

int64_t truncToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwoTo63) return std::numeric_limits<int64_t>::max();
    if (value <= -kTwoTo63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

bool truncatesToInt64(double value) { return value < kTwoTo63 && value >= -kTwoTo63; }

int clampToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace engine
