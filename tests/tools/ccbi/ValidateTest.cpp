// The validating pass against the decoder: far from the end of the data it reads property
// lists without a check per item, and every property it finds odd there (a long code, a type
// or index out of range) it must report exactly as the decoder's checked reads do.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "extensions/CCBReader/format/Decoder.h"
#include "tests/tools/ccbi/Fixtures.h"
#include "tools/ccbi/Writer.h"

namespace {

using namespace ccbi;
using ccbitest::prop;

std::vector<uint8_t> bytesOf(const File& file) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(write(file, bytes, error)) << error;
    return bytes;
}

size_t countNodes(const Node& n) {
    size_t count = 1;
    for (const Node& c : n.children) count += countNodes(c);
    return count;
}

struct Outcome {
    bool ok;
    ErrorKind kind;
    size_t offset;
};

// Decodes and validates `bytes`; both must give the same answer, which is returned.
Outcome agree(const std::vector<uint8_t>& bytes) {
    File file;
    Error decoded;
    const bool decodedOk = decode(bytes.data(), bytes.size(), file, decoded);
    std::vector<NodeExtent> extents;
    Error validated;
    const bool validatedOk = validate(bytes.data(), bytes.size(), extents, validated);
    EXPECT_EQ(validatedOk, decodedOk);
    EXPECT_EQ(validated.kind, decoded.kind) << errorKindName(validated.kind) << " / " << errorKindName(decoded.kind);
    EXPECT_EQ(validated.offset, decoded.offset);
    if (decodedOk && validatedOk) {
        EXPECT_EQ(extents.size(), countNodes(file.root));
        // The root's extent ends where the decoder stopped reading: every property was skipped
        // by exactly its length.
        std::vector<NodeExtent> again;
        Error unused;
        EXPECT_TRUE(validate(bytes.data(), extents[0].end, again, unused)) << "the root record alone";
    }
    return {decodedOk, decoded.kind, decoded.offset};
}

// A screen of `children` rows with ten properties each, so that most properties lie far from
// the end of the data.
Node wideRoot(int children) {
    Node root;
    root.cls = "CCLayer";
    for (int i = 0; i < children; ++i) {
        Node c;
        c.cls = i % 2 ? "CCNode" : "CCSprite";
        c.props = {prop("position", kPosition, FloatPairUnit{12.5f + i, 3.25f, 0}),
                   prop("contentSize", kSize, FloatPairUnit{40, 30.5f, 1}),
                   prop("anchorPoint", kPoint, FloatPair{0.5f, 0.25f}),
                   prop("scale", kScaleLock, FloatPairUnit{1, 1.125f, 0}),
                   prop("rotation", kDegrees, FloatValue{static_cast<float>(i * 15)}),
                   prop("tag", kInteger, IntValue{-1000000 * i}),
                   prop("visible", kCheck, BoolValue{true}),
                   prop("color", kColor3, Color3{1, 2, 3}),
                   prop("displayFrame", kSpriteFrame, StringPair{"sheet.plist", "frame.png"}),
                   prop("blendFunc", kBlendFunc, UIntPair{770, 771})};
        root.children.push_back(c);
    }
    return root;
}

