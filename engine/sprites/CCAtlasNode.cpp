/*
 * Draws the quads of a texture atlas in one call, tinted by a single colour uniform.
 * Initialisation builds the atlas, takes the blend pair and colour rule from its texture, works
 * out how many whole tiles fit and fetches the shader program. When the colour rule is on, the
 * colour kept in the base class is already multiplied by the opacity and the unscaled one is kept
 * beside it, so the colour and opacity setters have to work together.
 */
#include "engine/sprites/CCAtlasNode.h"

#include "engine/base/CCDirector.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/support/CCAssert.h"
#include "engine/textures/CCTexture2D.h"

namespace engine {

CCAtlasNode::CCAtlasNode() = default;

CCAtlasNode::~CCAtlasNode() {
    if (m_pTextureAtlas != nullptr) m_pTextureAtlas->release();
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender) {
    CC_REFUSE_IF_RET(texture == nullptr, "CCAtlasNode: no texture", false);
    CC_REFUSE_IF_RET(tileWidth == 0 || tileHeight == 0, "CCAtlasNode: item size 0", false);
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    m_tColorUnmodified = ccWHITE;
    m_bIsOpacityModifyRGB = true;
    // Set before updateBlendFunc runs, since that replaces the pair only for a texture without
    // premultiplied alpha.
    m_tBlendFunc = kCCBlendFuncPremultiplied;

    CCTextureAtlas* atlas = new CCTextureAtlas();
    if (!atlas->initWithTexture(texture, itemsToRender)) {
        atlas->release();
        return false;
    }
    setTextureAtlas(atlas);
    // The setter retained the atlas, so this drops the reference from new and leaves the node as
    // its owner.
    atlas->release();

    // Both calls read the texture through the atlas, and the tile count also needs the item size,
    // so they come after those are set.
    updateBlendFunc();
    calculateMaxItems();
    // A texture narrower or lower than one item would give 0 tiles and a division by zero
    // in every tile lookup.
    const bool holdsNoItem = m_uItemsPerRow == 0 || m_uItemsPerColumn == 0;
    // The atlas is dropped before the refusal returns, so a node that failed here draws nothing.
    if (holdsNoItem) setTextureAtlas(nullptr);
    CC_REFUSE_IF_RET(holdsNoItem, "CCAtlasNode: the texture holds no whole item", false);
    m_uQuadsToDraw = itemsToRender;

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
    m_nUniformColor = m_pShaderProgram != nullptr ? m_pShaderProgram->getUniformLocationForName("u_color") : -1;
    return true;
}

void CCAtlasNode::calculateMaxItems() {
    CCTexture2D* texture = m_pTextureAtlas != nullptr ? m_pTextureAtlas->getTexture() : nullptr;
    // Cleared first, so an early return leaves a grid of 0 by 0.
    m_uItemsPerRow = m_uItemsPerColumn = 0;
    if (texture == nullptr || m_uItemWidth == 0 || m_uItemHeight == 0) return;
    CCSize size = texture->getContentSize();
    if (m_bIgnoreContentScaleFactor) size = texture->getContentSizeInPixels();
    // The cast drops a partial tile at the edge: a height of 100 with items of 32 gives 3 tiles.
    m_uItemsPerColumn = static_cast<unsigned int>(size.height / static_cast<float>(m_uItemHeight));
    m_uItemsPerRow = static_cast<unsigned int>(size.width / static_cast<float>(m_uItemWidth));
}

void CCAtlasNode::updateBlendFunc() {
    CCTexture2D* texture = getTexture();
    // No texture counts as not premultiplied.
    const bool premultiplied = texture != nullptr && texture->hasPremultipliedAlpha();
    if (!premultiplied) m_tBlendFunc = kCCBlendFuncAlphaNonPremultiplied;
    m_bIsOpacityModifyRGB = premultiplied;
}

CCTextureAtlas* CCAtlasNode::getTextureAtlas() { return m_pTextureAtlas; }

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas) {
    // Retaining first keeps the atlas alive when the one already held is passed again.
    if (atlas != nullptr) atlas->retain();
    if (m_pTextureAtlas != nullptr) m_pTextureAtlas->release();
    m_pTextureAtlas = atlas;
}

void CCAtlasNode::setBlendFunc(_ccBlendFunc blendFunc) { m_tBlendFunc = blendFunc; }
_ccBlendFunc CCAtlasNode::getBlendFunc() { return m_tBlendFunc; }
unsigned int CCAtlasNode::getQuadsToDraw() { return m_uQuadsToDraw; }
void CCAtlasNode::setQuadsToDraw(unsigned int quadsToDraw) { m_uQuadsToDraw = quadsToDraw; }
void CCAtlasNode::updateAtlasValues() {}

CCTexture2D* CCAtlasNode::getTexture() {
    return m_pTextureAtlas != nullptr ? m_pTextureAtlas->getTexture() : nullptr;
}

void CCAtlasNode::setTexture(CCTexture2D* texture) {
    if (m_pTextureAtlas == nullptr) return;
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
}

void CCAtlasNode::draw() {
    if (m_pTextureAtlas == nullptr || m_pShaderProgram == nullptr) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    // GL writes uniforms to the program in use, so this comes before the built-in uniforms and the
    // colour.
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // Scales 0 to 255 down to 0 to 1: a component of 51 becomes 0.2.
    const GLfloat colour[4] = {_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                               _displayedOpacity / 255.0f};
    m_pShaderProgram->setUniformLocationWith4fv(m_nUniformColor, colour, 1);
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

const ccColor3B& CCAtlasNode::getColor() {
    // The base class holds the scaled colour in this case, so the one the caller set is returned
    // instead.
    if (m_bIsOpacityModifyRGB) return m_tColorUnmodified;
    return CCNodeRGBA::getColor();
}

void CCAtlasNode::setColor(const ccColor3B& color) {
    m_tColorUnmodified = color;
    ccColor3B shown = color;
    if (m_bIsOpacityModifyRGB) {
        // Multiplying before the integer division keeps the precision: 200 at opacity 128 is 25600
        // / 255, stored as 100.
        shown.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255);
        shown.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255);
        shown.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255);
    }
    CCNodeRGBA::setColor(shown);
}

void CCAtlasNode::setOpacity(uint8_t opacity) {
    CCNodeRGBA::setOpacity(opacity);
    // Runs after the base class has taken the new opacity, and starts from the unscaled colour, so
    // repeated fades do not pile up rounding losses.
    if (m_bIsOpacityModifyRGB) setColor(m_tColorUnmodified);
}

void CCAtlasNode::setOpacityModifyRGB(bool value) {
    // Read before the flag changes, because getColor picks its source by the flag. Setting it
    // again then scales it, or leaves it unscaled, under the new rule.
    const ccColor3B colour = getColor();
    m_bIsOpacityModifyRGB = value;
    setColor(colour);
}

bool CCAtlasNode::isOpacityModifyRGB() { return m_bIsOpacityModifyRGB; }

}  // namespace engine
