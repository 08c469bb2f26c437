// CCTexture2D on the harness's context: formats chosen and converted, uploads read back
// through drawTextureFullscreen, sizes, parameters, text and the process-wide settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/shaders/CCGLProgram.h"
#include "tests/support/ImageTestAccess.h"
#include "tests/support/writers/ImageWriters.h"
#include "tests/support/writers/PvrWriters.h"
#include "tests/textures/TextureTestSupport.h"

namespace gl = engine::gl;
using engine::ccPixelFormat;
using engine::CCImage;
using engine::CCSize;
using engine::CCTexture2D;
using engine::RefPtr;
using enginetest::expectPixelNear;
using enginetest::Rgba;
using texturetest::boundTexParameter;
using texturetest::rgbaImage;

namespace {

using Texture2D = texturetest::TextureTest;

// The new texture has no GL name, size or shader program yet; the tests call one of the init
// methods on it and check what that call set.
RefPtr<CCTexture2D> newTexture() {
    return RefPtr<CCTexture2D>::adopt(new CCTexture2D());
}

// A channel of `bits` bits widened to 8 the way GL normalises it and the framebuffer rounds.
int widen(int value, int bits) {
    // Adding max / 2 before dividing rounds to the nearest value. For 16 in 5 bits, (16 * 255 +
    // 15) / 31 is 132, where plain truncation would give 131.
    const int max = (1 << bits) - 1;
    return (value * 255 + max / 2) / max;
}

// The 2 × 2 image of the read-back tests, rows top first.
const Rgba kPixels[4] = {{255, 128, 0, 255}, {10, 200, 77, 127}, {0, 0, 255, 255}, {250, 20, 140, 64}};

// Flattens kPixels to 16 bytes in R, G, B, A order, so pixel i starts at byte 4 * i. The luminance
// test relies on that layout when it reads the same bytes as narrower texels.
std::vector<uint8_t> pixelBytes() {
    std::vector<uint8_t> bytes;
    for (const Rgba& p : kPixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    return bytes;
}

// The centres of the four quadrants on the default 64 × 96 surface, in the image's order.
const int kQuadrantX[4] = {16, 48, 16, 48};
// Rows count from the top here, as in kPixels: index 1 is the upper right quadrant at (48, 24) and
// index 2 the lower left at (16, 72).
const int kQuadrantY[4] = {24, 24, 72, 72};

// Predicts the read-back colour of a pixel by dropping the low bits as the packers do and widening
// the rest again. Green 200 in RGB565 becomes 200 >> 2 = 50, then 202. RGB5A1 keeps one alpha bit,
// so 127 reads as 0. GL samples an alpha-only texture with black colour, and one without alpha as
// opaque.
Rgba quantised(ccPixelFormat format, const Rgba& p) {
    auto u8 = [](int v) { return static_cast<uint8_t>(v); };
    switch (format) {
        case ccPixelFormat::RGBA4444:
            return {u8(widen(p.r >> 4, 4)), u8(widen(p.g >> 4, 4)), u8(widen(p.b >> 4, 4)), u8(widen(p.a >> 4, 4))};
        case ccPixelFormat::RGB5A1:
            return {u8(widen(p.r >> 3, 5)), u8(widen(p.g >> 3, 5)), u8(widen(p.b >> 3, 5)), u8(p.a >= 128 ? 255 : 0)};
        case ccPixelFormat::RGB565:
            return {u8(widen(p.r >> 3, 5)), u8(widen(p.g >> 2, 6)), u8(widen(p.b >> 3, 5)), 255};
        case ccPixelFormat::A8:
            return {0, 0, 0, p.a};
        default:
            return p;
    }
}

TEST_F(Texture2D, EachAlphaFormatReadsBackItsQuantisedTexels) {
    const ccPixelFormat formats[] = {ccPixelFormat::RGBA8888, ccPixelFormat::RGBA4444, ccPixelFormat::RGB5A1,
                                     ccPixelFormat::RGB565, ccPixelFormat::A8};
    for (ccPixelFormat format : formats) {
        SCOPED_TRACE(static_cast<int>(format));
        // This setting is shared by the whole process and picks the format for images with alpha,
        // so it has to be in place before initWithImage.
        CCTexture2D::setDefaultAlphaPixelFormat(format);
        auto image = rgbaImage(pixelBytes(), 2, 2);
        auto texture = newTexture();
        ASSERT_TRUE(texture->initWithImage(image.get()));
        EXPECT_EQ(texture->getPixelFormat(), format);
        // Pixel 16 has its centre at 16.5 / 64, slightly off the texel centre at 0.25. Linear
        // filtering would mix in a little of the neighbouring texels and break the exact
        // comparison.
        texture->setAliasTexParameters();
        // Without the clear, a draw that produced nothing could pass on pixels left by the
        // previous format.
        gl::api().glClear(GL_COLOR_BUFFER_BIT);
        enginetest::drawTextureFullscreen(texture.get());
        ASSERT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const enginetest::Image frame = enginetest::readPixels();
        // RGBA8888 is exact; the packed formats within the framebuffer's rounding.
        const int tolerance = format == ccPixelFormat::RGBA8888 ? 0 : 1;
        for (int i = 0; i < 4; ++i) {
            expectPixelNear(frame, kQuadrantX[i], kQuadrantY[i], quantised(format, kPixels[i]), tolerance);
        }
    }
}

// The expected second row also pins the unpack alignment. It starts at byte 2 for I8 and byte 4
// for AI88, which works only if the alignment suits the narrower rows and not the 8-byte rows of
// the source image. The remaining bytes of the image are not used: I8 reads 4 of the 16 and AI88
// reads 8.
TEST_F(Texture2D, LuminanceDefaultFormatsUploadTheFourBytePixelsAsNarrowerOnes) {
    // I8 and AI88 take the image's bytes unchanged: byte after byte, one or two a texel.
    const std::vector<uint8_t> bytes = pixelBytes();
    struct Row {
        ccPixelFormat format;
        Rgba expected[4];
    };
    const Row rows[] = {
        {ccPixelFormat::I8,
         {{bytes[0], bytes[0], bytes[0], 255}, {bytes[1], bytes[1], bytes[1], 255},
          {bytes[2], bytes[2], bytes[2], 255}, {bytes[3], bytes[3], bytes[3], 255}}},
        {ccPixelFormat::AI88,
         {{bytes[0], bytes[0], bytes[0], bytes[1]}, {bytes[2], bytes[2], bytes[2], bytes[3]},
          {bytes[4], bytes[4], bytes[4], bytes[5]}, {bytes[6], bytes[6], bytes[6], bytes[7]}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.format));
        CCTexture2D::setDefaultAlphaPixelFormat(row.format);
        auto image = rgbaImage(bytes, 2, 2);
        auto texture = newTexture();
        ASSERT_TRUE(texture->initWithImage(image.get()));
        texture->setAliasTexParameters();
        enginetest::drawTextureFullscreen(texture.get());
        const enginetest::Image frame = enginetest::readPixels();
        for (int i = 0; i < 4; ++i) expectPixelNear(frame, kQuadrantX[i], kQuadrantY[i], row.expected[i]);
    }
}

TEST_F(Texture2D, OpaqueRgbImageBecomesRGB888WithRowAlignmentTwo) {
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    auto image = RefPtr<CCImage>::adopt(new CCImage());
    ASSERT_TRUE(engine::CCImageTestAccess::initWithRgb(image.get(), rgb, 2, 2));
    auto texture = newTexture();
    // Starts from a value other than the expected 2, so the check below proves that initWithImage
    // set the alignment itself. It matters for the picture too: a row is 6 bytes, and with
    // alignment 4 GL would look for the second row at byte 8.
    gl::api().glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ASSERT_TRUE(texture->initWithImage(image.get()));
    EXPECT_EQ(texture->getPixelFormat(), ccPixelFormat::RGB888);
    EXPECT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_EQ(texture->getMaxT(), 1.0f);
    GLint alignment = 0;
    gl::api().glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 2);  // 48 bits a row
    // The table says 32 bits while the rows were packed with 24.
    EXPECT_EQ(texture->bitsPerPixelForFormat(), 32);

    texture->setAliasTexParameters();
    enginetest::drawTextureFullscreen(texture.get());
    const enginetest::Image frame = enginetest::readPixels();
    expectPixelNear(frame, 16, 24, Rgba{255, 0, 0, 255});
    expectPixelNear(frame, 48, 24, Rgba{0, 255, 0, 255});
    expectPixelNear(frame, 16, 72, Rgba{0, 0, 255, 255});
    expectPixelNear(frame, 48, 72, Rgba{255, 255, 255, 255});
}

// The source bytes stay full 8-bit values; the last argument, 4, is the bit count that steers the
// choice to RGB565. The read-back is therefore compared with the whole bytes quantised: 100 comes
// back as about 99 in red and blue and 101 in green.
TEST_F(Texture2D, RgbImageWithFewerThanEightBitsBecomesRGB565) {
    const uint8_t rgb[] = {255, 128, 0, 8, 252, 255, 0, 0, 0, 100, 100, 100};
    auto image = RefPtr<CCImage>::adopt(new CCImage());
    ASSERT_TRUE(engine::CCImageTestAccess::initWithRgb(image.get(), rgb, 2, 2, 4));
    auto texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(image.get()));
    EXPECT_EQ(texture->getPixelFormat(), ccPixelFormat::RGB565);
    texture->setAliasTexParameters();
    enginetest::drawTextureFullscreen(texture.get());
    const enginetest::Image frame = enginetest::readPixels();
    for (int i = 0; i < 4; ++i) {
        const Rgba source{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255};
        expectPixelNear(frame, kQuadrantX[i], kQuadrantY[i], quantised(ccPixelFormat::RGB565, source), 1);
    }
}

