// The demo scenes' bitmap font: demo-font.fnt (the text form of the bitmap-font format) and
// its page demo-font.png.  The glyphs (digits, A–Z, a–z and a space) are drawn here from a
// 5 × 7 dot grid: each dot a 4 × 4 white square, the ink outlined in black so the text reads
// on any ground; descenders sit up to two dots below the base line.  No font file is involved.
#include "tools/gen_bitmap_font/DemoFont.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/PngWriter.h"

namespace {

// One character of the table. The rows string must hold exactly 35 dots and six slashes: drawGlyph
// walks it unchecked, and a sixth dot in a row would carry ink past the glyph's box.
struct Glyph {
    char ch;
    int drop;          // dots below the base line the grid is shifted (descenders)
    const char* rows;  // seven rows of five dots, '#' ink, separated by '/'
};

// clang-format off
const Glyph kGlyphs[] = {
    {'0', 0, ".###./#...#/#..##/#.#.#/##..#/#...#/.###."},
    {'1', 0, "..#../.##../..#../..#../..#../..#../.###."},
    {'2', 0, ".###./#...#/....#/...#./..#../.#.../#####"},
    {'3', 0, "#####/...#./..#../...#./....#/#...#/.###."},
    {'4', 0, "...#./..##./.#.#./#..#./#####/...#./...#."},
    {'5', 0, "#####/#..../####./....#/....#/#...#/.###."},
    {'6', 0, "..##./.#.../#..../####./#...#/#...#/.###."},
    {'7', 0, "#####/....#/...#./..#../.#.../.#.../.#..."},
    {'8', 0, ".###./#...#/#...#/.###./#...#/#...#/.###."},
    {'9', 0, ".###./#...#/#...#/.####/....#/...#./.##.."},
    {'A', 0, ".###./#...#/#...#/#####/#...#/#...#/#...#"},
    {'B', 0, "####./#...#/#...#/####./#...#/#...#/####."},
    {'C', 0, ".###./#...#/#..../#..../#..../#...#/.###."},
    {'D', 0, "###../#..#./#...#/#...#/#...#/#..#./###.."},
    {'E', 0, "#####/#..../#..../####./#..../#..../#####"},
    {'F', 0, "#####/#..../#..../####./#..../#..../#...."},
    {'G', 0, ".###./#...#/#..../#.###/#...#/#...#/.####"},
    {'H', 0, "#...#/#...#/#...#/#####/#...#/#...#/#...#"},
    {'I', 0, ".###./..#../..#../..#../..#../..#../.###."},
    {'J', 0, "..###/...#./...#./...#./...#./#..#./.##.."},
    {'K', 0, "#...#/#..#./#.#../##.../#.#../#..#./#...#"},
    {'L', 0, "#..../#..../#..../#..../#..../#..../#####"},
    {'M', 0, "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#"},
    {'N', 0, "#...#/#...#/##..#/#.#.#/#..##/#...#/#...#"},
    {'O', 0, ".###./#...#/#...#/#...#/#...#/#...#/.###."},
    {'P', 0, "####./#...#/#...#/####./#..../#..../#...."},
    {'Q', 0, ".###./#...#/#...#/#...#/#.#.#/#..#./.##.#"},
    {'R', 0, "####./#...#/#...#/####./#.#../#..#./#...#"},
    {'S', 0, ".####/#..../#..../.###./....#/....#/####."},
    {'T', 0, "#####/..#../..#../..#../..#../..#../..#.."},
    {'U', 0, "#...#/#...#/#...#/#...#/#...#/#...#/.###."},
    {'V', 0, "#...#/#...#/#...#/#...#/#...#/.#.#./..#.."},
    {'W', 0, "#...#/#...#/#...#/#.#.#/#.#.#/#.#.#/.#.#."},
    {'X', 0, "#...#/#...#/.#.#./..#../.#.#./#...#/#...#"},
    {'Y', 0, "#...#/#...#/.#.#./..#../..#../..#../..#.."},
    {'Z', 0, "#####/....#/...#./..#../.#.../#..../#####"},
    {'a', 0, "...../...../.###./....#/.####/#...#/.####"},
    {'b', 0, "#..../#..../#.##./##..#/#...#/#...#/####."},
    {'c', 0, "...../...../.###./#..../#..../#...#/.###."},
    {'d', 0, "....#/....#/.##.#/#..##/#...#/#...#/.####"},
    {'e', 0, "...../...../.###./#...#/#####/#..../.###."},
    {'f', 0, "..##./.#..#/.#.../###../.#.../.#.../.#..."},
    {'g', 2, ".####/#...#/#...#/.####/....#/....#/.###."},
    {'h', 0, "#..../#..../#.##./##..#/#...#/#...#/#...#"},
    {'i', 0, "..#../...../.##../..#../..#../..#../.###."},
    {'j', 1, "...#./...../..##./...#./...#./#..#./.##.."},
    {'k', 0, "#..../#..../#..#./#.#../##.../#.#../#..#."},
    {'l', 0, ".##../..#../..#../..#../..#../..#../.###."},
    {'m', 0, "...../...../##.#./#.#.#/#.#.#/#...#/#...#"},
    {'n', 0, "...../...../#.##./##..#/#...#/#...#/#...#"},
    {'o', 0, "...../...../.###./#...#/#...#/#...#/.###."},
    {'p', 2, "####./#...#/#...#/####./#..../#..../#...."},
    {'q', 2, ".####/#...#/#...#/.####/....#/....#/....#"},
    {'r', 0, "...../...../#.##./##..#/#..../#..../#...."},
    {'s', 0, "...../...../.###./#..../.###./....#/####."},
    {'t', 0, ".#.../.#.../###../.#.../.#.../.#..#/..##."},
    {'u', 0, "...../...../#...#/#...#/#...#/#..##/.##.#"},
    {'v', 0, "...../...../#...#/#...#/#...#/.#.#./..#.."},
    {'w', 0, "...../...../#...#/#...#/#.#.#/#.#.#/.#.#."},
    {'x', 0, "...../...../#...#/.#.#./..#../.#.#./#...#"},
    {'y', 2, "#...#/#...#/#...#/.####/....#/#...#/.###."},
    {'z', 0, "...../...../#####/...#./..#../.#.../#####"},
};
// clang-format on

constexpr int kDot = 4;                      // pixels per dot
// 22 pixels: the outline pixel shifts the ink, so dots begin at offset 1 in the box and end at
// offset 20.
constexpr int kGlyphWidth = 5 * kDot + 2;    // ink plus a one-pixel outline on each side
// 38 pixels. A drop of 2 puts the last row of dots at offsets 33 to 36 and its outline at 37, so a
// larger drop would leave the box.
constexpr int kGlyphHeight = 9 * kDot + 2;   // seven rows and two of descender
// The box plus two clear pixels, 24 in all, which keeps the ink of one cell out of reach of the
// outline search in the next.
constexpr int kCellWidth = kGlyphWidth + 2;  // one pixel apart in the page
constexpr int kCellHeight = kGlyphHeight + 2;
// With 62 glyphs this gives four rows and a page of 384 by 160 pixels.
constexpr int kColumns = 16;
constexpr int kAdvance = 6 * kDot;           // a dot of space between letters
// Two pixels more than the glyph box, so a descender's outline on one line does not run into the
// top outline of the next.
constexpr int kLineHeight = 10 * kDot;
// Rows from the top of the box to just under undropped ink: one of outline and 28 of dots, so the
// base line lies at 29.
constexpr int kBase = 7 * kDot + 1;

// The page's pixels, four bytes each in row order from the top; a pixel of all zeros is
// transparent.
struct Page {
    int width, height;
    std::vector<uint8_t> rgba;
    // Writes an opaque pixel. The position must lie on the page, since nothing here checks it;
    // drawGlyph keeps to this by staying inside its cell.
    void put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
    // Tells ink from outline by the red channel: ink has red 255 and the black outline red 0, so
    // the outline cannot spread from itself. A position off the page counts as empty, which lets
    // the search look one pixel past the page's edge.
    bool inked(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return p[3] != 0 && p[0] != 0;
    }
};

// Draws `glyph` with its top-left corner (outline included) at (x, y).
void drawGlyph(Page* page, const Glyph& glyph, int x, int y) {
    int row = 0;
    int column = 0;
    for (const char* c = glyph.rows; *c != '\0'; ++c) {
        if (*c == '/') {
            ++row;
            column = 0;
            continue;
        }
        if (*c == '#') {
            const int left = x + 1 + column * kDot;
            // The added 1 leaves room for the outline row above. For 'g', with a drop of 2, the
            // first row starts at y + 9 and the last at y + 33.
            const int top = y + 1 + (row + glyph.drop) * kDot;
            for (int dy = 0; dy < kDot; ++dy) {
                // A little shading from the top of each dot down, so the letters are not flat.
                const uint8_t shade = static_cast<uint8_t>(255 - dy * 12);
                // Only blue falls, through 255, 243, 231 and 219, which tints the lower part of a
                // dot slightly yellow; red must stay above zero for inked() to see the pixel.
                for (int dx = 0; dx < kDot; ++dx) page->put(left + dx, top + dy, 255, 255, shade);
            }
        }
        ++column;
    }
    // The outline: every empty pixel of the glyph box touching ink.
    std::vector<std::pair<int, int>> outline;
    for (int py = y; py < y + kGlyphHeight; ++py) {
        for (int px = x; px < x + kGlyphWidth; ++px) {
            if (page->inked(px, py)) continue;
            bool touches = false;
            // Diagonal neighbours count too, so the outline closes around corners; the search
            // stops at the first ink found.
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1 && !touches; ++dx) touches = page->inked(px + dx, py + dy);
            }
            if (touches) outline.emplace_back(px, py);
        }
    }
    for (const auto& [px, py] : outline) page->put(px, py, 0, 0, 0);
}

}  // namespace

