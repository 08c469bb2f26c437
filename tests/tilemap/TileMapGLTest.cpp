// Tile map nodes over a generated tileset: layers and tags, tile placement by orientation,
// flips and rotations, vertex z, malformed maps, and the layers drawn and read back.
// Frames are 320 × 320 pixels with points equal to pixels; read-backs have the top left
// origin, so map tile (x, y) of a 10 × 10 map of 32-pixel tiles covers pixels
// [32x, 32x + 32) × [32y, 32y + 32).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/tilemap/CCTMXLayer.h"
#include "engine/tilemap/CCTMXTiledMap.h"
#include "tests/support/TestSupport.h"
#include "tests/tilemap/TileMapGLFixture.h"
#include "tests/tilemap/TileMapTestSupport.h"
#include "tools/world/TmxWriters.h"

namespace {

using engine::CCTMXLayer;
using engine::CCTMXTiledMap;
using enginetest::Rgba;
using tilemaptest::writeMapFile;
using worldwriters::LayerCompression;
using worldwriters::TilesetSpec;
using worldwriters::TmxText;

// Loads small maps through CCTMXTiledMap::create and judges the nodes by the quads in each layer's
// texture atlas, and in some tests by pixels read back from a frame. SetUp starts the frames and
// writes tiles.png into the fixture's folder; load() then writes map.tmx beside it, replacing the
// previous one. Tables pair a map text with a check, and a row without a check expects null from
// create. Maps are not retained by the tests, so a layer or quad must not be used once the pool
// has been drained, and a map that is to be drawn goes into the scene first.
constexpr uint32_t kH = engine::kCCTMXTileHorizontalFlag;
constexpr uint32_t kV = engine::kCCTMXTileVerticalFlag;
constexpr uint32_t kD = engine::kCCTMXTileDiagonalFlag;
// The picture holds 16 tiles, gids 1 to 16. Its side is 2 × 1 + 4 × 32 + 3 × 2 = 136 pixels,
// counting margins, tiles and gaps.
constexpr int kColumns = 4;
constexpr int kRows = 4;

// The generated tileset: 4 × 4 tiles of 32 pixels, spacing 2, margin 1.
TilesetSpec standardTileset() { return worldwriters::demoTileset(); }

class TileMapGLTest : public tilemaptest::TileMapGLFixture {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or a fatal failure in the base only returns from the base's SetUp, so it has to
        // be asked for here before GL is used.
        if (IsSkipped() || HasFatalFailure()) return;
        beginFrames(320, 320);
        // beginFrames asserts inside itself, which ends that function but not this one.
        if (HasFatalFailure()) return;
        // Tile size, spacing 2 and margin 1 have to agree with standardTileset, or texture
        // coordinates would point between the tiles.
        ASSERT_TRUE(worldwriters::writeTilesetPng(dir_.file("tiles.png"), kColumns, kRows, 32, 32, 2, 1));
    }

    // A map of one tileset and the given layers (each W × H of the map).
    static std::string mapText(const std::string& orientation, int width, int height,
                               const std::vector<std::vector<uint32_t>>& layers,
                               const worldwriters::XmlAttributes& layerProperties = {}) {
        // Each gid vector should hold width × height values, since the layer is declared with the
        // map's own size. The same properties go to each layer.
        TmxText t;
        t.beginMap(orientation, width, height, 32, 32).tileset(standardTileset());
        for (size_t i = 0; i < layers.size(); ++i) {
            t.open("layer", {{"name", "layer" + std::to_string(i)},
                             {"width", std::to_string(width)},
                             {"height", std::to_string(height)}});
            if (!layerProperties.empty()) t.properties(layerProperties);
            t.open("data", {{"encoding", "base64"}, {"compression", "zlib"}})
                .text(worldwriters::encodeLayerData(layers[i], LayerCompression::Zlib))
                .close();
            t.close();
        }
        return t.document();
    }

    // Answers null when the map is refused. The file name is the same each time, so only the
    // latest map is on disk, while other files in the folder stay.
    CCTMXTiledMap* load(const std::string& text) {
        const std::string path = writeMapFile(dir_, "map.tmx", text);
        return CCTMXTiledMap::create(path.c_str());
    }
};

// Tags number the layers that were built, not those in the map text: a hidden layer takes none. A
// child of another class gives null.
CCTMXLayer* layerTagged(CCTMXTiledMap* map, int tag) { return dynamic_cast<CCTMXLayer*>(map->getChildByTag(tag)); }

