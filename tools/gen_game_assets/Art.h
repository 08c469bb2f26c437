#pragma once
// The placeholder pictures: each drawn by its role (what the game uses it for), in a colour of
// its own, with a caption in the game's language where the player needs one.
//
// Colour rule, assetColor(name):
//   h = FNV-1a 32 of the name's bytes (offset basis 2166136261, prime 16777619), hue = h mod 360;
//   saturation 0.55, value 0.85; HSV to RGB the usual way:
//     c = v × s, x = c × (1 − |((hue / 60) mod 2) − 1|), m = v − c,
//     (r', g', b') = (c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x) for the
//     sextants of hue 0–59, 60–119, …, 300–359;
//   each channel = round((channel' + m) × 255); alpha 255.
// borderColor(name) is the same with value 0.85 × 0.6 (the border sits at 60 % of the fill's
// value).  A picture takes the colours of its own name, or of its "colour" name when the
// manifest gives one (a digit family shares one colour).  The fill below is assetColor of that
// name, the edge borderColor of it.
//
// Drawing a picture of w × h pixels (drawPicture), on a transparent canvas, by role:
//  - background, plate, bar: the fill everywhere, the style mark, then a border of
//    min(2, min(w, h) / 8) pixels along the edges in the edge colour.  No text.
//  - figure: as a plate, with a silhouette over it in the shade (the fill at 55 %): a head, a
//    disc of radius 0.13 × min(w, h) about (w / 2, 0.36 h), and shoulders, the upper half of
//    an ellipse about (w / 2, h) with half-axes 0.34 w and 0.42 h.  No text.  Style cutout:
//    the silhouette alone, in the fill, on transparent (a portrait a text stands beside).
//  - frame (a quality or selection frame): a ring along the edges, t = max(2, min(w, h) / 10)
//    pixels wide, in the fill, with its outermost and innermost pixel rows in the edge colour;
//    everything inside the ring is transparent, so the icon or name it surrounds shows.
//  - effect: a translucent ring in the fill, as wide and high as the picture: at the distance d
//    of a pixel centre (px + 0.5, py + 0.5) from the centre, measured across in units of w / 2
//    and down in units of h / 2, alpha kEffectAlpha for kEffectInner ≤ d ≤ kEffectCore and half
//    that out to d = 1; transparent inside and beyond, never opaque anywhere.
//  - button: a rounded box (corner radius min(12, min(w, h) / 5), corners transparent) in the
//    fill with a 2-pixel edge, the bottom eighth of its height in the edge colour (the bevel),
//    the style mark, and the caption in captionColor(fill), centred (see below).
//  - tab, label (a caption the code lays over a button look, tab or plate), title: a plate (the
//    fill, the mark, the border) with its caption in captionColor(fill), centred.
//    A centred caption takes whichever of two boxes lets it be larger: the band of rows strictly
//    between h / 4 and 3h / 4, or the columns strictly between w / 4 and 3w / 4 over the whole
//    height less the border; either way it stays clear of the quarter point.
//  - icon with a glyph: the glyph alone on transparent (see Glyph; fixed colours a player knows:
//    gold coins and ingots, a green bolt for stamina, a blue flame for qi, a lotus for merit,
//    gold and grey stars, a gold key, a red notice dot, a green tick, a grey lock), in the rows
//    above 0.62 h when it has a caption, which then takes those below in white with a dark
//    outline.
//  - icon without a glyph: a tile as a plate, an emblem (a diamond of half-diagonal
//    0.17 × min(w, h) about (w / 2, 0.33 h)) in the fill mixed one third with white, and the
//    caption, if any, on the edge colour across the rows from 0.62 h to the border, in
//    captionColor(edge).
//  - digit: the caption alone (a digit, sign or unit), in the fill with a dark outline.  A
//    strip (style strip, w divisible by 11) holds 11 equal glyphs, sign, 1–9, 0, glyph k
//    written in assetColor(name + "#" + k).
// Captions are UTF-8, laid out by the platform's text renderer (Pango and Cairo, DejaVu Sans
// then WenQuanYi Micro Hei), so every character of the language file draws; the largest whole
// font size that fits is used (buttons and labels 24, titles 32, or half the picture's height
// when that is more, icons 18 at most), the smallest (6) cut to the box when none does.  A caption's edges are reduced to three steps of alpha (clear, half, whole)
// and of colour (ink, the mix, outline), and shapes are sampled 2 × 2 a pixel: a sheet of
// hundreds of captions stays as small as the flat boxes before them.
//
// Style marks (tests read them): plain nothing; edge a 2 × 2 checker, the top-right and
// bottom-left quadrants (split at w / 2, h / 2) in the fill's complement (255 − channel), so a
// mirrored copy shows; spinner an arrow pointing up (tip at h / 8, head down to 3h / 8, shaft
// to 7h / 8, centred on w / 2) in captionColor(fill), so a rotation shows; pointer the same arrow
// pointing down (tip at 7h / 8 from the top), so a pointer drawn above its target points at it
// unturned; nine a ring
// min(24, min(w, h) / 4) pixels wide (or the manifest's ring=N) along the edges, under the
// border, in the complement, so nine-slice insets show; disc transparent outside the centred disc of diameter min(w, h) (measured to
// pixel centres), the fill inside, no border, so a stencil's alpha test cuts exactly the disc;
// cutout (figures only) no ground at all (see figure).
// A picture smaller than 8 × 8 is the fill alone whatever its role.
//
// The quarter point (w / 4, h / 4) (integer division) of a background, plate, bar, figure,
// button, tab, label, title and icon without a glyph shows the fill colour: no border, mark,
// silhouette, emblem, bevel or caption reaches it.  Pixel tests sample there.  A cut-out figure
// is a shape: its quarter point is transparent.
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

