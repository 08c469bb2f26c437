// Sprites on the context: texture coordinates, frames of a generated sheet read back pixel
// by pixel, and the cost of standalone and batched drawing in GL calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/sprites/SpriteGLSupport.h"
#include "tools/sprites/SpriteWriters.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSprite;
using engine::RefPtr;
using enginetest::expectPixelNear;

namespace {

class SpriteGLTest : public spritetest::SpriteGLTest {
protected:
    enginetest::Image drawAndRead(CCNode* root) {
        // Cleared to transparent black, so a pixel that no sprite touched reads (0, 0, 0, 0). The
        // blank probes around "trimmed.png" and the count of inked pixels rest on that.
        engine::gl::api().glClearColor(0, 0, 0, 0);
        engine::gl::api().glClear(GL_COLOR_BUFFER_BIT);
        root->visit();
        return enginetest::readPixels();
    }
};

struct TexRow {
    const char* name;
    bool rotated, flipX, flipY;
    float blu, blv, tru, trv;
};

}  // namespace

TEST_F(SpriteGLTest, TextureCoordinatesOfARect) {
    RefPtr<engine::CCTexture2D> texture = solidTexture(256, 128, 255, 255, 255);
    // The rect (10, 20, 60, 40) in 256 x 128 gives u from 10/256 = 0.0390625 to 70/256 = 0.2734375
    // and v from 20/128 = 0.15625 to 60/128 = 0.46875, the larger v at the bottom. Rotated, it
    // lies 40 wide and 60 high in the texture, so u ends at 50/256 = 0.1953125 and v at 80/128 =
    // 0.625. There a flip in x exchanges the v values and a flip in y the u values.
    const std::vector<TexRow> rows = {
        {"plain", false, false, false, 0.0390625f, 0.46875f, 0.2734375f, 0.15625f},
        {"flip x", false, true, false, 0.2734375f, 0.46875f, 0.0390625f, 0.15625f},
        {"flip y", false, false, true, 0.0390625f, 0.15625f, 0.2734375f, 0.46875f},
        {"rotated", true, false, false, 0.0390625f, 0.15625f, 0.1953125f, 0.625f},
        {"rotated flip x", true, true, false, 0.0390625f, 0.625f, 0.1953125f, 0.15625f},
        {"rotated flip y", true, false, true, 0.1953125f, 0.15625f, 0.0390625f, 0.625f},
    };
    for (const TexRow& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<CCSprite> sprite(CCSprite::createWithTexture(texture.get()));
        ASSERT_TRUE(sprite->initWithTexture(texture.get(), CCRect(10, 20, 60, 40), row.rotated));
        sprite->setFlipX(row.flipX);
        sprite->setFlipX(row.flipX);  // a second call with the same flag changes nothing
        sprite->setFlipY(row.flipY);
        const engine::ccSpriteQuad q = sprite->getQuad();
        EXPECT_FLOAT_EQ(q.bl.texCoords.u, row.blu);
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, row.blv);
        EXPECT_FLOAT_EQ(q.tr.texCoords.u, row.tru);
        EXPECT_FLOAT_EQ(q.tr.texCoords.v, row.trv);
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, 60);
    }
    // setTextureRect (rect) on a rotated sprite shows the rect unrotated.
    RefPtr<CCSprite> sprite(CCSprite::createEmpty());
    ASSERT_TRUE(sprite->initWithTexture(texture.get(), CCRect(10, 20, 60, 40), true));
    sprite->setTextureRect(CCRect(10, 20, 60, 40));
    EXPECT_FALSE(sprite->isTextureRectRotated());
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.texCoords.u, 0.2734375f);
}

TEST_F(SpriteGLTest, EmptySpritesShareTheWhiteTexture) {
    RefPtr<CCSprite> a(CCSprite::createEmpty());
    RefPtr<CCSprite> b(CCSprite::createEmpty());
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 2u);
    EXPECT_FLOAT_EQ(a->getContentSize().width, 0);
}