// The index is a position in the atlas. It equals x + width × y only if no cell before it is
// empty, because gid 0 makes no quad. There is no range check, and the reference points into the
// atlas's own array.
const engine::ccSpriteQuad& quadAt(CCTMXLayer* layer, unsigned int index) {
    return layer->getTextureAtlas()->getQuads()[index];
}

// Where the corner of the tile image with texture coordinates (u, v) extremes lands on the
// quad: "TL", "TR", "BL" or "BR" of the quad's bounding box.
std::string cornerOf(const engine::ccSpriteQuad& quad, bool rightOfImage, bool bottomOfImage) {
    // Neither the member names nor the vertex order are relied on. A turn may exchange texture
    // coordinates or move vertices, so only the pairing of the two within one vertex tells where
    // the image went.
    const engine::ccSpriteVertex* vertices[] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
    float uMin = vertices[0]->texCoords.u, uMax = uMin, vMin = vertices[0]->texCoords.v, vMax = vMin;
    float xMin = vertices[0]->vertices.x, xMax = xMin, yMin = vertices[0]->vertices.y, yMax = yMin;
    for (const auto* v : vertices) {
        uMin = std::min(uMin, v->texCoords.u);
        uMax = std::max(uMax, v->texCoords.u);
        vMin = std::min(vMin, v->texCoords.v);
        vMax = std::max(vMax, v->texCoords.v);
        xMin = std::min(xMin, v->vertices.x);
        xMax = std::max(xMax, v->vertices.x);
        yMin = std::min(yMin, v->vertices.y);
        yMax = std::max(yMax, v->vertices.y);
    }
    for (const auto* v : vertices) {
        // Exact comparison works because the extremes are copies of these very values. v grows
        // downwards in the image, so its largest value is the bottom edge.
        if (v->texCoords.u != (rightOfImage ? uMax : uMin) || v->texCoords.v != (bottomOfImage ? vMax : vMin)) continue;
        // Positions are matched to the nearer side and not compared for equality, as a rotation
        // leaves rounding errors in them.
        const bool right = std::fabs(v->vertices.x - xMax) < std::fabs(v->vertices.x - xMin);
        const bool top = std::fabs(v->vertices.y - yMax) < std::fabs(v->vertices.y - yMin);
        return std::string(top ? "T" : "B") + (right ? "R" : "L");
    }
    // Reached if no vertex carries both wanted extremes, so a damaged quad fails the comparison
    // instead of passing as some corner.
    return "?";
}

// Unlike MalformedCase, the map function gets no folder: these maps need nothing beside them
// except the tiles.png from SetUp.
struct NodeCase {
    const char* name;
    std::function<std::string()> map;
    std::function<void(CCTMXTiledMap*)> check;
};

// Gids counted up from 1 without an empty cell, so that quad index and tile index agree. Counts
// above 16 run past the picture, which does not matter where only vertices are checked.
std::vector<uint32_t> full(int count) { return tilemaptest::countingGids(count, 1, 1); }

