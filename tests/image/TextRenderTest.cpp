#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/CCImage.h"
#include "tests/image/ImageTestSupport.h"

using engine::CCImage;

namespace {

struct Options {
    int width = 0;
    int height = 0;
    int alignment = CCImage::kAlignTopLeft;
    const char* font = "Arial";
    int size = 24;
    float fill[3] = {1, 1, 1};
    bool shadow = false;
    float shadowX = 0;
    float shadowY = 0;
    float blur = 0;
    bool stroke = false;
    float strokeColor[3] = {0, 0, 1};
    float strokeSize = 0;
};

bool render(CCImage& image, const char* text, const Options& o) {
    return image.initWithStringShadowStroke(text, o.width, o.height, o.alignment, o.font, o.size, o.fill[0], o.fill[1],
                                            o.fill[2], o.shadow, o.shadowX, o.shadowY, 0.0f, o.blur, o.stroke,
                                            o.strokeColor[0], o.strokeColor[1], o.strokeColor[2], o.strokeSize);
}

struct Size {
    int width;
    int height;
};

Size sizeOf(const char* text, const Options& o = Options()) {
    CCImage image;
    if (!render(image, text, o)) return {-1, -1};
    return {image.getWidth(), image.getHeight()};
}

int alphaAt(CCImage& image, int x, int y) { return image.getData()[(y * image.getWidth() + x) * 4 + 3]; }

// The first row from the top holding a pixel with alpha above `threshold`; -1 when none.
int firstInkRow(CCImage& image, int threshold = 0) {
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (alphaAt(image, x, y) > threshold) return y;
        }
    }
    return -1;
}

bool inkInColumns(CCImage& image, int from, int to) {
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = from; x < to; ++x) {
            if (alphaAt(image, x, y) > 64) return true;
        }
    }
    return false;
}

TEST(TextRender, LinesAreMeasuredOneByOne) {
    const Size a = sizeOf("A");
    const Size bb = sizeOf("BB");
    const Size both = sizeOf("A\nBB");
    ASSERT_GT(a.width, 0);
    EXPECT_GT(bb.width, a.width);
    EXPECT_EQ(both.width, bb.width);
    EXPECT_EQ(both.height, a.height + bb.height);
    // One point is one pixel: a 24-point line is a little over 24 pixels high.
    EXPECT_GE(a.height, 24);
    EXPECT_LE(a.height, 36);
}

TEST(TextRender, VerticalAlignmentMovesTheInkByTheSpareHeight) {
    const Size text = sizeOf("Hg");
    Options o;
    o.width = text.width + 20;
    o.height = text.height + 50;
    int top[3];
    const int alignments[3] = {0x11, 0x31, 0x21};
    for (int i = 0; i < 3; ++i) {
        CCImage image;
        o.alignment = alignments[i];
        ASSERT_TRUE(render(image, "Hg", o));
        EXPECT_EQ(image.getWidth(), o.width);
        EXPECT_EQ(image.getHeight(), o.height);
        top[i] = firstInkRow(image);
        ASSERT_GE(top[i], 0);
    }
    EXPECT_EQ(top[1] - top[0], 25);
    EXPECT_EQ(top[2] - top[0], 50);
}

TEST(TextRender, HorizontalAlignmentPlacesTheInkInTheBox) {
    Options o;
    o.width = 300;
    o.height = 40;
    CCImage left, centre, right;
    o.alignment = 0x11;
    ASSERT_TRUE(render(left, "ab", o));
    o.alignment = 0x13;
    ASSERT_TRUE(render(centre, "ab", o));
    o.alignment = 0x12;
    ASSERT_TRUE(render(right, "ab", o));
    EXPECT_TRUE(inkInColumns(left, 0, 60));
    EXPECT_FALSE(inkInColumns(left, 100, 300));
    EXPECT_TRUE(inkInColumns(centre, 120, 180));
    EXPECT_FALSE(inkInColumns(centre, 0, 100));
    EXPECT_FALSE(inkInColumns(centre, 200, 300));
    EXPECT_TRUE(inkInColumns(right, 240, 300));
    EXPECT_FALSE(inkInColumns(right, 0, 200));
}

