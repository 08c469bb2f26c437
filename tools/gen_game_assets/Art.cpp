/*
 * Paints pictures into a box on an RGBA canvas from a short description: role, style, name, size
 * and perhaps a caption or glyph. drawPicture derives a fill and an edge colour from a hash of a
 * name, then hands the box to the painter for the role. Painters lay ground, marks, borders and
 * text in that order, replacing pixels through Canvas::set or compositing them through
 * Canvas::blend. Glyphs are point tests that paintShape samples layer by layer. Captions are
 * rendered at several sizes to find the largest that fits, then blended inside a clip box.
 */
#include "tools/gen_game_assets/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/platform/ImageCodecs.h"

namespace assetgen {

// FNV-1a in 32 bits: each byte is mixed in by exclusive or before the multiplication, which wraps
// modulo 2^32. Bytes are read as unsigned, so names beyond ASCII hash alike whether or not char is
// signed. Asset colours rest on these values, so a change here recolours the pictures.
uint32_t fnv1a32(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Converts a hue in degrees, with saturation and value from 0 to 1, to opaque RGB. c is the
// strongest channel's height above the common floor m, and x the middle one's. Hue 90, saturation
// 0.55 and value 0.85 give c = 0.4675, x = 0.23375 and m = 0.3825, so sector 1 yields (157, 217,
// 98). The hue must not be negative; the callers here reduce it modulo 360.
Rgba hsvColor(int hue, double saturation, double value) {
    double c = value * saturation;
    double x = c * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
    double m = value - c;
    double r = 0, g = 0, b = 0;
    switch ((hue % 360) / 60) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    auto channel = [m](double v) { return static_cast<uint8_t>(std::lround((v + m) * 255.0)); };
    return Rgba{channel(r), channel(g), channel(b), 255};
}

// The hash picks only the hue; saturation and value are fixed, and two names can share a hue by
// chance.
Rgba assetColor(std::string_view name) {
    return hsvColor(static_cast<int>(fnv1a32(name) % 360u), 0.55, 0.85);
}

// The hue and saturation of assetColor at 60% of its value, so an edge reads as a darker form of
// its own fill.
Rgba borderColor(std::string_view name) {
    return hsvColor(static_cast<int>(fnv1a32(name) % 360u), 0.55, 0.85 * 0.6);
}

Rgba complementOf(Rgba colour) {
    return Rgba{static_cast<uint8_t>(255 - colour.r), static_cast<uint8_t>(255 - colour.g),
                static_cast<uint8_t>(255 - colour.b), colour.a};
}

// Black text on light fills, white on dark ones, by weighted brightness. The fill (157, 217, 98)
// scores 185494 and gets black.
Rgba captionColor(Rgba fill) {
    // In thousandths, so the threshold is exact.
    int luminance = 299 * fill.r + 587 * fill.g + 114 * fill.b;
    return luminance >= 128000 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
}

// Takes 55% of each channel, rounded to nearest: 217 becomes (11935 + 50) / 100 = 119. The result
// is opaque whatever the fill's alpha.
Rgba shadeOf(Rgba fill) {
    auto part = [](uint8_t c) { return static_cast<uint8_t>((c * 55 + 50) / 100); };
    return Rgba{part(fill.r), part(fill.g), part(fill.b), 255};
}

Rgba freeTextColor() {
    return Rgba{255, 255, 255, 255};
}

Rgba outlineColor() {
    return Rgba{40, 24, 8, 255};
}

// Pictures that name the same colour share fill and edge, whatever their own names. The reference
// points into the picture, so it must not outlive it.
const std::string& colourNameOf(const Picture& picture) {
    return picture.colour.empty() ? picture.name : picture.colour;
}

// Unlike set and blend, this does not check the position: x and y must lie on the canvas.
Rgba Canvas::at(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

// Replaces the pixel, alpha included, so it can also clear one to transparent. Positions off the
// canvas are ignored, which lets the painters run past its edges.
void Canvas::set(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

// Lays a colour over the pixel, with coverage from 0 to 255 scaling its alpha. Over a transparent
// pixel dw is 0, so the source colour comes through undarkened with alpha sa. White at sa = 127
// over opaque black gives 127 and stays opaque.
void Canvas::blend(int x, int y, Rgba colour, int coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
    const int sa = (colour.a * std::min(coverage, 255) + 127) / 255;  // source alpha, 0–255
    if (sa == 0) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    const int da = p[3];
    // Straight colours: out = (src × sa + dst × da × (1 − sa)) / outA, in 0–255 units.
    const int dw = da * (255 - sa);     // the destination's weight × 255
    const int outA255 = sa * 255 + dw;  // the result's alpha × 255
    if (outA255 == 0) return;
    auto mix = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>((s * sa * 255 + d * dw + outA255 / 2) / outA255);
    };
    p[0] = mix(colour.r, p[0]);
    p[1] = mix(colour.g, p[1]);
    p[2] = mix(colour.b, p[2]);
    p[3] = static_cast<uint8_t>((outA255 + 127) / 255);
}

// ---- Shapes ------------------------------------------------------------------------------------

namespace {

// The right and bottom limits are exclusive, so an empty or reversed range draws nothing.
void fillRect(Canvas& canvas, int x0, int y0, int x1, int y1, Rgba colour) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) canvas.set(x, y, colour);
    }
}

// Shapes are sampled 2 × 2 a pixel: edges take one of five coverages, smooth enough at icon
// sizes and few enough distinct pixels for the sheets to stay small.
constexpr int kSamples = 2;

// A point set in the unit square of a glyph (u to the right, v downwards).
using Inside = std::function<bool(double u, double v)>;

// Paints `inside`, laid over the centred square of side min(w, h) of the box at (ox, oy), in
// `colour`.
void paintShape(Canvas& canvas, int ox, int oy, int w, int h, const Inside& inside, Rgba colour) {
    // In an oblong box u or v runs outside 0 to 1 in the margins. At 40 by 20, left is 10 and the
    // first sample has u = (0.25 - 10) / 20, about -0.49.
    const int side = std::min(w, h);
    const double left = (w - side) / 2.0;
    const double top = (h - side) / 2.0;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (px + (sx + 0.5) / kSamples - left) / side;
                    const double v = (py + (sy + 0.5) / kSamples - top) / side;
                    if (inside(u, v)) ++hits;
                }
            }
            // One to four hits give coverages 63, 127, 191 and 255. A pixel without hits keeps
            // what earlier layers put there.
            if (hits > 0) canvas.blend(ox + px, oy + py, colour, hits * 255 / (kSamples * kSamples));
        }
    }
}