TEST(CcbiValidate, OddPropertiesFarFromTheEndAreReportedLikeTheDecoderDoes) {
    // The odd property is the fourth of the second row, hundreds of bytes before the end.
    // Raw values: a whole-number float (type byte 4) whose code has 33 zeros, or exactly 32
    // (the longest an integer may have), and a text of index 300.
    const std::vector<uint8_t> zeros33 = {4, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0};
    std::vector<uint8_t> zeros32 = {4};
    std::vector<uint8_t> text300;
    {
        BitWriter w;
        w.putUInt(0xFFFFFFFFu);
        zeros32.insert(zeros32.end(), w.bytes().begin(), w.bytes().end());
        BitWriter t;
        t.putUInt(300);
        text300 = t.bytes();
    }
    struct Case {
        const char* name;
        std::function<void(Property&)> change;
        size_t cacheSize;  // the string cache padded to this many entries (0: as written)
        bool ok;
        ErrorKind kind;
    };
    const std::vector<Case> cases = {
        {"nothing odd", [](Property&) {}, 0, true, ErrorKind::kNone},
        {"type 28", [](Property& p) { p.rawType = 28; p.rawValue.emplace(); }, 0, false, ErrorKind::kPropertyType},
        {"type 99", [](Property& p) { p.rawType = 99; p.platform = 2; p.rawValue.emplace(); }, 0, false, ErrorKind::kPropertyType},
        {"type 2^32 - 1", [](Property& p) { p.rawType = 0xFFFFFFFFu; p.rawValue.emplace(); }, 0, false, ErrorKind::kPropertyType},
        {"float code of 33 zeros",
         [&](Property& p) { p.type = kDegrees; p.rawValue = zeros33; }, 0, false, ErrorKind::kBadInteger},
        {"float code of 32 zeros", [&](Property& p) { p.type = kDegrees; p.rawValue = zeros32; }, 0, true,
         ErrorKind::kNone},
        {"name index = cache size", [](Property& p) { p.rawNameIndex = 300; }, 300, false, ErrorKind::kStringIndex},
        {"name index far above the cache", [](Property& p) { p.rawNameIndex = 0x7FFFFFFF; }, 300, false,
         ErrorKind::kStringIndex},
        {"name index with a long code, in the cache", [](Property& p) { p.rawNameIndex = 299; }, 300, true,
         ErrorKind::kNone},
        {"name index 255 (nine-bit code), in the cache", [](Property& p) { p.rawNameIndex = 255; }, 300, true,
         ErrorKind::kNone},
        {"name index 100 (two-byte code), in the cache", [](Property& p) { p.rawNameIndex = 100; }, 300, true,
         ErrorKind::kNone},
        {"name index 400 (three-byte code), in a cache of 1100", [](Property& p) { p.rawNameIndex = 400; }, 1100,
         true, ErrorKind::kNone},
        {"name index 1099 (the longest code of a cache of 1100)", [](Property& p) { p.rawNameIndex = 1099; }, 1100,
         true, ErrorKind::kNone},
        {"name index = cache size = 1100", [](Property& p) { p.rawNameIndex = 1100; }, 1100, false,
         ErrorKind::kStringIndex},
        {"name index = cache size = 2^5 - 2", [](Property& p) { p.rawNameIndex = 30; }, 30, false,
         ErrorKind::kStringIndex},
        {"text index = cache size",
         [&](Property& p) { p.type = kText; p.rawValue = text300; }, 300, false,
         ErrorKind::kStringIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File f;
        f.root = wideRoot(12);
        c.change(f.root.children[1].props[3]);
        if (c.cacheSize != 0) {
            // Every name the file uses first, then fillers up to the size asked for.
            std::vector<std::string> cache = {"CCLayer", "CCSprite", "CCNode", "position", "contentSize",
                                              "anchorPoint", "scale", "rotation", "tag", "visible", "color",
                                              "displayFrame", "sheet.plist", "frame.png", "blendFunc"};
            while (cache.size() < c.cacheSize) cache.push_back("filler" + std::to_string(cache.size()));
            f.stringCache = cache;
        }
        const std::vector<uint8_t> bytes = bytesOf(f);
        ASSERT_GT(bytes.size(), 600u);
        const Outcome outcome = agree(bytes);
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.kind, c.kind) << errorKindName(outcome.kind);
        if (!c.ok) {
            EXPECT_GT(bytes.size() - outcome.offset, 300u) << "the fault lies far from the end";
        }
    }
}