TEST_F(TileMapGLTest, BuildsLayersAndPlacesTiles) {
    const std::vector<NodeCase> rows = {
        {"layers visible, invisible, visible get tags 0 and 1",
         [] {
             TmxText t;
             t.beginMap("orthogonal", 2, 2, 32, 32).tileset(standardTileset());
             t.layer("first", 2, 2, {1, 2, 3, 4}, LayerCompression::None);
             t.layer("hidden", 2, 2, {1, 2, 3, 4}, LayerCompression::None, {{"visible", "0"}});
             t.layer("third", 2, 2, {1, 0, 0, 0}, LayerCompression::None, {{"opacity", "0.5"}});
             return t.document();
         },
         [](CCTMXTiledMap* map) {
             ASSERT_EQ(map->getChildrenCount(), 2u);
             ASSERT_NE(layerTagged(map, 0), nullptr);
             ASSERT_NE(layerTagged(map, 1), nullptr);
             EXPECT_EQ(layerTagged(map, 0)->getLayerName(), "first");
             // Third in the map text but second to be built, so it gets tag 1 and z order 1 and
             // leaves no gap for the hidden layer.
             EXPECT_EQ(layerTagged(map, 1)->getLayerName(), "third");
             EXPECT_EQ(layerTagged(map, 1)->getZOrder(), 1);
             EXPECT_EQ(layerTagged(map, 0)->getTextureAtlas()->getTotalQuads(), 4u);
             // Three of its four cells are 0 and get no quad.
             EXPECT_EQ(layerTagged(map, 1)->getTextureAtlas()->getTotalQuads(), 1u);
             EXPECT_EQ(quadAt(layerTagged(map, 1), 0).bl.colors.a, 127);
         }},
        {"orthogonal 10 x 10: (0, 0) at (0, 288), (9, 9) at (288, 0), content 320 x 320",
         [] { return mapText("orthogonal", 10, 10, {full(100)}); },
         [](CCTMXTiledMap* map) {
             CCTMXLayer* layer = layerTagged(map, 0);
             ASSERT_NE(layer, nullptr);
             ASSERT_EQ(layer->getTextureAtlas()->getTotalQuads(), 100u);
             // One reused sprite wrote every tile: none is a child.
             EXPECT_EQ(layer->getChildrenCount(), 0u);
             EXPECT_EQ(quadAt(layer, 0).bl.vertices.x, 0);
             // Rows count from the top and points from the bottom: row 0 of 10 starts at (10 − 0 −
             // 1) × 32 = 288, and row 9 at 0.
             EXPECT_EQ(quadAt(layer, 0).bl.vertices.y, 288);
             EXPECT_EQ(quadAt(layer, 0).tr.vertices.x, 32);
             EXPECT_EQ(quadAt(layer, 0).tr.vertices.y, 320);
             EXPECT_EQ(quadAt(layer, 99).bl.vertices.x, 288);
             EXPECT_EQ(quadAt(layer, 99).bl.vertices.y, 0);
             EXPECT_EQ(quadAt(layer, 0).bl.vertices.z, 0);
             EXPECT_EQ(layer->getContentSize().width, 320);
             EXPECT_EQ(layer->getContentSize().height, 320);
             EXPECT_EQ(map->getContentSize().width, 320);
             EXPECT_EQ(map->getContentSize().height, 320);
             EXPECT_EQ(layer->getMinGID(), 1u);
             EXPECT_EQ(layer->getMaxGID(), 100u);
             // The tileset was measured from its texture.
             EXPECT_EQ(layer->getTileSet()->m_tImageSize.width, standardTileset().imageWidth);
         }},
        {"isometric: (0, 0) at (144, 288) with automatic vertex z -20",
         [] { return mapText("isometric", 10, 10, {full(100)}, {{"cc_vertexz", "automatic"}}); },
         [](CCTMXTiledMap* map) {
             CCTMXLayer* layer = layerTagged(map, 0);
             ASSERT_NE(layer, nullptr);
             // Half a tile is 16 both ways here, because mapText writes 32 × 32 tiles for
             // isometric maps too. Tile (0, 0) lies at 16 × (10 + 0 − 0 − 1) = 144 across and 16 ×
             // (20 − 0 − 0 − 2) = 288 up.
             EXPECT_EQ(quadAt(layer, 0).bl.vertices.x, 144);
             EXPECT_EQ(quadAt(layer, 0).bl.vertices.y, 288);
             // The value is −(10 + 10 − (x + y)): −20 for (0, 0), −11 for (9, 0) and −2 for (9,
             // 9). Tiles nearer the front get the larger z.
             EXPECT_EQ(quadAt(layer, 0).bl.vertices.z, -20);
             EXPECT_EQ(quadAt(layer, 99).bl.vertices.z, -2);  // (9, 9)
             EXPECT_EQ(quadAt(layer, 9).bl.vertices.z, -11);  // (9, 0)
             EXPECT_TRUE(layer->usesAutomaticVertexZ());
             // Automatic z goes with the alpha-test program: under depth testing, a transparent
             // texel that still wrote its depth would hide the tiles behind it.
             EXPECT_EQ(layer->getShaderProgram(),
                       engine::CCShaderCache::sharedShaderCache()->programForKey(
                           engine::kCCShader_PositionTextureColorAlphaTest));
         }},
        {"cc_vertexz -5 on every tile",
         [] { return mapText("orthogonal", 3, 3, {full(9)}, {{"cc_vertexz", "-5"}}); },
         [](CCTMXTiledMap* map) {
             CCTMXLayer* layer = layerTagged(map, 0);
             for (unsigned int i = 0; i < 9; ++i) EXPECT_EQ(quadAt(layer, i).tl.vertices.z, -5) << i;
             // A fixed number also sets z, but it does not count as automatic.
             EXPECT_FALSE(layer->usesAutomaticVertexZ());
         }},
        {"automatic on an orthogonal map: row y gets -(H - y)",
         [] { return mapText("orthogonal", 2, 3, {full(6)}, {{"cc_vertexz", "automatic"}}); },
         [](CCTMXTiledMap* map) {
             CCTMXLayer* layer = layerTagged(map, 0);
             EXPECT_EQ(quadAt(layer, 0).bl.vertices.z, -3);
             // Quad 2 is tile (0, 1) of a map two wide, so z is −(3 − 1) = −2. Quad 5 is tile (1,
             // 2), giving −1; the column plays no part.
             EXPECT_EQ(quadAt(layer, 2).bl.vertices.z, -2);
             EXPECT_EQ(quadAt(layer, 5).bl.vertices.z, -1);
         }},
        {"hexagonal: odd columns half a tile lower",
         [] { return mapText("hexagonal", 2, 2, {full(4)}); },
         [](CCTMXTiledMap* map) {
             CCTMXLayer* layer = layerTagged(map, 0);
             EXPECT_EQ(quadAt(layer, 0).bl.vertices.x, 0);
             EXPECT_EQ(quadAt(layer, 0).bl.vertices.y, 32);
             // Columns overlap: each advances by three quarters of a tile, 32 × 3 / 4 = 24. Column
             // 1 also drops by half a tile, from 32 to 16.
             EXPECT_EQ(quadAt(layer, 1).bl.vertices.x, 24);
             EXPECT_EQ(quadAt(layer, 1).bl.vertices.y, 16);
         }},
        {"min and max gid compare whole values with their flag bits; tile rect from the tileset",
         [] { return mapText("orthogonal", 3, 1, {{7, kH | 2, 3}}); },
         [](CCTMXTiledMap* map) {
             CCTMXLayer* layer = layerTagged(map, 0);
             // With the flags masked off, the smallest gid would be 2 and the largest 7. Compared
             // as whole unsigned values, the flipped 2 becomes the largest and 3 the smallest.
             EXPECT_EQ(layer->getMinGID(), 3u);
             EXPECT_EQ(layer->getMaxGID(), kH | 2);
             // gid 7 is id 6: column 2, row 1 → texels (69, 35) on a 136-pixel-wide image.
             const float width = static_cast<float>(standardTileset().imageWidth);
             // The column gives 1 + 2 × (32 + 2) = 69 and the row 1 + 1 × 34 = 35. The line for v
             // may divide by the width as well, because the picture is square.
             EXPECT_NEAR(quadAt(layer, 0).tl.texCoords.u, 69 / width, 1e-6);
             EXPECT_NEAR(quadAt(layer, 0).tl.texCoords.v, 35 / width, 1e-6);
         }},
    };
    for (const NodeCase& row : rows) {
        SCOPED_TRACE(row.name);
        CCTMXTiledMap* map = load(row.map());
        ASSERT_NE(map, nullptr);
        row.check(map);
        // These maps are never added to a scene, so draining ends a row's map before the next one
        // is loaded.
        enginetest::drainPool();
    }
}

