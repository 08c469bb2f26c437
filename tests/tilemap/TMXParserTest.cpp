// The TMX reader on maps written by the TMX builder: layer attributes, tile rectangles,
// objects and polygons, properties, external tilesets, the three data encodings and the
// limits that refuse a map.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/tilemap/CCTMXXMLParser.h"
#include "tests/support/TestSupport.h"
#include "tests/tilemap/TileMapTestSupport.h"
#include "tools/world/TmxWriters.h"

namespace {

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;
using engine::CCTMXLayerInfo;
using engine::CCTMXMapInfo;
using engine::CCTMXObjectGroup;
using engine::CCTMXTilesetInfo;
using tilemaptest::writeMapFile;
using worldwriters::LayerCompression;
using worldwriters::TilesetSpec;
using worldwriters::TmxText;

// Feeds map texts to CCTMXMapInfo::create and compares the resulting info object with values
// worked out by hand. Each row of parserCases pairs a function that returns a map text, after
// writing any side files into a temporary folder, with a check on the parsed map.
// ReadsEveryPartOfTheFormat writes the text as map.tmx in that same folder, parses it, runs the
// check and only then drains the pool. The tests never retain the map info, so it and the raw
// pointers taken from it are for use before that drain. Two further tests cover maps that must
// give null and compressed data that is too long.
class TMXParserTest : public testing::Test {
protected:
    void SetUp() override { enginetest::ensurePool(); }
    void TearDown() override { enginetest::drainPool(); }
};

// The cast is unchecked, so the index must name a layer that exists. Layers count in the order the
// reader met them, including those inside a tileset file.
CCTMXLayerInfo* layerAt(CCTMXMapInfo* info, unsigned int index) {
    return static_cast<CCTMXLayerInfo*>(info->getLayers()->objectAtIndex(index));
}

CCTMXTilesetInfo* tilesetAt(CCTMXMapInfo* info, unsigned int index) {
    return static_cast<CCTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(index));
}

std::string text(CCDictionary* dict, const std::string& key) {
    auto* value = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
    return value != nullptr ? value->getCString() : "<none>";
}

// Objects have no class of their own: each is a dictionary whose attribute values are strings, so
// the checks compare "288" and not 288.
CCDictionary* objectAt(CCTMXMapInfo* info, unsigned int group, unsigned int index) {
    auto* objectGroup = static_cast<CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(group));
    return static_cast<CCDictionary*>(objectGroup->getObjects()->objectAtIndex(index));
}

// The count comes from the layer's declared size and not from the length of its data, so data that
// was too short shows up as trailing zeros. The layer must own a tile array of that size.
std::vector<uint32_t> tilesOf(CCTMXLayerInfo* layer) {
    const size_t count = static_cast<size_t>(layer->m_tLayerSize.width) * static_cast<size_t>(layer->m_tLayerSize.height);
    return std::vector<uint32_t>(layer->m_pTiles, layer->m_pTiles + count);
}

// Five columns of 32 pixels fit: two margins, five tiles and four gaps take 2 + 160 + 8 = 170
// pixels, while a sixth column would need 204 of the 200. The tile size is left at the default of
// TilesetSpec.
TilesetSpec spacedTileset() {
    TilesetSpec spec;
    spec.spacing = 2;
    spec.margin = 1;
    spec.image = "tiles.png";
    spec.imageWidth = 200;
    spec.imageHeight = 200;
    return spec;
}

struct ParserCase {
    const char* name;
    // Writes the map (and any file beside it) and answers the map's text.
    std::function<std::string(const enginetest::TempDir&)> map;
    // Runs while the parsed map is still alive. A failed ASSERT in here leaves only this function,
    // so the remaining rows still run.
    std::function<void(CCTMXMapInfo*)> check;
};

// Eight values for a 4 × 2 layer. Tiles 3, 4 and 5 carry one of the three top bits each, tile 8
// carries all three, and one cell is empty, so a decoder that loses or reorders a byte is noticed.
const std::vector<uint32_t> kGids = {1, 2, 0x80000003u, 0x40000004u, 0x20000005u, 0, 7, 0xE0000008u};

