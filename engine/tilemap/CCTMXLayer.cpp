/*
 * Draws one tile layer as quads in a single sprite batch. initWithTilesetInfo loads the tileset
 * texture and takes over the layer's tile array. setupTiles must run after it: it passes each
 * non-zero gid to appendTileForGID, which shapes one reused sprite and writes its quad at the end
 * of the atlas. m_pAtlasIndexArray runs parallel to the atlas, entry i holding the cell number x +
 * y × width of quad i, and removeChild uses it to turn an atlas index back into a cell.
 */
#include "engine/tilemap/CCTMXLayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/base/ccCArray.h"
#include "engine/support/CCAssert.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/support/Saturate.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"

namespace engine {

CCTMXLayer::CCTMXLayer() = default;

// The tile array is freed here, so whoever builds a layer must clear m_bOwnTiles in the layer info
// once the build succeeds. A failed init has not yet taken the array.
CCTMXLayer::~CCTMXLayer() {
    CC_SAFE_RELEASE(m_pTileSet);
    CC_SAFE_RELEASE(m_pReusedTile);
    CC_SAFE_RELEASE(m_pProperties);
    if (m_pAtlasIndexArray != nullptr) ccCArrayFree(m_pAtlasIndexArray);
    delete[] m_pTiles;
}

CCTMXLayer* CCTMXLayer::create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCTMXLayer* layer = new CCTMXLayer();
    if (!layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CCTMXLayer::initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo,
                                     CCTMXMapInfo* mapInfo) {
    CC_REFUSE_IF_RET(layerInfo == nullptr || mapInfo == nullptr, "CCTMXLayer: no layer or map info", false);
    const CCSize size = layerInfo->m_tLayerSize;
    // A layer without a tileset, or whose image is refused or does not load, is built over
    // the batch node's empty texture and draws nothing.
    CCTexture2D* texture = nullptr;
    if (tilesetInfo != nullptr && !tilesetInfo->m_sSourceImage.empty()) {
        texture = CCTextureCache::sharedTextureCache()->addImage(tilesetInfo->m_sSourceImage.c_str());
        if (texture == nullptr) CCLog("CCTMXLayer: layer %s: its tileset image does not load", layerInfo->m_sName.c_str());
    }
    // The batch starts with room for 35% of the cells plus one: 10 × 10 tiles give 36, an empty
    // layer gives 1.
    const int capacity = truncToInt(static_cast<double>(size.width) * size.height * 0.35 + 1);
    if (!initWithTexture(texture, static_cast<unsigned int>(std::max(capacity, 1)))) return false;

    m_sLayerName = layerInfo->m_sName;
    m_tLayerSize = size;
    m_pTiles = layerInfo->m_pTiles;
    m_uMinGID = layerInfo->m_uMinGID;
    m_uMaxGID = layerInfo->m_uMaxGID;
    m_cOpacity = layerInfo->m_cOpacity;
    setProperties(CCDictionary::createWithDictionary(layerInfo->getProperties()));
    m_fContentScaleFactor = CCDirector::sharedDirector()->getContentScaleFactor();
    // The tileset is kept only when its texture loaded; a null m_pTileSet is what makes setupTiles
    // return at once.
    if (texture != nullptr) setTileSet(tilesetInfo);
    m_tMapTileSize = mapInfo->getTileSize();
    m_nLayerOrientation = mapInfo->getOrientation();

    // The offset depends on the map tile size and orientation, so both are set above. It comes in
    // pixels and is divided into points.
    const CCPoint offset = calculateLayerOffset(layerInfo->m_tOffset);
    setPosition(CCPoint(offset.x / m_fContentScaleFactor, offset.y / m_fContentScaleFactor));

    const uint64_t tileCount = static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
    m_pAtlasIndexArray = ccCArrayNew(static_cast<unsigned int>(tileCount));
    setContentSize(CCSize(size.width * m_tMapTileSize.width / m_fContentScaleFactor,
                          size.height * m_tMapTileSize.height / m_fContentScaleFactor));
    m_bUseAutomaticVertexZ = false;
    m_nVertexZvalue = 0;
    return true;
}

// Frees the old array. The pointer test keeps it from deleting the very array it is asked to hold.
void CCTMXLayer::setTiles(uint32_t* tiles) {
    if (tiles == m_pTiles) return;
    delete[] m_pTiles;
    m_pTiles = tiles;
}

// Retains before it releases, so passing the tileset already held cannot destroy it in between.
void CCTMXLayer::setTileSet(CCTMXTilesetInfo* tileset) {
    CC_SAFE_RETAIN(tileset);
    CC_SAFE_RELEASE(m_pTileSet);
    m_pTileSet = tileset;
}

void CCTMXLayer::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

CCString* CCTMXLayer::propertyNamed(const char* name) {
    if (m_pProperties == nullptr || name == nullptr) return nullptr;
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(std::string(name)));
}

