/*
 * Checks CCString: numbers and booleans read from text, comparison, copying, and printf-style
 * formatting. Zero bytes need care throughout: a string built from std::string may contain them,
 * and they count for length and isEqual, while copy and createWithData cut at the first one.
 * Strings made with new are owned through RefPtr. Those from the create functions are autoreleased
 * and stay valid until the fixture drains the pool after the test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "tests/support/TestSupport.h"

using engine::CCObject;
using engine::CCString;
using engine::RefPtr;
using enginetest::LogCapture;

namespace {

// adopt takes over the reference that new starts with and adds none, so the count is 1 and the
// string dies with its RefPtr. A temporary from str lives to the end of the full expression, long
// enough for a chained call.
RefPtr<CCString> str(const std::string& text) {
    return RefPtr<CCString>::adopt(new CCString(text));
}

class StringTest : public testing::Test {
protected:
    void TearDown() override { enginetest::drainPool(); }
};

}  // namespace

TEST_F(StringTest, IntValueReadsLikeAtoiAndSaturates) {
    // Leading white space and one sign are accepted, then digits up to the first other character:
    // "0x10" stops at the x and gives 0, and "- 5" gives 0 because a space follows the sign.
    // Values beyond int stop at the limit, where atoi itself would be undefined.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {" \t\n-7", -7},
        {"+3", 3},
        {"1.9", 1},
        {"- 5", 0},
        {"0x10", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(str(c.text)->intValue(), c.value) << '"' << c.text << '"';
}

TEST_F(StringTest, FloatAndDoubleValuesReadLikeAtof) {
    // All these values are exact in both float and double, so comparing with EXPECT_EQ needs no
    // tolerance.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 2.5", 2.5}, {"", 0.0}, {"abc", 0.0}, {"3.25xyz", 3.25}, {"-1e3", -1000.0}, {"7", 7.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str(c.text)->doubleValue(), c.value) << '"' << c.text << '"';
        EXPECT_EQ(str(c.text)->floatValue(), static_cast<float>(c.value)) << '"' << c.text << '"';
    }
}

TEST_F(StringTest, BoolValueIsFalseOnlyForEmptyZeroAndLowerCaseFalse) {
    // The whole text is compared, without trimming or reading a number: "00" and " 0" are true
    // although their numeric value is 0, and the trailing space makes "false " true.
    const struct {
        const char* text;
        bool value;
    } cases[] = {
        {"", false},    {"0", false},   {"false", false}, {"FALSE", true}, {"False", true},
        {"00", true},   {"no", true},   {"1", true},      {"true", true},  {" 0", true},
        {"false ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(str(c.text)->boolValue(), c.value) << '"' << c.text << '"';
}

TEST_F(StringTest, CompareAndIsEqual) {
    RefPtr<CCString> abc = str("abc");
    // Only the sign of the result is checked. A prefix sorts before the longer text, so "abc"
    // against "ab" is positive.
    EXPECT_LT(abc->compare("abd"), 0);
    EXPECT_EQ(abc->compare("abc"), 0);
    EXPECT_GT(abc->compare("ab"), 0);

    RefPtr<engine::CCInteger> five = RefPtr<engine::CCInteger>::adopt(new engine::CCInteger(5));
    // An object of another class is not equal even when its value, 5, would print as the same
    // text.
    EXPECT_FALSE(str("5")->isEqual(five.get()));
    EXPECT_TRUE(abc->isEqual(str("abc").get()));
    EXPECT_FALSE(abc->isEqual(str("abd").get()));
    EXPECT_FALSE(abc->isEqual(nullptr));
    // Same bytes and same length: an embedded zero byte counts.
    EXPECT_FALSE(str("ab")->isEqual(str(std::string("ab\0c", 4)).get()));
    EXPECT_TRUE(str(std::string("ab\0c", 4))->isEqual(str(std::string("ab\0c", 4)).get()));
}

TEST_F(StringTest, CopyStopsAtTheFirstZeroByteAndBelongsToTheCaller) {
    RefPtr<CCString> source = str(std::string("ab\0cd", 5));
    EXPECT_EQ(source->length(), 5u);
    // copy returns an object with one reference that is not autoreleased. adopt takes that
    // reference over; retaining here instead would leak the copy.
    RefPtr<CCString> copy = RefPtr<CCString>::adopt(static_cast<CCString*>(source->copy()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->m_sString, "ab");
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
}

TEST_F(StringTest, CopyConstructionAndAssignmentCopyTheTextOnly) {
    RefPtr<CCString> a = str("first");
    RefPtr<CCString> b = str("second");
    // The extra reference makes the two counts differ, so an assignment that copied the count
    // along with the text would be noticed.
    b->retain();
    const unsigned idA = a->m_uID, idB = b->m_uID;
    *a = *b;
    EXPECT_EQ(a->m_sString, "second");
    EXPECT_EQ(a->m_uID, idA);
    EXPECT_EQ(b->m_uID, idB);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 2u);
    b->release();

    RefPtr<CCString> c = RefPtr<CCString>::adopt(new CCString(*b));
    EXPECT_EQ(c->m_sString, "second");
    EXPECT_NE(c->m_uID, idB);
    EXPECT_EQ(c->retainCount(), 1u);
}

TEST_F(StringTest, CreateWithDataStopsAtTheFirstZeroByte) {
    const unsigned char bytes[] = {'a', 'b', 0, 'c', 'd'};
    // The text ends at the given length or at the first zero byte, whichever comes first: 5 stops
    // after "ab", and 1 stops after "a". Length 0 gives an empty string, whereas null data gives a
    // null pointer.
    const struct {
        unsigned long length;
        const char* text;
    } cases[] = {{5, "ab"}, {2, "ab"}, {1, "a"}, {0, ""}};
    for (const auto& c : cases) {
        CCString* s = CCString::createWithData(bytes, c.length);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_sString, c.text) << "length " << c.length;
        EXPECT_EQ(s->autoreleaseCount(), 1u);
    }
    EXPECT_EQ(CCString::createWithData(nullptr, 5), nullptr);
}

// Lengths around the stack buffer and around the cut.
TEST_F(StringTest, FormattedOutputIsCutAt102399Bytes) {
    const size_t lengths[] = {0, 1, 254, 255, 256, 257, 1000, 102398, 102399, 102400, 102401, 200000};
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        std::string text;
        // The letters cycle through the alphabet, so a lost or shifted stretch changes the
        // content; one repeated letter would hide it.
        for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
        CCString* s = CCString::createWithFormat("%s", text.c_str());
        const size_t kept = length < 102399 ? length : 102399;
        ASSERT_EQ(s->length(), kept);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of up to 102399
        // bytes.
        EXPECT_TRUE(s->m_sString == text.substr(0, kept));
    }
}

// The second formatting pass of long output reads the arguments again from the start.
TEST_F(StringTest, LongOutputFormatsEveryArgument) {
    const std::string longText(300, 'x');
    CCString* s = CCString::createWithFormat("%d|%s|%d|%.1f", 7, longText.c_str(), -42, 2.5);
    EXPECT_EQ(s->m_sString, "7|" + longText + "|-42|2.5");
    EXPECT_EQ(CCString::createWithFormat("%d/%d", 3, 4)->m_sString, "3/4");
    // -9000000000 does not fit in 32 bits, so the argument must be read at its full width.
    EXPECT_EQ(CCString::createWithFormat("%lld", -9000000000LL)->m_sString, "-9000000000");
}

TEST_F(StringTest, InitWithFormatReplacesTheText) {
    // The old text is much longer than the new one, so any part left behind would show.
    RefPtr<CCString> s = str(std::string(500, 'o'));
    EXPECT_TRUE(s->initWithFormat("%s-%d", "n", 1));
    EXPECT_EQ(s->m_sString, "n-1");
    EXPECT_TRUE(s->initWithFormat("%s", ""));
    EXPECT_EQ(s->length(), 0u);
    EXPECT_STREQ(s->getCString(), "");
}

TEST_F(StringTest, CreatedStringsAreAutoreleased) {
    const CCString* made[] = {CCString::create("x"), CCString::createWithFormat("%d", 1),
                              CCString::createWithCheckedFormat("%d", "d", 1)};
    for (const CCString* s : made) {
        EXPECT_EQ(s->retainCount(), 1u);
        EXPECT_EQ(s->autoreleaseCount(), 1u);
    }
}

TEST_F(StringTest, CheckedFormatFormatsOnlyWhenTheKindsMatch) {
    {
        LogCapture capture;
        EXPECT_EQ(CCString::createWithCheckedFormat("%d of %s", "ds", 3, "ten")->m_sString, "3 of ten");
        EXPECT_EQ(CCString::createWithCheckedFormat("100%%", "")->m_sString, "100%");
        // The number of logged lines must equal the count for the plus signs, so an additional
        // line such as a refusal breaks the equality.
        EXPECT_EQ(capture.lines().size(), capture.count("++++++++"));
    }
    // Only one int is passed: "%s" wants another kind, "%d %d" wants two values, and "%*d" would
    // take a second one for the width. "%n" and the positional "%1$d" are refused as well. A
    // refused format comes back as the text itself, unformatted.
    const char* refused[] = {"%s", "%d %d", "%n", "%1$d", "%*d"};
    for (const char* fmt : refused) {
        SCOPED_TRACE(fmt);
        LogCapture capture;
        CCString* s = CCString::createWithCheckedFormat(fmt, "d", 5);
        EXPECT_EQ(s->m_sString, fmt);
        EXPECT_EQ(capture.count("format refused"), 1u);
    }
}