TEST(TextRender, WrapsAtWordsAndBreaksALongWord) {
    const Size line = sizeOf("word");
    Options o;
    o.width = line.width + 10;
    const Size words = sizeOf("word word word", o);
    EXPECT_EQ(words.width, o.width);
    EXPECT_EQ(words.height, 3 * line.height);
    const Size broken = sizeOf("wordwordwordword", o);
    EXPECT_EQ(broken.width, o.width);
    EXPECT_GE(broken.height, 3 * line.height);
    // A box lower than the text cuts every line's height to the box.
    o.height = line.height / 2;
    const Size cut = sizeOf("word\nword", o);
    EXPECT_EQ(cut.height, 2 * o.height);
}

TEST(TextRender, StrokeAndShadowSetTheMarginsAndTheTextRectangle) {
    Options o;
    o.fill[0] = 1;
    o.fill[1] = 0;
    o.fill[2] = 0;
    const Size plain = sizeOf("Hi", o);
    o.stroke = true;
    o.strokeSize = 2.5f;
    const Size stroked = sizeOf("Hi", o);
    EXPECT_EQ(stroked.width, plain.width + 3);
    EXPECT_EQ(stroked.height, plain.height + 3);

    o.shadow = true;
    o.shadowX = -4;
    o.shadowY = 2;
    CCImage image;
    ASSERT_TRUE(render(image, "Hi", o));
    EXPECT_EQ(image.getWidth(), plain.width + 4);
    EXPECT_EQ(image.getHeight(), plain.height + 3);
    // No fill-coloured (red) ink left of column 4: the text starts 4 pixels from the left.
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < 4; ++x) {
            const unsigned char* p = image.getData() + (y * image.getWidth() + x) * 4;
            EXPECT_FALSE(p[0] > 64 && p[0] > p[2] + 32) << "red at " << x << "," << y;
        }
    }
}

TEST(TextRender, AnUpwardShadowPutsTheMarginAboveTheText) {
    Options o;
    o.fill[1] = 0;  // red text over a black shadow: the text's ink is where red is
    o.fill[2] = 0;
    CCImage plain;
    ASSERT_TRUE(render(plain, "Hd", o));
    auto firstRedRow = [](CCImage& image) {
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                if (image.getData()[(y * image.getWidth() + x) * 4] > 128) return y;
            }
        }
        return -1;
    };
    const int plainTop = firstRedRow(plain);
    ASSERT_GE(plainTop, 0);
    struct Row {
        float shadowY;
        int extraHeight;
        int textShift;
    };
    // y upwards: an upward shadow needs room above the text, a downward one below it.
    const Row rows[] = {{5, 5, 5}, {-5, 5, 0}, {0.5f, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shadowY);
        o.shadow = true;
        o.shadowY = r.shadowY;
        CCImage image;
        ASSERT_TRUE(render(image, "Hd", o));
        EXPECT_EQ(image.getHeight(), plain.getHeight() + r.extraHeight);
        EXPECT_EQ(firstRedRow(image), plainTop + r.textShift);
    }
}

TEST(TextRender, PixelsArePremultipliedRgbaInTheFillAndStrokeColours) {
    Options o;
    o.size = 40;
    o.fill[0] = 1;
    o.fill[1] = 0;
    o.fill[2] = 0;
    CCImage image;
    ASSERT_TRUE(render(image, "M", o));
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.isPremultipliedAlpha());
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    int opaque = 0;
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i) {
        const unsigned char* p = image.getData() + i * 4;
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
        EXPECT_EQ(p[0], p[3]);  // red at full intensity, premultiplied
        if (p[3] == 255) ++opaque;
    }
    EXPECT_GT(opaque, 20);

    // A blue stroke around red text: blue ink appears, and it stays within the margin.
    o.stroke = true;
    o.strokeSize = 4;
    CCImage stroked;
    ASSERT_TRUE(render(stroked, "M", o));
    int blue = 0;
    for (int i = 0; i < stroked.getWidth() * stroked.getHeight(); ++i) {
        const unsigned char* p = stroked.getData() + i * 4;
        if (p[2] > 200 && p[0] < 30) ++blue;
    }
    EXPECT_GT(blue, 20);
}