TEST_F(SpriteGLTest, FramesOfAGeneratedSheetDrawWhereTheyBelong) {
    enginetest::TempDir dir;
    ASSERT_TRUE(spritewriters::writeSheet(dir.path(), "sheet", spritewriters::standardSheet(), {}));
    auto* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(dir.file("sheet.plist").c_str());
    ASSERT_NE(cache->spriteFrameByName("plain.png"), nullptr);

    RefPtr<CCNode> root(CCNode::create());
    CCSprite* plain = CCSprite::createWithSpriteFrameName("plain.png");
    plain->setPosition(CCPoint(16, 16));  // 0..32 × 0..32
    CCSprite* rotated = CCSprite::createWithSpriteFrameName("rotated.png");
    rotated->setPosition(CCPoint(40, 16));  // 32..48 × 0..32
    CCSprite* trimmed = CCSprite::createWithSpriteFrameName("trimmed.png");
    // The position is the centre of the untrimmed box. The frame's offset (4, -6) moves the centre
    // of the 20 x 12 quad from (16, 56) to (20, 50), which gives the range noted here.
    trimmed->setPosition(CCPoint(16, 56));  // box 0..32 × 40..72, quad 10..30 × 44..56
    CCSprite* flipped = CCSprite::createWithSpriteFrameName("flip.png");
    flipped->setPosition(CCPoint(48, 56));  // 32..64 × 40..72
    flipped->setFlipX(true);
    for (CCSprite* s : {plain, rotated, trimmed, flipped}) root->addChild(s);

    const enginetest::Image frame = drawAndRead(root.get());
    // The image read back is indexed from its top row, while the probes count y from below, so y =
    // 16 is looked up in row height - 17.
    const int top = frame.height - 1;
    struct Probe {
        const char* what;
        int x, y;  // GL coordinates (origin lower left)
        enginetest::Rgba colour;
    };
    // Each sprite is probed in its left and its right half, clear of the edges, so a mirrored or
    // wrongly turned frame shows as the wrong colour. The two blank probes lie inside the trimmed
    // sprite's box but outside its quad: x = 5 is left of 10, and y = 60 is above 56.
    const std::vector<Probe> probes = {
        {"plain left", 8, 16, {255, 0, 0, 255}},     {"plain right", 24, 16, {0, 255, 0, 255}},
        {"rotated left", 35, 16, {0, 0, 255, 255}},  {"rotated right", 45, 16, {255, 255, 0, 255}},
        {"trimmed left", 14, 50, {255, 0, 255, 255}}, {"trimmed right", 26, 50, {0, 255, 255, 255}},
        {"trimmed margin", 5, 50, {0, 0, 0, 0}},      {"trimmed above", 20, 60, {0, 0, 0, 0}},
        {"flipped left", 40, 56, {128, 0, 255, 255}}, {"flipped right", 56, 56, {255, 128, 0, 255}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        expectPixelNear(frame, p.x, top - p.y, p.colour, 2);
    }
}

namespace {

// 100 sprites of 16 × 16 from a 32 × 32 texture with varying colour and alpha.
std::vector<CCSprite*> hundredSprites(engine::CCTexture2D* texture) {
    std::vector<CCSprite*> sprites;
    // Seeding inside the function makes each call return sprites at the same places in the same
    // order. Without it a second hundred would be scattered differently, and the standalone and
    // batched pictures could not be compared.
    srand(7);
    for (int i = 0; i < 100; ++i) {
        CCSprite* s = CCSprite::createWithTextureRect(texture, CCRect(static_cast<float>((i % 2) * 16), 0, 16, 16));
        s->setPosition(CCPoint(static_cast<float>(rand() % 64), static_cast<float>(rand() % 96)));
        sprites.push_back(s);
    }
    return sprites;
}

RefPtr<engine::CCTexture2D> gradientTexture() {
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &px[static_cast<size_t>(y * 32 + x) * 4];
            // Alpha rises from 128 at the left to 252 at the right, and the colours are multiplied
            // by it beforehand: at x = 31 red is 248 * 252 / 255 = 245, so no colour exceeds its
            // alpha.
            const uint8_t a = static_cast<uint8_t>(128 + x * 4);
            p[0] = static_cast<uint8_t>(x * 8 * a / 255);
            p[1] = static_cast<uint8_t>(y * 8 * a / 255);
            p[2] = static_cast<uint8_t>(200 * a / 255);
            p[3] = a;
        }
    }
    return spritetest::SpriteGLTest::textureFromPixels(px, 32, 32);
}

}  // namespace

