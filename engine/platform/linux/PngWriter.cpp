/*
 * Writes images to disk so that a failed write leaves the previous file in place. writePng turns a
 * pixel block into row pointers and a layout, writePngRows checks them and passes a job to
 * writeFileReplacing, and that function calls the encoder back with an open temporary file. Only
 * after the filler succeeds and the stream closes without error is the temporary file renamed onto
 * the target. The file replacement knows nothing of PNG, so other encoders can supply their own
 * filler and context.
 */
#include "engine/platform/PngWriter.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/FileIO.h"
#include "engine/support/CCLog.h"

namespace engine {
namespace platform {
namespace {

// PNG allows up to 2^31 - 1 per side; we refuse anything no frame could be.
constexpr int kMaxSide = 1 << 16;

// libpng does not allow an error handler to return, so this jumps back to the setjmp in encode,
// which frees the png structures and reports failure.
void onPngError(png_structp png, png_const_charp message) {
    CCLog("engine: PNG write failed: %s", message);
    longjmp(png_jmpbuf(png), 1);
}

// An empty handler is given because libpng prints warnings to stderr when it has none.
void onPngWarning(png_structp, png_const_charp) {}

// Borrows the layout and the row pointers; both must outlive the writeFileReplacing call that runs
// encode.
struct EncodeJob {
    const PngLayout* layout;
    const uint8_t* const* rows;
};

// Only plain data lives in this frame: libpng leaves it through longjmp on error.
bool encode(FILE* file, void* context) {
    const EncodeJob* job = static_cast<const EncodeJob*>(context);
    const PngLayout& layout = *job->layout;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (layout.palette != nullptr && layout.paletteEntries > 0) {
        png_color colors[PNG_MAX_PALETTE_LENGTH];
        // Clamped to the 256 entries that colors can hold. The source is packed RGB triples, so
        // entry 2 comes from bytes 6, 7 and 8.
        const int entries = layout.paletteEntries < PNG_MAX_PALETTE_LENGTH ? layout.paletteEntries
                                                                           : PNG_MAX_PALETTE_LENGTH;
        for (int i = 0; i < entries; ++i) {
            colors[i].red = layout.palette[i * 3];
            colors[i].green = layout.palette[i * 3 + 1];
            colors[i].blue = layout.palette[i * 3 + 2];
        }
        png_set_PLTE(png, info, colors, entries);
    }
    if (layout.transparency != nullptr && layout.transparencyEntries > 0) {
        // Each byte is the alpha of the palette entry with the same index. The null last argument
        // means that no single transparent colour is given, as grey or RGB images would need.
        png_set_tRNS(png, info, layout.transparency, layout.transparencyEntries, nullptr);
    }
    png_write_info(png, info);
    // Needs a pointer for every row of the image. With Adam7 libpng goes over the rows several
    // times, so they must all stay valid until it returns.
    png_write_image(png, const_cast<png_bytepp>(job->rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// The target is touched only by the final rename, which replaces it in one step: a reader sees
// either the old file or the finished new one.
bool writeFileReplacing(const std::string& path, const char* what, FileFiller fill, void* context) {
    if (path.empty() || fill == nullptr) return false;
    std::string tmpPath;
    const int fd = openReplacementBeside(path, what, -1, &tmpPath);
    if (fd < 0) return false;
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        // A failed fdopen does not take over the descriptor, so it is closed by hand. After
        // success fclose closes it.
        close(fd);
        unlink(tmpPath.c_str());
        return false;
    }
    bool ok = fill(file, context);
    // The call stands before "&& ok" so that it runs even after an earlier failure. Turned around,
    // a failed fill would skip fclose and leak the descriptor. These checks also catch buffered
    // data that could not be written, such as on a full disk.
    ok = fflush(file) == 0 && ok;
    ok = ferror(file) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    if (ok && rename(tmpPath.data(), path.c_str()) != 0) {
        CCLog("engine: %s write failed, cannot rename onto %s (%s)", what, path.c_str(), std::strerror(errno));
        ok = false;
    }
    if (!ok) unlink(tmpPath.c_str());
    return ok;
}

bool writePngRows(const std::string& path, const PngLayout& layout, const uint8_t* const* rows) {
    // Sides up to and including 65536 pass. The number of pointers in rows cannot be checked here;
    // the caller must supply layout.height of them.
    if (rows == nullptr || layout.width <= 0 || layout.height <= 0 || layout.width > kMaxSide ||
        layout.height > kMaxSide) {
        return false;
    }
    EncodeJob job{&layout, rows};
    return writeFileReplacing(path, "PNG", encode, &job);
}

bool writePng(const std::string& path, const uint8_t* pixels, int width, int height, PngFormat format,
              size_t stride) {
    if (path.empty() || pixels == nullptr || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide) {
        return false;
    }
    const size_t channels = format == PngFormat::RGBA ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    // A stride of 0 means packed rows. For RGB at width 10 a row is 30 bytes: a stride of 32 skips
    // two padding bytes, while 28 is refused because rows would overlap.
    if (stride == 0) stride = rowBytes;
    if (stride < rowBytes) return false;

    std::vector<const uint8_t*> rows(static_cast<size_t>(height));
    // The offset is computed in size_t because row times stride can exceed an int for large
    // images.
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = pixels + static_cast<size_t>(y) * stride;
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colorType = format == PngFormat::RGBA ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    return writePngRows(path, layout, rows.data());
}

}  // namespace platform
}  // namespace engine
