// Writes the seeds of image_fuzz into the folder given as the argument: one small file per
// decoder path, made by the test writers.  The first byte of each seed is the format number
// the fuzz target hands to initWithImageData.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/writers/ImageWriters.h"

using namespace enginetest;

namespace {

// A file that cannot be opened gives the same empty string as an empty file. seed() depends on
// this and treats both as a failure.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Closing flushes the buffer before the stream state is read, so a write that fails only at the
// flush, as on a full disk, still returns false.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Takes whatever the last writer left in the scratch file and puts one format byte before it. An
// empty scratch file is refused, so no seed consists of the format byte alone.
bool seed(const std::string& folder, const std::string& name, int format, const std::string& scratch) {
    const std::string bytes = readFile(scratch);
    if (bytes.empty()) return false;
    return writeFile(folder + "/" + name, std::string(1, static_cast<char>(format)) + bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: image-seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // All the writers share this one path, so each seed must be copied out before the next writer
    // runs.
    const std::string scratch = folder + "/.scratch";
    std::vector<uint8_t> gradient;
    for (int i = 0; i < 6 * 5; ++i) {
        // Pixel i is (8i, 255 - 8i, 90, 8i + 7). The last one, i = 29, is (232, 23, 90, 239), so
        // no channel wraps round within a byte.
        gradient.insert(gradient.end(), {static_cast<uint8_t>(i * 8), static_cast<uint8_t>(255 - i * 8), 90,
                                         static_cast<uint8_t>(i * 8 + 7)});
    }
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < gradient.size(); i += 4) rgb.insert(rgb.end(), {gradient[i], gradient[i + 1], gradient[i + 2]});

    engine::platform::PngLayout palette;
    palette.width = 4;
    palette.height = 2;
    palette.colorType = 3;
    palette.bitDepth = 4;
    // Two RGB entries, blue then red. The alpha table below runs parallel to them: blue is opaque
    // and red has alpha 128.
    const uint8_t colours[] = {0, 0, 255, 255, 0, 0};
    const uint8_t alpha[] = {255, 128};
    palette.palette = colours;
    palette.paletteEntries = 2;
    palette.transparency = alpha;
    palette.transparencyEntries = 2;
    engine::platform::PngLayout grey16;
    grey16.width = 2;
    grey16.height = 2;
    grey16.colorType = 0;
    grey16.bitDepth = 16;

    // Each step runs only while ok holds, and seed() only after its own writer succeeded, so a
    // leftover scratch file is never stored under the wrong name.
    bool ok = true;
    ok = ok && writePngPixels(scratch, 6, 5, 4, gradient) && seed(folder, "png_rgba", 1, scratch);
    ok = ok && writePngPixels(scratch, 6, 5, 3, rgb, true) && seed(folder, "png_rgb_interlaced", 1, scratch);
    // Four pixels of 4 bits fill two bytes a row. 01 01 gives the indexes 0 1 0 1 and 10 10 gives
    // 1 0 1 0.
    ok = ok && writePngFixture(scratch, palette, {0x01, 0x01, 0x10, 0x10}) && seed(folder, "png_palette_trns", 5, scratch);
    // Two by two samples of 16 bits need exactly these eight bytes.
    ok = ok && writePngFixture(scratch, grey16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}) &&
         seed(folder, "png_grey16", 0, scratch);
    ok = ok && writeJpegFixture(scratch, 6, 5, rgb, 90) && seed(folder, "jpeg_rgb", 0, scratch);
    ok = ok && writeTiffFixture(scratch, 6, 5, gradient, TiffAlpha::Unassociated) && seed(folder, "tiff_rgba", 2, scratch);
    ok = ok && writeTiffFixture(scratch, 6, 5, rgb, TiffAlpha::None) && seed(folder, "tiff_rgb", 2, scratch);
    ok = ok && writeWebpFixture(scratch, 6, 5, gradient) && seed(folder, "webp_lossless", 3, scratch);
    ok = ok && writeWebpFixture(scratch, 6, 5, solidPixels(6, 5, {9, 99, 199, 255}), true) &&
         seed(folder, "webp_lossy", 3, scratch);
    // Runs after a failure too, so the scratch file does not stay among the seeds. Seeds written
    // before the failure remain.
    remove(scratch.c_str());
    if (!ok) {
        fprintf(stderr, "image-seeds: could not write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
