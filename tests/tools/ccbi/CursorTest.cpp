// The stream primitives over hand-made bytes: the golden vectors, the edge cases of the
// coding, and the cursor's failure behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "extensions/CCBReader/format/Cursor.h"
#include "tests/tools/ccbi/Fixtures.h"
#include "tools/ccbi/Writer.h"

namespace {

using ccbi::Cursor;
using ccbi::ErrorKind;
using ccbitest::hex;

uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

TEST(CcbiCursor, ReadsTheGoldenIntegers) {
    const struct {
        const char* bytes;
        bool isSigned;
        int64_t value;
    } cases[] = {
        {"01", false, 0},
        {"02", false, 1},
        {"06", false, 2},
        {"0C", false, 5},
        {"00 BE 04", false, 1000},
        {"00 00 00 00 01 00 00 00 00", false, 0xFFFFFFFFll},
        {"00 00 00 00 01 00 00 00 00", true, std::numeric_limits<int32_t>::min()},
        {"02", true, -1},
        {"06", true, 1},
        {"04", true, -2},
        {"14", true, 2},
        {"00 00 00 80 FF FF FF 7F", true, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<uint8_t> bytes = hex(c.bytes);
        Cursor cursor(bytes.data(), bytes.size());
        const int64_t got = c.isSigned ? int64_t{cursor.readSInt()} : int64_t{cursor.readUInt()};
        EXPECT_TRUE(cursor.ok());
        EXPECT_EQ(got, c.value);
        EXPECT_EQ(cursor.offset(), bytes.size()) << "an integer ends on a byte boundary";
    }
}

TEST(CcbiCursor, ReadsTheGoldenFloatsAndEveryTypeByte) {
    const struct {
        const char* bytes;
        float value;
    } cases[] = {
        {"04 50 01", 10.0f},
        {"04 0C", -3.0f},
        {"04 00 14 10", 640.0f},
        {"05 CD CC CC 3D", 0.1f},
        {"05 00 00 80 4B", 16777216.0f},
        {"01", 1.0f},
        {"05 00 00 80 3F", 1.0f},
        {"00", 0.0f},
        {"02", -1.0f},
        {"03", 0.5f},
        // Any type byte from 5 on is followed by four little-endian bytes.
        {"06 00 00 20 41", 10.0f},
        {"FF 00 00 C0 BF", -1.5f},
        {"05 00 00 00 80", -0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<uint8_t> bytes = hex(c.bytes);
        Cursor cursor(bytes.data(), bytes.size());
        EXPECT_EQ(floatBits(cursor.readFloat()), floatBits(c.value));
        EXPECT_TRUE(cursor.ok());
        EXPECT_EQ(cursor.offset(), bytes.size());
    }
}

// Integers and floats decode the same whether or not a whole word of bytes follows them (the
// cursor takes codes from a word when it can), for every length of code.
TEST(CcbiCursor, ReadsTheSameWithAndWithoutBytesAfterTheItem) {
    std::vector<uint32_t> values = {0, 1, 2, 5, 1000, 0x12345, 0x7FFFFFFEu, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu};
    // One value per code length, with alternating bits so a reversed or shifted tail shows.
    for (int bits = 1; bits <= 32; ++bits) {
        values.push_back(static_cast<uint32_t>(((uint64_t{1} << (bits - 1)) | (uint64_t{0x55555555} >> (33 - bits))) - 1));
    }
    const float floats[] = {0.0f, 1.0f, -1.0f, 0.5f, 640.0f, -3.0f, 0.1f, -1.5f};
    for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0xA5}}) {
        for (size_t after = 0; after <= 9; ++after) {
            for (const uint32_t v : values) {
                SCOPED_TRACE(testing::Message() << "value " << v << ", " << after << " bytes after, fill " << int(fill));
                ccbi::BitWriter w;
                w.putUInt(v);
                w.putSInt(static_cast<int32_t>(v));
                const size_t size = w.bytes().size();
                std::vector<uint8_t> bytes = w.bytes();
                bytes.resize(size + after, fill);
                Cursor c(bytes.data(), bytes.size());
                EXPECT_EQ(c.readUInt(), v);
                EXPECT_EQ(c.readSInt(), static_cast<int32_t>(v));
                EXPECT_TRUE(c.ok());
                EXPECT_EQ(c.offset(), size);
            }
            for (const float f : floats) {
                SCOPED_TRACE(testing::Message() << "float " << f << ", " << after << " bytes after");
                ccbi::BitWriter w;
                w.putFloat(f);
                w.putFloatAs(5, f);
                const size_t size = w.bytes().size();
                std::vector<uint8_t> bytes = w.bytes();
                bytes.resize(size + after, fill);
                Cursor c(bytes.data(), bytes.size());
                EXPECT_EQ(floatBits(c.readFloat()), floatBits(f));
                EXPECT_EQ(floatBits(c.readFloat()), floatBits(f));
                EXPECT_TRUE(c.ok());
                EXPECT_EQ(c.offset(), size);
            }
        }
    }
}

