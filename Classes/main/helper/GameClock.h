#pragma once
// The game's wall clock: seconds since the epoch.  The system clock unless a source is
// installed (tests install a fixed or stepping one).  Main thread.
#include <cstdint>
#include <functional>

namespace gameclock {

// Seconds since the epoch from the installed source, or from the system clock.
int64_t now();
// Installs `source` (an empty one restores the system clock); returns the previous one.
std::function<int64_t()> set(std::function<int64_t()> source);

}  // namespace gameclock
