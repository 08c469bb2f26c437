#pragma once
// A decoded bitmap in memory: 8 bits per component, four bytes per pixel (R, G, B, A), rows
// from the top.  Textures are made from it, labels render their text into one, and render
// textures save through it.
//
// Decoding: PNG, JPEG and TIFF go through the platform decoder (which recognises the format
// from the data), WebP through its own decoder, raw RGBA data is copied.  Images whose source
// has alpha are premultiplied (PNG, TIFF); WebP and raw data stay straight.  Every decoded
// image reports hasAlpha true; a source without alpha gets 255 in the fourth byte.
//
// Every failure answers false and leaves the image without data.  Main thread only.
#include <cstdint>

#include "engine/base/CCObject.h"

namespace engine {

class CCImageTestAccess;
namespace platform {
struct DecodedImage;
}

class CCImage : public CCObject {
public:
    // Image format numbers, as the texture cache picks them from a file's extension.  Only
    // kFmtWebp and kFmtRawData choose a decoder; every other number goes to the platform
    // decoder.
    enum EImageFormat { kFmtJpg = 0, kFmtPng = 1, kFmtTiff = 2, kFmtWebp = 3, kFmtRawData = 4, kFmtUnKnown = 5 };

    // Text alignment: the high nibble is vertical (1 top, 2 bottom, 3 centre), the low one
    // horizontal (1 left, 2 right, 3 centre).
    enum ETextAlign {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    CCImage();
    ~CCImage() override;
    CCImage(const CCImage&) = delete;
    CCImage& operator=(const CCImage&) = delete;

    virtual unsigned short getWidth() { return m_nWidth; }
    virtual unsigned short getHeight() { return m_nHeight; }
    virtual int getBitsPerComponent() { return m_nBitsPerComponent; }

    // The file named `path` (looked up with CCFileUtils::fullPathForFilename, read whole in
    // mode "rb") decoded by initWithImageData with width 0, height 0 and 8 bits.
    bool initWithImageFile(const char* path, int imageFormat = kFmtPng);

    // Decodes `length` bytes.  Format kFmtWebp: initWithWebpData; kFmtRawData: the bytes are
    // width × height RGBA pixels (refused when `length` is shorter); any other number: the
    // platform decoder.  Null data or a length ≤ 0: false.
    bool initWithImageData(const void* data, long length, int imageFormat = kFmtUnKnown, int width = 0,
                           int height = 0, int bitsPerComponent = 8);

    // Copies width × height × 4 bytes; premultipliedAlpha stays false.  A side of 0 (or beyond
    // the decoders' caps) gives false.
    bool initWithRawData(const void* data, int width, int height, int bitsPerComponent);

    // Straight RGBA from WebP data; premultipliedAlpha false.
    bool initWithWebpData(const void* data, long length);

    // Takes over a bitmap decoded elsewhere (by platform::decodeImageBytes, on any thread):
    // its pixels move into the image and `decoded` is left empty.  A bitmap without pixels
    // or outside the decoders' caps gives false and the image is left empty (the pixels are
    // freed all the same).
    bool initWithDecodedImage(platform::DecodedImage* decoded);

    // Renders `text` with the system font named by the last path component of `fontName`
    // (without its extension), falling back to the system font.  Colours are 0..1, sizes in
    // points (one point is one pixel).  The box is unlimited in a direction given as 0.  The
    // shadow opacity plays no part.  Refused (false): null text, font size ≤ 0, text over
    // 64 KiB, or a bitmap with a zero side, over 8192 in a direction or over 16 Mi pixels.
    bool initWithStringShadowStroke(const char* text, int width = 0, int height = 0, int alignment = kAlignCenter,
                                    const char* fontName = nullptr, int fontSize = 0, float textTintR = 1,
                                    float textTintG = 1, float textTintB = 1, bool shadow = false,
                                    float shadowOffsetX = 0, float shadowOffsetY = 0, float shadowOpacity = 0,
                                    float shadowBlur = 0, bool stroke = false, float strokeR = 1,
                                    float strokeG = 1, float strokeB = 1, float strokeSize = 1);

    // PNG when `path` contains ".png" anywhere (case-sensitive), JPEG (quality 100) otherwise.
    // A 32-bit PNG (alpha, toRGB false) un-premultiplies the pixels; every other case writes
    // the first three bytes of each pixel.  The path is used as given.  False on any encode,
    // write or rename failure, leaving no file behind.
    bool saveToFile(const char* path, bool toRGB = true);

    // The pixel buffer (null when empty).
    unsigned char* getData() { return m_pData; }
    // Bytes in the buffer: width × height × 4 (× 3 for an image without alpha).
    int getDataLen() const;
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }

protected:
    // Frees the buffer and clears every field.
    void clear();
    // Takes over a decoded buffer.
    void adopt(unsigned char* pixels, int width, int height, bool premultiplied);

    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
    unsigned char* m_pData = nullptr;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;

private:
    // Tests build images with hasAlpha false and 3-byte pixels; production code never does.
    friend class CCImageTestAccess;
};

}  // namespace engine
