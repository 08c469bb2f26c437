#pragma once
// The platform's image services behind CCImage: decoders, the JPEG encoder and the text
// renderer.  Each lives in its own file under engine/platform/linux/.
//
// Every decoder treats its input as hostile: the size is read from the header and checked
// against the caps below before any pixel buffer is allocated, all size arithmetic is done in
// 64 bits, and a failure frees everything it allocated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace platform {

// Caps on decoded images.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t(64) << 20;

// Whether a width × height image is within the caps (both sides 1..kMaxImageSide, at most
// kMaxImagePixels pixels).
inline bool imageSizeAllowed(uint64_t width, uint64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// A decoded bitmap: width × height pixels of R, G, B, A bytes, rows from the top, in a
// new[] buffer the receiver owns.
struct DecodedImage {
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    // The source carried alpha (an alpha channel, a tRNS chunk, an alpha extra sample).
    bool sourceHasAlpha = false;
    // The pixels' colour is multiplied by their alpha.
    bool premultiplied = false;
};

// A new[] buffer of `bytes` bytes, or null when the allocator has none.
unsigned char* allocatePixels(uint64_t bytes);

// Multiplies R, G and B of each RGBA pixel by its alpha: c = (c × a + 127) / 255.
void premultiplyRgba(unsigned char* pixels, uint64_t pixelCount);

// What CCImage::initWithImageData decodes for a format number other than raw data: WebP
// (straight colour) for CCImage::kFmtWebp, the platform decoder for any other number.  It
// touches no shared state, so any thread may run it; CCImage::initWithDecodedImage takes the
// result.  False for raw data, null data or a length of 0.
bool decodeImageBytes(const unsigned char* data, size_t length, int imageFormat, DecodedImage* out);

// The platform decoder: recognises PNG, JPEG and TIFF by their first bytes; anything else is
// refused.
bool decodePlatformImage(const unsigned char* data, size_t length, DecodedImage* out);
bool decodePng(const unsigned char* data, size_t length, DecodedImage* out);
bool decodeJpeg(const unsigned char* data, size_t length, DecodedImage* out);
bool decodeTiff(const unsigned char* data, size_t length, DecodedImage* out);
// Straight (not premultiplied) RGBA.
bool decodeWebp(const unsigned char* data, size_t length, DecodedImage* out);

// Writes width × height pixels of 3 bytes (R, G, B) as a baseline JPEG of the given quality
// (1..100) through the temporary-file-and-rename step of the PNG writer.
bool writeJpeg(const std::string& path, const unsigned char* rgb, int width, int height, int quality);

// Text rendering.
struct TextRequest {
    const char* text = nullptr;
    int boxWidth = 0;
    int boxHeight = 0;
    int alignment = 0x11;  // high nibble vertical (1 top, 2 bottom, 3 centre), low horizontal
    const char* fontName = nullptr;
    float fontSize = 0;
    float fill[3] = {1, 1, 1};
    bool shadow = false;
    float shadowOffsetX = 0;
    float shadowOffsetY = 0;
    float shadowBlur = 0;
    bool stroke = false;
    float strokeColor[3] = {0, 0, 0};
    float strokeSize = 0;
};
// Renders the text into a premultiplied RGBA bitmap.
bool renderText(const TextRequest& request, DecodedImage* out);

// Where the text of a request lands in the bitmap renderText makes of it: its lines' rows and,
// for every character, its line and the column where it ends.  A typed text can then show
// the picture of the whole text a character at a time: the lines above whole, the line being
// typed up to the last character's column.
struct TextLayout {
    int width = 0;   // the bitmap's size, as renderText makes it
    int height = 0;
    struct Line {
        int top = 0;     // the line's rows [top, bottom) of the bitmap (its logical extent,
        int bottom = 0;  // cut to the bitmap where the box cuts the text)
    };
    struct Character {
        size_t end = 0;  // the byte just past it in the request's text
        int line = 0;    // its line; a line break counts to the line it starts
        int right = 0;   // the column its box or its ink ends at, whichever is further right
                         // (the line's left edge for a line break)
    };
    std::vector<Line> lines;
    std::vector<Character> characters;  // in the text's order
};
// False where renderText refuses the request, and for a text that is not valid UTF-8 (the
// renderer draws a repaired copy, whose bytes are not the request's).
bool layoutText(const TextRequest& request, TextLayout* out);

}  // namespace platform
}  // namespace engine
