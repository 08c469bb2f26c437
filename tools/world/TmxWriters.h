#pragma once
// Writers of tile-map fixtures and demo assets: layer data in TMX's Base64 encoding, a small
// TMX text builder, external tileset (.tsx) texts, and a tileset image whose tiles are solid,
// distinct colours.  Shared by the asset build, the fuzz target, the tests and the benchmark.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace worldwriters {

enum class LayerCompression { None, Zlib, Gzip };

// Little-endian gids, then the compression, then Base64 (no line breaks).
std::string encodeLayerData(const std::vector<uint32_t>& gids, LayerCompression compression);

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

// An inline or external tileset with one image.
struct TilesetSpec {
    std::string name = "tiles";
    uint32_t firstGid = 1;
    int tileWidth = 32;
    int tileHeight = 32;
    int spacing = 0;
    int margin = 0;
    std::string image;  // the image's "source" ("" writes no image element)
    int imageWidth = 0;
    int imageHeight = 0;
};

// Builds the text of a TMX document.  Elements nest as they are opened; document() closes
// whatever is still open.  Attribute values are escaped.
class TmxText {
public:
    TmxText& open(const std::string& element, const XmlAttributes& attributes = {});
    // An element without content.
    TmxText& leaf(const std::string& element, const XmlAttributes& attributes = {});
    TmxText& text(const std::string& text);
    // Closes the innermost open element.
    TmxText& close();

    // <map version="1.0" orientation=... width height tilewidth tileheight>
    TmxText& beginMap(const std::string& orientation, int width, int height, int tileWidth, int tileHeight);
    // An inline tileset with its image.
    TmxText& tileset(const TilesetSpec& spec);
    // <tileset firstgid=... source=.../>
    TmxText& externalTileset(const std::string& source, uint32_t firstGid);
    // A layer with Base64 data in the given compression.  `extra` attributes ("visible",
    // "opacity", ...) follow name, width and height.
    TmxText& layer(const std::string& name, int width, int height, const std::vector<uint32_t>& gids,
                   LayerCompression compression, const XmlAttributes& extra = {});
    // A layer whose data element has the given attributes and text (malformed data).
    TmxText& layerWithRawData(const std::string& name, int width, int height, const XmlAttributes& dataAttributes,
                              const std::string& dataText);
    // <properties><property name value/></properties> in the open element.
    TmxText& properties(const XmlAttributes& properties);

    std::string document() const;

private:
    void line(const std::string& text);
    std::string body_;
    std::vector<std::string> open_;
};

// The text of an external tileset file (.tsx) holding one tileset.
std::string tsxDocument(const TilesetSpec& spec);

// The colour of local tile `id` (0-based, row by row) in writeTilesetPng's image: distinct
// for ids 0 ... 63, every channel one of 15, 95, 175, 255, alpha 255.
struct TileRgba {
    uint8_t r, g, b, a;
};
TileRgba tileColour(int id);
// Spacing and margin pixels: opaque magenta, unlike every tile.
constexpr TileRgba kTilesetGapColour{255, 0, 255, 255};
// The top-left corner of every tile (a quarter of each side) is white, so flips and rotations
// show; the rest of the tile is tileColour(id).
constexpr TileRgba kTileMarkerColour{255, 255, 255, 255};

// The image's pixels (RGBA, rows top first): columns × rows tiles of tileWidth × tileHeight,
// `spacing` between them and `margin` around them.
std::vector<uint8_t> tilesetPixels(int columns, int rows, int tileWidth, int tileHeight, int spacing, int margin);
int tilesetImageWidth(int columns, int tileWidth, int spacing, int margin);
// Writes tilesetPixels as a PNG at `path`; false on failure.
bool writeTilesetPng(const std::string& path, int columns, int rows, int tileWidth, int tileHeight, int spacing = 0,
                     int margin = 0);

// The tile-map demo's assets, written into `folder` (which must exist): the tileset image
// kDemoTilesetImage (4 × 4 tiles of 32 pixels, spacing 2, margin 1), its external tileset
// file kDemoTilesetFile, the orthogonal map kDemoOrthoMap (8 × 8, a zlib ground layer whose
// bottom row shows the eight flip and rotation combinations, and a gzip layer of turned
// tiles) and the isometric map kDemoIsoMap (8 × 8 of 32 × 16, plain Base64 data, automatic
// vertex z, flipped and rotated tiles, the tileset from the external file).
constexpr const char* kDemoTilesetImage = "tiles.png";
constexpr const char* kDemoTilesetFile = "tiles.tsx";
constexpr const char* kDemoOrthoMap = "ortho.tmx";
constexpr const char* kDemoIsoMap = "iso.tmx";
constexpr int kDemoMapSide = 8;
// The flags of the eight tiles of the orthogonal map's bottom row, left to right.
constexpr uint32_t kDemoFlipRow[8] = {0,           0x80000000u, 0x40000000u, 0xC0000000u,
                                      0x20000000u, 0xA0000000u, 0x60000000u, 0xE0000000u};
// The ground layer's gid at (x, y) of the orthogonal map.
uint32_t demoOrthoGid(int x, int y);
// The demo tileset.
TilesetSpec demoTileset();
bool writeDemoTileMapAssets(const std::string& folder);

}  // namespace worldwriters
