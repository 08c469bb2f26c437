#pragma once
// Numbers from export files, the same way in every reader form: texts in the C locale,
// floats clamped to the float range with "nan" and "inf" read as 0, integer sums done in 64
// bits and saturated at the int limits, and z orders and frame indexes clamped to ±2^24.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/support/NumberParse.h"

namespace engine {
namespace extension {
namespace readernumbers {

inline float clampFloat(double value) {
    if (!std::isfinite(value)) return 0.0f;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

inline float textFloat(const char* text) { return clampFloat(engine::c_atof(text)); }
inline int textInt(const char* text) { return engine::c_atoi(text); }

// Z orders and frame indexes are kept within ±2^24: the runtime adds, subtracts and converts
// them, and a float holds every integer of that range exactly.  `clamped` counts the values
// that were outside.
constexpr int kMaxIndex = 1 << 24;
inline int clampIndex(int64_t value, int* clamped) {
    if (value >= -kMaxIndex && value <= kMaxIndex) return static_cast<int>(value);
    ++*clamped;
    return value < 0 ? -kMaxIndex : kMaxIndex;
}

inline int saturateInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace readernumbers
}  // namespace extension
}  // namespace engine
