// Where the text renderer puts each character: the layout platform::layoutText reports for a
// request against the bitmap platform::renderText makes of the same request.  The typed label
// reveals a page's picture by these rows and columns, so a wrong row or column shows a cut
// character or a character too early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ImageCodecs.h"

using engine::platform::TextLayout;
using engine::platform::TextRequest;

namespace {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char[]> pixels;
    int alpha(int x, int y) const { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    // Whether any pixel of the rectangle [x0, x1) × [y0, y1) has alpha above `threshold`.
    bool inkIn(int x0, int x1, int y0, int y1, int threshold = 0) const {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                if (alpha(x, y) > threshold) return true;
            }
        }
        return false;
    }
};

Bitmap render(const TextRequest& request) {
    engine::platform::DecodedImage out;
    Bitmap bitmap;
    if (!engine::platform::renderText(request, &out)) return bitmap;
    bitmap.width = out.width;
    bitmap.height = out.height;
    bitmap.pixels.reset(out.pixels);
    return bitmap;
}

TextRequest request(const char* text, int boxWidth = 0, float stroke = 0) {
    TextRequest r;
    r.text = text;
    r.fontName = "Arial";
    r.fontSize = 24;
    r.boxWidth = boxWidth;
    if (stroke > 0) {
        r.stroke = true;
        r.strokeSize = stroke;
    }
    return r;
}

// A character's line and the column its box ends at.
struct Place {
    int line;
    int right;
};

struct Case {
    const char* name;
    const char* text;
    int boxWidth;
    float stroke;
    int alignment;
    size_t lines;
};

const Case kCases[] = {
    {"one line", "Hello", 0, 0, 0x11, 1},
    {"one line stroked", "Hello", 0, 3, 0x11, 1},
    {"words wrapped in a box", "word word word", 70, 0, 0x11, 3},
    {"Chinese wrapped and stroked", "天地玄黄宇宙洪荒日月盈昃", 130, 3, 0x11, 3},
    {"a line break", "ab\ncd", 0, 0, 0x11, 2},
    {"a line break at the end", "ab\n", 0, 0, 0x11, 2},
    {"centred in a box", "ab", 200, 0, 0x13, 1},
    {"right in a box", "ab", 200, 0, 0x12, 1},
    {"empty", "", 100, 0, 0x11, 1},
};

class TextLayoutCases : public ::testing::TestWithParam<Case> {};

