// The colour rule and the placeholder drawing by role: grounds, figures, frames, effects,
// buttons, icons, glyphs, captions and digits.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "tools/gen_game_assets/Art.h"

namespace {

using assetgen::Canvas;
using assetgen::Glyph;
using assetgen::Picture;
using assetgen::Rgba;
using assetgen::Role;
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

TEST(AssetColor, CaptionInkFollowsLuminanceAndShadesAreDarker) {
    EXPECT_EQ(show(assetgen::captionColor({217, 98, 98, 255})), show({0, 0, 0, 255}));       // 133.6
    EXPECT_EQ(show(assetgen::captionColor({98, 98, 217, 255})), show({255, 255, 255, 255}));  // 111.5
    EXPECT_EQ(show(assetgen::captionColor({128, 128, 128, 255})), show({0, 0, 0, 255}));     // 128
    EXPECT_EQ(show(assetgen::captionColor({127, 128, 128, 255})), show({255, 255, 255, 255}));
    EXPECT_EQ(show(assetgen::complementOf({217, 98, 0, 255})), show({38, 157, 255, 255}));
    EXPECT_EQ(show(assetgen::shadeOf({200, 100, 0, 255})), show({110, 55, 0, 255}));
}

// A picture drawn into the middle of a transparent canvas with a 3-pixel margin.
struct Drawn {
    explicit Drawn(const Picture& p) : canvas(p.width + 6, p.height + 6), w(p.width), h(p.height) {
        assetgen::drawPicture(canvas, 3, 3, p);
    }
    Rgba at(int x, int y) const { return canvas.at(3 + x, 3 + y); }
    bool any(Rgba colour) const {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (at(x, y) == colour) return true;
            }
        }
        return false;
    }
    Canvas canvas;
    int w;
    int h;
};

Picture picture(const std::string& name, int w, int h, Role role, const std::string& caption = "",
                Style style = Style::Plain, Glyph glyph = Glyph::None) {
    Picture p;
    p.name = name;
    p.width = w;
    p.height = h;
    p.role = role;
    p.caption = caption;
    p.style = style;
    p.glyph = glyph;
    return p;
}

// Whether the pixel lies in a rounded corner a button leaves clear.
bool inButtonCorner(int x, int y, int w, int h) {
    const int r = std::min(12, std::min(w, h) / 5);
    return (x < r || x >= w - r) && (y < r || y >= h - r);
}

