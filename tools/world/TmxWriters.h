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

}  // namespace worldwriters
