/*
 * Renders a string with its font, box, alignment, stroke and shadow into a texture that the sprite
 * base draws. The factories share one helper and pass the label to an init method that stores the
 * look and ends in setString. The text, font and layout setters compare, store and call
 * renderTextTexture, which gathers the fields through buildFontDefinition. The plain stroke
 * colour, shadow offset and shadow blur setters, and calls with `update` false, only store, so
 * their values appear at the next rendering.
 */
#include "engine/labels/CCLabelTTF.h"

#include "engine/base/CCDirector.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/support/Saturate.h"
#include "engine/textures/CCTexture2D.h"

namespace engine {

namespace {

bool sameColor(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Builds the label in two steps, since a constructor cannot answer false: when the init callable
// fails, the label, which nobody else holds yet, is deleted. On success it is autoreleased, so a
// caller that keeps it must retain it or add it to a parent.
template <typename Init>
CCLabelTTF* make(Init init) {
    CCLabelTTF* label = new CCLabelTTF();
    if (!init(label)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

}  // namespace

CCLabelTTF::CCLabelTTF() = default;
CCLabelTTF::~CCLabelTTF() = default;

float CCLabelTTF::clampFontSize(float size) {
    if (size == 0) return 0;
    // Written as a negated test because `size < kMinFontSize` is false for NaN and would let it
    // through. So -5, 0.4 and NaN become 1, and 2000 becomes 1024 below; 0 has already returned.
    if (!(size >= kMinFontSize)) return kMinFontSize;  // NaN too
    return size > kMaxFontSize ? kMaxFontSize : size;
}

float CCLabelTTF::clampStrokeSize(float size) {
    if (!(size >= 0)) return 0;  // NaN too
    return size > kMaxStrokeSize ? kMaxStrokeSize : size;
}

CCLabelTTF* CCLabelTTF::createEmpty() {
    return make([](CCLabelTTF* l) { return l->init(); });
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize) {
    return createWithAlignments(string, fontName, fontSize, CCSize(0, 0), kCCTextAlignmentCenter,
                                kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::createWithDimensions(const char* string, const char* fontName, float fontSize,
                                             const CCSize& dimensions, int hAlignment) {
    return createWithAlignments(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::createWithAlignments(const char* string, const char* fontName, float fontSize,
                                             const CCSize& dimensions, int hAlignment, int vAlignment) {
    return make([&](CCLabelTTF* l) {
        return l->initWithStringAndAlignments(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool CCLabelTTF::init() { return initWithString("", "Helvetica", 12); }

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize) {
    return initWithStringAndAlignments(string, fontName, fontSize, CCSize(0, 0), kCCTextAlignmentLeft,
                                       kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithStringAndDimensions(const char* string, const char* fontName, float fontSize,
                                             const CCSize& dimensions, int hAlignment) {
    return initWithStringAndAlignments(string, fontName, fontSize, dimensions, hAlignment,
                                       kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithStringAndAlignments(const char* string, const char* fontName, float fontSize,
                                             const CCSize& dimensions, int hAlignment, int vAlignment) {
    if (!CCSprite::init()) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_pFontName = fontName != nullptr ? fontName : "";
    m_fFontSize = clampFontSize(fontSize);
    // Comes last because it renders from the fields stored above. A new label already holds an
    // empty string, so a null or empty text returns early and no texture is made at this point.
    setString(string);
    return true;
}

const ccColor3B& CCLabelTTF::getColor() { return m_textFillColor; }
void CCLabelTTF::setColor(const ccColor3B& color) { setTextFillColor(color, true); }
const ccColor3B& CCLabelTTF::getSpriteColor() { return _realColor; }
// The qualified call reaches the sprite's tint; an unqualified setColor would change the fill
// colour and render the text again.
void CCLabelTTF::setSpriteColor(const ccColor3B& color) { CCSprite::setColor(color); }

int CCLabelTTF::getStrokeSize() { return static_cast<int>(m_strokeSize); }  // 0 to 64
const ccColor3B& CCLabelTTF::getStrokeColor() { return m_strokeColor; }
void CCLabelTTF::setStrokeColor(const ccColor3B& color) { m_strokeColor = color; }
// The opacity is stored as given (a scene file may give any float).
int CCLabelTTF::getShadowOpacity() { return truncToInt(m_shadowOpacity); }
const CCSize& CCLabelTTF::getShadowOffset() { return m_shadowOffset; }
void CCLabelTTF::setShadowOffset(const CCSize& offset) { m_shadowOffset = offset; }
float CCLabelTTF::getShadowBlur() { return m_shadowBlur; }
void CCLabelTTF::setShadowBlur(float blur) { m_shadowBlur = blur; }

// Renders for an empty text too, as the previous text would otherwise stay on screen. A fill
// override set by showText is not cleared here, so it colours the new text as well.
void CCLabelTTF::setString(const char* label) {
    const char* text = label != nullptr ? label : "";
    if (m_string == text) return;
    m_string = text;
    renderTextTexture();
}

const char* CCLabelTTF::getString() { return m_string.c_str(); }

void CCLabelTTF::setFontName(const char* fontName) {
    const char* name = fontName != nullptr ? fontName : "";
    if (m_pFontName == name) return;
    m_pFontName = name;
    if (!m_string.empty()) renderTextTexture();
}

void CCLabelTTF::setFontSize(float fontSize) {
    // Clamped before the comparison, so a label at 1024 that is given 3000 sees no change and does
    // not render again.
    fontSize = clampFontSize(fontSize);
    if (m_fFontSize == fontSize) return;
    m_fFontSize = fontSize;
    if (!m_string.empty()) renderTextTexture();
}

void CCLabelTTF::setDimensions(const CCSize& dimensions) {
    if (dimensions.width == m_tDimensions.width && dimensions.height == m_tDimensions.height) return;
    m_tDimensions = dimensions;
    if (!m_string.empty()) renderTextTexture();
}

void CCLabelTTF::setHorizontalAlignment(int alignment) {
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    if (!m_string.empty()) renderTextTexture();
}

void CCLabelTTF::setVerticalAlignment(int alignment) {
    if (alignment == m_vAlignment) return;
    m_vAlignment = alignment;
    if (!m_string.empty()) renderTextTexture();
}

void CCLabelTTF::enableShadow(const CCSize& offset, float opacity, float blur, bool update) {
    bool changed = false;
    if (!m_shadowEnabled) {
        m_shadowEnabled = true;
        changed = true;
    }
    if (offset.width != m_shadowOffset.width || offset.height != m_shadowOffset.height) {
        m_shadowOffset = offset;
        changed = true;
    }
    if (opacity != m_shadowOpacity) {
        m_shadowOpacity = opacity;
        changed = true;
    }
    if (blur != m_shadowBlur) {
        m_shadowBlur = blur;
        changed = true;
    }
    // Several changes lead to one rendering. A call with `update` false uses up the difference:
    // repeating the same values with `update` true finds nothing changed and does not render. In a
    // batch, the last call that changes something should be the one that updates.
    if (changed && update) renderTextTexture();
}

void CCLabelTTF::disableShadow(bool update) {
    if (!m_shadowEnabled) return;
    m_shadowEnabled = false;
    if (update) renderTextTexture();
}

void CCLabelTTF::enableStroke(const ccColor3B& color, float size, bool update) {
    // Clamping first makes the test below compare what would be stored: 100 becomes 64, so a
    // second call with 100 changes nothing, and NaN becomes 0 instead of differing from itself
    // each time.
    size = clampStrokeSize(size);
    bool changed = false;
    if (!m_strokeEnabled) {
        m_strokeEnabled = true;
        changed = true;
    }
    if (!sameColor(color, m_strokeColor)) {
        m_strokeColor = color;
        changed = true;
    }
    if (size != m_strokeSize) {
        m_strokeSize = size;
        changed = true;
    }
    if (changed && update) renderTextTexture();
}

void CCLabelTTF::disableStroke(bool update) {
    if (!m_strokeEnabled) return;
    m_strokeEnabled = false;
    if (update) renderTextTexture();
}

void CCLabelTTF::setTextFillColor(const ccColor3B& color, bool update) {
    if (sameColor(color, m_textFillColor)) return;
    m_textFillColor = color;
    if (update) renderTextTexture();
}

_ccFontDefinition CCLabelTTF::buildFontDefinition() {
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    _ccFontDefinition definition;
    // The size is within its range, but the scale factor is any float the program set, and a
    // plain conversion of an out-of-range float is undefined: this one saturates.
    definition.m_fontSize = truncToInt(m_fFontSize * scale);
    definition.m_fontName = m_pFontName;
    definition.m_alignment = m_hAlignment;
    definition.m_vertAlignment = m_vAlignment;
    // Lengths are scaled like the font size: at a scale of 2, a 100 by 50 box becomes 200 by 100
    // and a 12 point font 24. Effects that are off leave their fields as the definition was
    // constructed.
    definition.m_dimensions = CCSize(m_tDimensions.width * scale, m_tDimensions.height * scale);
    if (m_strokeEnabled) {
        definition.m_strokeEnabled = true;
        definition.m_strokeColor = m_strokeColor;
        definition.m_strokeSize = m_strokeSize * scale;
    }
    if (m_shadowEnabled) {
        definition.m_shadowEnabled = true;
        definition.m_shadowBlur = m_shadowBlur;
        definition.m_shadowOpacity = m_shadowOpacity;
        definition.m_shadowOffset = CCSize(m_shadowOffset.width * scale, m_shadowOffset.height * scale);
    }
    definition.m_fontFillColor = m_hasFillOverride ? m_fillOverride : m_textFillColor;
    return definition;
}

void CCLabelTTF::renderTextTexture() {
    CCTexture2D* texture = new CCTexture2D();
    _ccFontDefinition definition = buildFontDefinition();
    texture->initWithString(m_string.c_str(), &definition);
    // The sprite must take the texture before the creator's reference is dropped below; reading
    // the size after that release relies on the reference the sprite holds.
    setTexture(texture);
    texture->release();
    const CCSize size = texture->getContentSize();
    setTextureRect(CCRect(0, 0, size.width, size.height));
}

void CCLabelTTF::showText(const std::string& text, const ccColor3B* fillOverride) {
    // The first test catches an override appearing or going away, the second a different colour
    // while one is given. Going from a placeholder to the same text with a null pointer gives
    // false != true, so it renders even though the text is equal.
    const bool overrideChanged = (fillOverride != nullptr) != m_hasFillOverride ||
                                 (fillOverride != nullptr && !sameColor(*fillOverride, m_fillOverride));
    if (text == m_string && !overrideChanged) return;
    m_string = text;
    m_hasFillOverride = fillOverride != nullptr;
    if (fillOverride != nullptr) m_fillOverride = *fillOverride;
    renderTextTexture();
}

}  // namespace engine
