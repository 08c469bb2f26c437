/*
 * Draws a string as a row of equal cells cut from a character-map texture, one quad per byte. The
 * factories and initWithString all end in initWithStringAndTexture, which sets up the atlas node
 * and then hands the text to setString. setString makes room in the texture atlas, stores the text
 * and calls updateAtlasValues, which rewrites the quads from m_sString. Item sizes are in points
 * and texture sizes in pixels, so the content scale factor is applied to the texture coordinates
 * only.
 */
#include "engine/labels/CCLabelAtlas.h"

#include "engine/base/CCDirector.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"

namespace engine {

namespace {

// Settles the reference that new gave the label: a successful label goes to the autorelease pool
// and a failed one is released here, so the factories' callers own neither.
CCLabelAtlas* finish(CCLabelAtlas* label, bool ok) {
    if (ok) {
        label->autorelease();
        return label;
    }
    label->release();
    return nullptr;
}

}  // namespace

CCLabelAtlas* CCLabelAtlas::create(const char* text, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
    CCLabelAtlas* label = new CCLabelAtlas();
    return finish(label, label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap));
}

CCLabelAtlas* CCLabelAtlas::createWithTexture(const char* text, CCTexture2D* texture, unsigned int itemWidth,
                                              unsigned int itemHeight, unsigned int startCharMap) {
    CCLabelAtlas* label = new CCLabelAtlas();
    return finish(label, label->initWithStringAndTexture(text, texture, itemWidth, itemHeight, startCharMap));
}

bool CCLabelAtlas::initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    // A null file name becomes a null texture, which the atlas node then refuses.
    CCTexture2D* texture =
        charMapFile != nullptr ? CCTextureCache::sharedTextureCache()->addImage(charMapFile) : nullptr;
    return initWithStringAndTexture(text, texture, itemWidth, itemHeight, startCharMap);
}

bool CCLabelAtlas::initWithStringAndTexture(const char* text, CCTexture2D* texture, unsigned int itemWidth,
                                            unsigned int itemHeight, unsigned int startCharMap) {
    const std::string initial = text != nullptr ? text : "";
    if (!CCAtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(initial.size()))) {
        return false;
    }
    // The map start must be in place before setString, because updateAtlasValues subtracts it from
    // each byte.
    m_uMapStartChar = static_cast<int>(startCharMap);
    setString(initial.c_str());
    return true;
}

void CCLabelAtlas::updateAtlasValues() {
    if (m_pTextureAtlas == nullptr) return;
    const unsigned int n = static_cast<unsigned int>(m_sString.size());
    CCTexture2D* texture = m_pTextureAtlas->getTexture();
    // Writing n quads needs that much capacity, and m_uItemsPerRow is a divisor below, so either
    // shortfall leaves the quads as they are.
    if (texture == nullptr || m_uItemsPerRow == 0 || n > m_pTextureAtlas->getCapacity()) return;
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    CCDirector* director = CCDirector::existingDirector();
    const float s = m_bIgnoreContentScaleFactor || director == nullptr ? 1.0f : director->getContentScaleFactor();
    const float itemWidthInPixels = static_cast<float>(m_uItemWidth) * s;
    const float itemHeightInPixels = static_cast<float>(m_uItemHeight) * s;
    const float itemWidth = static_cast<float>(m_uItemWidth);
    const float itemHeight = static_cast<float>(m_uItemHeight);
    const ccColor4B colour{_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};

    ccSpriteQuad* quads = m_pTextureAtlas->getQuads();
    for (unsigned int i = 0; i < n; ++i) {
        // The byte is read as unsigned and the distance wraps to 0..255. With a map start of 48
        // and 4 items per row, byte 55 gives cell 7, so column 3 and row 1; byte 32 gives -16,
        // which wraps to 240.
        const unsigned int a = static_cast<unsigned int>(
            (static_cast<int>(static_cast<unsigned char>(m_sString[i])) - m_uMapStartChar) & 0xff);
        const unsigned int column = a % m_uItemsPerRow;
        const unsigned int row = a / m_uItemsPerRow;
        float left = 0, right = 0, top = 0, bottom = 0;
        if (textureWide > 0 && textureHigh > 0) {
            left = itemWidthInPixels * static_cast<float>(column) / textureWide;
            right = left + itemWidthInPixels / textureWide;
            top = itemHeightInPixels * static_cast<float>(row) / textureHigh;
            bottom = top + itemHeightInPixels / textureHigh;
        }
        ccSpriteQuad& quad = quads[i];
        const float x1 = static_cast<float>(i) * itemWidth;
        const float x2 = static_cast<float>(i + 1) * itemWidth;
        quad.tl = ccSpriteVertex{ccVertex3F{x1, itemHeight, 0}, colour, ccTex2F{left, top}};
        quad.bl = ccSpriteVertex{ccVertex3F{x1, 0, 0}, colour, ccTex2F{left, bottom}};
        quad.tr = ccSpriteVertex{ccVertex3F{x2, itemHeight, 0}, colour, ccTex2F{right, top}};
        quad.br = ccSpriteVertex{ccVertex3F{x2, 0, 0}, colour, ccTex2F{right, bottom}};
    }
    if (n > 0) {
        m_pTextureAtlas->setDirty(true);
        // The total only grows here: going from 5 characters to 3 leaves it at 5, so setString
        // records the exact length in m_uQuadsToDraw.
        const unsigned int total = m_pTextureAtlas->getTotalQuads();
        if (n > total) m_pTextureAtlas->increaseTotalQuadsWith(n - total);
    }
}

void CCLabelAtlas::setString(const char* label) {
    const std::string text = label != nullptr ? label : "";
    const unsigned int length = static_cast<unsigned int>(text.size());
    // Room is made before the text is stored, so a failed resize keeps the old text, quads and
    // size together.
    if (m_pTextureAtlas != nullptr && length > m_pTextureAtlas->getTotalQuads()) {
        if (!m_pTextureAtlas->resizeCapacity(length)) return;
    }
    m_sString = text;
    updateAtlasValues();
    setContentSize(CCSize(static_cast<float>(length) * static_cast<float>(m_uItemWidth),
                          static_cast<float>(m_uItemHeight)));
    m_uQuadsToDraw = length;
}

const char* CCLabelAtlas::getString() { return m_sString.c_str(); }

}  // namespace engine
