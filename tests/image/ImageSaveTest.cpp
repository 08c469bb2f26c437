/*
 * Checks CCImage::saveToFile by writing images into a TempDir and reading them back, either
 * through the decoder or through the separate PNG reader. Most tests start from loadPremultiplied,
 * whose pixels cover many alphas. Reading through the decoder shows whether a round trip keeps the
 * colours; the PNG reader shows the bytes as stored, before any premultiplying. The last test
 * covers saves that must fail without leaving anything on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/CCImage.h"
#include "tests/image/ImageTestSupport.h"
#include "tests/support/ImageTestAccess.h"
#include "tests/support/PngReader.h"

using engine::CCImage;
using enginetest::decode;
using enginetest::fileBytes;
using enginetest::TempDir;

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// A premultiplied image decoded from a PNG with a range of alphas, 0 and 255 included.
void loadPremultiplied(CCImage& image, const TempDir& dir) {
    Bytes pixels;
    for (int i = 0; i < 64; ++i) {
        // Alpha rises in steps of 4. The last entry is forced to 255, since 63 * 4 is only 252.
        const uint8_t a = static_cast<uint8_t>(i == 0 ? 0 : (i == 63 ? 255 : i * 4));
        pixels.insert(pixels.end(), {static_cast<uint8_t>(255 - i * 3), static_cast<uint8_t>(i * 4), 200, a});
    }
    ASSERT_TRUE(enginetest::writePngPixels(dir.file("source.png"), 8, 8, 4, pixels));
    ASSERT_TRUE(decode(image, fileBytes(dir.file("source.png")), CCImage::kFmtPng));
    // Several tests depend on this: with straight pixels they would no longer exercise the
    // conversion on saving.
    ASSERT_TRUE(image.isPremultipliedAlpha());
}

// The length check also covers pngColorType, which reads byte 25: the IHDR data starts at 16, and
// the width, height and bit depth take nine bytes.
bool isPng(const Bytes& b) { return b.size() > 26 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G'; }
bool isJpeg(const Bytes& b) { return b.size() > 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }
// The colour type byte of the IHDR chunk.
int pngColorType(const Bytes& b) { return b[25]; }

TEST(ImageSave, TheFormatFollowsPngAnywhereInThePath) {
    TempDir dir;
    CCImage image;
    loadPremultiplied(image, dir);
    struct Row {
        const char* name;
        bool toRGB;
        bool png;
        int colorType;
    };
    // The match is case-sensitive and looks beyond the extension: "a.png.bak" is saved as PNG,
    // "shot.PNG" as JPEG. In PNG files toRGB switches colour type 6 (RGBA) to 2 (RGB). The colour
    // type in the JPEG rows is not checked.
    const Row rows[] = {{"shot.jpg", false, false, 0},    {"shot.jpg", true, false, 0},
                        {"a.png.bak", false, true, 6},    {"a.png.bak", true, true, 2},
                        {"shot.PNG", false, false, 0},    {"x.png", true, true, 2},
                        {"folder.png.d", false, true, 6}, {"noextension", false, false, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.name << " toRGB " << r.toRGB);
        const std::string path = dir.file(r.name);
        ASSERT_TRUE(image.saveToFile(path.c_str(), r.toRGB));
        const Bytes written = fileBytes(path);
        if (r.png) {
            ASSERT_TRUE(isPng(written));
            EXPECT_EQ(pngColorType(written), r.colorType);
        } else {
            EXPECT_TRUE(isJpeg(written));
        }
    }
}

TEST(ImageSave, PremultipliedPixelsRoundTripThroughPngWithinOne) {
    TempDir dir;
    CCImage image;
    loadPremultiplied(image, dir);
    const std::string path = dir.file("again.png");
    ASSERT_TRUE(image.saveToFile(path.c_str(), false));
    CCImage again;
    ASSERT_TRUE(decode(again, fileBytes(path), CCImage::kFmtPng));
    ASSERT_EQ(again.getDataLen(), image.getDataLen());
    for (int i = 0; i < image.getDataLen(); ++i) {
        // PNG stores straight colours, so saving has to divide by alpha and decoding multiplies
        // again. Without the division a stored 100 at alpha 128 would come back as 50, far outside
        // the tolerance of one rounding step.
        EXPECT_NEAR(again.getData()[i], image.getData()[i], 1) << "byte " << i;
    }
}

TEST(ImageSave, TwentyFourBitCasesTakeTheFirstThreeBytesUnchanged) {
    TempDir dir;
    CCImage image;
    loadPremultiplied(image, dir);
    const std::string path = dir.file("rgb.png");
    ASSERT_TRUE(image.saveToFile(path.c_str(), true));
    enginetest::PngImage read;
    ASSERT_TRUE(enginetest::readPng(path, &read));
    ASSERT_EQ(read.channels, 3);
    for (int i = 0; i < 64; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Dropping alpha does not undo the premultiplying: blue 200 at alpha 128 is held as
            // 100 and written as 100. The file steps by three bytes per pixel, the image by four.
            EXPECT_EQ(read.pixels[static_cast<size_t>(i * 3 + c)], image.getData()[i * 4 + c]) << "pixel " << i;
        }
    }
}

TEST(ImageSave, JpegKeepsColoursAtQualityOneHundred) {
    TempDir dir;
    CCImage image;
    // One flat colour leaves no edges for JPEG to blur, so the tolerance only has to cover colour
    // conversion and rounding.
    ASSERT_TRUE(enginetest::writePngPixels(dir.file("flat.png"), 16, 16, 3, enginetest::solidPixels(16, 16, {30, 140, 250})));
    ASSERT_TRUE(decode(image, fileBytes(dir.file("flat.png")), CCImage::kFmtPng));
    const std::string path = dir.file("flat.jpg");
    ASSERT_TRUE(image.saveToFile(path.c_str(), false));
    CCImage again;
    ASSERT_TRUE(decode(again, fileBytes(path), CCImage::kFmtJpg));
    std::vector<int> pixel = enginetest::pixelAt(again, 5, 5);
    EXPECT_NEAR(pixel[0], 30, 2);
    EXPECT_NEAR(pixel[1], 140, 2);
    EXPECT_NEAR(pixel[2], 250, 2);
    EXPECT_EQ(pixel[3], 255);
}

TEST(ImageSave, AnImageWithoutAlphaSavesItsThreeBytePixels) {
    TempDir dir;
    const Bytes rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    CCImage image;
    // The decoder gives four bytes per pixel even for opaque files, so a three-byte image is set
    // up through the test access class: 2 * 2 * 3 = 12 bytes.
    ASSERT_TRUE(engine::CCImageTestAccess::initWithRgb(&image, rgb.data(), 2, 2));
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(image.getDataLen(), 12);
    const std::string path = dir.file("rgb.png");
    ASSERT_TRUE(image.saveToFile(path.c_str(), false));
    enginetest::PngImage read;
    ASSERT_TRUE(enginetest::readPng(path, &read));
    // Three channels although toRGB was false: without alpha there is nothing to keep.
    EXPECT_EQ(read.channels, 3);
    EXPECT_EQ(read.pixels, rgb);
}

TEST(ImageSave, FailuresAnswerFalseAndLeaveNoFile) {
    TempDir dir;
    CCImage image;
    loadPremultiplied(image, dir);
    // A directory already has this name, so the path cannot be opened as a file. The ".png" in it
    // selects the PNG writer.
    const std::string folder = dir.file("folder.png");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::vector<std::string> before = entries(dir.path());
    // The parent directory does not exist. The two names cover both writers.
    for (const char* name : {"missing/a.png", "missing/a.jpg"}) {
        EXPECT_FALSE(image.saveToFile(dir.file(name).c_str(), false)) << name;
        EXPECT_FALSE(image.saveToFile(dir.file(name).c_str(), true)) << name;
    }
    EXPECT_FALSE(image.saveToFile(folder.c_str(), false));
    EXPECT_FALSE(image.saveToFile(folder.c_str(), true));
    const std::string jpegFolder = dir.file("folder.jpg");
    ASSERT_EQ(mkdir(jpegFolder.c_str(), 0755), 0);
    EXPECT_FALSE(image.saveToFile(jpegFolder.c_str(), true));
    EXPECT_TRUE(entries(folder).empty());
    EXPECT_TRUE(entries(jpegFolder).empty());
    std::vector<std::string> after = entries(dir.path());
    // folder.jpg was made after the first listing, so it is taken out before comparing. Any other
    // new name, such as a partly written file, makes the lists differ.
    after.erase(std::remove(after.begin(), after.end(), "folder.jpg"), after.end());
    EXPECT_EQ(after, before);

    CCImage empty;
    // An image that was never filled has no pixels to write.
    EXPECT_FALSE(empty.saveToFile(dir.file("empty.png").c_str(), false));
    EXPECT_FALSE(image.saveToFile(nullptr, false));
}

}  // namespace
