// Unpacking PVR files without GL: the levels recorded for each layout, the format tables, the
// GPU facts that gate PVRTC and BGRA data, and the malformed files refused before anything
// would be uploaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/textures/CCTextureETC.h"
#include "engine/textures/CCTexturePVR.h"
#include "tests/pvr/PvrCases.h"
#include "tests/support/TestSupport.h"

using engine::ccPixelFormat;
using engine::CCTexturePVR;
using engine::RefPtr;
using namespace pvrtest;

namespace {

// The fake GPU and the malformed cases must share this limit: the cases include a width of 2049,
// which is refused only because the configuration reports 2048.
constexpr uint32_t kMaxTextureSize = 2048;

engine::GPUInfo fakeGPU() {
    engine::GPUInfo info;
    info.vendor = "test";
    info.renderer = "test";
    info.version = "OpenGL ES 2.0";
    // PVRTC is left out, so compressed files are refused by default. The BGRA name is present in
    // its correct spelling, which the configuration does not look for, so BGRA counts as
    // unsupported too.
    info.extensions = "GL_OES_vertex_array_object GL_EXT_texture_format_BGRA8888";
    info.maxTextureSize = static_cast<int>(kMaxTextureSize);
    info.maxTextureUnits = 8;
    return info;
}

// Every test gathers its own GPU facts (no PVRTC, no BGRA, maximum size 2048 unless it adds
// more) and leaves neither a configuration nor a provider behind.
class PvrUnpack : public ::testing::Test {
protected:
    // GoogleTest calls this before it destroys the fixture's members, so the pool is emptied while
    // the test's GPU facts are still installed.
    void TearDown() override { enginetest::drainPool(); }

    // No GL context exists in these tests; creating a loader and unpacking with it must work
    // without one.
    static RefPtr<CCTexturePVR> loader() { return RefPtr<CCTexturePVR>::adopt(new CCTexturePVR()); }

    static bool unpack(CCTexturePVR& pvr, const std::string& bytes) {
        // The loader records pointers into these bytes and does not copy them. The string must
        // therefore outlive every look at a level's address, which is why the tests keep their
        // files in named variables.
        return pvr.unpackData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }

    static std::vector<unsigned> lengths(const CCTexturePVR& pvr) {
        std::vector<unsigned> out;
        // Only the recorded levels are listed, so comparing the vector checks their number along
        // with their sizes.
        for (unsigned i = 0; i < pvr.getNumberOfMipmaps(); ++i) out.push_back(pvr.getMipmap(i).len);
        return out;
    }

    // Each level starts where the previous one ended, the first at `firstOffset`.
    static void expectContiguous(const CCTexturePVR& pvr, const std::string& bytes, size_t firstOffset) {
        // Addresses are compared, not contents, so this must be the very string that was unpacked;
        // an equal copy would fail.
        const auto* base = reinterpret_cast<const unsigned char*>(bytes.data());
        size_t offset = firstOffset;
        for (unsigned i = 0; i < pvr.getNumberOfMipmaps(); ++i) {
            EXPECT_EQ(pvr.getMipmap(i).address, base + offset) << "level " << i;
            offset += pvr.getMipmap(i).len;
        }
        // The levels may end before the file does, as with trailing data, but must not run past
        // it.
        EXPECT_LE(offset, bytes.size());
    }

