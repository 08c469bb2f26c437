/*
 * Checks how CCImage turns PNG, JPEG, TIFF, WebP and raw bytes into pixels, and what it refuses.
 * Most tests take one path: a writer puts a fixture into a TempDir, fileBytes reads it back, and
 * decode hands the bytes and a format number to initWithImageData. Good files run through a table
 * of expected sizes, flags and pixels, while bad ones are made by cutting or patching good ones.
 * In sanitizer builds an allocation hook, switched on only around a decode, also measures the
 * largest block requested.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/CCImage.h"
#include "engine/platform/ImageCodecs.h"
#include "tests/image/ImageTestSupport.h"
#include "engine/support/SanitizerBuild.h"

// The sanitizer run-times (ASan, TSan) let a test watch every allocation.  GCC ships no header
// for the hook, so it is declared here.
#if defined(ENGINE_ADDRESS_SANITIZER) || defined(ENGINE_THREAD_SANITIZER)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
// Guards the hook functions and the test that uses them, so that test exists only in ASan and TSan
// builds.
#define IMAGE_TEST_MALLOC_HOOKS 1
#endif

using engine::CCImage;
using enginetest::decode;
using enginetest::fileBytes;
using enginetest::pixelAt;
using enginetest::TempDir;

namespace {

using Bytes = std::vector<uint8_t>;
using Writer = std::function<bool(const std::string&)>;

// colorType is PNG's own number: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA. The palette
// and transparency fields keep their defaults, so a palette image has to set them afterwards.
engine::platform::PngLayout pngLayout(int width, int height, int colorType, int bitDepth = 8) {
    engine::platform::PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colorType = colorType;
    layout.bitDepth = bitDepth;
    return layout;
}

// A 9 × 7 gradient whose every pixel differs, alpha included.
Bytes gradientRgba() {
    Bytes pixels;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            // No component leaves the byte range: at x = 8, y = 6 the pixel is 224, 216, 95 with
            // alpha 170. Alpha runs from 60 to 170, so premultiplying changes every non-zero
            // colour value.
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 28), static_cast<uint8_t>(y * 36),
                                         static_cast<uint8_t>(255 - x * 20), static_cast<uint8_t>(60 + x * 10 + y * 5)});
        }
    }
    return pixels;
}

// One fixture and what its decode must give. The writer receives the path to write, and pixel
// lists red, green, blue and alpha as they stand in the decoded buffer, after any premultiplying.
struct DecodeCase {
    const char* name;
    Writer write;
    int format;  // format number handed to initWithImageData
    int width;
    int height;
    bool premultiplied;
    std::vector<int> pixel;  // at (1, 1)
    // Largest difference allowed per component: 0 where the result is exact, 1 where alpha
    // rounding may differ, 2 for the loss in JPEG.
    int tolerance;
};

std::vector<DecodeCase> decodeCases() {
    using namespace enginetest;
    std::vector<DecodeCase> cases;
    // Straight red 255 at alpha 128 is stored premultiplied: (255 * 128 + 127) / 255 = 128.
    cases.push_back({"png rgba 50% red",
                     [](const std::string& p) { return writePngPixels(p, 3, 2, 4, solidPixels(3, 2, {255, 0, 0, 128})); },
                     CCImage::kFmtPng, 3, 2, true, {128, 0, 0, 128}, 1});
    // A file without alpha still decodes to four bytes per pixel, with alpha filled in as 255 and
    // the premultiplied flag left off.
    cases.push_back({"png rgb opaque",
                     [](const std::string& p) { return writePngPixels(p, 4, 3, 3, solidPixels(4, 3, {10, 200, 30})); },
                     CCImage::kFmtPng, 4, 3, false, {10, 200, 30, 255}, 0});
    cases.push_back({"png grey",
                     [](const std::string& p) {
                         return writePngFixture(p, pngLayout(2, 2, 0), solidPixels(2, 2, {77}));
                     },
                     CCImage::kFmtPng, 2, 2, false, {77, 77, 77, 255}, 0});
    cases.push_back({"png grey with alpha",
                     [](const std::string& p) {
                         // The grey value is spread over three channels and then premultiplied:
                         // (200 * 64 + 127) / 255 = 50.
                         return writePngFixture(p, pngLayout(2, 2, 4), solidPixels(2, 2, {200, 64}));
                     },
                     CCImage::kFmtPng, 2, 2, true, {50, 50, 50, 64}, 0});
    cases.push_back({"png 4-bit palette with tRNS",
                     [](const std::string& p) {
                         engine::platform::PngLayout layout = pngLayout(4, 2, 3, 4);
                         // layout only points at these two arrays, so they must stay alive until
                         // writePngFixture returns.
                         const uint8_t palette[] = {0, 0, 255, 255, 0, 0};
                         // The tRNS chunk holds one alpha per palette entry. Entry 1 is red at
                         // alpha 128, so it decodes to 128, 0, 0, 128.
                         const uint8_t alpha[] = {255, 128};
                         layout.palette = palette;
                         layout.paletteEntries = 2;
                         layout.transparency = alpha;
                         layout.transparencyEntries = 2;
                         // Indices 0 1 0 1 on both rows: pixel (1, 1) is entry 1.
                         return writePngFixture(p, layout, {0x01, 0x01, 0x01, 0x01});
                     },
                     CCImage::kFmtPng, 4, 2, true, {128, 0, 0, 128}, 1});
    cases.push_back({"png 16-bit rgba",
                     [](const std::string& p) {
                         // Samples are two bytes, high byte first. Both bytes are equal, so 0x8080
                         // becomes 0x80 = 128 whether the low byte is dropped or the value is
                         // scaled by 257. Alpha is full here, yet the image counts as
                         // premultiplied: the flag follows the alpha channel, not its values.
                         return writePngFixture(p, pngLayout(2, 2, 6, 16),
                                                solidPixels(2, 2, {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0xFF, 0xFF}));
                     },
                     CCImage::kFmtPng, 2, 2, true, {255, 128, 0, 255}, 0});
    cases.push_back({"png 16-bit grey",
                     [](const std::string& p) {
                         return writePngFixture(p, pngLayout(2, 2, 0, 16), solidPixels(2, 2, {0x40, 0x40}));
                     },
                     CCImage::kFmtPng, 2, 2, false, {64, 64, 64, 255}, 0});
    cases.push_back({"jpeg opaque",
                     [](const std::string& p) { return writeJpegFixture(p, 16, 8, solidPixels(16, 8, {200, 100, 50})); },
                     CCImage::kFmtJpg, 16, 8, false, {200, 100, 50, 255}, 2});
    // The bytes win over the number: JPEG data announced as PNG is still decoded as JPEG.
    cases.push_back({"jpeg bytes under the png number",
                     [](const std::string& p) { return writeJpegFixture(p, 8, 8, solidPixels(8, 8, {20, 40, 220})); },
                     CCImage::kFmtPng, 8, 8, false, {20, 40, 220, 255}, 2});
    cases.push_back({"tiff rgb",
                     [](const std::string& p) {
                         return writeTiffFixture(p, 3, 3, solidPixels(3, 3, {10, 20, 30}), TiffAlpha::None);
                     },
                     CCImage::kFmtTiff, 3, 3, false, {10, 20, 30, 255}, 0});
    cases.push_back({"tiff unassociated alpha",
                     [](const std::string& p) {
                         // Unassociated alpha means straight colours, so the decoder has to
                         // multiply: 255 at alpha 128 becomes 128.
                         return writeTiffFixture(p, 3, 3, solidPixels(3, 3, {255, 0, 0, 128}), TiffAlpha::Unassociated);
                     },
                     CCImage::kFmtTiff, 3, 3, true, {128, 0, 0, 128}, 1});
    cases.push_back({"tiff associated alpha",
                     [](const std::string& p) {
                         // Associated alpha means the colours are already multiplied and must pass
                         // unchanged. Multiplying again would turn 100 into 50. The unknown format
                         // number also shows that TIFF is recognised by its bytes.
                         return writeTiffFixture(p, 3, 3, solidPixels(3, 3, {100, 50, 0, 128}), TiffAlpha::Associated);
                     },
                     CCImage::kFmtUnKnown, 3, 3, true, {100, 50, 0, 128}, 0});
    // WebP keeps its colours straight, unlike PNG and TIFF with alpha: red stays 255 and the
    // premultiplied flag is off.
    cases.push_back({"webp lossless straight",
                     [](const std::string& p) { return writeWebpFixture(p, 5, 4, solidPixels(5, 4, {255, 0, 0, 128})); },
                     CCImage::kFmtWebp, 5, 4, false, {255, 0, 0, 128}, 0});
    return cases;
}

TEST(ImageDecode, EachFormatGivesRgbaWithTheRightAlphaRules) {
    TempDir dir;
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        // The name has no extension and is reused for every case, so only the bytes and the format
        // number can steer the decoder.
        const std::string path = dir.file("fixture");
        ASSERT_TRUE(c.write(path));
        CCImage* image = new CCImage;
        ASSERT_TRUE(decode(*image, fileBytes(path), c.format));
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_EQ(image->getBitsPerComponent(), 8);
        // True for opaque sources as well, because the decoded buffer has four bytes per pixel in
        // every case.
        EXPECT_TRUE(image->hasAlpha());
        EXPECT_EQ(image->isPremultipliedAlpha(), c.premultiplied);
        EXPECT_EQ(image->getDataLen(), c.width * c.height * 4);
        std::vector<int> pixel = pixelAt(*image, 1, 1);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(pixel[static_cast<size_t>(i)], c.pixel[static_cast<size_t>(i)], c.tolerance) << "component " << i;
        image->release();
    }
}

TEST(ImageDecode, RowsComeTopFirstAndInterlacedEqualsProgressive) {
    TempDir dir;
    const Bytes pixels = gradientRgba();
    ASSERT_TRUE(enginetest::writePngPixels(dir.file("plain.png"), 9, 7, 4, pixels, false));
    // The last argument asks for Adam7 interlacing; the pixels are the same as in the plain file.
    ASSERT_TRUE(enginetest::writePngPixels(dir.file("adam7.png"), 9, 7, 4, pixels, true));
    CCImage plain;
    CCImage adam7;
    ASSERT_TRUE(decode(plain, fileBytes(dir.file("plain.png")), CCImage::kFmtPng));
    ASSERT_TRUE(decode(adam7, fileBytes(dir.file("adam7.png")), CCImage::kFmtPng));
    ASSERT_EQ(plain.getDataLen(), adam7.getDataLen());
    EXPECT_EQ(Bytes(plain.getData(), plain.getData() + plain.getDataLen()),
              Bytes(adam7.getData(), adam7.getData() + adam7.getDataLen()));
    // Pixel (8, 6), the last one, premultiplied once.
    const uint8_t* source = &pixels[(6 * 9 + 8) * 4];
    std::vector<int> last = pixelAt(plain, 8, 6);
    // Red 224 at alpha 170 gives (224 * 170 + 127) / 255 = 149. With the rows upside down this
    // pixel would come from y = 0, where green is 0 instead of 216.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(last[static_cast<size_t>(c)], (source[c] * source[3] + 127) / 255);
    EXPECT_EQ(last[3], source[3]);
}

TEST(ImageDecode, PremultiplyRoundsToNearest) {
    struct Row {
        uint8_t c, a, expected;
    };
    // The two rows with colour 1 sit on either side of the rounding step: 1 * 127 + 127 = 254
    // gives 0, while 1 * 128 + 127 = 255 gives 1.
    const Row rows[] = {{255, 128, 128}, {255, 0, 0}, {255, 255, 255}, {1, 127, 0}, {1, 128, 1}, {200, 64, 50}};
    for (const Row& r : rows) {
        uint8_t pixel[4] = {r.c, r.c, r.c, r.a};
        // The count is in pixels, not bytes.
        engine::platform::premultiplyRgba(pixel, 1);
        EXPECT_EQ(pixel[0], r.expected) << int(r.c) << " × " << int(r.a);
        EXPECT_EQ(pixel[3], r.a);
    }
}

TEST(ImageDecode, PremultiplyIsExactForEveryColourAndAlpha) {
    // Every (colour, alpha) pair, a different colour in each channel, over a pixel count that
    // is not a multiple of four and a start that is not word-aligned.
    const size_t count = 256 * 256 + 3;
    // One spare byte in front moves the pixels off alignment. Nothing is spare at the end, so a
    // write past the last pixel leaves the buffer, where ASan can catch it.
    std::vector<uint8_t> buffer(count * 4 + 1);
    uint8_t* pixels = buffer.data() + 1;
    for (size_t i = 0; i < count; ++i) {
        // i / 256 is the colour and the low byte of i the alpha, so the first 65536 pixels cover
        // every pair. The three extra pixels wrap round to colour 0.
        pixels[i * 4] = static_cast<uint8_t>(i / 256);
        pixels[i * 4 + 1] = static_cast<uint8_t>(255 - i / 256);
        pixels[i * 4 + 2] = static_cast<uint8_t>(i * 7 / 256);
        pixels[i * 4 + 3] = static_cast<uint8_t>(i);
    }
    // The call works in place, so the input has to be copied first.
    const std::vector<uint8_t> source = buffer;
    engine::platform::premultiplyRgba(pixels, count);
    int wrong = 0;
    // Stops after about five failures to keep a broken build's output short. The limit is tested
    // between pixels, so a failing pixel still reports all its channels.
    for (size_t i = 0; i < count && wrong < 5; ++i) {
        const uint8_t* before = source.data() + 1 + i * 4;
        const uint8_t* after = pixels + i * 4;
        for (int c = 0; c < 3; ++c) {
            // Adding 127 before dividing rounds to the nearest whole number. 255 is odd, so an
            // exact half cannot occur.
            const int expected = (before[c] * before[3] + 127) / 255;
            if (after[c] != expected) {
                ++wrong;
                ADD_FAILURE() << "pixel " << i << " channel " << c << ": " << int(before[c]) << " x "
                              << int(before[3]) << " gave " << int(after[c]) << ", expected " << expected;
            }
        }
        if (after[3] != before[3]) {
            ++wrong;
            ADD_FAILURE() << "pixel " << i << ": alpha changed";
        }
    }
    // The spare byte in front must be untouched, which catches a routine that rounds its start
    // address down.
    EXPECT_EQ(buffer[0], source[0]);
}

TEST(ImageDecode, WebpUnderAnotherNumberAndUnknownBytesAreRefused) {
    TempDir dir;
    ASSERT_TRUE(enginetest::writeWebpFixture(dir.file("a.webp"), 2, 2, enginetest::solidPixels(2, 2, {1, 2, 3, 4})));
    CCImage image;
    // WebP is accepted only under its own number. Under the unknown number it is refused, although
    // TIFF is recognised there.
    EXPECT_FALSE(decode(image, fileBytes(dir.file("a.webp")), CCImage::kFmtUnKnown));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_FALSE(decode(image, Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, CCImage::kFmtPng));
    EXPECT_FALSE(image.initWithImageData(nullptr, 10, CCImage::kFmtPng));
    // A real byte gives a valid pointer, so the next two refusals can only come from the length.
    const uint8_t one = 0x89;
    EXPECT_FALSE(image.initWithImageData(&one, 0, CCImage::kFmtPng));
    EXPECT_FALSE(image.initWithImageData(&one, -1, CCImage::kFmtPng));
}

TEST(ImageDecode, CmykAndYcckJpegsAreRefused) {
    TempDir dir;
    // Both kinds store four ink components per pixel instead of three, and neither may leave
    // pixels behind.
    for (enginetest::JpegColor color : {enginetest::JpegColor::CMYK, enginetest::JpegColor::YCCK}) {
        ASSERT_TRUE(enginetest::writeJpegFixture(dir.file("ink.jpg"), 8, 8, enginetest::solidPixels(8, 8, {9, 9, 9}), 90,
                                                 color));
        CCImage image;
        EXPECT_FALSE(decode(image, fileBytes(dir.file("ink.jpg")), CCImage::kFmtJpg));
        EXPECT_EQ(image.getData(), nullptr);
    }
}

// Fixes the CRC of the chunk whose data starts at `dataOffset` with `dataLength` bytes.
void fixChunkCrc(Bytes& png, size_t dataOffset, size_t dataLength) {
    // A PNG chunk's CRC covers its four-byte type and its data but not its length field, hence the
    // start 4 bytes before the data. It is stored right after the data, high byte first.
    const uLong crc = crc32(0, png.data() + dataOffset - 4, static_cast<uInt>(dataLength + 4));
    for (int i = 0; i < 4; ++i) png[dataOffset + dataLength + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

// Overwrites four bytes, high byte first, as PNG stores its integers: 70000 becomes 00 01 11 70.
// The caller must make sure that offset + 4 lies within the buffer.
void setBigEndian(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

TEST(ImageDecode, MalformedFilesAreRefused) {
    using namespace enginetest;
    TempDir dir;
    ASSERT_TRUE(writePngPixels(dir.file("a.png"), 16, 16, 4, solidPixels(16, 16, {1, 2, 3, 4})));
    ASSERT_TRUE(writeJpegFixture(dir.file("a.jpg"), 32, 32, solidPixels(32, 32, {9, 8, 7})));
    ASSERT_TRUE(writeTiffFixture(dir.file("a.tif"), 16, 16, solidPixels(16, 16, {1, 2, 3, 4}), TiffAlpha::Unassociated));
    ASSERT_TRUE(writeWebpFixture(dir.file("a.webp"), 16, 16, solidPixels(16, 16, {1, 2, 3, 4})));
    ASSERT_TRUE(writeWebpFixture(dir.file("lossy.webp"), 16, 16, solidPixels(16, 16, {1, 2, 3, 255}), true));
    const Bytes png = fileBytes(dir.file("a.png"));
    const Bytes lossy = fileBytes(dir.file("lossy.webp"));
    // The width patch further down relies on the simple lossy layout, where the VP8 chunk directly
    // follows the 12-byte RIFF header.
    ASSERT_EQ(std::string(lossy.begin() + 12, lossy.begin() + 16), "VP8 ");

    struct Bad {
        const char* name;
        Bytes bytes;
        int format;
    };
    std::vector<Bad> bad;
    for (const char* file : {"a.png", "a.jpg", "a.tif", "a.webp"}) {
        Bytes whole = fileBytes(dir.file(file));
        // WebP needs its own number here; otherwise it would be refused for the number and the cut
        // would go untested.
        const int format = std::string(file) == "a.webp" ? CCImage::kFmtWebp : CCImage::kFmtUnKnown;
        bad.push_back({file, Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(whole.size() / 2)), format});
    }
    Bytes badCrc = png;
    badCrc[20] ^= 0x01;  // inside IHDR's data, CRC left as it was
    bad.push_back({"png bad crc", badCrc, CCImage::kFmtPng});
    Bytes wide = png;
    // IHDR's data starts at byte 16, after the 8-byte signature, the length and the type. It is 13
    // bytes long, with the width at 16 and the height at 20. Renewing the CRC matters: without it
    // the file would be refused for its checksum, not its width.
    setBigEndian(wide, 16, 70000);
    fixChunkCrc(wide, 16, 13);
    bad.push_back({"png 70000 wide", wide, CCImage::kFmtPng});
    Bytes zeroHigh = png;
    setBigEndian(zeroHigh, 20, 0);
    fixChunkCrc(zeroHigh, 16, 13);
    bad.push_back({"png 0 high", zeroHigh, CCImage::kFmtPng});
    Bytes webpZero = lossy;
    // The frame starts at byte 20, after the RIFF header and the chunk's tag and size. A 3-byte
    // frame tag and a 3-byte start code come first, which puts the width at 26, low byte first.
    webpZero[26] = 0;  // the 14-bit width of the VP8 frame header
    webpZero[27] = 0;
    bad.push_back({"webp width 0", webpZero, CCImage::kFmtWebp});
    // The signature is just enough to recognise the format, with no chunk behind it. The next two
    // entries do the same for JPEG and TIFF.
    bad.push_back({"png signature only", Bytes(png.begin(), png.begin() + 8), CCImage::kFmtPng});
    bad.push_back({"jpeg magic only", Bytes{0xFF, 0xD8, 0xFF}, CCImage::kFmtJpg});
    bad.push_back({"tiff magic only", Bytes{'I', 'I', 0x2A, 0}, CCImage::kFmtTiff});

    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        CCImage image;
        EXPECT_FALSE(decode(image, b.bytes, b.format));
        EXPECT_EQ(image.getData(), nullptr);
        // A refused decode leaves the image empty: no pixels and no size taken from the header.
        EXPECT_EQ(image.getWidth(), 0);
    }
}

#ifdef IMAGE_TEST_MALLOC_HOOKS
// Hooks cannot be removed once installed: one is installed for the process and records only
// while a test asks it to.
std::atomic<bool> g_recording{false};
std::atomic<size_t> g_largestAllocation{0};
// Runs inside every allocation in the process, on whichever thread makes it, so it must not
// allocate itself. It touches only the two atomics.
void recordAllocation(const volatile void*, size_t size) {
    if (!g_recording.load(std::memory_order_relaxed)) return;
    size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
    // Raises the maximum without a lock. A failed exchange reloads seen, so the loop tries again
    // only while this size is still the larger one.
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}
void ignoreFree(const volatile void*) {}

TEST(ImageDecode, LyingHeadersFailBeforeAnyLargeAllocation) {
    // The static makes the installation happen once per process, even when gtest repeats the test.
    // The call returns 0 when it could not install the hooks.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(recordAllocation, ignoreFree) != 0;
    ASSERT_TRUE(installed);
    using namespace enginetest;
    TempDir dir;
    ASSERT_TRUE(writePngPixels(dir.file("a.png"), 4, 4, 4, solidPixels(4, 4, {1, 2, 3, 4})));
    Bytes wide = fileBytes(dir.file("a.png"));
    setBigEndian(wide, 16, 70000);
    setBigEndian(wide, 20, 70000);
    fixChunkCrc(wide, 16, 13);
    Bytes tall = fileBytes(dir.file("a.png"));
    // 16384 * 16384 pixels at four bytes each would take 1 GiB, so believing this header would
    // show up clearly in the measurement.
    setBigEndian(tall, 16, 16384);
    setBigEndian(tall, 20, 16384);  // each side allowed, the product over the cap
    fixChunkCrc(tall, 16, 13);
    for (const Bytes* bytes : {&wide, &tall}) {
        CCImage image;
        // Reset for each file, or the first decode's maximum would carry over into the second.
        g_largestAllocation = 0;
        g_recording = true;
        // The result is kept and checked after recording stops, so that gtest's own allocations
        // are not counted.
        const bool ok = decode(image, *bytes, CCImage::kFmtPng);
        g_recording = false;
        EXPECT_FALSE(ok);
        // The bound is 1 MiB. One row of 16384 RGBA pixels is 64 KiB, so a row buffer would pass
        // but the picture would not.
        EXPECT_LT(g_largestAllocation.load(), size_t(1) << 20);
    }
}
#endif

TEST(ImageDecode, CapsOnTheDecodedSize) {
    using engine::platform::imageSizeAllowed;
    EXPECT_TRUE(imageSizeAllowed(1, 1));
    // 16384 * 4096 = 67108864 pixels is the largest area allowed; one more row is refused.
    EXPECT_TRUE(imageSizeAllowed(16384, 4096));
    EXPECT_FALSE(imageSizeAllowed(16384, 4097));
    // The area is tiny here, so it is the limit on a single side that refuses it.
    EXPECT_FALSE(imageSizeAllowed(16385, 1));
    EXPECT_FALSE(imageSizeAllowed(0, 10));
    // 2^32 * 2^32 wraps to 0 in 64 bits, so a check on the product alone would miss it.
    EXPECT_FALSE(imageSizeAllowed(uint64_t(1) << 32, uint64_t(1) << 32));
}

TEST(ImageRawData, CopiesStraightPixelsWithTheGivenBits) {
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    CCImage image;
    // Raw data carries no header, so the size and bits come from the arguments: 3 by 1 pixels at
    // four bytes each is 12 bytes.
    ASSERT_TRUE(image.initWithImageData(pixels.data(), 12, CCImage::kFmtRawData, 3, 1, 4));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 1);
    // The bit count is only recorded. Pixels still take four whole bytes and are copied unchanged.
    EXPECT_EQ(image.getBitsPerComponent(), 4);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_NE(image.getData(), pixels.data());
    EXPECT_EQ(Bytes(image.getData(), image.getData() + 12), pixels);

    CCImage direct;
    // No length is passed here, so the caller must supply width * height * 4 bytes.
    ASSERT_TRUE(direct.initWithRawData(pixels.data(), 1, 3, 8));
    EXPECT_EQ(Bytes(direct.getData(), direct.getData() + 12), pixels);
}

TEST(ImageRawData, RefusesEmptySidesAndShortData) {
    const Bytes pixels(16, 7);
    CCImage image;
    EXPECT_FALSE(image.initWithRawData(pixels.data(), 0, 4, 8));
    EXPECT_FALSE(image.initWithRawData(pixels.data(), 4, 0, 8));
    EXPECT_FALSE(image.initWithImageData(pixels.data(), 16, CCImage::kFmtRawData, 0, 4, 8));
    // 2 by 2 pixels need 16 bytes, so 15 is one short.
    EXPECT_FALSE(image.initWithImageData(pixels.data(), 15, CCImage::kFmtRawData, 2, 2, 8));
    EXPECT_FALSE(image.initWithImageData(pixels.data(), 16, CCImage::kFmtRawData, 70000, 70000, 8));
    EXPECT_EQ(image.getData(), nullptr);
}

TEST(ImageFile, DecodesAFileByItsFullPathAndRefusesAMissingOne) {
    TempDir dir;
    ASSERT_TRUE(enginetest::writePngPixels(dir.file("dot.png"), 1, 1, 3, {5, 6, 7}));
    CCImage image;
    ASSERT_TRUE(image.initWithImageFile(dir.file("dot.png").c_str(), CCImage::kFmtPng));
    EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{5, 6, 7, 255}));
    EXPECT_FALSE(image.initWithImageFile(dir.file("none.png").c_str(), CCImage::kFmtPng));
    // The image held a decoded pixel before the failed load, so a failure also drops the earlier
    // contents.
    EXPECT_EQ(image.getData(), nullptr);
}

TEST(ImageDecode, AnEmptyImageReportsZeros) {
    CCImage image;
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getHeight(), 0);
    EXPECT_EQ(image.getBitsPerComponent(), 0);
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
}

}  // namespace
