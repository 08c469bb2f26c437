#pragma once
// Small value types shared by the engine: byte and float colours, texture coordinates, the
// vertex and quad layout every textured drawing node hands to GL, the blend pair and the font
// definition of rendered text.
#include <cstdint>
#include <string>

#include "engine/math/CCGeometry.h"
#include "engine/platform/GL.h"

namespace engine {

// An RGB colour, one byte per channel.
struct ccColor3B {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

constexpr ccColor3B ccc3(uint8_t r, uint8_t g, uint8_t b) { return ccColor3B{r, g, b}; }

constexpr bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

inline constexpr ccColor3B ccWHITE{255, 255, 255};
inline constexpr ccColor3B ccBLACK{0, 0, 0};

// An RGBA colour, one byte per channel: the colour of a vertex.
struct ccColor4B {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

constexpr ccColor4B ccc4(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return ccColor4B{r, g, b, a}; }

constexpr bool ccc4BEqual(const ccColor4B& x, const ccColor4B& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// An RGBA colour, one float (0..1) per channel: clear colours and drawing colours.
struct ccColor4F {
    GLfloat r;
    GLfloat g;
    GLfloat b;
    GLfloat a;
};

constexpr ccColor4F ccc4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { return ccColor4F{r, g, b, a}; }

// Byte colours map 255 to 1.0.
constexpr ccColor4F ccc4FFromccc3B(const ccColor3B& c) {
    return ccColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}
constexpr ccColor4F ccc4FFromccc4B(const ccColor4B& c) {
    return ccColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

constexpr bool ccc4FEqual(const ccColor4F& x, const ccColor4F& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// A 2D and a 3D position of a vertex, in points.
struct ccVertex2F {
    GLfloat x;
    GLfloat y;
};

struct ccVertex3F {
    GLfloat x;
    GLfloat y;
    GLfloat z;
};

// Texture coordinates: u across, v down the texture's rows, 0..1 over the pixels in use.
struct ccTex2F {
    GLfloat u;
    GLfloat v;
};

// One vertex of a textured quad, in the layout the GL attribute pointers read: position
// (attribute 0), colour (attribute 1, normalised bytes), texture coordinates (attribute 2).
struct ccSpriteVertex {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

// A 2D vertex of the draw node and the progress timer: position, colour, texture
// coordinates (the draw node carries its edge normal there).  20 bytes.
struct ccV2F_C4B_T2F {
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
static_assert(sizeof(ccV2F_C4B_T2F) == 20, "a 2D vertex is 20 bytes");

// A textured quad: four vertices in the order top-left, bottom-left, top-right,
// bottom-right.  Sprites, texture atlases, batch nodes and labels store and upload quads in
// exactly this form, so the sizes are part of the contract.
struct ccSpriteQuad {
    ccSpriteVertex tl;
    ccSpriteVertex bl;
    ccSpriteVertex tr;
    ccSpriteVertex br;
};

static_assert(sizeof(ccSpriteVertex) == 24, "a sprite vertex is 24 bytes");
static_assert(sizeof(ccSpriteQuad) == 96, "a sprite quad is 96 bytes");

// The source and destination factors of glBlendFunc.
struct _ccBlendFunc {
    GLenum src;
    GLenum dst;
};
typedef _ccBlendFunc ccBlendFunc;

// The pair for textures whose colour is premultiplied by alpha, and the pair for straight
// alpha.  A texture with premultiplied alpha is drawn with the first.
inline constexpr _ccBlendFunc kCCBlendFuncPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr _ccBlendFunc kCCBlendFuncAlphaNonPremultiplied{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// Blending off (the state cache disables GL_BLEND for this pair).
inline constexpr _ccBlendFunc kCCBlendFuncDisable{GL_ONE, GL_ZERO};

constexpr bool ccBlendFuncEqual(const _ccBlendFunc& x, const _ccBlendFunc& y) {
    return x.src == y.src && x.dst == y.dst;
}

// How a text is to be rendered: handed by the texture's text initialisation to the platform
// text renderer.  Sizes in pixels.  Shadow blur and opacity and the stroke colour and size
// are read only when their switch is on; they start at 0 so that copies are always defined.
struct _ccFontDefinition {
    std::string m_fontName;
    int m_fontSize;
    int m_alignment;      // horizontal: 0 left, 1 centre, 2 right
    int m_vertAlignment;  // 0 top, 1 centre, 2 bottom
    CCSize m_dimensions;
    ccColor3B m_fontFillColor;
    bool m_shadowEnabled;
    CCSize m_shadowOffset;
    float m_shadowBlur;
    float m_shadowOpacity;
    bool m_strokeEnabled;
    ccColor3B m_strokeColor;
    float m_strokeSize;

    _ccFontDefinition()
        : m_fontName(""),
          m_fontSize(0),
          m_alignment(1),
          m_vertAlignment(0),
          m_dimensions(0, 0),
          m_fontFillColor{255, 255, 255},
          m_shadowEnabled(false),
          m_shadowOffset(0, 0),
          m_shadowBlur(0),
          m_shadowOpacity(0),
          m_strokeEnabled(false),
          m_strokeColor{0, 0, 0},
          m_strokeSize(0) {}
};

}  // namespace engine
