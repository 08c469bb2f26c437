#pragma once
// Sprite sheets: the shelf packer and the sheet's property list.
//
// Packing: frames sorted by height (tallest first), then name, go left to right on shelves,
// with a 2-pixel transparent gap after each frame and below each shelf.  The texture width is
// the smallest of 256, 512, 1024 and 2048 for which the packed height is at most the width; the
// texture height is the packed height rounded up to a power of two.  A sheet that fits none is
// an error naming it.
//
// The property list is format 2: "frames" holds one dictionary per frame name, in name order,
// with "frame" "{{x,y},{w,h}}", "offset" "{0,0}", "rotated" "0", "sourceColorRect"
// "{{0,0},{w,h}}" and "sourceSize" "{w,h}"; then "metadata" with "format" "2",
// "textureFileName" (the texture's file name, beside the plist) and "size" "{W,H}".  Every
// leaf is a string, as the engine's property-list writer keeps only strings.
#include <string>
#include <vector>

#include "tools/gen_game_assets/Manifest.h"

namespace assetgen {

constexpr int kSheetGap = 2;
constexpr int kMaxSheetSide = 2048;

struct PlacedFrame {
    const Picture* picture = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Packing {
    int width = 0;
    int height = 0;
    std::vector<PlacedFrame> frames;  // in name order
};

// Packs `frames` (which must outlive `out`).  False with *error "sheet PATH does not fit
// 2048x2048" when no width takes them.
bool packSheet(const std::string& sheetPath, const std::vector<Picture>& frames, Packing* out, std::string* error);

// The property-list text of a packed sheet whose texture is `textureFileName`.
std::string sheetPlist(const Packing& packing, const std::string& textureFileName);

}  // namespace assetgen
