// The contact sheet: pictures shrunk into cells of a grid, each with its label, read back from
// the written PNG; an unreadable picture; the limits; and the tool.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/platform/ImageCodecs.h"
#include "engine/platform/PngWriter.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/contact-sheet/ContactSheet.h"

namespace {

using contactsheet::kMargin;

struct Rgb {
    int r, g, b;
};

// A w × h picture of one colour.
void writeFlat(const std::string& path, int w, int h, Rgb c) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = static_cast<uint8_t>(c.r);
        pixels[i + 1] = static_cast<uint8_t>(c.g);
        pixels[i + 2] = static_cast<uint8_t>(c.b);
    }
    ASSERT_TRUE(engine::platform::writePng(path, pixels.data(), w, h, engine::platform::PngFormat::RGB));
}

struct Sheet {
    explicit Sheet(const std::string& path) {
        const std::string bytes = enginetest::readFile(path);
        ok = engine::platform::decodePlatformImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                                   &image);
    }
    ~Sheet() { delete[] image.pixels; }
    Rgb at(int x, int y) const {
        const unsigned char* p = image.pixels + (static_cast<size_t>(y) * image.width + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // Whether any pixel of the rectangle differs from the ground.
    bool inked(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb c = at(x, y);
                if (c.r != 40 || c.g != 40 || c.b != 46) return true;
            }
        }
        return false;
    }
    engine::platform::DecodedImage image;
    bool ok = false;
};

bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

TEST(ContactSheet, PicturesAreShrunkIntoCellsWithTheirLabelsUnder) {
    enginetest::TempDir dir;
    // A tall screen, a wide one, a small one (never enlarged) and an unreadable file.
    writeFlat(dir.file("a.png"), 640, 960, {200, 30, 30});
    writeFlat(dir.file("b.png"), 960, 320, {30, 200, 30});
    writeFlat(dir.file("c.png"), 40, 20, {30, 30, 200});
    enginetest::writeFile(dir.file("d.png"), "not a picture");
    const std::vector<contactsheet::Entry> entries = {
        {dir.file("a.png"), "home-1"}, {dir.file("b.png"), "商城"}, {dir.file("c.png"), "c"}, {dir.file("d.png"), "d"}};
    contactsheet::Result result;
    std::string error;
    ASSERT_TRUE(contactsheet::writeSheet(entries, 2, 120, dir.file("sheet.png"), &result, &error)) << error;
    EXPECT_EQ(result.unreadable, std::vector<std::string>{dir.file("d.png")});
    // Two columns of 120 + 16; rows: the tall picture (120 x 180) and the unreadable cell (120 x
    // 180), each plus the margins and a 21-pixel label line.
    const int cell = 120 + 2 * kMargin;
    const int row = kMargin + 180 + 21 + kMargin;
    EXPECT_EQ(result.width, 2 * cell);
    EXPECT_EQ(result.height, 2 * row);
    Sheet sheet(dir.file("sheet.png"));
    ASSERT_TRUE(sheet.ok);
    ASSERT_EQ(sheet.image.width, result.width);
    ASSERT_EQ(sheet.image.height, result.height);
    // The tall one fills its cell's picture area: 120 x 180 at (8, 8).
    EXPECT_TRUE(near(sheet.at(kMargin + 60, kMargin + 90), {200, 30, 30}));
    EXPECT_TRUE(near(sheet.at(kMargin + 4, kMargin + 175), {200, 30, 30}));
    EXPECT_TRUE(near(sheet.at(kMargin - 1, kMargin + 90), {40, 40, 46}));
    // The wide one: 120 x 40 at the top of the second cell.
    EXPECT_TRUE(near(sheet.at(cell + kMargin + 60, kMargin + 20), {30, 200, 30}));
    EXPECT_TRUE(near(sheet.at(cell + kMargin + 60, kMargin + 41), {40, 40, 46}));
    // The small one keeps its size, centred: 40 x 20 at x 8 + 40.
    EXPECT_TRUE(near(sheet.at(kMargin + 40 + 20, row + kMargin + 10), {30, 30, 200}));
    EXPECT_TRUE(near(sheet.at(kMargin + 40 - 2, row + kMargin + 10), {40, 40, 46}));
    // The unreadable one: dark red.
    EXPECT_TRUE(near(sheet.at(cell + kMargin + 60, row + kMargin + 90), {120, 30, 30}));
    // Every cell has its label under the row's tallest picture, and nothing in the margin below.
    for (int i = 0; i < 4; ++i) {
        const int x = (i % 2) * cell, y = (i / 2) * row;
        EXPECT_TRUE(sheet.inked(x + kMargin, y + kMargin + 180, x + cell - kMargin, y + row - kMargin)) << i;
        EXPECT_FALSE(sheet.inked(x, y + row - kMargin + 1, x + cell, y + row)) << i;
    }
}

TEST(ContactSheet, LimitsAreRefused) {
    enginetest::TempDir dir;
    writeFlat(dir.file("a.png"), 8, 8, {1, 2, 3});
    const std::vector<contactsheet::Entry> one = {{dir.file("a.png"), "a"}};
    struct Case {
        std::vector<contactsheet::Entry> entries;
        int columns, width;
        std::string out;
        std::string error;
    };
    const Case cases[] = {
        {{}, 6, 240, dir.file("s.png"), "no pictures"},
        {std::vector<contactsheet::Entry>(1001, one[0]), 6, 240, dir.file("s.png"), "more than 1000 pictures"},
        {one, 0, 240, dir.file("s.png"), "columns must be 1 to 64 and the width 16 to 1024"},
        {one, 6, 15, dir.file("s.png"), "columns must be 1 to 64 and the width 16 to 1024"},
        // 1000 pictures of 8 pixels in one column: 1000 rows of 45 pixels.
        {std::vector<contactsheet::Entry>(1000, one[0]), 1, 240, dir.file("s.png"),
         "the sheet would be 256 x 45000, past 32000"},
        {one, 6, 240, dir.file("none/s.png"), "cannot write " + dir.file("none/s.png") + ": error while writing to output stream"},
    };
    for (const Case& c : cases) {
        contactsheet::Result result;
        std::string error;
        EXPECT_FALSE(contactsheet::writeSheet(c.entries, c.columns, c.width, c.out, &result, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ContactSheetTool, LabelsAreFileNamesAndStatusTellsUnreadablePictures) {
    enginetest::TempDir dir;
    writeFlat(dir.file("road-1.png"), 64, 96, {9, 9, 9});
    writeFlat(dir.file("road-2.png"), 64, 96, {9, 9, 9});
    enginetest::ToolRun run = enginetest::runTool(
        TOOL_CONTACT_SHEET, {"sheet.png", "--columns", "2", "--width", "64", "road-1.png", "road-2.png"}, dir, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "contact-sheet: 2 pictures, 160 x 133\n");
    EXPECT_EQ(run.err, "");
    enginetest::writeFile(dir.file("bad.png"), "x");
    run = enginetest::runTool(TOOL_CONTACT_SHEET, {"sheet2.png", "road-1.png", "bad.png"}, dir, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "contact-sheet: cannot read bad.png\n");
    EXPECT_TRUE(Sheet(dir.file("sheet2.png")).ok);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"out.png"}, {"out.png", "--columns", "0", "a.png"}, {"out.png", "--width", "x", "a.png"},
             {"out.png", "--bogus", "a.png"}, {"out.png", "a.png", "--columns"}}) {
        run = enginetest::runTool(TOOL_CONTACT_SHEET, args, dir, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "usage: contact-sheet OUT.png [--columns N] [--width W] PICTURE.png...\n");
    }
}

}  // namespace
