// MD5 against the RFC 1321 test suite, split input against one shot, and the finish rules.
#include <gtest/gtest.h>

#include <string>

#include "Classes/MD5.h"

namespace {

// Checks the digest through both ways in, md5Hex and the MD5 object. The 62-byte row leaves no
// room for the padding in its 64-byte block, and the 80-byte row fills more than one. Later tests
// feed the input in pieces and call finish twice.
TEST(MD5Test, TheRfcSuite) {
    const struct {
        std::string input;
        const char* digest;
    } rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(md5Hex(row.input), row.digest) << row.input;
        EXPECT_EQ(MD5(row.input).toHex(), row.digest) << row.input;
    }
}

TEST(MD5Test, EverySplitOfTwoHundredBytesEqualsOneShot) {
    std::string input;
    // Gives 11, 48, 85 and so on; 37 is odd, so the 200 bytes all differ and a lost or swapped one
    // changes the digest.
    for (int i = 0; i < 200; ++i) input.push_back(static_cast<char>((i * 37 + 11) & 0xff));
    const std::string whole = md5Hex(input);
    for (size_t first = 0; first <= input.size(); ++first) {
        // The cuts make pieces [0, first), [first, second) and the rest, empty ones included,
        // around the block edges at 64, 128 and 192.
        for (size_t second = first; second <= input.size(); second += 7) {
            MD5 digest;
            digest.update(input.data(), first);
            // The middle piece goes in as unsigned char, so both forms of update feed one digest.
            digest.update(reinterpret_cast<const unsigned char*>(input.data()) + first, second - first);
            digest.update(input.data() + second, input.size() - second);
            digest.finish();
            ASSERT_EQ(digest.toHex(), whole) << first << " " << second;
        }
    }
}

TEST(MD5Test, HexIsEmptyBeforeFinishAndFinishIsIdempotent) {
    MD5 digest;
    digest.update("abc", 3);
    EXPECT_EQ(digest.toHex(), "");
    digest.finish();
    const std::string once = digest.toHex();
    // A second finish must not pad and hash again.
    digest.finish();
    EXPECT_EQ(digest.toHex(), once);
    digest.update("more", 4);
    EXPECT_EQ(digest.toHex(), once) << "input after the finish changes nothing";
    EXPECT_EQ(once, "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
