// image_bench: decoding a 1024 x 1024 picture through CCImage against the bare library call
// that decodes the same bytes into a buffer.  PNG carries varying alpha, so the engine's
// premultiply pass is part of its time; JPEG is opaque.  The pictures are encoded in memory
// at start-up.
#include <benchmark/benchmark.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/platform/CCImage.h"

namespace {

constexpr int kSide = 1024;

// A picture with some structure for the compressors: colour gradients crossed by a
// pseudo-random texture, and alpha sweeping from transparent to opaque with a fully opaque
// band (the premultiply pass skips those pixels, as it would in real artwork).
std::vector<uint8_t> makeRgba() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    uint32_t noise = 0x12345678u;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
            const int grain = static_cast<int>(noise >> 28);
            p[0] = static_cast<uint8_t>((x / 4 + grain) & 0xFF);
            p[1] = static_cast<uint8_t>((y / 4 + grain) & 0xFF);
            p[2] = static_cast<uint8_t>(((x ^ y) / 8) & 0xFF);
            p[3] = y < kSide / 4 ? 255 : static_cast<uint8_t>((x + y) / 8 & 0xFF);
        }
    }
    return pixels;
}

std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> encodeJpeg(const std::vector<uint8_t>& rgba) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgba[static_cast<size_t>(info.next_scanline) * kSide * 4]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

const std::vector<uint8_t>& pngBytes() {
    static const std::vector<uint8_t> bytes = encodePng(makeRgba());
    return bytes;
}

const std::vector<uint8_t>& jpegBytes() {
    static const std::vector<uint8_t> bytes = encodeJpeg(makeRgba());
    return bytes;
}

// The baselines: what a program would write to get RGBA bytes out of each library, with no
// limits, no checks beyond the library's own and no premultiplication.
struct Source {
    const uint8_t* data;
    size_t length;
    size_t offset;
};

void readSource(png_structp png, png_bytep out, png_size_t count) {
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->length - source->offset) png_error(png, "short read");
    memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// Both answer a new[] buffer of width x height RGBA pixels, or null.
uint8_t* plainPngDecode(const std::vector<uint8_t>& bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Kept in statics so that nothing local is modified between setjmp and a longjmp.
    static uint8_t* pixels;
    static png_bytep* rows;
    pixels = nullptr;
    rows = nullptr;
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        free(rows);
        delete[] pixels;
        return nullptr;
    }
    Source source{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &source, readSource);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    pixels = new uint8_t[static_cast<size_t>(width) * height * 4];
    rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height));
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    free(rows);
    return pixels;
}

uint8_t* plainJpegDecode(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 4;
    uint8_t* pixels = new uint8_t[rowBytes * info.output_height];
    while (info.output_scanline < info.output_height) {
        // As many rows as the caller can take in one call.
        JSAMPROW rows[16];
        const JDIMENSION left = info.output_height - info.output_scanline;
        const JDIMENSION count = left < 16 ? left : 16;
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels + rowBytes * (info.output_scanline + i);
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

// Each iteration decodes into fresh memory on both sides, as loading a texture would.
void runDecode(benchmark::State& state, const std::vector<uint8_t>& bytes, int format,
               uint8_t* (*plain)(const std::vector<uint8_t>&)) {
    if (bytes.empty()) {
        state.SkipWithError("the picture could not be encoded");
        return;
    }
    {
        engine::CCImage probe;
        uint8_t* buffer = plain(bytes);
        const bool ok = probe.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), format) &&
                        probe.getWidth() == kSide && probe.getHeight() == kSide && buffer != nullptr;
        delete[] buffer;
        if (!ok) {
            state.SkipWithError("the picture does not decode");
            return;
        }
    }
    runAgainstBaseline(
        state,
        [&]() {
            engine::CCImage image;
            bool ok = image.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), format);
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(image.getData());
        },
        [&]() {
            uint8_t* buffer = plain(bytes);
            benchmark::DoNotOptimize(buffer);
            delete[] buffer;
        });
    state.counters["file_kib"] = benchmark::Counter(static_cast<double>(bytes.size()) / 1024.0);
}

// Aim: ratio within 1.25 (the premultiply pass included).
void BM_PngDecode1024Rgba(benchmark::State& state) {
    runDecode(state, pngBytes(), engine::CCImage::kFmtPng, plainPngDecode);
}
BENCHMARK(BM_PngDecode1024Rgba)->UseManualTime()->Unit(benchmark::kMillisecond);

// Aim: ratio within 1.1.
void BM_JpegDecode1024(benchmark::State& state) {
    runDecode(state, jpegBytes(), engine::CCImage::kFmtJpg, plainJpegDecode);
}
BENCHMARK(BM_JpegDecode1024)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