namespace demofont {

// Fills the page and the description in one pass, so the rectangle recorded for a character is the
// one it was drawn into. A failed write does not stop the other file from being tried.
bool writeDemoFont(const std::string& folder) {
    const int count = static_cast<int>(sizeof kGlyphs / sizeof kGlyphs[0]);
    // Rounded up, so a partly filled last row still gets its space: (62 + 15) / 16 is 4.
    const int rows = (count + kColumns - 1) / kColumns;
    Page page{kColumns * kCellWidth, rows * kCellHeight, {}};
    // Starts fully transparent; drawGlyph relies on that to tell empty pixels from ink.
    page.rgba.assign(static_cast<size_t>(page.width) * page.height * 4, 0);

    std::string fnt;
    char line[256];
    snprintf(line, sizeof line, "info face=\"demo-dots\" size=%d bold=0 italic=0 charset=\"\" unicode=1 "
                                "stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=2,2\n",
             kLineHeight);
    fnt += line;
    snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", kLineHeight,
             kBase, page.width, page.height);
    fnt += line;
    fnt += "page id=0 file=\"demo-font.png\"\n";
    // One more than the table holds, for the space, which has a line of its own below and no
    // pixels.
    snprintf(line, sizeof line, "chars count=%d\n", count + 1);
    fnt += line;
    snprintf(line, sizeof line,
             "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15\n", kAdvance);
    fnt += line;
    for (int i = 0; i < count; ++i) {
        // Cells fill left to right, then down: 'G', at index 16, starts the second row at x = 0, y
        // = 40.
        const int x = (i % kColumns) * kCellWidth;
        const int y = (i / kColumns) * kCellHeight;
        drawGlyph(&page, kGlyphs[i], x, y);
        // The offset of -1 hangs the left outline pixel before the pen, so the ink itself starts
        // at the pen position.
        snprintf(line, sizeof line,
                 "char id=%d x=%d y=%d width=%d height=%d xoffset=-1 yoffset=0 xadvance=%d page=0 chnl=15\n",
                 static_cast<unsigned char>(kGlyphs[i].ch), x, y, kGlyphWidth, kGlyphHeight, kAdvance);
        fnt += line;
    }
    // Two pairs that sit closer, so kerning shows.
    fnt += "kernings count=2\n";
    // With this pair the pen moves 20 pixels instead of 24. The count written just before must
    // match the number of kerning lines.
    snprintf(line, sizeof line, "kerning first=%d second=%d amount=%d\n", 'A', 'V', -kDot);
    fnt += line;
    snprintf(line, sizeof line, "kerning first=%d second=%d amount=%d\n", 'V', 'A', -kDot);
    fnt += line;

    bool ok = true;
    if (!engine::platform::writePng(folder + "/demo-font.png", page.rgba.data(), page.width, page.height,
                                    engine::platform::PngFormat::RGBA)) {
        fprintf(stderr, "gen_bitmap_font: cannot write demo-font.png in \"%s\"\n", folder.c_str());
        ok = false;
    }
    std::ofstream out(folder + "/demo-font.fnt", std::ios::binary | std::ios::trunc);
    // Flushing here brings out an error in the buffered bytes, such as a full disk, while it can
    // still be reported; the stream's destructor would drop it.
    if (!out || !(out << fnt) || !out.flush()) {
        fprintf(stderr, "gen_bitmap_font: cannot write demo-font.fnt in \"%s\"\n", folder.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace demofont
