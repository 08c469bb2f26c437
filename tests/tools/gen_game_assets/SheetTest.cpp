// The shelf packer and the sheet property list.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCPlist.h"
#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/Sheet.h"

namespace {

using assetgen::Packing;
using assetgen::Picture;

// Builds packer input from name, width and height; every other Picture field keeps its default.
// The given order is preserved, so callers can pass frames unsorted and check that the packer does
// the sorting.
std::vector<Picture> pictures(const std::vector<std::tuple<std::string, int, int>>& specs) {
    std::vector<Picture> out;
    for (const auto& [name, w, h] : specs) {
        Picture p;
        p.name = name;
        p.width = w;
        p.height = h;
        out.push_back(p);
    }
    return out;
}

bool isPowerOfTwo(int n) {
    // A power of two has a single bit set, so 256 & 255 is 0 while 304 & 303 is not. The n > 0
    // part is needed because 0 & -1 is also 0.
    return n > 0 && (n & (n - 1)) == 0;
}

// Checks rules that hold for any input instead of fixed positions. The seed is fixed, but the
// standard leaves the algorithm of uniform_int_distribution to the library, so the sizes drawn may
// differ between toolchains.
TEST(SheetPacking, RandomFramesStayInsideWithGapsAndNoOverlap) {
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> side(1, 160);
    std::vector<Picture> frames;
    for (int i = 0; i < 200; ++i) {
        Picture p;
        char name[16];
        // Zero padding makes text order equal number order: f002.png sorts before f010.png.
        snprintf(name, sizeof name, "f%03d.png", i);
        p.name = name;
        p.width = side(random);
        p.height = side(random);
        frames.push_back(p);
    }
    Packing packing;
    std::string error;
    ASSERT_TRUE(assetgen::packSheet("random.plist", frames, &packing, &error)) << error;
    EXPECT_TRUE(isPowerOfTwo(packing.width)) << packing.width;
    EXPECT_TRUE(isPowerOfTwo(packing.height)) << packing.height;
    EXPECT_LE(packing.width, 2048);
    EXPECT_LE(packing.height, packing.width);
    // An equal count together with the strictly rising names checked below means no frame is
    // dropped or placed twice.
    ASSERT_EQ(packing.frames.size(), frames.size());
    int bottom = 0;
    for (size_t i = 0; i < packing.frames.size(); ++i) {
        const assetgen::PlacedFrame& a = packing.frames[i];
        if (i > 0) {
            EXPECT_LT(packing.frames[i - 1].picture->name, a.picture->name);
        }
        EXPECT_EQ(a.width, a.picture->width);
        EXPECT_EQ(a.height, a.picture->height);
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, packing.width) << a.picture->name;
        EXPECT_LE(a.y + a.height, packing.height) << a.picture->name;
        bottom = std::max(bottom, a.y + a.height);
        // Starting at i + 1 visits each pair once and never compares a frame with itself.
        for (size_t j = i + 1; j < packing.frames.size(); ++j) {
            const assetgen::PlacedFrame& b = packing.frames[j];
            // Two frames are apart when a gap of at least 2 pixels separates them along one axis;
            // the other axis may then overlap freely. A frame 20 wide at x 0 allows its neighbour
            // from x 22.
            bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x || a.y + a.height + 2 <= b.y ||
                         b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << a.picture->name << " and " << b.picture->name;
        }
    }
    // The height is the packed height rounded up, not more.
    EXPECT_LT(packing.height / 2, bottom);
}

TEST(SheetPacking, TallestFirstThenNameAndTheSmallestWidthThatFits) {
    struct Case {
        std::vector<std::tuple<std::string, int, int>> frames;
        int width;
        int height;
        std::vector<std::string> places;  // "name x,y" in name order
    };
    // In the first case b and c tie at height 30 and go by name, b at 0 and c at 20 + 2 = 22; a,
    // the lowest, follows at 44, and height 30 rounds up to 32. The gap counts between frames but
    // not at the sheet's edge: after a 253-wide frame, x starts at 255 and ends exactly at 256,
    // while after a 254-wide one it would start at 256 and so drops to the next shelf at y = 1 +
    // 2.
    const Case cases[] = {
        {{{"a", 10, 10}, {"c", 20, 30}, {"b", 20, 30}}, 256, 32, {"a 44,0", "b 0,0", "c 22,0"}},
        // Two 100-wide frames a shelf at 256: three frames make two shelves (202 high).
        {{{"p1", 100, 100}, {"p2", 100, 100}, {"p3", 100, 100}}, 256, 256, {"p1 0,0", "p2 102,0", "p3 0,102"}},
        // Six make three shelves (306 > 256), so 512 it is: five on the first shelf.
        {{{"p1", 100, 100}, {"p2", 100, 100}, {"p3", 100, 100}, {"p4", 100, 100}, {"p5", 100, 100}, {"p6", 100, 100}},
         512,
         256,
         {"p1 0,0", "p2 102,0", "p3 204,0", "p4 306,0", "p5 408,0", "p6 0,102"}},
        // A frame wider than 256 needs the next width even alone.
        {{{"wide", 300, 4}}, 512, 4, {"wide 0,0"}},
        {{{"w", 254, 1}, {"x", 1, 1}}, 256, 4, {"w 0,0", "x 0,3"}},
        {{{"w", 253, 1}, {"x", 1, 1}}, 256, 1, {"w 0,0", "x 255,0"}},
        {{{"max", 2048, 2048}}, 2048, 2048, {"max 0,0"}},
    };
    for (const Case& c : cases) {
        std::vector<Picture> frames = pictures(c.frames);
        Packing packing;
        std::string error;
        ASSERT_TRUE(assetgen::packSheet("s.plist", frames, &packing, &error)) << error;
        // The first place serves as the label of a failing case, so every case needs at least one
        // place.
        EXPECT_EQ(packing.width, c.width) << c.places[0];
        EXPECT_EQ(packing.height, c.height) << c.places[0];
        std::vector<std::string> places;
        for (const auto& f : packing.frames) {
            places.push_back(f.picture->name + " " + std::to_string(f.x) + "," + std::to_string(f.y));
        }
        EXPECT_EQ(places, c.places);
    }
}

