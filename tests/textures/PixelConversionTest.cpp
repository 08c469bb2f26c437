// The packed pixel values a texture uploads, computed on the CPU.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/textures/TexturePixelConversion.h"

using engine::ccPixelFormat;

namespace {

// The bytes a 16-bit value is stored as in this machine's order.
std::vector<uint8_t> native16(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> bytes;
    for (uint16_t v : values) {
        uint8_t b[2];
        // Copying the value's own storage keeps the expected bytes right on either byte order:
        // 0xF80F becomes 0F F8 on a little-endian machine and F8 0F on a big-endian one.
        memcpy(b, &v, 2);
        bytes.insert(bytes.end(), b, b + 2);
    }
    return bytes;
}

struct ConversionRow {
    const char* name;
    ccPixelFormat format;
    bool hasAlpha;
    std::vector<uint8_t> source;  // two pixels
    std::vector<uint8_t> expected;
};

// Worked by hand for the second RGB5A1 pixel: 8, 16 and 248 shift right by 3 to 1, 2 and 31, alpha
// 128 gives the bit 1, and 0x0800 + 0x0080 + 0x003E + 1 is 0x08BF.
TEST(PixelConversion, EveryConvertingPairingPacksBothPixelsInNativeOrder) {
    const ConversionRow rows[] = {
        {"RGBA4444", ccPixelFormat::RGBA4444, true, {255, 128, 0, 255, 0x12, 0x34, 0x56, 0x78},
         native16({0xF80F, 0x1357})},
        {"RGB5A1", ccPixelFormat::RGB5A1, true, {255, 255, 255, 127, 8, 16, 248, 128}, native16({0xFFFE, 0x08BF})},
        {"RGB565 from RGBA", ccPixelFormat::RGB565, true, {255, 128, 0, 255, 8, 4, 255, 0},
         native16({0xFC00, 0x083F})},
        {"RGB565 from RGB", ccPixelFormat::RGB565, false, {0, 255, 8, 255, 255, 255}, native16({0x07E1, 0xFFFF})},
        {"A8", ccPixelFormat::A8, true, {1, 2, 3, 200, 4, 5, 6, 7}, {200, 7}},
        {"RGB888 from RGBA", ccPixelFormat::RGB888, true, {10, 20, 30, 40, 50, 60, 70, 80}, {10, 20, 30, 50, 60, 70}},
    };
    for (const ConversionRow& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t perPixel = engine::convertedBytesPerPixel(row.format, row.hasAlpha);
        // The output buffer is sized from the expected bytes, so a different pixel size has to
        // stop the test before the conversion writes into it.
        ASSERT_EQ(perPixel * 2, row.expected.size());
        // One guard byte past the end shows an overrun.
        std::vector<uint8_t> out(row.expected.size() + 1, 0xAB);
        engine::convertImagePixels(row.source.data(), 2, row.hasAlpha, row.format, out.data());
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), row.expected);
        EXPECT_EQ(out.back(), 0xAB);
    }
}

// A pixel size of 0 is the signal that no conversion applies. It depends on the pair, not on the
// format alone: RGBA4444 and A8 convert from four-byte pixels but not from images without alpha.
TEST(PixelConversion, PairingsWithoutConversionUploadTheImageBytes) {
    struct Row {
        ccPixelFormat format;
        bool hasAlpha;
    };
    const Row rows[] = {
        {ccPixelFormat::RGBA8888, true}, {ccPixelFormat::RGB888, false}, {ccPixelFormat::I8, true},
        {ccPixelFormat::AI88, true},     {ccPixelFormat::PVRTC4, true},  {ccPixelFormat::PVRTC2, true},
        {ccPixelFormat::RGBA4444, false}, {ccPixelFormat::A8, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(engine::convertedBytesPerPixel(row.format, row.hasAlpha), 0u)
            << static_cast<int>(row.format) << " alpha " << row.hasAlpha;
    }
}

TEST(PixelConversion, WholeBuffersAgreeWithThePerPixelPackers) {
    // More pixels than one internal block, every byte value in every channel.
    const size_t count = 3000;
    std::vector<uint8_t> source(count * 4);
    // Stepping by 131 alone would show a channel only 64 different values, because its indices are
    // 4 apart. Adding i >> 8 shifts the pattern by one every 256 bytes, so four such blocks cover
    // all 256 values in each channel.
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 131 + (i >> 8));
    struct Row {
        ccPixelFormat format;
        uint16_t (*pack)(const uint8_t* p);
    };
    const Row rows[] = {
        {ccPixelFormat::RGBA4444, [](const uint8_t* p) { return engine::packRGBA4444(p[0], p[1], p[2], p[3]); }},
        {ccPixelFormat::RGB5A1, [](const uint8_t* p) { return engine::packRGB5A1(p[0], p[1], p[2], p[3]); }},
        {ccPixelFormat::RGB565, [](const uint8_t* p) { return engine::packRGB565(p[0], p[1], p[2]); }},
    };
    for (const Row& row : rows) {
        std::vector<uint8_t> out(count * 2);
        engine::convertImagePixels(source.data(), count, true, row.format, out.data());
        // Counting first gives one failure per format instead of up to 3000.
        size_t mismatches = 0;
        for (size_t i = 0; i < count; ++i) {
            uint16_t value;
            // The packed value is copied out of the byte buffer because reading it through a
            // uint16_t pointer would break the aliasing rules.
            memcpy(&value, &out[i * 2], 2);
            if (value != row.pack(&source[i * 4])) ++mismatches;
        }
        EXPECT_EQ(mismatches, 0u) << static_cast<int>(row.format);
    }
}

// The low bits are cut off, not rounded: alpha 127 gives bit 0 and 128 gives 1, and green 252 >> 2
// is already the full 63, which lands at 0x07E0.
TEST(PixelConversion, PackersKeepTheHighBitsOfEachChannel) {
    EXPECT_EQ(engine::packRGBA4444(255, 128, 0, 255), 0xF80F);
    EXPECT_EQ(engine::packRGB5A1(255, 255, 255, 127), 0xFFFE);
    EXPECT_EQ(engine::packRGB5A1(0, 0, 0, 128), 0x0001);
    EXPECT_EQ(engine::packRGB565(255, 255, 255), 0xFFFF);
    EXPECT_EQ(engine::packRGB565(0, 252, 0), 0x07E0);
}

}  // namespace
