// Built-in programs drawing real pixels, read back from the surface.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/math/kmGLMatrix.h"
#include "engine/platform/GL.h"
#include "tests/shaders/ShaderTestSupport.h"

namespace gl = engine::gl;
using enginetest::expectPixelNear;
using enginetest::Rgba;
using engine::CCGLProgram;
using engine::CCShaderCache;

namespace {

class BuiltinDraw : public shadertest::ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Identity projection and model-view: positions are clip coordinates.
        engine::kmGLMatrixMode(engine::KM_GL_PROJECTION);
        engine::kmGLLoadIdentity();
        engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
        engine::kmGLLoadIdentity();
        gl::api().glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    static CCGLProgram* program(const char* key) {
        CCGLProgram* found = CCShaderCache::sharedShaderCache()->programForKey(key);
        EXPECT_NE(found, nullptr) << key;
        return found;
    }
};

// The sprites' vertex layout: position, colour bytes, texture coordinates; 24 bytes.
struct Vertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(Vertex) == 24, "sprite vertex layout");

TEST_F(BuiltinDraw, PositionColorFillsTheQuadWithItsVertexColour) {
    CCGLProgram* p = program("ShaderPositionColor");
    ASSERT_NE(p, nullptr);
    // The left half of the surface, red and half transparent, as four floats per vertex.
    const float positions[] = {-1, -1, 0, -1, -1, 1, 0, 1};
    const float colours[] = {1, 0, 0, 0.5f, 1, 0, 0, 0.5f, 1, 0, 0, 0.5f, 1, 0, 0, 0.5f};
    p->use();
    p->setUniformsForBuiltins();
    engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_Position | engine::kCCVertexAttribFlag_Color);
    const gl::Api& api = gl::api();
    api.glVertexAttribPointer(engine::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
    api.glVertexAttribPointer(engine::kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, colours);
    engine::ccGLBlendFunc(GL_ONE, GL_ZERO);
    api.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ASSERT_EQ(api.glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    enginetest::Image image = enginetest::readPixels();
    expectPixelNear(image, 8, 8, Rgba{255, 0, 0, 128}, 1);
    expectPixelNear(image, 24, 90, Rgba{255, 0, 0, 128}, 1);
    expectPixelNear(image, 40, 48, Rgba{0, 0, 0, 0});
}

TEST_F(BuiltinDraw, PositionTextureColorModulatesTheTextureByTheVertexColour) {
    CCGLProgram* p = program("ShaderPositionTextureColor");
    ASSERT_NE(p, nullptr);
    const gl::Api& api = gl::api();

    // 2 × 2 texels, first row first: red, green / blue, white.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    engine::ccGLBindTexture2D(texture);
    api.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The whole surface; texture row 0 at the bottom.  Green is halved by the vertex colour.
    const Vertex quad[] = {
        {-1, -1, 0, 255, 128, 255, 255, 0, 0},
        {1, -1, 0, 255, 128, 255, 255, 1, 0},
        {-1, 1, 0, 255, 128, 255, 255, 0, 1},
        {1, 1, 0, 255, 128, 255, 255, 1, 1},
    };
    p->use();
    p->setUniformsForBuiltins();
    engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_PosColorTex);
    api.glVertexAttribPointer(engine::kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].x);
    api.glVertexAttribPointer(engine::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &quad[0].r);
    api.glVertexAttribPointer(engine::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].u);
    engine::ccGLBlendFunc(GL_ONE, GL_ZERO);
    api.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ASSERT_EQ(api.glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    enginetest::Image image = enginetest::readPixels();  // rows top first
    expectPixelNear(image, 16, 72, Rgba{255, 0, 0, 255}, 1);    // bottom left: red
    expectPixelNear(image, 48, 72, Rgba{0, 128, 0, 255}, 1);    // bottom right: green × 0.5
    expectPixelNear(image, 16, 24, Rgba{0, 0, 255, 255}, 1);    // top left: blue
    expectPixelNear(image, 48, 24, Rgba{255, 128, 255, 255}, 1);  // top right: white × colour

    engine::ccGLDeleteTexture(texture);
}

}  // namespace
