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

    ASSERT_TRUE(parse({"--headless", "--frames", "45", "--screenshot", "a.png", "--size", "768x1024", "--fixed-step",
                       "--resources", "res", "--account-server", "http://127.0.0.1:9/relay-kv-master",
                       "--input-script", "taps.txt"},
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
}

TEST(ClientOptions, BadUsageIsRefusedWithAReason) {
    const std::vector<std::vector<const char*>> rows = {
        {"--frames"},          {"--frames", "0"},      {"--frames", "-3"},     {"--frames", "12x"},
        {"--frames", "99999999999"}, {"--size", "640"},  {"--size", "0x960"},   {"--size", "640x"},
        {"--size", "x960"},    {"--size", "640x-9"},   {"--size", "20000x10"}, {"--screenshot"},
        {"--screenshot", ""},  {"--resources"},        {"--bogus"},            {"frames"},
        {"--account-server"},  {"--account-server", ""},
        {"--input-script"},    {"--input-script", ""},
    };
    for (const auto& row : rows) {
        ClientOptions options;
        std::string error;
        EXPECT_FALSE(parse(row, &options, &error)) << row[0] << " " << (row.size() > 1 ? row[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

// The login stand-in's two options are taken out before parseClientOptions; everything else
// is left, in order, for it.
TEST(StandinOptions, BothOptionsAreTakenOutAndTheRestLeftInOrder) {
    const std::vector<const char*> argv{"client",          "--headless", "--standin-connect", "127.0.0.1:7100",
                                        "--frames",        "400",        "--standin-account", "demo",
                                        "--fixed-step"};
    StandinOptions standin;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(parseStandinOptions(static_cast<int>(argv.size()), argv.data(), &standin, &rest, &error)) << error;
    EXPECT_EQ(standin.connectHost, "127.0.0.1");
    EXPECT_EQ(standin.connectPort, 7100);
    EXPECT_EQ(standin.account, "demo");
    EXPECT_EQ(rest, (std::vector<std::string>{"client", "--headless", "--frames", "400", "--fixed-step"}));

    std::vector<const char*> left;
    for (const std::string& arg : rest) left.push_back(arg.c_str());
    ClientOptions options;
    ASSERT_TRUE(parseClientOptions(static_cast<int>(left.size()), left.data(), &options, &error)) << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 400);
    EXPECT_TRUE(options.fixedStep);
}

TEST(StandinOptions, WithoutThemNothingChanges) {
    const std::vector<const char*> argv{"client", "--size", "768x1024"};
    StandinOptions standin;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(parseStandinOptions(static_cast<int>(argv.size()), argv.data(), &standin, &rest, &error));
    EXPECT_TRUE(standin.connectHost.empty());
    EXPECT_EQ(standin.connectPort, 0);
    EXPECT_TRUE(standin.account.empty());
    EXPECT_EQ(rest, (std::vector<std::string>{"client", "--size", "768x1024"}));
}

TEST(StandinOptions, BadValuesAreRefusedWithAReason) {
    const std::vector<std::vector<const char*>> rows = {
        {"--standin-connect"},  {"--standin-account"},           {"--standin-account", ""},
        {"--standin-connect", "7100"}, {"--standin-connect", ":7100"}, {"--standin-connect", "host:"},
        {"--standin-connect", "host:0"}, {"--standin-connect", "host:65536"}, {"--standin-connect", "host:71x"},
        {"--standin-connect", "host:-1"}, {"--standin-connect", "host:0000080"},
    };
    for (const std::vector<const char*>& row : rows) {
        std::vector<const char*> argv{"client"};
        argv.insert(argv.end(), row.begin(), row.end());
        StandinOptions standin;
        std::vector<std::string> rest;
        std::string error;
        EXPECT_FALSE(parseStandinOptions(static_cast<int>(argv.size()), argv.data(), &standin, &rest, &error))
            << row[0] << " " << (row.size() > 1 ? row[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