// The expected alignment is the largest of 8, 4, 2 and 1 that divides the bytes of a row. Three
// RGB565 texels take 6 bytes and give 2, three A8 texels take 3 and give 1, and eight RGB888
// texels take 24 and give 8.
TEST_F(Texture2D, UnpackAlignmentFollowsTheBytesOfARow) {
    struct Row {
        ccPixelFormat format;
        unsigned wide;
        GLint alignment;
    };
    const Row rows[] = {
        {ccPixelFormat::RGBA8888, 1, 4}, {ccPixelFormat::RGBA8888, 2, 8}, {ccPixelFormat::RGB888, 1, 1},
        {ccPixelFormat::RGB888, 2, 2},   {ccPixelFormat::RGB888, 8, 8},   {ccPixelFormat::RGB565, 3, 2},
        {ccPixelFormat::A8, 3, 1},       {ccPixelFormat::A8, 4, 4},       {ccPixelFormat::AI88, 4, 8},
    };
    for (const Row& row : rows) {
        auto texture = newTexture();
        // Null data is accepted: GL reserves the storage and leaves the texels undefined, which is
        // enough here because only the alignment is checked.
        EXPECT_TRUE(texture->initWithData(nullptr, row.format, row.wide, 2, CCSize(static_cast<float>(row.wide), 2)));
        GLint alignment = 0;
        gl::api().glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, row.alignment) << static_cast<int>(row.format) << " × " << row.wide;
    }
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Texture2D, InitWithDataStoresTheSizesAndThePositionTextureProgram) {
    auto texture = newTexture();
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getShaderProgram(), nullptr);
    // 100 × 50 of content in a 128 × 64 texture.
    ASSERT_TRUE(texture->initWithData(nullptr, ccPixelFormat::RGBA8888, 128, 64, CCSize(100, 50)));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 128u);
    EXPECT_EQ(texture->getPixelsHigh(), 64u);
    // The largest texture coordinates are the share of the texture that holds content: 100 / 128
    // and 50 / 64 both come to 0.78125.
    EXPECT_FLOAT_EQ(texture->getMaxS(), 100.0f / 128.0f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 50.0f / 64.0f);
    EXPECT_EQ(texture->getContentSizeInPixels().width, 100.0f);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_FALSE(texture->hasMipmaps());
    engine::CCGLProgram* program =
        engine::CCShaderCache::sharedShaderCache()->programForKey(engine::kCCShader_PositionTexture);
    // Pointers are compared, so the texture has to hold the shared cache's own program and not an
    // equal copy.
    EXPECT_EQ(texture->getShaderProgram(), program);

    // PVRTC and unknown formats upload nothing and still answer true.
    for (int format : {8, 9, 12}) {
        auto other = newTexture();
        EXPECT_TRUE(other->initWithData(nullptr, static_cast<ccPixelFormat>(format), 4, 4, CCSize(4, 4)));
        // The GL name is created even though the format is not uploaded, so a true result together
        // with a name does not prove that the texture has any texels.
        EXPECT_NE(other->getName(), 0u);
    }
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Texture2D, DestroyingTheTextureDeletesItsGLTexture) {
    auto image = rgbaImage(pixelBytes(), 2, 2);
    // A raw pointer lets the test choose the moment of destruction. The release below drops the
    // one reference the object was created with, so the GL names are copied out first and the
    // object is not touched afterwards.
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImage(image.get()));
    const GLuint name = texture->getName();
    EXPECT_TRUE(gl::api().glIsTexture(name));
    // A second initialisation replaces the first GL texture rather than leaking it.
    ASSERT_TRUE(texture->initWithImage(image.get()));
    const GLuint second = texture->getName();
    // GL may hand out a deleted name again. If the second texture got the same number, glIsTexture
    // would rightly answer true for it, so the check makes sense only when the names differ.
    if (second != name) {
        EXPECT_FALSE(gl::api().glIsTexture(name));
    }
    texture->release();
    EXPECT_FALSE(gl::api().glIsTexture(second));
}