// The flag bits of one tile, as where the image's top-left and top-right corners land.
TEST_F(TileMapGLTest, FlipAndDiagonalBitsTurnTheTile) {
    struct FlipCase {
        uint32_t flags;
        const char* topLeft;
        const char* topRight;
    };
    // The diagonal bit acts first and exchanges the image's top-right and bottom-left corners; the
    // flips then mirror that result. For kD | kH the top right goes to the bottom left and from
    // there to the bottom right, while the top left stays and is then mirrored to the top right.
    const std::vector<FlipCase> rows = {
        {0, "TL", "TR"},          {kH, "TR", "TL"},      {kV, "BL", "BR"},      {kH | kV, "BR", "BL"},
        {kD, "TL", "BL"},         {kD | kH, "TR", "BR"},  // rotation 90, no flip
        {kD | kV, "BL", "TL"},    {kD | kH | kV, "BR", "TR"},
    };
    for (const FlipCase& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.flags);
        // One cell with gid 1 plus the flags, so quad 0 is the tile under test and its cell runs
        // from 0 to 32 on both axes.
        CCTMXTiledMap* map = load(mapText("orthogonal", 1, 1, {{row.flags | 1}}));
        ASSERT_NE(map, nullptr);
        const engine::ccSpriteQuad& quad = quadAt(layerTagged(map, 0), 0);
        EXPECT_EQ(cornerOf(quad, false, false), row.topLeft);
        EXPECT_EQ(cornerOf(quad, true, false), row.topRight);
        // Turned or not, the tile covers its own cell.
        for (const auto* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            // The distance to the nearer cell edge has to vanish for each vertex, whichever corner
            // it was moved to. A rotation about a wrong point would push the vertices off the
            // edges.
            EXPECT_NEAR(std::min(std::fabs(v->vertices.x), std::fabs(v->vertices.x - 32)), 0, 1e-3);
            EXPECT_NEAR(std::min(std::fabs(v->vertices.y), std::fabs(v->vertices.y - 32)), 0, 1e-3);
        }
        enginetest::drainPool();
    }
}

