/*
 * Runs base64Decode and base64DecodedCapacity over a table of inputs and a few direct calls. Each
 * table row passes through one parameterised test, which takes ownership of the buffer handed back
 * through the out parameter and then checks length and bytes. Together the rows fix the rules for
 * padding, skipped bytes and incomplete groups. The capacity tests check the buffer size by
 * itself, up to lengths that could not be decoded in practice.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/support/Base64.h"

namespace {

// A row with ok false expects length 0 and a null buffer. A row with ok true and empty bytes also
// expects length 0, but with a buffer, so the pointer is what tells failure from an empty result.
struct DecodeCase {
    const char* name;
    std::string input;
    bool ok;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }

class Base64Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, Decodes) {
    const DecodeCase& c = GetParam();
    // Starting from a non-null value makes the null check on failed rows meaningful, because the
    // decoder itself must have stored the null.
    unsigned char* raw = reinterpret_cast<unsigned char*>(&raw);  // must be overwritten
    const size_t length = engine::base64Decode(
        reinterpret_cast<const unsigned char*>(c.input.data()), c.input.size(), &raw);
    // Ownership is taken before the checks, so the early return and a failing ASSERT still free
    // the buffer with delete[].
    std::unique_ptr<unsigned char[]> out(raw);
    if (!c.ok) {
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(out, nullptr);
        return;
    }
    ASSERT_NE(out, nullptr);
    // Strictly less, because the capacity includes one spare byte: "TWFu" decodes to 3 bytes in a
    // buffer of 4.
    EXPECT_LT(length, engine::base64DecodedCapacity(c.input.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.get()), length), c.bytes);
}

// Without "=", an incomplete last group is dropped: "TWFuTW" still gives "Man". With "=", the
// group is finished, so "TWE=" gives two bytes, while "TWFuT=" fails because one digit carries
// only 6 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, Base64Decode,
    ::testing::Values(
        DecodeCase{"four_digits", "TWFu", true, "Man"},
        DecodeCase{"three_digits_one_pad", "TWE=", true, "Ma"},
        DecodeCase{"two_digits_two_pads", "TQ==", true, "M"},
        DecodeCase{"one_digit_three_pads", "T===", false, ""},
        DecodeCase{"five_digits_no_pad", "TWFuT", true, "Man"},
        DecodeCase{"trailing_two_no_pad", "TWFuTW", true, "Man"},
        DecodeCase{"trailing_three_no_pad", "TWFuTWF", true, "Man"},
        DecodeCase{"line_breaks_skipped", "TW\r\nFu\nTWFu", true, "ManMan"},
        DecodeCase{"other_bytes_skipped", "T W-F*u", true, "Man"},
        DecodeCase{"empty", "", true, ""},
        DecodeCase{"only_pad", "=", true, ""},
        DecodeCase{"stops_at_first_pad", "TQ==TWFu", true, "M"},
        DecodeCase{"five_digits_then_pad", "TWFuT=", false, ""},
        DecodeCase{"all_digit_values",
                   "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4"
                   "OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3Bx"
                   "cnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmq"
                   "q6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj"
                   "5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==",
                   true,
                   [] {
                       std::string all;
                       for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
                       return all;
                   }()}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Base64DecodeMisc, EmptyInputGivesOneByteBuffer) {
    unsigned char* out = nullptr;
    EXPECT_EQ(engine::base64Decode(reinterpret_cast<const unsigned char*>(""), 0, &out), 0u);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(engine::base64DecodedCapacity(0), 1u);
    delete[] out;
}

// A null input must still set the out pointer to null, so a caller can delete[] it without
// checking first.
TEST(Base64DecodeMisc, NullArgumentsFail) {
    unsigned char* out = reinterpret_cast<unsigned char*>(&out);
    EXPECT_EQ(engine::base64Decode(nullptr, 4, &out), 0u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(engine::base64Decode(reinterpret_cast<const unsigned char*>("TWFu"), 4, nullptr),
              0u);
}

TEST(Base64DecodeMisc, EmbeddedNulBytesAreSkipped) {
    const unsigned char input[] = {'T', 0, 'W', 'F', 0, 'u'};
    unsigned char* out = nullptr;
    const size_t length = engine::base64Decode(input, sizeof input, &out);
    std::unique_ptr<unsigned char[]> owned(out);
    ASSERT_EQ(length, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), 3), "Man");
}

// The buffer is floor(3n/4)+1 bytes in 64-bit integers.  In single-precision float
// 67,108,868 rounds to 2^26, which gave a 50,331,649-byte buffer for a decode that may write
// 50,331,651 bytes.
TEST(Base64Capacity, IsExactForLargeLengths) {
    // Multiplying by 3 before dividing would wrap for UINT64_MAX. The expected value there is 3 *
    // 2^62. For length 5 it is floor(15/4) + 1 = 4.
    struct Case {
        uint64_t length;
        uint64_t capacity;
    } cases[] = {
        {0, 1},
        {1, 1},
        {2, 2},
        {3, 3},
        {4, 4},
        {5, 4},
        {8, 7},
        {67108868, 50331652},
        {67108867, 50331651},
        {4294967295u, 3221225472u},
        {UINT64_MAX, 13835058055282163712u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::base64DecodedCapacity(c.length), c.capacity) << c.length;
    }
    // 67,108,868 digits without "=" decode to 50,331,651 bytes.
    EXPECT_GT(engine::base64DecodedCapacity(67108868), 50331651u);
}

}  // namespace
