/*
 * Builds tile maps and tilesets as XML text, paints the matching tileset images and writes the
 * tile-map demo's files. The text builder appends lines to one body and keeps a stack of open
 * elements, which sets the indentation and supplies the closing tags, so calls must come in
 * document order. Layer tile numbers go through byte packing, optional compression and Base64
 * before they become element text. The tileset attributes and the painted pixels must follow the
 * same spacing and margin, or a reader would cut the tiles in the wrong places.
 */
#include "tools/world/TmxWriters.h"

#include "engine/platform/PngWriter.h"
#include "tools/sprites/SpriteWriters.h"
#include "tools/world/Base64Encode.h"
#include "tools/world/DeflateWriters.h"

namespace worldwriters {

namespace {

using spritewriters::writeText;

// Goes through the input once, so the ampersand of an entity just written is not escaped again.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Only attribute values are escaped; element and attribute names are written as given and must
// already be valid XML names.
std::string tag(const std::string& element, const XmlAttributes& attributes, bool empty) {
    std::string out = "<" + element;
    for (const auto& [name, value] : attributes) out += " " + name + "=\"" + escape(value) + "\"";
    out += empty ? "/>" : ">";
    return out;
}

// The first tile number belongs to the map, so a standalone tileset leaves it out and the map that
// refers to it supplies it. Spacing and margin are written only when not zero.
XmlAttributes tilesetAttributes(const TilesetSpec& spec, bool withFirstGid) {
    XmlAttributes attributes;
    if (withFirstGid) attributes.emplace_back("firstgid", std::to_string(spec.firstGid));
    attributes.emplace_back("name", spec.name);
    attributes.emplace_back("tilewidth", std::to_string(spec.tileWidth));
    attributes.emplace_back("tileheight", std::to_string(spec.tileHeight));
    if (spec.spacing != 0) attributes.emplace_back("spacing", std::to_string(spec.spacing));
    if (spec.margin != 0) attributes.emplace_back("margin", std::to_string(spec.margin));
    return attributes;
}

XmlAttributes imageAttributes(const TilesetSpec& spec) {
    return {{"source", spec.image},
            {"width", std::to_string(spec.imageWidth)},
            {"height", std::to_string(spec.imageHeight)}};
}

}  // namespace

std::string encodeLayerData(const std::vector<uint32_t>& gids, LayerCompression compression) {
    std::string bytes;
    bytes.reserve(gids.size() * 4);
    for (uint32_t gid : gids) {
        // Shifting writes the lowest byte first whatever the host's byte order: 0x80000006 becomes
        // 06 00 00 80.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((gid >> shift) & 0xFF));
    }
    if (compression == LayerCompression::Zlib) bytes = deflateWith(bytes, 6, 15);
    if (compression == LayerCompression::Gzip) bytes = deflateWith(bytes, 6, 15 + 16);
    return base64Encode(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// Indents by one space per open element. For opening and closing tags to line up, open() prints
// before it pushes and close() pops before it prints.
void TmxText::line(const std::string& text) {
    body_.append(open_.size(), ' ');
    body_ += text;
    body_ += '\n';
}

TmxText& TmxText::open(const std::string& element, const XmlAttributes& attributes) {
    line(tag(element, attributes, false));
    open_.push_back(element);
    return *this;
}

TmxText& TmxText::leaf(const std::string& element, const XmlAttributes& attributes) {
    line(tag(element, attributes, true));
    return *this;
}

// The text gets a line of its own, so the element's content includes the indentation and newlines
// around it, also for Base64 data.
TmxText& TmxText::text(const std::string& text) {
    line(escape(text));
    return *this;
}

// With nothing open this does nothing, so a surplus call leaves the text unchanged.
TmxText& TmxText::close() {
    if (open_.empty()) return *this;
    const std::string element = open_.back();
    open_.pop_back();
    line("</" + element + ">");
    return *this;
}

// Leaves the map element open so that later calls nest inside it; document() can close it.
TmxText& TmxText::beginMap(const std::string& orientation, int width, int height, int tileWidth, int tileHeight) {
    return open("map", {{"version", "1.0"},
                        {"orientation", orientation},
                        {"width", std::to_string(width)},
                        {"height", std::to_string(height)},
                        {"tilewidth", std::to_string(tileWidth)},
                        {"tileheight", std::to_string(tileHeight)}});
}

TmxText& TmxText::tileset(const TilesetSpec& spec) {
    open("tileset", tilesetAttributes(spec, true));
    if (!spec.image.empty()) leaf("image", imageAttributes(spec));
    return close();
}

TmxText& TmxText::externalTileset(const std::string& source, uint32_t firstGid) {
    return leaf("tileset", {{"firstgid", std::to_string(firstGid)}, {"source", source}});
}

// `extra` follows the three fixed attributes and must not repeat their names, since XML forbids
// duplicates. The width and height are written as given, without comparison to the number of
// tiles.
TmxText& TmxText::layer(const std::string& name, int width, int height, const std::vector<uint32_t>& gids,
                        LayerCompression compression, const XmlAttributes& extra) {
    XmlAttributes data{{"encoding", "base64"}};
    if (compression == LayerCompression::Zlib) data.emplace_back("compression", "zlib");
    if (compression == LayerCompression::Gzip) data.emplace_back("compression", "gzip");
    XmlAttributes attributes{{"name", name}, {"width", std::to_string(width)}, {"height", std::to_string(height)}};
    attributes.insert(attributes.end(), extra.begin(), extra.end());
    open("layer", attributes);
    open("data", data).text(encodeLayerData(gids, compression)).close();
    return close();
}

// The data text is escaped but neither encoded nor compressed, so the caller's attributes and text
// may disagree, as a malformed fixture needs.
TmxText& TmxText::layerWithRawData(const std::string& name, int width, int height,
                                   const XmlAttributes& dataAttributes, const std::string& dataText) {
    open("layer", {{"name", name}, {"width", std::to_string(width)}, {"height", std::to_string(height)}});
    open("data", dataAttributes).text(dataText).close();
    return close();
}

TmxText& TmxText::properties(const XmlAttributes& properties) {
    open("properties");
    for (const auto& [name, value] : properties) leaf("property", {{"name", name}, {"value", value}});
    return close();
}

// Adds the missing closing tags to a copy, innermost first, and leaves the builder as it was, so
// building can go on afterwards. With a map and a layer open, the layer is closed at one space and
// the map at none.
std::string TmxText::document() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body_;
    for (size_t depth = open_.size(); depth > 0; --depth) {
        out.append(depth - 1, ' ');
        out += "</" + open_[depth - 1] + ">\n";
    }
    return out;
}

std::string tsxDocument(const TilesetSpec& spec) {
    TmxText text;
    text.open("tileset", tilesetAttributes(spec, false));
    if (!spec.image.empty()) text.leaf("image", imageAttributes(spec));
    return text.document();
}

// The channels are the base-4 digits of the id, lowest in red, mapped to 15, 95, 175 or 255. Id 6
// has digits 2, 1, 0 and gives (175, 95, 15). Ids 0 to 63 get distinct colours; 64 repeats 0.
TileRgba tileColour(int id) {
    const auto level = [](int step) { return static_cast<uint8_t>(15 + 80 * (step % 4)); };
    return TileRgba{level(id), level(id / 4), level(id / 16), 255};
}

// Gaps lie only between tiles: 4 columns of 32 with spacing 2 and margin 1 give 2 + 128 + 6 = 136.
// The check keeps zero columns from adding a negative gap. Heights use the same formula with rows.
int tilesetImageWidth(int columns, int tileWidth, int spacing, int margin) {
    return 2 * margin + columns * tileWidth + (columns > 0 ? (columns - 1) * spacing : 0);
}

std::vector<uint8_t> tilesetPixels(int columns, int rows, int tileWidth, int tileHeight, int spacing, int margin) {
    const int width = tilesetImageWidth(columns, tileWidth, spacing, margin);
    const int height = tilesetImageWidth(rows, tileHeight, spacing, margin);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const auto put = [&](int x, int y, TileRgba c) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    };
    // The gap colour goes everywhere first, so whatever the tiles do not cover, margins and
    // spacing, keeps it.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) put(x, y, kTilesetGapColour);
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // With 32-pixel tiles, spacing 2 and margin 1, column 3 starts at 1 + 3 * 34 = 103 and
            // ends at 134, leaving pixel 135 as the right margin.
            const int left = margin + column * (tileWidth + spacing);
            const int top = margin + row * (tileHeight + spacing);
            const TileRgba colour = tileColour(row * columns + column);
            for (int y = 0; y < tileHeight; ++y) {
                for (int x = 0; x < tileWidth; ++x) {
                    // A marker in one corner makes the tile asymmetric, so flips and rotations can
                    // be seen; on a 32-pixel tile it is 8 by 8.
                    const bool marker = x < tileWidth / 4 && y < tileHeight / 4;
                    put(left + x, top + y, marker ? kTileMarkerColour : colour);
                }
            }
        }
    }
    return pixels;
}

