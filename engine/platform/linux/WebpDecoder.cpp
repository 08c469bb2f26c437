// WebP decoding with libwebp into straight (not premultiplied) RGBA.
#include <webp/decode.h>

#include "engine/platform/ImageCodecs.h"

namespace engine {
namespace platform {

// Writes to `out` only on success, when it receives the pixel buffer; each failure path leaves it
// untouched and frees what was allocated.
bool decodeWebp(const unsigned char* data, size_t length, DecodedImage* out) {
    WebPBitstreamFeatures features;
    if (data == nullptr || WebPGetFeatures(data, length, &features) != VP8_STATUS_OK) return false;
    if (features.width <= 0 || features.height <= 0 ||
        !imageSizeAllowed(static_cast<uint64_t>(features.width), static_cast<uint64_t>(features.height))) {
        return false;
    }
    // Both products are taken in 64 bits: 100 x 50 pixels give a stride of 400 and 20000 bytes.
    const uint64_t stride = static_cast<uint64_t>(features.width) * 4;
    const uint64_t bytes = stride * static_cast<uint64_t>(features.height);
    unsigned char* pixels = allocatePixels(bytes);
    if (pixels == nullptr) return false;
    if (WebPDecodeRGBAInto(data, length, pixels, static_cast<size_t>(bytes), static_cast<int>(stride)) == nullptr) {
        delete[] pixels;
        return false;
    }
    out->width = features.width;
    out->height = features.height;
    out->pixels = pixels;
    out->sourceHasAlpha = features.has_alpha != 0;
    // libwebp's RGBA output keeps colour unmultiplied, even when the picture has alpha.
    out->premultiplied = false;
    return true;
}

}  // namespace platform
}  // namespace engine
