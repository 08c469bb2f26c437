// The quad system on the harness's context: textures from files and embedded data, texture
// coordinates, blending, pool growth, and pixels with one draw call.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "tests/particles/ParticleTestSupport.h"
#include "tests/sprites/SpriteGLSupport.h"
#include "tests/support/writers/CompressionWriters.h"
#include "tests/support/writers/ImageWriters.h"
#include "tools/world/Base64Encode.h"

namespace particletest {
namespace {

using engine::CCParticleSystemQuad;
using engine::RefPtr;

// Solid opaque pixels of one colour.
std::vector<uint8_t> solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Four bytes per pixel; the casts come before the multiplication, so it is done in size_t and
    // not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return pixels;
}

// A GL fixture whose file utilities search a fresh bundle folder.
class ParticleGLTest : public spritetest::SpriteGLTest {
protected:
    // The base fixture runs first and may skip or fail, in which case nothing more is set up. The
    // file utilities are purged after the root changes, so that the next use starts from the new
    // folder and not from paths found earlier.
    void SetUp() override {
        SpriteGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCFileUtilsLinux::setBundleRoot(bundle_.path());
        engine::CCFileUtils::purgeFileUtils();
    }
    // The empty root and the purge keep later tests from looking in this bundle, whose folder goes
    // away with the fixture.
    void TearDown() override {
        SpriteGLTest::TearDown();
        engine::CCFileUtilsLinux::setBundleRoot("");
        engine::CCFileUtils::purgeFileUtils();
    }

    // A PNG of `size` × `size` solid pixels at `relative` in the bundle.
    void putPng(const std::string& relative, int size, uint8_t alpha = 255) {
        const std::string path = bundle_.path() + "/" + relative;
        // `relative` may name a folder, such as "particles/fire.png", which has to exist before
        // the file is written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(enginetest::writePngPixels(path, size, size, 4, solid(size, size, 200, 100, 50, alpha)));
    }
    // gzip(PNG of size × size) in Base64, as "textureImageData" holds it.
    std::string embeddedPng(int size) {
        // Written to the scratch folder and not to the bundle, so the image can reach a system
        // only through the embedded data.
        const std::string path = scratch_.file("embedded.png");
        EXPECT_TRUE(enginetest::writePngPixels(path, size, size, 4, solid(size, size, 10, 20, 30)));
        const std::string gz = enginetest::GzipWriter::compress(enginetest::readFile(path));
        return worldwriters::base64Encode(std::vector<unsigned char>(gz.begin(), gz.end()));
    }
    void putList(const std::string& relative, const worldwriters::ParticleSpec& spec) {
        const std::string path = bundle_.path() + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(worldwriters::writeParticlePlist(path, spec));
    }

