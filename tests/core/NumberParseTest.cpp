/*
 * Runs one shared table of texts through c_atoi, c_atol, leadingInteger and CCString::intValue,
 * and expects the readers to return the int or long value listed in each row.
 */
#include <gtest/gtest.h>

#include "engine/base/CCString.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/NumberParse.h"
#include "tests/support/AtoiCases.h"

namespace {

// Lets a failure message name a row whose text is null.
const char* shown(const char* text) {
    return text == nullptr ? "(null)" : text;
}

TEST(NumberParseTest, AtoiAndAtolReadLeadingIntegersAndSaturate) {
    for (const auto& c : enginetest::kAtoiCases) {
        EXPECT_EQ(engine::c_atoi(c.text), c.asInt) << '"' << shown(c.text) << '"';
        EXPECT_EQ(engine::c_atol(c.text), c.asLong) << '"' << shown(c.text) << '"';
    }
}

TEST(NumberParseTest, ForwardersReadAsAtoi) {
    for (const auto& c : enginetest::kAtoiCases) {
        EXPECT_EQ(engine::userdefault::leadingInteger(c.text), c.asInt) << '"' << shown(c.text) << '"';
        if (c.text == nullptr) continue;  // a string object always holds a text
        // The new object's single reference is dropped by release() below.
        engine::CCString* string = new engine::CCString(c.text);
        EXPECT_EQ(string->intValue(), c.asInt) << '"' << c.text << '"';
        string->release();
    }
}

}  // namespace
