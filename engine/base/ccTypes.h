#pragma once
// Small value types shared by the engine: byte colours and the font definition of rendered
// text.
#include <cstdint>
#include <string>

#include "engine/math/CCGeometry.h"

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