    // A fixed seed makes the random spread of the particles the same on each run.
    ScopedSeededRandom random_{1};
    enginetest::TempDir bundle_;
    enginetest::TempDir scratch_;
};

// ---- configuration with textures ----

enum class Data { None, Png3, NotBase64, NotAnImage, TooLarge };

// One particle list and what must come of it. `ok` false means that create() returns null; `ok`
// true with width 0 means a system without a texture.
struct TextureCase {
    const char* name;
    const char* list;         // path in the bundle
    const char* fileName;     // "textureFileName"
    Data data;                // "textureImageData"
    bool ok;
    unsigned int textureWidth;  // 0: no texture
};

class TextureListTest : public ParticleGLTest, public ::testing::WithParamInterface<TextureCase> {};

// Writes the images and the list into the bundle, creates the system from the list and tells by
// the texture's width which source was used: 8, 4 or 2 for a file, 3 for the embedded data.
TEST_P(TextureListTest, CreateFromList) {
    const TextureCase& c = GetParam();
    // Three files named fire.png, told apart by their widths.
    putPng("particles/fire.png", 8);
    putPng("fire.png", 4);
    // No row expects width 2: a folder in the texture name is replaced by the list's own folder,
    // so this file must not be picked even when the list names it exactly.
    putPng("other/fire.png", 2);
    worldwriters::ParticleSpec spec;
    spec.textureFileName = c.fileName;
    switch (c.data) {
        case Data::None: break;
        case Data::Png3: spec.textureImageData = embeddedPng(3); break;
        // The three bad kinds of data fail at different stages: this one in Base64, the next one
        // only after it was decoded and inflated, since its content is no image.
        case Data::NotBase64: spec.textureImageData = "!!!!"; break;
        case Data::NotAnImage: {
            const std::string gz = enginetest::GzipWriter::compress("not an image at all");
            spec.textureImageData = worldwriters::base64Encode(std::vector<unsigned char>(gz.begin(), gz.end()));
            break;
        }
        case Data::TooLarge: {
            // 17 * 1048576 = 17825792 zero bytes, which compress to very little. The size has to
            // stay above the inflate cap for this row to test it.
            const std::string gz = enginetest::GzipWriter::compress(std::string(17u << 20, '\0'));
            spec.textureImageData = worldwriters::base64Encode(std::vector<unsigned char>(gz.begin(), gz.end()));
            break;
        }
    }
    putList(c.list, spec);
    // Switched on so the check after create() can see whether the call leaves the flag as it was.
    // That check comes before the result is looked at, so it covers the failing rows too.
    engine::CCFileUtils::sharedFileUtils()->setPopupNotify(true);
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(c.list);
    EXPECT_TRUE(engine::CCFileUtils::sharedFileUtils()->isPopupNotify());
    // Compares both ways, so a system that should have been refused fails the test as well.
    ASSERT_EQ(system != nullptr, c.ok);
    if (system == nullptr) return;
    if (c.textureWidth == 0) {
        EXPECT_EQ(system->getTexture(), nullptr);
    } else {
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture()->getPixelsWide(), c.textureWidth);
    }
}

// The absolute name shows the rule: "/home/artist/fx/fire.png" in particles/fire.plist is cut to
// fire.png and looked up as particles/fire.png, width 8. A refused name without data still gives a
// system with no texture, while data that is present but unusable makes create() fail.
INSTANTIATE_TEST_SUITE_P(
    Table, TextureListTest,
    ::testing::Values(
        TextureCase{"NameInTheListsFolder", "particles/fire.plist", "fire.png", Data::None, true, 8},
        TextureCase{"OtherFolderBecomesTheListsFolder", "particles/fire.plist", "other/fire.png", Data::None, true, 8},
        TextureCase{"OtherFolderAtTheTop", "fire.plist", "other/fire.png", Data::None, true, 4},
        TextureCase{"AbsoluteNameLoadsFromTheListsFolder", "particles/fire.plist", "/home/artist/fx/fire.png",
                    Data::None, true, 8},
        TextureCase{"RefusedBaseNameFallsBackToTheData", "particles/fire.plist", "..", Data::Png3, true, 3},
        TextureCase{"BackslashRefusedWithoutData", "particles/fire.plist", "x\\fire.png", Data::None, true, 0},
        TextureCase{"MissingFileFallsBackToTheData", "particles/fire.plist", "missing.png", Data::Png3, true, 3},
        TextureCase{"DataWithoutAName", "particles/fire.plist", "", Data::Png3, true, 3},
        TextureCase{"DataNotBase64", "particles/fire.plist", "missing.png", Data::NotBase64, false, 0},
        TextureCase{"DataNotAnImage", "particles/fire.plist", "missing.png", Data::NotAnImage, false, 0},
        TextureCase{"DataInflatesPastTheCap", "particles/fire.plist", "missing.png", Data::TooLarge, false, 0}),
    [](const ::testing::TestParamInfo<TextureCase>& info) { return std::string(info.param.name); });

// Neither list has a texture name. If the textures were cached under that empty name, the second
// system would get the first one's image and report width 3 instead of 5.
TEST_F(ParticleGLTest, EmbeddedTexturesWithoutANameAreNotShared) {
    worldwriters::ParticleSpec first;
    first.textureImageData = embeddedPng(3);
    putList("a.plist", first);
    worldwriters::ParticleSpec second;
    second.textureImageData = embeddedPng(5);
    putList("b.plist", second);
    CCParticleSystemQuad* a = CCParticleSystemQuad::create("a.plist");
    CCParticleSystemQuad* b = CCParticleSystemQuad::create("b.plist");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    ASSERT_TRUE(a->getTexture() != nullptr && b->getTexture() != nullptr);
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 3u);
    EXPECT_EQ(b->getTexture()->getPixelsWide(), 5u);
}

