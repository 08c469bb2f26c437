/*
 * These tests check the exact lines that logging hands to the installed sink: the prefix, the
 * length limit, labelled numbers and the switching of sinks. A LogCapture makes itself the current
 * sink when constructed and collects the lines for comparison. Sinks are installed by pointer, and
 * each replacement returns the one before it, so a temporary sink has to be undone by the code
 * that set it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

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
    // The limit applies to the message alone, so the 8 bytes of "Engine: " come on top. Index
    // 16382 holds the 16383rd byte, the last one kept.
    ASSERT_EQ(line.size(), 8u + 16383u);
    EXPECT_EQ(line.back(), 'b');
    EXPECT_EQ(line.find('c'), std::string::npos);
}

// The object lines' number formatting, against the format they stand for.
TEST(CCLog, LabelledNumberMatchesTheFormattedLine) {
    // The values straddle changes in digit count, such as 9 to 10 and 99 to 100. LONG_MIN is
    // included because its negation does not fit in a long, so code that simply flips the sign
    // would overflow.
    const long values[] = {0, 1, 9, 10, 99, 100, 12345, -1, -10, -987654321, LONG_MAX, LONG_MIN};
    const char* labels[] = {"++++++++ : ", "-------- : ", ""};
    for (const char* label : labels) {
        for (long value : values) {
            LogCapture capture;
            engine::logLabelledNumber(label, value);
            char expected[128];
            snprintf(expected, sizeof expected, "Engine: %s%ld", label, value);
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.lines()[0], expected);
        }
    }
}

// A discarding sink stops all lines; the sink installed after it gets them again.
TEST(CCLog, DiscardingSinkIsLeftWithItsLines) {
    LogCapture capture;
    engine::DiscardLogSink discard;
    engine::LogSink* previous = engine::setLogSink(&discard);
    EXPECT_EQ(previous, &capture);
    CCLog("dropped %d", 1);
    engine::logLabelledNumber("dropped ", 2);
    // The earlier sink goes back before discard leaves scope, since the logger was given only its
    // address.
    EXPECT_EQ(engine::setLogSink(previous), &discard);
    CCLog("kept %d", 3);
    engine::logLabelledNumber("kept ", 4);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Engine: kept 3", "Engine: kept 4"}));
}