// This test and those below capture their numbers and inner shapes by value, so a returned shape
// stays valid after the locals it was built from are gone.
Inside disc(double cx, double cy, double r) {
    return [=](double u, double v) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; };
}

// An ellipse about (cx, cy) with half-axes (rx, ry), turned by `degrees` clockwise.
Inside ellipse(double cx, double cy, double rx, double ry, double degrees = 0) {
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return [=](double u, double v) {
        const double du = u - cx, dv = v - cy;
        // Turns the sample back by the angle into the ellipse's own axes. With v downwards, a
        // positive angle leans the upper end to the right.
        const double x = du * c + dv * s;
        const double y = -du * s + dv * c;
        return (x * x) / (rx * rx) + (y * y) / (ry * ry) <= 1.0;
    };
}

Inside rect(double u0, double v0, double u1, double v1) {
    return [=](double u, double v) { return u >= u0 && u <= u1 && v >= v0 && v <= v1; };
}

struct Point {
    double u;
    double v;
};

// Even-odd rule.
Inside polygon(std::vector<Point> points) {
    return [points = std::move(points)](double u, double v) {
        bool in = false;
        // j trails i by one, starting at the last point, so the closing edge is tested too.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // An edge counts when its ends lie on different sides of the sample's row and it
            // crosses to the right of the sample. Both ends use the same strict comparison, so a
            // corner where the outline passes through the row is counted once, and level edges
            // drop out before the division by b.v - a.v.
            if ((a.v > v) != (b.v > v) && u < (b.u - a.u) * (v - a.v) / (b.v - a.v) + a.u) in = !in;
        }
        return in;
    };
}

Inside unite(std::vector<Inside> parts) {
    return [parts = std::move(parts)](double u, double v) {
        return std::any_of(parts.begin(), parts.end(), [&](const Inside& part) { return part(u, v); });
    };
}

Inside minus(Inside shape, Inside hole) {
    return [=](double u, double v) { return shape(u, v) && !hole(u, v); };
}

// The shape grown by `d`: a point within d of it (tried in eight directions) is inside.
Inside grown(Inside shape, double d) {
    return [=](double u, double v) {
        if (shape(u, v)) return true;
        // Each direction asks whether the shape covers the point d away, so one sample may cost
        // nine tests of the inner shape, and nesting multiplies that.
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4.0;
            if (shape(u + d * std::cos(a), v + d * std::sin(a))) return true;
        }
        return false;
    };
}