TEST_F(Texture2D, AnImageOneLargerThanTheMaximumTextureSizeIsRefused) {
    const std::vector<uint8_t> wide(5 * 4, 200);
    auto row = rgbaImage(wide, 5, 1);
    auto column = rgbaImage(wide, 1, 5);
    auto fits = rgbaImage(wide, 4, 1);
    {
        // The lowered limit lasts until this block closes, which is what lets the last check run
        // against the real maximum.
        texturetest::ScopedMaxTextureSize limit(4);
        // One image is too wide and the other too tall, so a check of a single dimension would let
        // one of them through.
        for (CCImage* refused : {row.get(), column.get()}) {
            auto texture = newTexture();
            EXPECT_FALSE(texture->initWithImage(refused));
            // A refusal happens before any state is set: the texture keeps no GL name and a width
            // of 0.
            EXPECT_EQ(texture->getName(), 0u);
            EXPECT_EQ(texture->getPixelsWide(), 0u);
        }
        auto texture = newTexture();
        // Four texels against a limit of 4 are accepted, so the limit itself is still allowed.
        EXPECT_TRUE(texture->initWithImage(fits.get()));
    }
    // The maximum is read at each call: the real one takes the same image.
    auto texture = newTexture();
    EXPECT_TRUE(texture->initWithImage(row.get()));
}

