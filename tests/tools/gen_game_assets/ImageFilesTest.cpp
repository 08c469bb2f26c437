// The generated pictures' files: a palette PNG where the colours allow, RGBA otherwise, and
// JPEGs, each decoding back to the canvas.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/ImageCodecs.h"
#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/ImageFiles.h"

namespace {

using assetgen::Canvas;
using assetgen::Rgba;

// The IHDR's bit depth and colour type, and whether the file has a PLTE and a tRNS chunk.
struct PngHeader {
    // The defaults describe a file that is not a PNG: neither depth 0 nor type -1 occurs in one,
    // so such a file fails the comparisons in the tests.
    int bitDepth = 0;
    int colourType = -1;
    bool palette = false;
    bool transparency = false;
};
PngHeader headerOf(const std::string& bytes) {
    PngHeader h;
    // 33 bytes are the 8 byte signature and the whole IHDR chunk of 4 + 4 + 13 + 4 bytes. Its data
    // starts at offset 16 with four bytes each for width and height, which puts the bit depth at
    // 24 and the colour type at 25.
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return h;
    h.bitDepth = static_cast<unsigned char>(bytes[24]);
    h.colourType = static_cast<unsigned char>(bytes[25]);
    h.palette = bytes.find("PLTE") != std::string::npos;
    h.transparency = bytes.find("tRNS") != std::string::npos;
    return h;
}

// The canvas's pixels as the platform decoder gives them: premultiplied by alpha.
std::vector<uint8_t> premultiplied(const Canvas& canvas) {
    // Works on a copy and changes just the three colour bytes, since alpha is needed for each of
    // them. Adding 127 before the division rounds to the nearest value: 7 at alpha 128 gives (896
    // + 127) / 255 = 4. At alpha 255 a colour stays as it is, and at alpha 0 it becomes 0.
    std::vector<uint8_t> out = canvas.pixels;
    for (size_t i = 0; i < out.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>((out[i + c] * out[i + 3] + 127) / 255);
    }
    return out;
}

// Returns an empty vector when the decoder refuses the bytes, and then leaves width and height
// untouched.
std::vector<uint8_t> decoded(const std::string& bytes, int* width, int* height) {
    engine::platform::DecodedImage image;
    if (!engine::platform::decodePlatformImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                               &image)) {
        return {};
    }
    *width = image.width;
    *height = image.height;
    // The decoder hands over an array that the caller has to delete, so the pixels are copied
    // first, at 4 bytes each. The cast comes before the multiplication, so the byte count is
    // computed as size_t.
    std::vector<uint8_t> out(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height * 4);
    delete[] image.pixels;
    return out;
}

// A canvas of `colours` distinct values (one of them clear, one half clear), 37 × 11.
Canvas canvasOf(int colours) {
    // The 407 pixels are the upper limit for the number of colours a test can ask for. The odd
    // width matters for the shallow palettes: at 1 bit a pixel, a row of 37 ends inside its fifth
    // byte, so wrong row padding would show up in the decoded picture.
    Canvas canvas(37, 11);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Counts through the pixels and starts again at `colours`. The channel bytes wrap at
            // 256, yet n = 256 gives 0,0,255,255 and n = 257 gives 7,1,254,255, which differ from
            // n = 0 and n = 1 in alpha. From 258 on the values repeat, so 407 still yields 258
            // distinct ones, more than a palette can hold.
            const int n = (y * canvas.width + x) % colours;
            const uint8_t alpha = n == 0 ? 0 : (n == 1 ? 128 : 255);
            canvas.set(x, y, n == 0 ? Rgba{0, 0, 0, 0} : Rgba{static_cast<uint8_t>(n * 7), static_cast<uint8_t>(n),
                                                              static_cast<uint8_t>(255 - n), alpha});
        }
    }
    return canvas;
}

