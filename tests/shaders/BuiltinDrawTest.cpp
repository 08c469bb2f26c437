// Built-in programs drawing real pixels, read back from the surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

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

// A 2 × 2 texture on `unit`, first row (the bottom one as drawn) first, nearest sampling.
GLuint makeTexture(GLuint unit, GLenum format, const std::vector<uint8_t>& texels) {
    const gl::Api& api = gl::api();
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    engine::ccGLBindTexture2DN(unit, texture);
    api.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api.glTexImage2D(GL_TEXTURE_2D, 0, format, 2, 2, 0, format, GL_UNSIGNED_BYTE, texels.data());
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Red, green / blue, white, opaque.
const std::vector<uint8_t> kFourColours = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

TEST_F(BuiltinDraw, PositionTextureColorModulatesTheTextureByTheVertexColour) {
    CCGLProgram* p = program("ShaderPositionTextureColor");
    ASSERT_NE(p, nullptr);
    const gl::Api& api = gl::api();

    const GLuint texture = makeTexture(0, GL_RGBA, kFourColours);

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

// ---- every other built-in program, one draw each ----

// Alpha 255, 128 / 64, 0.
const std::vector<uint8_t> kFourAlphas = {255, 128, 64, 0};

struct Sample {
    int x, y;  // top left origin
    Rgba expected;
};
// The centres of the quadrants of the 64 × 96 surface.
constexpr int kLeft = 16, kRight = 48, kTop = 24, kBottom = 72;
const Rgba kClear{0, 0, 255, 255};

struct ProgramDraw {
    const char* key;
    std::vector<uint8_t> rgba;   // the texture on unit 0 (RGBA), when not empty
    std::vector<uint8_t> alpha;  // an alpha texture on unit 0, or on unit 1 with `rgba`
    Rgba colour;                 // every vertex's colour
    float texMin;                // texture coordinates from texMin to 1 across the quad
    bool leftHalf;               // the quad covers the left half only
    std::function<void(CCGLProgram*)> uniforms;
    std::vector<Sample> samples;
};

std::vector<ProgramDraw> programDraws() {
    auto set4 = [](const char* name, float a, float b, float c, float d) {
        return [=](CCGLProgram* p) { p->setUniformLocationWith4f(p->getUniformLocationForName(name), a, b, c, d); };
    };
    return {
        {engine::kCCShader_PositionTexture, kFourColours, {}, {0, 0, 0, 0}, 0, false, nullptr,
         {{kLeft, kBottom, {255, 0, 0, 255}}, {kRight, kBottom, {0, 255, 0, 255}},
          {kLeft, kTop, {0, 0, 255, 255}}, {kRight, kTop, {255, 255, 255, 255}}}},
        {engine::kCCShader_PositionTexture_uColor, kFourColours, {}, {0, 0, 0, 0}, 0, false, set4("u_color", 1, 0.5f, 1, 1),
         {{kLeft, kBottom, {255, 0, 0, 255}}, {kRight, kBottom, {0, 128, 0, 255}},
          {kLeft, kTop, {0, 0, 255, 255}}, {kRight, kTop, {255, 128, 255, 255}}}},
        // Alpha from the texture, colour from the vertices.
        {engine::kCCShader_PositionTextureA8Color, {}, kFourAlphas, {255, 0, 0, 255}, 0, false, nullptr,
         {{kLeft, kBottom, {255, 0, 0, 255}}, {kRight, kBottom, {255, 0, 0, 128}},
          {kLeft, kTop, {255, 0, 0, 64}}, {kRight, kTop, {255, 0, 0, 0}}}},
        // A texel whose alpha equals the threshold is discarded (the surface keeps its clear
        // colour); one just above it is drawn.
        {engine::kCCShader_PositionTextureColorAlphaTest,
         {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 1, 255, 255, 255, 255},
         {},
         {255, 255, 255, 255},
         0,
         false,
         [](CCGLProgram* p) { p->setUniformLocationWith1f(p->getUniformLocationForName("CC_alpha_value"), 0.0f); },
         {{kLeft, kBottom, {255, 0, 0, 255}}, {kRight, kBottom, kClear},
          {kLeft, kTop, {0, 255, 0, 1}}, {kRight, kTop, {255, 255, 255, 255}}}},
        {engine::kCCShader_Position_uColor, {}, {}, {0, 0, 0, 0}, 0, true, [](CCGLProgram* p) {
             p->setUniformLocationWith4f(p->getUniformLocationForName("u_color"), 0, 1, 0, 1);
             p->setUniformLocationWith1f(p->getUniformLocationForName("u_pointSize"), 1.0f);
         },
         {{kLeft, kBottom, {0, 255, 0, 255}}, {kLeft, kTop, {0, 255, 0, 255}},
          {kRight, kBottom, kClear}, {kRight, kTop, kClear}}},
        // The vertex colour is premultiplied; outside the unit circle of the texture
        // coordinates nothing is left.
        {engine::kCCShader_PositionLengthTexureColor, {}, {}, {255, 255, 0, 128}, -1, false, nullptr,
         {{kLeft, kBottom, {128, 128, 0, 128}}, {kRight, kTop, {128, 128, 0, 128}},
          {1, 94, {0, 0, 0, 0}}, {62, 1, {0, 0, 0, 0}}}},
        // The texture's colour with its alpha times the mask's, times the vertex colour.
        {engine::kCCShader_ControlSwitch, kFourColours, kFourAlphas, {255, 255, 255, 255}, 0, false,
         [](CCGLProgram* p) {
             p->setUniformLocationWith1i(p->getUniformLocationForName("u_texture"), 0);
             p->setUniformLocationWith1i(p->getUniformLocationForName("u_mask"), 1);
         },
         {{kLeft, kBottom, {255, 0, 0, 255}}, {kRight, kBottom, {0, 255, 0, 128}},
          {kLeft, kTop, {0, 0, 255, 64}}, {kRight, kTop, {255, 255, 255, 0}}}},
    };
}

// Every attribute slot carries data, each different: a program reading its texture
// coordinates (or colour) from another slot than its own draws another picture.
TEST_F(BuiltinDraw, EveryOtherProgramDrawsItsPicture) {
    for (const ProgramDraw& row : programDraws()) {
        SCOPED_TRACE(row.key);
        CCGLProgram* p = program(row.key);
        ASSERT_NE(p, nullptr);
        const gl::Api& api = gl::api();
        std::vector<GLuint> textures;
        if (!row.rgba.empty()) textures.push_back(makeTexture(0, GL_RGBA, row.rgba));
        if (!row.alpha.empty()) textures.push_back(makeTexture(row.rgba.empty() ? 0 : 1, GL_ALPHA, row.alpha));

        const float right = row.leftHalf ? 0.0f : 1.0f;
        const float lo = row.texMin;
        const float positions[] = {-1, -1, right, -1, -1, 1, right, 1};
        const float texCoords[] = {lo, lo, 1, lo, lo, 1, 1, 1};
        const Rgba c = row.colour;
        const uint8_t colours[] = {c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a};

        api.glClearColor(0, 0, 1, 1);
        api.glClear(GL_COLOR_BUFFER_BIT);
        p->use();
        p->setUniformsForBuiltins();
        if (row.uniforms) row.uniforms(p);
        engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_PosColorTex);
        api.glVertexAttribPointer(engine::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        api.glVertexAttribPointer(engine::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
        api.glVertexAttribPointer(engine::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        engine::ccGLBlendFunc(GL_ONE, GL_ZERO);
        api.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ASSERT_EQ(api.glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        enginetest::Image image = enginetest::readPixels();
        for (const Sample& sample : row.samples) expectPixelNear(image, sample.x, sample.y, sample.expected, 1);
        for (GLuint texture : textures) engine::ccGLDeleteTexture(texture);
    }
}

}  // namespace
