/*
 * Checks the URL text helpers as plain string functions, with no network: escaping and unescaping,
 * building a query, and masking a URL. Tables pair each input with its expected result, and a
 * round trip ties the encoder to the decoder.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/network/HttpUtil.h"

using engine::extension::buildQuery;
using engine::extension::percentDecode;
using engine::extension::percentEncode;
using engine::extension::redactedUrl;

// Encoding works on bytes, not characters: the two UTF-8 bytes C3 A9 give two escapes.
TEST(HttpUtil, PercentEncodeKeepsOnlyUnreservedBytes) {
    struct Row {
        std::string in, out;
    } rows[] = {
        {"a b", "a%20b"},
        {"\xC3\xA9", "%C3%A9"},
        {"-._~", "-._~"},
        {"AZaz09", "AZaz09"},
        {"/?&=+#%", "%2F%3F%26%3D%2B%23%25"},
        {"", ""},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& row : rows) EXPECT_EQ(percentEncode(row.in), row.out) << row.in;
}

TEST(HttpUtil, PercentDecodeRefusesMalformedEscapes) {
    struct Row {
        std::string in;
        bool ok;
        std::string out;
    } rows[] = {
        {"a%20b", true, "a b"},
        {"%c3%a9", true, "\xC3\xA9"},
        {"%C3%A9", true, "\xC3\xA9"},
        {"a+b", true, "a+b"},
        {"", true, ""},
        {"%00", true, std::string("\0", 1)},
        {"%G1", false, ""},
        {"%4", false, ""},
        {"%", false, ""},
        {"ab%", false, ""},
        {"%1G", false, ""},
    };
    for (const auto& row : rows) {
        // The preset text shows that a refused decode leaves the output alone, even for "ab%",
        // where good characters come before the broken escape.
        std::string out = "untouched";
        EXPECT_EQ(percentDecode(row.in, out), row.ok) << row.in;
        EXPECT_EQ(out, row.ok ? row.out : "untouched") << row.in;
    }
}

TEST(HttpUtil, RoundTripOverEveryByteAndAcrossPieces) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string out;
    ASSERT_TRUE(percentDecode(percentEncode(all), out));
    EXPECT_EQ(out, all);
    // Longer than one piece of the escaping loop, with escapes across the cut.
    std::string big(3u << 20, ' ');
    // Every group of seven, an x and six blanks, encodes to 1 + 6 * 3 = 19 bytes, so escapes fall
    // at shifting offsets from any power-of-two cut.
    for (size_t i = 0; i < big.size(); i += 7) big[i] = 'x';
    std::string encoded = percentEncode(big);
    ASSERT_TRUE(percentDecode(encoded, out));
    EXPECT_EQ(out, big);
}

TEST(HttpUtil, BuildQueryKeepsOrderAndEncodes) {
    EXPECT_EQ(buildQuery({{"z", "1"}, {"a", "x y"}, {"name&", "=v"}}), "z=1&a=x%20y&name%26=%3Dv");
    EXPECT_EQ(buildQuery({}), "");
}

// Masking runs from the first = to the next &, so k=v=w becomes k=***. A name without a value
// stays, and user info becomes a single ***. Input that cannot be parsed gives a fixed text, so
// none of it is repeated.
TEST(HttpUtil, RedactedUrlHidesValuesAndUserInfo) {
    struct Row {
        std::string in, out;
    } rows[] = {
        {"http://127.0.0.1:8099/hello", "http://127.0.0.1:8099/hello"},
        {"http://example.com/login?user=bob&pass=secret", "http://example.com/login?user=***&pass=***"},
        {"https://u:p@example.com/a?x=1&flag", "https://***@example.com/a?x=***&flag"},
        {"http://example.com/a?k=v=w", "http://example.com/a?k=***"},
        {"not a url", "(invalid URL)"},
        {"", "(invalid URL)"},
        {std::string("http://a/\0b", 11), "(invalid URL)"},
    };
    for (const auto& row : rows) EXPECT_EQ(redactedUrl(row.in), row.out) << row.in;
}