TEST(SheetPacking, ASheetBeyond2048IsAnErrorNamingIt) {
    // Each set fails because of the gap or by a pixel or so: two 1024 squares need 1024 + 2 + 1024
    // = 2050 in either direction, and the stacked pair needs 1024 + 2 + 1023 = 2049.
    for (const auto& specs : std::vector<std::vector<std::tuple<std::string, int, int>>>{
             {{"a", 2048, 2048}, {"b", 1, 1}},
             {{"a", 1024, 1024}, {"b", 1024, 1024}},
             {{"a", 2048, 1023}, {"b", 2048, 1024}},
         }) {
        std::vector<Picture> frames = pictures(specs);
        Packing packing;
        std::string error;
        EXPECT_FALSE(assetgen::packSheet("image/big.plist", frames, &packing, &error));
        EXPECT_EQ(error, "sheet image/big.plist does not fit 2048x2048");
    }
    // One pixel less than the last failing set: 1024 + 2 + 1022 is exactly 2048, which must still
    // be accepted.
    std::vector<Picture> fits = pictures({{"a", 2048, 1022}, {"b", 2048, 1024}});
    Packing packing;
    std::string error;
    EXPECT_TRUE(assetgen::packSheet("fits.plist", fits, &packing, &error)) << error;
}

std::string leaf(engine::CCDictionary* dict, const std::string& key) {
    auto* value = dynamic_cast<engine::CCString*>(dict->objectForKey(key));
    return value == nullptr ? "<none>" : value->getCString();
}

// Writes a packing as property list text, parses it with the engine's own reader and compares the
// result with the packing, so writer and reader must agree on keys, order and number format.
TEST(SheetPlist, ReadsBackAsThePackersRectanglesInNameOrder) {
    enginetest::ensurePool();
    // Input order, placing order and name order all differ here, and one name holds a space. The
    // tallest go first, bg_1.png at x 0 and m.png at 122, then z_last.png at 131 and "a b.png" at
    // 163, yet the list must start with "a b.png".
    std::vector<Picture> frames =
        pictures({{"z_last.png", 30, 12}, {"bg_1.png", 120, 40}, {"m.png", 7, 40}, {"a b.png", 5, 5}});
    Packing packing;
    std::string error;
    ASSERT_TRUE(assetgen::packSheet("x.plist", frames, &packing, &error));
    std::string text = assetgen::sheetPlist(packing, "x.png");
    engine::CCObject* root = engine::plist::read(text.data(), text.size(), &error);
    ASSERT_NE(root, nullptr) << error;
    auto* dict = dynamic_cast<engine::CCDictionary*>(root);
    ASSERT_NE(dict, nullptr);
    auto* rootKeys = dict->allKeys();
    ASSERT_EQ(rootKeys->count(), 2u);
    EXPECT_STREQ(static_cast<engine::CCString*>(rootKeys->objectAtIndex(0))->getCString(), "frames");
    auto* framesDict = dynamic_cast<engine::CCDictionary*>(dict->objectForKey("frames"));
    auto* metadata = dynamic_cast<engine::CCDictionary*>(dict->objectForKey("metadata"));
    ASSERT_NE(framesDict, nullptr);
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(leaf(metadata, "format"), "2");
    EXPECT_EQ(leaf(metadata, "textureFileName"), "x.png");
    EXPECT_EQ(leaf(metadata, "size"), "{" + std::to_string(packing.width) + "," + std::to_string(packing.height) + "}");
    auto* keys = framesDict->allKeys();
    ASSERT_EQ(keys->count(), packing.frames.size());
    for (size_t i = 0; i < packing.frames.size(); ++i) {
        const assetgen::PlacedFrame& f = packing.frames[i];
        // Compares by index, so this also requires allKeys to return the keys in the order of
        // packing.frames.
        EXPECT_STREQ(static_cast<engine::CCString*>(keys->objectAtIndex(static_cast<unsigned>(i)))->getCString(),
                     f.picture->name.c_str());
        auto* entry = dynamic_cast<engine::CCDictionary*>(framesDict->objectForKey(f.picture->name));
        ASSERT_NE(entry, nullptr) << f.picture->name;
        int x, y, w, h;
        // The four integers have no initial value; stopping unless all four were converted keeps
        // the checks below from reading them unset.
        ASSERT_EQ(sscanf(leaf(entry, "frame").c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
        EXPECT_EQ(x, f.x) << f.picture->name;
        EXPECT_EQ(y, f.y) << f.picture->name;
        EXPECT_EQ(w, f.width) << f.picture->name;
        EXPECT_EQ(h, f.height) << f.picture->name;
        // Frames are stored untrimmed and unrotated: no offset, and a source rectangle that covers
        // the whole source size. For m.png that is {{0,0},{7,40}} and {7,40}.
        EXPECT_EQ(leaf(entry, "offset"), "{0,0}");
        EXPECT_EQ(leaf(entry, "rotated"), "0");
        EXPECT_EQ(leaf(entry, "sourceColorRect"), "{{0,0},{" + std::to_string(w) + "," + std::to_string(h) + "}}");
        EXPECT_EQ(leaf(entry, "sourceSize"), "{" + std::to_string(w) + "," + std::to_string(h) + "}");
    }
    // Comes after the last lookup because dict is the same object as root under another type.
    root->release();
}

}  // namespace
