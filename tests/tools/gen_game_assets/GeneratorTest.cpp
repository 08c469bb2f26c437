// The generated files: sheet textures and lists, images, sounds, determinism and the tool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "audio/CDAudioLoader.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCImage.h"
#include "engine/platform/CCPlist.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/audio/AudioWriters.h"
#include "tools/gen_game_assets/Generator.h"
#include "tools/gen_game_assets/Manifest.h"

namespace {

using assetgen::Rgba;

// Expands to 2 sheets with 7 frames (three bg_, ft_title, tiny and one per table code), 4 images
// and 4 sounds. A sheet gives a .plist and a .png, so the bundle holds 2 * 2 + 4 + 4 = 12 files.
// Several tests below spell out these counts, the paths and the sizes, so a line added or changed
// here has to be followed there.
const char kManifest[] =
    "# a small bundle\n"
    "sheet ui/one.plist\n"
    "  frame bg_{n}.png 120x40  n = 04..06  role=plate\n"
    "  frame ft_title.png 180x48 role=title caption=标题\n"
    "  frame tiny.png 6x5 role=plate\n"
    "sheet heads.plist\n"
    "  frame {c}_b.png 96x96  c = table XNpc.csv:code  role=figure\n"
    "image logo.png 256x256 role=icon caption=徽标\n"
    "image edge.png style=edge role=background\n"
    "image spin/loading.png style=spinner role=plate\n"
    "image back/bg_017.jpg 64x96 role=background\n"
    "sound music/{e}.mp3 ms=150  e = huo,du\n"
    "sound bg/default.mp3 ms=4000\n"
    "sound fx/a.mp3 hz=440\n";

// A data root (tables, game.cfg, language file) and a manifest file in a temporary folder.
class Fixture {
public:
    // mkdir makes one level at a time, so data comes before its two subfolders. game.cfg lies
    // beside config, not in it, because the data root is the parent of the tables folder.
    explicit Fixture(const std::string& manifest = kManifest) {
        mkdir(dir_.file("data").c_str(), 0755);
        mkdir(dir_.file("data/config").c_str(), 0755);
        mkdir(dir_.file("data/lang").c_str(), 0755);
        // The codes stand in descending order and become the heads.plist frames npc01_b.png and
        // npc02_b.png.
        enginetest::writeFile(dir_.file("data/config/XNpc.csv"), "id,code\n1,npc02\n2,npc01\n");
        enginetest::writeFile(dir_.file("data/game.cfg"), "LangFile=t.xml\n");
        enginetest::writeFile(dir_.file("data/lang/t.xml"), "<texts/>");
        enginetest::writeFile(dir_.file("m.txt"), manifest);
    }
    std::string tables() const { return dir_.file("data/config"); }
    std::string manifest() const { return dir_.file("m.txt"); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    const enginetest::TempDir& dir() const { return dir_; }

    // Reads the manifest and generates it into `out`.
    assetgen::Stats generate(const std::string& out) const {
        // Uses EXPECT and not ASSERT because a fatal gtest assertion returns without a value,
        // which a function returning Stats does not allow. A failed read therefore still goes on
        // to the generation, and the test is marked as failed.
        assetgen::DataSources data(tables());
        assetgen::Manifest manifest;
        assetgen::Error error;
        EXPECT_TRUE(assetgen::readManifestFiles({this->manifest()}, data, &manifest, &error)) << error.text();
        // The result is ignored on purpose: when a test generates into the same folder a second
        // time, mkdir fails because the folder is there, and the run goes on with the existing
        // files.
        mkdir(out.c_str(), 0755);
        assetgen::Stats stats;
        std::string message;
        EXPECT_TRUE(assetgen::generateAssets(manifest, out, &stats, &message)) << message;
        return stats;
    }

private:
    enginetest::TempDir dir_;
};

// A decoded image file.
struct Decoded {
    // An empty file leaves ok false without calling the decoder, as the && stops at the first
    // operand. Tests assert ok before they read pixels.
    explicit Decoded(const std::string& path) {
        std::string bytes = enginetest::readFile(path);
        image = new engine::CCImage();
        ok = !bytes.empty() && image->initWithImageData(bytes.data(), static_cast<long>(bytes.size()));
    }
    // Gives up the reference that came with new, whether or not the decoding worked.
    ~Decoded() { image->release(); }
    // Rows are stored top to bottom without padding, so in a 64 wide RGBA picture pixel (16, 16)
    // starts at byte (16 * 64 + 16) * 4 = 4160. A picture without alpha has 3 bytes a pixel and
    // reads as opaque. The coordinates are not checked against the size, so the caller keeps them
    // inside.
    Rgba at(int x, int y) const {
        int channels = image->hasAlpha() ? 4 : 3;
        const unsigned char* p = image->getData() + (y * image->getWidth() + x) * channels;
        return Rgba{p[0], p[1], p[2], static_cast<uint8_t>(channels == 4 ? p[3] : 255)};
    }
    engine::CCImage* image;
    bool ok = false;
};

// The channels are promoted to int, so a colour prints as numbers, such as 217,98,137,255, and not
// as raw characters. Comparing these strings makes a failed EXPECT_EQ show both colours.
std::string showRgba(Rgba c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

TEST(GeneratedAssets, WritesEveryListedFileAndCountsThem) {
    Fixture fixture;
    assetgen::Stats stats = fixture.generate(fixture.file("out"));
    // Sorted by the whole path, so back/ comes before bg/ and the sheet files stand among the
    // images. Both the folder listing and stats.paths must come in this order.
    const std::vector<std::string> expected{
        "back/bg_017.jpg", "bg/default.mp3", "edge.png",        "fx/a.mp3",         "heads.plist",
        "heads.png",       "logo.png",       "music/du.mp3",    "music/huo.mp3",    "spin/loading.png",
        "ui/one.plist",    "ui/one.png"};
    EXPECT_EQ(assetgen::listFilesBelow(fixture.file("out")), expected);
    EXPECT_EQ(stats.paths, expected);
    EXPECT_EQ(stats.sheets, 2);
    EXPECT_EQ(stats.frames, 7);
    EXPECT_EQ(stats.images, 4);
    EXPECT_EQ(stats.sounds, 4);
    // The output folder starts out empty, so the whole bundle counts as changed. The rerun test
    // below shows the other case, where the count is 2.
    EXPECT_EQ(stats.changed, 12);
    uint64_t total = 0;
    for (const std::string& path : expected) total += enginetest::readFile(fixture.file("out/" + path)).size();
    EXPECT_EQ(stats.bytes, total);
}

TEST(GeneratedAssets, SheetTextureShowsEachFramesColourBorderAndGap) {
    enginetest::ensurePool();
    Fixture fixture;
    fixture.generate(fixture.file("out"));
    std::string text = enginetest::readFile(fixture.file("out/ui/one.plist"));
    std::string error;
    // The result is held until the release at the end of the test; frames, metadata and the
    // entries are reached through it, so they are used before that point.
    engine::CCObject* root = engine::plist::read(text.data(), text.size(), &error);
    ASSERT_NE(root, nullptr) << error;
    // dynamic_cast turns a value of another type into null, so the two assertions below stop the
    // test before a wrong plist is used as a dictionary.
    auto* frames = dynamic_cast<engine::CCDictionary*>(static_cast<engine::CCDictionary*>(root)->objectForKey("frames"));
    auto* metadata = dynamic_cast<engine::CCDictionary*>(static_cast<engine::CCDictionary*>(root)->objectForKey("metadata"));
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(metadata, nullptr);
    EXPECT_STREQ(static_cast<engine::CCString*>(metadata->objectForKey("textureFileName"))->getCString(), "one.png");
    Decoded texture(fixture.file("out/ui/one.png"));
    ASSERT_TRUE(texture.ok);
    EXPECT_TRUE(texture.image->hasAlpha());
    int width = 0, height = 0;
    // sscanf returns the number of values it stored: a text like {256,128} gives 2, and anything
    // less means the size is malformed. The size in the plist is then held against the real
    // texture.
    ASSERT_EQ(sscanf(static_cast<engine::CCString*>(metadata->objectForKey("size"))->getCString(), "{%d,%d}", &width,
                     &height),
              2);
    EXPECT_EQ(texture.image->getWidth(), width);
    EXPECT_EQ(texture.image->getHeight(), height);
    const std::vector<std::string> names{"bg_04.png", "bg_05.png", "bg_06.png", "ft_title.png", "tiny.png"};
    // Together with the lookup of each name in the loop, the equal count proves that the sheet
    // holds these five frames and no others.
    ASSERT_EQ(frames->count(), names.size());
    for (const std::string& name : names) {
        auto* entry = dynamic_cast<engine::CCDictionary*>(frames->objectForKey(name));
        ASSERT_NE(entry, nullptr) << name;
        int x, y, w, h;
        // The rectangle is written as {{x,y},{w,h}}, with x and y counted from the top left of the
        // texture, the same way Decoded::at counts.
        ASSERT_EQ(sscanf(static_cast<engine::CCString*>(entry->objectForKey("frame"))->getCString(),
                         "{{%d,%d},{%d,%d}}", &x, &y, &w, &h),
                  4);
        SCOPED_TRACE(name);
        // From 8 x 8 on a frame has a border in its own colour, so both opposite corners are
        // checked for it. The inner colour is read a quarter of the way in: (30, 10) in the 120 x
        // 40 plates, and (45, 12) in the 180 x 48 title, where the caption must not reach.
        if (w >= 8 && h >= 8) {
            EXPECT_EQ(showRgba(texture.at(x + w / 4, y + h / 4)), showRgba(assetgen::assetColor(name)));
            EXPECT_EQ(showRgba(texture.at(x, y)), showRgba(assetgen::borderColor(name)));
            EXPECT_EQ(showRgba(texture.at(x + w - 1, y + h - 1)), showRgba(assetgen::borderColor(name)));
        } else {
            // tiny.png is 6 x 5 and has no border: the quarter point (1, 1) and the last pixel (5,
            // 4) both show the fill colour.
            EXPECT_EQ(showRgba(texture.at(x + w / 4, y + h / 4)), showRgba(assetgen::assetColor(name)));
            EXPECT_EQ(showRgba(texture.at(x + w - 1, y + h - 1)), showRgba(assetgen::assetColor(name)));
        }
        // The gap to the right and below is transparent.
        if (x + w < width) {
            EXPECT_EQ(texture.at(x + w, y).a, 0);
        }
        // A frame that ends at the texture's edge has no gap there. Without this condition row y +
        // h would lie outside the pixel data.
        if (y + h < height) {
            EXPECT_EQ(texture.at(x, y + h).a, 0);
        }
    }
    root->release();
}

TEST(GeneratedAssets, ImagesShowTheirColourAndStyle) {
    Fixture fixture;
    fixture.generate(fixture.file("out"));
    Decoded edge(fixture.file("out/edge.png"));
    ASSERT_TRUE(edge.ok);
    // The manifest line gives no size, so this is also the check of the 64 x 64 default.
    ASSERT_EQ(edge.image->getWidth(), 64);
    ASSERT_EQ(edge.image->getHeight(), 64);
    Rgba fill = assetgen::assetColor("edge.png");
    Rgba other = assetgen::complementOf(fill);
    // The four points are the centres of the picture's quarters. The two on the diagonal have the
    // fill colour and the other two its complement, so a stretched, cropped or flipped picture
    // shows up as a wrong colour.
    EXPECT_EQ(showRgba(edge.at(16, 16)), showRgba(fill));
    EXPECT_EQ(showRgba(edge.at(48, 16)), showRgba(other));
    EXPECT_EQ(showRgba(edge.at(16, 48)), showRgba(other));
    EXPECT_EQ(showRgba(edge.at(48, 48)), showRgba(fill));
    EXPECT_EQ(showRgba(edge.at(0, 0)), showRgba(assetgen::borderColor("edge.png")));

    Decoded logo(fixture.file("out/logo.png"));
    ASSERT_TRUE(logo.ok);
    EXPECT_EQ(logo.image->getWidth(), 256);
    // A quarter of the way into 256 x 256, where neither the border nor the caption may cover the
    // fill colour.
    EXPECT_EQ(showRgba(logo.at(64, 64)), showRgba(assetgen::assetColor("logo.png")));

    // No size is given here either, so the picture is 64 pixels wide and x = 32 below is its
    // middle column.
    Decoded spin(fixture.file("out/spin/loading.png"));
    ASSERT_TRUE(spin.ok);
    // The arrow's tip, in the caption colour, at the top centre.
    EXPECT_EQ(showRgba(spin.at(32, 9)), showRgba(assetgen::captionColor(assetgen::assetColor("spin/loading.png"))));

    // JPEG: opaque, colours within the codec's rounding at its quality.
    Decoded jpeg(fixture.file("out/back/bg_017.jpg"));
    ASSERT_TRUE(jpeg.ok);
    // A JPEG opens with the start-of-image marker FF D8, followed by the FF of the next marker.
    // This shows that the .jpg name led to a JPEG file and not to a PNG under another name.
    EXPECT_EQ(enginetest::readFile(fixture.file("out/back/bg_017.jpg")).substr(0, 3), "\xff\xd8\xff");
    EXPECT_EQ(jpeg.at(16, 24).a, 255);
    EXPECT_EQ(jpeg.image->getWidth(), 64);
    EXPECT_EQ(jpeg.image->getHeight(), 96);
    Rgba want = assetgen::assetColor("back/bg_017.jpg");
    // The channel differences below are computed as int, so a decoded value under the wanted one
    // gives a negative number for std::abs and does not wrap around.
    Rgba got = jpeg.at(16, 24);
    EXPECT_LE(std::abs(got.r - want.r), 4) << showRgba(got) << " vs " << showRgba(want);
    EXPECT_LE(std::abs(got.g - want.g), 4) << showRgba(got) << " vs " << showRgba(want);
    EXPECT_LE(std::abs(got.b - want.b), 4) << showRgba(got) << " vs " << showRgba(want);
}

// The decoded length of an MP3 file in samples.
long decodedSamples(const std::string& path, int* rate) {
    // On a decoding failure the function returns -1 and leaves *rate alone. The caller sets the
    // rate to 0 beforehand, so its check for 22050 fails as well.
    std::string bytes = enginetest::readFile(path);
    audio::platform::PcmData pcm;
    if (!audio::platform::decodeMp3Memory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &pcm)) {
        return -1;
    }
    *rate = pcm.frequency;
    // The size is in bytes and a sample takes two: 150 ms at 22050 Hz are about 3307 samples or
    // 6614 bytes.
    return pcm.size / 2;  // mono, 16-bit
}

TEST(GeneratedAssets, SoundsDecodeToTheirLength) {
    Fixture fixture;
    fixture.generate(fixture.file("out"));
    // fx/a.mp3 has no ms in the manifest, so its 250 is the default length. The other lengths come
    // from their manifest lines.
    const std::map<std::string, int> lengths{
        {"music/huo.mp3", 150}, {"music/du.mp3", 150}, {"bg/default.mp3", 4000}, {"fx/a.mp3", 250}};
    for (const auto& [path, ms] : lengths) {
        int rate = 0;
        long samples = decodedSamples(fixture.file("out/" + path), &rate);
        EXPECT_EQ(rate, 22050) << path;
        // Integer arithmetic rounds down: 150 ms give 3307 samples, 250 ms give 5512 and 4000 ms
        // give 88200.
        long expected = 22050L * ms / 1000;
        // MP3 codes sound in whole frames, so the decoded length need not match to the sample. The
        // 1152 samples allowed are about 52 ms at this rate.
        EXPECT_LE(std::labs(samples - expected), 1152) << path << ": " << samples << " samples";
    }
    // The pitch: "hz" wins, else the name's hash.
    EXPECT_EQ(assetgen::soundPitch("music/huo.mp3"), 300 + static_cast<int>(assetgen::fnv1a32("music/huo.mp3") % 1200));
    // The file must equal the writer's output byte for byte. The 440 comes from hz in the manifest
    // and the 250 from the default length; the lambda only turns the vector into a string for the
    // comparison.
    EXPECT_EQ(enginetest::readFile(fixture.file("out/fx/a.mp3")),
              [] {
                  auto v = audiowriters::makeToneMp3(440, 250, 22050, 1);
                  return std::string(v.begin(), v.end());
              }());
    // Without hz the pitch follows from the path alone. The remainder of 1200 plus 300 keeps it
    // between 300 and 1499 Hz, and the same path sounds the same in each run.
    auto huo = audiowriters::makeToneMp3(assetgen::soundPitch("music/huo.mp3"), 150, 22050, 1);
    EXPECT_EQ(enginetest::readFile(fixture.file("out/music/huo.mp3")), std::string(huo.begin(), huo.end()));
    // No ID3 tag in front of the first frame.
    EXPECT_NE(enginetest::readFile(fixture.file("out/bg/default.mp3")).substr(0, 3), "ID3");
}

TEST(GeneratedAssets, TwoGenerationsAreByteIdenticalAndARerunTouchesNothing) {
    Fixture fixture;
    // Both folders come from one manifest and one set of tables, so a difference between them can
    // come only from the generation itself. Folder b later serves as the reference for the
    // repaired folder a.
    fixture.generate(fixture.file("a"));
    fixture.generate(fixture.file("b"));
    std::vector<std::string> files = assetgen::listFilesBelow(fixture.file("a"));
    // Must hold before the loop, which reads b by the paths found in a.
    ASSERT_EQ(files, assetgen::listFilesBelow(fixture.file("b")));
    for (const std::string& path : files) {
        EXPECT_EQ(enginetest::readFile(fixture.file("a/" + path)), enginetest::readFile(fixture.file("b/" + path)))
            << path;
    }
    // Age every file, damage one and remove another: a rerun rewrites only those two.
    for (const std::string& path : files) {
        std::string full = fixture.file("a/" + path);
        // The first entry is the access time and the second the modification time. The fixed old
        // value works as a mark: a file that still has it after the rerun was not written again.
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, full.c_str(), times, 0), 0);
    }
    // Comes after the ageing loop, as music/du.mp3 has to exist there. The write gives logo.png a
    // new time by itself, so for this file it is the content check below that proves the repair.
    enginetest::writeFile(fixture.file("a/logo.png"), "damaged");
    remove(fixture.file("a/music/du.mp3").c_str());
    assetgen::Stats stats = fixture.generate(fixture.file("a"));
    // The ten intact files are compared and left alone, so only the damaged and the missing one
    // count.
    EXPECT_EQ(stats.changed, 2);
    EXPECT_EQ(assetgen::listFilesBelow(fixture.file("a")), files);  // and no temporary left behind
    for (const std::string& path : files) {
        std::string full = fixture.file("a/" + path);
        EXPECT_EQ(enginetest::readFile(full), enginetest::readFile(fixture.file("b/" + path))) << path;
        struct stat info;
        ASSERT_EQ(stat(full.c_str(), &info), 0);
        bool rewritten = path == "logo.png" || path == "music/du.mp3";
        // Compares two truth values, so it fails both when an intact file was rewritten and when
        // one of the two others still has the old time.
        EXPECT_EQ(info.st_mtim.tv_sec == 1000000000, !rewritten) << path;
    }
}