    // There is nothing to adjust, so the plain fake facts apply when no other provider is
    // installed. As a member it is in place before the test body starts and goes only after
    // TearDown.
    ScopedGPUFacts facts_{nullptr, fakeGPU()};
};

TEST_F(PvrUnpack, Rgba4444MipChainDownToTheCutOneByOneLevel) {
    PvrV2Writer writer;
    writer.width = 256;
    writer.height = 256;
    writer.pixelType = enginetest::kPvrV2RGBA4444;
    writer.bitsPerPixel = 16;
    // The header says 8 while nine levels are recorded: version 2 levels are taken from the data
    // until its length is used up, whatever this count says.
    writer.mipmapCount = 8;
    writer.data = enginetest::pvrMipChain(PvrLayout::Texels, 256, 256, 16, 9);
    const std::string bytes = writer.bytes();

    auto pvr = loader();
    ASSERT_TRUE(unpack(*pvr, bytes));
    // The 1 × 1 level counts as 2 × 2 texels (8 bytes) and is cut to the 2 bytes left, which
    // is what GL reads for it.
    EXPECT_EQ(lengths(*pvr), (std::vector<unsigned>{131072, 32768, 8192, 2048, 512, 128, 32, 8, 2}));
    // The levels begin right after the 52-byte header.
    expectContiguous(*pvr, bytes, 52);
    // The first byte of this level is 8 × 37 = 296, which wraps to 40 in a byte. It shows that the
    // address really points at the ninth level's data.
    EXPECT_EQ(pvr->getMipmap(8).address[0], static_cast<unsigned char>(8 * 37));
    // Asking for the index just past the last recorded level gives an empty entry.
    EXPECT_EQ(pvr->getMipmap(9).address, nullptr);
    EXPECT_EQ(pvr->getMipmap(9).len, 0u);
    EXPECT_EQ(pvr->getWidth(), 256u);
    EXPECT_EQ(pvr->getHeight(), 256u);
    EXPECT_EQ(pvr->getFormat(), ccPixelFormat::RGBA4444);
    EXPECT_TRUE(pvr->hasAlpha());
    EXPECT_FALSE(pvr->hasPremultipliedAlpha());
    EXPECT_FALSE(pvr->isForcePremultipliedAlpha());
    // Unpacking only records levels; no texture is made, so the name stays 0.
    EXPECT_EQ(pvr->getName(), 0u);
}

TEST_F(PvrUnpack, Version2DataBeyondItsLengthIsNotALevel) {
    PvrV2Writer writer = v2Rgba8888(4, 4, 3);
    writer.data += std::string(100, 'z');
    // The length covers exactly the three levels, 84 bytes. If the 100 bytes behind it were
    // counted too, the last level would not be cut to 4 bytes and more levels would follow.
    writer.dataLength = 64 + 16 + 4;
    const std::string bytes = writer.bytes();
    auto pvr = loader();
    ASSERT_TRUE(unpack(*pvr, bytes));
    EXPECT_EQ(lengths(*pvr), (std::vector<unsigned>{64, 16, 4}));
}

// This is the accepted side of the limit whose other side, 17 levels, is among the malformed
// cases.
TEST_F(PvrUnpack, SixteenLevelsFitTheTable) {
    PvrV2Writer v2 = v2Rgba8888(1, 1);
    v2.data = std::string(16 * 16, 'x');  // sixteen 1 × 1 levels counted as 2 × 2 texels
    const std::string v2Bytes = v2.bytes();
    auto pvr = loader();
    EXPECT_TRUE(unpack(*pvr, v2Bytes));
    EXPECT_EQ(pvr->getNumberOfMipmaps(), 16u);

    PvrV3Writer v3 = v3Rgba8888(1, 1, 16);
    v3.data = std::string(16 * 16, 'x');
    const std::string v3Bytes = v3.bytes();
    // The same loader is used again: the count below is 16 and not 32, so each unpacking starts
    // afresh.
    EXPECT_TRUE(unpack(*pvr, v3Bytes));
    EXPECT_EQ(pvr->getNumberOfMipmaps(), 16u);
}

// The code is 64 bits wide because version 3 formats need it; version 2 files narrow it to 32. The
// alpha value is the one expected of version 3, since version 2 goes by its header mask.
struct CompressedCase {
    const char* name;
    int version;
    uint64_t code;
    PvrLayout layout;
    ccPixelFormat format;
    GLenum internalFormat;
    bool alpha;
    std::vector<unsigned> lengths;  // of a 64 × 64 file with its 7 levels
};

// Sizes shrink by four until they reach the floor of 2 × 2 blocks of 8 bytes, 32 in all. At 4 bits
// per pixel 16 × 16 takes 128 bytes and 8 × 8 takes 32; at 2 bits 16 × 16 takes 64 and 8 × 8,
// which would need only 16, is raised to 32.
const CompressedCase kCompressedCases[] = {
    {"v2_pvrtc4_rgba", 2, enginetest::kPvrV2PVRTC4, PvrLayout::PVRTC4, ccPixelFormat::PVRTC4,
     GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, true, {2048, 512, 128, 32, 32, 32, 32}},
    {"v2_pvrtc2_rgba", 2, enginetest::kPvrV2PVRTC2, PvrLayout::PVRTC2, ccPixelFormat::PVRTC2,
     GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, true, {1024, 256, 64, 32, 32, 32, 32}},
    {"v3_pvrtc2_rgb", 3, enginetest::kPvrV3PVRTC2RGB, PvrLayout::PVRTC2, ccPixelFormat::PVRTC2,
     GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, false, {1024, 256, 64, 32, 32, 32, 32}},
    {"v3_pvrtc2_rgba", 3, enginetest::kPvrV3PVRTC2RGBA, PvrLayout::PVRTC2, ccPixelFormat::PVRTC2,
     GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, true, {1024, 256, 64, 32, 32, 32, 32}},
    {"v3_pvrtc4_rgb", 3, enginetest::kPvrV3PVRTC4RGB, PvrLayout::PVRTC4, ccPixelFormat::PVRTC4,
     GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, false, {2048, 512, 128, 32, 32, 32, 32}},
    {"v3_pvrtc4_rgba", 3, enginetest::kPvrV3PVRTC4RGBA, PvrLayout::PVRTC4, ccPixelFormat::PVRTC4,
     GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, true, {2048, 512, 128, 32, 32, 32, 32}},
};

// Builds the same seven levels for either version. Version 2 gets no level count, as its levels
// follow from the data length, while version 3 must state the 7.
std::string compressedFile(const CompressedCase& c) {
    const unsigned bpp = c.layout == PvrLayout::PVRTC4 ? 4 : 2;
    const std::string data = enginetest::pvrMipChain(c.layout, 64, 64, bpp, 7);
    if (c.version == 2) {
        PvrV2Writer w;
        w.width = 64;
        w.height = 64;
        w.pixelType = static_cast<uint32_t>(c.code);
        w.bitsPerPixel = bpp;
        w.data = data;
        return w.bytes();
    }
    PvrV3Writer w;
    w.width = 64;
    w.height = 64;
    w.pixelFormat = c.code;
    w.mipmapCount = 7;
    w.data = data;
    return w.bytes();
}

TEST_F(PvrUnpack, CompressedLevelsCountWholeBlocksWithPVRTCSupport) {
    // The fixture's provider is already installed, so this one asks it first and only appends the
    // extension. The facts passed as second argument would serve only if there were no provider.
    ScopedGPUFacts pvrtc(ScopedGPUFacts::addExtension(kPVRTCExtension), fakeGPU());
    for (const CompressedCase& c : kCompressedCases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = compressedFile(c);
        auto pvr = loader();
        ASSERT_TRUE(unpack(*pvr, bytes));
        // A 64 × 64 PVRTC 4 bpp level is 2048 bytes and its 4 × 4 level 32 (2 × 2 blocks).
        EXPECT_EQ(lengths(*pvr), c.lengths);
        expectContiguous(*pvr, bytes, 52);
        EXPECT_EQ(pvr->getFormat(), c.format);
        // This must be fatal, as the lines below dereference the pointer.
        ASSERT_NE(pvr->getPixelFormatInfo(), nullptr);
        EXPECT_EQ(pvr->getPixelFormatInfo()->internalFormat, c.internalFormat);
        EXPECT_TRUE(pvr->getPixelFormatInfo()->compressed);
        // Version 2 takes alpha from the header's alpha mask, version 3 from the format.
        EXPECT_EQ(pvr->hasAlpha(), c.version == 2 ? true : c.alpha);
    }
}

// The files are the ones accepted in the test above, so the missing extension alone causes the
// refusal.
TEST_F(PvrUnpack, CompressedFilesAreRefusedWithoutPVRTCSupport) {
    for (const CompressedCase& c : kCompressedCases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = compressedFile(c);
        auto pvr = loader();
        EXPECT_FALSE(unpack(*pvr, bytes));
        EXPECT_EQ(pvr->getNumberOfMipmaps(), 0u);
    }
}

// One row holds the codes of both versions for the same texel format, because both must lead to
// the same GL description. The alpha value applies to version 3 only.
struct UncompressedCase {
    const char* name;
    uint32_t v2Type;
    uint64_t v3Format;
    unsigned bpp;
    ccPixelFormat format;
    GLenum internalFormat;
    GLenum glFormat;
    GLenum glType;
    bool alpha;
};

// The alpha column is what the loader reports, not whether a channel exists: the a8 row has
// nothing but alpha and still expects false.
const UncompressedCase kUncompressedCases[] = {
    {"rgba8888", enginetest::kPvrV2RGBA8888, enginetest::pvrV3Channels("rgba", 8, 8, 8, 8), 32,
     ccPixelFormat::RGBA8888, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, true},
    {"rgba4444", enginetest::kPvrV2RGBA4444, enginetest::pvrV3Channels("rgba", 4, 4, 4, 4), 16,
     ccPixelFormat::RGBA4444, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, true},
    {"rgba5551", enginetest::kPvrV2RGBA5551, enginetest::pvrV3Channels("rgba", 5, 5, 5, 1), 16,
     ccPixelFormat::RGB5A1, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, true},
    {"rgb565", enginetest::kPvrV2RGB565, enginetest::pvrV3Channels("rgb", 5, 6, 5), 16, ccPixelFormat::RGB565,
     GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false},
    {"rgb888", enginetest::kPvrV2RGB888, enginetest::pvrV3Channels("rgb", 8, 8, 8), 24, ccPixelFormat::RGB888,
     GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, false},
    {"a8", enginetest::kPvrV2A8, enginetest::pvrV3Channels("a", 8), 8, ccPixelFormat::A8, GL_ALPHA, GL_ALPHA,
     GL_UNSIGNED_BYTE, false},
    {"l8", enginetest::kPvrV2L8, enginetest::pvrV3Channels("l", 8), 8, ccPixelFormat::I8, GL_LUMINANCE,
     GL_LUMINANCE, GL_UNSIGNED_BYTE, false},
    {"la88", enginetest::kPvrV2LA88, enginetest::pvrV3Channels("la", 8, 8), 16, ccPixelFormat::AI88,
     GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, true},
};

TEST_F(PvrUnpack, EveryUncompressedFormatOfBothVersions) {
    for (const UncompressedCase& c : kUncompressedCases) {
        SCOPED_TRACE(c.name);
        // 4 × 4, 2 × 2 and 1 × 1: the last counts 2 × 2 texels and is cut to its own size.
        const std::string data = enginetest::pvrMipChain(PvrLayout::Texels, 4, 4, c.bpp, 3);
        // At 32 bits per texel this gives 64, 16 and 4 bytes, at 24 bits 48, 12 and 3, and at 8
        // bits 16, 4 and 1.
        const std::vector<unsigned> expected = {16 * c.bpp / 8, 4 * c.bpp / 8, c.bpp / 8};
        for (int version : {2, 3}) {
            SCOPED_TRACE(version);
            std::string bytes;
            if (version == 2) {
                PvrV2Writer w;
                w.width = 4;
                w.height = 4;
                w.pixelType = c.v2Type;
                w.alphaMask = 0;  // version 2 takes alpha from the mask alone
                // The mipmap and alpha bits above the format byte, as real files set them.
                w.otherFlags = 0x100 | 0x8000;
                w.data = data;
                bytes = w.bytes();
            } else {
                PvrV3Writer w;
                w.width = 4;
                w.height = 4;
                w.pixelFormat = c.v3Format;
                // Version 3 records as many levels as it promises, so the count must match the
                // data written.
                w.mipmapCount = 3;
                w.data = data;
                bytes = w.bytes();
            }
            auto pvr = loader();
            ASSERT_TRUE(unpack(*pvr, bytes));
            EXPECT_EQ(lengths(*pvr), expected);
            expectContiguous(*pvr, bytes, 52);
            EXPECT_EQ(pvr->getFormat(), c.format);
            const engine::ccPVRTexturePixelFormatInfo* info = pvr->getPixelFormatInfo();
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->internalFormat, c.internalFormat);
            EXPECT_EQ(info->format, c.glFormat);
            EXPECT_EQ(info->type, c.glType);
            EXPECT_EQ(info->bpp, c.bpp);
            EXPECT_FALSE(info->compressed);
            // The table entry carries the engine's pixel format too, and it has to agree with what
            // the loader reports.
            EXPECT_EQ(info->ccPixelFormat, c.format);
            EXPECT_EQ(pvr->hasAlpha(), version == 2 ? false : c.alpha);
        }
    }
}

