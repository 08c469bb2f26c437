#pragma once
// A canonical JSON text of everything the armature data manager holds, in insertion order,
// floats as their shortest exact text (locale-free): two readings of the same data compare
// as strings.
#include <string>

namespace armaturedump {

// With `relative`, the per-file lists (names and sheets) are added.
std::string recordDump(bool relative = false);

}  // namespace armaturedump
