// image-info and render-text run as a user would run them: a fresh process, its output and
// its exit status.  Fixtures are written into per-test folders.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/PngReader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tests/support/writers/ImageWriters.h"

namespace enginetest {
namespace {

using ::testing::HasSubstr;

// Both wrappers hand back the finished run, and the tests judge it by its status, out and err. A
// test that gives the tool a bare file name passes dir.path() as workingDir so that the name
// resolves there; the others build full paths with dir.file and leave it out.
ToolRun imageInfo(const std::vector<std::string>& args, const TempDir& dir, const std::string& workingDir = "") {
    return runTool(TOOL_IMAGE_INFO, args, dir, workingDir);
}
ToolRun renderText(const std::vector<std::string>& args, const TempDir& dir, const std::string& workingDir = "") {
    return runTool(TOOL_RENDER_TEXT, args, dir, workingDir);
}

// ---- image-info ----

TEST(ImageInfoTool, PrintsTheDecodedFieldsOfAPngGivenByARelativeName) {
    TempDir dir;
    // 5 x 3, the first pixel red at half alpha: the engine premultiplies it.
    std::vector<uint8_t> pixels = solidPixels(5, 3, {0, 0, 255, 255});
    // Only the first pixel changes; its bytes are R, G, B, A. The file stores straight 255 0 0
    // 128, and premultiplying gives 255 * 128 / 255 = 128 for red, hence the 128 0 0 128 expected
    // below. An unchanged 255 there would mean the step was skipped.
    pixels[0] = 255;
    pixels[1] = 0;
    pixels[2] = 0;
    pixels[3] = 128;
    ASSERT_TRUE(writePngPixels(dir.file("half red.png"), 5, 3, 4, pixels));

    // A relative name is taken from the working directory, never from the bundle.
    const ToolRun run = imageInfo({"half red.png"}, dir, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole output is compared, not a part of it, so a new field, another order or a changed
    // label in the tool must be matched here. The path is expected in full although the argument
    // was relative.
    EXPECT_EQ(run.out, "file: " + dir.path() + "/half red.png\n"
                       "width: 5\n"
                       "height: 3\n"
                       "hasAlpha: true\n"
                       "premultipliedAlpha: true\n"
                       "first pixel (R G B A): 128 0 0 128\n");
    EXPECT_EQ(run.err, "");
}

TEST(ImageInfoTool, PicksTheDecoderFromTheNameAsTheTextureCacheDoes) {
    TempDir dir;
    ASSERT_TRUE(writeJpegFixture(dir.file("green.JPEG"), 8, 8, solidPixels(8, 8, {0, 255, 0})));
    ASSERT_TRUE(writeWebpFixture(dir.file("blue.webp"), 2, 2, solidPixels(2, 2, {0, 0, 255, 64})));
    // Same size and pixels as blue.webp, so the name is the only thing that can make the two runs
    // differ.
    ASSERT_TRUE(writeWebpFixture(dir.file("blue.png"), 2, 2, solidPixels(2, 2, {0, 0, 255, 64})));

    // Upper-case extension: still JPEG.  Opaque, not premultiplied; JPEG colours within 2.
    ToolRun run = imageInfo({dir.file("green.JPEG")}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("width: 8\nheight: 8\nhasAlpha: true\npremultipliedAlpha: false\n"));
    // A regular expression because JPEG is lossy: green may come back as 253 to 255 and the other
    // two channels as 0 to 2. The parentheses of the label are escaped, or they would form a group
    // and not match the printed text.
    EXPECT_THAT(run.out, ::testing::ContainsRegex("first pixel \\(R G B A\\): [0-2] 25[3-5] [0-2] 255\n"));

    // WebP keeps straight alpha.
    run = imageInfo({dir.file("blue.webp")}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    // Blue at 255 beside alpha 64 is what shows straight alpha; premultiplied, the pixel would
    // read 0 0 64 64.
    EXPECT_THAT(run.out, HasSubstr("premultipliedAlpha: false\nfirst pixel (R G B A): 0 0 255 64\n"));

    // WebP bytes under a PNG name go to the platform decoder, which refuses them.
    run = imageInfo({dir.file("blue.png")}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("WebP data"));
}

TEST(ImageInfoTool, ExitsOneWithAMessageForFilesItCannotDecode) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("garbage.png"), std::string(300, 'z')));
    std::vector<uint8_t> pixels = solidPixels(16, 16, {10, 20, 30, 40});
    ASSERT_TRUE(writePngPixels(dir.file("whole.png"), 16, 16, 4, pixels));
    const std::string whole = readFile(dir.file("whole.png"));
    // The first half still starts with a PNG signature but has lost the closing chunk, so this
    // case gets past a check of the leading bytes, where garbage.png does not.
    ASSERT_TRUE(writeFile(dir.file("truncated.png"), whole.substr(0, whole.size() / 2)));