TEST_F(PvrUnpack, Version2AlphaComesFromTheAlphaMask) {
    PvrV2Writer writer = v2Rgba8888(2, 2);
    writer.pixelType = enginetest::kPvrV2RGB565;
    writer.alphaMask = 1;
    // The helper filled in 32-bit texels, so the data is replaced by a 2 × 2 level of 16-bit ones,
    // 8 bytes.
    writer.data = enginetest::pvrMipChain(PvrLayout::Texels, 2, 2, 16, 1);
    const std::string bytes = writer.bytes();
    auto pvr = loader();
    ASSERT_TRUE(unpack(*pvr, bytes));
    EXPECT_TRUE(pvr->hasAlpha());
    // The two answers differ on purpose: the format table knows RGB565 has no alpha, while the
    // loader reports what the header's mask says.
    EXPECT_FALSE(pvr->getPixelFormatInfo()->alpha);
}

// Every level counts at least 2 × 2 texels, uncompressed ones too: a 2 × 1 level takes the
// bytes of 2 × 2 texels.  A chain written at exact sizes below that loses its last level.
TEST_F(PvrUnpack, ThinLevelsCountTwoByTwoTexels) {
    // The exact sizes are 128, 32, 8 and 4 bytes. After two levels 12 bytes remain; the 2 × 1
    // level counts as 16 and takes them all, so nothing is left for the promised fourth level.
    PvrV3Writer exact = v3Rgba8888(8, 4, 4);  // 8 × 4, 4 × 2, 2 × 1, 1 × 1
    const std::string exactBytes = exact.bytes();
    auto pvr = loader();
    EXPECT_FALSE(unpack(*pvr, exactBytes));

    PvrV3Writer padded = exact;
    // The two large levels keep their exact size, the 2 × 1 level gets the 16 bytes it is counted
    // as, and 4 bytes remain for the 1 × 1 level.
    padded.data = enginetest::pvrMipChain(PvrLayout::Texels, 8, 4, 32, 2) + std::string(16 + 4, 'p');
    const std::string paddedBytes = padded.bytes();
    ASSERT_TRUE(unpack(*pvr, paddedBytes));
    EXPECT_EQ(lengths(*pvr), (std::vector<unsigned>{128, 32, 16, 4}));
}