// ---- texture coordinates and blending ----

TEST_F(ParticleGLTest, TextureRectGivesCoordinatesInPixels) {
    auto texture = solidTexture(64, 64, 255, 0, 0);
    engine::RefPtr<CCParticleSystemQuad> system(CCParticleSystemQuad::createWithTotalParticles(3));
    system->setTextureWithRect(texture.get(), engine::CCRect(0, 0, 32, 32));
    // No particle has been emitted yet, but each quad of the pool must already have its
    // coordinates: 32 of 64 pixels give 0.5, with v growing downwards from 0 at the top.
    for (int i = 0; i < 3; ++i) {
        const engine::ccSpriteQuad& q = system->getQuads()[i];
        EXPECT_EQ(q.tl.texCoords.u, 0.0f);
        EXPECT_EQ(q.tl.texCoords.v, 0.0f);
        EXPECT_EQ(q.bl.texCoords.v, 0.5f);
        EXPECT_EQ(q.tr.texCoords.u, 0.5f);
        EXPECT_EQ(q.tr.texCoords.v, 0.0f);
        EXPECT_EQ(q.br.texCoords.u, 0.5f);
        EXPECT_EQ(q.br.texCoords.v, 0.5f);
    }
}

TEST_F(ParticleGLTest, SameTextureOnlyRewritesCoordinates) {
    auto texture = solidTexture(64, 64, 255, 0, 0);
    engine::RefPtr<CCParticleSystemQuad> system(CCParticleSystemQuad::createWithTotalParticles(1));
    system->setTextureWithRect(texture.get(), engine::CCRect(0, 0, 32, 32));
    system->setOpacityModifyRGB(true);  // updateBlendFunc would clear it
    // Without a rectangle the whole texture is used, so the corner moves from 0.5 to 1.0. The flag
    // set above survives only if the same texture does not lead to a new choice of blend pair.
    system->setTexture(texture.get());
    EXPECT_TRUE(system->isOpacityModifyRGB());
    EXPECT_EQ(system->getQuads()[0].br.texCoords.u, 1.0f);
    EXPECT_EQ(system->getQuads()[0].br.texCoords.v, 1.0f);
    // A null texture changes nothing.
    system->setTexture(nullptr);
    EXPECT_EQ(system->getTexture(), texture.get());
}

// One change of texture or blend mode: the pair before it, the action, and the pair and colour
// flag expected after it.
struct BlendCase {
    const char* name;
    bool premultiplied;
    engine::_ccBlendFunc before;
    int action;  // 0 setTexture, 1 setBlendAdditive(false), 2 setBlendAdditive(true)
    engine::_ccBlendFunc after;
    bool opacityModifyRGB;
};

class BlendTest : public ParticleGLTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, BlendPairFromTheTexture) {
    const BlendCase& c = GetParam();
    // Decoded images with alpha are premultiplied; textures made from raw pixels are not.
    putPng("soft.png", 4, 128);
    auto straight = solidTexture(4, 4, 255, 0, 0);
    // `straight` has to outlive the system's use of this raw pointer, so it is made outside the
    // choice even when the row takes the decoded image.
    engine::CCTexture2D* texture =
        c.premultiplied ? engine::CCTextureCache::sharedTextureCache()->addImage("soft.png") : straight.get();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->hasPremultipliedAlpha(), c.premultiplied);
    engine::RefPtr<CCParticleSystemQuad> system(CCParticleSystemQuad::createWithTotalParticles(1));
    system->setBlendFunc(c.before);
    if (c.action == 0) {
        system->setTexture(texture);
    } else {
        system->setTexture(texture);
        // setTexture may have replaced the pair, so the row's starting pair is put back before the
        // additive switch is tested. The colour flag that setTexture chose is not reset by hand.
        system->setBlendFunc(c.before);
        system->setBlendAdditive(c.action == 2);
    }
    EXPECT_EQ(system->getBlendFunc().src, c.after.src);
    EXPECT_EQ(system->getBlendFunc().dst, c.after.dst);
    EXPECT_EQ(system->isOpacityModifyRGB(), c.opacityModifyRGB);
}