TEST(CcbiCursor, KeepsTheCodingAsTheEditorWroteIt) {
    // Bits are taken from the least significant end: 0x06 is the bits 0, 1, 1.
    std::vector<uint8_t> bytes = hex("06 06");
    Cursor a(bytes.data(), bytes.size());
    EXPECT_EQ(a.readUInt(), 2u);
    EXPECT_EQ(a.readSInt(), 1);

    // 32 leading zeros and further bits set: the value is cut to 32 bits.
    bytes = hex("00 00 00 00 03 00 00 00 00");
    Cursor b(bytes.data(), bytes.size());
    EXPECT_EQ(b.readUInt(), 0x7FFFFFFFu) << "2^32 + 2^31 - 1 without its top bit";
    EXPECT_TRUE(b.ok());
    EXPECT_EQ(b.offset(), 9u);

    // A bool is any byte that is not 0.
    bytes = hex("02 00 FF");
    Cursor c(bytes.data(), bytes.size());
    EXPECT_TRUE(c.readBool());
    EXPECT_FALSE(c.readBool());
    EXPECT_TRUE(c.readBool());

    // UTF-8 lengths are big-endian; the text ends at its first NUL.
    bytes = hex("00 05 61 62 00 63 64 01 00");
    bytes.resize(9 + 256, 'x');
    bytes[7] = 0x01;
    bytes[8] = 0x00;
    Cursor d(bytes.data(), bytes.size());
    EXPECT_EQ(d.readUTF8(), "ab");
    EXPECT_EQ(d.offset(), 7u);
    EXPECT_EQ(d.readUTF8().size(), 256u) << "0x0100 is 256 bytes";
    EXPECT_TRUE(d.ok());
}

TEST(CcbiCursor, FailsOnceWithTheKindAndTheOffsetOfTheItem) {
    const struct {
        const char* bytes;
        int skip;  // bytes read with readByte first
        int what;  // 0 uint, 1 float, 2 utf8, 3 count
        ErrorKind kind;
        size_t offset;
    } cases[] = {
        {"", 0, 0, ErrorKind::kTruncated, 0},
        {"AA 00 00", 1, 0, ErrorKind::kTruncated, 1},              // zeros run to the end
        {"AA 00 00 00 00 00", 1, 0, ErrorKind::kBadInteger, 1},    // 33 zero bits
        {"AA 00 00 00 00 01 00 00", 1, 0, ErrorKind::kTruncated, 1},  // tail missing
        {"AA 05 00 00", 1, 1, ErrorKind::kTruncated, 1},           // float bytes missing
        {"AA 04 00", 1, 1, ErrorKind::kTruncated, 1},              // type 4 integer missing
        {"AA 04 00 00 00 00", 1, 1, ErrorKind::kTruncated, 1},     // ... with a full float's bytes
        {"AA 04 00 00 00 00 00", 1, 1, ErrorKind::kBadInteger, 2},  // its integer is the item
        {"AA 00", 1, 2, ErrorKind::kTruncated, 1},                 // length cut
        {"AA 00 03 61 62", 1, 2, ErrorKind::kTruncated, 1},        // text cut
        {"AA 06 00", 1, 3, ErrorKind::kCount, 1},                  // count 2, one byte left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<uint8_t> bytes = hex(c.bytes);
        Cursor cursor(bytes.data(), bytes.size());
        for (int i = 0; i < c.skip; ++i) cursor.readByte();
        switch (c.what) {
            case 0: EXPECT_EQ(cursor.readUInt(), 0u); break;
            case 1: EXPECT_EQ(cursor.readFloat(), 0.0f); break;
            case 2: EXPECT_EQ(cursor.readUTF8(), ""); break;
            default: EXPECT_EQ(cursor.readCount(), 0u); break;
        }
        EXPECT_FALSE(cursor.ok());
        EXPECT_EQ(cursor.error().kind, c.kind);
        EXPECT_EQ(cursor.error().offset, c.offset);
        // Every later read fails and the first failure stays.
        EXPECT_EQ(cursor.readByte(), 0);
        cursor.fail(ErrorKind::kDepth, 99);
        EXPECT_EQ(cursor.error().kind, c.kind);
    }
    // A count equal to the bytes left is allowed.
    const std::vector<uint8_t> bytes = hex("06 00 00");
    Cursor cursor(bytes.data(), bytes.size());
    EXPECT_EQ(cursor.readCount(), 2u);
    EXPECT_TRUE(cursor.ok());
}