TEST_F(Texture2D, NoImageOrAnEmptyOneIsRefused) {
    auto texture = newTexture();
    EXPECT_FALSE(texture->initWithImage(nullptr));
    auto empty = RefPtr<CCImage>::adopt(new CCImage());
    // An image object that was never loaded is refused just like a null pointer, and neither
    // leaves a GL name behind.
    EXPECT_FALSE(texture->initWithImage(empty.get()));
    EXPECT_EQ(texture->getName(), 0u);
}

TEST_F(Texture2D, ContentSizeIsInPointsOfTheDirectorsScale) {
    auto texture = newTexture();
    ASSERT_TRUE(texture->initWithData(nullptr, ccPixelFormat::RGBA8888, 200, 100, CCSize(200, 100)));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setContentScaleFactor(2.0f);
    // The point size is worked out at the call from the director's current scale, 200 / 2 = 100,
    // and is not stored in the texture. That is why the same texture answers 200 again once the
    // director is gone.
    const CCSize points = texture->getContentSize();
    EXPECT_EQ(points.width, 100.0f);
    EXPECT_EQ(points.height, 50.0f);
    EXPECT_EQ(texture->getContentSizeInPixels().width, 200.0f);
    director->end();
    director->mainLoop();  // the purge: the next test starts without a director
    ASSERT_EQ(engine::CCDirector::existingDirector(), nullptr);
    EXPECT_EQ(texture->getContentSize().width, 200.0f);  // no director: scale 1
}

