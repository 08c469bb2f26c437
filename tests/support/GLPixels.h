#pragma once
// Pixels read back from a GL surface, checked and saved by tests.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/GLSurface.h"

namespace enginetest {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);

// RGBA pixels, rows top first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // (x, y) from the top left.
    Rgba at(int x, int y) const;
};

// Reads the whole of `surface`, which holds the current context (glReadPixels, then rows
// flipped to top first).
Image readPixels(const engine::platform::GLSurface& surface);
// The same into `into`, keeping its storage when the size is unchanged: a harness that reads
// every frame back then reuses one buffer instead of mapping, zeroing and copying fresh
// megabytes each frame (in the sanitizer build a large block is a new mapping each time).
void readPixelsInto(const engine::platform::GLSurface& surface, Image& into);

// Expects the pixel at (x, y) (top left origin) within `tolerance` of `expected` in every
// channel.  On the first failure of a test the image is saved with savePng and its path
// is part of the failure message.
void expectPixelNear(const Image& image, int x, int y, Rgba expected, int tolerance = 0,
                     const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Saves the image as <build>/tests/artifacts/<name>.png; an empty name uses the current
// test's name.  Answers the path, or "" when it could not be written.
std::string savePng(const Image& image, const std::string& name = std::string());

}  // namespace enginetest
