/*
 * Reads a TMX map with a SAX parser into lists of tilesets, layers and object groups plus property
 * dictionaries. startElement passes each known element to its own handler. There is no stack of
 * open elements: a handler finds its owner as the last object of a list, and m_nParentElement says
 * where the next property goes. Tile text gathers in m_sCurrentString until endData decodes it
 * into the last layer. External tileset files are parsed through the same callbacks, and after a
 * call to refuse these ignore the rest of the input.
 */
#include "engine/tilemap/CCTMXXMLParser.h"

#include <cstring>
#include <map>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/support/Base64.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/support/NumberParse.h"
#include "engine/support/ResourceName.h"
#include "engine/support/Saturate.h"
#include "engine/support/ZipUtils.h"

namespace engine {

namespace {

// Sums of file integers are made in 64 bits and then saturated, so "%d" never sees an
// overflowed value.
int saturate(int64_t value) { return truncToInt(static_cast<double>(value)); }

CCString* decimal(int value) { return CCString::createWithFormat("%d", value); }

// Retains the new object before releasing the old, so setting the object already held does not
// destroy it. Null empties the slot.
template <typename T>
void replaceRetained(T*& slot, T* value) {
    if (value != nullptr) value->retain();
    if (slot != nullptr) slot->release();
    slot = value;
}

}  // namespace

// ---- tileset ----

CCRect CCTMXTilesetInfo::rectForGID(uint32_t gid) const {
    // Masking removes the flip bits, and subtracting the first id gives the tile's place in this
    // tileset, counted from 0.
    const uint32_t id = (gid & kCCFlippedMask) - m_uFirstGid;
    const double tileWidth = m_tTileSize.width;
    const double tileHeight = m_tTileSize.height;
    const double spacing = m_uSpacing;
    const double margin = m_uMargin;
    const double stepX = tileWidth + spacing;
    const double stepY = tileHeight + spacing;
    // A tile width plus spacing of 0 (a missing "tilewidth") or a quotient below one column
    // takes the no-column path instead of dividing by zero.
    uint64_t columns = 0;
    if (stepX > 0) {
        // The margin lies on both sides, and one spacing is added because the last column has none
        // after it. With 32 pixel tiles, spacing 2, margin 1 and an image 136 wide, this is 136 /
        // 34 = 4 columns.
        const double quotient = (m_tImageSize.width - 2.0 * margin + spacing) / stepX;
        if (quotient >= 1.0) columns = static_cast<uint64_t>(truncToInt(quotient));
    }
    // Without columns the id itself is the column and the row stays 0. With the 4 columns above,
    // first id 1 and gid 6, id 5 falls in column 1, row 1, so its rect starts at (35, 35).
    double column = id;
    double row = 0;
    if (columns > 0) {
        column = static_cast<double>(id % columns);
        row = static_cast<double>(id / columns);
    }
    return CCRect(static_cast<float>(margin + stepX * column), static_cast<float>(margin + stepY * row),
                  m_tTileSize.width, m_tTileSize.height);
}

// ---- layer info ----

CCTMXLayerInfo::CCTMXLayerInfo() {
    // Made at once so that startProperty has a dictionary to write to; the retain keeps it past
    // the autorelease pool.
    m_pProperties = CCDictionary::create();
    m_pProperties->retain();
}

// Frees the tiles only while it owns them; CCTMXTiledMap clears m_bOwnTiles when a layer takes
// over the array.
CCTMXLayerInfo::~CCTMXLayerInfo() {
    CC_SAFE_RELEASE(m_pProperties);
    if (m_bOwnTiles) delete[] m_pTiles;
}

void CCTMXLayerInfo::setProperties(CCDictionary* properties) { replaceRetained(m_pProperties, properties); }

// ---- object group ----

CCTMXObjectGroup::CCTMXObjectGroup() {
    m_pProperties = CCDictionary::create();
    m_pProperties->retain();
    m_pObjects = CCArray::create();
    m_pObjects->retain();
}

CCTMXObjectGroup::~CCTMXObjectGroup() {
    CC_SAFE_RELEASE(m_pProperties);
    CC_SAFE_RELEASE(m_pObjects);
}

void CCTMXObjectGroup::setProperties(CCDictionary* properties) { replaceRetained(m_pProperties, properties); }
void CCTMXObjectGroup::setObjects(CCArray* objects) { replaceRetained(m_pObjects, objects); }

// ---- map info ----

// The attributes of one element; an absent attribute reads as "".
class CCTMXMapInfo::Attributes {
public:
    // Takes names and values in turn from a list that ends with null, and copies both, so the
    // result does not depend on the parser's buffers. If a name comes twice, the later value
    // counts.
    explicit Attributes(const char** atts) {
        for (int i = 0; atts != nullptr && atts[i] != nullptr && atts[i + 1] != nullptr; i += 2) {
            values_[atts[i]] = atts[i + 1];
        }
    }
    const std::string& text(const char* name) const {
        // Static, because the method returns a reference and callers hold it after the call.
        static const std::string empty;
        auto it = values_.find(name);
        return it != values_.end() ? it->second : empty;
    }
    // Integers read as CCString::intValue reads them: saturated, 0 without a number.
    int integer(const char* name) const { return c_atoi(text(name).c_str()); }
    // Floats in the C locale.
    double real(const char* name) const { return c_atof(text(name).c_str()); }

private:
    std::map<std::string, std::string> values_;
};

CCTMXMapInfo::CCTMXMapInfo() = default;

CCTMXMapInfo::~CCTMXMapInfo() {
    CC_SAFE_RELEASE(m_pLayers);
    CC_SAFE_RELEASE(m_pTilesets);
    CC_SAFE_RELEASE(m_pObjectGroups);
    CC_SAFE_RELEASE(m_pProperties);
    CC_SAFE_RELEASE(m_pTileProperties);
}

CCTMXMapInfo* CCTMXMapInfo::create(const char* tmxFile) {
    CCTMXMapInfo* info = new CCTMXMapInfo();
    if (!info->initWithTMXFile(tmxFile)) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

// Creates the containers and resets the parsing state. It must run before parseXMLFile, because
// the handlers use the lists without testing them for null. The file name becomes a full path,
// whose folder pathBeside uses.
void CCTMXMapInfo::internalInit(const char* tmxFileName, const char* resourcePath) {
    setTilesets(CCArray::create());
    setLayers(CCArray::create());
    setObjectGroups(CCArray::createWithCapacity(4));
    m_sTMXFileName = CCFileUtils::sharedFileUtils()->fullPathForFilename(tmxFileName);
    if (resourcePath != nullptr) m_sResources = resourcePath;
    setProperties(CCDictionary::create());
    replaceRetained(m_pTileProperties, CCDictionary::create());
    m_sCurrentString.clear();
    m_bStoringCharacters = false;
    m_nLayerAttribs = TMXLayerAttribNone;
    m_nParentElement = TMXPropertyNone;
    m_uCurrentFirstGID = 0;
}

bool CCTMXMapInfo::initWithTMXFile(const char* tmxFile) {
    CC_REFUSE_IF_RET(tmxFile == nullptr || *tmxFile == '\0', "CCTMXMapInfo: no file name", false);
    internalInit(tmxFile, nullptr);
    if (!parseXMLFile(m_sTMXFileName.c_str())) return false;
    // Refusing does not stop the parser, so a refused map can still parse to the end; the flag is
    // what makes it fail.
    return !m_bRefused;
}

bool CCTMXMapInfo::parseXMLFile(const char* xmlFilename) {
    // A new parser per file lets startTileset call this while the map's own parser is still
    // running; both report to this object.
    CCSAXParser parser;
    if (!parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    return parser.parse(xmlFilename);
}

void CCTMXMapInfo::setLayers(CCArray* layers) { replaceRetained(m_pLayers, layers); }
void CCTMXMapInfo::setTilesets(CCArray* tilesets) { replaceRetained(m_pTilesets, tilesets); }
void CCTMXMapInfo::setObjectGroups(CCArray* groups) { replaceRetained(m_pObjectGroups, groups); }
void CCTMXMapInfo::setProperties(CCDictionary* properties) { replaceRetained(m_pProperties, properties); }

// Logs the first reason and sets a flag that the three parser callbacks test, so later elements
// add nothing to the map. Text gathered so far is dropped.
void CCTMXMapInfo::refuse(const char* why) {
    if (!m_bRefused) CCLog("CCTMXMapInfo: %s: %s; the map is refused", m_sTMXFileName.c_str(), why);
    m_bRefused = true;
    m_bStoringCharacters = false;
    m_sCurrentString.clear();
}

std::string CCTMXMapInfo::pathBeside(const std::string& name, bool slashOnlyWithResources) const {
    // A map at maps/a.tmx and the name t.png give maps/t.png; the + 1 keeps the slash. Without a
    // folder, a resource path of res gives res/t.png.
    const size_t slash = m_sTMXFileName.rfind('/');
    if (slash != std::string::npos) return m_sTMXFileName.substr(0, slash + 1) + name;
    if (slashOnlyWithResources && m_sResources.empty()) return name;
    return m_sResources + "/" + name;
}

void CCTMXMapInfo::startElement(void*, const char* name, const char** atts) {
    if (m_bRefused || name == nullptr) return;
    const Attributes attributes(atts);
    const std::string element(name);
    if (element == "map") {
        startMap(attributes);
    } else if (element == "tileset") {
        startTileset(attributes);
    } else if (element == "tile") {
        startTile(attributes);
    } else if (element == "layer") {
        startLayer(attributes);
    } else if (element == "objectgroup") {
        startObjectGroup(attributes);
    } else if (element == "image") {
        startImage(attributes);
    } else if (element == "data") {
        startData(attributes);
    } else if (element == "object") {
        startObject(attributes);
    } else if (element == "property") {
        startProperty(attributes);
    } else if (element == "polygon") {
        startPolygon(attributes);
    }
}

void CCTMXMapInfo::startMap(const Attributes& atts) {
    // The version is read and not used.
    const std::string& orientation = atts.text("orientation");
    // An unknown or absent orientation keeps the present value.
    if (orientation == "orthogonal") {
        m_nOrientation = CCTMXOrientationOrtho;
    } else if (orientation == "hexagonal") {
        m_nOrientation = CCTMXOrientationHex;
    } else if (orientation == "isometric") {
        m_nOrientation = CCTMXOrientationIso;
    }
    const int width = atts.integer("width");
    const int height = atts.integer("height");
    // The integers saturate, so a number too large for int still ends up above the limit. The test
    // comes before either size is stored.
    if (width < 0 || width > kMaxTMXSide || height < 0 || height > kMaxTMXSide) {
        refuse("map size out of range");
        return;
    }
    m_tMapSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    // Object groups and objects compute with these sizes, so they count on the map element coming
    // first.
    m_tTileSize = CCSize(static_cast<float>(atts.integer("tilewidth")), static_cast<float>(atts.integer("tileheight")));
    m_nParentElement = TMXPropertyMap;
}

// Handles two forms. With a source, the element names a file, and its firstgid waits in
// m_uCurrentFirstGID until the nested parse meets the tileset element inside that file. Without a
// source, the tileset is built from the attributes.
void CCTMXMapInfo::startTileset(const Attributes& atts) {
    const std::string& source = atts.text("source");
    if (!source.empty()) {
        // Tileset files are read from the map file only, and only so many per map: a file
        // naming itself, or a cycle of them, ends here.
        if (m_nTilesetFileDepth > 0) {
            CCLog("CCTMXMapInfo: a tileset file names another (%s); ignored", source.c_str());
            return;
        }
        if (m_uTilesetFilesRead >= kMaxTMXTilesetFiles) {
            if (!m_bTilesetFileLimitLogged) {
                CCLog("CCTMXMapInfo: more than %u tileset files in %s; the rest are ignored", kMaxTMXTilesetFiles,
                      m_sTMXFileName.c_str());
            }
            m_bTilesetFileLimitLogged = true;
            return;
        }
        if (!isSafeResourceName(source)) {
            CCLog("CCTMXMapInfo: unsafe tileset file name refused");
            return;
        }
        ++m_uTilesetFilesRead;
        const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(pathBeside(source, false).c_str());
        m_uCurrentFirstGID = static_cast<unsigned int>(atts.integer("firstgid"));
        ++m_nTilesetFileDepth;
        // The result is not tested: a tileset file that cannot be read does not by itself fail the
        // map.
        parseXMLFile(path.c_str());
        --m_nTilesetFileDepth;
        // A file without a tileset must not hand its first id to the map's next tileset.
        m_uCurrentFirstGID = 0;
        return;
    }
    auto* tileset = new CCTMXTilesetInfo();
    tileset->m_sName = atts.text("name");
    // An id handed over by the map wins over the file's own firstgid and is used once: a map entry
    // with firstgid 101 makes the file's tileset start at 101.
    if (m_uCurrentFirstGID != 0) {
        tileset->m_uFirstGid = m_uCurrentFirstGID;
        m_uCurrentFirstGID = 0;
    } else {
        tileset->m_uFirstGid = static_cast<uint32_t>(atts.integer("firstgid"));
    }
    tileset->m_uSpacing = static_cast<unsigned int>(atts.integer("spacing"));
    tileset->m_uMargin = static_cast<unsigned int>(atts.integer("margin"));
    tileset->m_tTileSize =
        CCSize(static_cast<float>(atts.integer("tilewidth")), static_cast<float>(atts.integer("tileheight")));
    // The list holds its own reference, so the one from new is given back. As the last object,
    // this tileset is what startTile and startImage work on next.
    m_pTilesets->addObject(tileset);
    tileset->release();
}

void CCTMXMapInfo::startTile(const Attributes& atts) {
    auto* tileset = static_cast<CCTMXTilesetInfo*>(m_pTilesets->lastObject());
    if (tileset == nullptr) return;
    // Local ids count from 0 within the tileset: id 4 with first id 101 is stored under 105.
    // startProperty looks the dictionary up by the same number.
    m_uParentGID = tileset->m_uFirstGid + static_cast<uint32_t>(atts.integer("id"));
    m_pTileProperties->setObject(CCDictionary::create(), static_cast<intptr_t>(m_uParentGID));
    m_nParentElement = TMXPropertyTile;
}

void CCTMXMapInfo::startLayer(const Attributes& atts) {
    const int width = atts.integer("width");
    const int height = atts.integer("height");
    if (width < 0 || width > kMaxTMXSide || height < 0 || height > kMaxTMXSide) {
        refuse("layer size out of range");
        return;
    }
    const uint64_t tiles = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // The total runs over the map's layers, hidden ones too, and is checked before the array is
    // allocated.
    m_uTotalTiles += tiles;
    if (m_uTotalTiles > kMaxTMXTiles) {
        refuse("too many tiles");
        return;
    }
    auto* layer = new CCTMXLayerInfo();
    layer->m_sName = atts.text("name");
    layer->m_tLayerSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    // Missing or undecodable data leaves every tile 0.
    layer->m_pTiles = new uint32_t[tiles > 0 ? tiles : 1]();
    // Layers are visible unless the attribute is exactly 0.
    layer->m_bVisible = atts.text("visible") != "0";
    const std::string& opacity = atts.text("opacity");
    // Kept to 8 bits: "2" gives 510, which wraps to 254.
    layer->m_cOpacity = opacity.empty() ? 255 : static_cast<uint8_t>(truncToInt(255.0 * c_atof(opacity.c_str())) & 0xFF);
    layer->m_tOffset = CCPoint(static_cast<float>(atts.real("x")), static_cast<float>(atts.real("y")));
    m_pLayers->addObject(layer);
    layer->release();
    m_nParentElement = TMXPropertyLayer;
}

void CCTMXMapInfo::startObjectGroup(const Attributes& atts) {
    auto* group = new CCTMXObjectGroup();
    group->setGroupName(atts.text("name"));
    // The file gives the offset in tiles and the group keeps pixels: x = 2 with 32 pixel tiles is
    // 64.
    group->setPositionOffset(CCPoint(static_cast<float>(atts.real("x") * m_tTileSize.width),
                                     static_cast<float>(atts.real("y") * m_tTileSize.height)));
    m_pObjectGroups->addObject(group);
    group->release();
    m_nParentElement = TMXPropertyObjectGroup;
}

// The image goes to the latest tileset; one before any tileset is ignored, and a second one
// replaces the first.
void CCTMXMapInfo::startImage(const Attributes& atts) {
    auto* tileset = static_cast<CCTMXTilesetInfo*>(m_pTilesets->lastObject());
    if (tileset == nullptr) return;
    const std::string& source = atts.text("source");
    if (!isSafeResourceName(source)) {
        // The tileset stays without an image, so its layers are built empty.
        CCLog("CCTMXMapInfo: unsafe tileset image name refused");
        return;
    }
    tileset->m_sSourceImage = pathBeside(source, true);
}

void CCTMXMapInfo::startData(const Attributes& atts) {
    // Each data element has its own encoding: nothing carries over from an earlier layer.
    m_nLayerAttribs = TMXLayerAttribNone;
    m_sCurrentString.clear();
    // Another encoding leaves storing off, so the text is skipped, endData returns at once and the
    // tiles stay 0.
    if (atts.text("encoding") != "base64") return;
    m_nLayerAttribs |= TMXLayerAttribBase64;
    m_bStoringCharacters = true;
    const std::string& compression = atts.text("compression");
    // Another compression value sets no flag, and the decoded bytes are then taken as plain gids.
    if (compression == "gzip") {
        m_nLayerAttribs |= TMXLayerAttribGzip;
    } else if (compression == "zlib") {
        m_nLayerAttribs |= TMXLayerAttribZlib;
    }
}

void CCTMXMapInfo::startObject(const Attributes& atts) {
    auto* group = static_cast<CCTMXObjectGroup*>(m_pObjectGroups->lastObject());
    if (group == nullptr) return;
    CCDictionary* object = CCDictionary::create();
    for (const char* key : {"name", "type", "width", "height", "gid"}) {
        object->setObject(CCString::create(atts.text(key)), std::string(key));
    }
    const CCPoint& offset = group->getPositionOffset();
    const int64_t x = int64_t{atts.integer("x")} + truncToInt(offset.x);
    // The file counts y from the top; objects count it from the bottom.
    const int64_t mapHeight = truncToInt(static_cast<double>(m_tMapSize.height) * m_tTileSize.height);
    // Gives the object's lower edge. With a map 320 high, no group offset, y = 64 and height = 32,
    // the result is 320 - 64 - 32 = 224.
    const int64_t y = mapHeight - (int64_t{truncToInt(offset.y)} + atts.integer("y")) - atts.integer("height");
    object->setObject(decimal(saturate(x)), std::string("x"));
    object->setObject(decimal(saturate(y)), std::string("y"));
    group->getObjects()->addObject(object);
    m_nParentElement = TMXPropertyObject;
}

// m_nParentElement selects the dictionary that receives the property. When it is none, or the list
// it points to is empty, the property is dropped.
void CCTMXMapInfo::startProperty(const Attributes& atts) {
    CCDictionary* target = nullptr;
    switch (m_nParentElement) {
        case TMXPropertyMap:
            target = m_pProperties;
            break;
        case TMXPropertyLayer:
            if (auto* layer = static_cast<CCTMXLayerInfo*>(m_pLayers->lastObject())) target = layer->getProperties();
            break;
        case TMXPropertyObjectGroup:
            if (auto* group = static_cast<CCTMXObjectGroup*>(m_pObjectGroups->lastObject())) {
                target = group->getProperties();
            }
            break;
        case TMXPropertyObject:
            if (auto* group = static_cast<CCTMXObjectGroup*>(m_pObjectGroups->lastObject())) {
                target = static_cast<CCDictionary*>(group->getObjects()->lastObject());
            }
            break;
        case TMXPropertyTile:
            target = static_cast<CCDictionary*>(m_pTileProperties->objectForKey(static_cast<intptr_t>(m_uParentGID)));
            break;
        default:
            break;
    }
    if (target == nullptr) return;
    target->setObject(CCString::create(atts.text("value")), atts.text("name"));
}

void CCTMXMapInfo::startPolygon(const Attributes& atts) {
    auto* group = static_cast<CCTMXObjectGroup*>(m_pObjectGroups->lastObject());
    auto* object = group != nullptr ? static_cast<CCDictionary*>(group->getObjects()->lastObject()) : nullptr;
    if (object == nullptr) return;
    const int offsetX = truncToInt(group->getPositionOffset().x);
    const int offsetY = truncToInt(group->getPositionOffset().y);
    CCArray* points = CCArray::create();
    const std::string& text = atts.text("points");
    size_t start = 0;
    // After the last pair, end + 1 passes size() and ends the loop. Empty text takes one turn with
    // an empty pair and adds no point.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        const size_t comma = pair.find(',');
        // Without a comma the whole text is x, and y reads as 0: with no group offset, 5 gives (5,
        // 0).
        const std::string xText = pair.substr(0, comma);
        const std::string yText = comma == std::string::npos ? std::string() : pair.substr(comma + 1);
        CCDictionary* point = CCDictionary::create();
        // Points keep the file's top-down y.
        point->setObject(decimal(saturate(int64_t{c_atoi(xText.c_str())} + offsetX)), std::string("x"));
        point->setObject(decimal(saturate(int64_t{c_atoi(yText.c_str())} + offsetY)), std::string("y"));
        points->addObject(point);
    }
    object->setObject(points, std::string("points"));
}

void CCTMXMapInfo::endElement(void*, const char* name) {
    if (m_bRefused || name == nullptr) return;
    const std::string element(name);
    if (element == "data") {
        endData();
    } else if (element == "map" || element == "layer" || element == "objectgroup" || element == "object") {
        // Goes back to none, not to the enclosing element, so a following property has no target
        // until another element sets one.
        m_nParentElement = TMXPropertyNone;
    }
}

// Decodes the Base64 text, inflates it if a compression flag is set, and writes the gids into the
// last layer's zeroed array. A step that fails logs and returns, leaving those zeros.
void CCTMXMapInfo::endData() {
    if ((m_nLayerAttribs & TMXLayerAttribBase64) == 0) return;
    m_bStoringCharacters = false;
    std::string text;
    text.swap(m_sCurrentString);
    auto* layer = static_cast<CCTMXLayerInfo*>(m_pLayers->lastObject());
    if (layer == nullptr) return;
    const uint64_t tileCount =
        static_cast<uint64_t>(layer->m_tLayerSize.width) * static_cast<uint64_t>(layer->m_tLayerSize.height);
    if (tileCount == 0) return;
    unsigned char* decoded = nullptr;
    const size_t decodedLength =
        base64Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &decoded);
    if (decoded == nullptr) {
        CCLog("CCTMXMapInfo: layer %s: tile data is not Base64", layer->m_sName.c_str());
        return;
    }
    const unsigned char* bytes = decoded;
    size_t length = decodedLength;
    unsigned char* inflated = nullptr;
    if ((m_nLayerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) != 0) {
        // Exactly the layer's bytes at most: tileCount ≤ 4096 × 4096, so this fits.
        const uint64_t expected = tileCount * 4;
        unsigned int inflatedLength = 0;
        ZipUtils::inflateMemoryWithHintCore(decoded, static_cast<unsigned int>(decodedLength), &inflated,
                                            &inflatedLength, static_cast<unsigned int>(expected),
                                            static_cast<size_t>(expected));
        // The compressed bytes are no longer needed. Setting null keeps the delete[] at the end
        // from freeing them twice.
        delete[] decoded;
        decoded = nullptr;
        if (inflated == nullptr) {
            CCLog("CCTMXMapInfo: layer %s: tile data does not inflate", layer->m_sName.c_str());
            return;
        }
        bytes = inflated;
        length = inflatedLength;
    }
    // Little-endian gids row by row; short data leaves the rest 0, longer data is ignored.
    const uint64_t available = length / 4;
    // Counts whole gids: 10 bytes for 4 tiles fill 2 of them, and the last 2 bytes are ignored.
    const uint64_t count = available < tileCount ? available : tileCount;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* p = bytes + i * 4;
        // Built byte by byte, so the machine's byte order does not matter: 5, 0, 0, 128 gives
        // 0x80000005.
        layer->m_pTiles[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                             static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    // At most one of the two is still set, and delete[] on null does nothing.
    delete[] decoded;
    delete[] inflated;
}

// A SAX parser may deliver one run of text in several pieces, so they are appended. The length
// comes from len, not from a terminating null.
void CCTMXMapInfo::textHandler(void*, const char* s, int len) {
    if (m_bRefused || !m_bStoringCharacters || s == nullptr || len <= 0) return;
    m_sCurrentString.append(s, static_cast<size_t>(len));
}

}  // namespace engine