TEST_F(Texture2D, AliasParametersSwitchToNearestSampling) {
    auto image = rgbaImage(pixelBytes(), 2, 2);
    auto texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(image.get()));
    // boundTexParameter reads from whichever texture is bound, so the texture under test has to be
    // bound before its parameters are queried.
    engine::ccGLBindTexture2D(texture->getName());
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);

    // Another texture bound in between: the call binds its own.
    auto other = newTexture();
    ASSERT_TRUE(other->initWithImage(image.get()));
    texture->setAliasTexParameters();
    // Checks the other texture first: had the alias call changed whatever was bound, this one
    // would now report GL_NEAREST.
    engine::ccGLBindTexture2D(other->getName());
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    engine::ccGLBindTexture2D(texture->getName());
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
}

TEST_F(Texture2D, PremultipliedAlphaFollowsTheImage) {
    enginetest::TempDir dir;
    // 50% red: the decoder premultiplies PNG with alpha, raw data stays straight.
    ASSERT_TRUE(enginetest::writePngPixels(dir.file("half.png"), 2, 2, 4, enginetest::solidPixels(2, 2, {255, 0, 0, 128})));
    auto decoded = RefPtr<CCImage>::adopt(new CCImage());
    ASSERT_TRUE(decoded->initWithImageFile(dir.file("half.png").c_str(), CCImage::kFmtPng));
    // Confirms the premise, since a straight image here would make the texture check below fail
    // for the wrong reason.
    ASSERT_TRUE(decoded->isPremultipliedAlpha());
    auto texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(decoded.get()));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    auto raw = rgbaImage(pixelBytes(), 2, 2);
    // Reusing the texture shows that the flag is rewritten by each initialisation: it has to fall
    // back from true to false.
    ASSERT_TRUE(texture->initWithImage(raw.get()));
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
}

// A texture records its format when it is initialised. Changing the default later leaves the
// earlier texture at RGBA4444 with 16 bits, while the next one made from the same image gets
// RGBA8888 with 32.
TEST_F(Texture2D, DefaultAlphaFormatAppliesOnlyToTexturesMadeAfterIt) {
    auto image = rgbaImage(pixelBytes(), 2, 2);
    CCTexture2D::setDefaultAlphaPixelFormat(ccPixelFormat::RGBA4444);
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), ccPixelFormat::RGBA4444);
    auto before = newTexture();
    ASSERT_TRUE(before->initWithImage(image.get()));
    CCTexture2D::setDefaultAlphaPixelFormat(ccPixelFormat::RGBA8888);
    auto after = newTexture();
    ASSERT_TRUE(after->initWithImage(image.get()));
    EXPECT_EQ(before->getPixelFormat(), ccPixelFormat::RGBA4444);
    EXPECT_EQ(before->bitsPerPixelForFormat(), 16);
    EXPECT_EQ(after->getPixelFormat(), ccPixelFormat::RGBA8888);
    EXPECT_EQ(after->bitsPerPixelForFormat(), 32);
}

TEST_F(Texture2D, BitsPerPixelForEveryFormatAndMinusOneOutside) {
    // Indexed by the numeric value of the format, so the order has to follow the enum: entries 8
    // and 9 are the PVRTC formats with 4 and 2 bits a pixel.
    const int expected[] = {32, 32, 16, 8, 8, 16, 16, 16, 4, 2};
    for (int format = 0; format < 10; ++format) {
        EXPECT_EQ(CCTexture2D::bitsPerPixelForFormat(static_cast<ccPixelFormat>(format)), expected[format]) << format;
    }
    for (int format : {-1, 10, 255}) {
        EXPECT_EQ(CCTexture2D::bitsPerPixelForFormat(static_cast<ccPixelFormat>(format)), -1) << format;
    }
}

TEST_F(Texture2D, EtcFilesAreNotSupported) {
    enginetest::TempDir dir;
    // The file exists and begins with a PKM signature, so the false result cannot come from a
    // missing file. The zero bytes are added by count because a string literal would end at the
    // first one.
    ASSERT_TRUE(enginetest::writeFile(dir.file("a.pkm"), std::string("PKM 10") + std::string(64, '\0')));
    auto texture = newTexture();
    EXPECT_FALSE(texture->initWithETCFile(dir.file("a.pkm").c_str()));
    EXPECT_EQ(texture->getName(), 0u);
}

// ---- PVR files ----

