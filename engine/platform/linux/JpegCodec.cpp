// JPEG decoding (libjpeg-turbo, straight to RGBA with alpha 255) and encoding.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "engine/platform/ImageCodecs.h"
#include "engine/platform/PngWriter.h"

namespace engine {
namespace platform {
namespace {

// Lets the static callbacks find their way back to the running job: libjpeg hands them only
// info->err, which points at base. base must stay the first member, or the reinterpret_cast to
// ErrorManager would read jump from the wrong place.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// libjpeg requires error_exit not to return. The jump lands in the setjmp branch of whichever of
// decodeInto or encodeInto is running, so jump must be set before a library call can fail.
void onError(j_common_ptr info) { longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Warnings are how libjpeg reports corrupt or truncated data (it would fill the rest of the
// picture with grey and succeed): treat them as errors.  Trace messages are ignored.
void onMessage(j_common_ptr info, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages.
    if (level < 0) longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void silent(j_common_ptr) {}

struct DecodeJob {
    const unsigned char* data;
    size_t length;
    // Written as soon as the buffer is allocated, so decodeJpeg can free it even when a later row
    // fails. width and height are filled in only on success.
    unsigned char* pixels;
    int width;
    int height;
};

// C-style: no object with a destructor is alive across setjmp; the caller frees the pixels
// of a failed job.
bool decodeInto(DecodeJob* job) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    errors.base.output_message = silent;
    // Errors from the calls below arrive here with a nonzero value. Destroying info releases
    // libjpeg's own memory but not job->pixels.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, job->data, static_cast<unsigned long>(job->length));
    // libjpeg has no conversion from CMYK or YCCK to RGB, so those files are refused here. The
    // size check comes before any pixel memory is requested.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.jpeg_color_space == JCS_CMYK ||
        info.jpeg_color_space == JCS_YCCK || !imageSizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The copy loop relies on four bytes per pixel and unscaled dimensions; anything else would
    // not match the buffer allocated below.
    if (info.output_components != 4 || info.output_width != info.image_width ||
        info.output_height != info.image_height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const uint64_t rowBytes = static_cast<uint64_t>(info.output_width) * 4;
    job->pixels = allocatePixels(rowBytes * info.output_height);
    if (job->pixels == nullptr) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and picks the row. At
    // width 100 a row is 400 bytes, so scanline 3 starts at byte 1200.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = job->pixels + rowBytes * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
    }
    jpeg_finish_decompress(&info);
    job->width = static_cast<int>(info.output_width);
    job->height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return true;
}

struct EncodeJob {
    const unsigned char* rgb;
    int width;
    int height;
    int quality;
};

// Has the signature writeFileReplacing expects of its filler; context is the EncodeJob that
// writeJpeg keeps on its stack for the length of the call.
bool encodeInto(FILE* file, void* context) {
    const EncodeJob* job = static_cast<const EncodeJob*>(context);
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = silent;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(job->width);
    info.image_height = static_cast<JDIMENSION>(job->height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it must be set before this call, and the quality
    // after it, since the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, job->quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(job->width) * 3;
    while (info.next_scanline < info.image_height) {
        // Rows are tightly packed, three bytes per pixel with no padding. The cast only satisfies
        // libjpeg's non-const row type; the encoder reads the samples.
        JSAMPROW row = const_cast<JSAMPROW>(job->rgb + rowBytes * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool decodeJpeg(const unsigned char* data, size_t length, DecodedImage* out) {
    DecodeJob job{data, length, nullptr, 0, 0};
    if (!decodeInto(&job)) {
        delete[] job.pixels;
        return false;
    }
    out->width = job.width;
    out->height = job.height;
    out->pixels = job.pixels;
    out->sourceHasAlpha = false;
    out->premultiplied = false;
    return true;
}

bool writeJpeg(const std::string& path, const unsigned char* rgb, int width, int height, int quality) {
    // Bad sizes are refused before a file is touched. The quality is clamped rather than refused:
    // 0 becomes 1 and 150 becomes 100.
    if (rgb == nullptr || width <= 0 || height <= 0 || width > 65500 || height > 65500) return false;
    EncodeJob job{rgb, width, height, quality < 1 ? 1 : (quality > 100 ? 100 : quality)};
    return writeFileReplacing(path, "JPEG", encodeInto, &job);
}

}  // namespace platform
}  // namespace engine
