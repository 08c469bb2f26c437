// The developer tools and the client as a new user meets them: each failure says what failed
// and exits non-zero; nothing is reported as success, and nothing is left behind.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PngReader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/audio/AudioWriters.h"

namespace enginetest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// What a sanitizer prints when it reports.
const char* const kSanitizerReports[] = {"AddressSanitizer", "LeakSanitizer", "runtime error:"};

void expectNoSanitizerReport(const ToolRun& run) {
    for (const char* report : kSanitizerReports) {
        EXPECT_THAT(run.err, Not(HasSubstr(report)));
        EXPECT_THAT(run.out, Not(HasSubstr(report)));
    }
}

// A file of `size` bytes that takes no disk space.
bool makeSparseFile(const std::string& path, off_t size) {
    return writeFile(path, "") && truncate(path.c_str(), size) == 0;
}

// A port on 127.0.0.1 with nothing listening: bound once, then released.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return 1;
    }
    close(fd);
    return ntohs(address.sin_port);
}

// ---- netdemo ----

TEST(NetdemoTool, AllScenariosExitZeroWithTheSummaryAndNoSanitizerReport) {
    TempDir dir;
    ScopedEnv tmp("TMPDIR", dir.path());
    const ToolRun run = runTool(TOOL_NETDEMO, {"--scenario", "all"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("9 of 9 scenarios matched\n"));
    expectNoSanitizerReport(run);
    // The scratch folder of the failure logs is gone.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().rfind("netdemo.", 0), std::string::npos) << entry.path();
    }
}

TEST(NetdemoTool, HelpAndBadArguments) {
    TempDir dir;
    const ToolRun help = runTool(TOOL_NETDEMO, {"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("usage: netdemo --scenario"));
    expectNoSanitizerReport(help);
    const std::vector<std::vector<std::string>> bad = {
        {"--connect", "127.0.0.1:1", "--seconds", "abc"},
        {"--connect", "127.0.0.1:1", "--seconds", "-1"},
        {"--connect", "127.0.0.1:1", "--seconds", ""},
        {"--bogus"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ToolRun run = runTool(TOOL_NETDEMO, args, dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr("usage: netdemo"));
    }
}

TEST(NetdemoTool, AConnectErrorSaysWhyWithoutVerbose) {
    TempDir dir;
    ScopedEnv tmp("TMPDIR", dir.path());
    const ToolRun run =
        runTool(TOOL_NETDEMO, {"--connect", "127.0.0.1:" + std::to_string(closedPort()), "--seconds", "10"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("netdemo: connect failed: Server refused the Connection"));
    expectNoSanitizerReport(run);
}

// ---- sndplay ----

TEST(SndplayTool, SaysWhatFailedAndExitsOne) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("empty.mp3"), ""));
    ASSERT_TRUE(writeFile(dir.file("garbage.mp3"), std::string(4000, 'g')));
    ASSERT_TRUE(writeFile(dir.file("garbage.wav"), std::string(4000, 'g')));
    audiowriters::WavSpec spec;
    ASSERT_TRUE(audiowriters::writeWav(dir.file("tone.wav"), spec));
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{dir.file("missing.mp3")}, dir.file("missing.mp3") + ": No such file or directory"},
        {{dir.file("empty.mp3")}, dir.file("empty.mp3") + ": empty file"},
        {{dir.file("garbage.mp3")}, dir.file("garbage.mp3") + ": not an MP3 file the engine decodes"},
        {{dir.file("garbage.wav")}, dir.file("garbage.wav") + ": not a WAV file the engine decodes"},
        {{"--music", dir.file("tone.wav")}, dir.file("tone.wav") + ": music needs an MP3 file"},
        {{dir.path()}, dir.path() + ": not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun run = runTool(TOOL_SNDPLAY, c.args, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr("sndplay: " + c.message));
        EXPECT_THAT(run.out, Not(HasSubstr("functioning=")));
    }
    // A WAV plays as an effect.
    const ToolRun played = runTool(TOOL_SNDPLAY, {"--seconds", "0", dir.file("tone.wav")}, dir);
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_THAT(played.out, HasSubstr("functioning="));
}

// ---- plist-dump, image-info, gl-info ----