// Ten corners 36 degrees apart, outer and inner by turns, starting at -90 degrees, which is
// straight up because v runs down. For outer 0.46 about (0.5, 0.53) the first corner is (0.5,
// 0.07).
Inside star(double cx, double cy, double outer, double inner) {
    std::vector<Point> points;
    for (int k = 0; k < 10; ++k) {
        const double a = -M_PI / 2.0 + k * M_PI / 5.0;
        const double r = k % 2 == 0 ? outer : inner;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(std::move(points));
}

struct Layer {
    Inside shape;
    Rgba colour;
};

// A glyph's layers, painted in order: its outline (the body grown), body and details.
std::vector<Layer> glyphLayers(Glyph glyph) {
    const double line = 0.045;
    // The grown shape is painted first in the edge colour and the body over it, so only the rim
    // stays visible. In the reverse order the edge colour would hide the body.
    auto outlined = [line](Inside body, Rgba fill, Rgba edge) {
        return std::vector<Layer>{{grown(body, line), edge}, {body, fill}};
    };
    switch (glyph) {
    case Glyph::Coin: {
        // A round coin with a square hole.
        Inside hole = rect(0.39, 0.39, 0.61, 0.61);
        // The body's outline also grows into the hole by 0.045 from each side, leaving an opening
        // about 0.13 wide clear.
        std::vector<Layer> layers = outlined(minus(disc(0.5, 0.5, 0.42), hole), glyphColor(glyph), {128, 84, 14, 255});
        layers.push_back({minus(minus(disc(0.5, 0.5, 0.31), disc(0.5, 0.5, 0.27)), hole), {196, 142, 36, 255}});
        layers.push_back({minus(grown(hole, line), hole), {128, 84, 14, 255}});
        return layers;
    }
    case Glyph::Ingot: {
        // A boat of gold with raised ends and a dome.
        Inside bowl = [](double u, double v) { return v >= 0.5 && ellipse(0.5, 0.5, 0.44, 0.32)(u, v); };
        Inside body = unite({bowl, disc(0.13, 0.47, 0.1), disc(0.87, 0.47, 0.1), rect(0.13, 0.44, 0.87, 0.56)});
        std::vector<Layer> layers = outlined(body, glyphColor(glyph), {122, 78, 8, 255});
        std::vector<Layer> dome = outlined(disc(0.5, 0.42, 0.2), {255, 226, 110, 255}, {122, 78, 8, 255});
        // Appended after the boat, so the dome and its outline lie over the bowl; the disc reaches
        // down to v = 0.62.
        layers.insert(layers.end(), dome.begin(), dome.end());
        return layers;
    }
    case Glyph::Stamina:
        // A lightning bolt.
        return outlined(polygon({{0.60, 0.04}, {0.20, 0.56}, {0.46, 0.56}, {0.36, 0.96}, {0.82, 0.40}, {0.55, 0.40},
                                 {0.72, 0.04}}),
                        glyphColor(glyph), {34, 86, 18, 255});
    case Glyph::Qi: {
        // A blue flame with a pale heart.
        Inside flame = unite({disc(0.5, 0.64, 0.28), polygon({{0.23, 0.60}, {0.77, 0.60}, {0.55, 0.04}})});
        std::vector<Layer> layers = outlined(flame, glyphColor(glyph), {18, 48, 112, 255});
        layers.push_back({unite({disc(0.5, 0.70, 0.13), polygon({{0.38, 0.68}, {0.62, 0.68}, {0.53, 0.36}})}),
                          {176, 218, 255, 255}});
        return layers;
    }
    case Glyph::Merit: {
        // A lotus: three petals on a golden base.
        Inside petals = unite({ellipse(0.5, 0.46, 0.13, 0.32), ellipse(0.30, 0.56, 0.12, 0.27, -40),
                               ellipse(0.70, 0.56, 0.12, 0.27, 40)});
        std::vector<Layer> layers = outlined(petals, glyphColor(glyph), {118, 38, 70, 255});
        std::vector<Layer> base = outlined(ellipse(0.5, 0.84, 0.38, 0.08), {232, 182, 60, 255}, {118, 70, 10, 255});
        layers.insert(layers.end(), base.begin(), base.end());
        return layers;
    }
    case Glyph::Star:
        return outlined(star(0.5, 0.53, 0.46, 0.19), glyphColor(glyph), {150, 98, 8, 255});
    case Glyph::StarOff:
        return outlined(star(0.5, 0.53, 0.46, 0.19), glyphColor(glyph), {58, 58, 66, 255});
    // The bow's disc ends at u = 0.48 and the shaft starts at 0.44, so they overlap without the
    // shaft reaching the bow's hole, which ends at 0.36.
    case Glyph::Key: {
        // A key lying flat: the bow on the left, the bit hanging from the shaft's end.
        Inside key = unite({minus(disc(0.27, 0.5, 0.21), disc(0.27, 0.5, 0.09)), rect(0.44, 0.45, 0.93, 0.56),
                            rect(0.72, 0.56, 0.79, 0.72), rect(0.85, 0.56, 0.92, 0.68)});
        return outlined(key, glyphColor(glyph), {120, 80, 10, 255});
    }
    case Glyph::Dot: {
        std::vector<Layer> layers = outlined(disc(0.5, 0.5, 0.42), glyphColor(glyph), {112, 8, 8, 255});
        layers.push_back({disc(0.38, 0.36, 0.11), {255, 190, 190, 255}});
        return layers;
    }
    case Glyph::Check:
        return outlined(polygon({{0.10, 0.52}, {0.24, 0.38}, {0.42, 0.56}, {0.78, 0.16}, {0.92, 0.30}, {0.42, 0.84}}),
                        glyphColor(glyph), {22, 82, 30, 255});
    case Glyph::Lock: {
        // The ring is kept only down to v = 0.46. The legs stand in the columns of the ring's
        // band, 0.26 to 0.36 and 0.64 to 0.74, and carry it on to 0.48, where the body painted
        // later covers their ends.
        Inside shackle = [](double u, double v) {
            return v <= 0.46 && minus(disc(0.5, 0.40, 0.24), disc(0.5, 0.40, 0.14))(u, v);
        };
        Inside legs = unite({rect(0.26, 0.40, 0.36, 0.48), rect(0.64, 0.40, 0.74, 0.48)});
        std::vector<Layer> layers = outlined(unite({shackle, legs}), {112, 112, 122, 255}, {48, 48, 58, 255});
        std::vector<Layer> body = outlined(rect(0.18, 0.46, 0.82, 0.92), glyphColor(glyph), {48, 48, 58, 255});
        layers.insert(layers.end(), body.begin(), body.end());
        layers.push_back({unite({disc(0.5, 0.62, 0.06), rect(0.47, 0.62, 0.53, 0.78)}), {48, 48, 58, 255}});
        return layers;
    }
    case Glyph::None:
        break;
    }
    return {};
}

}  // namespace

