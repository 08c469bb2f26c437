#pragma once
// Caps on sizes taken from outside input (files, archives, compressed streams).
#include <cstddef>

namespace engine {

// The largest resource the file layer reads or inflates into memory: 64 MiB.
constexpr size_t kMaxResourceBytes = 64u * 1024u * 1024u;

}  // namespace engine