TEST(CappedReaderTools, NameTheCapThatWasHit) {
    TempDir dir;
    ASSERT_TRUE(makeSparseFile(dir.file("huge.plist"), (64 << 20) + 1));
    ASSERT_TRUE(makeSparseFile(dir.file("huge.png"), (64 << 20) + 1));
    std::string flags = "<plist version=\"1.0\"><array>";
    for (int i = 0; i < 262144; ++i) flags += "<true/>";
    ASSERT_TRUE(writeFile(dir.file("flags.plist"), flags + "</array></plist>"));
    // A PNG signature and header claiming 20000 x 10 pixels.
    const std::string wide("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\0\x0a\x08\x06\0\0\0", 29);
    ASSERT_TRUE(writeFile(dir.file("wide.png"), wide + std::string(16, '\0')));
    const struct {
        const char* tool;
        std::string file;
        std::string message;
    } cases[] = {
        {TOOL_PLIST_DUMP, dir.file("huge.plist"), "refused: 67108865 bytes, more than the cap of 67108864 bytes"},
        {TOOL_PLIST_DUMP, dir.file("flags.plist"), "more than 262144 elements (the cap on values in one list)"},
        {TOOL_IMAGE_INFO, dir.file("huge.png"), "refused: 67108865 bytes, more than the cap of 67108864 bytes"},
        {TOOL_IMAGE_INFO, dir.file("wide.png"),
         "refused: 20000 x 10 pixels, beyond the caps of 16384 pixels a side and 67108864 pixels in all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run = runTool(c.tool, {c.file}, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

TEST(GlInfoTool, RefusesArguments) {
    TempDir dir;
    const ToolRun run = runTool(TOOL_GL_INFO, {"--verbose"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("gl-info: unknown argument \"--verbose\""));
    EXPECT_EQ(run.out, "");
}

// ---- client ----

TEST(ClientProgram, RefusesABadResourcesFolderAndAnUnwritableScreenshotBeforeTheFirstFrame) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("file"), "x"));
    const std::string fifo = dir.file("f.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"--resources", dir.file("missing")}, 2, "--resources \"" + dir.file("missing") + "\": No such file or directory"},
        {{"--resources", dir.file("file")}, 2, "--resources \"" + dir.file("file") + "\": not a folder"},
        {{"--screenshot", fifo}, 1, "the screenshot path \"" + fifo + "\": exists and is not a regular file"},
        {{"--screenshot", dir.file("missing/shot.png")}, 1,
         "the screenshot path \"" + dir.file("missing/shot.png") + "\": its folder: No such file or directory"},
        {{"--screenshot", dir.file("file/shot.png")}, 1,
         "the screenshot path \"" + dir.file("file/shot.png") + "\": its folder is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = runTool(TOOL_CLIENT, args, dir);
        EXPECT_EQ(run.status, c.status);
        EXPECT_THAT(run.err, HasSubstr("client: " + c.message));
        // Refused before any surface was made.
        EXPECT_THAT(run.out, Not(HasSubstr("surface size")));
    }
    struct stat info;
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// ---- scene-demo ----

TEST(SceneDemoProgram, RefusesBadUsageWithStatusTwoAndPassesTheClientsOptionsOn) {
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"--demo", "nosuch"}, 2, "scene-demo: no demo \"nosuch\"; the demos: sprites"},
        {{"--demo"}, 2, "scene-demo: --demo needs a value"},
        {{"--seed", "-1"}, 2, "scene-demo: --seed \"-1\": not a number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, 2, "scene-demo: --seed \"4294967296\": not a number"},
        {{"--frames", "0"}, 2, "scene-demo: --frames"},
        {{"--resources", dir.file("missing")}, 2,
         "scene-demo: --resources \"" + dir.file("missing") + "\": No such file or directory"},
        {{"--screenshot", dir.file("missing/shot.png")}, 1,
         "scene-demo: the screenshot path \"" + dir.file("missing/shot.png") + "\": its folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = runTool(TOOL_SCENE_DEMO, args, dir);
        EXPECT_EQ(run.status, c.status);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.out, Not(HasSubstr("surface size")));
    }
    const ToolRun help = runTool(TOOL_SCENE_DEMO, {"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--demo NAME"));
    EXPECT_THAT(help.out, HasSubstr("--screenshot FILE"));
}

TEST(SceneDemoProgram, SpritesDemoDrawsTheSheetAndTheBorderOffscreen) {
    TempDir dir;
    // 768 × 1024 shows the 640 × 960 design area scaled by 16/15 with 42-pixel bars beside it.
    const ToolRun run = runTool(TOOL_SCENE_DEMO,
                                {"--demo", "sprites", "--headless", "--size", "768x1024", "--frames", "3",
                                 "--screenshot", dir.file("shot.png")},
                                dir);
    EXPECT_EQ(run.status, 0) << run.err;
    expectNoSanitizerReport(run);
    PngImage shot;
    std::string error;
    ASSERT_TRUE(readPng(dir.file("shot.png"), &shot, &error)) << error;
    ASSERT_EQ(shot.width, 768);
    ASSERT_EQ(shot.height, 1024);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = shot.pixels.data() + (static_cast<size_t>(y) * shot.width + x) * shot.channels;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> tileDark = {90, 50, 20};
    const std::vector<int> tileLight = {210, 170, 60};
    auto near = [](const std::vector<int>& a, const std::vector<int>& b) {
        for (size_t i = 0; i < 3; ++i) {
            if (a[i] - b[i] > 2 || b[i] - a[i] > 2) return false;
        }
        return true;
    };
    // The plain frame (design centre (80, 820), scale 1.75): red left half, green right half.
    EXPECT_TRUE(near(pixel(106, 149), {220, 40, 40}));
    EXPECT_TRUE(near(pixel(149, 149), {40, 200, 60}));
    // The ground of the design area, away from every sprite.
    EXPECT_TRUE(near(pixel(700, 40), {24, 28, 48}));
    // Both bars hold tiles of the edge image.
    for (const int x : {10, 30, 740, 760}) {
        SCOPED_TRACE(x);
        const std::vector<int> bar = pixel(x, 500);
        EXPECT_TRUE(near(bar, tileDark) || near(bar, tileLight));
    }
}

}  // namespace
}  // namespace enginetest
