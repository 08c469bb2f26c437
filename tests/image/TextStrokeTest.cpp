// The outline pass of system-font text: outlines drawn from per-glyph masks that later
// renders reuse.  Fill red, outline blue: in the premultiplied pixels the red byte is the
// fill's coverage and the blue byte what shows of the outline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/CCImage.h"
#include "engine/platform/linux/TextStroke.h"
#include "tests/image/ImageTestSupport.h"

using engine::CCImage;

namespace {

bool renderStroked(CCImage& image, const char* text, float strokeSize, int size = 40, int boxWidth = 0) {
    return image.initWithStringShadowStroke(text, boxWidth, 0, CCImage::kAlignCenter, nullptr, size, 1, 0, 0, false, 0,
                                            0, 0, 0, true, 0, 0, 1, strokeSize);
}

std::vector<unsigned char> bytesOf(CCImage& image) {
    return std::vector<unsigned char>(image.getData(), image.getData() + image.getDataLen());
}

const unsigned char* pixel(CCImage& image, int x, int y) {
    return image.getData() + (static_cast<size_t>(y) * image.getWidth() + static_cast<size_t>(x)) * 4;
}

struct Span {
    int from;
    int to;  // one past the end
};

// Runs of consecutive indices in [0, count) for which `inked(i)` holds.
template <class Inked>
std::vector<Span> spans(int count, Inked inked) {
    std::vector<Span> result;
    for (int i = 0; i < count; ++i) {
        if (!inked(i)) continue;
        if (!result.empty() && result.back().to == i) {
            result.back().to = i + 1;
        } else {
            result.push_back({i, i + 1});
        }
    }
    return result;
}

// Where the fill and the outline are centred within a rectangle, weighting each pixel by
// its red (fill) and blue (outline) bytes.
struct Centres {
    double fillX = 0, fillY = 0, outlineX = 0, outlineY = 0;
};

Centres centresIn(CCImage& image, Span columns, Span rows) {
    double fill = 0, outline = 0;
    Centres c;
    for (int y = rows.from; y < rows.to; ++y) {
        for (int x = columns.from; x < columns.to; ++x) {
            const unsigned char* p = pixel(image, x, y);
            fill += p[0];
            c.fillX += p[0] * x;
            c.fillY += p[0] * y;
            outline += p[2];
            c.outlineX += p[2] * x;
            c.outlineY += p[2] * y;
        }
    }
    if (fill > 0) {
        c.fillX /= fill;
        c.fillY /= fill;
    }
    if (outline > 0) {
        c.outlineX /= outline;
        c.outlineY /= outline;
    }
    return c;
}

// A plain bar ("I") outlined evenly has its outline centred on its fill.
void expectOutlineCentredOnFill(CCImage& image, Span columns, Span rows, const char* what) {
    SCOPED_TRACE(what);
    const Centres c = centresIn(image, columns, rows);
    EXPECT_NEAR(c.outlineX, c.fillX, 0.25);
    EXPECT_NEAR(c.outlineY, c.fillY, 0.25);
}

TEST(TextStroke, TheOutlineSitsEvenlyAroundEveryGlyphOfEveryRunAndLine) {
    // Three runs on the first line (the Chinese one in another font), a second line, and
    // centring in a wide box: every glyph's outline must land around that glyph's fill.
    CCImage image;
    ASSERT_TRUE(renderStroked(image, "I \xE4\xBD\xA0 I\nI", 4, 40, 400));
    const int width = image.getWidth();
    const int height = image.getHeight();

    const std::vector<Span> lines = spans(height, [&](int y) {
        for (int x = 0; x < width; ++x) {
            if (pixel(image, x, y)[3] != 0) return true;
        }
        return false;
    });
    ASSERT_EQ(lines.size(), 2u);
    auto glyphsIn = [&](Span rows) {
        return spans(width, [&](int x) {
            for (int y = rows.from; y < rows.to; ++y) {
                if (pixel(image, x, y)[3] != 0) return true;
            }
            return false;
        });
    };
    const std::vector<Span> first = glyphsIn(lines[0]);
    const std::vector<Span> second = glyphsIn(lines[1]);
    ASSERT_GE(first.size(), 3u);
    ASSERT_EQ(second.size(), 1u);
    // The bars' own rows: the Chinese glyph reaches lower than the "I"s on the first line.
    auto barRows = [&](Span columns, Span rows) {
        const std::vector<Span> inked = spans(rows.to, [&](int y) {
            if (y < rows.from) return false;
            for (int x = columns.from; x < columns.to; ++x) {
                if (pixel(image, x, y)[3] != 0) return true;
            }
            return false;
        });
        return inked.empty() ? rows : inked.front();
    };
    expectOutlineCentredOnFill(image, first.front(), barRows(first.front(), lines[0]), "first glyph");
    expectOutlineCentredOnFill(image, first.back(), barRows(first.back(), lines[0]), "glyph after the Chinese run");
    expectOutlineCentredOnFill(image, second.front(), barRows(second.front(), lines[1]), "second line");

    // The outline is 2 pixels (half of 4) wide on each side of the bar.
    const Centres c = centresIn(image, second.front(), lines[1]);
    int outlineOnly = 0;
    const int row = static_cast<int>(std::lround(c.fillY));
    for (int x = second.front().from; x < second.front().to; ++x) {
        const unsigned char* p = pixel(image, x, row);
        if (p[2] > 128 && p[0] < 64) ++outlineOnly;
    }
    EXPECT_GE(outlineOnly, 3);
    EXPECT_LE(outlineOnly, 5);
}

TEST(TextStroke, RendersFromTheCacheMatchFreshOnes) {
    const char* text = "\xE4\xBD\xA0\xE5\xA5\xBD, World";  // 你好, World
    auto fresh = [&](float strokeSize) {
        engine::platform::clearTextStrokeCache();
        CCImage image;
        EXPECT_TRUE(renderStroked(image, text, strokeSize, 32));
        return bytesOf(image);
    };
    const std::vector<unsigned char> cold2 = fresh(2);
    const std::vector<unsigned char> cold3 = fresh(3);

    // Both widths cached side by side, each used again: every render matches its fresh one.
    engine::platform::clearTextStrokeCache();
    const float widths[] = {2, 3, 2, 3};
    for (float width : widths) {
        SCOPED_TRACE(width);
        CCImage image;
        ASSERT_TRUE(renderStroked(image, text, width, 32));
        EXPECT_EQ(bytesOf(image), width == 2 ? cold2 : cold3);
    }
}

TEST(TextStroke, OutlinesStayRightAfterTheCacheOverflows) {
    const char* text = "\xE4\xBD\xA0\xE5\xA5\xBD";  // 你好
    CCImage before;
    ASSERT_TRUE(renderStroked(before, text, 2, 32));
    // More distinct glyphs than the cache keeps: it empties itself part way through a render.
    struct SmallCache {
        size_t previous = engine::platform::setTextStrokeCacheCapacity(8);
        ~SmallCache() { engine::platform::setTextStrokeCacheCapacity(previous); }
    } smallCache;
    std::string many;
    for (uint32_t code = 0x4E00; code < 0x4E00 + 40; ++code) {
        many += static_cast<char>(0xE0 | (code >> 12));
        many += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (code & 0x3F));
    }
    // The cache empties between the masks of one render (ASan sees any use of a freed one).
    CCImage overflowing;
    ASSERT_TRUE(renderStroked(overflowing, (many + text).c_str(), 2, 32));
    CCImage after;
    ASSERT_TRUE(renderStroked(after, text, 2, 32));
    EXPECT_EQ(bytesOf(after), bytesOf(before));
}

TEST(TextStroke, GlyphsNoFontHasAreOutlinedToo) {
    // U+10FFFD is in no font: Pango draws a box for it, and the box gets its outline.
    CCImage image;
    ASSERT_TRUE(renderStroked(image, "\xF4\x8F\xBF\xBD", 3, 40));
    int outline = 0;
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i) {
        const unsigned char* p = image.getData() + i * 4;
        if (p[2] > 200 && p[0] < 30) ++outline;
    }
    EXPECT_GT(outline, 40);
}

}  // namespace