// The chunk types of a PNG file in order ("" when it is not one).
std::vector<std::string> pngChunks(const std::string& bytes) {
    std::vector<std::string> out;
    // A file shorter than the 8 signature bytes compares as different too, so it also gives an
    // empty list.
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return out;
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // The length is stored with its highest byte first. Widening to size_t before the shift
        // keeps a first byte of 0x80 or more from overflowing int.
        size_t length = (size_t(p[0]) << 24) | (size_t(p[1]) << 16) | (size_t(p[2]) << 8) | size_t(p[3]);
        std::string type = bytes.substr(at + 4, 4);
        // Image data may be split over several IDAT chunks. A run of one type is entered once, so
        // the list does not depend on how the data was split.
        if (out.empty() || out.back() != type) out.push_back(type);
        // A chunk is 4 bytes of length, 4 of type, the data and a 4 byte checksum. The 13 data
        // bytes of IHDR lead from offset 8 to 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return out;
}

TEST(GeneratedAssets, PngFilesCarryNoTimeTextOrGammaChunk) {
    Fixture fixture;
    fixture.generate(fixture.file("out"));
    for (const char* path : {"ui/one.png", "heads.png", "logo.png", "edge.png", "spin/loading.png"}) {
        std::vector<std::string> chunks = pngChunks(enginetest::readFile(fixture.file(std::string("out/") + path)));
        // IHDR, IDAT and IEND are the least a PNG can have. The assertion also keeps front() and
        // back() from being called on an empty list.
        ASSERT_GE(chunks.size(), 3u) << path;
        EXPECT_EQ(chunks.front(), "IHDR") << path;
        EXPECT_EQ(chunks.back(), "IEND") << path;
        for (const std::string& chunk : chunks) {
            // A list of what is allowed, so an unexpected chunk fails whatever its type. A time
            // chunk, for example, would make two generations differ.
            EXPECT_TRUE(chunk == "IHDR" || chunk == "PLTE" || chunk == "tRNS" || chunk == "IDAT" || chunk == "IEND")
                << path << ": " << chunk;
        }
    }
}

