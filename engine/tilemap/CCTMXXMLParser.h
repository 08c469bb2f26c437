#pragma once
// The TMX tile-map reader: a ".tmx" file (XML) read through the SAX parser into plain data:
// the map's size, tile size and orientation, its tilesets, its tile layers with their decoded
// tile ids, its object groups, and the property dictionaries of the map, layers, object
// groups, objects and tiles.  The tile map node is built from this data.
//
// Limits (a map beyond them is refused as a whole: create answers null):
//  - the map's and each layer's width and height lie within 0 ... kMaxTMXSide;
//  - the tiles of all layers of one map, external tileset files included, add up to at most
//    kMaxTMXTiles, checked as each layer starts.
// At most kMaxTMXTilesetFiles external tileset files are read per map, and only from the map
// file itself (a "source" inside a tileset file is ignored).  Elements whose owner is missing
// (a tile before any tileset, an object before any object group, ...) are ignored.
#include <cstdint>
#include <string>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"
#include "engine/support/CCSAXParser.h"

namespace engine {

class CCArray;
class CCDictionary;

// Gid flag bits: the low 29 bits are the global tile id (0: no tile).
constexpr uint32_t kCCTMXTileHorizontalFlag = 0x80000000u;
constexpr uint32_t kCCTMXTileVerticalFlag = 0x40000000u;
constexpr uint32_t kCCTMXTileDiagonalFlag = 0x20000000u;
constexpr uint32_t kCCFlippedMask = 0x1FFFFFFFu;

enum {
    CCTMXOrientationOrtho = 0,
    CCTMXOrientationHex = 1,
    CCTMXOrientationIso = 2,
};

// Where a property element goes.
enum {
    TMXPropertyNone = 0,
    TMXPropertyMap = 1,
    TMXPropertyLayer = 2,
    TMXPropertyObjectGroup = 3,
    TMXPropertyObject = 4,
    TMXPropertyTile = 5,
};

// Bits of the current data element's encoding.
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

constexpr int kMaxTMXSide = 4096;
constexpr uint64_t kMaxTMXTiles = 1048576;
constexpr unsigned int kMaxTMXTilesetFiles = 256;

class CCTMXTilesetInfo : public CCObject {
public:
    std::string m_sName;
    uint32_t m_uFirstGid = 0;
    CCSize m_tTileSize;
    unsigned int m_uSpacing = 0;
    unsigned int m_uMargin = 0;
    std::string m_sSourceImage;
    CCSize m_tImageSize;

    // The tile's rectangle in the tileset image (flag bits ignored).  When no whole column
    // fits (or the tile width plus spacing is not positive), the id is the column and the
    // row is 0.
    CCRect rectForGID(uint32_t gid) const;
};

class CCTMXLayerInfo : public CCObject {
public:
    CCTMXLayerInfo();
    ~CCTMXLayerInfo() override;

    virtual CCDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(CCDictionary* properties);

    std::string m_sName;
    CCSize m_tLayerSize;
    // Width × height gids, rows from the top; all zero until the layer's data decodes.
    uint32_t* m_pTiles = nullptr;
    bool m_bVisible = true;
    uint8_t m_cOpacity = 255;
    // While set, the info frees m_pTiles when destroyed.
    bool m_bOwnTiles = true;
    unsigned int m_uMinGID = 100000;
    unsigned int m_uMaxGID = 0;
    CCPoint m_tOffset;

private:
    CCDictionary* m_pProperties = nullptr;
};

class CCTMXObjectGroup : public CCObject {
public:
    CCTMXObjectGroup();
    ~CCTMXObjectGroup() override;

    virtual const CCPoint& getPositionOffset() { return m_tPositionOffset; }
    virtual void setPositionOffset(const CCPoint& offset) { m_tPositionOffset = offset; }
    virtual CCDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(CCDictionary* properties);
    virtual CCArray* getObjects() { return m_pObjects; }
    virtual void setObjects(CCArray* objects);