// The source factor is GL_ONE where the colour already contains its alpha, and GL_SRC_ALPHA where
// blending still has to apply it. With GL_ONE as destination factor the particle is added to what
// is behind it.
constexpr engine::_ccBlendFunc kOneMinus{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr engine::_ccBlendFunc kAlphaMinus{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
constexpr engine::_ccBlendFunc kAdditive{GL_SRC_ALPHA, GL_ONE};

// In the "Additive" row, setTexture sees a premultiplied image with kOneMinus and sets the flag to
// true; setBlendAdditive(true) then changes only the pair, so the flag is still true at the end.
// "NotAdditivePremultiplied" starts from kAdditive, where setTexture leaves the flag false, and it
// stays so.
INSTANTIATE_TEST_SUITE_P(
    Table, BlendTest,
    ::testing::Values(BlendCase{"PremultipliedKeepsOneAndModifiesRGB", true, kOneMinus, 0, kOneMinus, true},
                      BlendCase{"StraightTurnsToSourceAlpha", false, kOneMinus, 0, kAlphaMinus, false},
                      BlendCase{"OtherPairsStay", true, kAdditive, 0, kAdditive, false},
                      BlendCase{"NotAdditiveStraight", false, kAdditive, 1, kAlphaMinus, false},
                      BlendCase{"NotAdditivePremultiplied", true, kAdditive, 1, kOneMinus, false},
                      BlendCase{"Additive", true, kOneMinus, 2, kAdditive, true}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

// ---- pool growth ----

TEST_F(ParticleGLTest, LargerTotalReallocatesAndRestarts) {
    auto texture = solidTexture(16, 16, 255, 0, 0);
    engine::RefPtr<CCParticleSystemQuad> system(CCParticleSystemQuad::createWithTotalParticles(4));
    system->setTexture(texture.get());
    system->setDuration(engine::kCCParticleDurationInfinity);
    system->setLife(10);
    system->setEmissionRate(1000);
    // 1000 per second for half a second asks for 500 particles, but the pool holds 4, so it is
    // full. With a life of 10 seconds none has died.
    system->update(0.5f);
    ASSERT_EQ(system->getParticleCount(), 4u);
    // Stopped first, so that isActive() after the growth shows a restart and not just the old
    // state.
    system->stopSystem();
    system->setTotalParticles(20);
    EXPECT_EQ(system->getTotalParticles(), 20u);
    EXPECT_EQ(system->getAllocatedParticles(), 20u);
    EXPECT_TRUE(system->isActive());
    const GLushort* indices = system->getIndices();
    // Four vertices and six indices per quad: the last quad starts at vertex 19 * 4 = 76, and its
    // sixth index is 77.
    EXPECT_EQ(indices[19 * 6], 76);
    EXPECT_EQ(indices[19 * 6 + 5], 77);
    // Texture coordinates are written again for every quad, the new ones included.
    EXPECT_EQ(system->getQuads()[19].br.texCoords.u, 1.0f);
    system->setEmissionRate(1000);
    system->update(0.5f);  // the old particles die, new ones fill the larger pool
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 20u);
    // The counter keeps running, so only the difference around draw() is meaningful.
    const uint32_t before = engine::drawCallCount();
    system->draw();
    EXPECT_EQ(engine::drawCallCount() - before, 1u);
    EXPECT_EQ(engine::gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Records the size of every glBufferSubData, then forwards it.
const engine::gl::Api* g_forward = nullptr;
// Global because a GL table entry is a plain function pointer and has no place for state of its
// own.
std::vector<GLsizeiptr> g_subDataSizes;
void GL_APIENTRY recordBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    g_subDataSizes.push_back(size);
    g_forward->glBufferSubData(target, offset, size, data);
}

// Counts uploads by swapping one entry of the GL table for a recording function during two
// updates. The size must follow the pool of 10 and not the number of live particles.
TEST_F(ParticleGLTest, EachStepUploadsEveryQuadOfThePoolNotOnlyTheLiveOnes) {
    engine::RefPtr<CCParticleSystemQuad> system(CCParticleSystemQuad::createWithTotalParticles(10));
    system->setDuration(engine::kCCParticleDurationInfinity);
    system->setLife(10);
    system->setEmissionRate(4);
    system->update(0.3f);  // makes the buffers
    // A copy of the current table, so the calls that are not recorded keep their usual functions.
    // The forward pointer is taken before the recording table is put in place.
    engine::gl::Api recording = engine::gl::api();
    g_forward = &engine::gl::api();
    recording.glBufferSubData = recordBufferSubData;
    g_subDataSizes.clear();
    {
        // The inner block limits the life of this object to the two updates under test, one upload
        // each.
        engine::gl::ScopedTable table(recording);
        system->update(0.3f);
        system->update(0.3f);
    }
    // Three updates of 0.3 s at 4 per second come to 3.6, so three whole particles are alive, well
    // below the pool size.
    EXPECT_EQ(system->getParticleCount(), 3u);
    ASSERT_EQ(g_subDataSizes.size(), 2u);
    EXPECT_EQ(g_subDataSizes[0], static_cast<GLsizeiptr>(10 * sizeof(engine::ccSpriteQuad)));
    EXPECT_EQ(g_subDataSizes[1], static_cast<GLsizeiptr>(10 * sizeof(engine::ccSpriteQuad)));
}

// ---- pixels ----

TEST_F(ParticleGLTest, SeededSystemLightsPixelsAroundTheEmitterWithOneDrawCall) {
    auto texture = solidTexture(8, 8, 255, 255, 255);
    engine::RefPtr<CCParticleSystemQuad> system(CCParticleSystemQuad::createWithTotalParticles(40));
    system->setTexture(texture.get());
    // Set after the texture, because setTexture may change the pair.
    system->setBlendFunc(kAlphaMinus);
    system->setPosition(engine::CCPoint(32, 48));
    system->setLife(10);
    system->setEmissionRate(1000);
    // With a quad of 4 pixels, a centre up to 10 away reaches 10 + 2 = 12 pixels from the emitter;
    // the limit of 13 below leaves one pixel for rasterisation.
    system->setPosVar(engine::CCPoint(10, 10));
    system->setStartSize(4);
    system->setEndSize(engine::kCCParticleStartSizeEqualToEndSize);
    system->setStartColor(engine::ccc4f(0, 1, 0, 1));
    system->setEndColor(engine::ccc4f(0, 1, 0, 1));
    // 1000 * 0.1 asks for 100 particles, more than the pool of 40, so it fills in one step.
    system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 40u);

    const uint32_t before = engine::drawCallCount();
    // visit() and not draw(), so that the node's position is applied before the quads are drawn.
    system->visit();
    EXPECT_EQ(engine::drawCallCount() - before, 1u);
    const enginetest::Image image = enginetest::readPixels();
    int lit = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const enginetest::Rgba p = image.at(x, y);
            // The particles are pure green, so a pixel without green is background and is left out
            // of the position checks.
            if (p.g == 0) continue;
            ++lit;
            EXPECT_EQ(p.r, 0);
            // Surface rows from the top: the emitter at (32, 48) from the bottom of 96 rows.
            EXPECT_LE(std::abs(x - 32), 13) << x << "," << y;
            EXPECT_LE(std::abs(y - 48), 13) << x << "," << y;
        }
    }
    // 16 is the area of a single 4 × 4 particle, so the bound holds even if many of them overlap.
    EXPECT_GE(lit, 16);
    // A pixel 30 columns from the emitter, beyond the reach of the particles, must still have the
    // clear colour.
    enginetest::expectPixelNear(image, 2, 2, enginetest::Rgba{0, 0, 0, 0});
}

}  // namespace
}  // namespace particletest
