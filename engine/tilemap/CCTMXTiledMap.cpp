/*
 * Builds a map node from a TMX file. CCTMXMapInfo parses the file, then buildWithMapInfo keeps the
 * map's sizes, object groups and properties and turns each visible layer info into a CCTMXLayer
 * child. The tile arrays change hands on the way: the layer info owns its array until parseLayer
 * has made a layer from it.
 */
#include "engine/tilemap/CCTMXTiledMap.h"

#include <algorithm>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCMacros.h"

namespace engine {

CCTMXTiledMap::CCTMXTiledMap() = default;

CCTMXTiledMap::~CCTMXTiledMap() {
    CC_SAFE_RELEASE(m_pObjectGroups);
    CC_SAFE_RELEASE(m_pProperties);
    CC_SAFE_RELEASE(m_pTileProperties);
}

CCTMXTiledMap* CCTMXTiledMap::create(const char* tmxFile) {
    CCTMXTiledMap* map = new CCTMXTiledMap();
    if (!map->initWithTMXFile(tmxFile)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool CCTMXTiledMap::initWithTMXFile(const char* tmxFile) {
    CC_REFUSE_IF_RET(tmxFile == nullptr || *tmxFile == '\0', "CCTMXTiledMap: no file name", false);
    setContentSize(CCSize(0, 0));
    // The info is autoreleased, so buildWithMapInfo has to retain whatever the map keeps from it.
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::create(tmxFile);
    if (mapInfo == nullptr) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

void CCTMXTiledMap::setObjectGroups(CCArray* groups) {
    CC_SAFE_RETAIN(groups);
    CC_SAFE_RELEASE(m_pObjectGroups);
    m_pObjectGroups = groups;
}

void CCTMXTiledMap::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

void CCTMXTiledMap::buildWithMapInfo(CCTMXMapInfo* mapInfo) {
    m_tMapSize = mapInfo->getMapSize();
    m_tTileSize = mapInfo->getTileSize();
    m_nMapOrientation = mapInfo->getOrientation();
    setObjectGroups(mapInfo->getObjectGroups());
    setProperties(mapInfo->getProperties());
    CCDictionary* tileProperties = mapInfo->getTileProperties();
    CC_SAFE_RETAIN(tileProperties);
    CC_SAFE_RELEASE(m_pTileProperties);
    m_pTileProperties = tileProperties;

    // Serves as both z-order and tag, and counts just the layers that were built, so a skipped one
    // leaves no gap and later layers draw above earlier ones.
    int index = 0;
    CCArray* layers = mapInfo->getLayers();
    for (unsigned int i = 0; layers != nullptr && i < layers->count(); ++i) {
        auto* layerInfo = static_cast<CCTMXLayerInfo*>(layers->objectAtIndex(i));
        if (!layerInfo->m_bVisible) continue;
        CCTMXLayer* child = parseLayer(layerInfo, mapInfo);
        if (child == nullptr) continue;
        addChild(child, index, index);
        ++index;
        const CCSize& mine = getContentSize();
        const CCSize& theirs = child->getContentSize();
        // Grows to the largest layer in each direction; this relies on the size being set to 0
        // before the build.
        setContentSize(CCSize(std::max(mine.width, theirs.width), std::max(mine.height, theirs.height)));
    }
}

CCTMXLayer* CCTMXTiledMap::parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    CCTMXLayer* layer = CCTMXLayer::create(tileset, layerInfo, mapInfo);
    if (layer == nullptr) return nullptr;
    // The layer owns the tiles from now on.
    layerInfo->m_bOwnTiles = false;
    layer->setupTiles();
    return layer;
}

// Picks one tileset for the whole layer, trying the last one first and taking it as soon as a
// single gid reaches its first id. With tilesets starting at 1 and 101, gids 5 and 120 select the
// second, 5 and 7 the first. A layer of zeros gets null.
CCTMXTilesetInfo* CCTMXTiledMap::tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCArray* tilesets = mapInfo->getTilesets();
    if (tilesets == nullptr || layerInfo->m_pTiles == nullptr) return nullptr;
    const unsigned int width = static_cast<unsigned int>(layerInfo->m_tLayerSize.width);
    const unsigned int height = static_cast<unsigned int>(layerInfo->m_tLayerSize.height);
    for (unsigned int i = tilesets->count(); i > 0; --i) {
        auto* tileset = static_cast<CCTMXTilesetInfo*>(tilesets->objectAtIndex(i - 1));
        for (unsigned int y = 0; y < height; ++y) {
            for (unsigned int x = 0; x < width; ++x) {
                const uint32_t gid = layerInfo->m_pTiles[x + y * width];
                // The mask drops the flip bits, which would otherwise make a flipped tile's gid
                // larger than the first ids it is compared with.
                if (gid != 0 && (gid & kCCFlippedMask) >= tileset->m_uFirstGid) return tileset;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