TEST_F(SpriteGLTest, StandaloneAndBatchedDrawTheSamePicture) {
    RefPtr<engine::CCTexture2D> texture = gradientTexture();
    RefPtr<CCNode> plainRoot(CCNode::create());
    for (CCSprite* s : hundredSprites(texture.get())) plainRoot->addChild(s);
    RefPtr<engine::CCSpriteBatchNode> batch(engine::CCSpriteBatchNode::createWithTexture(texture.get(), 0));
    for (CCSprite* s : hundredSprites(texture.get())) batch->addChild(s);

    // The exact counts below need a known start: with the cached state forgotten, texture, program
    // and blending have to be set once each, whatever earlier work left behind. The draw counter
    // is a running total, so each drawing is measured as a difference.
    engine::ccGLInvalidateStateCache();
    useSurfaceProjection();
    uint32_t before = engine::drawCallCount();
    enginetest::Image standalone;
    {
        engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
        standalone = drawAndRead(plainRoot.get());
        EXPECT_EQ(engine::drawCallCount() - before, 1u) << "neighbouring standalone sprites share a draw";
        EXPECT_EQ(gl.count("glDrawArrays"), 0u);
        EXPECT_EQ(gl.count("glDrawElements"), 1u);
        EXPECT_EQ(gl.count("glBindTexture"), 1u);
        EXPECT_EQ(gl.count("glUseProgram"), 1u);
        EXPECT_EQ(gl.count("glBlendFunc"), 1u);
    }
    before = engine::drawCallCount();
    enginetest::Image batched;
    {
        engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
        batched = drawAndRead(batch.get());
        EXPECT_EQ(engine::drawCallCount() - before, 1u);
        EXPECT_EQ(gl.count("glDrawElements"), 1u);
    }
    ASSERT_EQ(standalone.rgba.size(), batched.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < standalone.rgba.size(); i += 4) {
        for (size_t c = 0; c < 4; ++c) {
            if (std::abs(standalone.rgba[i + c] - batched.rgba[i + c]) > 2) {
                ++differing;
                break;
            }
        }
    }
    // A channel may differ by 2, and a pixel counts once however many of its channels are further
    // apart. At most 5 pixels in 1000 may differ, for example 50 of 10,000; multiplying both sides
    // avoids a rounded division.
    EXPECT_LE(differing * 1000, (standalone.rgba.size() / 4) * 5) << differing << " pixels differ";
    size_t inked = 0;
    // Starting at 3 and stepping by 4 reads alpha alone. With four values to a pixel, a sixteenth
    // of the size is a quarter of the pixels, so two blank pictures cannot pass as equal.
    for (size_t i = 3; i < batched.rgba.size(); i += 4) inked += batched.rgba[i] != 0;
    EXPECT_GT(inked, batched.rgba.size() / 16) << "the sprites drew something";
}

TEST_F(SpriteGLTest, AMovingBatchUploadsOnceAndAsksGLNothing) {
    RefPtr<engine::CCTexture2D> texture = gradientTexture();
    RefPtr<engine::CCSpriteBatchNode> batch(engine::CCSpriteBatchNode::createWithTexture(texture.get(), 0));
    std::vector<CCSprite*> sprites = hundredSprites(texture.get());
    for (CCSprite* s : sprites) batch->addChild(s);
    batch->visit();  // first frame makes the GL objects
    // Started after the first visit, so that the making of buffers is not counted. From here on,
    // moving all hundred sprites has to cost one upload and one draw, whichever of the two upload
    // calls is used.
    engine::gl::ScopedRecorder gl;
    for (CCSprite* s : sprites) s->setPosition(CCPoint(s->getPosition().x + 1, s->getPosition().y - 1));
    batch->visit();
    EXPECT_EQ(gl.count("glDrawElements"), 1u);
    EXPECT_EQ(gl.count("glMapBufferOES") + gl.count("glBufferSubData"), 1u);
    EXPECT_EQ(gl.count("glGenBuffers") + gl.count("glGenVertexArraysOES"), 0u);
    // rfind with position 0 returns 0 only when the name begins with "glGet". Such queries are
    // kept out of a frame because they can make the program wait for the driver.
    for (const auto& call : gl.calls()) EXPECT_NE(call.name.rfind("glGet", 0), 0u) << call.name;
}