TEST_F(TileMapGLTest, LayerKeepsItsTilesAgainstAddAndRemove) {
    CCTMXTiledMap* map = load(mapText("orthogonal", 2, 2, {full(4)}));
    ASSERT_NE(map, nullptr);
    CCTMXLayer* layer = layerTagged(map, 0);
    auto* texture = layer->getTexture();
    // Made from the layer's own texture, so that a foreign texture cannot be the reason why the
    // layer turns the sprite away.
    engine::CCSprite* sprite = engine::CCSprite::createWithTexture(texture);
    // Both forms of addChild are tried, with and without order and tag. Neither may take the
    // sprite in, since that would disturb the match between quads and tiles.
    layer->addChild(sprite, 0, 5);
    layer->addChild(sprite);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(sprite->getParent(), nullptr);
    // Removes a sprite the layer never held, and then null: both have to pass without touching the
    // four quads or the gids.
    layer->removeChild(sprite, true);
    layer->removeChild(nullptr, true);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(layer->getTiles(), layer->getTiles() + 4), full(4));
}

// The map function receives the folder, so a row can put tileset files or a broken picture beside
// its map.
struct MalformedCase {
    const char* name;
    std::function<std::string(const enginetest::TempDir&)> map;
    // Null: create must answer none.
    std::function<void(CCTMXTiledMap*)> check;
};

std::string tileLayer(int width, int height, const std::vector<uint32_t>& gids) {
    TmxText t;
    t.layer("l", width, height, gids, LayerCompression::None);
    // Drops the first line, since an XML declaration may stand only at the start of a document and
    // this text goes into the middle of one.
    return t.document().substr(t.document().find('\n') + 1);
}

// A map text of one layer 2 × 2 with `tilesetPart` (XML) in front of it.
std::string withTilesetPart(const std::string& tilesetPart, const std::vector<uint32_t>& gids = {1, 2, 3, 4}) {
    // Joined as plain text so that a row can insert elements in an order or nesting that a
    // well-formed map would not have. With a working tileset, the default gids give four quads.
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"32\" "
           "tileheight=\"32\">\n" +
           tilesetPart + tileLayer(2, 2, gids) + "</map>\n";
}

const char* kTileset =
    "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" spacing=\"2\" margin=\"1\">"
    "<image source=\"tiles.png\"/></tileset>\n";

// Empty means built but without quads: the layer node exists and still has a tile array, so
// reading its gids remains possible.
bool emptyLayer(CCTMXLayer* layer) {
    return layer != nullptr && layer->getTextureAtlas()->getTotalQuads() == 0 && layer->getTiles() != nullptr;
}

std::vector<uint32_t> tilesOf(CCTMXLayer* layer) {
    const auto count = static_cast<size_t>(layer->getLayerSize().width * layer->getLayerSize().height);
    return std::vector<uint32_t>(layer->getTiles(), layer->getTiles() + count);
}

