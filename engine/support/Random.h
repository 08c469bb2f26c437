#pragma once
// One seam for the engine's pseudo-random draws, so tests and demos can make a stream
// reproducible without other rand() callers disturbing it.
#include <functional>

namespace engine {

// The next draw, 0 ... 2^31 - 1.  By default the C library's rand(), unseeded.
int nextRandom();

// Installs a source; an empty function restores the default.  Main thread only.
void setRandomSource(std::function<int()> source);

}  // namespace engine