TEST(GeneratedAssets, ASheetThatDoesNotFitWritesNothing) {
    // The image is valid and stands before the sheet, so a generator that wrote files as it went
    // would leave first.png behind. A frame of 2048 x 2048 already takes up the whole texture
    // limit, so two cannot share one sheet.
    Fixture fixture("image first.png role=plate\nsheet big.plist\n  frame a{n}.png 2048x2048 n = 1..2 role=plate\n");
    assetgen::DataSources data(fixture.tables());
    assetgen::Manifest manifest;
    assetgen::Error error;
    // The manifest itself is valid: the failure has to come from placing the frames.
    // Fixture::generate is not used here because it expects success.
    ASSERT_TRUE(assetgen::readManifestFiles({fixture.manifest()}, data, &manifest, &error)) << error.text();
    mkdir(fixture.file("out").c_str(), 0755);
    assetgen::Stats stats;
    std::string message;
    EXPECT_FALSE(assetgen::generateAssets(manifest, fixture.file("out"), &stats, &message));
    EXPECT_EQ(message, "sheet big.plist does not fit 2048x2048");
    EXPECT_TRUE(assetgen::listFilesBelow(fixture.file("out")).empty());
}

// ---- The tool ---------------------------------------------------------------------------------

TEST(GenGameAssetsTool, PrintsItsFiguresAndRecordsThePaths) {
    Fixture fixture;
    // The paths are relative and resolve inside the fixture's folder. Neither out nor lists exists
    // beforehand, so the tool has to make both.
    enginetest::ToolRun run = enginetest::runTool(
        TOOL_GEN_GAME_ASSETS, {"out", "--tables", "data/config", "--record", "lists/assets.list", "m.txt"},
        fixture.dir(), fixture.dir().path());
    ASSERT_EQ(run.status, 0) << run.err;
    // regex_match compares the whole output, so an extra line fails. Size and time are matched as
    // plain digits, since the time varies; the size is checked exactly further down.
    EXPECT_TRUE(std::regex_match(run.out, std::regex("assets: 2 sheets 7 frames 4 images 4 sounds 0 armatures, "
                                                     "[0-9]+ bytes, "
                                                     "[0-9]+ ms\n")))
        << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(enginetest::readFile(fixture.file("lists/assets.list")),
              "back/bg_017.jpg\nbg/default.mp3\nedge.png\nfx/a.mp3\nheads.plist\nheads.png\nlogo.png\n"
              "music/du.mp3\nmusic/huo.mp3\nspin/loading.png\nui/one.plist\nui/one.png\n");
    // The bytes figure is the bundle's size.
    uint64_t total = 0;
    for (const std::string& path : assetgen::listFilesBelow(fixture.file("out"))) {
        total += enginetest::readFile(fixture.file("out/" + path)).size();
    }
    // The comma and space in front matter: without them a total of 234 would also be found inside
    // 1234.
    EXPECT_NE(run.out.find(", " + std::to_string(total) + " bytes,"), std::string::npos) << run.out;

    // No manifest at all: nothing to do, an empty list.
    run = enginetest::runTool(TOOL_GEN_GAME_ASSETS, {"none", "--tables", "data/config", "--record", "empty.list"},
                              fixture.dir(), fixture.dir().path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The 55 characters end right after the word armatures. What follows contains the run time,
    // which differs from run to run.
    EXPECT_EQ(run.out.substr(0, 55), "assets: 0 sheets 0 frames 0 images 0 sounds 0 armatures");
    EXPECT_EQ(enginetest::readFile(fixture.file("empty.list")), "");
}

TEST(GenGameAssetsTool, ExitCodesForManifestErrorsAndUsage) {
    Fixture fixture("image a.png role=plate\nimage ../b.png role=plate\n");
    // A null err means that just the exit code and the empty standard output are checked. Status 1
    // stands for input or output that failed, status 2 for a wrong command line.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {{"out", "--tables", "data/config", "m.txt"}, 1, "m.txt:2: unsafe name \"../b.png\"\n"},
        {{"out", "--tables", "data/config", "missing.txt"}, 1, nullptr},
        {{}, 2, "usage: gen_game_assets OUT_DIR --tables DIR [--record FILE] MANIFEST...\n"},
        {{"out", "m.txt"}, 2, nullptr},
        {{"out", "--tables"}, 2, nullptr},
        {{"out", "--tables", "data/config", "--bogus", "m.txt"}, 2, nullptr},
        {{"out", "--tables", "data/config", "--record"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        enginetest::ToolRun run = enginetest::runTool(TOOL_GEN_GAME_ASSETS, c.args, fixture.dir(), fixture.dir().path());
        // Joins the arguments so that a failure message shows which call it belongs to.
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(run.status, c.status) << line << run.err;
        if (c.err != nullptr) {
            EXPECT_EQ(run.err, c.err) << line;
        }
        EXPECT_EQ(run.out, "") << line;
    }
    // Nothing was written by the failed runs: the unsafe name stops the run before any write.
    EXPECT_TRUE(assetgen::listFilesBelow(fixture.file("out")).empty());

    // An output folder that cannot be made.
    enginetest::writeFile(fixture.file("m.txt"), "image a.png role=plate\n");
    // A plain file in the place of a parent folder makes creating afile/out fail whatever the
    // user's rights. The manifest is valid by now, so the status 1 comes from the folder.
    enginetest::writeFile(fixture.file("afile"), "x");
    enginetest::ToolRun run = enginetest::runTool(TOOL_GEN_GAME_ASSETS, {"afile/out", "--tables", "data/config", "m.txt"},
                                                  fixture.dir(), fixture.dir().path());
    EXPECT_EQ(run.status, 1);
    // The message names the path below the fixture's folder and not the relative argument as it
    // was given.
    EXPECT_EQ(run.err, "gen_game_assets: cannot create " + fixture.file("afile/out") + "\n");
}

}  // namespace