TEST_F(SpriteGLTest, AtlasesLeaveNoBindingThatBreaksStandaloneSprites) {
    RefPtr<engine::CCTexture2D> texture = gradientTexture();
    RefPtr<CCNode> root(CCNode::create());
    RefPtr<engine::CCSpriteBatchNode> batch(engine::CCSpriteBatchNode::createWithTexture(texture.get(), 0));
    for (CCSprite* s : hundredSprites(texture.get())) batch->addChild(s);
    std::vector<CCSprite*> loose = hundredSprites(texture.get());
    // The batch stands between two loose sprites, so the second is drawn right after it. A buffer
    // left bound by the batch would turn that sprite's client pointer into an offset into the
    // buffer. The second frame repeats this with the batch's GL objects already made.
    root->addChild(loose[0]);
    root->addChild(batch.get());
    root->addChild(loose[1]);
    engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
    gl.setClientArrayCheck(true);
    for (int frame = 0; frame < 2; ++frame) {
        loose[0]->setPosition(CCPoint(10, 10));
        drawAndRead(root.get());
    }
    EXPECT_TRUE(gl.clientArrayViolations().empty()) << (gl.clientArrayViolations().empty() ? "" : gl.clientArrayViolations().front());

    // The check sees a client pointer under a bound buffer and a draw under a bound object.
    const engine::gl::Api& g = engine::gl::api();
    GLuint buffer = 0;
    g.glGenBuffers(1, &buffer);
    g.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const engine::ccSpriteQuad quad = loose[2]->getQuad();
    // Provokes the first violation on purpose, to show that an empty list above means something.
    // No draw follows before the buffer is unbound, so nothing is fetched through this pointer.
    g.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, &quad);
    g.glBindBuffer(GL_ARRAY_BUFFER, 0);
    g.glDeleteBuffers(1, &buffer);
    EXPECT_EQ(gl.clientArrayViolations().size(), 1u);
    // Vertex array objects are an extension here, so the entry may be null and this half is then
    // passed over. The draw has a count of 0: it puts nothing on the surface, yet the check has to
    // report it.
    if (g.glGenVertexArraysOES != nullptr) {
        GLuint vao = 0;
        g.glGenVertexArraysOES(1, &vao);
        g.glBindVertexArrayOES(vao);
        g.glDrawArrays(GL_TRIANGLES, 0, 0);
        g.glBindVertexArrayOES(0);
        g.glDeleteVertexArraysOES(1, &vao);
        EXPECT_EQ(gl.clientArrayViolations().size(), 2u);
    }
    // The raw calls above changed bindings without the state cache being told, so it has to forget
    // what it believes is bound.
    engine::ccGLInvalidateStateCache();
}

// An animation file names its sheet relative to itself; the sheet is marked loaded under that
// name, so a screen that removes the sheet by it on closing gets the frames back when the
// animation file is read again.
TEST_F(SpriteGLTest, ASheetNamedByAnAnimationFileComesBackAfterItsRemoval) {
    enginetest::TempDir dir;
    ASSERT_TRUE(spritewriters::writeSheet(dir.path(), "sheet", spritewriters::standardSheet(), {}));
    spritewriters::AnimationSpec walk;
    walk.name = "walk";
    walk.frames = {"plain.png"};
    ASSERT_TRUE(spritewriters::writeText(dir.file("anim.plist"), spritewriters::animationPlist(2, {walk}, {"sheet.plist"})));
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({dir.path()});
    auto* animations = engine::CCAnimationCache::sharedAnimationCache();
    auto* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        animations->addAnimationsWithFile("anim.plist");
        EXPECT_NE(animations->animationByName("walk"), nullptr);
        EXPECT_NE(CCSprite::createWithSpriteFrameName("plain.png"), nullptr);
        // This is the name as written in the animation file, not the full path. Were the sheet
        // marked under its resolved path, the mark would outlast this call, and the second pass
        // would skip the sheet and find no "plain.png".
        frames->removeSpriteFramesFromFile("sheet.plist");
        EXPECT_EQ(frames->spriteFrameByName("plain.png"), nullptr);
    }
}