// Turns an offset in tiles into pixels, with y negated because the file counts down and nodes
// count up. With isometric 64 × 32 tiles, (1, 0) gives (32, -16). Orientations not listed get no
// offset.
CCPoint CCTMXLayer::calculateLayerOffset(const CCPoint& offset) {
    switch (m_nLayerOrientation) {
        case CCTMXOrientationOrtho:
            return CCPoint(offset.x * m_tMapTileSize.width, -offset.y * m_tMapTileSize.height);
        case CCTMXOrientationIso:
            return CCPoint(m_tMapTileSize.width / 2 * (offset.x - offset.y),
                           m_tMapTileSize.height / 2 * (-offset.x - offset.y));
        default:
            return CCPoint(0, 0);
    }
}

// The order matters: rectForGID derives its columns from m_tImageSize, and vertexZForPos reads
// what parseInternalProperties sets, so both come before the first tile. Call it once, since each
// run appends a new quad for every non-zero tile.
void CCTMXLayer::setupTiles() {
    if (m_pTileSet == nullptr || m_pTiles == nullptr) return;
    CCTexture2D* texture = getTexture();
    m_pTileSet->m_tImageSize = texture->getContentSizeInPixels();
    texture->setAliasTexParameters();
    parseInternalProperties();
    const unsigned int width = static_cast<unsigned int>(m_tLayerSize.width);
    const unsigned int height = static_cast<unsigned int>(m_tLayerSize.height);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const uint32_t gid = m_pTiles[x + y * width];
            if (gid == 0) continue;
            appendTileForGID(gid, CCPoint(static_cast<float>(x), static_cast<float>(y)));
            // Whole values, flag bits included.
            m_uMinGID = std::min(m_uMinGID, gid);
            m_uMaxGID = std::max(m_uMaxGID, gid);
        }
    }
}

// With cc_vertexz set to automatic, each tile gets its own depth and the layer an alpha-test
// shader; another value is read as one integer depth for the whole layer.
void CCTMXLayer::parseInternalProperties() {
    CCString* vertexZ = propertyNamed("cc_vertexz");
    if (vertexZ == nullptr) return;
    if (std::string(vertexZ->getCString()) == "automatic") {
        m_bUseAutomaticVertexZ = true;
        CCString* alphaFunc = propertyNamed("cc_alpha_func");
        const float alphaValue = alphaFunc != nullptr ? alphaFunc->floatValue() : 0.0f;
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        if (program == nullptr) return;
        setShaderProgram(program);
        // GL sets a uniform on the program in use, so use() has to come before the threshold is
        // set.
        program->use();
        program->setUniformLocationWith1f(program->getUniformLocationForName(kCCUniformAlphaTestValue), alphaValue);
    } else {
        m_nVertexZvalue = vertexZ->intValue();
    }
}

void CCTMXLayer::appendTileForGID(uint32_t gid, const CCPoint& position) {
    CCRect rect = m_pTileSet->rectForGID(gid);
    rect = CCRect(rect.origin.x / m_fContentScaleFactor, rect.origin.y / m_fContentScaleFactor,
                  rect.size.width / m_fContentScaleFactor, rect.size.height / m_fContentScaleFactor);
    // The cell number is later stored in a pointer-sized slot: tile (3, 2) in a layer 10 wide is
    // 23.
    const intptr_t z = static_cast<intptr_t>(position.x + position.y * m_tLayerSize.width);
    CCSprite* tile = reusedTileWithRect(rect);
    setupTileSprite(tile, position, gid);
    // Read once, before either insert, so the quad and its cell number land at the same index.
    const unsigned int index = m_pAtlasIndexArray->num;
    insertQuadFromSprite(tile, index);
    ccCArrayInsertValueAtIndex(m_pAtlasIndexArray, reinterpret_cast<void*>(z), index);
}

// The sprite is made on first use and kept until the destructor. Later calls detach it from the
// batch while its rect changes.
CCSprite* CCTMXLayer::reusedTileWithRect(const CCRect& rect) {
    if (m_pReusedTile == nullptr) {
        m_pReusedTile = new CCSprite();
        m_pReusedTile->initWithTexture(getTexture(), rect, false);
    } else {
        m_pReusedTile->setBatchNode(nullptr);
        m_pReusedTile->setTextureRect(rect, false, rect.size);
    }
    m_pReusedTile->setBatchNode(this);
    return m_pReusedTile;
}

