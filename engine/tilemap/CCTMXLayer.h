#pragma once
// One tile layer of a tile map: a sprite batch node drawing every tile of the layer as one
// quad from the layer's tileset texture, with one draw call.  Tiles are not children: one
// reused sprite writes each tile's quad into the atlas.
//
// A layer with no tileset, or whose tileset image is refused or does not load, is an empty
// layer: a batch node over an empty texture, with no tiles drawn.
#include <cstdint>
#include <string>

#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/tilemap/CCTMXXMLParser.h"

namespace engine {

struct ccCArray;
class CCDictionary;
class CCSprite;
class CCString;

class CCTMXLayer : public CCSpriteBatchNode {
public:
    CCTMXLayer();
    ~CCTMXLayer() override;

    // Null only when the node cannot be made.
    static CCTMXLayer* create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    bool initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // Measures the tileset from its texture and writes every non-zero tile's quad.
    void setupTiles();

    // Tiles are not added as children: does nothing.
    using CCSpriteBatchNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    // A sprite that is not a child of the layer is ignored; a child's tile becomes 0.
    using CCSpriteBatchNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;

    virtual const CCSize& getLayerSize() { return m_tLayerSize; }
    virtual void setLayerSize(const CCSize& size) { m_tLayerSize = size; }
    virtual const CCSize& getMapTileSize() { return m_tMapTileSize; }
    virtual void setMapTileSize(const CCSize& size) { m_tMapTileSize = size; }
    virtual uint32_t* getTiles() { return m_pTiles; }
    // The layer takes ownership of `tiles` (layer width × height gids, new[]).
    virtual void setTiles(uint32_t* tiles);
    virtual CCTMXTilesetInfo* getTileSet() { return m_pTileSet; }
    virtual void setTileSet(CCTMXTilesetInfo* tileset);
    virtual int getLayerOrientation() { return m_nLayerOrientation; }
    virtual void setLayerOrientation(int orientation) { m_nLayerOrientation = orientation; }
    virtual CCDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(CCDictionary* properties);

    // The layer property's value, or null.
    CCString* propertyNamed(const char* name);
    // The tile's position in points, by the layer's orientation.
    CCPoint positionAt(const CCPoint& tileCoordinate);
    int vertexZForPos(const CCPoint& tileCoordinate);
    const std::string& getLayerName() const { return m_sLayerName; }
    uint8_t getLayerOpacity() const { return m_cOpacity; }
    unsigned int getMinGID() const { return m_uMinGID; }
    unsigned int getMaxGID() const { return m_uMaxGID; }
    int getVertexZValue() const { return m_nVertexZvalue; }
    bool usesAutomaticVertexZ() const { return m_bUseAutomaticVertexZ; }

private:
    CCPoint calculateLayerOffset(const CCPoint& offset);
    void parseInternalProperties();
    void appendTileForGID(uint32_t gid, const CCPoint& position);
    CCSprite* reusedTileWithRect(const CCRect& rect);
    void setupTileSprite(CCSprite* sprite, const CCPoint& position, uint32_t gid);

    CCSize m_tLayerSize;
    CCSize m_tMapTileSize;
    uint32_t* m_pTiles = nullptr;
    CCTMXTilesetInfo* m_pTileSet = nullptr;
    int m_nLayerOrientation = CCTMXOrientationOrtho;
    CCDictionary* m_pProperties = nullptr;
    std::string m_sLayerName;
    uint8_t m_cOpacity = 255;
    unsigned int m_uMinGID = 0;
    unsigned int m_uMaxGID = 0;
    int m_nVertexZvalue = 0;
    bool m_bUseAutomaticVertexZ = false;
    CCSprite* m_pReusedTile = nullptr;
    ccCArray* m_pAtlasIndexArray = nullptr;
    float m_fContentScaleFactor = 1.0f;
};

}  // namespace engine
