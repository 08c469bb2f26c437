/*
 * Fills an image's pixel buffer from files, encoded data, raw pixels or rendered text, and writes
 * it back out as PNG or JPEG. Each init method ends in adopt() when it succeeds and in clear()
 * when it fails, so a failed call does not leave the earlier picture behind. File input passes
 * through initWithImageData, which copies raw pixels itself and sends other formats through
 * decodeImageBytes and then initWithDecodedImage. The decoding step touches no CCImage object; the
 * pixels change owner only when an image adopts them. An image is the single owner of its buffer
 * and releases it with delete[].
 */
#include "engine/platform/CCImage.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/platform/CCFileUtils.h"
#include "engine/platform/ImageCodecs.h"
#include "engine/platform/PngWriter.h"

namespace engine {

namespace platform {

// Gives null both for a refused size and for exhausted memory, so callers have one failure to
// test. The bytes are uninitialised, and the caller must release them with delete[].
unsigned char* allocatePixels(uint64_t bytes) {
    // Where size_t has 32 bits, the cast below would cut a larger count and yield a buffer that is
    // too small.
    if (bytes == 0 || bytes > SIZE_MAX) return nullptr;
    return new (std::nothrow) unsigned char[static_cast<size_t>(bytes)];
}

// Scales red, green and blue by alpha in place, rounding to nearest: 200 at alpha 128 gives (25600
// + 127) / 255 = 100. The two loops must agree exactly, since a pixel's position decides which one
// handles it. A second run over the same pixels would darken them again.
void premultiplyRgba(unsigned char* pixels, uint64_t pixelCount) {
    uint64_t i = 0;
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Four pixels at a time, each the 32-bit word R | G << 8 | B << 16 | A << 24.  Red and
    // blue are multiplied in one word (each product fits in 16 bits), and (t + 127) / 255 is
    // computed exactly as (u + (u >> 8)) >> 8 with u = t + 128.
    typedef uint32_t Words __attribute__((vector_size(16)));
    for (; i + 4 <= pixelCount; i += 4, pixels += 16) {
        Words w;
        // Copying in and out lets the buffer have any alignment; a direct vector access would need
        // 16 bytes.
        memcpy(&w, pixels, sizeof w);
        const Words a = w >> 24;
        // Red's product stays in bits 0 to 15 and blue's in bits 16 to 31: the largest, 255 * 255
        // + 128 = 65153, cannot carry out of its half.
        Words rb = (w & 0x00FF00FFu) * a + 0x00800080u;
        // The inner mask drops the low bits of blue that the shift moves into red's half.
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        Words g = ((w >> 8) & 0xFFu) * a + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 0xFFu;
        w = rb | (g << 8) | (a << 24);
        memcpy(pixels, &w, sizeof w);
    }
#endif
    // Takes the up to three pixels left by the vector loop, or the whole buffer where that loop is
    // not compiled.
    for (; i < pixelCount; ++i, pixels += 4) {
        const unsigned a = pixels[3];
        if (a == 255) continue;
        pixels[0] = static_cast<unsigned char>((pixels[0] * a + 127) / 255);
        pixels[1] = static_cast<unsigned char>((pixels[1] * a + 127) / 255);
        pixels[2] = static_cast<unsigned char>((pixels[2] * a + 127) / 255);
    }
}

// Raw data is refused here because it carries no dimensions; initWithImageData handles it before
// calling this.
bool decodeImageBytes(const unsigned char* data, size_t length, int imageFormat, DecodedImage* out) {
    if (data == nullptr || length == 0 || out == nullptr || imageFormat == CCImage::kFmtRawData) return false;
    if (imageFormat == CCImage::kFmtWebp) {
        if (!decodeWebp(data, length, out)) return false;
        out->premultiplied = false;
        return true;
    }
    return decodePlatformImage(data, length, out);
}

}  // namespace platform

CCImage::CCImage() = default;

CCImage::~CCImage() { delete[] m_pData; }

void CCImage::clear() {
    delete[] m_pData;
    m_pData = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitsPerComponent = 0;
    m_bHasAlpha = false;
    m_bPreMulti = false;
}

// The old buffer is freed first, so `pixels` must not be the one already held. It must come from
// new[] with four bytes per pixel, and both sides must fit 16 bits, as 65536 would be stored as 0.
void CCImage::adopt(unsigned char* pixels, int width, int height, bool premultiplied) {
    clear();
    m_pData = pixels;
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = premultiplied;
}

int CCImage::getDataLen() const {
    return static_cast<int>(m_nWidth) * static_cast<int>(m_nHeight) * (m_bHasAlpha ? 4 : 3);
}

bool CCImage::initWithImageFile(const char* path, int imageFormat) {
    if (path == nullptr) {
        clear();
        return false;
    }
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string fullPath = files->fullPathForFilename(path);
    unsigned long size = 0;
    // A read that gives null or leaves the size at 0 needs no check here, since initWithImageData
    // refuses both and clears the image.
    unsigned char* bytes = files->getFileData(fullPath.c_str(), "rb", &size);
    bool ok = initWithImageData(bytes, static_cast<long>(size), imageFormat, 0, 0, 8);
    delete[] bytes;
    return ok;
}

bool CCImage::initWithImageData(const void* data, long length, int imageFormat, int width, int height,
                                int bitsPerComponent) {
    // Negative lengths must stop here, because the cast to size_t further down would turn them
    // into huge ones.
    if (data == nullptr || length <= 0) {
        clear();
        return false;
    }
    // The size is computed in 64 bits, where even two maximal int sides times 4 do not overflow. A
    // 2 × 2 image needs 16 bytes, so a length of 15 is refused.
    if (imageFormat == kFmtRawData) {
        // The caller names the size; bytes it does not supply are never read.
        if (width <= 0 || height <= 0 ||
            static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 > static_cast<uint64_t>(length)) {
            clear();
            return false;
        }
        return initWithRawData(data, width, height, bitsPerComponent);
    }
    platform::DecodedImage decoded;
    if (!platform::decodeImageBytes(static_cast<const unsigned char*>(data), static_cast<size_t>(length),
                                    imageFormat, &decoded)) {
        clear();
        return false;
    }
    return initWithDecodedImage(&decoded);
}

bool CCImage::initWithDecodedImage(platform::DecodedImage* decoded) {
    if (decoded == nullptr) {
        clear();
        return false;
    }
    // The fields are taken out and `decoded` is reset before any check, so from here on this
    // method alone must adopt or free the pixels.
    unsigned char* pixels = decoded->pixels;
    const int width = decoded->width;
    const int height = decoded->height;
    const bool premultiplied = decoded->premultiplied;
    *decoded = platform::DecodedImage();
    if (pixels == nullptr || width <= 0 || height <= 0 || !platform::imageSizeAllowed(width, height)) {
        delete[] pixels;
        clear();
        return false;
    }
    adopt(pixels, width, height, premultiplied);
    return true;
}

bool CCImage::initWithRawData(const void* data, int width, int height, int bitsPerComponent) {
    if (data == nullptr || width <= 0 || height <= 0 || !platform::imageSizeAllowed(width, height)) {
        clear();
        return false;
    }
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
    unsigned char* copy = platform::allocatePixels(bytes);
    if (copy == nullptr) {
        clear();
        return false;
    }
    // The copy is complete before adopt() frees the old buffer, so `data` may point into this
    // image's own pixels.
    memcpy(copy, data, static_cast<size_t>(bytes));
    adopt(copy, width, height, false);
    // Has to follow adopt(), which sets the depth to 8.
    m_nBitsPerComponent = bitsPerComponent;
    return true;
}

bool CCImage::initWithWebpData(const void* data, long length) {
    platform::DecodedImage decoded;
    if (data == nullptr || length <= 0 ||
        !platform::decodeWebp(static_cast<const unsigned char*>(data), static_cast<size_t>(length), &decoded)) {
        clear();
        return false;
    }
    adopt(decoded.pixels, decoded.width, decoded.height, false);
    return true;
}

bool CCImage::initWithStringShadowStroke(const char* text, int width, int height, int alignment,
                                         const char* fontName, int fontSize, float textTintR, float textTintG,
                                         float textTintB, bool shadow, float shadowOffsetX, float shadowOffsetY,
                                         float /*shadowOpacity*/, float shadowBlur, bool stroke, float strokeR,
                                         float strokeG, float strokeB, float strokeSize) {
    platform::TextRequest request;
    request.text = text;
    request.boxWidth = width;
    request.boxHeight = height;
    request.alignment = alignment;
    request.fontName = fontName;
    request.fontSize = static_cast<float>(fontSize);
    request.fill[0] = textTintR;
    request.fill[1] = textTintG;
    request.fill[2] = textTintB;
    request.shadow = shadow;
    request.shadowOffsetX = shadowOffsetX;
    request.shadowOffsetY = shadowOffsetY;
    request.shadowBlur = shadowBlur;
    request.stroke = stroke;
    request.strokeColor[0] = strokeR;
    request.strokeColor[1] = strokeG;
    request.strokeColor[2] = strokeB;
    request.strokeSize = strokeSize;
    platform::DecodedImage rendered;
    if (!platform::renderText(request, &rendered)) {
        clear();
        return false;
    }
    // Rendered text is recorded as premultiplied, unlike the WebP and raw paths.
    adopt(rendered.pixels, rendered.width, rendered.height, true);
    return true;
}

bool CCImage::saveToFile(const char* path, bool toRGB) {
    if (path == nullptr || m_pData == nullptr || m_nWidth == 0 || m_nHeight == 0) return false;
    const std::string target(path);
    const bool png = target.find(".png") != std::string::npos;
    const size_t width = m_nWidth;
    const size_t height = m_nHeight;
    const size_t pixels = width * height;
    const size_t sourceStride = m_bHasAlpha ? 4 : 3;

    if (png && m_bHasAlpha && !toRGB) {
        // The buffer is taken as premultiplied: straight colour goes into the file, so that
        // saving and loading again gives back the same pixels within 1.
        std::vector<uint8_t> straight(m_pData, m_pData + pixels * 4);
        // Divides by alpha with rounding: a stored 100 at alpha 128 becomes (25500 + 64) / 128 =
        // 199, which premultiplies back to 100. Alpha 0 has no colour to recover and would divide
        // by zero, so it gives 0.
        for (size_t i = 0; i < pixels; ++i) {
            uint8_t* p = &straight[i * 4];
            const unsigned a = p[3];
            if (a == 255) continue;
            for (int c = 0; c < 3; ++c) {
                const unsigned v = a == 0 ? 0 : (p[c] * 255u + a / 2) / a;
                // A colour above its alpha overshoots: 200 at alpha 100 gives 510, which is capped
                // at 255 rather than wrapping.
                p[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
        }
        return platform::writePng(target, straight.data(), m_nWidth, m_nHeight, platform::PngFormat::RGBA);
    }

    std::vector<uint8_t> rgb(pixels * 3);
    // Stepping by the source stride skips the alpha byte where there is one; the colours are
    // written as stored, without dividing by alpha.
    for (size_t i = 0; i < pixels; ++i) memcpy(&rgb[i * 3], m_pData + i * sourceStride, 3);
    if (png) return platform::writePng(target, rgb.data(), m_nWidth, m_nHeight, platform::PngFormat::RGB);
    return platform::writeJpeg(target, rgb.data(), m_nWidth, m_nHeight, 100);
}

}  // namespace engine
