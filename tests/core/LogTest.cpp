#include <gtest/gtest.h>

#include <string>

#include "engine/support/CCLog.h"
#include "tests/support/TestSupport.h"

using enginetest::LogCapture;

TEST(CCLog, WritesPrefixMessageAndNewline) {
    LogCapture capture;
    CCLog("hello %d", 42);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "Engine: hello 42");
}

TEST(CCLog, EmptyFormatWritesPrefixAndNewline) {
    LogCapture capture;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
    CCLog("");
#pragma GCC diagnostic pop
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "Engine: ");
}

TEST(CCLog, LongMessageIsCutAt16383Bytes) {
    LogCapture capture;
    std::string big(20000, 'a');
    big[16382] = 'b';  // last kept byte
    big[16383] = 'c';  // first cut byte
    CCLog("%s", big.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0];
    ASSERT_EQ(line.size(), 8u + 16383u);
    EXPECT_EQ(line.back(), 'b');
    EXPECT_EQ(line.find('c'), std::string::npos);
}