    // Each message is only the part after the tool name and the argument; the loop puts the full
    // line together. missing.png is deliberately never written, and the last case passes the
    // folder itself.
    const struct {
        std::string argument;
        std::string message;
    } cases[] = {
        {dir.file("garbage.png"), "cannot decode"},
        {dir.file("truncated.png"), "cannot decode"},
        {dir.file("missing.png"), "No such file or directory"},
        {dir.path(), "not a regular file"},
    };
    for (const auto& c : cases) {
        // All cases share the same assertions, so the trace is what tells which argument a failure
        // belongs to.
        SCOPED_TRACE(c.argument);
        const ToolRun run = imageInfo({c.argument}, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr("image-info: " + c.argument + ": " + c.message));
    }
}

TEST(ImageInfoTool, ExitsTwoWithTheUsageOnBadArguments) {
    TempDir dir;
    // Status 2 means a wrong command line, 1 a file that could not be handled. Neither a.png nor
    // b.png exists, so getting 2 for that pair shows that the arguments are counted before a file
    // is looked up.
    const std::vector<std::vector<std::string>> cases = {{}, {"a.png", "b.png"}, {"--verbose"}, {""}};
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ToolRun run = imageInfo(args, dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr("usage: image-info FILE"));
    }
    // Usage that was asked for goes to standard output with status 0; the same text after a
    // mistake goes to standard error and leaves standard output empty.
    const ToolRun help = imageInfo({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("usage: image-info FILE"));
}

// ---- render-text ----

// Pixels of `image` (RGBA) in columns [x0, x1) that match `predicate`.
template <class Predicate>
int countPixels(const PngImage& image, int x0, int x1, Predicate predicate) {
    // Walks every row but only the given columns, so a test can look at the left and right parts
    // of a picture separately. The image must have four channels, and x1 must not exceed its
    // width, since neither is checked here.
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Rows are packed without padding, four bytes to a pixel: in a 300 wide image the
            // pixel at x = 2, y = 1 starts at byte (1 * 300 + 2) * 4 = 1208. The predicate gets a
            // pointer to its red byte and may read up to p[3].
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4];
            if (predicate(p)) ++count;
        }
    }
    return count;
}

TEST(RenderTextTool, WritesAPngOfTheBoxSize) {
    TempDir dir;
    const ToolRun run = renderText({"--size", "32", "--box", "300x120", "--out", "plain.png", "你好, World"}, dir,
                                   dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr(dir.path() + "/plain.png"));
    PngImage image;
    std::string error;
    ASSERT_TRUE(readPng(dir.file("plain.png"), &image, &error)) << error;
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(image.height, 120);
    // Must stop the test on a mismatch, because countPixels steps four bytes per pixel and would
    // read past the end of an image with fewer channels.
    ASSERT_EQ(image.channels, 4);
    // No --color is given, so white is the expected default. The limit of 240 leaves out the
    // softer, partly covered pixels at glyph edges.
    auto white = [](const uint8_t* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240 && p[3] > 240; };
    // The Chinese glyphs on the left half, the Latin ones on the right.
    EXPECT_GT(countPixels(image, 0, 150, white), 50);
    // The counts are low floors, not exact numbers, so they ask for visible glyphs on each side
    // without depending on the shapes of one font.
    EXPECT_GT(countPixels(image, 150, 300, white), 50);
}

TEST(RenderTextTool, StrokeAndShadowGrowTheBitmapAndShowInIt) {
    TempDir dir;
    // --stroke is colour:width and --shadow is DX,DY,BLUR. The font name matches no file on
    // purpose: the run must still succeed and draw text.
    const ToolRun run = renderText({"--size", "32", "--box", "300x120", "--align", "0x33", "--stroke", "000000:2",
                                    "--shadow", "3,-3,2", "--color", "FF0000", "--font", "NoSuchFont.ttf", "--out",
                                    dir.file("hello.png"), "你好, World"},
                                   dir);
    EXPECT_EQ(run.status, 0) << run.err;
    PngImage image;
    std::string error;
    ASSERT_TRUE(readPng(dir.file("hello.png"), &image, &error)) << error;
    // The margin is the larger of the stroke (2) and the shadow offset (3) in each direction.
    EXPECT_EQ(image.width, 303);
    // The shadow's DY is -3, and its size counts, not its sign: 120 + max(2, 3) = 123. The blur of
    // 2 adds nothing.
    EXPECT_EQ(image.height, 123);
    auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 40 && p[2] < 40 && p[3] > 200; };
    auto darkOpaque = [](const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40 && p[3] > 200; };
    // Shares the dark colour limits with darkOpaque but takes alpha 21 to 119, so no pixel is
    // counted by both. Black at one third has alpha of about 85, well inside that range.
    auto faintDark = [](const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40 && p[3] > 20 && p[3] < 120; };
    EXPECT_GT(countPixels(image, 0, 151, red), 50);
    EXPECT_GT(countPixels(image, 151, 303, red), 50);
    EXPECT_GT(countPixels(image, 0, 303, darkOpaque), 100);  // the stroke
    EXPECT_GT(countPixels(image, 0, 303, faintDark), 20);    // the shadow, black at one third
}

