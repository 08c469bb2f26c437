// The platform decoder: picks PNG, JPEG or TIFF by the data's first bytes, whatever format
// number the caller guessed from a file name.
#include <cstring>

#include "engine/platform/ImageCodecs.h"

namespace engine {
namespace platform {

bool decodePlatformImage(const unsigned char* data, size_t length, DecodedImage* out) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const unsigned char kJpeg[3] = {0xFF, 0xD8, 0xFF};
    static const unsigned char kTiffLittle[4] = {'I', 'I', 0x2A, 0x00};
    static const unsigned char kTiffBig[4] = {'M', 'M', 0x00, 0x2A};
    if (data == nullptr) return false;
    if (length >= sizeof kPng && memcmp(data, kPng, sizeof kPng) == 0) return decodePng(data, length, out);
    if (length >= sizeof kJpeg && memcmp(data, kJpeg, sizeof kJpeg) == 0) return decodeJpeg(data, length, out);
    if (length >= 4 && (memcmp(data, kTiffLittle, 4) == 0 || memcmp(data, kTiffBig, 4) == 0)) {
        return decodeTiff(data, length, out);
    }
    return false;
}

}  // namespace platform
}  // namespace engine
