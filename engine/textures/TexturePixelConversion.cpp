#include "engine/textures/TexturePixelConversion.h"

#include <cstring>

namespace engine {
namespace {

// The packings of one pixel read as a little-endian word (R in the low byte, A in the high
// one): the same bits as packRGBA4444 and friends, as masks and shifts that the compiler
// turns into vector code.
struct WordTo4444 {
    uint16_t operator()(uint32_t p) const {
        return static_cast<uint16_t>(((p & 0xF0u) << 8) | ((p & 0xF000u) >> 4) | ((p & 0xF00000u) >> 16) | (p >> 28));
    }
};
struct WordTo5551 {
    uint16_t operator()(uint32_t p) const {
        return static_cast<uint16_t>(((p & 0xF8u) << 8) | ((p & 0xF800u) >> 5) | ((p & 0xF80000u) >> 18) | (p >> 31));
    }
};
struct WordTo565 {
    uint16_t operator()(uint32_t p) const {
        return static_cast<uint16_t>(((p & 0xF8u) << 8) | ((p & 0xFC00u) >> 5) | ((p & 0xF80000u) >> 19));
    }
};

// Copies a block of pixels into words, packs them into real uint16_t storage and copies that
// out (native byte order): fixed strides and no aliasing, so the inner loop vectorises.  These run over every
// pixel of each texture made from an image.
template <class Pack>
void packWords(const unsigned char* source, size_t pixelCount, unsigned char* out, Pack pack) {
    constexpr size_t kBlock = 1024;
    uint32_t words[kBlock];
    uint16_t block[kBlock];
    while (pixelCount > 0) {
        const size_t n = pixelCount < kBlock ? pixelCount : kBlock;
        memcpy(words, source, n * sizeof(uint32_t));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        for (size_t i = 0; i < n; ++i) words[i] = __builtin_bswap32(words[i]);
#endif
        for (size_t i = 0; i < n; ++i) block[i] = pack(words[i]);
        memcpy(out, block, n * sizeof(uint16_t));
        source += n * 4;
        out += n * sizeof(uint16_t);
        pixelCount -= n;
    }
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
                packWords(source, pixelCount, out, WordTo565());
            } else {
                for (size_t i = 0; i < pixelCount; ++i, source += 3, out += 2) {
                    const uint16_t value = packRGB565(source[0], source[1], source[2]);
                    memcpy(out, &value, sizeof value);
                }
            }
            break;
        case ccPixelFormat::RGBA4444:
            packWords(source, pixelCount, out, WordTo4444());
            break;
        case ccPixelFormat::RGB5A1:
            packWords(source, pixelCount, out, WordTo5551());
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