TEST(RenderTextTool, WritesJpegForOtherNames) {
    TempDir dir;
    const ToolRun run = renderText({"--box", "40x20", "--out", dir.file("label.jpg"), "Hi"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    // FF D8 opens every JPEG and the next FF begins the following marker, so three bytes are
    // enough to tell the format from PNG.
    EXPECT_EQ(readFile(dir.file("label.jpg")).substr(0, 3), "\xFF\xD8\xFF");
}

TEST(RenderTextTool, ExitsTwoWithAReasonOnBadArguments) {
    TempDir dir;
    // One target shared by all the cases, so a single check after the loop covers every refused
    // command.
    const std::string out = dir.file("never.png");
    // Each row has one mistake, so the reason is unambiguous. Some pairs look alike but reach
    // different checks: "12px" is not a whole number while "0" is one out of range, and "000000"
    // lacks the width while "00000G:2" has a bad colour. Number parsers commonly accept "nan", yet
    // it must be refused here. A box side may be 0, but a size starts at 1.
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"Hello"}, "no --out FILE given"},
        {{"--out", out}, "no TEXT given"},
        {{"--out", out, "a", "b"}, "more than one TEXT"},
        {{"--out", out, "--sise", "3", "Hi"}, "unknown option \"--sise\""},
        {{"--out", out, "Hi", "--size"}, "--size needs a value"},
        {{"--out", out, "--size", "0", "Hi"}, "--size must be between 1 and 8192"},
        {{"--out", out, "--size", "12px", "Hi"}, "--size expects a whole number"},
        {{"--out", out, "--size", "3", "--size", "4", "Hi"}, "--size given twice"},
        {{"--out", out, "--box", "300", "Hi"}, "--box expects WxH"},
        {{"--out", out, "--box", "300x-1", "Hi"}, "--box height must be between 0 and 8192"},
        {{"--out", out, "--align", "0x44", "Hi"}, "--align expects 0xVH"},
        {{"--out", out, "--align", "33", "Hi"}, "--align expects 0xVH"},
        {{"--out", out, "--color", "12345", "Hi"}, "--color expects a colour as RRGGBB"},
        {{"--out", out, "--stroke", "000000", "Hi"}, "--stroke expects RRGGBB:WIDTH"},
        {{"--out", out, "--stroke", "00000G:2", "Hi"}, "--stroke expects a colour"},
        {{"--out", out, "--stroke", "000000:0", "Hi"}, "--stroke width must be above 0"},
        {{"--out", out, "--shadow", "3", "Hi"}, "--shadow expects DX,DY"},
        {{"--out", out, "--shadow", "3,x,2", "Hi"}, "--shadow DY expects a number"},
        {{"--out", out, "--shadow", "3,3,-1", "Hi"}, "--shadow BLUR must not be negative"},
        {{"--out", out, "--shadow", "nan,1", "Hi"}, "--shadow DX expects a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ToolRun run = renderText(c.args, dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr("render-text: " + c.reason));
        EXPECT_THAT(run.err, HasSubstr("usage: render-text"));
    }
    EXPECT_EQ(access(out.c_str(), F_OK), -1) << "a refused command wrote its file";

    // There is no TEXT here, which alone would end in status 2, so --help must take precedence
    // over the check for missing arguments. It must not create the --out file either.
    const ToolRun help = renderText({"--out", out, "--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--stroke RRGGBB:W"));
    EXPECT_EQ(access(out.c_str(), F_OK), -1);
}

TEST(RenderTextTool, ExitsOneWhenRenderingOrSavingFails) {
    TempDir dir;
    // Nothing to draw: an empty text with a box fitted to it.
    ToolRun run = renderText({"--out", dir.file("empty.png"), ""}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("render-text: cannot render the text"));
    // A failed rendering must not leave an empty or partial file under the requested name.
    EXPECT_EQ(access(dir.file("empty.png").c_str(), F_OK), -1);

    // A folder that does not exist.
    run = renderText({"--out", dir.file("no/such/folder/x.png"), "Hi"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("render-text: cannot write " + dir.file("no/such/folder/x.png")));
}

// A target that cannot take the picture is named with the reason before anything is drawn,
// as the client's screenshot is: a FIFO is not opened (it would wait for a reader).
TEST(RenderTextTool, ATargetThatCannotTakeThePictureSaysWhy) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.png").c_str(), 0700), 0);
    // The "its folder:" prefix separates a missing parent folder from the target itself: a target
    // that does not exist yet is the normal case and gets created.
    const struct {
        std::string out;
        std::string reason;
    } cases[] = {
        {dir.file("fifo.png"), "exists and is not a regular file"},
        {dir.file("folder.png"), "is a directory"},
        {dir.file("no/such/folder/x.png"), "its folder: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const ToolRun run = renderText({"--out", c.out, "Hi"}, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr("render-text: cannot write " + c.out + ": " + c.reason));
    }
}

}  // namespace
}  // namespace enginetest
