// The texture atlas on the context: one draw call, lazy GL objects, uploads only when dirty,
// and 32-bit indices past 16 384 quads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/platform/GLRecorder.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "tests/sprites/SpriteGLSupport.h"

using engine::CCTextureAtlas;
using engine::RefPtr;

namespace {

// Draws atlases of coloured squares and checks both the pixels and the GL calls made on the way.
// Quads are first written into the atlas's own memory; the first draw creates the GL objects, and
// later draws send data again only after a change. The squares lie side by side along the bottom
// edge, 16 units wide, so a probe at each centre tells which quad was drawn. A program must be in
// use before the atlas draws.
engine::ccSpriteQuad square(float x, float y, float side, engine::ccColor4B colour) {
    engine::ccSpriteQuad q{};
    q.tl = {{x, y + side, 0}, colour, {0, 0}};
    q.bl = {{x, y, 0}, colour, {0, 1}};
    q.tr = {{x + side, y + side, 0}, colour, {1, 0}};
    q.br = {{x + side, y, 0}, colour, {1, 1}};
    return q;
}

class TextureAtlasGLTest : public spritetest::SpriteGLTest {
protected:
    void useProgram() {
        engine::CCGLProgram* program =
            engine::CCShaderCache::sharedShaderCache()->programForKey(engine::kCCShader_PositionTextureColor);
        program->use();
        // Uniforms are set on the program in use, so this has to follow use().
        program->setUniformsForBuiltins();
        // Source replaces destination, so the pixels read back are the quad colours, unaffected by
        // what was there.
        engine::ccGLBlendFunc(GL_ONE, GL_ZERO);
    }
};

}  // namespace

TEST_F(TextureAtlasGLTest, DrawsOnceAndUploadsOnlyWhenDirty) {
    RefPtr<engine::CCTexture2D> white = solidTexture(2, 2, 255, 255, 255);
    auto atlas = RefPtr<CCTextureAtlas>::adopt(new CCTextureAtlas());
    {
        engine::gl::ScopedRecorder recorder;
        ASSERT_TRUE(atlas->initWithTexture(white.get(), 4));
        const engine::ccSpriteQuad a = square(0, 0, 16, {255, 0, 0, 255});
        const engine::ccSpriteQuad b = square(16, 0, 16, {0, 0, 255, 255});
        atlas->updateQuad(&a, 0);
        atlas->updateQuad(&b, 1);
        EXPECT_EQ(recorder.count(), 0u) << "no GL call before the first draw";
    }
    useProgram();
    const uint32_t before = engine::drawCallCount();
    {
        engine::gl::ScopedRecorder recorder;
        atlas->drawQuads();
        EXPECT_EQ(recorder.count("glDrawElements"), 1u);
        EXPECT_EQ(engine::drawCallCount() - before, 1u);
    }
    enginetest::Image frame = enginetest::readPixels();
    const int h = frame.height;
    enginetest::expectPixelNear(frame, 8, h - 8, {255, 0, 0, 255}, 2);
    enginetest::expectPixelNear(frame, 24, h - 8, {0, 0, 255, 255}, 2);
    // The atlas has room for four quads but only two were set; x 40 lies past both squares and
    // must keep the clear colour.
    enginetest::expectPixelNear(frame, 40, h - 8, {0, 0, 0, 0}, 2);

    // Vertex data may be sent by mapping the buffer or by glBufferSubData, so both are counted as
    // an upload.
    auto uploads = [](const engine::gl::ScopedRecorder& r) {
        return r.count("glMapBufferOES") + r.count("glBufferSubData");
    };
    {
        engine::gl::ScopedRecorder recorder;
        atlas->drawQuads();
        EXPECT_EQ(uploads(recorder), 0u) << "clean atlas re-sends nothing";
        // The caller gets access to the quads and could change them unnoticed, so the atlas has to
        // count itself dirty even though nothing is written here.
        atlas->getQuads();
        atlas->drawQuads();
        EXPECT_EQ(uploads(recorder), 1u) << "getQuads forces a re-upload";
        EXPECT_EQ(recorder.count("glGenBuffers"), 0u);
        recorder.clear();
        atlas->drawNumberOfQuads(0, 0);
        EXPECT_EQ(recorder.count(), 0u) << "count 0 makes no GL call";
    }
    // start other than 0 is refused
    enginetest::LogCapture log;
    atlas->drawNumberOfQuads(1, 1);
    EXPECT_TRUE(log.contains("only start 0"));
}

TEST_F(TextureAtlasGLTest, SixteenThousandFourHundredQuadsDrawTheirLastQuads) {
    ASSERT_TRUE(engine::CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_OES_element_index_uint"));
    RefPtr<engine::CCTexture2D> white = solidTexture(2, 2, 255, 255, 255);
    // 16400 quads have 65600 vertices, more than the 65536 that 16-bit indices can reach. The last
    // four quads start at vertex 65584, which would wrap to 48, the start of empty quad 12.
    const unsigned int n = 16400;
    auto atlas = RefPtr<CCTextureAtlas>::adopt(new CCTextureAtlas());
    ASSERT_TRUE(atlas->initWithTexture(white.get(), n));
    // Every quad but the last four is empty; the last four are coloured squares.  With
    // wrapped 16-bit indices the last quads would repeat early (empty) vertices.
    const engine::ccColor4B colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    for (unsigned int i = 0; i < n; ++i) {
        // Written as i + 4 >= n and i + 4 - n so the unsigned arithmetic stays at zero or above:
        // quad 16396 gives 0 and x 0, quad 16399 gives 3 and x 48.
        engine::ccSpriteQuad q = i + 4 >= n ? square(static_cast<float>((i + 4 - n) * 16), 0, 16, colours[i + 4 - n])
                                            : square(0, 0, 0, {0, 0, 0, 0});
        atlas->updateQuad(&q, i);
    }
    EXPECT_TRUE(atlas->usesWideIndices());
    useProgram();
    atlas->drawQuads();
    enginetest::Image frame = enginetest::readPixels();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        enginetest::expectPixelNear(frame, k * 16 + 8, frame.height - 8,
                                    {colours[k].r, colours[k].g, colours[k].b, 255}, 2);
    }
}
