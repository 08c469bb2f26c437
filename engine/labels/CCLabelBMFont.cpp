/*
 * Turns a UTF-8 string into positioned glyph sprites under a batch node, then wraps and aligns
 * them. Text goes from setStringUpdating through setUnicodeString to setDisplayUnits, which hides
 * the old glyphs and has layoutGlyphs place the new ones. wrapAndAlign starts again from
 * m_sInitialString, lets wordWrap put line feeds into the display text m_sString and lets
 * alignLines shift whole lines. Both passes measure the sprites, so layout has to come first. A
 * sprite's tag is its index in m_sString, which ties the children, m_glyphSprites and the text
 * together.
 */
#include "engine/labels/CCLabelBMFont.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/RGBACascade.h"
#include "engine/labels/CCBMFontConfiguration.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"

namespace engine {

namespace {

constexpr Utf16Unit kLineFeed = '\n';

// Null when there is no configuration or its page gave no image name; both callers then put an
// empty texture in its place.
CCTexture2D* pageTexture(CCBMFontConfiguration* configuration) {
    if (configuration == nullptr || configuration->getAtlasName()[0] == '\0') return nullptr;
    return CCTextureCache::sharedTextureCache()->addImage(configuration->getAtlasName());
}

}  // namespace

CCLabelBMFont::CCLabelBMFont() = default;

CCLabelBMFont::~CCLabelBMFont() {
    if (m_pConfiguration != nullptr) m_pConfiguration->release();
}

CCLabelBMFont* CCLabelBMFont::createEmpty() {
    CCLabelBMFont* label = new CCLabelBMFont();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

CCLabelBMFont* CCLabelBMFont::create(const char* text, const char* fntFile) {
    return createWithLayout(text, fntFile, -1, 0, CCPoint(0, 0));
}

CCLabelBMFont* CCLabelBMFont::createWithLayout(const char* text, const char* fntFile, float width, int alignment,
                                               const CCPoint& imageOffset) {
    CCLabelBMFont* label = new CCLabelBMFont();
    if (!label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool CCLabelBMFont::init() { return initWithString(nullptr, nullptr, -1, 0, CCPoint(0, 0)); }

bool CCLabelBMFont::initWithString(const char* text, const char* fntFile, float width, int alignment,
                                   const CCPoint& imageOffset) {
    CCTexture2D* texture = nullptr;
    CCBMFontConfiguration* configuration = nullptr;
    if (fntFile != nullptr) {
        configuration = FNTConfigLoad(fntFile);
        // A label initialised before stays exactly as it was (and drawable).
        if (configuration == nullptr) return false;
        texture = pageTexture(configuration);
    }
    const char* string = text != nullptr ? text : "";
    // A label initialised before gives up its glyph sprites with its old atlas.
    if (getTextureAtlas() != nullptr) {
        removeAllChildrenWithCleanup(true);
        m_glyphSprites.clear();
    }
    RefPtr<CCTexture2D> emptyTexture;
    if (texture == nullptr) {
        emptyTexture = RefPtr<CCTexture2D>::adopt(new CCTexture2D());
        texture = emptyTexture.get();
    }
    if (!CCSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(std::strlen(string)))) return false;
    if (configuration != nullptr) {
        // The new configuration is retained before the old one is released, since the cache may
        // return the very object the label already holds.
        configuration->retain();
        if (m_pConfiguration != nullptr) m_pConfiguration->release();
        m_pConfiguration = configuration;
        m_sFntFile = fntFile;
    }
    // These fields are set before the text goes in, because setStringUpdating lays out, wraps and
    // aligns at once and reads them.
    m_fWidth = width;
    m_pAlignment = alignment;
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = ccWHITE;
    m_bCascadeOpacityEnabled = m_bCascadeColorEnabled = true;
    m_obContentSize = CCSize(0, 0);
    m_bIsOpacityModifyRGB = getTexture()->hasPremultipliedAlpha();
    m_obAnchorPoint = CCPoint(0.5f, 0.5f);
    m_tImageOffset = imageOffset;
    setStringUpdating(string, true);
    return true;
}

void CCLabelBMFont::purgeCachedData() { FNTConfigRemoveCache(); }

CCSprite* CCLabelBMFont::glyphSprite(int tag) const {
    if (tag < 0 || static_cast<size_t>(tag) >= m_glyphSprites.size()) return nullptr;
    CCSprite* sprite = m_glyphSprites[static_cast<size_t>(tag)].get();
    // The vector holds its own reference, so a sprite can outlive its place in the label. Parent
    // and tag are checked to leave out one that was removed or given another tag.
    if (sprite == nullptr || sprite->getParent() != this || sprite->getTag() != tag) return nullptr;
    return sprite;
}

// ---- text ----

void CCLabelBMFont::setString(const char* text) { setStringUpdating(text, true); }

void CCLabelBMFont::setStringUpdating(const char* text, bool needUpdateLabel) {
    const char* string = text != nullptr ? text : "";
    if (needUpdateLabel) m_sInitialStringUTF8 = string;
    std::unique_ptr<Utf16Unit[]> utf16(utf8ToUtf16(string));
    const Utf16Unit empty = 0;
    setUnicodeString(utf16 != nullptr ? utf16.get() : &empty, needUpdateLabel);
}

const char* CCLabelBMFont::getString() { return m_sInitialStringUTF8.c_str(); }

void CCLabelBMFont::setUnicodeString(const Utf16Unit* text, bool needUpdateLabel) {
    setDisplayUnits(utf16ToVector(text), needUpdateLabel);
}

void CCLabelBMFont::setDisplayUnits(std::vector<Utf16Unit> text, bool needUpdateLabel) {
    // m_sInitialString keeps the text without wrapping breaks. wrapAndAlign and wordWrap come back
    // here with the flag false, which preserves that copy and stops the calls from recursing
    // without end.
    if (needUpdateLabel) m_sInitialString = text;
    m_sString = std::move(text);
    // Glyphs are hidden first and layoutGlyphs shows those it uses, so sprites left from a longer
    // text stay out of sight until they are needed again.
    for (const auto& sprite : m_glyphSprites) {
        if (sprite != nullptr && sprite->getParent() == this) sprite->setVisible(false);
    }
    layoutGlyphs();
    if (needUpdateLabel) wrapAndAlign();
}

int CCLabelBMFont::kerningBetween(uint32_t first, uint32_t second) const {
    if (m_pConfiguration == nullptr || !m_pConfiguration->hasKerning()) return 0;
    return m_pConfiguration->kerningAmount(CCBMFontConfiguration::kerningKey(first, second));
}

void CCLabelBMFont::layoutGlyphs() {
    if (m_sString.empty() || m_pConfiguration == nullptr) {
        setContentSize(CCSize(0, 0));
        return;
    }
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    const int commonHeight = m_pConfiguration->getCommonHeight();
    int lines = 1;
    // A line feed as the last unit adds no line: A, line feed, B counts 2 lines, while A, line
    // feed counts 1.
    for (size_t i = 0; i + 1 < m_sString.size(); ++i) {
        if (m_sString[i] == kLineFeed) ++lines;
    }
    const float totalHeight = static_cast<float>(commonHeight) * lines;
    float penX = 0;
    // The pen works in pixels and y grows upwards, so the first line has the highest pen. Three
    // lines of height 20 start at 40, 20 and 0.
    float penY = static_cast<float>(commonHeight) * lines - commonHeight;
    uint32_t previous = 0xFFFF;
    float longestLine = 0;
    const ccBMFontDef* last = nullptr;
    if (m_glyphSprites.size() < m_sString.size()) m_glyphSprites.resize(m_sString.size());
    for (size_t i = 0; i < m_sString.size(); ++i) {
        const Utf16Unit c = m_sString[i];
        // A line feed uses up an index but gets no sprite. wordWrap steps over the resulting gap
        // in the tags with k, and alignLines counts it with lineNumber.
        if (c == kLineFeed) {
            penX = 0;
            penY -= commonHeight;
            continue;
        }
        const ccBMFontDef* definition = m_pConfiguration->glyph(c);
        // A unit the font lacks takes no space, and the next kerning pair is formed with the last
        // glyph that was placed.
        if (definition == nullptr) continue;
        const int kerning = kerningBetween(previous, c);
        CCRect rect = definition->rect;
        // The font's rectangles are in pixels and are divided into points: with s = 2 an origin of
        // 64 becomes 32. The image offset is added after the division, so it is in points.
        rect = CCRect(rect.origin.x / s + m_tImageOffset.x, rect.origin.y / s + m_tImageOffset.y, rect.size.width / s,
                      rect.size.height / s);
        const int tag = static_cast<int>(i);
        CCSprite* sprite = glyphSprite(tag);
        if (sprite != nullptr) {
            sprite->setVisible(true);
        } else {
            sprite = new CCSprite();
            sprite->initWithTexture(getTexture(), rect);
            addChild(sprite, tag, tag);
            // The vector and the child list hold the sprite from here on, so the reference from
            // new is dropped. Colour and opacity are then copied in, because earlier updates
            // reached only the children of that time.
            m_glyphSprites[i] = sprite;
            sprite->release();
            sprite->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
            sprite->updateDisplayedColor(m_tDisplayedColor);
            sprite->updateDisplayedOpacity(m_cDisplayedOpacity);
        }
        sprite->setTextureRect(rect, false, rect.size);
        // The position is the glyph's centre. With s = 1, penX 10, xOffset 1, width 8 and kerning
        // -1, x is 10 + 1 + 4 - 1 = 14, and an advance of 9 then moves the pen to 18. For y, the
        // height in rect is already in points, so s turns it back into pixels.
        const float x = penX + definition->xOffset + definition->rect.size.width * 0.5f + kerning;
        const float y = penY + (commonHeight - definition->yOffset) - rect.size.height * 0.5f * s;
        sprite->setPosition(CCPoint(x / s, y / s));
        penX += definition->xAdvance + kerning;
        previous = c;
        longestLine = std::max(longestLine, penX);
        last = definition;
    }
    float width = longestLine;
    // A last glyph wider than its advance adds the difference: a longest line of 30, with a last
    // advance of 8 and width of 10, gives 32.
    if (last != nullptr && last->xAdvance < last->rect.size.width) width += last->rect.size.width - last->xAdvance;
    if (last == nullptr) width = 0;
    setContentSize(CCSize(width / s, totalHeight / s));
}

// ---- wrapping and alignment ----

void CCLabelBMFont::wrapAndAlign() {
    // Going back to the text as set removes earlier wrapping breaks and alignment shifts, so
    // repeated calls do not add up. A width of 0 or less means no wrapping, and alignment 0 keeps
    // the lines where layout put them.
    setDisplayUnits(m_sInitialString, false);
    if (m_fWidth > 0) wordWrap();
    if (m_pAlignment != 0) alignLines();
}

// Walks the sprites by tag and the text by j, collecting the current word in word and finished
// text in result. Widths come from the layout before wrapping, so line and word starts are kept as
// x edges. With glyphs 10 wide and a wrap width of 50, "aaa bbb" overflows at the second b, whose
// right edge is 60. The break goes before bbb, and the third b is measured from that word's start:
// 70 - 40 = 30.
void CCLabelBMFont::wordWrap() {
    const unsigned int childCount = m_pChildren != nullptr ? m_pChildren->count() : 0;
    const int maxTag = static_cast<int>(m_glyphSprites.size());
    const float scaleX = getScaleX();
    // Edges include scaleX, so the wrap width applies to the label as scaled. With a centred
    // anchor, position 14, width 8 and scale 1 give edges of 10 and 18.
    auto leftEdge = [&](CCSprite* glyph) {
        return glyph->getPositionX() * scaleX -
               glyph->getContentSize().width * scaleX * glyph->getAnchorPoint().x;
    };
    auto rightEdge = [&](CCSprite* glyph) {
        return glyph->getPositionX() * scaleX +
               glyph->getContentSize().width * scaleX * glyph->getAnchorPoint().x;
    };

    const std::vector<Utf16Unit> string = m_sString;
    const size_t length = string.size();
    std::vector<Utf16Unit> word;
    std::vector<Utf16Unit> result;
    unsigned int n = 0;
    int skip = 0;
    size_t j = 0;
    float lineStart = -1, wordStart = -1;
    bool lineStarted = false, wordStarted = false;
    // Whether the current line already holds a glyph: a glyph that starts a line is always
    // placed, so breaking anywhere with a width below one glyph still ends.
    bool lineHasGlyph = false;
    auto trimAndBreak = [&]() {
        utf16TrimTrailingSpaces(word);
        word.push_back(kLineFeed);
        result.insert(result.end(), word.begin(), word.end());
        word.clear();
    };
    while (n < childCount) {
        int k = 0;
        CCSprite* glyph = nullptr;
        while (static_cast<int>(n) + skip + k < maxTag) {
            glyph = glyphSprite(static_cast<int>(n) + skip + k);
            if (glyph != nullptr) break;
            ++k;
        }
        if (glyph == nullptr) break;
        // A hidden sprite, such as one left from a longer text, uses up a child and a tag but no
        // character.
        if (!glyph->isVisible()) {
            skip += k;
            ++n;
            continue;
        }
        if (j >= length) break;
        Utf16Unit c = string[j];
        if (!wordStarted) wordStart = leftEdge(glyph);
        if (!lineStarted) lineStart = wordStart;
        if (c == kLineFeed) {
            trimAndBreak();
            j += static_cast<size_t>(k);
            if (j >= length) break;
            lineStarted = false;
            lineHasGlyph = false;
            c = string[j];
            wordStart = lineStart = -1;
        } else {
            lineStarted = true;
        }
        const bool lineStartedNow = lineStarted;
        if (isUnicodeSpace(c)) {
            word.push_back(c);
            result.insert(result.end(), word.begin(), word.end());
            word.clear();
            wordStarted = false;
            wordStart = -1;
            ++j;
            skip += k;
            ++n;
            lineHasGlyph = true;
            continue;
        }
        if (rightEdge(glyph) - lineStart > m_fWidth) {
            if (m_bLineBreakWithoutSpaces) {
                if (lineHasGlyph) {
                    trimAndBreak();
                    wordStarted = lineStarted = false;
                    wordStart = lineStart = -1;
                    lineHasGlyph = false;
                    // The gap already crossed is added to skip, so the repeated search finds the
                    // same glyph at once.
                    skip += k;
                    continue;  // the same glyph starts the next line
                }
            } else {
                // The break goes before the current word, which stays in word for the next line,
                // while result loses its trailing spaces and gains a line feed. If result is
                // empty, as when the first word alone is too long, no line feed is added and the
                // word runs past the width.
                word.push_back(c);
                if (utf16FindLastNotChar(result, 32) >= 0) {
                    utf16TrimTrailingSpaces(result);
                } else {
                    result.clear();
                }
                if (!result.empty()) result.push_back(kLineFeed);
                ++j;
                lineStart = -1;
                // Within a started line, wordStarted stays set while lineStarted is cleared, so
                // the next glyph measures the new line from wordStart, the left edge of the word
                // just moved down.
                wordStarted = lineStartedNow;
                lineStarted = false;
                lineHasGlyph = true;
                skip += k;
                ++n;
                continue;
            }
        }
        word.push_back(c);
        ++j;
        wordStarted = lineStartedNow;
        lineHasGlyph = true;
        skip += k;
        ++n;
    }
    result.insert(result.end(), word.begin(), word.end());
    setDisplayUnits(std::move(result), false);
}

// Here i counts the characters of finished lines and lineNumber the line feeds passed, so their
// sum is the index of the line's first character. In ab, line feed, cd the second line has i = 2
// and lineNumber = 1, and its c has tag 3.
void CCLabelBMFont::alignLines() {
    const size_t length = m_sString.size();
    int i = 0;
    int lineNumber = 0;
    int n = 0;  // characters of the current line
    const float labelWidth = getContentSize().width;
    for (size_t position = 0; position <= length; ++position) {
        // The zero one past the end closes the last line, which needs no line feed of its own.
        const Utf16Unit c = position < length ? m_sString[position] : 0;
        if (c != 0 && c != kLineFeed) {
            ++n;
            continue;
        }
        if (n == 0) {
            ++lineNumber;
            continue;
        }
        // The rightmost shown glyph of the line measures it (its last character may have
        // no glyph); a line without one stays where it is.
        CCSprite* lastGlyph = nullptr;
        for (int m = n - 1; m >= 0 && lastGlyph == nullptr; --m) {
            CCSprite* glyph = glyphSprite(i + m + lineNumber);
            if (glyph != nullptr && glyph->isVisible()) lastGlyph = glyph;
        }
        if (lastGlyph != nullptr) {
            // Layout starts lines at 0, so this right edge is the line's width. In a label 100
            // wide, a line of 60 moves by 20 when centred and by 40 when right aligned. The shift
            // adds to current positions, so a second run without a new layout would move the
            // centred line by 10 more.
            const float lineWidth = lastGlyph->getPositionX() + lastGlyph->getContentSize().width * 0.5f;
            float shift = 0;
            if (m_pAlignment == 1) {
                shift = labelWidth * 0.5f - lineWidth * 0.5f;
            } else if (m_pAlignment == 2) {
                shift = labelWidth - lineWidth;
            }
            if (shift != 0) {
                for (int m = 0; m < n; ++m) {
                    CCSprite* glyph = glyphSprite(i + lineNumber + m);
                    if (glyph != nullptr) glyph->setPositionX(glyph->getPositionX() + shift);
                }
            }
        }
        i += n;
        ++lineNumber;
        n = 0;
    }
}

void CCLabelBMFont::setTextAlignment(int alignment) {
    m_pAlignment = alignment;
    wrapAndAlign();
}

void CCLabelBMFont::setWrapWidth(float width) {
    m_fWidth = width;
    wrapAndAlign();
}

void CCLabelBMFont::setBreakAnywhere(bool breakAnywhere) {
    m_bLineBreakWithoutSpaces = breakAnywhere;
    wrapAndAlign();
}

void CCLabelBMFont::setScaleX(float scaleX) {
    // The new scale has to be stored first, because wordWrap reads it through getScaleX.
    CCSpriteBatchNode::setScaleX(scaleX);
    wrapAndAlign();
}

void CCLabelBMFont::setScaleY(float scaleY) {
    CCSpriteBatchNode::setScaleY(scaleY);
    wrapAndAlign();
}

void CCLabelBMFont::setScale(float scale) {
    CCSpriteBatchNode::setScale(scale);
    wrapAndAlign();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint& point) {
    if (point.x == m_obAnchorPoint.x && point.y == m_obAnchorPoint.y) return;
    CCSpriteBatchNode::setAnchorPoint(point);
    wrapAndAlign();
}

void CCLabelBMFont::setFntFile(const char* fntFile) {
    if (fntFile == nullptr || m_sFntFile == fntFile) return;
    CCBMFontConfiguration* configuration = FNTConfigLoad(fntFile);
    // A font that cannot be loaded keeps the old font, name and texture.
    if (configuration == nullptr) return;
    m_sFntFile = fntFile;
    configuration->retain();
    if (m_pConfiguration != nullptr) m_pConfiguration->release();
    m_pConfiguration = configuration;
    CCTexture2D* texture = pageTexture(configuration);
    if (texture != nullptr) {
        setTexture(texture);
    } else {
        CCTexture2D* empty = new CCTexture2D();
        setTexture(empty);
        empty->release();
    }
    // Only the display text is laid out again, so breaks from earlier wrapping stay, and alignment
    // shifts are gone until wrapAndAlign next runs.
    layoutGlyphs();
}

// ---- colour ----

bool CCLabelBMFont::isOpacityModifyRGB() { return m_bIsOpacityModifyRGB; }

void CCLabelBMFont::setOpacityModifyRGB(bool value) {
    m_bIsOpacityModifyRGB = value;
    if (m_pChildren == nullptr) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        // Children without the colour protocol are skipped; glyph sprites made later take the flag
        // in layoutGlyphs.
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pChildren->objectAtIndex(i))) rgba->setOpacityModifyRGB(value);
    }
}

