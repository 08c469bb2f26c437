#pragma once
// Fixtures shared by the image tests: files written by the test writers into a per-test
// folder, read back as bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/CCImage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/ImageWriters.h"

namespace enginetest {

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::string data = readFile(path);
    return std::vector<uint8_t>(data.begin(), data.end());
}

// The RGBA pixel at (x, y) of an image with 4-byte pixels.
inline std::vector<int> pixelAt(engine::CCImage& image, int x, int y) {
    const unsigned char* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline bool decode(engine::CCImage& image, const std::vector<uint8_t>& bytes, int format) {
    return image.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), format);
}

}  // namespace enginetest