// The layout describes the bitmap the renderer makes: its size, lines in order from the top,
// one entry per character ending at that character's last byte, columns growing along a
// line; no ink right of a line's last character, and each line's ink inside its rows.
TEST_P(TextLayoutCases, DescribesTheRenderedBitmap) {
    const Case& c = GetParam();
    TextRequest r = request(c.text, c.boxWidth, c.stroke);
    r.alignment = c.alignment;
    const Bitmap bitmap = render(r);
    ASSERT_GT(bitmap.width, 0);
    TextLayout layout;
    ASSERT_TRUE(engine::platform::layoutText(r, &layout));
    EXPECT_EQ(layout.width, bitmap.width);
    EXPECT_EQ(layout.height, bitmap.height);
    ASSERT_EQ(layout.lines.size(), c.lines);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        EXPECT_LT(layout.lines[i].top, layout.lines[i].bottom) << "line " << i;
        if (i > 0) EXPECT_GE(layout.lines[i].top, layout.lines[i - 1].bottom - 1) << "line " << i;
    }
    EXPECT_LE(layout.lines.back().bottom, layout.height);

    // Characters by their bytes (UTF-8 lead bytes).
    const std::string text = c.text;
    std::vector<size_t> ends;
    for (size_t at = 1; at <= text.size(); ++at) {
        if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ends.push_back(at);
    }
    ASSERT_EQ(layout.characters.size(), ends.size());
    const int margin = static_cast<int>(c.stroke + 0.5f) + 1;
    for (size_t i = 0; i < ends.size(); ++i) {
        const TextLayout::Character& ch = layout.characters[i];
        SCOPED_TRACE("character " + std::to_string(i));
        EXPECT_EQ(ch.end, ends[i]);
        ASSERT_GE(ch.line, 0);
        ASSERT_LT(static_cast<size_t>(ch.line), layout.lines.size());
        EXPECT_GE(ch.right, 0);
        EXPECT_LE(ch.right, layout.width);
        // Along a line the columns grow; a space a line wraps at takes no room.
        if (i > 0 && layout.characters[i - 1].line == ch.line) {
            if (text[ends[i] - 1] == ' ') {
                EXPECT_GE(ch.right, layout.characters[i - 1].right);
            } else {
                EXPECT_GT(ch.right, layout.characters[i - 1].right);
            }
        }
        if (i > 0) EXPECT_GE(ch.line, layout.characters[i - 1].line);
    }
    // Each line's last character ends the line's ink: nothing right of it but its outline's
    // spill.  A line's ink lies in its rows.
    for (size_t line = 0; line < layout.lines.size(); ++line) {
        int right = -1;
        for (const TextLayout::Character& ch : layout.characters) {
            if (static_cast<size_t>(ch.line) == line) right = ch.right;
        }
        const TextLayout::Line& rows = layout.lines[line];
        if (right >= 0) {
            EXPECT_FALSE(bitmap.inkIn(right + margin, bitmap.width, rows.top + margin, rows.bottom - margin))
                << "ink right of line " << line << "'s last character at " << right;
        }
    }
    // A line with a visible character has its ink in its own rows.
    for (size_t i = 0; i < layout.characters.size(); ++i) {
        const char byte = text[i == 0 ? 0 : layout.characters[i - 1].end];
        if (byte == ' ' || byte == '\n') continue;
        const TextLayout::Line& rows = layout.lines[static_cast<size_t>(layout.characters[i].line)];
        EXPECT_TRUE(bitmap.inkIn(0, bitmap.width, rows.top, rows.bottom, 64)) << "no ink in the rows of character " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextLayoutCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// The whole text's picture left of a character's column, on its line, is the picture of the
// text up to that character: what a typed prefix would draw.  Checked on one line of glyphs
// that keep to their boxes, where the prefix lays out as the whole does, away from the cut by
// the outline's width.
TEST(TextLayout, TheWholePictureLeftOfACharacterIsItsPrefixsPicture) {
    for (float stroke : {0.0f, 3.0f}) {
        SCOPED_TRACE(stroke);
        const std::string whole = "Hill mill nil";
        TextLayout layout;
        ASSERT_TRUE(engine::platform::layoutText(request(whole.c_str(), 0, stroke), &layout));
        const Bitmap all = render(request(whole.c_str(), 0, stroke));
        for (size_t n : {size_t(1), size_t(4), size_t(9)}) {
            const std::string prefix = whole.substr(0, n);
            const Bitmap part = render(request(prefix.c_str(), 0, stroke));
            ASSERT_EQ(part.height, all.height);
            const int right = layout.characters[n - 1].right;
            const int upTo = right - static_cast<int>(stroke) - 1;
            ASSERT_GT(upTo, 0);
            int differing = 0;
            for (int y = 0; y < all.height; ++y) {
                for (int x = 0; x < upTo; ++x) differing += all.alpha(x, y) != part.alpha(x, y);
            }
            EXPECT_EQ(differing, 0) << "\"" << prefix << "\" up to column " << upTo;
            // And the prefix draws nothing past the column but its outline's spill.
            EXPECT_FALSE(part.inkIn(right + static_cast<int>(stroke) + 1, part.width, 0, part.height)) << prefix;
        }
    }
}

// A glyph whose ink reaches past its box (the bar of a "T" kerned against the "y" under it)
// ends at its ink: revealed up to that column, the character shows whole.
TEST(TextLayout, ACharacterEndsWhereItsInkEnds) {
    for (const char* text : {"Ty", "Typewriter"}) {
        SCOPED_TRACE(text);
        TextLayout layout;
        ASSERT_TRUE(engine::platform::layoutText(request(text), &layout));
        const Bitmap alone = render(request(std::string(text, 1).c_str()));
        EXPECT_FALSE(alone.inkIn(layout.characters[0].right + 1, alone.width, 0, alone.height));
    }
}

// A wrapped line starts where the renderer wrapped it: the first character of the second line
// is the one whose column restarts at the left.
TEST(TextLayout, AWrappedWordStartsTheNextLineAtTheLeft) {
    TextLayout layout;
    ASSERT_TRUE(engine::platform::layoutText(request("word word", 70), &layout));
    ASSERT_EQ(layout.lines.size(), 2u);
    ASSERT_EQ(layout.characters.size(), 9u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(layout.characters[i].line, 0) << i;  // "word " ends line 0
    for (size_t i = 5; i < 9; ++i) EXPECT_EQ(layout.characters[i].line, 1) << i;
    EXPECT_LT(layout.characters[5].right, layout.characters[3].right);
}

// A line break belongs to the line it starts, at that line's left edge; so does the empty line
// after a final break.
TEST(TextLayout, ALineBreakStartsItsLineAtTheLeftEdge) {
    TextLayout layout;
    ASSERT_TRUE(engine::platform::layoutText(request("ab\ncd\n"), &layout));
    ASSERT_EQ(layout.lines.size(), 3u);
    const std::vector<int> lines = {0, 0, 1, 1, 1, 2};
    ASSERT_EQ(layout.characters.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(layout.characters[i].line, lines[i]) << i;
    EXPECT_EQ(layout.characters[2].right, 0);
    EXPECT_EQ(layout.characters[5].right, 0);
}

// A box lower than the text cuts the lines at the bitmap's bottom.
TEST(TextLayout, LinesPastTheBoxAreCutAtTheBitmapsEdge) {
    TextRequest r = request("one\ntwo\nthree", 100);
    r.boxHeight = 30;
    TextLayout layout;
    ASSERT_TRUE(engine::platform::layoutText(r, &layout));
    for (const TextLayout::Line& line : layout.lines) {
        EXPECT_GE(line.top, 0);
        EXPECT_LE(line.bottom, layout.height);
    }
}

// What renderText refuses, layoutText refuses; and a text the renderer would have to repair
// has no layout of its own bytes.
TEST(TextLayout, RefusesWhatTheRendererRefusesAndInvalidText) {
    TextLayout layout;
    EXPECT_FALSE(engine::platform::layoutText(request(nullptr), &layout));
    TextRequest noSize = request("a");
    noSize.fontSize = 0;
    EXPECT_FALSE(engine::platform::layoutText(noSize, &layout));
    TextRequest negative = request("a");
    negative.boxWidth = -1;
    EXPECT_FALSE(engine::platform::layoutText(negative, &layout));
    TextRequest huge = request("a");
    huge.boxWidth = 100000;
    EXPECT_FALSE(engine::platform::layoutText(huge, &layout));
    EXPECT_FALSE(engine::platform::layoutText(request("a\xe4\xb8"), &layout));
    EXPECT_FALSE(engine::platform::layoutText(request("\xff"), &layout));
    EXPECT_TRUE(engine::platform::layoutText(request("中"), &layout));
}

}  // namespace