// All rows share the fixture's folder, and files written by one row are still there for the next.
// A row that counts on a missing file needs a name that no other row writes.
std::vector<MalformedCase> malformedCases() {
    using M = MalformedCase;
    return {
        M{"tile and image before any tileset change nothing; the property stays the map's",
          [](const enginetest::TempDir&) {
              return withTilesetPart("<tile id=\"1\"/><property name=\"p\" value=\"v\"/><image source=\"tiles.png\"/>" +
                                     std::string(kTileset));
          },
          [](CCTMXTiledMap* map) {
              // The tile came before any tileset, so there was no first gid to add its id to, and
              // no entry may appear. The property after it therefore goes to the map.
              EXPECT_EQ(map->getTileProperties()->count(), 0u);
              auto* value = dynamic_cast<engine::CCString*>(map->getProperties()->objectForKey(std::string("p")));
              ASSERT_NE(value, nullptr);
              EXPECT_STREQ(value->getCString(), "v");
              EXPECT_EQ(layerTagged(map, 0)->getTextureAtlas()->getTotalQuads(), 4u);
          }},
        M{"object and polygon out of order",
          [](const enginetest::TempDir&) {
              // The object stands outside any group, and the polygon is in a group but has no
              // object to attach to. Both are dropped, while the property after the polygon still
              // reaches the group.
              return withTilesetPart("<object x=\"1\"/><objectgroup name=\"g\"><polygon points=\"1,1\"/>"
                                     "<property name=\"gp\" value=\"1\"/></objectgroup>" +
                                     std::string(kTileset));
          },
          [](CCTMXTiledMap* map) {
              ASSERT_EQ(map->getObjectGroups()->count(), 1u);
              auto* group = static_cast<engine::CCTMXObjectGroup*>(map->getObjectGroups()->objectAtIndex(0));
              EXPECT_EQ(group->getObjects()->count(), 0u);
              EXPECT_EQ(group->getProperties()->count(), 1u);
          }},
        M{"data before any layer; a layer without data gets zero tiles and builds empty",
          [](const enginetest::TempDir&) {
              return std::string("<?xml version=\"1.0\"?>\n<map width=\"2\" height=\"2\" tilewidth=\"32\" "
                                 "tileheight=\"32\">") +
                     kTileset + "<data encoding=\"base64\">AQAAAA==</data><layer name=\"l\" width=\"2\" height=\"2\"/></map>";
          },
          [](CCTMXTiledMap* map) {
              ASSERT_EQ(map->getChildrenCount(), 1u);
              EXPECT_TRUE(emptyLayer(layerTagged(map, 0)));
              EXPECT_EQ(tilesOf(layerTagged(map, 0)), std::vector<uint32_t>(4, 0));
          }},
        M{"a tileset file naming itself is read once",
          [](const enginetest::TempDir& dir) {
              // The file's inner tileset refers back to the file being read. Followed blindly,
              // that would never end; read once, it gives a usable tileset and four quads.
              writeMapFile(dir, "self.tsx",
                           "<tileset name=\"self\" tilewidth=\"32\" tileheight=\"32\" spacing=\"2\" margin=\"1\">"
                           "<image source=\"tiles.png\"/><tileset firstgid=\"1\" source=\"self.tsx\"/></tileset>");
              return withTilesetPart("<tileset firstgid=\"1\" source=\"self.tsx\"/>");
          },
          [](CCTMXTiledMap* map) { EXPECT_EQ(layerTagged(map, 0)->getTextureAtlas()->getTotalQuads(), 4u); }},
        M{"a two-file cycle stops after the first file",
          [](const enginetest::TempDir& dir) {
              // The inner reference would start b.tsx at 9, above the layer's gids 1 to 4, and
              // b.tsx in turn names a.tsx again.
              writeMapFile(dir, "a.tsx",
                           "<tileset name=\"a\" tilewidth=\"32\" tileheight=\"32\"><image source=\"tiles.png\"/>"
                           "<tileset firstgid=\"9\" source=\"b.tsx\"/></tileset>");
              writeMapFile(dir, "b.tsx", "<tileset name=\"b\"><tileset firstgid=\"1\" source=\"a.tsx\"/></tileset>");
              return withTilesetPart("<tileset firstgid=\"1\" source=\"a.tsx\"/>");
          },
          [](CCTMXTiledMap* map) { EXPECT_EQ(layerTagged(map, 0)->getTileSet()->m_sName, "a"); }},
        M{"300 references to one tileset file: 256 are read",
          [](const enginetest::TempDir& dir) {
              writeMapFile(dir, "one.tsx", worldwriters::tsxDocument(standardTileset()));
              std::string part;
              // Reference i starts at gid 1 + i, so the 256th, with i = 255, starts at 256. Had
              // fewer files been read, no tileset with that first gid would exist.
              for (int i = 0; i < 300; ++i) part += "<tileset firstgid=\"" + std::to_string(1 + i) + "\" source=\"one.tsx\"/>";
              return withTilesetPart(part, {256, 257, 300, 1});
          },
          [](CCTMXTiledMap* map) {
              // The last tileset read starts at 256, so gids 257 and 300 fall to it as well.
              CCTMXLayer* layer = layerTagged(map, 0);
              EXPECT_EQ(layer->getTileSet()->m_uFirstGid, 256u);
              EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 4u);
          }},
        M{"../ and absolute sources are refused: the layer builds empty",
          [](const enginetest::TempDir& dir) {
              // The file really exists at the absolute path used below, so that reference fails
              // because of its form and not because nothing is there.
              const std::string tsx = writeMapFile(dir, "abs.tsx", worldwriters::tsxDocument(standardTileset()));
              return withTilesetPart("<tileset firstgid=\"1\" source=\"../abs.tsx\"/><tileset firstgid=\"1\" source=\"" +
                                     tsx +
                                     "\"/><tileset firstgid=\"1\" name=\"up\" tilewidth=\"32\" tileheight=\"32\">"
                                     "<image source=\"../tiles.png\"/></tileset>");
          },
          [](CCTMXTiledMap* map) {
              ASSERT_EQ(map->getChildrenCount(), 1u);
              EXPECT_TRUE(emptyLayer(layerTagged(map, 0)));
              // None of the three tilesets is usable, so the layer has no tileset at all; it is
              // built nevertheless.
              EXPECT_EQ(layerTagged(map, 0)->getTileSet(), nullptr);
          }},
        M{"an absolute image source is refused",
          [](const enginetest::TempDir& dir) {
              // SetUp wrote this picture at exactly that path, so an empty layer can only come
              // from the refusal.
              return withTilesetPart("<tileset firstgid=\"1\" name=\"abs\" tilewidth=\"32\" tileheight=\"32\"><image source=\"" +
                                     dir.file("tiles.png") + "\"/></tileset>");
          },
          [](CCTMXTiledMap* map) { EXPECT_TRUE(emptyLayer(layerTagged(map, 0))); }},
        M{"short, missing and undecodable data",
          [](const enginetest::TempDir&) {
              TmxText t;
              t.beginMap("orthogonal", 2, 2, 32, 32).tileset(standardTileset());
              t.layerWithRawData("short", 2, 2, {{"encoding", "base64"}},
                                 worldwriters::encodeLayerData({3}, LayerCompression::None));
              t.open("layer", {{"name", "none"}, {"width", "2"}, {"height", "2"}}).close();
              // One character of Base64 carries six bits, less than a byte, so this text cannot be
              // decoded. The layer after it fails one step later: valid Base64 whose bytes are no
              // zlib stream.
              t.layerWithRawData("bad64", 2, 2, {{"encoding", "base64"}}, "A===");
              t.layerWithRawData("badzlib", 2, 2, {{"encoding", "base64"}, {"compression", "zlib"}},
                                 worldwriters::encodeLayerData({1, 2, 3, 4}, LayerCompression::None));
              return t.document();
          },
          [](CCTMXTiledMap* map) {
              // All four layers are built: bad data costs a layer its tiles but spoils neither its
              // neighbours nor the map.
              ASSERT_EQ(map->getChildrenCount(), 4u);
              EXPECT_EQ(tilesOf(layerTagged(map, 0)), (std::vector<uint32_t>{3, 0, 0, 0}));
              EXPECT_EQ(layerTagged(map, 0)->getTextureAtlas()->getTotalQuads(), 1u);
              for (int tag = 1; tag < 4; ++tag) {
                  EXPECT_TRUE(emptyLayer(layerTagged(map, tag))) << tag;
                  EXPECT_EQ(tilesOf(layerTagged(map, tag)), std::vector<uint32_t>(4, 0)) << tag;
              }
          }},
        M{"tilewidth missing: tiles still build",
          [](const enginetest::TempDir&) {
              // Without a tile width the column count cannot be worked out, so only the number of
              // quads is checked and not what they show.
              return withTilesetPart("<tileset firstgid=\"1\" name=\"t\"><image source=\"tiles.png\"/></tileset>");
          },
          [](CCTMXTiledMap* map) { EXPECT_EQ(layerTagged(map, 0)->getTextureAtlas()->getTotalQuads(), 4u); }},
        M{"an image that is not an image builds an empty layer",
          [](const enginetest::TempDir& dir) {
              enginetest::writeFile(dir.file("junk.png"), "not a png");
              return withTilesetPart("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
                                     "<image source=\"junk.png\"/></tileset>");
          },
          [](CCTMXTiledMap* map) { EXPECT_TRUE(emptyLayer(layerTagged(map, 0))); }},
        M{"width 5000", [](const enginetest::TempDir&) { return TmxText().beginMap("orthogonal", 5000, 1, 32, 32).document(); },
          nullptr},
        M{"70000 x 70000",
          [](const enginetest::TempDir&) {
              TmxText t;
              t.beginMap("orthogonal", 1, 1, 32, 32).tileset(standardTileset());
              // The data holds a single tile, so the declared size alone has to cause the refusal,
              // before anything is allocated for 4 900 000 000 tiles.
              t.layerWithRawData("huge", 70000, 70000, {{"encoding", "base64"}, {"compression", "zlib"}},
                                 worldwriters::encodeLayerData({1}, LayerCompression::Zlib));
              return t.document();
          },
          nullptr},
        M{"64 layers of 256 x 256",
          [](const enginetest::TempDir&) {
              TmxText t;
              t.beginMap("orthogonal", 256, 256, 32, 32).tileset(standardTileset());
              // Each layer has 65 536 tiles and no data; it is the sum over all 64 that goes
              // beyond the limit.
              for (int i = 0; i < 64; ++i) t.layerWithRawData("l", 256, 256, {{"encoding", "base64"}}, "");
              return t.document();
          },
          nullptr},
    };
}