// A 2 × 2 RGBA8888 file, texels in kPixels order.
std::string pvrBytes(int version, bool flaggedPremultiplied) {
    std::string texels;
    for (const Rgba& p : kPixels) texels += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b),
                                             static_cast<char>(p.a)};
    // Only the version 3 branch writes the premultiplied flag; for version 2 the argument has no
    // effect, and the rows below pass false there.
    if (version == 2) {
        enginetest::PvrV2Writer writer;
        writer.width = writer.height = 2;
        writer.pixelType = enginetest::kPvrV2RGBA8888;
        writer.data = texels;
        return writer.bytes();
    }
    enginetest::PvrV3Writer writer;
    writer.width = writer.height = 2;
    writer.flags = flaggedPremultiplied ? enginetest::PvrV3Writer::kPremultiplied : 0;
    writer.data = texels;
    return writer.bytes();
}

// The first row is the telling one: the file carries the flag, the setting is off, and the texture
// must report false. With {3, false, true} it is the other way round, so the flag in the file has
// no say in either direction.
TEST_F(Texture2D, PvrTexturesFollowTheProcessSettingNotTheFile) {
    struct Row {
        int version;
        bool fileFlag;
        bool setting;
    };
    const Row rows[] = {{3, true, false}, {3, true, true}, {3, false, true}, {2, false, true}, {2, false, false}};
    enginetest::TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version << " flag " << row.fileFlag << " setting " << row.setting);
        const std::string path = dir.file("t.pvr");
        ASSERT_TRUE(enginetest::writeFile(path, pvrBytes(row.version, row.fileFlag)));
        // Set before the load, and again for each row, because the setting is process-wide and
        // would otherwise carry over from the row before.
        CCTexture2D::PVRImagesHavePremultipliedAlpha(row.setting);
        auto texture = newTexture();
        ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
        EXPECT_EQ(texture->hasPremultipliedAlpha(), row.setting);
    }
}

TEST_F(Texture2D, PvrTextureTakesTheLoadersTextureAndSizes) {
    enginetest::TempDir dir;
    const std::string path = dir.file("t.pvr");
    ASSERT_TRUE(enginetest::writeFile(path, pvrBytes(2, false)));
    auto texture = newTexture();
    ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_TRUE(gl::api().glIsTexture(texture->getName()));  // outlives the loader
    EXPECT_EQ(texture->getPixelsWide(), 2u);
    EXPECT_EQ(texture->getPixelsHigh(), 2u);
    EXPECT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_EQ(texture->getMaxT(), 1.0f);
    EXPECT_EQ(texture->getContentSizeInPixels().width, 2.0f);
    EXPECT_EQ(texture->getPixelFormat(), ccPixelFormat::RGBA8888);
    EXPECT_FALSE(texture->hasMipmaps());

    texture->setAliasTexParameters();
    // No bind is needed before this query, because setAliasTexParameters leaves its own texture
    // bound.
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    enginetest::drawTextureFullscreen(texture.get());
    const enginetest::Image frame = enginetest::readPixels();
    for (int i = 0; i < 4; ++i) expectPixelNear(frame, kQuadrantX[i], kQuadrantY[i], kPixels[i]);

    // A refused file leaves the texture as it was.
    const std::string junk = dir.file("junk.pvr");
    ASSERT_TRUE(enginetest::writeFile(junk, std::string(80, 'x')));
    // The name is saved from a texture that loaded correctly, so the next two checks show that a
    // failed load neither deletes nor replaces it. The fresh texture then covers the case where
    // there was nothing to keep.
    const GLuint name = texture->getName();
    EXPECT_FALSE(texture->initWithPVRFile(junk.c_str()));
    EXPECT_EQ(texture->getName(), name);
    auto fresh = newTexture();
    EXPECT_FALSE(fresh->initWithPVRFile(junk.c_str()));
    EXPECT_EQ(fresh->getName(), 0u);
    EXPECT_FALSE(fresh->initWithPVRFile(dir.file("missing.pvr").c_str()));
}