TEST(CcbiCursor, PeeksATypeANameIndexAndAByteAsThreeReadsGiveThem) {
    // Pairs (a, b) of integers written with a byte after them, then filler; the peek answers
    // only when the three lie in the next eight bytes with codes of at most eight zeros.
    const struct {
        uint32_t a, b;
        size_t filler;  // bytes after the three
        bool answers;
    } cases[] = {
        {0, 0, 8, true},     {27, 13, 8, true},   {1, 254, 8, true},  // 1 + 2 + 1 bytes
        {255, 255, 8, true},  // eight zeros each: 3 + 3 + 1 bytes
        {511, 3, 8, false},  {3, 511, 8, false},  // nine zeros
        {200, 100, 3, true},  // exactly eight bytes left
        {3, 3, 5, true},     {3, 3, 4, false},    {0, 0, 0, false},  // fewer than eight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b) + ", filler " + std::to_string(c.filler));
        ccbi::BitWriter w;
        w.putByte(0xAB);  // the items start after a byte already read
        w.putUInt(c.a);
        w.putUInt(c.b);
        w.putByte(0x9C);
        for (size_t i = 0; i < c.filler; ++i) w.putByte(0xFF);
        const std::vector<uint8_t>& bytes = w.bytes();
        Cursor cursor(bytes.data(), bytes.size());
        cursor.readByte();
        uint32_t a = 7, b = 7;
        uint8_t byte = 7;
        const size_t length = cursor.peekUIntUIntByte(a, b, byte);
        EXPECT_EQ(cursor.offset(), 1u) << "a peek does not move";
        Cursor reads(bytes.data(), bytes.size());
        reads.readByte();
        const uint32_t readA = reads.readUInt();
        const uint32_t readB = reads.readUInt();
        const uint8_t readByte = reads.readByte();
        ASSERT_TRUE(reads.ok());
        ASSERT_EQ(readA, c.a);
        ASSERT_EQ(readB, c.b);
        if (!c.answers) {
            EXPECT_EQ(length, 0u);
            EXPECT_EQ(a, 7u);
            continue;
        }
        EXPECT_EQ(length, reads.offset() - 1);
        EXPECT_EQ(a, readA);
        EXPECT_EQ(b, readB);
        EXPECT_EQ(byte, readByte);
        cursor.skip(length);
        EXPECT_EQ(cursor.offset(), reads.offset());
    }
    // After a failure nothing is peeked.
    const std::vector<uint8_t> bytes = hex("00 00 00 00 00 01 01 01 01 01 01 01 01 01 01 01");
    Cursor failed(bytes.data(), bytes.size());
    failed.readUInt();
    ASSERT_FALSE(failed.ok());
    uint32_t a, b;
    uint8_t byte;
    EXPECT_EQ(failed.peekUIntUIntByte(a, b, byte), 0u);
    // Skipping past the end fails as truncated at the position skipped from.
    Cursor shortSkip(bytes.data(), bytes.size());
    shortSkip.readByte();
    shortSkip.skip(bytes.size());
    EXPECT_EQ(shortSkip.error().kind, ErrorKind::kTruncated);
    EXPECT_EQ(shortSkip.error().offset, 1u);
}

}  // namespace