TEST_F(PvrUnpack, BGRADataOnlyWithTheExtensionNameTheConfigurationChecks) {
    PvrV2Writer v2 = v2Rgba8888(2, 2);
    v2.pixelType = enginetest::kPvrV2BGRA8888;
    PvrV3Writer v3 = v3Rgba8888(2, 2);
    v3.pixelFormat = enginetest::pvrV3Channels("bgra", 8, 8, 8, 8);
    // The loaders point into these strings, so they are stored here and not built as temporaries
    // in the calls.
    const std::string files[] = {v2.bytes(), v3.bytes()};

    // The correctly spelt extension of the base facts is not the one checked.
    for (const std::string& bytes : files) {
        auto pvr = loader();
        EXPECT_FALSE(unpack(*pvr, bytes));
    }
    // From here on the misspelt name is in the extension list as well, and the same two files must
    // load.
    ScopedGPUFacts bgra(ScopedGPUFacts::addExtension(kBGRAExtension), fakeGPU());
    for (const std::string& bytes : files) {
        auto pvr = loader();
        ASSERT_TRUE(unpack(*pvr, bytes));
        // The engine's format does not tell BGRA from RGBA; the channel order shows only in the GL
        // format checked next.
        EXPECT_EQ(pvr->getFormat(), ccPixelFormat::RGBA8888);
        EXPECT_EQ(pvr->getPixelFormatInfo()->format, static_cast<GLenum>(GL_BGRA_EXT));
        EXPECT_EQ(lengths(*pvr), std::vector<unsigned>{16});
    }
}