uint8_t CCLabelBMFont::getOpacity() { return m_cRealOpacity; }
uint8_t CCLabelBMFont::getDisplayedOpacity() { return m_cDisplayedOpacity; }

void CCLabelBMFont::setOpacity(uint8_t opacity) {
    // Displayed and real opacity start out equal. With cascading on, the parent's opacity is then
    // worked in and the result passed to the children; with it off, the children are not touched.
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled) updateDisplayedOpacity(cascadedParentOpacity(m_pParent));
}

void CCLabelBMFont::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The result is derived from the real value and not from the last displayed one, so repeated
    // parent updates do not build up.
    m_cDisplayedOpacity = modulateRGBA(m_cRealOpacity, parentOpacity);
    cascadeOpacityToChildren(m_pChildren, m_cDisplayedOpacity);
}

bool CCLabelBMFont::isCascadeOpacityEnabled() { return false; }
void CCLabelBMFont::setCascadeOpacityEnabled(bool enabled) { m_bCascadeOpacityEnabled = enabled; }

const ccColor3B& CCLabelBMFont::getColor() { return m_tRealColor; }
const ccColor3B& CCLabelBMFont::getDisplayedColor() { return m_tDisplayedColor; }

void CCLabelBMFont::setColor(const ccColor3B& color) {
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled) updateDisplayedColor(cascadedParentColor(m_pParent));
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor) {
    // m_tRealColor is left alone here, so getColor answers the colour as set, whatever the
    // parent's colour.
    m_tDisplayedColor = modulateRGBA(m_tRealColor, parentColor);
    cascadeColorToChildren(m_pChildren, m_tDisplayedColor);
}

bool CCLabelBMFont::isCascadeColorEnabled() { return false; }
void CCLabelBMFont::setCascadeColorEnabled(bool enabled) { m_bCascadeColorEnabled = enabled; }

}  // namespace engine
