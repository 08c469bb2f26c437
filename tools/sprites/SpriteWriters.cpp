/*
 * Makes sprite sheets, animation lists and two-coloured tiles as property-list text and RGBA
 * pixels. A Sheet is the single source of both halves of a sheet: sheetPixels() paints its frames
 * and sheetPlist() describes them, and writeSheet() stores the results side by side under one base
 * name. The text comes from PlistText, which appends indented lines to one body and checks no
 * structure, so callers must pair each begin with its end and follow each key with one value.
 * Animation lists are only returned as text; writeText() can store them.
 */
#include "tools/sprites/SpriteWriters.h"

#include <cstdio>
#include <fstream>

#include "engine/platform/PngWriter.h"

namespace spritewriters {

// Works character by character on the input, so the ampersand of an inserted entity is not escaped
// again. Quotes pass unchanged: the result suits element text, not attribute values.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {

// Six significant digits: a float 0.1 widened to double prints as 0.1 rather than 0.10000000149,
// but 1234567 becomes 1.23457e+06.
std::string number(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
           "}}";
}
std::string pairText(int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; }

// Rows are stored top to bottom, four bytes a pixel: x 32, y 1 in a sheet 128 wide starts at byte
// (128 + 32) * 4 = 640. There is no bounds check, so callers must keep x and y inside the image.
void put(std::vector<uint8_t>& pixels, int width, int x, int y, Rgba c) {
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace

// ---- plist text ----

void PlistText::line(const std::string& text) {
    // One tab for each open container. The depth must not be negative, since the cast would turn
    // it into a huge count.
    body_.append(static_cast<size_t>(depth_), '\t');
    body_ += text;
    body_ += '\n';
}

PlistText& PlistText::beginDict() {
    line("<dict>");
    // Raised after the opening line and lowered before the closing one, so both tags stand at the
    // same indent.
    ++depth_;
    return *this;
}
PlistText& PlistText::endDict() {
    --depth_;
    line("</dict>");
    return *this;
}
PlistText& PlistText::beginArray() {
    line("<array>");
    ++depth_;
    return *this;
}
PlistText& PlistText::endArray() {
    --depth_;
    line("</array>");
    return *this;
}
PlistText& PlistText::key(const std::string& name) {
    line("<key>" + escapeXml(name) + "</key>");
    return *this;
}
PlistText& PlistText::string(const std::string& value) {
    line("<string>" + escapeXml(value) + "</string>");
    return *this;
}
PlistText& PlistText::real(double value) {
    line("<real>" + number(value) + "</real>");
    return *this;
}
PlistText& PlistText::integer(long long value) {
    line("<integer>" + std::to_string(value) + "</integer>");
    return *this;
}
PlistText& PlistText::boolean(bool value) {
    line(value ? "<true/>" : "<false/>");
    return *this;
}

// Adds the header and closing tag around the body without closing open containers: call it after
// the outermost endDict().
std::string PlistText::document() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body_ + "</plist>\n";
}

// ---- sheets ----

SheetFrame sheetFrame(const std::string& name, int x, int y, int width, int height, Rgba left, Rgba right) {
    // Width and height are those of the upright picture, even for a frame the caller then marks as
    // rotated. The original size starts equal to them; a trimmed frame overrides it.
    SheetFrame frame;
    frame.name = name;
    frame.x = x, frame.y = y, frame.width = width, frame.height = height;
    frame.originalWidth = width, frame.originalHeight = height;
    frame.left = left;
    frame.right = right;
    return frame;
}

Sheet standardSheet() {
    Sheet sheet;
    sheet.width = 128;
    sheet.height = 64;
    SheetFrame plain = sheetFrame("plain.png", 0, 0, 32, 32, {255, 0, 0, 255}, {0, 255, 0, 255});
    plain.aliases = {"plain-alias", "p"};
    SheetFrame rotated = sheetFrame("rotated.png", 32, 0, 16, 32, {0, 0, 255, 255}, {255, 255, 0, 255});
    // Its 16 by 32 picture covers 32 by 16 pixels in the sheet, x 32 to 63 and y 0 to 15, so it
    // ends just before the trimmed frame at x 64.
    rotated.rotated = true;
    SheetFrame trimmed = sheetFrame("trimmed.png", 64, 0, 20, 12, {255, 0, 255, 255}, {0, 255, 255, 255});
    trimmed.offsetX = 4, trimmed.offsetY = -6;
    trimmed.originalWidth = 32, trimmed.originalHeight = 32;
    const SheetFrame flip = sheetFrame("flip.png", 0, 32, 32, 32, {255, 128, 0, 255}, {128, 0, 255, 255});
    sheet.frames = {plain, rotated, trimmed, flip};
    return sheet;
}

std::vector<uint8_t> sheetPixels(const Sheet& sheet) {
    // Zero bytes leave everything outside the frames fully transparent.
    std::vector<uint8_t> pixels(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4, 0);
    for (const SheetFrame& f : sheet.frames) {
        for (int py = 0; py < f.height; ++py) {
            for (int px = 0; px < f.width; ++px) {
                // The colour is chosen in the upright picture, before any turn. For an odd width
                // the right half gets the extra column: 5 splits into 2 and 3.
                const Rgba c = px < f.width / 2 ? f.left : f.right;
                // Turned 90° clockwise: the picture's top-left lands at the stored top-right.
                const int tx = f.rotated ? f.x + (f.height - 1 - py) : f.x + px;
                // For the standard rotated frame, picture pixel (0, 0) lands at (32 + 31, 0) =
                // (63, 0) and (15, 31) at (32, 15). Its left half thus becomes the upper eight
                // rows.
                const int ty = f.rotated ? f.y + px : f.y + py;
                // A frame reaching past the sheet is clipped here, as put() would write outside
                // the buffer.
                if (tx >= 0 && ty >= 0 && tx < sheet.width && ty < sheet.height) put(pixels, sheet.width, tx, ty, c);
            }
        }
    }
    return pixels;
}

std::string sheetPlist(const Sheet& sheet, const SheetOptions& options) {
    PlistText p;
    p.beginDict().key("frames").beginDict();
    for (const SheetFrame& f : sheet.frames) {
        p.key(f.name).beginDict();
        // The rect in the texture: a rotated frame's stored size is swapped, except in the
        // format-3 "spriteSize", which is the picture's own size.
        switch (options.format) {
            case 0:
                p.key("x").real(f.x).key("y").real(f.y).key("width").real(f.width).key("height").real(f.height);
                p.key("offsetX").real(f.offsetX).key("offsetY").real(f.offsetY);
                p.key("originalWidth").integer(options.negativeOriginalWidth ? -f.originalWidth : f.originalWidth);
                p.key("originalHeight").integer(f.originalHeight);
                break;
            case 1:
            // Formats 1 and 2 differ only in the rotated key. sheetPixels() does not look at the
            // format, so a turned frame is declared as turned only from format 2 on.
            case 2:
                p.key("frame").string(rectText(f.x, f.y, f.width, f.height));
                if (options.format == 2) p.key("rotated").boolean(f.rotated);
                p.key("offset").string(pairText(f.offsetX, f.offsetY));
                p.key("sourceSize").string(pairText(f.originalWidth, f.originalHeight));
                break;
            // Any other number gets the format-3 keys, while the metadata still carries the number
            // as given.
            default:
                p.key("spriteSize").string(pairText(f.width, f.height));
                // The size is written upright here too: 16 by 32 for the standard rotated frame,
                // with textureRotated telling that its pixels lie turned.
                p.key("textureRect").string(rectText(f.x, f.y, f.width, f.height));
                p.key("textureRotated").boolean(f.rotated);
                p.key("spriteOffset").string(pairText(f.offsetX, f.offsetY));
                p.key("spriteSourceSize").string(pairText(f.originalWidth, f.originalHeight));
                if (options.withAliases) {
                    p.key("aliases").beginArray();
                    for (const std::string& alias : f.aliases) p.string(alias);
                    p.endArray();
                }
                break;
        }
        p.endDict();
    }
    p.endDict();
    if (options.withMetadata) {
        p.key("metadata").beginDict().key("format").integer(options.format);
        if (!options.textureFileName.empty()) p.key("textureFileName").string(options.textureFileName);
        p.endDict();
    }
    p.endDict();
    return p.document();
}

bool writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as they are on every platform; an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Flushed before the result is read, so a failed write of buffered text is reported instead of
    // being lost when the stream closes.
    return static_cast<bool>(out.flush());
}

