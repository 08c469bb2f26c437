// The client's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "proj.linux/ClientOptions.h"
#include "proj.linux/ClientRun.h"
#include "proj.linux/InputScript.h"
#include "proj.linux/ScriptPlayer.h"

namespace {

// Turns command lines into ClientOptions and checks the defaults, the accepted options, the
// refusals and the frames a run has to draw whole. This helper puts a program name in front, as
// main would receive it, so the rows list only the arguments; no null entry closes the array, so
// the parser has to stop at the count. The last test fills the options by hand and joins them with
// a parsed input script through frameIsRead.
bool parse(const std::vector<const char*>& args, ClientOptions* options, std::string* error) {
    std::vector<const char*> argv{"client"};
    argv.insert(argv.end(), args.begin(), args.end());
    return parseClientOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(ClientOptions, DefaultsAndEveryOption) {
    ClientOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, &options, &error));
    EXPECT_FALSE(options.headless);
    // Zero stands for no --frames at all; a zero given on the command line is refused below, so
    // the two cannot be mixed up.
    EXPECT_EQ(options.frames, 0);
    EXPECT_TRUE(options.accountServer.empty());
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 960);
    EXPECT_EQ(options.replyWaitSeconds, 20);
    EXPECT_FALSE(options.cullUnread);

    // The values differ from the defaults checked above, so one that was not stored shows:
    // 768x1024 against 640 by 960, 3 seconds against 20.
    ASSERT_TRUE(parse({"--headless", "--frames", "45", "--screenshot", "a.png", "--size", "768x1024", "--fixed-step",
                       "--resources", "res", "--account-server", "http://127.0.0.1:9/relay-kv-master",
                       "--input-script", "taps.txt", "--reply-wait", "3", "--cull-unread"},
                      &options, &error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 45);
    EXPECT_EQ(options.screenshot, "a.png");
    EXPECT_EQ(options.width, 768);
    EXPECT_EQ(options.height, 1024);
    EXPECT_TRUE(options.fixedStep);
    EXPECT_EQ(options.resources, "res");
    EXPECT_EQ(options.accountServer, "http://127.0.0.1:9/relay-kv-master");
    // Read and checked by the run, once --frames is known.
    EXPECT_EQ(options.inputScript, "taps.txt");
    EXPECT_EQ(options.replyWaitSeconds, 3);
    EXPECT_TRUE(options.cullUnread);
}

TEST(ClientOptions, BadUsageIsRefusedWithAReason) {
    // Each row breaks a rule: a value missing, empty, zero, negative, followed by other text or
    // out of range, or a word that is no option. 99999999999 does not fit a 32-bit int.
    const std::vector<std::vector<const char*>> rows = {
        {"--frames"},          {"--frames", "0"},      {"--frames", "-3"},     {"--frames", "12x"},
        {"--frames", "99999999999"}, {"--size", "640"},  {"--size", "0x960"},   {"--size", "640x"},
        {"--size", "x960"},    {"--size", "640x-9"},   {"--size", "20000x10"}, {"--screenshot"},
        {"--screenshot", ""},  {"--resources"},        {"--bogus"},            {"frames"},
        {"--account-server"},  {"--account-server", ""},
        {"--input-script"},    {"--input-script", ""},
        {"--reply-wait"},      {"--reply-wait", "0"},  {"--reply-wait", "601"}, {"--reply-wait", "2s"},
    };
    for (const auto& row : rows) {
        // Fresh for each row, so that a reason found below was written for this row.
        ClientOptions options;
        std::string error;
        EXPECT_FALSE(parse(row, &options, &error)) << row[0] << " " << (row.size() > 1 ? row[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

// The frames a run reads, the only ones --cull-unread draws whole: a screenshot line's, and
// --screenshot's (frame N of --frames N, or every frame without --frames).
TEST(ClientOptions, TheFramesARunReads) {
    inputscript::Script script;
    inputscript::Refusal refusal;
    ASSERT_TRUE(inputscript::parse("at 2 tap 5 5\nat 3 screenshot a.png\nat 4 memory\nat 7 screenshot b.png\n", 0,
                                   nullptr, &script, &refusal))
        << refusal.reason;
    const ScriptPlayer player(std::move(script), "s.script");
    ClientOptions none;
    ClientOptions lastOf9;
    lastOf9.screenshot = "last.png";
    lastOf9.frames = 9;
    ClientOptions everyFrame;
    everyFrame.screenshot = "last.png";
    struct Row {
        const ClientOptions* options;
        const ScriptPlayer* player;
        std::vector<int64_t> read;  // of frames 1 to 10
    };
    // The tap at frame 2 and the memory line at 4 read no picture, so the script alone gives 3 and
    // 7; --screenshot with 9 frames adds only 9.
    const std::vector<Row> rows = {
        {&none, nullptr, {}},
        {&none, &player, {3, 7}},
        {&lastOf9, nullptr, {9}},
        {&lastOf9, &player, {3, 7, 9}},
        {&everyFrame, nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<int64_t> read;
        for (int64_t frame = 1; frame <= 10; ++frame) {
            if (frameIsRead(*rows[i].options, rows[i].player, frame)) read.push_back(frame);
        }
        EXPECT_EQ(read, rows[i].read) << "row " << i;
    }
}

}  // namespace