TEST_F(TileMapGLTest, MalformedMapsAreRefusedOrBuiltEmpty) {
    for (const MalformedCase& row : malformedCases()) {
        SCOPED_TRACE(row.name);
        // Created anew for each row and before the load, so a message from an earlier row cannot
        // satisfy the check for the refusal.
        enginetest::LogCapture log;
        CCTMXTiledMap* map = load(row.map(dir_));
        if (!row.check) {
            EXPECT_EQ(map, nullptr);
            EXPECT_TRUE(log.contains("the map is refused"));
            // There is no map to draw or remove, so the rest of the row does not apply.
            continue;
        }
        ASSERT_NE(map, nullptr);
        row.check(map);
        scene_->addChild(map);
        frame();  // drawing an empty layer is harmless too
        // Has to come before the drain and the next row; otherwise this map would stay in the
        // scene and be drawn together with the following ones.
        scene_->removeChild(map, true);
        enginetest::drainPool();
    }
}

TEST_F(TileMapGLTest, TileLimitMessagesAreLoggedOnce) {
    writeMapFile(dir_, "one.tsx", worldwriters::tsxDocument(standardTileset()));
    std::string part;
    // 300 references are 44 more than are read, so a message per refused file would appear many
    // times.
    for (int i = 0; i < 300; ++i) part += "<tileset firstgid=\"1\" source=\"one.tsx\"/>";
    enginetest::LogCapture log;
    ASSERT_NE(load(withTilesetPart(part)), nullptr);
    EXPECT_EQ(log.count("tileset files in"), 1u);
}

