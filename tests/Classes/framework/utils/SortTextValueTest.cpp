/*
 * Holds sortTextValue to the shared atoi cases, null text included, which failures print as
 * "(null)".
 */
#include <gtest/gtest.h>

#include "Classes/framework/utils/Utils.h"
#include "tests/support/AtoiCases.h"

namespace {

TEST(SortTextValueTest, ReadsAsAtoi) {
    for (const auto& c : enginetest::kAtoiCases) {
        EXPECT_EQ(sortTextValue(c.text), c.asInt) << '"' << (c.text == nullptr ? "(null)" : c.text) << '"';
    }
}

}  // namespace