TEST_F(PvrUnpack, Version3ReportsItsPremultipliedFlagAndSkipsItsMetadata) {
    // The last two values set every bit and every bit but the premultiplied one, so any other bit
    // that influenced the answer would be noticed.
    for (uint32_t flags : {0u, PvrV3Writer::kPremultiplied, 0xFFFFFFFFu, ~PvrV3Writer::kPremultiplied}) {
        SCOPED_TRACE(flags);
        PvrV3Writer writer = v3Rgba8888(2, 2);
        writer.flags = flags;
        // An odd length puts the texels at byte 65, so a loader that ignored the metadata or
        // rounded its length up would record the wrong address.
        writer.metadata = std::string(13, 'm');
        const std::string bytes = writer.bytes();
        auto pvr = loader();
        ASSERT_TRUE(unpack(*pvr, bytes));
        EXPECT_EQ(pvr->hasPremultipliedAlpha(), (flags & 2u) != 0);
        EXPECT_TRUE(pvr->isForcePremultipliedAlpha());
        expectContiguous(*pvr, bytes, 52 + 13);
        // Level data starts with a 0 byte and the metadata is all 'm', so this also fails if the
        // metadata was taken for texels.
        EXPECT_EQ(pvr->getMipmap(0).address[0], 0);
    }
}

