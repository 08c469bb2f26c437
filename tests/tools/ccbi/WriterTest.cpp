// The writer: the golden vectors and files, decode(write(D)) == D over seeded documents, the
// malformed files that only a writer can make, and what it refuses to write.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "extensions/CCBReader/format/Decoder.h"
#include "tests/tools/ccbi/Fixtures.h"
#include "tools/ccbi/Writer.h"

namespace {

using namespace ccbi;
using ccbitest::hex;
using ccbitest::toHex;

// Checks the bit layout at its edges. The integer vectors follow from gamma codes filled from each
// byte's lowest bit up: as many zeros as the number has bits after its top one, then the number,
// top bit first. putUInt shifts by one so that zero has a code: 5 becomes 6, binary 110, sent as 0
// 0 1 1 0, which is 0x0C. putSInt maps 1 to 3, -1 to 2, 2 to 5 and -2 to 4, so the lowest int32
// lands on 2^32 and needs 65 bits, hence nine bytes.
TEST(CcbiBitWriter, WritesTheGoldenVectors) {
    const struct {
        const char* expected;
        // A plain function pointer, so the lambdas in the table must not capture; they reach the
        // writer through the parameter.
        void (*put)(BitWriter&);
    } cases[] = {
        {"01", [](BitWriter& w) { w.putUInt(0); }},
        {"02", [](BitWriter& w) { w.putUInt(1); }},
        {"06", [](BitWriter& w) { w.putUInt(2); }},
        {"0C", [](BitWriter& w) { w.putUInt(5); }},
        {"00 BE 04", [](BitWriter& w) { w.putUInt(1000); }},
        {"00 00 00 00 01 00 00 00 00", [](BitWriter& w) { w.putUInt(0xFFFFFFFFu); }},
        {"00 00 00 00 01 00 00 00 00", [](BitWriter& w) { w.putSInt(std::numeric_limits<int32_t>::min()); }},
        {"02", [](BitWriter& w) { w.putSInt(-1); }},
        {"06", [](BitWriter& w) { w.putSInt(1); }},
        {"04", [](BitWriter& w) { w.putSInt(-2); }},
        {"14", [](BitWriter& w) { w.putSInt(2); }},
        {"00 00 00 80 FF FF FF 7F", [](BitWriter& w) { w.putSInt(std::numeric_limits<int32_t>::max()); }},
        {"04 50 01", [](BitWriter& w) { w.putFloat(10.0f); }},
        {"04 0C", [](BitWriter& w) { w.putFloat(-3.0f); }},
        {"04 00 14 10", [](BitWriter& w) { w.putFloat(640.0f); }},
        {"05 CD CC CC 3D", [](BitWriter& w) { w.putFloat(0.1f); }},
        {"05 00 00 80 4B", [](BitWriter& w) { w.putFloat(16777216.0f); }},
        {"01", [](BitWriter& w) { w.putFloat(1.0f); }},
        {"05 00 00 80 3F", [](BitWriter& w) { w.putFloatAs(5, 1.0f); }},
        {"00 02 03", [](BitWriter& w) { w.putFloat(0.0f), w.putFloat(-1.0f), w.putFloat(0.5f); }},
        {"05 00 00 00 80", [](BitWriter& w) { w.putFloat(-0.0f); }},
        {"05 00 00 C0 7F", [](BitWriter& w) { w.putFloat(std::numeric_limits<float>::quiet_NaN()); }},
        {"04 00 00 00 FF FF FF 01", [](BitWriter& w) { w.putFloat(16777215.0f); }},
        {"00 01 61", [](BitWriter& w) { w.putUTF8("a"); }},
        {"1C", [](BitWriter& w) { w.putGamma(7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // A fresh writer for each case, so the first bit lands at bit 0 of the first byte and no
        // earlier case shifts the expected bytes.
        BitWriter w;
        c.put(w);
        EXPECT_EQ(toHex(w.bytes()), c.expected);
    }
}

TEST(CcbiWriter, WritesTheGoldenFilesByteForByte) {
    for (const auto& golden : ccbitest::goldenFiles()) {
        SCOPED_TRACE(golden.name);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(write(golden.document(), bytes, error)) << error;
        // The golden text is parsed and printed again, so both sides share one spelling and a
        // failure shows readable hex, not two byte vectors.
        EXPECT_EQ(toHex(bytes), toHex(hex(golden.hex)));
    }
}

TEST(CcbiWriter, DecodeOfWriteGivesTheDocumentBack) {
    // One bit per property type met on a decoded root: type 3 sets bit 3, which is 8.
    size_t types = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        const File file = ccbitest::randomFile(seed);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(write(file, bytes, error)) << error;
        File back;
        Error decodeError;
        ASSERT_TRUE(decode(bytes.data(), bytes.size(), back, decodeError))
            << errorKindName(decodeError.kind) << " at " << decodeError.offset;
        // Compares whole documents, so a field that the writer drops or the decoder misplaces
        // shows up here even though both calls succeeded.
        EXPECT_TRUE(back == file);
        std::vector<NodeExtent> extents;
        EXPECT_TRUE(validate(bytes.data(), bytes.size(), extents, decodeError));
        // The first extent has to reach the last byte, so validate leaves no tail unaccounted for.
        EXPECT_EQ(extents.front().end, bytes.size());
        for (const Property& p : back.root.props) types |= size_t{1} << p.type;
    }
    // Types 0 to 27 fill the low 28 bits, 0x0FFFFFFF. If a change to randomFile stops producing
    // one of them on a root, this fails rather than letting the round trip quietly cover less.
    EXPECT_EQ(types, (size_t{1} << 28) - 1) << "the seeds reach every property type on a root";
}

// A file of a node chain `depth` deep, or of one root with `children` children.
std::vector<uint8_t> nested(int depth, int children) {
    File file;
    file.root.cls = "CCNode";
    // Follows the newest node down. The pointer stays valid because each step grows the children
    // of the node it points at, not the vector that holds that node.
    Node* at = &file.root;
    // Starts at 1 because the root is already the first level: depth 1 adds nothing, depth 256
    // adds 255 nodes.
    for (int i = 1; i < depth; ++i) {
        at->children.emplace_back();
        at = &at->children.back();
        at->cls = "CCNode";
    }
    // The writer refuses these limits itself, so the bytes are put together around it.
    File leaf;
    leaf.root.cls = "CCNode";
    std::vector<uint8_t> bytes;
    std::string error;
    // The children argument counts on this path alone; a chain past the limit ignores it.
    if (depth <= kMaxNodeDepth) {
        // These hang on the root, which counts as a node itself, so nested(1, 99999) holds 100 000
        // nodes.
        for (int i = 0; i < children; ++i) {
            file.root.children.emplace_back();
            file.root.children.back().cls = "CCNode";
        }
        write(file, bytes, error);
        return bytes;
    }
    // Deeper than the writer goes: a chain of headers of "CCNode, no member, no timelines,
    // no properties, one child", then a leaf.
    write(leaf, bytes, error);
    // Cuts off the leaf's own record, the last six bytes, and keeps what comes before it,
    // including the string cache that the hand-made records refer to for their class.
    bytes.resize(bytes.size() - 6);
    for (int i = 1; i < depth; ++i) {
        // 0x01 is putUInt(0) and 0x02 is putUInt(1), so the closing 0x02 promises one child. Each
        // value fills a whole byte, which is why records can be appended without shifting bits.
        for (uint8_t b : {0x01, 0x01, 0x01, 0x01, 0x01, 0x02}) bytes.push_back(b);
    }
    // The same record with a child count of zero ends the chain. With depth - 1 headers before it,
    // depth 257 gives 256 headers and this leaf.
    for (int i = 0; i < 6; ++i) bytes.push_back(0x01);
    return bytes;
}

TEST(CcbiWriter, MakesTheMalformedFilesTheDecoderRefuses) {
    // Children beyond the limits: the count lies, the records are real.
    File wide;
    wide.root.cls = "CCNode";
    // Puts 100000 in the stream as the root's child count while root.children stays empty, so the
    // writer's own node limit is not reached and write succeeds.
    wide.root.lieChildCount = 100000;
    std::vector<uint8_t> many;
    std::string error;
    ASSERT_TRUE(write(wide, many, error));
    // The root's child count is the last thing written, so records appended here are read as its
    // children. With the root they make 100 001 nodes.
    for (int i = 0; i < 100000; ++i) {
        for (int k = 0; k < 6; ++k) many.push_back(0x01);
    }
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        ErrorKind kind;
    } cases[] = {
        {"256 levels", nested(256, 0), ErrorKind::kNone},
        {"257 levels", nested(257, 0), ErrorKind::kDepth},
        {"100 000 nodes", nested(1, 99999), ErrorKind::kNone},
        {"100 001 nodes", many, ErrorKind::kNodeCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        Error e;
        // kNone marks the cases that sit exactly on a limit and must decode; the others go one
        // past it.
        EXPECT_EQ(decode(c.bytes.data(), c.bytes.size(), file, e), c.kind == ErrorKind::kNone);
        EXPECT_EQ(e.kind, c.kind) << errorKindName(e.kind);
        std::vector<NodeExtent> extents;
        Error v;
        validate(c.bytes.data(), c.bytes.size(), extents, v);
        // validate has to agree with decode on both kind and place, for accepted files as well as
        // refused ones.
        EXPECT_EQ(v.kind, e.kind);
        EXPECT_EQ(v.offset, e.offset);
    }
    // The offset names the record that broke the limit.
    const std::vector<uint8_t> deep = nested(257, 0);
    File file;
    Error e;
    decode(deep.data(), deep.size(), file, e);
    // The leaf is the 257th level and fills the last six bytes, so its record starts at size - 6.
    EXPECT_EQ(e.offset, deep.size() - 6);
}

// A file that touches every kind of record: channels, timelines of several types, all 28
// property types, extra properties and children.
File richFile() {
    File f = ccbitest::goldenFiles()[2].document();
    f.sequences[0].sounds.push_back({0.25f, "b.wav", 0.5f, -1.0f, 0.1f});
    Node child;
    child.cls = "CCSprite";
    child.memberKind = kTargetRoot;
    child.member = "m_s";
    // Gives each type a value of the layout that propertyLayout names for it; a mismatched pair
    // would make write refuse the document.
    for (uint32_t type = 0; type <= kLastPropType; ++type) {
        child.props.push_back(ccbitest::prop("p" + std::to_string(type), type, makeValue(propertyLayout(type))));
    }
    Timeline t;
    AnimatedProperty frame;
    frame.name = "displayFrame";
    frame.type = kSpriteFrame;
    frame.keyframes.push_back({0.0f, 0, 0.0f, StringPair{"s.plist", "f.png"}});
    t.properties.push_back(frame);
    child.timelines.push_back(t);
    child.extraProps.push_back(ccbitest::prop("x", kFloat, FloatValue{3.5f}));
    f.root.children.push_back(child);
    return f;
}

TEST(CcbiWriter, EveryPrefixOfARichFileFailsWithoutReadingPastIt) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(write(richFile(), bytes, error)) << error;
    // Guards the loop below: a document that shrank to a few bytes would pass while testing
    // little.
    ASSERT_GT(bytes.size(), 200u);
    // Runs from the empty file to one byte short; the full length is left out because it decodes.
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        // A copy of exactly n bytes, so ASan sees any read past it.
        const std::vector<uint8_t> prefix = truncateBytes(bytes, n);
        File file;
        Error e;
        ASSERT_FALSE(decode(prefix.data(), prefix.size(), file, e));
        // A cut inside an item is "truncated"; a cut that leaves a count more items than
        // bytes is reported at that count, which comes first in the stream.
        EXPECT_TRUE(e.kind == ErrorKind::kTruncated || e.kind == ErrorKind::kCount) << errorKindName(e.kind);
        // An offset equal to n is allowed, since reading can fail right at the end of the data.
        EXPECT_LE(e.offset, n);
        std::vector<NodeExtent> extents;
        Error v;
        validate(prefix.data(), prefix.size(), extents, v);
        EXPECT_EQ(v.kind, e.kind);
        EXPECT_EQ(v.offset, e.offset);
    }
}

TEST(CcbiWriter, EscapeHatchesWriteWhatTheCanonicalFormNeverDoes) {
    // An explicit cache with an unused and a duplicate entry and a NUL inside; type 5 floats
    // for 1.0 and 10; a raw property whose bytes are a float of type byte 6.
    File f;
    // The length 5 is needed: built from the literal alone, the string would stop at the NUL and
    // hold just "ab".
    f.stringCache = std::vector<std::string>{"unused", std::string("ab\0cd", 5), "n", "n"};
    f.root.cls = std::string("ab\0cd", 5);
    Property raw = ccbitest::prop("n", kFloat, FloatValue{});
    // 00 00 20 41 is 10.0f with its low byte first. putFloat would write 10 as 04 50 01, so the
    // type byte 6 can get into the file only through rawValue.
    raw.rawValue = std::vector<uint8_t>{0x06, 0x00, 0x00, 0x20, 0x41};
    f.root.props.push_back(raw);
    Property forced = ccbitest::prop("n", kFloatVar, FloatPair{});
    // Two floats, 1.0 and 10.0, each as type byte 5 and four raw bytes, where putFloat would pick
    // 01 and 04 50 01.
    forced.rawValue = std::vector<uint8_t>{0x05, 0x00, 0x00, 0x80, 0x3F, 0x05, 0x00, 0x00, 0x20, 0x41};
    f.root.props.push_back(forced);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(write(f, bytes, error)) << error;
    File back;
    Error e;
    ASSERT_TRUE(decode(bytes.data(), bytes.size(), back, e));
    // The cache entry holds five bytes, but the decoded name ends at the NUL.
    EXPECT_EQ(back.root.cls, "ab");
    ASSERT_EQ(back.root.props.size(), 2u);
    EXPECT_TRUE(back.root.props[0].value == Value(FloatValue{10.0f}));
    EXPECT_TRUE(back.root.props[1].value == Value(FloatPair{1.0f, 10.0f}));
    // Bit flips and truncation work on copies.
    EXPECT_EQ(flipBit(bytes, 0)[0], bytes[0] ^ 1);
    EXPECT_EQ(truncateBytes(bytes, 3).size(), 3u);
}

TEST(CcbiWriter, RefusesWhatTheStreamCannotCarry) {
    // The control: this plain document must write, so the refusals below come from what each case
    // changes and not from the common base.
    auto base = [] {
        File f;
        f.root.cls = "CCNode";
        return f;
    };
    const struct {
        const char* name;
        File (*make)();
    } cases[] = {
        {"version 6", [] { File f; f.root.cls = "CCNode"; f.version = 6; return f; }},
        {"long string", [] { File f; f.root.cls = std::string(65536, 'a'); return f; }},
        {"NUL in a string", [] { File f; f.root.cls = std::string("a\0b", 3); return f; }},
        {"type 28", [] {
             // 27 is the last property type, so 28 is the first number past the range.
             File f;
             f.root.cls = "CCNode";
             f.root.props.push_back(ccbitest::prop("x", 28, NoValue{}));
             return f;
         }},
        {"value of the wrong layout", [] {
             File f;
             f.root.cls = "CCNode";
             f.root.props.push_back(ccbitest::prop("x", kFloat, IntValue{1}));
             return f;
         }},
        {"channels below version 5", [] {
             // The third golden document carries channels, so lowering its version is enough to
             // make it unwritable.
             File f = ccbitest::goldenFiles()[2].document();
             f.version = 4;
             return f;
         }},
        {"controller without deferred binding", [] {
             File f;
             f.root.cls = "CCNode";
             f.root.controller = "C";
             return f;
         }},
        {"option on a linear easing", [] {
             File f = ccbitest::goldenFiles()[2].document();
             f.root.timelines[0].properties[0].keyframes[0].opt = 1.0f;
             return f;
         }},
        {"keyframe value of the wrong layout", [] {
             File f = ccbitest::goldenFiles()[2].document();
             f.root.timelines[0].properties[0].type = 99;
             return f;
         }},
        {"257 levels", [] {
             // The root and 256 descendants, one level past the 256 that the writer accepts.
             File f;
             f.root.cls = "CCNode";
             Node* at = &f.root;
             for (int i = 1; i < 257; ++i) {
                 at->children.emplace_back();
                 at = &at->children.back();
                 at->cls = "CCNode";
             }
             return f;
         }},
        {"100 001 nodes", [] {
             // 100 000 children and the root, one node past the limit.
             File f;
             f.root.cls = "CCNode";
             f.root.children.resize(100000);
             return f;
         }},
    };
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(write(base(), bytes, error));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The control write left bytes behind. Emptying the vector first makes the last check
        // below mean that a refused write hands back no partial output.
        bytes.clear();
        error.clear();
        EXPECT_FALSE(write(c.make(), bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace
