#pragma once
// Writers of sprite-sheet fixtures and placeholder assets: a property-list text builder, a
// sprite-sheet writer (a PNG of solid, distinct frame colours and its plist in formats 0 to
// 3), an animation plist writer (versions 1 and 2) and a two-colour edge tile.  Shared by
// the asset build, the fuzz seed tool and the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace spritewriters {

// `text` with XML's three markup characters (&, <, >) replaced by their entities, for element
// content.
std::string escapeXml(const std::string& text);

// Builds the text of an XML property list.  Calls nest as the document does: beginDict,
// key, value, ..., endDict.
class PlistText {
public:
    PlistText& beginDict();
    PlistText& endDict();
    PlistText& beginArray();
    PlistText& endArray();
    PlistText& key(const std::string& name);
    PlistText& string(const std::string& value);
    PlistText& real(double value);
    PlistText& integer(long long value);
    PlistText& boolean(bool value);
    // The whole document (XML declaration, DOCTYPE, <plist> around what was built).
    std::string document() const;

private:
    void line(const std::string& text);
    std::string body_;
    int depth_ = 1;
};

struct Rgba {
    uint8_t r, g, b, a;
};

// One frame of a sheet.  The picture is `width` × `height` pixels (untrimmed:
// `originalWidth` × `originalHeight`, its centre `offsetX`, `offsetY` from the untrimmed
// centre, y up).  Its left half is `left`, its right half `right`, so flips and rotations
// show.  A rotated frame is stored turned 90° clockwise at (x, y): height wide, width high.
struct SheetFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
    int offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    Rgba left{0, 0, 0, 255};
    Rgba right{0, 0, 0, 255};
    std::vector<std::string> aliases;  // format 3 only
};

// An untrimmed, unrotated frame of `width` × `height` at (x, y); set the other fields after.
SheetFrame sheetFrame(const std::string& name, int x, int y, int width, int height, Rgba left, Rgba right);

struct Sheet {
    int width = 0, height = 0;
    std::vector<SheetFrame> frames;
};

// The standard fixture sheet, 128 × 64: "plain.png" (32 × 32), "rotated.png" (stored
// rotated), "trimmed.png" (20 × 12 of 32 × 32, offset (4, −6)) and "flip.png", each with its
// own two colours; "plain.png" has the aliases "plain-alias" and "p".
Sheet standardSheet();

struct SheetOptions {
    int format = 3;                    // 0 to 3 (format 0 and 1 drop the rotated flag)
    bool withAliases = true;           // format 3
    bool negativeOriginalWidth = false;  // format 0: "originalWidth" written negated
    bool withMetadata = true;
    std::string textureFileName;       // metadata "textureFileName" ("" writes none)
};

// The plist text of a sheet.
std::string sheetPlist(const Sheet& sheet, const SheetOptions& options);
// The sheet's pixels, RGBA rows top first (transparent where no frame lies).
std::vector<uint8_t> sheetPixels(const Sheet& sheet);
// Writes <folder>/<base>.png and <folder>/<base>.plist; false on failure.
bool writeSheet(const std::string& folder, const std::string& base, const Sheet& sheet,
                const SheetOptions& options);

// An animation of an animation plist.
struct AnimationSpec {
    std::string name;
    std::vector<std::string> frames;
    std::vector<float> delayUnits;  // version 2: per frame (1 when missing)
    float delay = 0.1f;             // version 1 "delay"; version 2 "delayPerUnit"
    int loops = -1;                 // version 2: written when ≥ 0
    bool restoreOriginalFrame = false;
};

// Version 1 (no "properties") or 2; `sheets` go into "properties" → "spritesheets".
std::string animationPlist(int version, const std::vector<AnimationSpec>& animations,
                           const std::vector<std::string>& sheets);

// A tile of two colours: the left half `a`, the right half `b` (RGBA rows top first).
std::vector<uint8_t> edgeTilePixels(int width, int height, Rgba a, Rgba b);
bool writeEdgeTile(const std::string& path, int width, int height, Rgba a, Rgba b);

bool writeText(const std::string& path, const std::string& text);

}  // namespace spritewriters