// The main colour of each glyph, which glyphLayers uses for the body; the lock's shackle and the
// ingot's dome have colours of their own there. None gives a fully transparent value.
Rgba glyphColor(Glyph glyph) {
    switch (glyph) {
    case Glyph::Coin: return {236, 184, 58, 255};
    case Glyph::Ingot: return {246, 196, 52, 255};
    case Glyph::Stamina: return {132, 214, 72, 255};
    case Glyph::Qi: return {70, 150, 240, 255};
    case Glyph::Merit: return {246, 150, 182, 255};
    case Glyph::Star: return {252, 206, 48, 255};
    case Glyph::StarOff: return {128, 128, 138, 255};
    case Glyph::Key: return {236, 190, 60, 255};
    case Glyph::Dot: return {226, 40, 40, 255};
    case Glyph::Check: return {72, 192, 84, 255};
    case Glyph::Lock: return {156, 156, 166, 255};
    case Glyph::None: break;
    }
    return {0, 0, 0, 0};
}

// ---- Captions ----------------------------------------------------------------------------------

namespace {

// Renders `text` at `size`, cuts the bitmap to its inked pixels and reduces its edges to three
// steps (clear, half, whole; ink, their mix, outline), so a caption adds a handful of pixel
// values to its sheet.
bool renderAt(const std::string& text, int size, Rgba ink, Rgba outline, CaptionBitmap* out) {
    engine::platform::TextRequest request;
    request.text = text.c_str();
    request.fontSize = static_cast<float>(size);
    request.fill[0] = ink.r / 255.0f;
    request.fill[1] = ink.g / 255.0f;
    request.fill[2] = ink.b / 255.0f;
    const bool outlined = outline.a != 0;
    if (outlined) {
        request.stroke = true;
        request.strokeColor[0] = outline.r / 255.0f;
        request.strokeColor[1] = outline.g / 255.0f;
        request.strokeColor[2] = outline.b / 255.0f;
        // A twelfth of the font size, at least one pixel: 24 gives 2, and sizes up to 12 give 1.
        request.strokeSize = std::max(1.0f, static_cast<float>(size) / 12.0f);
    }
    engine::platform::DecodedImage image;
    if (!engine::platform::renderText(request, &image) || image.pixels == nullptr) return false;
    const auto pixelAt = [&image](int x, int y) {
        return image.pixels + (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    };
    // The bounds start inside out, so the first kept pixel sets all four and maxX stays -1 when
    // there is none.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = pixelAt(x, y);
            const int a = p[3];
            // Alpha below 64 becomes 0, below 192 becomes 128, the rest 255. Stepping before the
            // bounds are taken means faint fringe pixels do not widen the cut.
            const int stepped = a < 64 ? 0 : (a < 192 ? 128 : 255);
            if (stepped == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // How much of the pixel is ink rather than outline, from the channel that tells
            // them apart best, in three steps.
            Rgba colour = ink;
            if (outlined) {
                // White ink with the outline (40, 24, 8) differs by 215, 231 and 247, so blue is
                // chosen.
                int best = 0, channel = 0;
                const int inkC[3] = {ink.r, ink.g, ink.b};
                const int outC[3] = {outline.r, outline.g, outline.b};
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(inkC[c] - outC[c]) > best) {
                        best = std::abs(inkC[c] - outC[c]);
                        channel = c;
                    }
                }
                // The colours are premultiplied, so they are divided by alpha first. Blue 130
                // between outline 8 and ink 255 gives 122 / 247, about 0.49, and the pixel takes
                // the mix. Equal ink and outline would divide by zero, hence the test of best.
                const double straight = p[channel] * 255.0 / a;
                const double share = best == 0 ? 1.0 : (straight - outC[channel]) / (inkC[channel] - outC[channel]);
                if (share < 0.25) {
                    colour = outline;
                } else if (share < 0.75) {
                    colour = Rgba{static_cast<uint8_t>((ink.r + outline.r) / 2), static_cast<uint8_t>((ink.g + outline.g) / 2),
                                  static_cast<uint8_t>((ink.b + outline.b) / 2), 255};
                }
            }
            // Back to premultiplied colour at the stepped alpha.
            p[0] = static_cast<uint8_t>((colour.r * stepped + 127) / 255);
            p[1] = static_cast<uint8_t>((colour.g * stepped + 127) / 255);
            p[2] = static_cast<uint8_t>((colour.b * stepped + 127) / 255);
            p[3] = static_cast<uint8_t>(stepped);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    out->fontSize = size;
    // Text that leaves no ink is still a success, with an empty bitmap.
    if (maxX < 0) {
        out->width = out->height = 0;
        out->pixels.clear();
    } else {
        out->width = maxX - minX + 1;
        out->height = maxY - minY + 1;
        out->pixels.assign(static_cast<size_t>(out->width) * static_cast<size_t>(out->height) * 4, 0);
        for (int y = 0; y < out->height; ++y) {
            const uint8_t* from = pixelAt(minX, y + minY);
            std::copy(from, from + static_cast<size_t>(out->width) * 4,
                      out->pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * out->width * 4));
        }
    }
    // The pixel buffer is released here, after the last use of pixelAt; an early return added
    // above would have to free it as well.
    delete[] image.pixels;
    return true;
}

