#include "engine/support/Saturate.h"

#include <cmath>
#include <limits>

namespace engine {

int truncToInt(double value) {
    if (std::isnan(value)) return 0;
    // Both limits are exactly representable as doubles, so these comparisons are exact.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace engine
