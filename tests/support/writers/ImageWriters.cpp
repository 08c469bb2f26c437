/*
 * Encodes raw pixel buffers into PNG, JPEG, TIFF and WebP files for tests. Each fixture writer
 * checks the buffer size against the dimensions before a library reads from it, and reports
 * failure as false. JPEG and WebP are encoded to memory first and saved in one write, while PNG
 * and TIFF go to the path through their own writers.
 */
#include "tests/support/writers/ImageWriters.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <csetjmp>

#include <fstream>

namespace enginetest {

namespace {

bool writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error that appears only then still shows in the
    // returned state.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

bool writePngFixture(const std::string& path, const engine::platform::PngLayout& layout,
                     const std::vector<uint8_t>& samples) {
    // Only divisibility by the height is checked here; whether a row has the right length for the
    // layout is up to the caller.
    if (layout.height <= 0 || samples.empty() || samples.size() % static_cast<size_t>(layout.height) != 0) {
        return false;
    }
    const size_t rowBytes = samples.size() / static_cast<size_t>(layout.height);
    std::vector<const uint8_t*> rows;
    // The pointers refer into `samples`, which is not copied.
    for (int y = 0; y < layout.height; ++y) rows.push_back(samples.data() + rowBytes * static_cast<size_t>(y));
    return engine::platform::writePngRows(path, layout, rows.data());
}

bool writePngPixels(const std::string& path, int width, int height, int channels,
                    const std::vector<uint8_t>& pixels, bool interlaced) {
    engine::platform::PngLayout layout;
    layout.width = width;
    layout.height = height;
    // PNG colour type 6 is RGBA and 2 is RGB.
    layout.colorType = channels == 4 ? 6 : 2;
    layout.interlaced = interlaced;
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels)) {
        return false;
    }
    return writePngFixture(path, layout, pixels);
}

namespace {

// `base` must stay the first member, because onJpegError casts the library's pointer to it back to
// the whole struct.
struct JpegErrors {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps back into encodeJpeg, which then
// returns false.
void onJpegError(j_common_ptr info) { longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// The output pointer and size live in the caller's job, not in encodeJpeg's locals, so they can
// still be reached after an error jump.
struct JpegJob {
    int width;
    int height;
    const uint8_t* samples;  // 3 or 4 per pixel
    int quality;
    JpegColor color;
    unsigned char* out;
    unsigned long outSize;
};

// Keep objects with destructors out of this function: the error jump would skip them.
bool encodeJpeg(JpegJob* job) {
    jpeg_compress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    // Set after jpeg_std_error, which fills in every handler and would overwrite this one.
    errors.base.error_exit = onJpegError;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &job->out, &job->outSize);
    info.image_width = static_cast<JDIMENSION>(job->width);
    info.image_height = static_cast<JDIMENSION>(job->height);
    const bool fourChannels = job->color != JpegColor::RGB;
    info.input_components = fourChannels ? 4 : 3;
    info.in_color_space = fourChannels ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so that is set before. Colour space and quality are
    // changed after, or the defaults would replace them. CMYK input is stored as CMYK by default,
    // so only YCCK needs the extra call.
    jpeg_set_defaults(&info);
    if (job->color == JpegColor::YCCK) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, job->quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(job->width) * static_cast<size_t>(info.input_components);
    // libjpeg advances next_scanline with each row written, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job->samples + rowBytes * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool writeJpegFixture(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                      int quality, JpegColor color) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (width <= 0 || height <= 0 || rgb.size() != pixels * 3) return false;
    std::vector<uint8_t> samples = rgb;
    if (color != JpegColor::RGB) {
        // Adobe CMYK files store inverted ink values.
        samples.assign(pixels * 4, 255);
        // Inverting twice leaves the colour bytes unchanged. Red 255, 0, 0 is ink 0, 255, 255,
        // stored inverted as 255, 0, 0; the fourth byte stays 255, meaning no black.
        for (size_t i = 0; i < pixels; ++i) {
            for (int c = 0; c < 3; ++c) samples[i * 4 + static_cast<size_t>(c)] = rgb[i * 3 + static_cast<size_t>(c)];
        }
    }
    JpegJob job{width, height, samples.data(), quality, color, nullptr, 0};
    const bool ok = encodeJpeg(&job);
    std::string bytes;
    if (ok) bytes.assign(reinterpret_cast<const char*>(job.out), job.outSize);
    // jpeg_mem_dest allocates this with malloc and leaves it to the caller to free.
    free(job.out);
    return ok && writeBytes(path, bytes);
}

namespace {

void quietTiff(const char*, const char*, va_list) {}

}  // namespace

bool writeTiffFixture(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                      TiffAlpha alpha) {
    const int channels = alpha == TiffAlpha::None ? 3 : 4;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    if (width <= 0 || height <= 0 || pixels.size() != rowBytes * static_cast<size_t>(height)) return false;
    // The handler is global to libtiff and is not restored, so later warnings in the process stay
    // silent too.
    TIFFSetWarningHandler(quietTiff);
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr) return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The whole image is one strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
    if (alpha != TiffAlpha::None) {
        // Without this tag a reader is not told what the fourth sample means, since RGB accounts
        // for three.
        uint16_t kind = alpha == TiffAlpha::Associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    bool ok = true;
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < height && ok; ++y) {
        // TIFFWriteScanline takes a non-const buffer, so each row is copied to scratch memory.
        std::copy(pixels.begin() + static_cast<ptrdiff_t>(rowBytes * static_cast<size_t>(y)),
                  pixels.begin() + static_cast<ptrdiff_t>(rowBytes * static_cast<size_t>(y + 1)), row.begin());
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

bool writeWebpFixture(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      bool lossy) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    uint8_t* out = nullptr;
    // The stride is in bytes, 4 per pixel. Both encoders return 0 on failure.
    const size_t size = lossy ? WebPEncodeRGBA(rgba.data(), width, height, width * 4, 90, &out)
                              : WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    // The encoder allocated this buffer, so it is released once the bytes are copied.
    WebPFree(out);
    return size > 0 && writeBytes(path, bytes);
}

std::vector<uint8_t> solidPixels(int width, int height, const std::vector<uint8_t>& pixel) {
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * pixel.size());
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    return pixels;
}

}  // namespace enginetest