// Lays a caption's premultiplied pixels over the canvas, centred on (cx, cy), cut to the box
// [x0, x1) × [y0, y1).
void placeCaption(Canvas& canvas, const CaptionBitmap& caption, int cx, int cy, int x0, int y0, int x1, int y1) {
    const int left = cx - caption.width / 2;
    const int top = cy - caption.height / 2;
    for (int y = 0; y < caption.height; ++y) {
        for (int x = 0; x < caption.width; ++x) {
            const int tx = left + x, ty = top + y;
            // The clip matters because renderCaption may return a bitmap larger than its box.
            if (tx < x0 || ty < y0 || tx >= x1 || ty >= y1) continue;
            const uint8_t* p = &caption.pixels[(static_cast<size_t>(y) * static_cast<size_t>(caption.width) +
                                                static_cast<size_t>(x)) * 4];
            const int a = p[3];
            if (a == 0) continue;
            // Back to straight colour for the canvas.
            auto straight = [a](uint8_t c) { return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a)); };
            // The caption's alpha goes in as coverage with an opaque colour, so blend applies it
            // once.
            canvas.blend(tx, ty, Rgba{straight(p[0]), straight(p[1]), straight(p[2]), 255}, a);
        }
    }
}

}  // namespace

// Finds the largest font size from 6 to maxSize whose bitmap fits the box. False means empty text,
// an empty box or a failed rendering, and out is then untouched. True does not promise a fit: when
// even size 6 is too large that bitmap is returned, so callers must measure it or clip it.
bool renderCaption(const std::string& text, int boxWidth, int boxHeight, int maxSize, Rgba ink, Rgba outline,
                   CaptionBitmap* out) {
    constexpr int kSmallest = 6;
    if (text.empty() || boxWidth <= 0 || boxHeight <= 0) return false;
    maxSize = std::max(kSmallest, maxSize);
    auto fits = [&](const CaptionBitmap& b) { return b.width <= boxWidth && b.height <= boxHeight; };
    CaptionBitmap best;
    if (!renderAt(text, kSmallest, ink, outline, &best)) return false;
    if (!fits(best)) {
        *out = std::move(best);
        return true;
    }
    // The largest size that fits: sizes grow their bitmap, so halve the range between the
    // largest known to fit and the smallest known not to.
    int low = kSmallest, high = maxSize + 1;
    // low fits and best holds its bitmap. With maxSize 24 and everything fitting, the sizes tried
    // are 15, 20, 22, 23 and 24.
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        CaptionBitmap tried;
        if (!renderAt(text, middle, ink, outline, &tried)) return false;
        if (fits(tried)) {
            low = middle;
            best = std::move(tried);
        } else {
            high = middle;
        }
    }
    *out = std::move(best);
    return true;
}

// ---- Drawing -----------------------------------------------------------------------------------

int nineRingWidth(int ring, int w, int h) {
    // By default a quarter of the shorter side, at most 24 pixels: a box made at the size it is
    // shown keeps a frame as thin as a small one stretched.
    return ring > 0 ? ring : std::min(24, std::min(w, h) / 4);
}

