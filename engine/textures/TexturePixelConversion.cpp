#include "engine/textures/TexturePixelConversion.h"

#include <cstring>

namespace engine {
namespace {

inline void store16(unsigned char* out, uint16_t value) {
    memcpy(out, &value, sizeof value);  // native byte order
}

// Each loop is a single pass over the pixels with fixed strides, so the compiler can keep
// it tight: these run once per texture made from an image.
template <size_t kSourceStride, class Pack>
void pack16(const unsigned char* source, size_t pixelCount, unsigned char* out, Pack pack) {
    for (size_t i = 0; i < pixelCount; ++i, source += kSourceStride, out += 2) store16(out, pack(source));
}

}  // namespace

size_t convertedBytesPerPixel(ccPixelFormat format, bool hasAlpha) {
    switch (format) {
        case ccPixelFormat::RGB565:
            return 2;
        case ccPixelFormat::RGBA4444:
        case ccPixelFormat::RGB5A1:
            return hasAlpha ? 2 : 0;
        case ccPixelFormat::A8:
            return hasAlpha ? 1 : 0;
        case ccPixelFormat::RGB888:
            return hasAlpha ? 3 : 0;
        default:
            return 0;
    }
}

void convertImagePixels(const unsigned char* source, size_t pixelCount, bool hasAlpha, ccPixelFormat format,
                        unsigned char* out) {
    if (source == nullptr || out == nullptr || convertedBytesPerPixel(format, hasAlpha) == 0) return;
    switch (format) {
        case ccPixelFormat::RGB565:
            if (hasAlpha) {
                pack16<4>(source, pixelCount, out, [](const unsigned char* p) { return packRGB565(p[0], p[1], p[2]); });
            } else {
                pack16<3>(source, pixelCount, out, [](const unsigned char* p) { return packRGB565(p[0], p[1], p[2]); });
            }
            break;
        case ccPixelFormat::RGBA4444:
            pack16<4>(source, pixelCount, out,
                      [](const unsigned char* p) { return packRGBA4444(p[0], p[1], p[2], p[3]); });
            break;
        case ccPixelFormat::RGB5A1:
            pack16<4>(source, pixelCount, out,
                      [](const unsigned char* p) { return packRGB5A1(p[0], p[1], p[2], p[3]); });
            break;
        case ccPixelFormat::A8:
            for (size_t i = 0; i < pixelCount; ++i) out[i] = source[i * 4 + 3];
            break;
        case ccPixelFormat::RGB888:
            for (size_t i = 0; i < pixelCount; ++i, source += 4, out += 3) {
                out[0] = source[0];
                out[1] = source[1];
                out[2] = source[2];
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
