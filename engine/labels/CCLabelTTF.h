#pragma once
// A label drawn with a system font: the text, font, size, box, alignment, fill colour,
// stroke and shadow are rendered into a new texture whenever one of them changes, and the
// label draws that texture as a sprite.
//
// Two colours: getColor/setColor (also through the colour protocol) are the text fill
// colour, rendered into the texture; getSpriteColor/setSpriteColor are the sprite's tint of
// the drawn quad.  Label texts are drawn, never used as a format.
#include <string>

#include "engine/sprites/CCSprite.h"

namespace engine {

// Horizontal: 0 left, 1 centre, 2 right.  Vertical: 0 top, 1 centre, 2 bottom.
enum CCTextAlignment { kCCTextAlignmentLeft = 0, kCCTextAlignmentCenter = 1, kCCTextAlignmentRight = 2 };
enum CCVerticalTextAlignment {
    kCCVerticalTextAlignmentTop = 0,
    kCCVerticalTextAlignmentCenter = 1,
    kCCVerticalTextAlignmentBottom = 2
};

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    CCLabelTTF();
    ~CCLabelTTF() override;

    // Left, top, no box.
    static CCLabelTTF* createEmpty();
    // Centred (while initWithString aligns left).
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static CCLabelTTF* createWithDimensions(const char* string, const char* fontName, float fontSize,
                                            const CCSize& dimensions, int hAlignment);
    static CCLabelTTF* createWithAlignments(const char* string, const char* fontName, float fontSize,
                                            const CCSize& dimensions, int hAlignment, int vAlignment);

    // "" in "Helvetica" 12.
    bool init() override;
    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithStringAndDimensions(const char* string, const char* fontName, float fontSize,
                                     const CCSize& dimensions, int hAlignment);
    bool initWithStringAndAlignments(const char* string, const char* fontName, float fontSize,
                                     const CCSize& dimensions, int hAlignment, int vAlignment);

    // The text fill colour.
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    // The sprite's tint.
    virtual const ccColor3B& getSpriteColor();
    virtual void setSpriteColor(const ccColor3B& color);

    // Truncated to an integer.
    virtual int getStrokeSize();
    virtual const ccColor3B& getStrokeColor();
    // Stores only: the next rendering uses it.
    virtual void setStrokeColor(const ccColor3B& color);
    // Truncated to an integer.
    virtual int getShadowOpacity();
    virtual const CCSize& getShadowOffset();
    virtual void setShadowOffset(const CCSize& offset);
    virtual float getShadowBlur();
    virtual void setShadowBlur(float blur);

    // Renders again unless the bytes equal the current string (an empty string renders too).
    void setString(const char* label) override;
    const char* getString() override;

    // Each stores and, while the string is not empty, renders again; nothing when unchanged.
    void setFontName(const char* fontName);
    const char* getFontName() const { return m_pFontName.c_str(); }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fFontSize; }
    void setDimensions(const CCSize& dimensions);
    const CCSize& getDimensions() const { return m_tDimensions; }
    void setHorizontalAlignment(int alignment);
    int getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(int alignment);
    int getVerticalAlignment() const { return m_vAlignment; }

    // Renders (when `update`) only when something changed, turning the effect on included.
    void enableShadow(const CCSize& offset, float opacity, float blur, bool update = true);
    void disableShadow(bool update = true);
    void enableStroke(const ccColor3B& color, float size, bool update = true);
    void disableStroke(bool update = true);
    void setTextFillColor(const ccColor3B& color, bool update = true);
    bool isShadowEnabled() const { return m_shadowEnabled; }
    bool isStrokeEnabled() const { return m_strokeEnabled; }

    // The definition handed to the renderer, in pixels (sizes × the content scale factor;
    // shadow blur and opacity as stored).
    _ccFontDefinition buildFontDefinition();

    // The sizes a label keeps: a font size of 0 (nothing is drawn; the platform editor's labels
    // start there) or from 1 to 1024 points, and an outline from 0 to 64 points.  A size given
    // outside is clamped into its range, and one that is not a number takes the smallest.
    static constexpr float kMinFontSize = 1;
    static constexpr float kMaxFontSize = 1024;
    static constexpr float kMaxStrokeSize = 64;
    static float clampFontSize(float size);
    static float clampStrokeSize(float size);

protected:
    // A new texture from the shown string and the font definition; the texture's answer is
    // not looked at (a refused rendering leaves an empty texture and a zero size).  Every
    // change of the text or its look comes here, so a label that draws its text another way
    // overrides it.
    virtual void renderTextTexture();
    // The text shown and, when set, a fill colour used instead of the label's own (the text
    // field's placeholder).  Renders when either differs from what is shown.
    void showText(const std::string& text, const ccColor3B* fillOverride);

    CCSize m_tDimensions;
    int m_hAlignment = kCCTextAlignmentCenter;
    int m_vAlignment = kCCVerticalTextAlignmentTop;
    std::string m_pFontName;
    float m_fFontSize = 0;
    std::string m_string;
    bool m_shadowEnabled = false;
    CCSize m_shadowOffset;
    float m_shadowOpacity = 0;
    float m_shadowBlur = 0;
    bool m_strokeEnabled = false;
    ccColor3B m_strokeColor{0, 0, 0};
    float m_strokeSize = 0;
    ccColor3B m_textFillColor{255, 255, 255};
    bool m_hasFillOverride = false;
    ccColor3B m_fillOverride{0, 0, 0};
};

}  // namespace engine
