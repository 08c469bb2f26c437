// The colour rule and the placeholder drawing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/gen_game_assets/Art.h"

namespace {

using assetgen::Canvas;
using assetgen::Rgba;
using assetgen::Style;

std::string show(Rgba c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

TEST(AssetColor, HashAndHueFollowTheDocumentedRule) {
    // Published FNV-1a 32 test values.
    EXPECT_EQ(assetgen::fnv1a32(""), 0x811c9dc5u);
    EXPECT_EQ(assetgen::fnv1a32("a"), 0xe40c292cu);
    EXPECT_EQ(assetgen::fnv1a32("foobar"), 0xbf9cf968u);

    struct Case {
        int hue;
        double value;
        Rgba expected;
    };
    // s 0.55, v 0.85: c = 0.4675, m = 0.3825, so full channels are 217 and empty ones 98.
    const Case cases[] = {
        {0, 0.85, {217, 98, 98, 255}},    {30, 0.85, {217, 157, 98, 255}},  {60, 0.85, {217, 217, 98, 255}},
        {90, 0.85, {157, 217, 98, 255}},  {120, 0.85, {98, 217, 98, 255}},  {180, 0.85, {98, 217, 217, 255}},
        {210, 0.85, {98, 157, 217, 255}}, {240, 0.85, {98, 98, 217, 255}},  {270, 0.85, {157, 98, 217, 255}},
        {300, 0.85, {217, 98, 217, 255}}, {330, 0.85, {217, 98, 157, 255}}, {359, 0.85, {217, 98, 100, 255}},
        // The border: 60 % of the value.
        {0, 0.51, {130, 59, 59, 255}},    {240, 0.51, {59, 59, 130, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(assetgen::hsvColor(c.hue, 0.55, c.value)), show(c.expected)) << c.hue << " " << c.value;
    }
    for (const char* name : {"a", "logo.png", "bg_denglu_04.png", "npc10001_b.png"}) {
        int hue = static_cast<int>(assetgen::fnv1a32(name) % 360u);
        EXPECT_EQ(show(assetgen::assetColor(name)), show(assetgen::hsvColor(hue, 0.55, 0.85))) << name;
        EXPECT_EQ(show(assetgen::borderColor(name)), show(assetgen::hsvColor(hue, 0.55, 0.51))) << name;
    }
    // 0xe40c292c mod 360 = 340.
    EXPECT_EQ(show(assetgen::assetColor("a")), show(Rgba{217, 98, 137, 255}));
}

TEST(AssetColor, CaptionInkFollowsLuminance) {
    EXPECT_EQ(show(assetgen::captionColor({217, 98, 98, 255})), show({0, 0, 0, 255}));       // 133.6
    EXPECT_EQ(show(assetgen::captionColor({98, 98, 217, 255})), show({255, 255, 255, 255}));  // 111.5
    EXPECT_EQ(show(assetgen::captionColor({128, 128, 128, 255})), show({0, 0, 0, 255}));     // 128
    EXPECT_EQ(show(assetgen::captionColor({127, 128, 128, 255})), show({255, 255, 255, 255}));
    EXPECT_EQ(show(assetgen::complementOf({217, 98, 0, 255})), show({38, 157, 255, 255}));
}

TEST(Font, LowerCaseAndUnknownBytesMapToDrawnGlyphs) {
    EXPECT_EQ(assetgen::glyph5x7('a'), assetgen::glyph5x7('A'));
    EXPECT_EQ(assetgen::glyph5x7('@'), assetgen::glyph5x7('?'));
    EXPECT_EQ(assetgen::glyph5x7('\xe4'), assetgen::glyph5x7('?'));
    EXPECT_NE(assetgen::glyph5x7('O'), assetgen::glyph5x7('0'));
    const uint8_t* t = assetgen::glyph5x7('T');
    EXPECT_EQ(t[0], 0x1f);
    EXPECT_EQ(t[6], 0x04);
    const uint8_t* blank = assetgen::glyph5x7(' ');
    for (int row = 0; row < 7; ++row) EXPECT_EQ(blank[row], 0) << row;
}

// Draws `name` into the middle of a transparent canvas with a 3-pixel margin.
struct Drawn {
    Drawn(int w, int h, const std::string& name, Style style, const std::string& caption)
        : canvas(w + 6, h + 6), w(w), h(h) {
        assetgen::drawPicture(canvas, 3, 3, w, h, name, style, caption);
    }
    Rgba at(int x, int y) const { return canvas.at(3 + x, 3 + y); }
    Canvas canvas;
    int w;
    int h;
};

TEST(Drawing, QuarterPointShowsTheFillAndNothingLeaksOutside) {
    const int sizes[][2] = {{1, 1}, {2, 2}, {3, 7}, {8, 8}, {9, 9}, {13, 17}, {16, 16}, {31, 31}, {64, 64},
                            {100, 20}, {20, 100}, {120, 40}, {256, 256}};
    for (Style style : {Style::Plain, Style::Edge, Style::Spinner, Style::Nine}) {
        for (const auto& size : sizes) {
            const std::string name = "q_" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png";
            Drawn d(size[0], size[1], name, style, "WWWWWWWWWWWWWWWWWWWWWWWWWW");
            SCOPED_TRACE(std::string(assetgen::styleName(style)) + " " + name);
            EXPECT_EQ(show(d.at(size[0] / 4, size[1] / 4)), show(assetgen::assetColor(name)));
            for (int y = 0; y < d.canvas.height; ++y) {
                for (int x = 0; x < d.canvas.width; ++x) {
                    bool inside = x >= 3 && y >= 3 && x < 3 + size[0] && y < 3 + size[1];
                    ASSERT_EQ(d.canvas.at(x, y).a, inside ? 255 : 0) << x << "," << y;
                }
            }
        }
    }
}

TEST(Drawing, BorderIsDarkerAndTwoPixelsWide) {
    const std::string name = "border.png";
    Drawn d(40, 30, name, Style::Plain, "");
    Rgba border = assetgen::borderColor(name);
    Rgba fill = assetgen::assetColor(name);
    const int points[][2] = {{0, 0}, {1, 1}, {39, 29}, {38, 28}, {20, 0}, {20, 1}, {0, 15}, {39, 15}, {20, 29}};
    for (const auto& p : points) EXPECT_EQ(show(d.at(p[0], p[1])), show(border)) << p[0] << "," << p[1];
    const int inner[][2] = {{2, 2}, {37, 27}, {20, 2}, {2, 15}, {37, 15}, {20, 27}};
    for (const auto& p : inner) EXPECT_EQ(show(d.at(p[0], p[1])), show(fill)) << p[0] << "," << p[1];
}

TEST(Drawing, StyleMarksShowMirroringRotationAndInsets) {
    const std::string name = "mark.png";
    Rgba fill = assetgen::assetColor(name);
    Rgba other = assetgen::complementOf(fill);
    Rgba ink = assetgen::captionColor(fill);
    const Rgba clear{0, 0, 0, 0};
    struct Probe {
        Style style;
        int x;
        int y;
        Rgba expected;
    };
    // 64 × 64, no caption.  Edge: quadrants split at 32.  Spinner: tip row 8, head base 24 with
    // half-width 10, shaft half-width 2 (columns 30–33) to row 56.  Nine: ring 16 wide.
    const Probe probes[] = {
        {Style::Edge, 16, 16, fill},   {Style::Edge, 48, 16, other},  {Style::Edge, 16, 48, other},
        {Style::Edge, 48, 48, fill},   {Style::Edge, 31, 31, fill},   {Style::Edge, 32, 31, other},
        {Style::Edge, 31, 32, other},  {Style::Edge, 32, 32, fill},
        {Style::Spinner, 32, 8, ink},  {Style::Spinner, 32, 7, fill}, {Style::Spinner, 41, 23, ink},
        {Style::Spinner, 42, 23, fill}, {Style::Spinner, 41, 40, fill}, {Style::Spinner, 33, 40, ink},
        {Style::Spinner, 30, 55, ink}, {Style::Spinner, 32, 56, fill}, {Style::Spinner, 29, 40, fill},
        {Style::Nine, 32, 2, other},   {Style::Nine, 32, 15, other},  {Style::Nine, 32, 16, fill},
        {Style::Nine, 15, 32, other},  {Style::Nine, 16, 32, fill},   {Style::Nine, 48, 32, other},
        {Style::Nine, 47, 32, fill},   {Style::Nine, 32, 48, other},  {Style::Nine, 32, 1, assetgen::borderColor(name)},
        {Style::Plain, 48, 16, fill},  {Style::Plain, 32, 8, fill},   {Style::Plain, 32, 2, fill},
        // Disc: radius 32 about (32, 32), measured to pixel centres; no border, no caption.
        {Style::Disc, 32, 32, fill},   {Style::Disc, 16, 16, fill},   {Style::Disc, 0, 32, fill},
        {Style::Disc, 63, 32, fill},   {Style::Disc, 32, 1, fill},    {Style::Disc, 0, 0, clear},
        {Style::Disc, 63, 63, clear},  {Style::Disc, 8, 8, clear},    {Style::Disc, 9, 9, fill},
    };
    for (const Probe& p : probes) {
        Drawn d(64, 64, name, p.style, "");
        EXPECT_EQ(show(d.at(p.x, p.y)), show(p.expected)) << assetgen::styleName(p.style) << " " << p.x << "," << p.y;
    }
}

TEST(Drawing, StripGlyphsEachShowTheirOwnColourAtTheirQuarterPoint) {
    // Captioned as the shipped strips are: neither caption nor border reaches a quarter point.
    const std::string name = "image/digits.png";
    Drawn strip(264, 32, name, Style::Strip, "-1234567890");
    std::set<std::string> colours;
    for (int k = 0; k < 11; ++k) {
        const Rgba glyph = assetgen::assetColor(name + "#" + std::to_string(k));
        colours.insert(show(glyph));
        SCOPED_TRACE(k);
        EXPECT_EQ(show(strip.at(k * 24 + 6, 8)), show(glyph));
        // The glyph's last column and the next glyph's first tell the cut.
        EXPECT_EQ(show(strip.at(k * 24 + 21, 8)), show(glyph));
        if (k < 10) {
            EXPECT_NE(show(strip.at(k * 24 + 24, 8)), show(glyph));
        }
    }
    EXPECT_EQ(colours.size(), 11u);
    // A width that does not divide by 11 keeps the plain fill.
    Drawn uneven(100, 32, name, Style::Strip, "");
    EXPECT_EQ(show(uneven.at(25, 8)), show(assetgen::assetColor(name)));
    EXPECT_EQ(show(uneven.at(80, 8)), show(assetgen::assetColor(name)));
}

TEST(Drawing, CaptionIsCentredInTheMiddleBandAndCutToFit) {
    struct Case {
        int w;
        int h;
        const char* caption;
        int scale;   // expected whole factor
        int chars;   // characters drawn
    };
    const Case cases[] = {
        {64, 64, "I", 4, 1},       // 5 × 4 = 20 wide, 28 high inside the 31-row band
        {64, 64, "LOGO", 2, 4},    // 23 columns: × 2 = 46 fits 58, × 3 = 69 does not
        {40, 20, "AB", 1, 2},      // band of 9 rows: only factor 1
        {30, 64, "ABCDEFGHIJ", 1, 4},  // room 24: four characters (23 columns)
        {40, 12, "A", 0, 0},       // band of 5 rows: no caption
    };
    for (const Case& c : cases) {
        const std::string name = "cap.png";
        Drawn d(c.w, c.h, name, Style::Plain, c.caption);
        Drawn bare(c.w, c.h, name, Style::Plain, "");
        Rgba ink = assetgen::captionColor(assetgen::assetColor(name));
        int minX = c.w, maxX = -1, minY = c.h, maxY = -1;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                if (d.at(x, y) == bare.at(x, y)) continue;
                EXPECT_EQ(show(d.at(x, y)), show(ink));
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        SCOPED_TRACE(std::string(c.caption) + " in " + std::to_string(c.w) + "x" + std::to_string(c.h));
        if (c.chars == 0) {
            EXPECT_EQ(maxX, -1);
            continue;
        }
        ASSERT_GE(maxX, 0);
        EXPECT_GT(minY, c.h / 4);
        EXPECT_LT(maxY, 3 * c.h / 4);
        // The glyph boxes: first column of the first character to the last of the last one.
        int textWidth = (c.chars * 6 - 1) * c.scale;
        int left = (c.w - textWidth) / 2;
        EXPECT_GE(minX, left);
        EXPECT_LE(maxX, left + textWidth - 1);
        // The first glyph's top row and left column reach the box edge for these captions.
        EXPECT_EQ(minX, left + (c.caption[0] == 'I' ? 1 : 0) * c.scale);
        EXPECT_EQ(maxY - minY + 1, 7 * c.scale);
    }
}

}  // namespace
