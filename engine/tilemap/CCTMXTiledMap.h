#pragma once
// A tile map read from a TMX file: one CCTMXLayer child per visible layer (tags 0, 1, ...
// counting visible layers only), with the map's object groups and properties.
#include "engine/base/CCNode.h"
#include "engine/tilemap/CCTMXLayer.h"
#include "engine/tilemap/CCTMXXMLParser.h"

namespace engine {

class CCArray;
class CCDictionary;

class CCTMXTiledMap : public CCNode {
public:
    CCTMXTiledMap();
    ~CCTMXTiledMap() override;

    // Null when the file cannot be read or parsed, or breaks a limit of the map reader.
    static CCTMXTiledMap* create(const char* tmxFile);
    bool initWithTMXFile(const char* tmxFile);

    virtual const CCSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const CCSize& size) { m_tMapSize = size; }
    virtual const CCSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const CCSize& size) { m_tTileSize = size; }
    virtual int getMapOrientation() { return m_nMapOrientation; }
    virtual void setMapOrientation(int orientation) { m_nMapOrientation = orientation; }
    virtual CCArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(CCArray* groups);
    virtual CCDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(CCDictionary* properties);

    CCDictionary* getTileProperties() { return m_pTileProperties; }

private:
    void buildWithMapInfo(CCTMXMapInfo* mapInfo);
    CCTMXLayer* parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    CCTMXTilesetInfo* tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CCSize m_tMapSize;
    CCSize m_tTileSize;
    int m_nMapOrientation = CCTMXOrientationOrtho;
    CCArray* m_pObjectGroups = nullptr;
    CCDictionary* m_pProperties = nullptr;
    CCDictionary* m_pTileProperties = nullptr;
};

}  // namespace engine
