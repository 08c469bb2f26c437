/*
 * These tests pin down a check that a printf format consumes exactly the arguments described by a
 * string of kind letters, and a formatter built on that check. The first two tests call the check
 * directly with format and kinds. The rest go through the formatter, looking at both the returned
 * text and the log, where a refusal must leave one line and a success none.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/support/FormatGuard.h"
#include "tests/support/TestSupport.h"

using enginetest::LogCapture;

namespace {

// One row of the table. The kinds string holds one letter per argument, in argument order, so "ds"
// stands for an int followed by a string.
struct GuardCase {
    const char* fmt;
    const char* kinds;
    bool matches;
};

TEST(FormatMatches, Table) {
    const GuardCase cases[] = {
        // plain text and literal percent signs
        {"", "", true},
        {"no conversions", "", true},
        {"100%% sure", "", true},
        {"%%d", "", true},
        {"%%%d", "d", true},
        {"trailing %", "", false},
        {"%", "", false},
        // one letter per conversion, in order, all used
        {"%d", "d", true},
        {"%i", "d", true},
        {"%u %x %X %o", "uuuu", true},
        {"%lld %lli", "ll", true},
        {"%f %F %e %E %g %G %a %A %lf", "fffffffff", true},
        {"%s", "s", true},
        {"%c", "c", true},
        {"%d of %s", "ds", true},
        {"%s of %d", "ds", false},
        {"%d", "", false},
        {"text", "d", false},
        {"%d %d", "d", false},
        {"%d", "dd", false},
        {"%d", "x", false},
        // kinds must agree exactly
        {"%d", "u", false},
        {"%u", "d", false},
        {"%s", "d", false},
        {"%d", "s", false},
        {"%f", "d", false},
        {"%c", "s", false},
        {"%ld", "d", false},
        {"%ld", "l", false},
        {"%lu", "u", false},
        {"%llu", "l", false},
        {"%llx", "u", false},
        {"%lld", "d", false},
        {"%llf", "f", false},
        {"%Lf", "f", false},
        {"%lllld", "l", false},
        // flags, width and precision
        {"%-5d|%+d|% d|%05d|%#x", "ddddu", true},
        {"%.3f %8.2f %-10s %.5s", "ffss", true},
        {"%.d %.s", "ds", true},
        {"%1024d", "d", true},
        {"%.1024f", "f", true},
        {"%1025d", "d", false},
        {"%.99999999999999999999f", "f", false},
        {"%4294967297d", "d", false},
        // always refused
        {"%*d", "dd", false},
        {"%*d", "d", false},
        {"%.*f", "df", false},
        {"%1$d", "d", false},
        {"%2$s %1$d", "ds", false},
        {"%.1$d", "d", false},
        {"%n", "d", false},
        {"%n", "", false},
        {"%hn", "d", false},
        {"%lln", "l", false},
        {"%p", "u", false},
        {"%hd", "d", false},
        {"%hhd", "d", false},
        {"%zd", "d", false},
        {"%jd", "l", false},
        {"%td", "d", false},
        {"%qd", "l", false},
        {"%ls", "s", false},
        {"%lc", "c", false},
        {"%S", "s", false},
        {"%C", "c", false},
        {"%m", "", false},
        {"%'d", "d", false},
        {"%Id", "d", false},
        {"%y", "", false},
    };
    for (const GuardCase& c : cases) {
        // A failed EXPECT_EQ does not end the test, so the remaining rows still run. The message
        // prints both strings because rows have no name.
        EXPECT_EQ(engine::formatMatches(c.fmt, c.kinds), c.matches)
            << "format \"" << c.fmt << "\" kinds \"" << c.kinds << "\"";
    }
}

// Null kinds count as an empty list: "plain" needs no argument and passes, while "%d" needs one
// and fails. A null format is refused whatever the kinds are.
TEST(FormatMatches, NullArguments) {
    EXPECT_FALSE(engine::formatMatches(nullptr, ""));
    EXPECT_FALSE(engine::formatMatches(nullptr, nullptr));
    EXPECT_TRUE(engine::formatMatches("plain", nullptr));
    EXPECT_FALSE(engine::formatMatches("%d", nullptr));
}

TEST(FormatChecked, FormatsWhenTheFormatMatches) {
    LogCapture capture;
    // The letters pair up as d=7, s="Cave", f=42.25, c='x', u=3u and l=-5000000000, and "%%" uses
    // none. The last value does not fit in 32 bits, so it shows that l really reads a long long.
    // 42.25 lies exactly halfway between two one-decimal results and is expected to round to the
    // even digit, 42.2.
    EXPECT_EQ(engine::formatChecked("Level %d: %s (%.1f%%) %c %u %lld", "dsfcul", 7, "Cave", 42.25,
                                    'x', 3u, -5000000000LL),
              "Level 7: Cave (42.2%) x 3 -5000000000");
    EXPECT_TRUE(capture.lines().empty());
}

// The rows are refused for different reasons: %n, a wrong kind, a positional argument and a
// missing conversion.
TEST(FormatChecked, ReturnsTheTextUnformattedAndLogsOneLine) {
    struct Case {
        const char* fmt;
        const char* kinds;
    } cases[] = {
        {"%s wins %n", "s"},
        {"%d gold", "s"},
        {"%1$s", "s"},
        {"Gold: %d\nline two", "dd"},
    };
    for (const Case& c : cases) {
        // A capture per row starts with no lines, so the count of one belongs to that row alone.
        // The last row contains a newline and must still produce a single line.
        LogCapture capture;
        EXPECT_EQ(engine::formatChecked(c.fmt, c.kinds, "Player", 5), c.fmt);
        ASSERT_EQ(capture.lines().size(), 1u) << c.fmt;
        EXPECT_TRUE(capture.contains("format refused: ")) << capture.lines()[0];
    }
    LogCapture capture;
    // A null format has no text to hand back, so the result is an empty string, and the refusal is
    // still logged.
    EXPECT_EQ(engine::formatChecked(nullptr, "d", 1), "");
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(FormatChecked, LongOutputUsesTheHeapAndIsCut) {
    const std::string middle(300, 'm');
    EXPECT_EQ(engine::formatChecked("<%s>", "s", middle.c_str()), "<" + middle + ">");

    // The full text would be the limit plus 51 characters. What comes back is exactly the limit:
    // the "x" and limit - 1 of the 'h' characters, so no room is lost to a terminator.
    const std::string huge(engine::kFormatCheckedLimit + 50, 'h');
    const std::string out = engine::formatChecked("x%s", "s", huge.c_str());
    ASSERT_EQ(out.size(), engine::kFormatCheckedLimit);
    EXPECT_EQ(out, "x" + huge.substr(0, engine::kFormatCheckedLimit - 1));
}

}  // namespace
