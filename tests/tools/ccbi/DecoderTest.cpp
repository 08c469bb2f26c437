// Whole-file decoding: the golden files, the limits of the decoder over hand-made bytes, and
// the validate-only pass agreeing with it.
#include <gtest/gtest.h>

#include "extensions/CCBReader/format/Decoder.h"
#include "tests/tools/ccbi/Fixtures.h"

namespace {

using namespace ccbi;
using ccbitest::hex;

// Each golden file is checked twice: decode must build a File equal to the expected document, and
// validate must walk the same bytes and end the root exactly at the last one. A failed ASSERT
// leaves the whole test, so the golden files after it are not checked.
TEST(CcbiDecoder, DecodesTheGoldenFilesToTheirDocuments) {
    for (const auto& golden : ccbitest::goldenFiles()) {
        SCOPED_TRACE(golden.name);
        const std::vector<uint8_t> bytes = hex(golden.hex);
        File file;
        Error error;
        ASSERT_TRUE(decode(bytes.data(), bytes.size(), file, error)) << errorKindName(error.kind) << " at " << error.offset;
        EXPECT_TRUE(file == golden.document());

        std::vector<NodeExtent> extents;
        ASSERT_TRUE(validate(bytes.data(), bytes.size(), extents, error));
        // Guards the indexing of extents[0] below.
        ASSERT_FALSE(extents.empty());
        EXPECT_EQ(extents[0].depth, 1);
        EXPECT_EQ(extents[0].end, bytes.size()) << "the root record ends the file";
    }
}

// A parent is listed before its child, and its range covers the child's: the root's 37 to 64 holds
// the child's 58 to 64, so both end at the same offset. The numbers depend on the order and the
// bytes of the golden files.
TEST(CcbiDecoder, ReportsTheNodeExtentsInStreamOrder) {
    // The second golden file: a root at byte 37 with one child record in its last six bytes.
    const std::vector<uint8_t> bytes = hex(ccbitest::goldenFiles()[1].hex);
    std::vector<NodeExtent> extents;
    Error error;
    ASSERT_TRUE(validate(bytes.data(), bytes.size(), extents, error));
    ASSERT_EQ(extents.size(), 2u);
    EXPECT_EQ(extents[0].start, 37u);
    EXPECT_EQ(extents[0].end, 64u);
    EXPECT_EQ(extents[1].start, 58u);
    EXPECT_EQ(extents[1].end, 64u);
    EXPECT_EQ(extents[1].depth, 2);
}

// The 17 bytes before the root node in a version 5 file: magic (4), version 0C (5), one byte,
// string count 02 (1), length 00 06, "CCNode", sequence count 01 (0) and one last integer. A node
// appended to it starts at offset 17, and its only valid string index is 0.
const char* const kMinimalHead = "69 62 63 63 0C 00 02 00 06 43 43 4E 6F 64 65 01 02";

TEST(CcbiDecoder, RefusesFilesBeyondItsLimits) {
    std::vector<uint8_t> tooLarge = hex(ccbitest::goldenFiles()[0].hex);
    // The start is still a golden file, which decodes with extra bytes after it, so only the size
    // can cause the refusal.
    tooLarge.resize(kMaxFileSize + 1);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        ErrorKind kind;
        // Where the refused item starts, not where reading stopped: five one-byte node fields
        // after the 17-byte head put the property type or children count at 22.
        size_t offset;
    } cases[] = {
        {"empty", {}, ErrorKind::kTruncated, 0},
        {"three bytes", hex("69 62 63"), ErrorKind::kTruncated, 0},
        {"magic ibcd", hex("69 62 63 64 0C 00 01"), ErrorKind::kBadMagic, 0},
        {"version 6", hex("69 62 63 63 1C 00 01 01 02 01 01 01 01 01 01"), ErrorKind::kVersion, 4},
        {"version 0xFFFFFFFF", hex("69 62 63 63 00 00 00 00 01 00 00 00 00 00 01 01 02 01 01 01 01 01 01"),
         ErrorKind::kVersion, 4},
        {"33 leading zeros", hex("69 62 63 63 00 00 00 00 00 01 00"), ErrorKind::kBadInteger, 4},
        {"string count 2^31", hex("69 62 63 63 0C 00 00 00 00 80 00 00 00 40 00 06 41"), ErrorKind::kCount, 6},
        {"utf8 past the end", hex("69 62 63 63 0C 00 02 00 09 41"), ErrorKind::kTruncated, 7},
        {"string index = cache size", hex(std::string(kMinimalHead) + " 02 01 01 01 01 01"), ErrorKind::kStringIndex,
         17},
        {"property type 28", hex(std::string(kMinimalHead) + " 01 01 01 02 01 70 01 01 00 01"),
         ErrorKind::kPropertyType, 22},
        {"property type 99, platform 2", hex(std::string(kMinimalHead) + " 01 01 01 02 01 C0 04 01 02 01"),
         ErrorKind::kPropertyType, 22},
        {"children count past the end", hex(std::string(kMinimalHead) + " 01 01 01 01 01 06"), ErrorKind::kCount, 22},
        {"16 MiB + 1 byte", tooLarge, ErrorKind::kTooLarge, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        Error error;
        EXPECT_FALSE(decode(c.bytes.data(), c.bytes.size(), file, error));
        EXPECT_EQ(error.kind, c.kind) << errorKindName(error.kind);
        EXPECT_EQ(error.offset, c.offset);
        std::vector<NodeExtent> extents;
        // A separate Error, so validate has to report the kind and offset itself rather than pass
        // on what decode left.
        Error validated;
        EXPECT_FALSE(validate(c.bytes.data(), c.bytes.size(), extents, validated));
        EXPECT_EQ(validated.kind, c.kind);
        EXPECT_EQ(validated.offset, c.offset);
    }
}

TEST(CcbiDecoder, IgnoresBytesAfterTheRootRecord) {
    std::vector<uint8_t> bytes = hex(ccbitest::goldenFiles()[0].hex);
    bytes.push_back(0x00);  // not even a valid integer
    bytes.push_back(0xFF);
    File file;
    Error error;
    ASSERT_TRUE(decode(bytes.data(), bytes.size(), file, error));
    EXPECT_TRUE(file == ccbitest::goldenFiles()[0].document());
}

// The version byte 14 has two zeros, a one, then the bits 0 and 1: 5 - 1 = 4. Looking for channels
// here would use up bytes of later fields and shift the rest of the read.
TEST(CcbiDecoder, ReadsVersionFourSequencesWithoutChannelsAndKeepsOddValues) {
    // Version 4, one sequence (duration 1, name "CCNode", id 3, chained 0), no channels;
    // a property of platform 2 and a Check byte of 2.
    const std::vector<uint8_t> bytes = hex(
        "69 62 63 63 14 00 02 00 06 43 43 4E 6F 64 65 "
        "02 01 01 04 01 01 "  // sequences: 1; duration 1; name 0; id 3; chained 0; autoPlay 0
        "01 01 01 02 01 "     // node: class 0, member 0, no timelines, 1 regular, 0 extra
        "28 01 02 02 "        // type 9 (Check), name 0, platform 2, value byte 2
        "01");
    File file;
    Error error;
    ASSERT_TRUE(decode(bytes.data(), bytes.size(), file, error)) << errorKindName(error.kind) << " at " << error.offset;
    EXPECT_EQ(file.version, 4u);
    ASSERT_EQ(file.sequences.size(), 1u);
    EXPECT_EQ(file.sequences[0].name, "CCNode");
    EXPECT_EQ(file.sequences[0].id, 3u);
    EXPECT_EQ(file.sequences[0].chained, 0);
    EXPECT_EQ(file.autoPlay, 0);
    ASSERT_EQ(file.root.props.size(), 1u);
    // The platform number is kept as read, while the Check byte 2 below becomes plain true, as any
    // byte but 0 does.
    EXPECT_EQ(file.root.props[0].platform, 2);
    EXPECT_TRUE(file.root.props[0].value == Value(BoolValue{true}));
}

}  // namespace