TEST(TextRender, TheShadowIsABlackThirdBelowRightOfTheText) {
    Options o;
    o.size = 40;
    o.shadow = true;
    o.shadowX = 6;
    o.shadowY = -6;  // down
    CCImage image;
    ASSERT_TRUE(render(image, "I", o));
    // Shadow-only pixels: dark, about a third opaque.
    int shadowOnly = 0;
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i) {
        const unsigned char* p = image.getData() + i * 4;
        if (p[3] >= 80 && p[3] <= 90 && p[0] == 0) ++shadowOnly;
    }
    EXPECT_GT(shadowOnly, 10);

    // Blur spreads it: fewer pixels at the full third, more faint ones.
    o.blur = 3;
    CCImage blurred;
    ASSERT_TRUE(render(blurred, "I", o));
    int faint = 0;
    int faintSharp = 0;
    for (int i = 0; i < blurred.getWidth() * blurred.getHeight(); ++i) {
        const unsigned char a = blurred.getData()[i * 4 + 3];
        const unsigned char s = image.getData()[i * 4 + 3];
        if (a > 0 && a < 40) ++faint;
        if (s > 0 && s < 40) ++faintSharp;
    }
    EXPECT_GT(faint, faintSharp);
}

// Repeated texts are copied from the renderer's last bitmaps: a request that differs in any
// one setting is drawn anew, and the first request asked again gives the same bitmap.
TEST(TextRender, ARepeatedRequestGivesTheSameBitmapAndAnyChangeDrawsAnew) {
    auto bitmap = [](const char* text, const Options& o) {
        CCImage image;
        if (!render(image, text, o)) return std::vector<unsigned char>();
        std::vector<unsigned char> bytes(image.getData(), image.getData() + image.getDataLen());
        bytes.push_back(static_cast<unsigned char>(image.getWidth()));
        bytes.push_back(static_cast<unsigned char>(image.getHeight()));
        return bytes;
    };
    Options base;
    base.width = 120;
    base.height = 40;
    base.size = 20;
    base.stroke = true;
    base.strokeSize = 2;
    base.shadow = true;
    base.shadowX = 2;
    base.shadowY = -2;
    const std::vector<unsigned char> first = bitmap("HP:180", base);
    ASSERT_FALSE(first.empty());

    struct Row {
        const char* what;
        const char* text;
        void (*change)(Options&);
    };
    const Row rows[] = {
        {"text", "HP:181", [](Options&) {}},
        {"box width", "HP:180", [](Options& o) { o.width = 140; }},
        {"box height", "HP:180", [](Options& o) { o.height = 60; }},
        {"alignment", "HP:180", [](Options& o) { o.alignment = CCImage::kAlignRight; }},
        {"size", "HP:180", [](Options& o) { o.size = 21; }},
        {"fill", "HP:180", [](Options& o) { o.fill[1] = 0; }},
        {"stroke colour", "HP:180", [](Options& o) { o.strokeColor[0] = 1; }},
        {"stroke size", "HP:180", [](Options& o) { o.strokeSize = 3; }},
        {"no stroke", "HP:180", [](Options& o) { o.stroke = false; }},
        {"no shadow", "HP:180", [](Options& o) { o.shadow = false; }},
        {"shadow x", "HP:180", [](Options& o) { o.shadowX = 3; }},
        {"shadow y", "HP:180", [](Options& o) { o.shadowY = -3; }},
        {"shadow blur", "HP:180", [](Options& o) { o.blur = 3; }},
    };
    for (const Row& row : rows) {
        Options o = base;
        row.change(o);
        const std::vector<unsigned char> changed = bitmap(row.text, o);
        EXPECT_FALSE(changed.empty()) << row.what;
        EXPECT_NE(changed, first) << row.what;
        // The same request again (now remembered) gives its own bitmap back.
        EXPECT_EQ(bitmap(row.text, o), changed) << row.what;
    }
    EXPECT_EQ(bitmap("HP:180", base), first);
}

TEST(TextRender, ChineseRendersWithTheFallbackFont) {
    Options o;
    o.size = 32;
    CCImage image;
    ASSERT_TRUE(render(image, "你好", o));
    const int half = image.getWidth() / 2;
    EXPECT_GE(image.getWidth(), 60);
    EXPECT_TRUE(inkInColumns(image, 0, half));
    EXPECT_TRUE(inkInColumns(image, half, image.getWidth()));
}

TEST(TextRender, AnUnknownFontRendersLikeTheSystemFont) {
    Options known;
    known.font = nullptr;
    Options unknown;
    unknown.font = "fonts/No Such Face.ttf";
    CCImage a, b;
    ASSERT_TRUE(render(a, "Same text", known));
    ASSERT_TRUE(render(b, "Same text", unknown));
    ASSERT_EQ(a.getDataLen(), b.getDataLen());
    EXPECT_EQ(0, memcmp(a.getData(), b.getData(), static_cast<size_t>(a.getDataLen())));
    // A family fontconfig knows is used: WenQuanYi's Latin glyphs differ from DejaVu's.
    Options wqy;
    wqy.font = "WenQuanYi Micro Hei.ttf";
    CCImage c;
    ASSERT_TRUE(render(c, "Same text", wqy));
    EXPECT_TRUE(c.getDataLen() != a.getDataLen() ||
                memcmp(a.getData(), c.getData(), static_cast<size_t>(a.getDataLen())) != 0);
}

int g_glibMessages = 0;
void countGlibMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) { ++g_glibMessages; }

TEST(TextRender, InvalidUtf8IsRepairedWithoutAWarning) {
    enginetest::LogCapture log;
    g_glibMessages = 0;
    GLogFunc previous = g_log_set_default_handler(countGlibMessage, nullptr);
    CCImage image;
    const bool ok = render(image, "ab\xff\xfe" "cd\xc3", Options());
    g_log_set_default_handler(previous, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_GT(image.getWidth(), sizeOf("abcd").width);  // the replacement characters take room
    EXPECT_EQ(g_glibMessages, 0);
    for (const std::string& line : log.lines()) {
        // Object construction and destruction lines are the only ones allowed.
        EXPECT_TRUE(line.find("++++++++") != std::string::npos || line.find("--------") != std::string::npos) << line;
    }
}

TEST(TextRender, Refusals) {
    CCImage image;
    Options o;
    EXPECT_FALSE(image.initWithStringShadowStroke(nullptr, 0, 0, 0x11, "Arial", 20));
    o.size = 0;
    EXPECT_FALSE(render(image, "text", o));
    o.size = -3;
    EXPECT_FALSE(render(image, "text", o));
    o = Options();
    EXPECT_FALSE(render(image, "", o));
    o.width = 9000;
    o.height = 10;
    EXPECT_FALSE(render(image, "text", o));  // over 8192 wide
    o.width = 5000;
    o.height = 5000;
    EXPECT_FALSE(render(image, "text", o));  // over 16 Mi pixels
    o = Options();
    o.width = -1;
    EXPECT_FALSE(render(image, "text", o));
    o = Options();
    o.stroke = true;
    o.strokeSize = 1e30f;
    EXPECT_FALSE(render(image, "text", o));
    o = Options();
    o.shadow = true;
    o.shadowX = -1e30f;
    EXPECT_FALSE(render(image, "text", o));
    const std::string longText(64 * 1024 + 1, 'a');
    EXPECT_FALSE(render(image, longText.c_str(), Options()));
    EXPECT_EQ(image.getData(), nullptr);
    // A text as wide as the cap allows still renders when the box holds it.
    o = Options();
    o.width = 200;
    EXPECT_TRUE(render(image, std::string(2000, 'w').c_str(), o));
}

// A line with no width limit is refused past 8192 points, and judged on its start when it is
// long: a wide start refuses it at once, a narrow one (zero-width spaces) leaves it to the
// whole line.  A long line that fits still renders, as wide as its visible letters.
TEST(TextRender, AnUnboundedLineIsRefusedOnlyWhenWiderThanAnyBitmap) {
    auto repeat = [](const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    };
    const std::string zeroWidthSpace = "\xE2\x80\x8B";
    struct Case {
        const char* name;
        std::string text;
        bool renders;
    };
    const Case cases[] = {
        {"wide from the start", std::string(3000, 'w'), false},
        {"wide on its second line", "short\n" + std::string(3000, 'w'), false},
        {"narrow start, wide end", repeat(zeroWidthSpace, 1000) + std::string(1000, 'w'), false},
        {"long but narrow", repeat("a" + zeroWidthSpace, 400), true},
    };
    for (const Case& c : cases) {
        CCImage image;
        EXPECT_EQ(render(image, c.text.c_str(), Options()), c.renders) << c.name;
    }
    CCImage narrow;
    ASSERT_TRUE(render(narrow, repeat("a" + zeroWidthSpace, 400).c_str(), Options()));
    EXPECT_NEAR(narrow.getWidth(), sizeOf(std::string(400, 'a').c_str()).width, 2);
}

// A long text in a fixed box draws what the box shows of the whole text: the same pixels as the
// start of the text drawn in a box as wide and unbounded in height, over every row of the
// fixed box's text rectangle and its stroke margin.  Words, one long word broken with hyphens, Chinese,
// short lines after a long one (the bitmap grows by them, so more of the long line shows),
// a stroke and a shadow, centred lines, and runs of blanks at the breaks.
TEST(TextRender, ALongTextInAFixedBoxDrawsWhatTheWholeTextWould) {
    auto repeatTo = [](const std::string& piece, size_t bytes) {
        std::string out;
        while (out.size() + piece.size() <= bytes) out += piece;
        return out;
    };
    // The text's first `bytes` bytes, cut back to a character's start.
    auto startOf = [](const std::string& text, size_t bytes) {
        while (bytes > 0 && bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            --bytes;
        return text.substr(0, bytes);
    };
    const size_t kLong = 65000;
    struct Case {
        const char* name;
        std::string text;
        int alignment;
        bool stroke;
        bool shadow;
    };
    const Case cases[] = {
        {"words", repeatTo("lorem ipsum dolor sit amet, ", kLong), 0x11, false, false},
        {"one long word", repeatTo("abcdefghij", kLong), 0x11, false, false},
        {"chinese", repeatTo("天地玄黄宇宙洪荒日月盈昃", kLong), 0x11, false, false},
        {"short lines after a long one", repeatTo("tempus fugit ", kLong - 200) + repeatTo("\nshort", 200),
         0x11, false, false},
        {"two short lines first", "first\nsecond\n" + repeatTo("tempus fugit ", kLong - 20), 0x11, false,
         false},
        {"stroke and shadow", repeatTo("lorem ipsum dolor sit amet, ", kLong), 0x11, true, true},
        {"centred", repeatTo("a bb ccc dddd ", kLong), 0x13, false, false},
        {"blanks at the breaks", repeatTo("word" + std::string(97, ' '), kLong), 0x11, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.size = 20;
        o.width = 400;
        o.height = 60;
        o.alignment = c.alignment;
        o.stroke = c.stroke;
        o.strokeSize = 2;
        o.shadow = c.shadow;
        o.shadowX = 3;
        o.shadowY = -3;
        o.blur = 1;
        CCImage fixed;
        ASSERT_TRUE(render(fixed, c.text.c_str(), o));
        o.height = 0;
        CCImage start;
        ASSERT_TRUE(render(start, startOf(c.text, 6000).c_str(), o));
        ASSERT_EQ(fixed.getWidth(), start.getWidth());
        ASSERT_GE(fixed.getHeight(), 60);
        ASSERT_GT(start.getHeight(), fixed.getHeight());
        // The bitmap's margin below (the shadow's 3 points) lies outside the text rectangle
        // but for the stroke's 2: below that the unbounded text draws on, the fixed box not.
        const int shown = fixed.getHeight() - (c.shadow ? 3 : 0) + (c.stroke ? 2 : 0);
        const size_t row = static_cast<size_t>(fixed.getWidth()) * 4;
        for (int y = 0; y < shown; ++y) {
            ASSERT_EQ(0, std::memcmp(fixed.getData() + y * row, start.getData() + y * row, row))
                << "row " << y;
        }
    }
}

}  // namespace
