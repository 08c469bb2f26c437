#pragma once
// Writes 8-bit RGB or RGBA pixels as a PNG file (screenshots, test failure reports).
//
// Rows are given top first.  The file is written to a temporary file created with O_EXCL
// in the target's folder and renamed over the target only when complete, so a reader never
// sees half a file and a symlink at the target is replaced, never followed.  A target that
// is a directory is refused.  Every failure answers false and leaves no temporary behind.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
namespace platform {

enum class PngFormat { RGB, RGBA };

// `stride` is the distance between rows in bytes; 0 means tightly packed (width × 3 or 4).
bool writePng(const std::string& path, const uint8_t* pixels, int width, int height, PngFormat format,
              size_t stride = 0);

}  // namespace platform
}  // namespace engine
