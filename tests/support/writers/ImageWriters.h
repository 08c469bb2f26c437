#pragma once
// Test-only image writers on the same libraries the engine decodes with, so image fixtures
// and fuzz seeds are made at test time by our own code.  Pixels are given top row first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/PngWriter.h"

namespace enginetest {

// PNG through the engine's PNG writer (its libpng set-up, error path and temporary file).
// `samples` holds the rows back to back in PNG's own layout for the layout's colour type and
// bit depth (16-bit samples big-endian, sub-byte samples packed from the high bits).
bool writePngFixture(const std::string& path, const engine::platform::PngLayout& layout,
                     const std::vector<uint8_t>& samples);
// 8-bit RGBA or RGB (channels 4 or 3), optionally Adam7 interlaced.
bool writePngPixels(const std::string& path, int width, int height, int channels,
                    const std::vector<uint8_t>& pixels, bool interlaced = false);

// JPEG from 8-bit RGB pixels.  `cmyk` writes an Adobe CMYK file instead (each pixel's C, M, Y
// from R, G, B inverted and K 0), `ycck` likewise as YCCK.
enum class JpegColor { RGB, CMYK, YCCK };
bool writeJpegFixture(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                      int quality = 100, JpegColor color = JpegColor::RGB);

// Uncompressed 8-bit TIFF, RGB (3 channels) or RGBA (4 channels) with the alpha sample
// marked associated (the colour is already multiplied) or unassociated (straight).
enum class TiffAlpha { None, Associated, Unassociated };
bool writeTiffFixture(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                      TiffAlpha alpha);

// WebP from straight RGBA pixels: lossless, or lossy (quality 90, alpha dropped when every
// pixel is opaque, which gives the simple "VP8 " file layout).
bool writeWebpFixture(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      bool lossy = false);

// width × height copies of one pixel of `channels` bytes.
std::vector<uint8_t> solidPixels(int width, int height, const std::vector<uint8_t>& pixel);

}  // namespace enginetest