// Rows do not depend on each other: each gets a fresh folder and a drained pool, so one can be
// added or moved freely.
std::vector<ParserCase> parserCases() {
    return {
        {"visible absent, 0 and 1; opacity empty, 0.5 and 2 (wraps)",
         [](const enginetest::TempDir&) {
             TmxText t;
             t.beginMap("orthogonal", 2, 2, 32, 32);
             t.layer("a", 2, 2, {1, 1, 1, 1}, LayerCompression::None, {{"opacity", ""}});
             t.layer("b", 2, 2, {1, 1, 1, 1}, LayerCompression::None, {{"visible", "0"}, {"opacity", "0.5"}});
             t.layer("c", 2, 2, {1, 1, 1, 1}, LayerCompression::None, {{"visible", "1"}, {"opacity", "2"}});
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             ASSERT_EQ(info->getLayers()->count(), 3u);
             EXPECT_TRUE(layerAt(info, 0)->m_bVisible);
             EXPECT_FALSE(layerAt(info, 1)->m_bVisible);
             EXPECT_TRUE(layerAt(info, 2)->m_bVisible);
             // An opacity attribute that is present but empty must give full opacity and not 0.
             EXPECT_EQ(layerAt(info, 0)->m_cOpacity, 255);
             // 0.5 × 255 is 127.5, and the fraction is cut off, not rounded.
             EXPECT_EQ(layerAt(info, 1)->m_cOpacity, 127);
             // 2 × 255 is 510, which does not fit a byte: 510 − 256 = 254. The value wraps and is
             // not clamped to 255.
             EXPECT_EQ(layerAt(info, 2)->m_cOpacity, 254);
             EXPECT_EQ(layerAt(info, 0)->m_sName, "a");
             EXPECT_EQ(layerAt(info, 0)->m_tLayerSize.width, 2);
         }},
        {"rectForGID: 5 columns of 32 with spacing 2 and margin 1; flip bits ignored",
         [](const enginetest::TempDir&) {
             return TmxText().beginMap("orthogonal", 1, 1, 32, 32).tileset(spacedTileset()).document();
         },
         [](CCTMXMapInfo* info) {
             ASSERT_EQ(info->getTilesets()->count(), 1u);
             CCTMXTilesetInfo* tileset = tilesetAt(info, 0);
             EXPECT_EQ(tileset->m_uSpacing, 2u);
             EXPECT_EQ(tileset->m_uMargin, 1u);
             EXPECT_EQ(tileset->m_uFirstGid, 1u);
             // No texture is loaded in these tests, so the image size, from which the number of
             // columns follows, is set by hand.
             tileset->m_tImageSize = engine::CCSize(200, 200);
             // Gid 7 less the first id 1 is id 6: column 6 % 5 = 1 and row 6 / 5 = 1, so both
             // coordinates are 1 + 1 × (32 + 2) = 35. The flag bits have to go before the
             // subtraction, or the id would be enormous.
             for (uint32_t gid : {7u, 7u | 0x80000000u, 7u | 0xE0000000u}) {
                 const engine::CCRect rect = tileset->rectForGID(gid);
                 EXPECT_EQ(rect.origin.x, 35) << gid;
                 EXPECT_EQ(rect.origin.y, 35) << gid;
                 EXPECT_EQ(rect.size.width, 32) << gid;
             }
             const engine::CCRect last = tileset->rectForGID(6);  // id 5: row 1, column 0
             EXPECT_EQ(last.origin.x, 1);
             EXPECT_EQ(last.origin.y, 35);
         }},
        {"rectForGID without a tile width: the id is the column, no division by zero",
         [](const enginetest::TempDir&) {
             TmxText t;
             t.beginMap("orthogonal", 1, 1, 32, 32).leaf("tileset", {{"firstgid", "1"}, {"name", "x"}});
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             CCTMXTilesetInfo* tileset = tilesetAt(info, 0);
             tileset->m_tImageSize = engine::CCSize(64, 64);
             // Tile width and spacing are both 0, so the divisor for the column count is 0 as
             // well. Id 3 then becomes column 3 of row 0, and 3 × 0 leaves the origin at (0, 0).
             const engine::CCRect rect = tileset->rectForGID(4);
             EXPECT_EQ(rect.origin.x, 0);
             EXPECT_EQ(rect.origin.y, 0);
             tileset->m_uMargin = 40;  // image narrower than its margins: no column fits either
             tileset->m_tTileSize = engine::CCSize(8, 8);
             // Two margins of 40 exceed the 64-pixel image, so the width left for columns is
             // negative. Id 2 is again taken as the column in row 0, hence x = 40 + 8 × 2 = 56.
             const engine::CCRect narrow = tileset->rectForGID(3);
             EXPECT_EQ(narrow.origin.x, 40 + 8 * 2);
             EXPECT_EQ(narrow.origin.y, 40);
         }},
        {"objects: y turned bottom-up, polygon points offset but not turned",
         [](const enginetest::TempDir&) {
             TmxText t;
             t.beginMap("orthogonal", 10, 10, 32, 32);
             t.open("objectgroup", {{"name", "plain"}});
             t.leaf("object", {{"name", "door"}, {"x", "5"}, {"y", "0"}, {"height", "32"}, {"width", "16"}});
             t.close();
             // The group's position counts in tiles: (1, 1) moves its objects by 32 pixels each
             // way, whereas the group above has no offset.
             t.open("objectgroup", {{"name", "shifted"}, {"x", "1"}, {"y", "1"}});
             t.open("object", {{"x", "5"}, {"y", "0"}});
             // The two blanks before the last pair are deliberate: they must not produce an empty
             // fourth point.
             t.leaf("polygon", {{"points", "0,0 10,20  -3,7"}});
             t.close();
             t.close();
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             ASSERT_EQ(info->getObjectGroups()->count(), 2u);
             CCDictionary* door = objectAt(info, 0, 0);
             // The map is 10 × 32 = 320 pixels high. The door starts at 0 from the top and is 32
             // high, so its lower edge lies at 320 − 0 − 32 = 288.
             EXPECT_EQ(text(door, "y"), "288");
             EXPECT_EQ(text(door, "x"), "5");
             EXPECT_EQ(text(door, "name"), "door");
             EXPECT_EQ(text(door, "width"), "16");
             EXPECT_EQ(text(door, "type"), "");
             EXPECT_EQ(text(door, "gid"), "");
             CCDictionary* shape = objectAt(info, 1, 0);
             EXPECT_EQ(text(shape, "x"), "37");
             EXPECT_EQ(text(shape, "y"), "288");  // 320 − (32 + 0) − 0
             auto* points = dynamic_cast<CCArray*>(shape->objectForKey(std::string("points")));
             ASSERT_NE(points, nullptr);
             ASSERT_EQ(points->count(), 3u);
             auto point = [&](unsigned int i) { return static_cast<CCDictionary*>(points->objectAtIndex(i)); };
             // Points get the group's offset of 32 added and nothing else: 10,20 becomes 42,52 and
             // −3,7 becomes 29,39. They keep growing downwards, unlike the object's own y.
             EXPECT_EQ(text(point(0), "x"), "32");
             EXPECT_EQ(text(point(0), "y"), "32");
             EXPECT_EQ(text(point(1), "x"), "42");
             EXPECT_EQ(text(point(1), "y"), "52");
             EXPECT_EQ(text(point(2), "x"), "29");
             EXPECT_EQ(text(point(2), "y"), "39");
         }},
        {"object coordinates at the int limits saturate",
         [](const enginetest::TempDir&) {
             TmxText t;
             t.beginMap("orthogonal", 10, 10, 32, 32);
             t.open("objectgroup", {{"x", "1"}, {"y", "1"}});
             t.leaf("object", {{"x", "2147483647"}, {"y", "-2147483648"}});
             t.leaf("object", {{"x", "-2147483648"}, {"y", "0"}, {"height", "2147483647"}});
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             EXPECT_EQ(text(objectAt(info, 0, 0), "x"), "2147483647");
             // In wide arithmetic this is 320 − (32 − 2147483648) = 2147483936, which is 289 above
             // the largest int, so it is held at the limit. The x of the same object overflows by
             // 32.
             EXPECT_EQ(text(objectAt(info, 0, 0), "y"), "2147483647");
             // The second object comes close to the limits but stays inside them: −2147483648 + 32
             // here, and 320 − 32 − 2147483647 = −2147483359 for y. Exact results show that
             // clamping happens only at the end.
             EXPECT_EQ(text(objectAt(info, 0, 1), "x"), "-2147483616");
             EXPECT_EQ(text(objectAt(info, 0, 1), "y"), "-2147483359");
         }},
        {"properties of the map, a layer, a group, an object and a tile, also after the tile's end",
         [](const enginetest::TempDir&) {
             TmxText t;
             t.beginMap("orthogonal", 1, 1, 32, 32).properties({{"m", "1"}});
             t.open("tileset", {{"firstgid", "10"}, {"name", "t"}, {"tilewidth", "32"}, {"tileheight", "32"}});
             t.leaf("tile", {{"id", "3"}});
             // The tile element is already closed here, but the property still belongs to that
             // tile and not to the map or the tileset.
             t.leaf("property", {{"name", "after"}, {"value", "tile"}});
             t.close();
             t.open("layer", {{"name", "l"}, {"width", "1"}, {"height", "1"}}).properties({{"l", "2"}}).close();
             t.open("objectgroup").properties({{"g", "3"}});
             t.open("object").properties({{"o", "4"}}).close();
             t.close();
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             EXPECT_EQ(text(info->getProperties(), "m"), "1");
             EXPECT_EQ(text(layerAt(info, 0)->getProperties(), "l"), "2");
             auto* group = static_cast<CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
             EXPECT_EQ(text(group->getProperties(), "g"), "3");
             // An object's properties share one dictionary with its attributes such as x and y, so
             // no separate property table is asked for.
             EXPECT_EQ(text(objectAt(info, 0, 0), "o"), "4");
             // Tile properties are keyed by global id, an integer: first gid 10 plus tile id 3 is
             // 13.
             auto* tile = dynamic_cast<CCDictionary*>(info->getTileProperties()->objectForKey(intptr_t{13}));
             ASSERT_NE(tile, nullptr);
             EXPECT_EQ(text(tile, "after"), "tile");
             EXPECT_EQ(info->getTileProperties()->count(), 1u);
         }},
        {"an external tileset takes its first id from the map; its image lies beside the map",
         [](const enginetest::TempDir& dir) {
             TmxText tsx;
             // The 99 is a decoy: the first id written in the map, 5, has to win over the one in
             // the file.
             tsx.open("tileset", {{"firstgid", "99"}, {"name", "outside"}, {"tilewidth", "16"}, {"tileheight", "8"}});
             tsx.leaf("image", {{"source", "ext.png"}});
             writeMapFile(dir, "ext.tsx", tsx.document());
             TmxText t;
             t.beginMap("isometric", 1, 1, 32, 16).externalTileset("ext.tsx", 5);
             // Placed after the external tileset on purpose: the 5 handed to that file must be
             // used up by then and not leak into this one.
             t.tileset(spacedTileset());
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             EXPECT_EQ(info->getOrientation(), engine::CCTMXOrientationIso);
             ASSERT_EQ(info->getTilesets()->count(), 2u);
             EXPECT_EQ(tilesetAt(info, 0)->m_sName, "outside");
             EXPECT_EQ(tilesetAt(info, 0)->m_uFirstGid, 5u);
             EXPECT_EQ(tilesetAt(info, 0)->m_tTileSize.width, 16);
             // Cutting just behind the last slash keeps the slash, so the image name can be
             // appended directly.
             const std::string folder = info->getTMXFileName().substr(0, info->getTMXFileName().rfind('/') + 1);
             EXPECT_EQ(tilesetAt(info, 0)->m_sSourceImage, folder + "ext.png");
             // The map's own next tileset keeps its own first id.
             EXPECT_EQ(tilesetAt(info, 1)->m_uFirstGid, 1u);
         }},
        {"a tileset file may hold any element: its layer lands in the map",
         [](const enginetest::TempDir& dir) {
             TmxText tsx;
             tsx.open("tileset", {{"name", "holder"}, {"tilewidth", "32"}, {"tileheight", "32"}});
             // The layer sits inside the tileset element and is compressed, so the nested file has
             // to pass through the full element and data handling.
             tsx.layer("inside", 2, 1, {3, 4}, LayerCompression::Gzip);
             writeMapFile(dir, "holder.tsx", tsx.document());
             return TmxText().beginMap("orthogonal", 2, 1, 32, 32).externalTileset("holder.tsx", 1).document();
         },
         [](CCTMXMapInfo* info) {
             ASSERT_EQ(info->getLayers()->count(), 1u);
             EXPECT_EQ(layerAt(info, 0)->m_sName, "inside");
             EXPECT_EQ(tilesOf(layerAt(info, 0)), (std::vector<uint32_t>{3, 4}));
         }},
        {"the same tiles from plain, zlib and gzip data",
         [](const enginetest::TempDir&) {
             TmxText t;
             t.beginMap("orthogonal", 4, 2, 32, 32);
             t.layer("plain", 4, 2, kGids, LayerCompression::None);
             t.layer("zlib", 4, 2, kGids, LayerCompression::Zlib);
             t.layer("gzip", 4, 2, kGids, LayerCompression::Gzip);
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             ASSERT_EQ(info->getLayers()->count(), 3u);
             for (unsigned int i = 0; i < 3; ++i) EXPECT_EQ(tilesOf(layerAt(info, i)), kGids) << i;
         }},
        {"each data element has its own encoding: zlib, then plain Base64, then CSV",
         [](const enginetest::TempDir&) {
             TmxText t;
             t.beginMap("orthogonal", 4, 2, 32, 32);
             t.layer("zlib", 4, 2, std::vector<uint32_t>(8, 9), LayerCompression::Zlib);
             // Follows a compressed layer: if the zlib setting survived from the element before,
             // this plain data would be inflated and lost.
             t.layer("plain", 4, 2, kGids, LayerCompression::None);
             t.layerWithRawData("csv", 4, 2, {{"encoding", "csv"}}, "1,2,3,4,5,6,7,8");
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             ASSERT_EQ(info->getLayers()->count(), 3u);
             EXPECT_EQ(tilesOf(layerAt(info, 0)), std::vector<uint32_t>(8, 9));
             EXPECT_EQ(tilesOf(layerAt(info, 1)), kGids);
             // CSV is not decoded. The layer still gets its eight tiles, all 0, and the map is not
             // refused.
             EXPECT_EQ(tilesOf(layerAt(info, 2)), std::vector<uint32_t>(8, 0));
         }},
        {"indented Base64 with line breaks; short data leaves the rest 0, long data is cut",
         [](const enginetest::TempDir&) {
             // Four gids are 16 bytes, or 24 Base64 characters. The break after eight characters,
             // which hold six bytes, falls in the middle of the second gid.
             const std::string four = worldwriters::encodeLayerData({1, 2, 3, 4}, LayerCompression::None);
             TmxText t;
             t.beginMap("orthogonal", 4, 2, 32, 32);
             t.layerWithRawData("short", 4, 2, {{"encoding", "base64"}},
                                "\n   " + four.substr(0, 8) + "\n   " + four.substr(8) + "\n");
             t.layer("long", 1, 2, {5, 6, 7, 8}, LayerCompression::None);
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             EXPECT_EQ(tilesOf(layerAt(info, 0)), (std::vector<uint32_t>{1, 2, 3, 4, 0, 0, 0, 0}));
             // Plain data beyond the layer's size is cut and its start kept, while compressed data
             // that is too long is dropped whole.
             EXPECT_EQ(tilesOf(layerAt(info, 1)), (std::vector<uint32_t>{5, 6}));
         }},
        {"map attributes: orientation, size and tile size; an unknown orientation keeps the default",
         [](const enginetest::TempDir&) {
             TmxText t;
             t.open("map", {{"version", "9.9"}, {"orientation", "staggered"}, {"width", "7"}, {"height", "3"},
                            {"tilewidth", "16"}, {"tileheight", "24"}});
             return t.document();
         },
         [](CCTMXMapInfo* info) {
             EXPECT_EQ(info->getOrientation(), engine::CCTMXOrientationOrtho);
             EXPECT_EQ(info->getMapSize().width, 7);
             EXPECT_EQ(info->getMapSize().height, 3);
             EXPECT_EQ(info->getTileSize().width, 16);
             EXPECT_EQ(info->getTileSize().height, 24);
         }},
    };
}