TEST(Drawing, GroundsFiguresButtonsAndTilesShowTheFillAtTheQuarterPointAndNothingOutside) {
    const int sizes[][2] = {{1, 1}, {2, 2}, {3, 7}, {8, 8}, {9, 9}, {13, 17}, {16, 16}, {31, 31}, {64, 64},
                            {100, 20}, {20, 100}, {120, 40}, {256, 256}};
    const Role roles[] = {Role::Background, Role::Plate, Role::Bar,   Role::Figure, Role::Button,
                          Role::Icon,       Role::Tab,   Role::Label, Role::Title};
    for (Role role : roles) {
        for (Style style : {Style::Plain, Style::Edge, Style::Spinner, Style::Pointer, Style::Nine}) {
            for (const auto& size : sizes) {
                const std::string name = "q_" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png";
                // Captions where the role draws one: a long one, cut to the room it has.
                const std::string caption = assetgen::roleDrawsText(role) ? "招募返回加好友购买" : "";
                Drawn d(picture(name, size[0], size[1], role, caption, style));
                SCOPED_TRACE(std::string(assetgen::roleName(role)) + " " + assetgen::styleName(style) + " " + name);
                EXPECT_EQ(show(d.at(size[0] / 4, size[1] / 4)), show(assetgen::assetColor(name)));
                for (int y = 0; y < d.canvas.height; ++y) {
                    for (int x = 0; x < d.canvas.width; ++x) {
                        const bool inside = x >= 3 && y >= 3 && x < 3 + size[0] && y < 3 + size[1];
                        if (!inside) {
                            ASSERT_EQ(d.canvas.at(x, y).a, 0) << x << "," << y;
                        } else if (role != Role::Button || size[0] < 8 || size[1] < 8 ||
                                   !inButtonCorner(x - 3, y - 3, size[0], size[1])) {
                            ASSERT_EQ(d.canvas.at(x, y).a, 255) << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(Drawing, BorderIsDarkerAndTwoPixelsWide) {
    const std::string name = "border.png";
    Drawn d(picture(name, 40, 30, Role::Plate));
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
        // Pointer: the spinner's arrow upside down, its tip at row 55 (a pointer above its target).
        {Style::Pointer, 32, 55, ink}, {Style::Pointer, 32, 56, fill}, {Style::Pointer, 41, 40, ink},
        {Style::Pointer, 42, 40, fill}, {Style::Pointer, 41, 23, fill}, {Style::Pointer, 33, 23, ink},
        {Style::Pointer, 30, 8, ink},  {Style::Pointer, 32, 7, fill},  {Style::Pointer, 29, 23, fill},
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
        Drawn d(picture(name, 64, 64, Role::Plate, "", p.style));
        EXPECT_EQ(show(d.at(p.x, p.y)), show(p.expected)) << assetgen::styleName(p.style) << " " << p.x << "," << p.y;
    }
}

// A nine-style picture with the manifest's ring=N: the ring N pixels wide instead of the default,
// so insets of N stretch none of it.
TEST(Drawing, ANineRingTakesTheManifestsWidth) {
    const std::string name = "row.png";
    assetgen::Picture nine = picture(name, 96, 96, Role::Plate, "", Style::Nine);
    const Rgba fill = assetgen::assetColor(name);
    const Rgba other = assetgen::complementOf(fill);
    EXPECT_EQ(assetgen::nineRingWidth(0, 96, 96), 24);
    EXPECT_EQ(assetgen::nineRingWidth(0, 48, 32), 8);
    EXPECT_EQ(assetgen::nineRingWidth(10, 96, 96), 10);
    nine.ring = 10;
    Drawn d(nine);
    const struct {
        int x, y;
        Rgba expected;
    } probes[] = {{48, 9, other}, {48, 10, fill}, {9, 48, other}, {10, 48, fill},
                  {86, 48, other}, {85, 48, fill}, {48, 86, other}, {48, 85, fill}};
    for (const auto& p : probes) EXPECT_EQ(show(d.at(p.x, p.y)), show(p.expected)) << p.x << "," << p.y;
}

TEST(Drawing, AFigureIsAShadedSilhouetteOnItsGround) {
    const std::string name = "npc.png";
    Drawn d(picture(name, 120, 150, Role::Figure));
    const Rgba fill = assetgen::assetColor(name);
    const Rgba shade = assetgen::shadeOf(fill);
    struct Probe {
        int x, y;
        Rgba expected;
    };
    // Head about (60, 54) with radius 15.6; shoulders about (60, 150) with half-axes 40.8, 63.
    const Probe probes[] = {{60, 54, shade}, {60, 140, shade}, {30, 140, shade}, {60, 30, fill},
                            {10, 120, fill}, {110, 120, fill}, {30, 37, fill},   {60, 80, fill}};
    for (const Probe& p : probes) EXPECT_EQ(show(d.at(p.x, p.y)), show(p.expected)) << p.x << "," << p.y;
}

// Cut out, the same silhouette stands in the fill on nothing: what lies beside it, border and
// corners included, is transparent.
TEST(Drawing, ACutOutFigureIsItsSilhouetteAlone) {
    const std::string name = "npc.png";
    Drawn d(picture(name, 120, 150, Role::Figure, "", Style::Cutout));
    const Rgba fill = assetgen::assetColor(name);
    const Rgba clear{0, 0, 0, 0};
    struct Probe {
        int x, y;
        Rgba expected;
    };
    const Probe probes[] = {{60, 54, fill}, {60, 140, fill}, {30, 140, fill}, {60, 30, clear}, {10, 120, clear},
                            {110, 120, clear}, {30, 37, clear}, {60, 80, clear}, {0, 0, clear}, {119, 149, clear},
                            {119, 75, clear}};
    for (const Probe& p : probes) EXPECT_EQ(show(d.at(p.x, p.y)), show(p.expected)) << p.x << "," << p.y;
}

TEST(Drawing, AFrameIsABorderWithNothingInside) {
    const std::string name = "bg_021.png";
    Drawn d(picture(name, 100, 100, Role::Frame));
    const Rgba fill = assetgen::assetColor(name);
    const Rgba edge = assetgen::borderColor(name);
    // t = 10: rows 0 and 9 of the ring in the edge colour, 1 to 8 in the fill, the inside clear.
    struct Probe {
        int x, y;
        Rgba expected;
    };
    const Probe probes[] = {{0, 50, edge},  {9, 50, edge},      {5, 50, fill},     {50, 5, fill},
                            {95, 95, fill}, {99, 99, edge},     {10, 50, {0, 0, 0, 0}}, {50, 50, {0, 0, 0, 0}},
                            {25, 25, {0, 0, 0, 0}}, {89, 89, {0, 0, 0, 0}}};
    for (const Probe& p : probes) EXPECT_EQ(show(d.at(p.x, p.y)), show(p.expected)) << p.x << "," << p.y;
    // A small frame keeps a ring of two.
    Drawn small(picture("s.png", 12, 12, Role::Frame));
    EXPECT_EQ(small.at(1, 6).a, 255);
    EXPECT_EQ(small.at(2, 6).a, 0);
}

TEST(Drawing, AnEffectIsATranslucentRingNeverOpaque) {
    const std::string name = "eft.png";
    Drawn d(picture(name, 200, 100, Role::Effect));
    const Rgba fill = assetgen::assetColor(name);
    int seen = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Rgba c = d.at(x, y);
            ASSERT_LE(c.a, assetgen::kEffectAlpha) << x << "," << y;
            if (c.a > 0) {
                EXPECT_EQ(show(Rgba{c.r, c.g, c.b, 255}), show(fill));
                ++seen;
            }
        }
    }
    EXPECT_GT(seen, 0);
    // The ring about the centre (100, 50), 100 across and 50 down to its edge: clear in its
    // middle and outside, strong from 0.55 to 0.9 of the way, half as strong to its edge.
    struct Probe {
        int x, y, alpha;
    };
    const Probe probes[] = {{100, 50, 0},  {150, 50, 0},  {100, 70, 0},  {170, 50, assetgen::kEffectAlpha},
                            {30, 50, assetgen::kEffectAlpha}, {100, 85, assetgen::kEffectAlpha},
                            {100, 14, assetgen::kEffectAlpha}, {195, 50, assetgen::kEffectAlpha / 2},
                            {100, 97, assetgen::kEffectAlpha / 2}, {0, 0, 0},  {199, 99, 0}, {180, 90, 0}};
    for (const Probe& p : probes) EXPECT_EQ(d.at(p.x, p.y).a, p.alpha) << p.x << "," << p.y;
}

TEST(Drawing, GlyphIconsAreShapesInTheirOwnColoursWithoutATile) {
    const Glyph glyphs[] = {Glyph::Coin, Glyph::Ingot, Glyph::Stamina, Glyph::Qi,  Glyph::Merit, Glyph::Star,
                            Glyph::StarOff, Glyph::Key, Glyph::Dot,   Glyph::Check, Glyph::Lock};
    std::set<std::string> looks;
    for (Glyph glyph : glyphs) {
        SCOPED_TRACE(assetgen::glyphName(glyph));
        const std::string name = std::string("g_") + assetgen::glyphName(glyph) + ".png";
        Drawn d(picture(name, 64, 64, Role::Icon, "", Style::Plain, glyph));
        EXPECT_TRUE(d.any(assetgen::glyphColor(glyph)));
        // No box: the corners are clear and the name's colour is nowhere.
        EXPECT_EQ(d.at(0, 0).a, 0);
        EXPECT_EQ(d.at(63, 63).a, 0);
        EXPECT_FALSE(d.any(assetgen::assetColor(name)));
        // Each glyph has a shape of its own (an unlit star is a lit one in grey).
        std::string pixels;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) pixels += d.at(x, y).a > 0 ? '#' : '.';
        }
        if (glyph != Glyph::StarOff) {
            EXPECT_TRUE(looks.insert(pixels).second);
        }
    }
    // A lit and an unlit star: one shape, two colours.
    Drawn lit(picture("a.png", 64, 64, Role::Icon, "", Style::Plain, Glyph::Star));
    Drawn unlit(picture("b.png", 64, 64, Role::Icon, "", Style::Plain, Glyph::StarOff));
    EXPECT_EQ(show(lit.at(32, 34)), show(assetgen::glyphColor(Glyph::Star)));
    EXPECT_EQ(show(unlit.at(32, 34)), show(assetgen::glyphColor(Glyph::StarOff)));
}

// The columns and rows a caption changed, compared with the same picture without it.
struct Ink {
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    int count = 0;
};
Ink inkOf(const Picture& with) {
    Picture without = with;
    without.caption.clear();
    Drawn a(with), b(without);
    Ink ink;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            if (a.at(x, y) == b.at(x, y)) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

TEST(Drawing, CaptionsAreCentredInTheLargerBoxClearOfTheQuarterPoint) {
    struct Case {
        Role role;
        int w, h;
        const char* caption;
        bool tall;  // in the middle half of the columns (else in the middle band of rows)
    };
    const Case cases[] = {
        // Short captions stand taller in the middle columns, long ones lie in the middle rows.
        {Role::Button, 160, 64, "招募", true},
        {Role::Button, 160, 64, "选择服务器", false},
        {Role::Button, 64, 56, "−10", false},
        {Role::Label, 120, 40, "返回", true},
        {Role::Label, 48, 24, "攻击", true},
        {Role::Tab, 120, 44, "限时特卖", false},
        {Role::Title, 200, 48, "奖励列表", true},
        {Role::Title, 360, 60, "二次充值礼包", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Picture p = picture("cap.png", c.w, c.h, c.role, c.caption);
        const Ink ink = inkOf(p);
        ASSERT_GT(ink.count, 0);
        if (c.tall) {
            EXPECT_GT(ink.minX, c.w / 4);
            EXPECT_LT(ink.maxX, 3 * c.w / 4);
        } else {
            EXPECT_GT(ink.minY, c.h / 4);
            EXPECT_LT(ink.maxY, 3 * c.h / 4);
        }
        // Centred both ways, within a pixel or two of rounding and of the glyphs' own shapes.
        EXPECT_LE(std::abs((ink.minX + ink.maxX) - (c.w - 1)), 3) << ink.minX << ".." << ink.maxX;
        EXPECT_LE(std::abs((ink.minY + ink.maxY) - (c.h - 1)), 6) << ink.minY << ".." << ink.maxY;
        EXPECT_EQ(show(Drawn(p).at(c.w / 4, c.h / 4)), show(assetgen::assetColor("cap.png")));
    }
    // An icon's caption lies on its bottom band, from 0.62 h to the border.
    for (const auto& [w, h, text] : {std::tuple{88, 88, "主页"}, std::tuple{96, 96, "贵宾商店"}}) {
        SCOPED_TRACE(text);
        const Ink ink = inkOf(picture("cap.png", w, h, Role::Icon, text));
        ASSERT_GT(ink.count, 0);
        EXPECT_GE(ink.minY, static_cast<int>(std::lround(0.62 * h)));
        EXPECT_LT(ink.maxY, h - 2);
        EXPECT_LE(std::abs((ink.minX + ink.maxX) - (w - 1)), 3);
    }
}

TEST(Drawing, TabsLabelsAndTitlesAreCaptionedPlates) {
    for (Role role : {Role::Label, Role::Tab, Role::Title}) {
        SCOPED_TRACE(assetgen::roleName(role));
        const std::string name = "plate.png";
        Drawn d(picture(name, 200, 48, role, "领取"));
        const Rgba fill = assetgen::assetColor(name);
        EXPECT_EQ(show(d.at(50, 12)), show(fill));
        EXPECT_EQ(show(d.at(0, 0)), show(assetgen::borderColor(name)));
        EXPECT_TRUE(d.any(assetgen::captionColor(fill)));
        EXPECT_FALSE(d.any(assetgen::outlineColor()));
    }
    // Without a caption the plate stays bare.
    Drawn bare(picture("plate.png", 200, 48, Role::Label, ""));
    EXPECT_FALSE(bare.any(assetgen::captionColor(assetgen::assetColor("plate.png"))));
}

TEST(Drawing, DigitsAreGlyphsInTheirColourWithoutABox) {
    Picture seven = picture("ft_7_3.png", 20, 28, Role::Digit, "7");
    seven.colour = "digits3";
    Drawn d(seven);
    EXPECT_TRUE(d.any(assetgen::assetColor("digits3")));
    EXPECT_FALSE(d.any(assetgen::assetColor("ft_7_3.png")));
    for (const auto& corner : {std::pair{0, 0}, std::pair{19, 0}, std::pair{0, 27}, std::pair{19, 27}}) {
        EXPECT_EQ(d.at(corner.first, corner.second).a, 0) << corner.first << "," << corner.second;
    }
    // Two digits of one family share the colour; the glyphs differ.
    Picture one = seven;
    one.name = "ft_1_3.png";
    one.caption = "1";
    Drawn d1(one);
    EXPECT_TRUE(d1.any(assetgen::assetColor("digits3")));
    EXPECT_NE(d.canvas.pixels, d1.canvas.pixels);
}

TEST(Drawing, StripGlyphsAreDigitsEachInItsOwnColourInItsOwnCell) {
    const std::string name = "image/digits.png";
    Drawn strip(picture(name, 264, 32, Role::Digit, "-1234567890", Style::Strip));
    for (int k = 0; k < 11; ++k) {
        const Rgba glyph = assetgen::assetColor(name + "#" + std::to_string(k));
        SCOPED_TRACE(k);
        int inCell = 0, elsewhere = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 264; ++x) {
                if (strip.at(x, y) != glyph) continue;
                (x >= k * 24 && x < (k + 1) * 24 ? inCell : elsewhere)++;
            }
        }
        EXPECT_GT(inCell, 0);
        EXPECT_EQ(elsewhere, 0);
        // No box: much of each cell stays clear.
        int clear = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = k * 24; x < (k + 1) * 24; ++x) clear += strip.at(x, y).a == 0 ? 1 : 0;
        }
        EXPECT_GT(clear, 24 * 32 / 4);
    }
    // The caption's first character is the sign: a plus draws another glyph than a minus.
    Drawn plus(picture(name, 264, 32, Role::Digit, "+1234567890", Style::Strip));
    bool differs = false;
    for (int y = 0; y < 32 && !differs; ++y) {
        for (int x = 0; x < 24 && !differs; ++x) differs = strip.at(x, y) != plus.at(x, y);
    }
    EXPECT_TRUE(differs);
}

