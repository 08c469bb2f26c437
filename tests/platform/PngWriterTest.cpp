/*
 * Writes small generated images with writePng and reads them back through the tests' own PNG
 * reader, comparing size, channel count and pixels. The other tests check the file system side: a
 * symlink at the target is replaced, and refused calls leave the folder as it was. Each test works
 * in its own temporary directory and lists it afterwards or inspects the target, so stray files
 * and followed links show up.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/platform/PngWriter.h"
#include "tests/support/PngReader.h"
#include "tests/support/TestSupport.h"

using engine::platform::PngFormat;
using engine::platform::writePng;

namespace {

// A gradient whose every pixel differs, so a swapped row, channel or column shows.
std::vector<uint8_t> pattern(int width, int height, int channels, size_t stride) {
    // Bytes past the end of a row keep the 0xEE filler, so a writer that ignored the stride would
    // put it into the picture.
    std::vector<uint8_t> pixels(stride * static_cast<size_t>(height), 0xEE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The sum wraps at 256: y 2, x 4, c 3 gives 80 + 28 + 180 = 288, stored as 32.
                pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x * channels + c)] =
                    static_cast<uint8_t>(y * 40 + x * 7 + c * 60);
            }
        }
    }
    return pixels;
}

// The iterator's order is unspecified, so comparing the result with a list is only reliable for
// folders of at most one entry, as here.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

TEST(PngWriter, RoundTripsRgbAndRgbaTopRowFirst) {
    enginetest::TempDir dir;
    struct Case {
        PngFormat format;
        int channels;
        size_t padding;  // bytes after each row
    };
    const Case cases[] = {{PngFormat::RGB, 3, 0}, {PngFormat::RGBA, 4, 0}, {PngFormat::RGB, 3, 5},
                          {PngFormat::RGBA, 4, 12}};
    const int width = 5;
    const int height = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channels " << c.channels << " padding " << c.padding);
        const size_t row = static_cast<size_t>(width * c.channels);
        std::vector<uint8_t> pixels = pattern(width, height, c.channels, row + c.padding);
        std::string path = dir.file("shot.png");
        // A stride of 0 stands for tightly packed rows. With 5 bytes of padding an RGB row is 15
        // bytes and the stride 20. All cases use the same path, so later ones also overwrite an
        // existing file.
        ASSERT_TRUE(writePng(path, pixels.data(), width, height, c.format, c.padding ? row + c.padding : 0));
        enginetest::PngImage image;
        std::string error;
        ASSERT_TRUE(enginetest::readPng(path, &image, &error)) << error;
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.channels, c.channels);
        // The pattern's values do not depend on the stride, so the packed version is exactly what
        // a padded source should decode to.
        std::vector<uint8_t> packed = pattern(width, height, c.channels, row);
        EXPECT_EQ(image.pixels, packed);
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"shot.png"});  // no temporary left
    }
}

TEST(PngWriter, ReplacesASymlinkInsteadOfFollowingIt) {
    enginetest::TempDir dir;
    std::string victim = dir.file("victim.txt");
    ASSERT_TRUE(enginetest::writeFile(victim, "keep me"));
    std::string link = dir.file("shot.png");
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    std::vector<uint8_t> pixels = pattern(2, 2, 3, 6);
    ASSERT_TRUE(writePng(link, pixels.data(), 2, 2, PngFormat::RGB));
    EXPECT_EQ(enginetest::readFile(victim), "keep me");
    struct stat st;
    // lstat looks at the path itself. stat would follow a link that was still there and report the
    // victim, a regular file, so the check would pass wrongly.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(PngWriter, RefusesBadTargetsAndArgumentsLeavingNothingBehind) {
    enginetest::TempDir dir;
    std::vector<uint8_t> pixels = pattern(4, 4, 4, 16);
    std::string folder = dir.file("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_FALSE(writePng(folder, pixels.data(), 4, 4, PngFormat::RGBA));
    // The missing parent folder must not be created; the listing at the end would show it.
    EXPECT_FALSE(writePng(dir.file("missing/shot.png"), pixels.data(), 4, 4, PngFormat::RGBA));
    std::string ok = dir.file("ok.png");
    EXPECT_FALSE(writePng(ok, nullptr, 4, 4, PngFormat::RGBA));
    EXPECT_FALSE(writePng(ok, pixels.data(), 0, 4, PngFormat::RGBA));
    EXPECT_FALSE(writePng(ok, pixels.data(), 4, -1, PngFormat::RGBA));
    // Four RGBA pixels need 16 bytes, so 15 is the largest stride that must be refused.
    EXPECT_FALSE(writePng(ok, pixels.data(), 4, 4, PngFormat::RGBA, 15));  // stride below a row
    EXPECT_FALSE(writePng("", pixels.data(), 4, 4, PngFormat::RGBA));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(entries(folder).empty());
}

}  // namespace
