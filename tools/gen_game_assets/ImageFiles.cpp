/*
 * Turns a canvas into a PNG or JPEG through libpng or libjpeg. Each writer first lays out the
 * pixel data in vectors it owns, then hands an encoding callback to writeThrough(), which opens
 * the file, runs the encoder and removes the file again when encoding or closing fails. Both
 * libraries report errors by a longjmp that lands in the encoder's own frame, so the writers'
 * vectors are destroyed as usual.
 */
#include "tools/gen_game_assets/ImageFiles.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <map>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace assetgen {
namespace {

// Everything libpng reads, prepared before it starts: only plain data lives in the encoding
// frame, which libpng leaves through longjmp on an error.
struct PngJob {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    // Borrowed, like the alphas and rows, from vectors of writePngFile() that outlive the
    // encoding. For an RGBA picture the palette and alphas stay null with counts of 0, and no PLTE
    // or tRNS chunk is written.
    const png_color* palette = nullptr;
    int paletteEntries = 0;
    const png_byte* alphas = nullptr;
    int alphaEntries = 0;
    png_bytep* rows = nullptr;
};

// libpng does not allow an error handler to return, so this jumps to the setjmp in encodePng().
void onPngError(png_structp png, png_const_charp) {
    longjmp(png_jmpbuf(png), 1);
}

void onPngWarning(png_structp, png_const_charp) {}

bool encodePng(FILE* file, const PngJob& job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Any later libpng error lands here. Both pointers were set before the setjmp and are not
    // changed after it, so they can still be freed.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height), job.bitDepth,
                 job.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.paletteEntries > 0) png_set_PLTE(png, info, job.palette, job.paletteEntries);
    if (job.alphaEntries > 0) png_set_tRNS(png, info, job.alphas, job.alphaEntries, nullptr);
    png_write_info(png, info);
    png_write_image(png, job.rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The manager comes first, so the address in info->err is also that of the whole struct, and
// onJpegError() can cast it back to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

void onJpegError(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void onJpegMessage(j_common_ptr) {}

bool encodeJpeg(FILE* file, const std::vector<uint8_t>& rgb, int width, int height, int quality) {
    jpeg_compress_struct info;
    JpegError errors;
    // jpeg_std_error() fills in every handler, so the two replacements must follow it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.output_message = onJpegMessage;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before this call; the quality and
    // coding options come after it, or they would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + rowBytes * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Opens `path` for writing, runs `encode` on it and closes it; false with *error.
template <class Encode>
bool writeThrough(const std::string& path, Encode encode, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot open " + path;
        return false;
    }
    bool ok = encode(file);
    // fclose() writes out the last buffered bytes and can fail by itself. It stands left of the &&
    // so that the file is closed even when the encoder failed.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::remove(path.c_str());
        *error = "cannot write " + path;
    }
    return ok;
}

uint32_t key(Rgba c) {
    return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 | static_cast<uint32_t>(c.b) << 8 | c.a;
}

}  // namespace

bool writePngFile(const std::string& path, const Canvas& canvas, std::string* error) {
    // The palette, when the canvas has few enough colours.
    std::vector<Rgba> palette;
    std::map<uint32_t, uint8_t> index;
    const size_t width = static_cast<size_t>(canvas.width);
    const size_t count = width * static_cast<size_t>(canvas.height);
    std::vector<uint8_t> indices(count);
    bool fits = true;
    // Stops at the 257th distinct colour; the indices are then incomplete, and the RGBA branch
    // does not use them.
    for (size_t i = 0; i < count && fits; ++i) {
        const Rgba c{canvas.pixels[i * 4], canvas.pixels[i * 4 + 1], canvas.pixels[i * 4 + 2], canvas.pixels[i * 4 + 3]};
        auto [at, fresh] = index.emplace(key(c), static_cast<uint8_t>(palette.size()));
        if (fresh && palette.size() == 256) fits = false;
        if (fresh && fits) palette.push_back(c);
        indices[i] = at->second;
    }
    PngJob job;
    job.width = canvas.width;
    job.height = canvas.height;
    std::vector<png_bytep> rows(static_cast<size_t>(canvas.height));
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    std::vector<std::vector<uint8_t>> packed;
    if (fits) {
        const size_t entries = palette.size();
        job.colourType = PNG_COLOR_TYPE_PALETTE;
        job.bitDepth = entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8;
        // One past the last entry that is not opaque: alphas 255, 0, 255 give 2, so two entries
        // are written and a decoder takes the third as opaque.
        size_t lastClear = 0;
        for (size_t i = 0; i < entries; ++i) {
            colours.push_back(png_color{palette[i].r, palette[i].g, palette[i].b});
            alphas.push_back(palette[i].a);
            if (palette[i].a != 255) lastClear = i + 1;
        }
        job.palette = colours.data();
        job.paletteEntries = static_cast<int>(entries);
        job.alphas = alphas.data();
        // At least one entry, so every picture reads as one with alpha, as an RGBA one does.
        job.alphaEntries = static_cast<int>(std::max<size_t>(lastClear, 1));
        const size_t perByte = static_cast<size_t>(8 / job.bitDepth);
        // Each row starts on a byte boundary, its length rounded up: 5 pixels at depth 2 take (5 +
        // 3) / 4 = 2 bytes.
        packed.assign(rows.size(), std::vector<uint8_t>((width + perByte - 1) / perByte, 0));
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < width; ++x) {
                // The leftmost pixel takes the highest bits: at depth 2 the four pixels of a byte
                // shift by 6, 4, 2 and 0.
                const int shift = 8 - job.bitDepth * static_cast<int>(x % perByte + 1);
                packed[y][x / perByte] |= static_cast<uint8_t>(indices[y * width + x] << shift);
            }
            rows[y] = packed[y].data();
        }
    } else {
        for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(&canvas.pixels[y * width * 4]);
    }
    job.rows = rows.data();
    return writeThrough(path, [&job](FILE* file) { return encodePng(file, job); }, error);
}

bool writeJpegFile(const std::string& path, const Canvas& canvas, int quality, std::string* error) {
    std::vector<uint8_t> rgb(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height) * 3);
    for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        rgb[i * 3] = canvas.pixels[i * 4];
        rgb[i * 3 + 1] = canvas.pixels[i * 4 + 1];
        rgb[i * 3 + 2] = canvas.pixels[i * 4 + 2];
    }
    return writeThrough(
        path, [&](FILE* file) { return encodeJpeg(file, rgb, canvas.width, canvas.height, quality); }, error);
}

}  // namespace assetgen