TEST_F(Texture2D, MipmappedPvrTextureAliasesWithNearestMipmapNearest) {
    enginetest::TempDir dir;
    enginetest::PvrV2Writer writer;
    writer.width = writer.height = 4;
    writer.pixelType = enginetest::kPvrV2RGBA4444;
    writer.bitsPerPixel = 16;
    // Three levels, 4 × 4, 2 × 2 and 1 × 1, go down to a single texel. At 16 bits each that is 32
    // + 8 + 2 = 42 bytes.
    writer.data = enginetest::pvrMipChain(enginetest::PvrLayout::Texels, 4, 4, 16, 3);
    const std::string path = dir.file("mips.pvr");
    ASSERT_TRUE(writer.writeFile(path));
    auto texture = newTexture();
    ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
    EXPECT_TRUE(texture->hasMipmaps());
    EXPECT_EQ(texture->getPixelFormat(), ccPixelFormat::RGBA4444);
    EXPECT_EQ(texture->bitsPerPixelForFormat(), 16);
    texture->setAliasTexParameters();
    // The minifying filter has to name a mipmap mode for the smaller levels to be used.
    // Magnification has no such modes in GL, so it stays plain GL_NEAREST.
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(boundTexParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
}

// ---- text ----

struct CapturedRequest {
    std::string text;
    std::string fontName;
    engine::ccTextImageRequest request;
};
// The renderer is a plain function pointer with no place for a context, so what it records and how
// it behaves has to live in globals. SetUp resets them for each test.
std::vector<CapturedRequest> g_captured;
engine::TextImageRenderer g_platformRenderer = nullptr;
bool g_renderForReal = false;

// Records the request first and then answers false unless g_renderForReal is set, so most text
// tests see initWithString fail while still being able to inspect what was asked for. The platform
// renderer is called only when the flag is on.
bool captureRenderer(CCImage* image, const engine::ccTextImageRequest& request) {
    g_captured.push_back({request.text != nullptr ? request.text : "", request.fontName != nullptr ? request.fontName : "",
                          request});
    return g_renderForReal && g_platformRenderer(image, request);
}

class TextTexture : public texturetest::TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        // Returning or skipping inside the base SetUp does not stop this one, so its outcome is
        // checked before anything is installed.
        if (IsSkipped() || HasFatalFailure()) return;
        g_captured.clear();
        g_renderForReal = false;
        // The setter returns the renderer it replaces, which captureRenderer needs for real
        // rendering.
        g_platformRenderer = CCTexture2D::setTextImageRenderer(&captureRenderer);
    }
    void TearDown() override {
        // Takes the capture out so that later tests do not run through it. gtest calls TearDown
        // even after a SetUp that skipped or failed, so this also runs when no capture was
        // installed.
        CCTexture2D::setTextImageRenderer(nullptr);
        g_captured.clear();
        TextureTest::TearDown();
    }
};

// The code joins two hex digits, vertical first. Both map 0 to 1, 1 to 3 and 2 to 2, so vertical 1
// with horizontal 2 gives 0x32. Out-of-range values differ: a horizontal 5 is treated like 2,
// while a vertical 3 or -1 is refused.
TEST_F(TextTexture, AlignmentsMapToTheImagesCodeAndVerticalThreeIsRefused) {
    struct Row {
        int vertical;
        int horizontal;
        int code;  // -1: refused before rendering
    };
    const Row rows[] = {
        {0, 0, 0x11}, {0, 1, 0x13}, {0, 2, 0x12}, {1, 0, 0x31}, {1, 1, 0x33}, {1, 2, 0x32},
        {2, 0, 0x21}, {2, 1, 0x23}, {2, 2, 0x22}, {3, 1, -1},   {-1, 0, -1},  {0, 5, 0x12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "vertical " << row.vertical << " horizontal " << row.horizontal);
        engine::_ccFontDefinition definition;
        definition.m_fontSize = 12;
        definition.m_vertAlignment = row.vertical;
        definition.m_alignment = row.horizontal;
        g_captured.clear();
        auto texture = newTexture();
        EXPECT_FALSE(texture->initWithString("Hi", &definition));  // the capture renders nothing
        if (row.code < 0) {
            // initWithString answers false in both cases, so an empty capture is what shows that
            // the refusal came before the renderer was reached.
            EXPECT_TRUE(g_captured.empty());
        } else {
            ASSERT_EQ(g_captured.size(), 1u);
            EXPECT_EQ(g_captured[0].request.alignment, row.code);
        }
    }
}