bool writeSheet(const std::string& folder, const std::string& base, const Sheet& sheet,
                const SheetOptions& options) {
    const std::vector<uint8_t> pixels = sheetPixels(sheet);
    // The picture goes first and a failure skips the plist; a plist failure leaves the picture on
    // disk.
    return engine::platform::writePng(folder + "/" + base + ".png", pixels.data(), sheet.width, sheet.height,
                                      engine::platform::PngFormat::RGBA) &&
           writeText(folder + "/" + base + ".plist", sheetPlist(sheet, options));
}

// ---- animations ----

std::string animationPlist(int version, const std::vector<AnimationSpec>& animations,
                           const std::vector<std::string>& sheets) {
    PlistText p;
    p.beginDict().key("animations").beginDict();
    for (const AnimationSpec& a : animations) {
        p.key(a.name).beginDict();
        if (version == 1) {
            p.key("delay").real(a.delay);
            p.key("frames").beginArray();
            for (const std::string& f : a.frames) p.string(f);
            p.endArray();
        } else {
            p.key("delayPerUnit").real(a.delay);
            // A negative count leaves the key out.
            if (a.loops >= 0) p.key("loops").integer(a.loops);
            p.key("restoreOriginalFrame").boolean(a.restoreOriginalFrame);
            p.key("frames").beginArray();
            for (size_t i = 0; i < a.frames.size(); ++i) {
                p.beginDict().key("spriteframe").string(a.frames[i]);
                // Frames beyond the given units last one unit: three frames with units {2} get 2,
                // 1, 1. Surplus units are ignored.
                p.key("delayUnits").real(i < a.delayUnits.size() ? a.delayUnits[i] : 1.0f);
                p.endDict();
            }
            p.endArray();
        }
        p.endDict();
    }
    p.endDict();
    // A version 1 list without sheets has no properties at all; other versions always state their
    // format, even with an empty sheet list.
    if (version != 1 || !sheets.empty()) {
        p.key("properties").beginDict().key("format").integer(version);
        p.key("spritesheets").beginArray();
        for (const std::string& s : sheets) p.string(s);
        p.endArray().endDict();
    }
    p.endDict();
    return p.document();
}

// ---- edge tile ----

std::vector<uint8_t> edgeTilePixels(int width, int height, Rgba a, Rgba b) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (int y = 0; y < height; ++y) {
        // Columns below width / 2 take the first colour, so a tile one pixel wide is wholly the
        // second.
        for (int x = 0; x < width; ++x) put(pixels, width, x, y, x < width / 2 ? a : b);
    }
    return pixels;
}

bool writeEdgeTile(const std::string& path, int width, int height, Rgba a, Rgba b) {
    const std::vector<uint8_t> pixels = edgeTilePixels(width, height, a, b);
    return engine::platform::writePng(path, pixels.data(), width, height, engine::platform::PngFormat::RGBA);
}

}  // namespace spritewriters
