#pragma once
// The placeholder pictures: one colour per name, a darker border, a caption and a style mark.
//
// Colour rule, assetColor(name):
//   h = FNV-1a 32 of the name's bytes (offset basis 2166136261, prime 16777619), hue = h mod 360;
//   saturation 0.55, value 0.85; HSV to RGB the usual way:
//     c = v × s, x = c × (1 − |((hue / 60) mod 2) − 1|), m = v − c,
//     (r', g', b') = (c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x) for the
//     sextants of hue 0–59, 60–119, …, 300–359;
//   each channel = round((channel' + m) × 255); alpha 255.
// borderColor(name) is the same with value 0.85 × 0.6 (the border sits at 60 % of the fill's
// value).  Pixels are opaque, so premultiplication leaves them as they are.
//
// Drawing a picture of w × h pixels (drawPicture):
//  - the fill colour everywhere first;
//  - a border of min(2, min(w, h) / 8) pixels along the edges in the border colour;
//  - the style mark:
//      plain    nothing;
//      edge     a 2 × 2 checker: the top-left and bottom-right quadrants (split at w / 2,
//               h / 2) keep the fill, the other two take its complement (255 − channel), so a
//               mirrored copy shows;
//      spinner  an arrow pointing up (tip at h / 8, head down to 3h / 8, shaft to 7h / 8,
//               centred on w / 2) in the caption colour, so a rotation shows;
//      nine     a ring min(w, h) / 4 pixels wide inside the border, in the complement, so
//               nine-slice insets show;
//      strip    a digit strip: when w divides by 11, the picture is cut into 11 equal glyphs
//               (sign, 1–9, 0) and glyph k is filled with assetColor(name + "#" + k), so a
//               pixel tells the glyph a number shows; otherwise nothing;
//      disc     a round shape: every pixel whose centre lies outside the centred disc of
//               diameter min(w, h) is transparent (alpha 0), the rest keeps the fill; no
//               border and no caption, so a stencil's alpha test cuts exactly the disc;
//  - the caption in the built-in 5 × 7 pixel font (letters in capitals, digits, blank and
//    _ - . , : / ? ! ( ) + = % #; any other byte is drawn as "?"), black when the fill's luminance
//    (0.299 r + 0.587 g + 0.114 b) is 128 or more, white otherwise; centred in the band of rows
//    strictly between h / 4 and 3h / 4, scaled by the largest whole factor (at most 4) that
//    fits inside the border, cut at the end when even factor 1 does not fit, left out when
//    the band is lower than 7 rows.
// A picture smaller than 8 × 8 is the fill alone.
// The quarter point (w / 4, h / 4) (integer division) shows the fill colour: no border, mark or
// caption reaches it.  Pixel tests sample there.  A strip shows its glyphs instead: glyph k's
// quarter point (k × w / 11 + w / 44, h / 4) shows glyph k's colour.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gen_game_assets/Manifest.h"

namespace assetgen {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

uint32_t fnv1a32(std::string_view bytes);
// The colour of HSV (hue in degrees 0–359, saturation and value 0–1), alpha 255.
Rgba hsvColor(int hue, double saturation, double value);
Rgba assetColor(std::string_view name);
Rgba borderColor(std::string_view name);
Rgba complementOf(Rgba colour);
// Black or white, whichever reads on `fill`.
Rgba captionColor(Rgba fill);

// RGBA pixels, rows top first, tightly packed; new canvases are transparent black.
struct Canvas {
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    int width;
    int height;
    std::vector<uint8_t> pixels;
    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba colour);
};

// Draws the picture `name` (colours from the name) at (x, y) of `canvas`, w × h pixels.
void drawPicture(Canvas& canvas, int x, int y, int w, int h, std::string_view name, Style style,
                 const std::string& caption);

// The 5 × 7 glyph of `c`: seven rows, bit 4 the leftmost column.
const uint8_t* glyph5x7(char c);

}  // namespace assetgen