// The effect ring: its inner edge, the end of its strong part and that part's alpha.
constexpr double kEffectInner = 0.55;
constexpr double kEffectCore = 0.9;
constexpr uint8_t kEffectAlpha = 120;

uint32_t fnv1a32(std::string_view bytes);
// The colour of HSV (hue in degrees 0–359, saturation and value 0–1), alpha 255.
Rgba hsvColor(int hue, double saturation, double value);
Rgba assetColor(std::string_view name);
Rgba borderColor(std::string_view name);
Rgba complementOf(Rgba colour);
// Black or white, whichever reads on `fill`.
Rgba captionColor(Rgba fill);
// The silhouette's shade of a figure: each channel of `fill` at 55 %.
Rgba shadeOf(Rgba fill);
// The ink of a caption drawn without a ground of its own (an icon glyph's, white) and the
// outline it and a digit have.
Rgba freeTextColor();
Rgba outlineColor();
// The main colour of a glyph (a coin's gold, a star's gold or grey, the dot's red, ...).
Rgba glyphColor(Glyph glyph);

// The name whose colours a picture takes: its "colour" name, else its own.
const std::string& colourNameOf(const Picture& picture);

// RGBA pixels, rows top first, tightly packed; new canvases are transparent black.  Colours
// are straight (not premultiplied).
struct Canvas {
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    int width;
    int height;
    std::vector<uint8_t> pixels;
    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba colour);
    // Puts `colour` over the pixel with `coverage` (0–255) of its alpha (source over).
    void blend(int x, int y, Rgba colour, int coverage);
};

// Draws `picture` (its size, role, style, glyph and caption) at (x, y) of `canvas`.
void drawPicture(Canvas& canvas, int x, int y, const Picture& picture);

// The width of a nine-style picture's ring: `ring` (the manifest's ring=N) when set, else the
// default for a w × h picture.  Insets narrower than it stretch the ring.
int nineRingWidth(int ring, int w, int h);

// A caption laid out and drawn: premultiplied RGBA, rows top first.
struct CaptionBitmap {
    int width = 0;
    int height = 0;
    int fontSize = 0;
    std::vector<uint8_t> pixels;
};
// Lays `text` out in the largest whole font size from `maxSize` down to 6 whose bitmap fits
// boxWidth × boxHeight, in `ink` with an outline of `outline` (none when its alpha is 0).
// False when the text renderer refuses the text (empty text included).
bool renderCaption(const std::string& text, int boxWidth, int boxHeight, int maxSize, Rgba ink, Rgba outline,
                   CaptionBitmap* out);

}  // namespace assetgen