TEST_F(TextTexture, ShadowAndStrokeValuesPassOnlyWhenEnabled) {
    engine::_ccFontDefinition definition;
    definition.m_fontName = "fonts/Marker Felt.ttf";
    definition.m_fontSize = 18;
    // Fractions chosen to show truncation: 120.9 has to arrive as 120, where rounding would give
    // 121.
    definition.m_dimensions = CCSize(120.9f, 40.2f);
    definition.m_fontFillColor = engine::ccc3(255, 0, 51);
    definition.m_shadowOffset = CCSize(3, -2);
    definition.m_shadowBlur = 1.5f;
    definition.m_shadowOpacity = 0.5f;
    definition.m_strokeColor = engine::ccc3(0, 255, 102);
    definition.m_strokeSize = 2.5f;

    auto texture = newTexture();
    // The result is ignored in both calls, because the capture answers false; only the recorded
    // requests matter. Entry 0 is the request with the switches off and entry 1 the one with them
    // on.
    texture->initWithString("text", &definition);  // switches off
    definition.m_shadowEnabled = true;
    definition.m_strokeEnabled = true;
    texture->initWithString("text", &definition);
    ASSERT_EQ(g_captured.size(), 2u);

    const engine::ccTextImageRequest& off = g_captured[0].request;
    EXPECT_EQ(g_captured[0].text, "text");
    EXPECT_EQ(g_captured[0].fontName, "fonts/Marker Felt.ttf");
    EXPECT_EQ(off.fontSize, 18);
    EXPECT_EQ(off.width, 120);
    EXPECT_EQ(off.height, 40);
    EXPECT_FLOAT_EQ(off.fillR, 1.0f);
    EXPECT_FLOAT_EQ(off.fillG, 0.0f);
    // Colour bytes are divided by 255, so 51 becomes 0.2, and the stroke's 102 becomes 0.4 further
    // down.
    EXPECT_FLOAT_EQ(off.fillB, 0.2f);
    EXPECT_FALSE(off.shadow);
    EXPECT_EQ(off.shadowOffsetX, 0.0f);
    EXPECT_EQ(off.shadowOffsetY, 0.0f);
    EXPECT_EQ(off.shadowBlur, 0.0f);
    EXPECT_EQ(off.shadowOpacity, 0.0f);
    EXPECT_FALSE(off.stroke);
    EXPECT_EQ(off.strokeSize, 0.0f);
    // Green is the channel worth checking, since the definition sets it to 255: a 0 here shows
    // that the stroke colour is held back along with the size.
    EXPECT_EQ(off.strokeG, 0.0f);

    const engine::ccTextImageRequest& on = g_captured[1].request;
    EXPECT_TRUE(on.shadow);
    EXPECT_EQ(on.shadowOffsetX, 3.0f);
    EXPECT_EQ(on.shadowOffsetY, -2.0f);
    EXPECT_EQ(on.shadowBlur, 1.5f);
    EXPECT_EQ(on.shadowOpacity, 0.5f);
    EXPECT_TRUE(on.stroke);
    EXPECT_FLOAT_EQ(on.strokeR, 0.0f);
    EXPECT_FLOAT_EQ(on.strokeG, 1.0f);
    EXPECT_FLOAT_EQ(on.strokeB, 0.4f);
    EXPECT_EQ(on.strokeSize, 2.5f);
}

TEST_F(TextTexture, RenderedTextBecomesAPremultipliedTexture) {
    g_renderForReal = true;
    engine::_ccFontDefinition definition;
    definition.m_fontSize = 24;
    auto texture = newTexture();
    ASSERT_TRUE(texture->initWithString("Hi", &definition));
    EXPECT_NE(texture->getName(), 0u);
    // The exact size depends on the platform's font, so the test asks only for a texture that is
    // not empty.
    EXPECT_GT(texture->getPixelsWide(), 0u);
    EXPECT_GT(texture->getPixelsHigh(), 0u);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getPixelFormat(), CCTexture2D::defaultAlphaPixelFormat());

    // The renderer's refusal (font size 0) is the texture's.
    definition.m_fontSize = 0;
    auto refused = newTexture();
    EXPECT_FALSE(refused->initWithString("Hi", &definition));
    EXPECT_EQ(refused->getName(), 0u);
    // A null definition is refused as well, without being dereferenced.
    EXPECT_FALSE(refused->initWithString("Hi", nullptr));
}

}  // namespace