TilesetSpec demoTileset() {
    TilesetSpec spec;
    spec.name = "demo";
    spec.spacing = 2;
    spec.margin = 1;
    spec.image = kDemoTilesetImage;
    // These numbers must agree with the spacing and margin above and with the 4 by 4 sheet of
    // 32-pixel tiles that writeDemoTileMapAssets() paints. Tiles and grid are square, so the
    // height equals the width.
    spec.imageWidth = tilesetImageWidth(4, 32, 2, 1);
    spec.imageHeight = spec.imageWidth;
    return spec;
}

// Tile numbers stay within 1 to 16, because 0 means an empty cell: x + y = 17 gives 2. The last
// row also combines the number with a flip flag that repeats every eight columns.
uint32_t demoOrthoGid(int x, int y) {
    if (y == kDemoMapSide - 1) return (static_cast<uint32_t>(x) % 16 + 1) | kDemoFlipRow[x % 8];
    return static_cast<uint32_t>(x + y) % 16 + 1;
}

// A failed write clears `ok` but does not stop the later ones. The folder is not created here, so
// it must exist.
bool writeDemoTileMapAssets(const std::string& folder) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const TilesetSpec tileset = demoTileset();
    const int side = kDemoMapSide;
    bool ok = writeTilesetPng(base + kDemoTilesetImage, 4, 4, 32, 32, tileset.spacing, tileset.margin);

    std::vector<uint32_t> ground, turned(static_cast<size_t>(side * side), 0), iso;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            ground.push_back(demoOrthoGid(x, y));
            // The isometric map: a checker of two tiles, every third one turned.
            const uint32_t gid = (x + y) % 2 == 0 ? 6 : 11;
            // The flag index moves on by three with each row, so equal flags do not line up in
            // columns.
            iso.push_back(gid | kDemoFlipRow[(x + 3 * y) % 8]);
        }
    }
    // TMX keeps flip flags in the top three bits. 0xA0000000 sets horizontal and diagonal, a
    // clockwise quarter turn; 0x60000000 sets vertical and diagonal, a quarter turn the other way.
    // The other cells stay 0, so the layer below shows through.
    turned[static_cast<size_t>(2 * side + 2)] = 16 | 0xA0000000u;
    turned[static_cast<size_t>(2 * side + 5)] = 16 | 0x60000000u;

    TmxText ortho;
    ortho.beginMap("orthogonal", side, side, 32, 32).properties({{"demo", "orthogonal"}}).tileset(tileset);
    // The three demo layers use zlib, gzip and no compression, so between them they exercise each
    // form encodeLayerData() writes.
    ortho.layer("ground", side, side, ground, LayerCompression::Zlib);
    ortho.layer("turned", side, side, turned, LayerCompression::Gzip);
    ok &= writeText(base + kDemoOrthoMap, ortho.document());

    ok &= writeText(base + kDemoTilesetFile, tsxDocument(tileset));
    TmxText isometric;
    // The reference is a bare file name, so the tileset file must sit beside this map.
    isometric.beginMap("isometric", side, side, 32, 16).externalTileset(kDemoTilesetFile, 1);
    // Opened by hand because layer() writes nothing but the data inside its element, and this
    // layer also needs properties.
    isometric.open("layer", {{"name", "iso"}, {"width", std::to_string(side)}, {"height", std::to_string(side)}});
    isometric.properties({{"cc_vertexz", "automatic"}, {"cc_alpha_func", "0.5"}});
    isometric.open("data", {{"encoding", "base64"}}).text(encodeLayerData(iso, LayerCompression::None)).close();
    isometric.close();
    ok &= writeText(base + kDemoIsoMap, isometric.document());
    return ok;
}

bool writeTilesetPng(const std::string& path, int columns, int rows, int tileWidth, int tileHeight, int spacing,
                     int margin) {
    // The pixel buffer and the size passed with it come from the same formula and arguments; if
    // they differed, the image writer would misread the rows.
    const std::vector<uint8_t> pixels = tilesetPixels(columns, rows, tileWidth, tileHeight, spacing, margin);
    return engine::platform::writePng(path, pixels.data(), tilesetImageWidth(columns, tileWidth, spacing, margin),
                                      tilesetImageWidth(rows, tileHeight, spacing, margin),
                                      engine::platform::PngFormat::RGBA);
}

}  // namespace worldwriters
