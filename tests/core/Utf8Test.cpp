/*
 * Checks strict conversion from UTF-8 and the helpers that measure, search and trim UTF-16 text.
 * utf8ToUtf16 runs over a table of named byte sequences, while ConvertUTF8toWide, which takes a
 * unit width and a cursor to advance, is called directly. Both leave their outputs untouched on
 * failure: the length in the first, the cursor in the second. A buffer returned by utf8ToUtf16
 * belongs to the caller, so the tests hold it in a unique_ptr.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Utf8.h"

using engine::Utf16Unit;

namespace {

// name becomes part of the test name, so it must be unique and use only letters, digits and
// underscores. units leaves out the closing 0 and is not read for invalid rows.
struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::vector<Utf16Unit> units;
};

// gtest prints a failing parameter through this operator, which it finds because it stands in the
// same namespace as the type.
std::ostream& operator<<(std::ostream& os, const Utf8Case& c) { return os << c.name; }

class Utf8ToUtf16 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, ConvertsStrictly) {
    const Utf8Case& c = GetParam();
    // -7 can never be a length, so an untouched value differs from a written one, even from the 0
    // of empty text.
    int length = -7;
    std::unique_ptr<Utf16Unit[]> out(engine::utf8ToUtf16(c.bytes.c_str(), &length));
    if (!c.valid) {
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(length, -7) << "the out length is not written on failure";
        return;
    }
    ASSERT_NE(out, nullptr);
    // This has to be an ASSERT: the read at index units.size() below stays inside the buffer only
    // if the length matches.
    ASSERT_EQ(length, static_cast<int>(c.units.size()));
    EXPECT_EQ(engine::utf16ToVector(out.get()), c.units);
    EXPECT_EQ(out[c.units.size()], 0) << "the buffer ends with a 0 unit";
}

// Worked example: F0 9F 98 80 is U+1F600. Less 0x10000 that leaves 0xF600, whose upper ten bits
// 0x3D and lower ten bits 0x200 give the pair 0xD83D, 0xDE00. The invalid rows include longer
// forms than needed (C0 80 for 0), an encoded surrogate (ED A0 80 for 0xD800), a value above
// 0x10FFFF (F4 90 80 80) and sequences that end early.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToUtf16,
    ::testing::Values(
        Utf8Case{"ascii", "abc", true, {97, 98, 99}},
        Utf8Case{"empty", "", true, {}},
        Utf8Case{"three_byte_cjk", "\xE4\xB8\xAD", true, {0x4E2D}},
        Utf8Case{"four_byte_emoji", "\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
        Utf8Case{"two_byte", "\xC3\xA9x", true, {0xE9, 'x'}},
        Utf8Case{"lowest_three_byte", "\xE0\xA0\x80", true, {0x800}},
        Utf8Case{"last_before_surrogates", "\xED\x9F\xBF", true, {0xD7FF}},
        Utf8Case{"highest_code_point", "\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}},
        Utf8Case{"last_of_the_basic_plane", "\xEF\xBF\xBF", true, {0xFFFF}},
        Utf8Case{"first_above_the_basic_plane", "\xF0\x90\x80\x80", true, {0xD800, 0xDC00}},
        Utf8Case{"overlong_nul", "\xC0\x80", false, {}},
        Utf8Case{"overlong_c1", "\xC1\xBF", false, {}},
        Utf8Case{"overlong_three_byte", "\xE0\x9F\xBF", false, {}},
        Utf8Case{"overlong_four_byte", "\xF0\x8F\xBF\xBF", false, {}},
        Utf8Case{"surrogate", "\xED\xA0\x80", false, {}},
        Utf8Case{"above_max", "\xF4\x90\x80\x80", false, {}},
        Utf8Case{"f5_lead", "\xF5\x80\x80\x80", false, {}},
        Utf8Case{"five_byte_form", "\xF8\x88\x80\x80\x80", false, {}},
        Utf8Case{"lone_continuation", "a\x80", false, {}},
        Utf8Case{"bad_continuation", "\xE4\x41\xAD", false, {}},
        Utf8Case{"truncated_at_end", "ab\xE4", false, {}},
        Utf8Case{"truncated_four_byte", "\xF0\x9F\x98", false, {}},
        Utf8Case{"ff_byte", "\xFF", false, {}}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(Utf8ToUtf16Misc, NullTextGivesNull) {
    int length = -7;
    EXPECT_EQ(engine::utf8ToUtf16(nullptr, &length), nullptr);
    EXPECT_EQ(length, -7);
}

TEST(Utf8ToUtf16Misc, EmptyTextGivesOneZeroUnit) {
    std::unique_ptr<Utf16Unit[]> out(engine::utf8ToUtf16(""));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out[0], 0);
}

TEST(ConvertUTF8toWide, WidthsOneAndFour) {
    const std::string source = "a\xC3\xA9\xF0\x9F\x98\x80";
    const unsigned char* error = nullptr;

    // One unit per source byte is enough room at each width, because no code point yields more
    // units than it has bytes. Here 7 bytes hold three code points of 1, 2 and 4 bytes.
    std::vector<char> bytes(source.size());
    char* cursor = bytes.data();
    ASSERT_TRUE(engine::ConvertUTF8toWide(1, source, cursor, error));
    EXPECT_EQ(std::string(bytes.data(), cursor), source);

    std::vector<char32_t> wide(source.size());
    cursor = reinterpret_cast<char*>(wide.data());
    ASSERT_TRUE(engine::ConvertUTF8toWide(4, source, cursor, error));
    // The cursor counts bytes whatever the width, so three units of four bytes move it by 12.
    ASSERT_EQ(cursor, reinterpret_cast<char*>(wide.data() + 3));
    EXPECT_EQ(wide[0], U'a');
    EXPECT_EQ(wide[1], char32_t{0xE9});
    EXPECT_EQ(wide[2], char32_t{0x1F600});
}

TEST(ConvertUTF8toWide, ReportsTheOffendingSequence) {
    const std::string source = "ok\xED\xA0\x80tail";
    std::vector<char16_t> out(source.size());
    char* const start = reinterpret_cast<char*>(out.data());
    char* cursor = start;
    const unsigned char* error = nullptr;
    EXPECT_FALSE(engine::ConvertUTF8toWide(2, source, cursor, error));
    // The error points at the first byte of the bad sequence, offset 2 after "ok", and not at the
    // A0 byte that makes it a surrogate.
    EXPECT_EQ(error, reinterpret_cast<const unsigned char*>(source.data()) + 2);
    EXPECT_EQ(cursor, start) << "the cursor moves only on success";

    // Reset so that the pointer from the previous call cannot satisfy the last check. Width 3
    // fails although the text is valid, and an error position is set even then.
    error = nullptr;
    EXPECT_FALSE(engine::ConvertUTF8toWide(3, "a", cursor, error));
    EXPECT_NE(error, nullptr);
}

TEST(Utf16Helpers, LengthAndVector) {
    // Both helpers stop at the first 0, so the 'z' behind it does not count.
    const Utf16Unit text[] = {'a', 0x4E2D, 'b', 0, 'z', 0};
    EXPECT_EQ(engine::utf16Length(text), 3);
    EXPECT_EQ(engine::utf16ToVector(text), (std::vector<Utf16Unit>{'a', 0x4E2D, 'b'}));
    EXPECT_EQ(engine::utf16Length(nullptr), 0);
    EXPECT_TRUE(engine::utf16ToVector(nullptr).empty());
}

TEST(Utf16Helpers, FindLastNotChar) {
    // The result is an index, or -1 if the text is empty or holds nothing but the unit. Index 0 is
    // a real match, as in the third case.
    struct Case {
        std::vector<Utf16Unit> text;
        Utf16Unit unit;
        int expected;
    } cases[] = {
        {{}, ' ', -1},
        {{' ', ' '}, ' ', -1},
        {{'a', ' ', ' '}, ' ', 0},
        {{' ', 'a', 'b'}, ' ', 2},
        {{'x', 'y', 'x'}, 'x', 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::utf16FindLastNotChar(c.text, c.unit), c.expected);
    }
}

TEST(Utf16Helpers, UnicodeSpaceSet) {
    const std::vector<Utf16Unit> spaces = {9,    10,   11,   12,   13,   32,   133,  160,
                                           5760, 8192, 8197, 8202, 8232, 8233, 8239, 8287,
                                           12288};
    for (Utf16Unit u : spaces) EXPECT_TRUE(engine::isUnicodeSpace(u)) << u;
    // Direct neighbours of accepted values, such as 8191 and 8203 around the run from 8192 to
    // 8202, catch a range that is one too wide.
    const std::vector<Utf16Unit> others = {0,    8,    14,   31,   33,   'a',  134,  159,
                                           161,  5759, 5761, 8191, 8203, 8231, 8234, 8238,
                                           8240, 8286, 8288, 12287, 12289, 0xFEFF};
    for (Utf16Unit u : others) EXPECT_FALSE(engine::isUnicodeSpace(u)) << u;
}

TEST(Utf16Helpers, TrimTrailingSpaces) {
    struct Case {
        std::vector<Utf16Unit> text;
        std::vector<Utf16Unit> expected;
    } cases[] = {
        {{'a', 'b', ' ', 160, 12288}, {'a', 'b'}},
        {{' ', ' ', ' '}, {}},
        {{}, {}},
        {{' ', 'a', 'b'}, {' ', 'a', 'b'}},
        {{'a', ' ', 'b', '\n'}, {'a', ' ', 'b'}},
    };
    // Trimming changes the vector in place, hence the non-const reference. Units 160 and 12288 are
    // removed too, so more than ASCII spaces count, while spaces before or inside the text stay.
    for (Case& c : cases) {
        engine::utf16TrimTrailingSpaces(c.text);
        EXPECT_EQ(c.text, c.expected);
    }
}

}  // namespace
