#pragma once
// Test-only PNG reader (libpng's simplified API), to check what the engine's writer wrote.
#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

struct PngImage {
    int width = 0;
    int height = 0;
    int channels = 0;             // 3 (RGB) or 4 (RGBA), as stored in the file
    std::vector<uint8_t> pixels;  // rows top first, tightly packed
};

// False with a reason when the file is missing or is not a PNG.
bool readPng(const std::string& path, PngImage* image, std::string* error = nullptr);

}  // namespace enginetest
