#pragma once
// Small value types shared by the scene graph: byte colours.
#include <cstdint>

namespace engine {

// An RGB colour, one byte per channel.
struct ccColor3B {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

constexpr ccColor3B ccc3(uint8_t r, uint8_t g, uint8_t b) { return ccColor3B{r, g, b}; }

constexpr bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

inline constexpr ccColor3B ccWHITE{255, 255, 255};
inline constexpr ccColor3B ccBLACK{0, 0, 0};

}  // namespace engine
