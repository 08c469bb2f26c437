#pragma once
// Numbers from export files, the same way in every reader form: texts in the C locale,
// floats clamped to the float range with "nan" and "inf" read as 0, and integer sums done in
// 64 bits and saturated at the int limits.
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

inline int saturateInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace readernumbers
}  // namespace extension
}  // namespace engine
