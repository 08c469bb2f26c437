// The client's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "proj.linux/ClientOptions.h"

namespace {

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
    EXPECT_EQ(options.frames, 0);
    EXPECT_TRUE(options.accountServer.empty());
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 960);
    EXPECT_EQ(options.replyWaitSeconds, 20);

    ASSERT_TRUE(parse({"--headless", "--frames", "45", "--screenshot", "a.png", "--size", "768x1024", "--fixed-step",
                       "--resources", "res", "--account-server", "http://127.0.0.1:9/relay-kv-master",
                       "--input-script", "taps.txt", "--reply-wait", "3"},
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
}

TEST(ClientOptions, BadUsageIsRefusedWithAReason) {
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
        ClientOptions options;
        std::string error;
        EXPECT_FALSE(parse(row, &options, &error)) << row[0] << " " << (row.size() > 1 ? row[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