namespace {

// The largest font sizes: a title, a tab or label (or half the picture's height, when more), a
// button's and an icon's caption.
constexpr int kTitleSize = 32;
constexpr int kLabelSize = 24;
constexpr int kButtonSize = 24;
constexpr int kIconSize = 18;

// An arrow pointing up, or, turned upside down, pointing down (its rows mirrored).
void drawArrow(Canvas& canvas, int ox, int oy, int w, int h, Rgba colour, bool down = false) {
    // All measures are fractions of the box. At 48 by 64 the head fills rows 8 to 23 and the shaft
    // rows 24 to 55, with headHalf 8 and shaftHalf 2.
    int centre = w / 2;
    int tip = h / 8;
    int headBase = 3 * h / 8;
    int shaftEnd = 7 * h / 8;
    int headHalf = w / 6;
    int shaftHalf = std::max(1, w / 24);
    auto row = [&](int y) { return down ? oy + h - 1 - y : oy + y; };
    for (int y = tip; y < headBase; ++y) {
        // The head widens linearly from the tip to its base.
        int half = headBase > tip ? headHalf * (y - tip) / (headBase - tip) : 0;
        for (int x = centre - half; x <= centre + half; ++x) canvas.set(ox + x, row(y), colour);
    }
    for (int y = headBase; y < shaftEnd; ++y) {
        for (int x = centre - shaftHalf; x < centre + shaftHalf; ++x) canvas.set(ox + x, row(y), colour);
    }
}

void drawMark(Canvas& canvas, int x, int y, int w, int h, const Picture& picture, Rgba fill) {
    const Rgba complement = complementOf(fill);
    switch (picture.style) {
    case Style::Plain:
    case Style::Disc:
    case Style::Strip:  // a strip's glyphs are digits (drawDigits)
    case Style::Cutout:
        break;
    // Two opposite quarters, upper right and lower left, take the complement, so a mirrored
    // picture looks different.
    case Style::Edge:
        fillRect(canvas, x + w / 2, y, x + w, y + h / 2, complement);
        fillRect(canvas, x, y + h / 2, x + w / 2, y + h, complement);
        break;
    case Style::Spinner:
        drawArrow(canvas, x, y, w, h, captionColor(fill));
        break;
    case Style::Pointer:
        drawArrow(canvas, x, y, w, h, captionColor(fill), true);
        break;
    case Style::Nine: {
        // A ring of 0 falls back to the default width: a 64 by 40 box gets min(24, 10) = 10
        // pixels.
        const int ring = nineRingWidth(picture.ring, w, h);
        fillRect(canvas, x, y, x + w, y + ring, complement);
        fillRect(canvas, x, y + h - ring, x + w, y + h, complement);
        fillRect(canvas, x, y, x + ring, y + h, complement);
        fillRect(canvas, x + w - ring, y, x + w, y + h, complement);
        break;
    }
    }
}

// By the shorter side: 0 below 8 pixels, 1 from 8 to 15 and 2 from 16 on.
int borderOf(int w, int h) {
    return std::min(2, std::min(w, h) / 8);
}

void drawBorder(Canvas& canvas, int x, int y, int w, int h, int border, Rgba edge) {
    fillRect(canvas, x, y, x + w, y + border, edge);
    fillRect(canvas, x, y + h - border, x + w, y + h, edge);
    fillRect(canvas, x, y, x + border, y + h, edge);
    fillRect(canvas, x + w - border, y, x + w, y + h, edge);
}

// The fill, the style mark and the border: a background, plate, bar, a figure's ground or a
// tile.
void drawGround(Canvas& canvas, int x, int y, int w, int h, const Picture& picture, Rgba fill, Rgba edge) {
    fillRect(canvas, x, y, x + w, y + h, fill);
    // A disc keeps the fill inside the largest centred circle and clears the rest to transparent.
    // Pixel centres are tested once, so the rim is hard-edged; mark and border are skipped.
    if (picture.style == Style::Disc) {
        const double radius = std::min(w, h) / 2.0;
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                const double dx = px + 0.5 - w / 2.0;
                const double dy = py + 0.5 - h / 2.0;
                if (dx * dx + dy * dy > radius * radius) canvas.set(x + px, y + py, Rgba{0, 0, 0, 0});
            }
        }
        return;
    }
    // The border comes after the mark, which may run to the very edge of the box.
    drawMark(canvas, x, y, w, h, picture, fill);
    drawBorder(canvas, x, y, w, h, borderOf(w, h), edge);
}

// The silhouette in `shade`.
void drawFigure(Canvas& canvas, int x, int y, int w, int h, Rgba shade) {
    // Head and shoulders: a circle 36% down the box and the upper half of an ellipse centred on
    // the bottom edge. In a 100 by 100 box the head spans about rows 23 to 49 and the shoulders
    // rise to row 58.
    const int side = std::min(w, h);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            int hits = 0;
            for (int s = 0; s < kSamples * kSamples; ++s) {
                const double u = px + (s % kSamples + 0.5) / kSamples;
                const double v = py + (s / kSamples + 0.5) / kSamples;
                const double hx = u - w / 2.0, hy = v - 0.36 * h, hr = 0.13 * side;
                const double bx = (u - w / 2.0) / (0.34 * w), by = (v - h) / (0.42 * h);
                if (hx * hx + hy * hy <= hr * hr || bx * bx + by * by <= 1.0) ++hits;
            }
            if (hits > 0) canvas.blend(x + px, y + py, shade, hits * 255 / (kSamples * kSamples));
        }
    }
}

void drawFrame(Canvas& canvas, int x, int y, int w, int h, Rgba fill, Rgba edge) {
    // A tenth of the shorter side. A 100 by 60 box gets 6: depths 0 and 5 are edge, 1 to 4 fill.
    // At the minimum of 2 both depths are edge and no fill shows.
    const int t = std::max(2, std::min(w, h) / 10);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const int depth = std::min(std::min(px, py), std::min(w - 1 - px, h - 1 - py));
            // The interior is skipped, not cleared, so the canvas beneath stays as it was.
            if (depth >= t) continue;
            canvas.set(x + px, y + py, depth == 0 || depth == t - 1 ? edge : fill);
        }
    }
}

void drawEffect(Canvas& canvas, int x, int y, int w, int h, Rgba fill) {
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            // Scales both axes to the box, so d is 1 on the ellipse that touches its sides.
            const double dx = (px + 0.5 - w / 2.0) / (w / 2.0), dy = (py + 0.5 - h / 2.0) / (h / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < kEffectInner || d > 1.0) continue;
            // Full kEffectAlpha up to kEffectCore, half of it from there to the rim. set stores
            // that alpha directly instead of compositing it.
            const uint8_t alpha = d <= kEffectCore ? kEffectAlpha : kEffectAlpha / 2;
            canvas.set(x + px, y + py, Rgba{fill.r, fill.g, fill.b, alpha});
        }
    }
}