TEST_F(PvrUnpack, SizesUpToTheMaximumTextureSize) {
    // The limit itself is allowed. With a height of 1 the level counts as two rows, 4096 bytes for
    // a width of 2048, and is cut to the 2048 bytes present.
    for (uint32_t width : {kMaxTextureSize - 1, kMaxTextureSize}) {
        PvrV2Writer writer;
        writer.width = width;
        writer.height = 1;
        writer.pixelType = enginetest::kPvrV2A8;
        writer.data = std::string(width, 'a');
        const std::string bytes = writer.bytes();
        auto pvr = loader();
        EXPECT_TRUE(unpack(*pvr, bytes)) << width;
    }
    // A lowered maximum refuses what the higher one took.
    ScopedGPUFacts lowered([](engine::GPUInfo& info) { info.maxTextureSize = 4; });
    // The three files differ only in version and in the side that exceeds the limit of 4: none,
    // the width, then the height.
    const std::string fits = v2Rgba8888(4, 4).bytes();
    const std::string tooWide = v2Rgba8888(8, 4).bytes();
    const std::string tooHigh = v3Rgba8888(4, 8).bytes();
    auto pvr = loader();
    EXPECT_TRUE(unpack(*pvr, fits));
    EXPECT_FALSE(unpack(*pvr, tooWide));
    EXPECT_FALSE(unpack(*pvr, tooHigh));
}

TEST_F(PvrUnpack, NonPowerOfTwoSizesPassBecauseTheConfigurationAlwaysReportsNPOT) {
    // If the configuration ever stopped reporting this, the 3 × 5 file below would no longer be a
    // fair test, so it is checked first.
    ASSERT_TRUE(engine::CCConfiguration::sharedConfiguration()->supportsNPOT());
    const std::string bytes = v2Rgba8888(3, 5).bytes();
    auto pvr = loader();
    ASSERT_TRUE(unpack(*pvr, bytes));
    EXPECT_EQ(lengths(*pvr), std::vector<unsigned>{60});
}

TEST_F(PvrUnpack, MalformedFilesAreRefusedAndLeaveNothingRecorded) {
    // It is declared outside the loop because the loader keeps pointers into it until the
    // malformed file is unpacked.
    const std::string good = v2Rgba8888(2, 2).bytes();
    for (const MalformedCase& c : malformedCases(kMaxTextureSize)) {
        SCOPED_TRACE(c.name);
        // A buffer of exactly the file's size, so ASan sees any read past its end.
        std::vector<unsigned char> exact(c.bytes.begin(), c.bytes.end());
        auto pvr = loader();
        // A good file first, so a refusal must also forget it.
        ASSERT_TRUE(unpack(*pvr, good));
        // The data pointer of an empty vector may or may not be null, so the empty file is passed
        // as null explicitly.
        EXPECT_FALSE(pvr->unpackData(exact.empty() ? nullptr : exact.data(), exact.size()));
        EXPECT_EQ(pvr->getNumberOfMipmaps(), 0u);
        EXPECT_EQ(pvr->getMipmap(0).address, nullptr);
        // Beyond the levels, the format and the size of the good file must be gone as well, or a
        // caller could pair old facts with a refused file.
        EXPECT_EQ(pvr->getPixelFormatInfo(), nullptr);
        EXPECT_EQ(pvr->getWidth(), 0u);
        EXPECT_EQ(pvr->getHeight(), 0u);
    }
}

TEST(PvrUnpackNoData, NullIsRefused) {
    auto pvr = RefPtr<CCTexturePVR>::adopt(new CCTexturePVR());
    EXPECT_FALSE(pvr->unpackData(nullptr, 0));
    // A length alone is not enough: the pointer must be checked before the header is read.
    EXPECT_FALSE(pvr->unpackData(nullptr, 100));
}

TEST(TextureETC, RefusesEveryFileAndStaysEmpty) {
    enginetest::TempDir dir;
    const std::string pkm = dir.file("texture.pkm");
    // The file is 64 bytes long. The zeros are added by count, because a literal would end at its
    // first zero byte.
    ASSERT_TRUE(enginetest::writeFile(pkm, std::string("PKM 10") + std::string(58, '\0')));
    // The list covers an existing file, a missing one, an empty path and no path. The cast gives
    // the null the same type as the other entries, without which the list's element type could not
    // be deduced.
    for (const char* path : {pkm.c_str(), "missing.pkm", "", static_cast<const char*>(nullptr)}) {
        auto etc = RefPtr<engine::CCTextureETC>::adopt(new engine::CCTextureETC());
        EXPECT_FALSE(etc->initWithFile(path));
        EXPECT_EQ(etc->getName(), 0u);
        EXPECT_EQ(etc->getWidth(), 0u);
        EXPECT_EQ(etc->getHeight(), 0u);
    }
}

}  // namespace
