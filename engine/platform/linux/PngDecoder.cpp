// PNG decoding with libpng into premultiplied (when the source has alpha) RGBA.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "engine/platform/ImageCodecs.h"

namespace engine {
namespace platform {
namespace {

// The largest ancillary chunk libpng may buffer (text, ICC profiles and the like).
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
// How many ancillary chunks libpng keeps before it ignores the rest.
constexpr png_uint_32 kMaxCachedChunks = 256;

struct MemoryReader {
    const unsigned char* data;
    size_t length;
    size_t offset;
};

// Everything the decoding frame touches lives here, outside the frame that setjmp saves, so
// a longjmp loses nothing that must be freed.
struct PngJob {
    MemoryReader reader;
    unsigned char* pixels;
    png_bytep* rows;
    int width;
    int height;
    bool sourceHasAlpha;
    // The rows were premultiplied as they were read.
    bool premultiplied;
};

void onError(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void onWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->length - reader->offset) png_error(png, "read past the end of the data");
    memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

// C-style: no object with a destructor is alive across setjmp.  On failure the job's buffers
// are left for the caller to free.
bool decodeInto(PngJob* job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_set_read_fn(png, &job->reader, readFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!imageSizeAllowed(width, height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    job->sourceHasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;

    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!job->sourceHasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    const uint64_t rowBytes = static_cast<uint64_t>(width) * 4;
    job->pixels = allocatePixels(rowBytes * height);
    job->rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height));
    if (job->pixels == nullptr || job->rows == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) job->rows[y] = job->pixels + rowBytes * y;
    if (interlace == PNG_INTERLACE_NONE && job->sourceHasAlpha) {
        // Each row is premultiplied while it is still in the cache, rather than in a second
        // pass over the whole picture.  (Interlaced rows are complete only after the last pass.)
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, job->rows[y], nullptr);
            premultiplyRgba(job->rows[y], width);
        }
        job->premultiplied = true;
    } else {
        png_read_image(png, job->rows);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    job->width = static_cast<int>(width);
    job->height = static_cast<int>(height);
    return true;
}

}  // namespace

bool decodePng(const unsigned char* data, size_t length, DecodedImage* out) {
    PngJob job{{data, length, 0}, nullptr, nullptr, 0, 0, false, false};
    const bool ok = decodeInto(&job);
    free(job.rows);
    if (!ok) {
        delete[] job.pixels;
        return false;
    }
    if (job.sourceHasAlpha && !job.premultiplied) premultiplyRgba(job.pixels, static_cast<uint64_t>(job.width) * job.height);
    out->width = job.width;
    out->height = job.height;
    out->pixels = job.pixels;
    out->sourceHasAlpha = job.sourceHasAlpha;
    out->premultiplied = job.sourceHasAlpha;
    return true;
}

}  // namespace platform
}  // namespace engine
