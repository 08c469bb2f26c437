/*
 * Decodes a PNG file in two libpng steps: the first reads the header, which settles the channels
 * and buffer size, and the second fills the buffer. The caller's image changes only on success.
 */
#include "tests/support/PngReader.h"

#include <png.h>

#include <cstring>

namespace enginetest {

bool readPng(const std::string& path, PngImage* image, std::string* error) {
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        if (error != nullptr) *error = png.message;
        return false;
    }
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // libpng converts to the format set here, so a grey 2×2 file without alpha gives 2 × 2 × 3 =
    // 12 bytes.
    png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    PngImage out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.channels = alpha ? 4 : 3;
    out.pixels.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr) == 0) {
        if (error != nullptr) *error = png.message;
        png_image_free(&png);
        return false;
    }
    *image = std::move(out);
    return true;
}

}  // namespace enginetest