    const std::string& getGroupName() const { return m_sGroupName; }
    void setGroupName(const std::string& name) { m_sGroupName = name; }

private:
    CCPoint m_tPositionOffset;
    CCDictionary* m_pProperties = nullptr;
    CCArray* m_pObjects = nullptr;
    std::string m_sGroupName;
};

class CCTMXMapInfo : public CCObject, public CCSAXDelegator {
public:
    CCTMXMapInfo();
    ~CCTMXMapInfo() override;

    // Reads the file (looked up by the file layer); null when it cannot be read or parsed, or
    // breaks a limit.
    static CCTMXMapInfo* create(const char* tmxFile);
    bool initWithTMXFile(const char* tmxFile);
    // Parses one file (a full path) into this map info.
    bool parseXMLFile(const char* xmlFilename);

    virtual int getOrientation() { return m_nOrientation; }
    virtual void setOrientation(int orientation) { m_nOrientation = orientation; }
    virtual const CCSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const CCSize& size) { m_tMapSize = size; }
    virtual const CCSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const CCSize& size) { m_tTileSize = size; }
    virtual CCArray* getLayers() { return m_pLayers; }
    virtual void setLayers(CCArray* layers);
    virtual CCArray* getTilesets() { return m_pTilesets; }
    virtual void setTilesets(CCArray* tilesets);
    virtual CCArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(CCArray* groups);
    virtual int getParentElement() { return m_nParentElement; }
    virtual void setParentElement(int element) { m_nParentElement = element; }
    virtual unsigned int getParentGID() { return m_uParentGID; }
    virtual void setParentGID(unsigned int gid) { m_uParentGID = gid; }
    virtual int getLayerAttribs() { return m_nLayerAttribs; }
    virtual void setLayerAttribs(int attribs) { m_nLayerAttribs = attribs; }
    virtual bool getStoringCharacters() { return m_bStoringCharacters; }
    virtual void setStoringCharacters(bool storing) { m_bStoringCharacters = storing; }
    virtual CCDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(CCDictionary* properties);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

    // Tile properties keyed by gid, each a dictionary of that tile's properties.
    CCDictionary* getTileProperties() { return m_pTileProperties; }
    const std::string& getTMXFileName() const { return m_sTMXFileName; }
    // Whether the map broke a limit (the whole map is then refused).
    bool isRefused() const { return m_bRefused; }

protected:
    void internalInit(const char* tmxFileName, const char* resourcePath);

private:
    class Attributes;
    void startMap(const Attributes& atts);
    void startTileset(const Attributes& atts);
    void startTile(const Attributes& atts);
    void startLayer(const Attributes& atts);
    void startObjectGroup(const Attributes& atts);
    void startImage(const Attributes& atts);
    void startData(const Attributes& atts);
    void startObject(const Attributes& atts);
    void startProperty(const Attributes& atts);
    void startPolygon(const Attributes& atts);
    void endData();
    // The folder part of the map's file name (with its "/"), or the resource folder.
    std::string pathBeside(const std::string& name, bool slashOnlyWithResources) const;
    void refuse(const char* why);

    int m_nOrientation = CCTMXOrientationOrtho;
    CCSize m_tMapSize;
    CCSize m_tTileSize;
    CCArray* m_pLayers = nullptr;
    CCArray* m_pTilesets = nullptr;
    CCArray* m_pObjectGroups = nullptr;
    int m_nParentElement = TMXPropertyNone;
    unsigned int m_uParentGID = 0;
    int m_nLayerAttribs = TMXLayerAttribNone;
    bool m_bStoringCharacters = false;
    CCDictionary* m_pProperties = nullptr;
    std::string m_sTMXFileName;
    std::string m_sResources;
    std::string m_sCurrentString;
    CCDictionary* m_pTileProperties = nullptr;
    unsigned int m_uCurrentFirstGID = 0;

    // Limits and nesting.
    int m_nTilesetFileDepth = 0;
    unsigned int m_uTilesetFilesRead = 0;
    bool m_bTilesetFileLimitLogged = false;
    uint64_t m_uTotalTiles = 0;
    bool m_bRefused = false;
};

}  // namespace engine