// Centres `text` in whichever of two boxes lets it be larger, both clear of the quarter point:
// the band of rows strictly between h / 4 and 3h / 4, `pad` in from the sides, or the middle
// half of the columns (strictly between w / 4 and 3w / 4), `pad` in from top and bottom.
void drawCentredCaption(Canvas& canvas, int x, int y, int w, int h, const std::string& text, int pad, int maxSize,
                        Rgba ink) {
    if (text.empty()) return;
    // For h = 40 the band is rows 11 to 29, leaving rows 10 and 30 clear.
    const int bandTop = h / 4 + 1, bandBottom = 3 * h / 4;   // rows, the bottom exclusive
    const int halfLeft = w / 4 + 1, halfRight = 3 * w / 4;  // columns, the right exclusive
    CaptionBitmap wide, tall;
    const Rgba none{0, 0, 0, 0};
    const bool wideOk = renderCaption(text, w - 2 * pad, bandBottom - bandTop, maxSize, ink, none, &wide);
    const bool tallOk = renderCaption(text, halfRight - halfLeft, h - 2 * pad, maxSize, ink, none, &tall);
    // A true result may still carry an oversized bitmap, so the narrow box is used only after its
    // caption is measured.
    const bool tallFits = tallOk && tall.width <= halfRight - halfLeft && tall.height <= h - 2 * pad;
    // On a tie the wide band wins. Its caption may be too large even at the smallest size and is
    // then cut by the clip box.
    if (tallFits && (!wideOk || tall.fontSize > wide.fontSize)) {
        placeCaption(canvas, tall, x + w / 2, y + h / 2, x + halfLeft, y + pad, x + halfRight, y + h - pad);
    } else if (wideOk) {
        placeCaption(canvas, wide, x + w / 2, y + (bandTop + bandBottom) / 2, x + pad, y + bandTop, x + w - pad,
                     y + bandBottom);
    }
}

void drawButton(Canvas& canvas, int x, int y, int w, int h, const Picture& picture, Rgba fill, Rgba edge) {
    // A fifth of the shorter side, at most 12: 60 by 40 gives 8.
    const int r = std::min(12, std::min(w, h) / 5);
    auto outside = [&](int px, int py, double shrink) {
        // Whether the pixel centre lies outside the rounded outline pulled in by `shrink`.
        const double cx = px + 0.5, cy = py + 0.5;
        const double rr = r - shrink;
        // ox and oy measure how far the pixel lies beyond the corner circle's centre. If either is
        // 0 the pixel is beside a straight side, where nothing is cut away.
        double ox = 0, oy = 0;
        if (cx < r) {
            ox = r - cx;
        } else if (cx > w - r) {
            ox = cx - (w - r);
        }
        if (cy < r) {
            oy = r - cy;
        } else if (cy > h - r) {
            oy = cy - (h - r);
        }
        if (ox == 0 || oy == 0) return false;
        return ox * ox + oy * oy > rr * rr;
    };
    // The lowest rows take the edge colour as a bevel: 5 of 40.
    const int bevel = std::max(2, h / 8);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            if (outside(px, py, 0)) continue;
            canvas.set(x + px, y + py, py >= h - bevel ? edge : fill);
        }
    }
    drawMark(canvas, x, y, w, h, picture, fill);
    // The edge: two pixels along the straight sides and around the corners.
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            if (outside(px, py, 0)) continue;
            const bool side = px < 2 || py < 2 || px >= w - 2 || py >= h - 2;
            // In the corners the edge is the band between the radii r - 2 and r, which joins up
            // with the straight sides.
            if (side || outside(px, py, 2)) canvas.set(x + px, y + py, edge);
        }
    }
    // The padding clears both the corner radius and the two-pixel edge.
    drawCentredCaption(canvas, x, y, w, h, picture.caption, r + 2, kButtonSize, captionColor(fill));
}

// A captioned plate: a tab's, a label's or a title's picture.
void drawCaptionPlate(Canvas& canvas, int x, int y, int w, int h, const Picture& picture, Rgba fill, Rgba edge,
                      int maxSize) {
    drawGround(canvas, x, y, w, h, picture, fill, edge);
    drawCentredCaption(canvas, x, y, w, h, picture.caption, borderOf(w, h) + 1, maxSize, captionColor(fill));
}

void drawIcon(Canvas& canvas, int x, int y, int w, int h, const Picture& picture, Rgba fill, Rgba edge) {
    if (picture.glyph != Glyph::None) {
        // Above the caption, when there is one.
        const int room = picture.caption.empty() ? h : static_cast<int>(std::lround(0.62 * h));
        for (const Layer& layer : glyphLayers(picture.glyph)) {
            paintShape(canvas, x, y, w, room, layer.shape, layer.colour);
        }
    } else {
        drawGround(canvas, x, y, w, h, picture, fill, edge);
        // A third of the way from the fill to white: 98 becomes (196 + 255) / 3 = 150.
        const Rgba light{static_cast<uint8_t>((fill.r * 2 + 255) / 3), static_cast<uint8_t>((fill.g * 2 + 255) / 3),
                         static_cast<uint8_t>((fill.b * 2 + 255) / 3), 255};
        const double half = 0.17 * std::min(w, h);
        const double cx = w / 2.0, cy = 0.33 * h;
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                if (std::fabs(px + 0.5 - cx) + std::fabs(py + 0.5 - cy) <= half) canvas.set(x + px, y + py, light);
            }
        }
    }
    if (picture.caption.empty()) return;
    const int border = borderOf(w, h);
    const int top = static_cast<int>(std::lround(0.62 * h));
    const int bottom = h - border;
    // Fewer than four rows are too few for text. A 16 by 16 icon has exactly four: top 10, bottom
    // 14.
    if (bottom - top < 4) return;
    // Without a glyph the caption stands on a strip in the edge colour. With one the ground is
    // left clear, so the text is white with a dark outline to read on whatever shows behind.
    if (picture.glyph == Glyph::None) fillRect(canvas, x + border, y + top, x + w - border, y + bottom, edge);
    const Rgba ink = picture.glyph == Glyph::None ? captionColor(edge) : freeTextColor();
    const Rgba rim = picture.glyph == Glyph::None ? Rgba{0, 0, 0, 0} : outlineColor();
    CaptionBitmap caption;
    if (renderCaption(picture.caption, w - 2 * border - 2, bottom - top - 1, kIconSize, ink, rim, &caption)) {
        placeCaption(canvas, caption, x + w / 2, y + (top + bottom) / 2, x + border, y + top, x + w - border,
                     y + bottom);
    }
}

