#pragma once
// The project's one float-to-integer conversion for values that come from files or the
// network: a plain cast of an out-of-range double is undefined behaviour.

namespace engine {

// Truncates toward zero, saturates at the int limits, and maps NaN to 0.
int truncToInt(double value);

}  // namespace engine