// The sprite still carries the former tile's flips and rotation, so these are reset before the
// flag bits of this gid are applied.
void CCTMXLayer::setupTileSprite(CCSprite* sprite, const CCPoint& position, uint32_t gid) {
    const CCPoint at = positionAt(position);
    sprite->setPosition(at);
    sprite->setVertexZ(static_cast<float>(vertexZForPos(position)));
    sprite->setAnchorPoint(CCPoint(0, 0));
    sprite->setOpacity(m_cOpacity);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);
    sprite->setAnchorPoint(CCPoint(0, 0));
    if ((gid & kCCTMXTileDiagonalFlag) != 0) {
        const CCSize& size = sprite->getContentSize();
        // The tile turns about its centre, and a quarter turn swaps its sides, so height goes with
        // x and width with y. A 32 × 16 tile at (0, 0) is centred at (8, 16) and covers (0, 0) to
        // (16, 32).
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        sprite->setPosition(CCPoint(at.x + size.height / 2, at.y + size.width / 2));
        const uint32_t flips = gid & (kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag);
        // A diagonal flip swaps the tile's x and y axes. A quarter turn, with an x flip in two of
        // the four cases, gives the same picture.
        if (flips == kCCTMXTileVerticalFlag) {
            sprite->setRotation(270.0f);
        } else if (flips == kCCTMXTileHorizontalFlag) {
            sprite->setRotation(90.0f);
        } else if (flips != 0) {
            sprite->setRotation(90.0f);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlipX(true);
        }
    } else {
        if ((gid & kCCTMXTileHorizontalFlag) != 0) sprite->setFlipX(true);
        if ((gid & kCCTMXTileVerticalFlag) != 0) sprite->setFlipY(true);
    }
}

// The file counts rows from the top and the result counts up from the bottom, so y is mirrored in
// the layer height. Orthogonal with 10 rows of 32 pixel tiles, tile (2, 0) lands at (64, 288)
// before the division into points.
CCPoint CCTMXLayer::positionAt(const CCPoint& tile) {
    const float w = m_tMapTileSize.width;
    const float h = m_tMapTileSize.height;
    const float W = m_tLayerSize.width;
    const float H = m_tLayerSize.height;
    CCPoint at(0, 0);
    switch (m_nLayerOrientation) {
        case CCTMXOrientationOrtho:
            at = CCPoint(tile.x * w, (H - tile.y - 1) * h);
            break;
        case CCTMXOrientationIso:
            // In a 4 × 4 layer of 64 × 32 tiles, tile (0, 0) gives (96, 96) and tile (3, 3) gives
            // (96, 0).
            at = CCPoint(w / 2 * (W + tile.x - tile.y - 1), h / 2 * (2 * H - tile.x - tile.y - 2));
            break;
        case CCTMXOrientationHex: {
            // Odd columns sit half a tile lower.
            const float shift = (truncToInt(tile.x) % 2 != 0) ? h / 2 : 0.0f;
            at = CCPoint(tile.x * w * 3 / 4, (H - tile.y - 1) * h - shift);
            break;
        }
        default:
            break;
    }
    return CCPoint(at.x / m_fContentScaleFactor, at.y / m_fContentScaleFactor);
}

// Automatic depths are negative and rise down the map: an orthogonal layer of 10 rows runs from
// -10 to -1, an isometric 4 × 4 layer from -8 at (0, 0) to -2 at (3, 3).
int CCTMXLayer::vertexZForPos(const CCPoint& tile) {
    if (!m_bUseAutomaticVertexZ) return m_nVertexZvalue;
    switch (m_nLayerOrientation) {
        case CCTMXOrientationIso: {
            const double maxValue = static_cast<double>(static_cast<unsigned int>(m_tLayerSize.width + m_tLayerSize.height));
            return truncToInt(-(maxValue - (static_cast<double>(tile.x) + tile.y)));
        }
        case CCTMXOrientationOrtho:
            return truncToInt(-(static_cast<double>(m_tLayerSize.height) - tile.y));
        default:
            return 0;
    }
}

void CCTMXLayer::addChild(CCNode*, int, int) {}

// Finds the child's cell through its atlas index, clears that gid and drops the entry, so the
// index array keeps step with the atlas. This comes before the base class call, while the sprite
// still has its place in the batch.
void CCTMXLayer::removeChild(CCNode* child, bool cleanup) {
    auto* sprite = dynamic_cast<CCSprite*>(child);
    if (sprite == nullptr || m_pChildren == nullptr || !m_pChildren->containsObject(sprite)) return;
    const unsigned int atlasIndex = sprite->getAtlasIndex();
    if (m_pAtlasIndexArray != nullptr && atlasIndex < m_pAtlasIndexArray->num) {
        const auto position = reinterpret_cast<intptr_t>(m_pAtlasIndexArray->arr[atlasIndex]);
        const uint64_t tileCount = static_cast<uint64_t>(m_tLayerSize.width) * static_cast<uint64_t>(m_tLayerSize.height);
        if (m_pTiles != nullptr && position >= 0 && static_cast<uint64_t>(position) < tileCount) m_pTiles[position] = 0;
        ccCArrayRemoveValueAtIndex(m_pAtlasIndexArray, atlasIndex);
    }
    CCSpriteBatchNode::removeChild(sprite, cleanup);
}

}  // namespace engine