TEST_F(TMXParserTest, ReadsEveryPartOfTheFormat) {
    for (const ParserCase& row : parserCases()) {
        SCOPED_TRACE(row.name);
        enginetest::TempDir dir;
        // row.map runs before the map file is written and parsed, so the side files already lie in
        // the folder when create looks for them.
        const std::string path = writeMapFile(dir, "map.tmx", row.map(dir));
        CCTMXMapInfo* info = CCTMXMapInfo::create(path.c_str());
        ASSERT_NE(info, nullptr);
        row.check(info);
        // Must come after the check, which reads objects the pool may free.
        enginetest::drainPool();
    }
}

// Maps the reader refuses as a whole, and files it cannot read.
TEST_F(TMXParserTest, RefusesMapsBeyondTheLimits) {
    struct Refused {
        const char* name;
        // An empty text marks the row whose map needs a second file; the loop builds that one,
        // because only there a folder exists.
        std::string text;
    };
    // The layers carry no data at all, so a refusal can rest only on the declared sizes: 64 × 256
    // × 256 is 4 194 304 tiles, four times the limit.
    auto layers = [](int count, int side) {
        TmxText t;
        t.beginMap("orthogonal", side, side, 32, 32);
        for (int i = 0; i < count; ++i) {
            t.layerWithRawData("l" + std::to_string(i), side, side, {{"encoding", "base64"}}, "");
        }
        return t.document();
    };
    // Each row breaks one rule. 70000 × 70000 is 4 900 000 000, more than 32 bits hold, so a
    // product computed in 32 bits would wrap to a smaller number.
    const std::vector<Refused> rows = {
        {"map width 5000", TmxText().beginMap("orthogonal", 5000, 10, 32, 32).document()},
        {"map height -1", TmxText().beginMap("orthogonal", 10, -1, 32, 32).document()},
        {"layer 70000 x 70000", TmxText().beginMap("orthogonal", 10, 10, 32, 32)
                                    .layerWithRawData("l", 70000, 70000, {{"encoding", "base64"}}, "").document()},
        {"64 layers of 256 x 256", layers(64, 256)},
        {"not XML", "<map"},
        {"a layer of 5000 inside a tileset file", ""},

    };
    for (const Refused& row : rows) {
        SCOPED_TRACE(row.name);
        enginetest::TempDir dir;
        std::string text = row.text;
        if (text.empty()) {
            TmxText tsx;
            // The map itself is only 2 × 1; the offending layer is in the tileset file, and it
            // still brings down the whole map.
            tsx.open("tileset", {{"name", "holder"}}).layerWithRawData("wide", 5000, 1, {{"encoding", "base64"}}, "");
            writeMapFile(dir, "holder.tsx", tsx.document());
            text = TmxText().beginMap("orthogonal", 2, 1, 32, 32).externalTileset("holder.tsx", 1).document();
        }
        const std::string path = writeMapFile(dir, "map.tmx", text);
        EXPECT_EQ(CCTMXMapInfo::create(path.c_str()), nullptr);
    }
    // Exactly at the limits: 16 layers of 256 × 256 is 1 048 576 tiles.
    enginetest::TempDir dir;
    const std::string path = writeMapFile(dir, "map.tmx", layers(16, 256));
    CCTMXMapInfo* info = CCTMXMapInfo::create(path.c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLayers()->count(), 16u);
    EXPECT_EQ(CCTMXMapInfo::create(dir.file("missing.tmx").c_str()), nullptr);
}

// A compressed layer is inflated to exactly width × height × 4 bytes at most: more is refused
// and the layer stays all zero.
TEST_F(TMXParserTest, CompressedDataIsCappedAtTheLayerSize) {
    enginetest::TempDir dir;
    TmxText t;
    t.beginMap("orthogonal", 2, 2, 32, 32);
    // Five gids are 20 bytes against the 2 × 2 × 4 = 16 that the layer allows. The next layer
    // fills the 16 bytes exactly and guards against a cap that is one too strict.
    t.layer("over", 2, 2, std::vector<uint32_t>(5, 3), LayerCompression::Zlib);
    t.layer("exact", 2, 2, std::vector<uint32_t>(4, 3), LayerCompression::Gzip);
    CCTMXMapInfo* info = CCTMXMapInfo::create(writeMapFile(dir, "map.tmx", t.document()).c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(tilesOf(layerAt(info, 0)), std::vector<uint32_t>(4, 0));
    EXPECT_EQ(tilesOf(layerAt(info, 1)), std::vector<uint32_t>(4, 3));
}

}  // namespace