TEST(Captions, EveryCharacterDrawsIncludingCurrencySignsAndChinese) {
    const Rgba white{255, 255, 255, 255};
    const Rgba none{0, 0, 0, 0};
    assetgen::CaptionBitmap question;
    ASSERT_TRUE(assetgen::renderCaption("?", 40, 40, 32, white, none, &question));
    // "$" and "¥" once came out as "?": each must draw a glyph of its own.
    std::set<std::vector<uint8_t>> seen{question.pixels};
    for (const char* text : {"$", "¥", "招", "募", "−", "+"}) {
        SCOPED_TRACE(text);
        assetgen::CaptionBitmap bitmap;
        ASSERT_TRUE(assetgen::renderCaption(text, 40, 40, 32, white, none, &bitmap));
        EXPECT_GT(bitmap.width, 0);
        EXPECT_TRUE(seen.insert(bitmap.pixels).second);
    }
}

TEST(Captions, TheLargestSizeThatFitsIsChosenAndNothingLargerThanTheMost) {
    const Rgba white{255, 255, 255, 255};
    const Rgba dark{40, 24, 8, 255};
    assetgen::CaptionBitmap wide, narrow, capped;
    ASSERT_TRUE(assetgen::renderCaption("贵宾商店", 200, 60, 60, white, dark, &wide));
    ASSERT_TRUE(assetgen::renderCaption("贵宾商店", 80, 60, 60, white, dark, &narrow));
    ASSERT_TRUE(assetgen::renderCaption("贵宾商店", 200, 60, 20, white, dark, &capped));
    EXPECT_LE(wide.width, 200);
    EXPECT_LE(wide.height, 60);
    EXPECT_LE(narrow.width, 80);
    EXPECT_GT(wide.fontSize, narrow.fontSize);
    EXPECT_EQ(capped.fontSize, 20);
    // One size more would not have fitted the narrow box.
    assetgen::CaptionBitmap bigger;
    ASSERT_TRUE(assetgen::renderCaption("贵宾商店", 400, 400, narrow.fontSize + 1, white, dark, &bigger));
    EXPECT_GT(bigger.width, 80);
    // Edges take three steps of alpha only.
    for (size_t i = 3; i < wide.pixels.size(); i += 4) {
        const uint8_t a = wide.pixels[i];
        ASSERT_TRUE(a == 0 || a == 128 || a == 255) << int(a);
    }
    // Nothing to draw, or no room: refused.
    assetgen::CaptionBitmap none;
    EXPECT_FALSE(assetgen::renderCaption("", 100, 100, 20, white, dark, &none));
    EXPECT_FALSE(assetgen::renderCaption("好", 0, 100, 20, white, dark, &none));
}

}  // namespace