// A caption alone, outlined: a digit.
void drawFreeText(Canvas& canvas, int x, int y, int w, int h, const std::string& text, Rgba ink, int margin,
                  int maxSize) {
    if (text.empty()) return;
    CaptionBitmap caption;
    // The outline is part of the measured bitmap, so the size found leaves room for it.
    if (renderCaption(text, w - 2 * margin, h - 2 * margin, maxSize, ink, outlineColor(), &caption)) {
        placeCaption(canvas, caption, x + w / 2, y + h / 2, x, y, x + w, y + h);
    }
}

// The first UTF-8 character of `text` ("" for an empty text).
std::string firstCharacter(const std::string& text) {
    // Takes the first byte, then the following bytes of the form 10xxxxxx, so a character of
    // several bytes is not split: C3 A9 31 yields the first two.
    size_t bytes = text.empty() ? 0 : 1;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    return text.substr(0, bytes);
}

void drawDigits(Canvas& canvas, int x, int y, int w, int h, const Picture& picture, Rgba fill) {
    // A strip whose width is not a multiple of 11 is drawn as a single caption instead. At 220
    // wide each cell has 20 pixels, and the 0 comes last, at x + 200.
    if (picture.style == Style::Strip && w % 11 == 0) {
        // Sign, 1–9, 0, each glyph in a colour of its own; the caption's first character is the
        // sign.
        const int glyph = w / 11;
        const std::string sign = picture.caption.empty() ? std::string("-") : firstCharacter(picture.caption);
        static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        for (int k = 0; k < 11; ++k) {
            // The cell's number is part of the hashed name, so the colours stay the same between
            // runs; the clip in drawFreeText keeps each glyph in its cell.
            drawFreeText(canvas, x + k * glyph, y, glyph, h, k == 0 ? sign : kDigits[k - 1],
                         assetColor(picture.name + "#" + std::to_string(k)), 0, h);
        }
        return;
    }
    drawFreeText(canvas, x, y, w, h, picture.caption, fill, 0, h);
}

}  // namespace

// Draws the picture with its top-left corner at (x, y). Roles that leave parts unpainted, such as
// frames and glyph icons, show what the canvas already holds there.
void drawPicture(Canvas& canvas, int x, int y, const Picture& picture) {
    const int w = picture.width, h = picture.height;
    const std::string& colourName = colourNameOf(picture);
    const Rgba fill = assetColor(colourName);
    const Rgba edge = borderColor(colourName);
    // Too small for borders and captions: a flat fill. The painters below can thus count on at
    // least 8 pixels a side, which makes borderOf at least 1.
    if (w < 8 || h < 8) {
        fillRect(canvas, x, y, x + w, y + h, fill);
        return;
    }
    switch (picture.role) {
    case Role::None:
    case Role::Background:
    case Role::Plate:
    case Role::Bar:
        drawGround(canvas, x, y, w, h, picture, fill, edge);
        break;
    case Role::Figure:
        // A cut-out figure stands without a ground, in its own colour, so a text laid beside
        // it over the ground behind shows on that ground.
        if (picture.style == Style::Cutout) {
            drawFigure(canvas, x, y, w, h, fill);
            break;
        }
        drawGround(canvas, x, y, w, h, picture, fill, edge);
        drawFigure(canvas, x, y, w, h, shadeOf(fill));
        break;
    case Role::Frame:
        drawFrame(canvas, x, y, w, h, fill, edge);
        break;
    case Role::Effect:
        drawEffect(canvas, x, y, w, h, fill);
        break;
    case Role::Button:
        drawButton(canvas, x, y, w, h, picture, fill, edge);
        break;
    case Role::Icon:
        drawIcon(canvas, x, y, w, h, picture, fill, edge);
        break;
    case Role::Tab:
    case Role::Label:
        // The size limit grows with the picture: 24 up to a height of 49, then half the height, so
        // 40 for 80.
        drawCaptionPlate(canvas, x, y, w, h, picture, fill, edge, std::max(kLabelSize, h / 2));
        break;
    case Role::Title:
        drawCaptionPlate(canvas, x, y, w, h, picture, fill, edge, std::max(kTitleSize, h / 2));
        break;
    case Role::Digit:
        // Digits get no ground, so only the outlined text is painted.
        drawDigits(canvas, x, y, w, h, picture, fill);
        break;
    }
}

}  // namespace assetgen
