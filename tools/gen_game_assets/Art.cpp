#include "tools/gen_game_assets/Art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace assetgen {

uint32_t fnv1a32(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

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

Rgba assetColor(std::string_view name) {
    return hsvColor(static_cast<int>(fnv1a32(name) % 360u), 0.55, 0.85);
}

Rgba borderColor(std::string_view name) {
    return hsvColor(static_cast<int>(fnv1a32(name) % 360u), 0.55, 0.85 * 0.6);
}

Rgba complementOf(Rgba colour) {
    return Rgba{static_cast<uint8_t>(255 - colour.r), static_cast<uint8_t>(255 - colour.g),
                static_cast<uint8_t>(255 - colour.b), colour.a};
}

Rgba captionColor(Rgba fill) {
    // In thousandths, so the threshold is exact.
    int luminance = 299 * fill.r + 587 * fill.g + 114 * fill.b;
    return luminance >= 128000 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
}

Rgba Canvas::at(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

void Canvas::set(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

// ---- The font ----------------------------------------------------------------------------------

namespace {

struct GlyphSource {
    char c;
    const char* rows[7];
};

// Drawn for this tool: five columns, seven rows, '#' set.
const GlyphSource kGlyphSources[] = {
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
};

struct Font {
    std::array<std::array<uint8_t, 7>, 128> glyphs{};
    std::array<bool, 128> present{};
    Font() {
        for (const GlyphSource& source : kGlyphSources) {
            auto index = static_cast<unsigned char>(source.c);
            for (int row = 0; row < 7; ++row) {
                uint8_t bits = 0;
                for (int column = 0; column < 5; ++column) {
                    if (source.rows[row][column] == '#') bits |= static_cast<uint8_t>(0x10 >> column);
                }
                glyphs[index][static_cast<size_t>(row)] = bits;
            }
            present[index] = true;
        }
    }
};

const Font& font() {
    static const Font instance;
    return instance;
}

}  // namespace

const uint8_t* glyph5x7(char c) {
    const Font& f = font();
    auto index = static_cast<unsigned char>(c);
    if (index >= 'a' && index <= 'z') index = static_cast<unsigned char>(index - 'a' + 'A');
    if (index >= 128 || !f.present[index]) index = '?';
    return f.glyphs[index].data();
}

// ---- Drawing -----------------------------------------------------------------------------------

namespace {

void fillRect(Canvas& canvas, int x0, int y0, int x1, int y1, Rgba colour) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) canvas.set(x, y, colour);
    }
}

void drawArrow(Canvas& canvas, int ox, int oy, int w, int h, Rgba colour) {
    int centre = w / 2;
    int tip = h / 8;
    int headBase = 3 * h / 8;
    int shaftEnd = 7 * h / 8;
    int headHalf = w / 6;
    int shaftHalf = std::max(1, w / 24);
    for (int y = tip; y < headBase; ++y) {
        // The head widens linearly from the tip to its base.
        int half = headBase > tip ? headHalf * (y - tip) / (headBase - tip) : 0;
        for (int x = centre - half; x <= centre + half; ++x) canvas.set(ox + x, oy + y, colour);
    }
    for (int y = headBase; y < shaftEnd; ++y) {
        for (int x = centre - shaftHalf; x < centre + shaftHalf; ++x) canvas.set(ox + x, oy + y, colour);
    }
}

void drawCaption(Canvas& canvas, int ox, int oy, int w, int h, int border, const std::string& caption, Rgba colour) {
    if (caption.empty()) return;
    int bandTop = h / 4 + 1;
    int bandBottom = 3 * h / 4;  // exclusive
    int bandHeight = bandBottom - bandTop;
    int room = w - 2 * border - 2;
    if (bandHeight < 7 || room < 5) return;
    int chars = static_cast<int>(caption.size());
    int fitting = (room + 1) / 6;
    if (fitting < chars) chars = fitting;
    int scale = 1;
    while (scale < 4 && (chars * 6 - 1) * (scale + 1) <= room && 7 * (scale + 1) <= bandHeight) ++scale;
    int textWidth = (chars * 6 - 1) * scale;
    int left = (w - textWidth) / 2;
    int top = bandTop + (bandHeight - 7 * scale) / 2;
    for (int i = 0; i < chars; ++i) {
        const uint8_t* rows = glyph5x7(caption[static_cast<size_t>(i)]);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if ((rows[row] & (0x10 >> column)) == 0) continue;
                int px = left + (i * 6 + column) * scale;
                int py = top + row * scale;
                fillRect(canvas, ox + px, oy + py, ox + px + scale, oy + py + scale, colour);
            }
        }
    }
}

}  // namespace

void drawPicture(Canvas& canvas, int x, int y, int w, int h, std::string_view name, Style style,
                 const std::string& caption) {
    Rgba fill = assetColor(name);
    Rgba complement = complementOf(fill);
    Rgba ink = captionColor(fill);
    fillRect(canvas, x, y, x + w, y + h, fill);
    if (w < 8 || h < 8) return;
    if (style == Style::Disc) {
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
    int border = std::min(2, std::min(w, h) / 8);
    switch (style) {
    case Style::Plain:
        break;
    case Style::Edge:
        fillRect(canvas, x + w / 2, y, x + w, y + h / 2, complement);
        fillRect(canvas, x, y + h / 2, x + w / 2, y + h, complement);
        break;
    case Style::Spinner:
        drawArrow(canvas, x, y, w, h, ink);
        break;
    case Style::Nine: {
        // A quarter of the shorter side, at most 24 pixels: a box made at the size it is shown
        // keeps a frame as thin as a small one stretched.
        int ring = std::min(24, std::min(w, h) / 4);
        fillRect(canvas, x, y, x + w, y + ring, complement);
        fillRect(canvas, x, y + h - ring, x + w, y + h, complement);
        fillRect(canvas, x, y, x + ring, y + h, complement);
        fillRect(canvas, x + w - ring, y, x + w, y + h, complement);
        break;
    }
    case Style::Disc:  // drawn above, without border or caption
        break;
    case Style::Strip:
        if (w % 11 == 0) {
            const int glyph = w / 11;
            for (int k = 0; k < 11; ++k) {
                fillRect(canvas, x + k * glyph, y, x + (k + 1) * glyph, y + h,
                         assetColor(std::string(name) + "#" + std::to_string(k)));
            }
        }
        break;
    }
    Rgba edge = borderColor(name);
    fillRect(canvas, x, y, x + w, y + border, edge);
    fillRect(canvas, x, y + h - border, x + w, y + h, edge);
    fillRect(canvas, x, y, x + border, y + h, edge);
    fillRect(canvas, x + w - border, y, x + w, y + h, edge);
    drawCaption(canvas, x, y, w, h, border, caption, ink);
}

}  // namespace assetgen