TEST_F(TileMapGLTest, DrawsTileColoursWithOneDrawCallPerLayer) {
    std::vector<uint32_t> gids(100);
    // Keeps to the 16 tiles of the picture: cell 15 gets gid 16 and cell 16 starts again at 1.
    for (size_t i = 0; i < gids.size(); ++i) gids[i] = static_cast<uint32_t>(i % 16) + 1;
    const size_t flipped = 3 * 10 + 2;  // tile (2, 3)
    gids[flipped] |= kH;
    std::vector<uint32_t> top(100, 0);
    // The only tile of the second layer. It covers gid 99 % 16 + 1 = 4 of the first, so the corner
    // cell proves that the later layer is drawn on top.
    top[99] = 16;  // tile (9, 9) on the second layer
    CCTMXTiledMap* map = load(mapText("orthogonal", 10, 10, {gids, top}));
    ASSERT_NE(map, nullptr);
    scene_->addChild(map);
    const enginetest::Image& image = frame();
    const Rgba marker = rgba(worldwriters::kTileMarkerColour);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            SCOPED_TRACE(testing::Message() << "tile " << x << ", " << y);
            const size_t index = static_cast<size_t>(y * 10 + x);
            // The flag bits come off before the id is taken, as the flipped cell would otherwise
            // ask for the colour of a tile that does not exist.
            const int id = index == 99 ? 15 : static_cast<int>(gids[index] & engine::kCCFlippedMask) - 1;
            enginetest::expectPixelNear(image, 32 * x + 16, 32 * y + 16, rgba(worldwriters::tileColour(id)));
            const bool isFlipped = index == flipped;
            // The marker sits in the tile's top-left corner, 3 pixels in; mirrored it is at 31 − 3
            // = 28. For the flipped tile (2, 3) that is pixel (92, 99).
            enginetest::expectPixelNear(image, 32 * x + (isFlipped ? 28 : 3), 32 * y + 3, marker);
            // The opposite corner must show the plain tile colour, so a marker drawn on both sides
            // would be caught.
            enginetest::expectPixelNear(image, 32 * x + (isFlipped ? 3 : 28), 32 * y + 3,
                                        rgba(worldwriters::tileColour(id)));
        }
    }
    // The counter keeps running, so only the difference counts. The map is visited directly,
    // without a frame, to keep draw calls from elsewhere out of the two expected for its two
    // layers.
    const uint32_t before = engine::drawCallCount();
    map->visit();
    EXPECT_EQ(engine::drawCallCount() - before, 2u);
}

}  // namespace
