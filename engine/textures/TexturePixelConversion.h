#pragma once
// The pixel conversions a texture applies to a decoded image before upload, as plain CPU
// functions (the texture calls them; tests and tools can check the packed values without GL).
//
// Source pixels are the image's bytes: 4 bytes R, G, B, A per pixel for an image with alpha,
// 3 bytes R, G, B for one without.  16-bit results are stored in the machine's native byte
// order, which is what GL reads for the packed GL_UNSIGNED_SHORT_* types.
#include <cstddef>
#include <cstdint>

#include "engine/textures/CCPixelFormat.h"

namespace engine {

// The bytes one converted pixel of `format` takes: 2 for RGB565, RGBA4444 and RGB5A1, 1 for
// A8, 3 for RGB888 made from an image with alpha; 0 when the pairing uploads the image's
// bytes unchanged (RGBA8888 with alpha, RGB888 without alpha, I8, AI88, PVRTC formats and
// every pairing not listed).
size_t convertedBytesPerPixel(ccPixelFormat format, bool hasAlpha);

// Converts `pixelCount` source pixels into `out`, which holds pixelCount ×
// convertedBytesPerPixel(format, hasAlpha) bytes.  Nothing happens for a pairing without a
// conversion.
void convertImagePixels(const unsigned char* source, size_t pixelCount, bool hasAlpha, ccPixelFormat format,
                        unsigned char* out);

// One pixel packed into a 16-bit format (the value before it is stored).
inline uint16_t packRGB565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
inline uint16_t packRGBA4444(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
}
inline uint16_t packRGB5A1(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
}

}  // namespace engine