// Record heads far from the end are read without a check per item: member kinds of every
// code length, a timeline (read through the cursor), deferred files with a controller, and
// every byte of each head replaced by values that change a code's length or make it odd.
TEST(CcbiValidate, RecordHeadsFarFromTheEndAgreeWithTheDecoder) {
    const uint32_t kinds[] = {0, 1, 2, 3, 14, 15, 300, 0x7FFFFFFF};
    for (const bool deferred : {false, true}) {
        for (const uint32_t kind : kinds) {
            SCOPED_TRACE(std::string(deferred ? "deferred, " : "") + "member kind " + std::to_string(kind));
            File f;
            f.deferred = deferred;
            f.root = wideRoot(8);
            for (size_t i = 0; i < f.root.children.size(); ++i) {
                Node& c = f.root.children[i];
                c.memberKind = i % 2 ? kind : 0;
                if (c.memberKind != 0) c.member = "row" + std::to_string(i);
                if (deferred) c.controller = "Controller";
            }
            Timeline t;
            AnimatedProperty moved;
            moved.name = "rotation";
            moved.type = kDegrees;
            Keyframe k;
            k.value = FloatValue{1};
            moved.keyframes.push_back(k);
            t.properties.push_back(moved);
            f.root.children[3].timelines.push_back(t);
            const std::vector<uint8_t> bytes = bytesOf(f);
            ASSERT_TRUE(agree(bytes).ok);

            std::vector<NodeExtent> extents;
            Error error;
            ASSERT_TRUE(validate(bytes.data(), bytes.size(), extents, error));
            const uint8_t values[] = {0x00, 0x01, 0x02, 0x10, 0x80, 0xFF};
            for (size_t e = 1; e < extents.size() && e < 5; ++e) {
                for (size_t at = extents[e].start; at < extents[e].start + 6; ++at) {
                    for (const uint8_t v : values) {
                        std::vector<uint8_t> mutated = bytes;
                        mutated[at] = v;
                        agree(mutated);
                        if (::testing::Test::HasFailure()) return;
                    }
                }
            }
        }
    }
}

// Twelve copies of `bytes`, each with one to three random bytes at or after `from` flipped in
// one bit or replaced, must each get the same answer from validation and the decoder; false
// once one did not.
bool mutationsAgree(const std::vector<uint8_t>& bytes, size_t from, std::mt19937& random) {
    for (int m = 0; m < 12; ++m) {
        std::vector<uint8_t> mutated = bytes;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < changes; ++k) {
            const size_t at = from + random() % (mutated.size() - from);
            if (random() % 2) {
                mutated[at] ^= static_cast<uint8_t>(1u << (random() % 8));
            } else {
                mutated[at] = static_cast<uint8_t>(random());
            }
        }
        agree(mutated);
        if (::testing::Test::HasFailure()) return false;
    }
    return true;
}

TEST(CcbiValidate, AgreesWithTheDecoderOnSeededFilesAndTheirMutations) {
    std::mt19937 random(20261214);
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        File f = ccbitest::randomFile(seed);
        // A wide tail after the random root keeps its properties far from the end.
        Node tail = wideRoot(3);
        f.root.children.insert(f.root.children.begin(), tail);
        const std::vector<uint8_t> bytes = bytesOf(f);
        ASSERT_TRUE(agree(bytes).ok);
        if (!mutationsAgree(bytes, 0, random)) return;
    }
}

// The same seeded files with their strings scattered over a cache of 1100 entries, so that
// property names take codes of one, two and three bytes (and longer ones, read through the
// checked path), next to type codes of one and two bytes.
TEST(CcbiValidate, AgreesWithTheDecoderWithNamesScatteredOverALargeCache) {
    std::mt19937 random(20261215);
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        File f = ccbitest::randomFile(seed);
        f.root.children.insert(f.root.children.begin(), wideRoot(3));
        File decoded;
        Error error;
        std::vector<CacheEntry> written;
        const std::vector<uint8_t> plain = bytesOf(f);
        ASSERT_TRUE(decode(plain.data(), plain.size(), decoded, error, &written));
        std::vector<std::string> cache;
        for (size_t i = 0; i < 1100; ++i) cache.push_back("filler" + std::to_string(i));
        for (size_t i = 0; i < written.size(); ++i) {
            // A distinct slot for each string; the fillers it replaces are never referred to.
            size_t at = random() % cache.size();
            while (cache[at].rfind("filler", 0) != 0) at = (at + 1) % cache.size();
            cache[at] = written[i].text;
        }
        f.stringCache = cache;
        const std::vector<uint8_t> bytes = bytesOf(f);
        ASSERT_TRUE(agree(bytes).ok);
        // Mostly past the cache's text, where the records and their property heads lie.
        if (!mutationsAgree(bytes, bytes.size() - plain.size(), random)) return;
    }
}

}  // namespace