TEST(ImageFiles, FewColoursGiveAPaletteOfTheSmallestDepthAndDecodeToTheCanvas) {
    // The counts lie on both sides of the limits of a palette index: 1 bit holds 2 values, 2 bits
    // hold 4, 4 bits hold 16 and 8 bits hold 256. So 16 colours still fit depth 4, while 17 need
    // depth 8.
    struct Case {
        int colours;
        int bitDepth;
        int colourType;
    };
    // Up to 256 values: a palette (type 3) as deep as needed; more: RGBA (type 6).
    const Case cases[] = {{2, 1, 3}, {3, 2, 3}, {4, 2, 3}, {5, 4, 3}, {16, 4, 3}, {17, 8, 3}, {256, 8, 3}, {257, 8, 6}, {407, 8, 6}};
    enginetest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        const Canvas canvas = canvasOf(c.colours);
        const std::string path = dir.file("p" + std::to_string(c.colours) + ".png");
        std::string error;
        ASSERT_TRUE(assetgen::writePngFile(path, canvas, &error)) << error;
        const std::string bytes = enginetest::readFile(path);
        const PngHeader header = headerOf(bytes);
        EXPECT_EQ(header.bitDepth, c.bitDepth);
        EXPECT_EQ(header.colourType, c.colourType);
        EXPECT_EQ(header.palette, c.colourType == 3);
        // The canvases contain a clear and a half clear colour. A palette keeps their alpha in
        // tRNS, while an RGBA picture has it in the pixels and needs no such chunk.
        EXPECT_EQ(header.transparency, c.colourType == 3);
        int width = 0, height = 0;
        // The decoder's output is premultiplied, so the canvas is brought into the same form
        // first. The call also fills width and height for the two checks below.
        EXPECT_EQ(decoded(bytes, &width, &height), premultiplied(canvas));
        EXPECT_EQ(width, 37);
        EXPECT_EQ(height, 11);
        // The same canvas writes the same bytes.
        ASSERT_TRUE(assetgen::writePngFile(path + ".again", canvas, &error)) << error;
        EXPECT_EQ(enginetest::readFile(path + ".again"), bytes);
    }
}

TEST(ImageFiles, AnOpaquePaletteStillReadsAsAPictureWithAlpha) {
    // Two opaque colours side by side, which gives the smallest palette, with one bit for each
    // pixel.
    Canvas canvas(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) canvas.set(x, y, x < 4 ? Rgba{10, 20, 30, 255} : Rgba{200, 100, 0, 255});
    }
    enginetest::TempDir dir;
    std::string error;
    ASSERT_TRUE(assetgen::writePngFile(dir.file("o.png"), canvas, &error)) << error;
    const std::string bytes = enginetest::readFile(dir.file("o.png"));
    const PngHeader header = headerOf(bytes);
    EXPECT_EQ(header.colourType, 3);
    EXPECT_EQ(header.bitDepth, 1);
    // The chunk is expected although no colour here is transparent. In a palette PNG it is what
    // carries alpha, and the decoder's sourceHasAlpha below depends on the file having alpha.
    EXPECT_TRUE(header.transparency);
    // As the RGBA pictures before: the decoder reports alpha, so textures and blending stay.
    engine::platform::DecodedImage image;
    ASSERT_TRUE(engine::platform::decodePlatformImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                                      &image));
    EXPECT_TRUE(image.sourceHasAlpha);
    EXPECT_EQ(image.pixels[3], 255);
    delete[] image.pixels;
}

TEST(ImageFiles, JpegsAreOpaqueAndNearTheCanvasAndAFolderThatIsMissingIsAnError) {
    Canvas canvas(64, 48);
    for (int y = 0; y < 48; ++y) {
        // Two flat halves that meet between rows 23 and 24. Flat areas survive JPEG coding almost
        // unchanged, which allows the small tolerance below.
        for (int x = 0; x < 64; ++x) canvas.set(x, y, y < 24 ? Rgba{217, 98, 137, 255} : Rgba{98, 157, 217, 255});
    }
    enginetest::TempDir dir;
    std::string error;
    ASSERT_TRUE(assetgen::writeJpegFile(dir.file("a.jpg"), canvas, assetgen::kJpegQuality, &error)) << error;
    const std::string bytes = enginetest::readFile(dir.file("a.jpg"));
    EXPECT_EQ(bytes.substr(0, 3), "\xff\xd8\xff");
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = decoded(bytes, &width, &height);
    // A failed decoding gives an empty vector. Stopping here keeps the loops from reading beyond
    // it.
    ASSERT_EQ(pixels.size(), canvas.pixels.size());
    // Away from the colours' seam, within the codec's rounding.
    for (int y : {4, 44}) {
        // JPEG codes blocks of 8 or 16 pixels, and a block across the edge at row 24 mixes both
        // colours. Row 4 lies in rows 0 to 15 and row 44 in rows 32 to 47, so neither shares a
        // block with the edge.
        for (int x : {4, 32, 60}) {
            const size_t at = (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4;
            for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(pixels[at + c], canvas.pixels[at + c], 3) << x << "," << y;
            EXPECT_EQ(pixels[at + 3], 255);
        }
    }
    // The writers do not create a missing parent folder. Whoever calls them has to make it first,
    // and gets false and the path in the error otherwise.
    EXPECT_FALSE(assetgen::writeJpegFile(dir.file("none/a.jpg"), canvas, 90, &error));
    EXPECT_EQ(error, "cannot open " + dir.file("none/a.jpg"));
    EXPECT_FALSE(assetgen::writePngFile(dir.file("none/a.png"), canvas, &error));
    EXPECT_EQ(error, "cannot open " + dir.file("none/a.png"));
}

}  // namespace
