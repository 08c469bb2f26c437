// The developer tools and the client as a new user meets them: each failure says what failed
// and exits non-zero; nothing is reported as success, and nothing is left behind.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/EndWithParent.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/audio/AudioWriters.h"

namespace enginetest {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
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
        EXPECT_EQ(entry.path().filename().string().rfind("netdemo-", 0), std::string::npos) << entry.path();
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
        {"--serve", "65536"},
        {"--serve", "-1"},
        {"--serve", "7100", "--close-after-login", "x"},
        {"--close-after-login", "3"},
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

// A client frame: marker 10000 and the body's length, little-endian, then the body.
std::string clientFrameBytes(const std::string& body) {
    std::string out;
    for (uint32_t word : {10000u, static_cast<uint32_t>(body.size())}) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((word >> (8 * i)) & 0xff);
    }
    return out + body;
}

// The watching server: each frame's first words and length, a login without its body, the
// close after the login, and the end on SIGTERM.
TEST(NetdemoTool, TheWatchingServerPrintsFramesButNeverTheLoginsBody) {
    TempDir dir;
    const std::string outPath = dir.file("serve.txt");
    const pid_t test = getpid();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        enginetest::endWithParent(test);
        FILE* out = freopen(outPath.c_str(), "w", stdout);
        if (out == nullptr || dup2(fileno(stdout), 2) < 0) _exit(127);
        execl(TOOL_NETDEMO, TOOL_NETDEMO, "--serve", "0", "--close-after-login", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    int port = 0;
    for (int i = 0; i < 500 && port == 0; ++i) {
        const std::string text = readFile(outPath);
        const size_t at = text.find("serving on 127.0.0.1:");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            port = atoi(text.c_str() + at + strlen("serving on 127.0.0.1:"));
        } else {
            usleep(20000);
        }
    }
    ASSERT_GT(port, 0) << readFile(outPath);

    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string login =
        "{\"Command\":\"PlatformLogin\",\"Account\":\"a\",\"Password\":\"pw-secret\",\"Reconnect\":\"1\"}";
    const std::string bytes = clientFrameBytes("-1 GetMyCollections extra words") + clientFrameBytes(login) +
                              clientFrameBytes("-1 AfterTheLogin");
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    // The server closes the connection right after the login.
    char byte = 0;
    EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
    close(fd);
    kill(pid, SIGTERM);
    int status = 0;
    int waited = 0;
    for (int i = 0; i < 250 && (waited = waitpid(pid, &status, WNOHANG)) == 0; ++i) usleep(20000);
    ASSERT_EQ(waited, pid) << "still serving after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string out = readFile(outPath);
    EXPECT_THAT(out, HasSubstr("connection 1 accepted\n-1 GetMyCollections 31 bytes\n"));
    EXPECT_THAT(out, HasSubstr("PlatformLogin " + std::to_string(login.size()) + " bytes reconnect=1\n"));
    EXPECT_THAT(out, HasSubstr("connection 1 closed (after the login)"));
    EXPECT_THAT(out, Not(HasSubstr("pw-secret")));
    EXPECT_THAT(out, Not(HasSubstr("Sanitizer")));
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

// ---- award-dump, armature-dump ----

TEST(AwardDumpTool, AResourcesFolderThatIsNotAFolderIsNamedAndExitsOne) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("file"), "x"));
    const struct {
        std::string folder;
        std::string message;
    } cases[] = {
        {"/nonexistent", "award-dump: --resources /nonexistent: no such folder"},
        {dir.file("file"), "award-dump: --resources " + dir.file("file") + ": not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const ToolRun run = runTool(TOOL_AWARD_DUMP, {"--resources", c.folder, "7:40001:2"}, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

// What could not be read is named with the reason: the file itself, the binary form's check
// that failed (with its offset), the XML parser's error, the JSON form's own line.
TEST(ArmatureDumpTool, AFileThatGivesNothingSaysWhy) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("empty.ExportJson"), ""));
    ASSERT_TRUE(writeFile(dir.file("short.csb"), std::string(40, '\0')));
    ASSERT_TRUE(writeFile(dir.file("broken.xml"), "<skeleton><armatures>"));
    ASSERT_TRUE(writeFile(dir.file("text.ExportJson"), "not json"));
    ASSERT_EQ(mkdir(dir.file("folder.xml").c_str(), 0700), 0);
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {"missing.ExportJson", "armature-dump: missing.ExportJson: no such file"},
        {"folder.xml", "armature-dump: folder.xml: not a regular file"},
        {"empty.ExportJson", "armature-dump: empty.ExportJson: nothing was read"},
        {"short.csb", "armature reader: " + dir.file("short.csb") +
                          ": not a binary export: 40 bytes, shorter than the 88-byte header"},
        {"broken.xml", "armature reader: " + dir.file("broken.xml") + ": not an XML document: "},
        {"text.ExportJson", "armature reader: " + dir.file("text.ExportJson") + ": not a JSON document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run = runTool(TOOL_ARMATURE_DUMP, {c.file}, dir, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr(c.message));
        expectNoSanitizerReport(run);
    }
}

// Tools whose standard output is data keep every engine line out of it, also the lines of
// objects made before main and freed after it: the output starts with the data's own first
// line, so `tool ARGS > file` is the data.
TEST(DataTools, StandardOutputHoldsNoEngineLine) {
    TempDir dir;
    const std::string source = ENGINE_SOURCE_DIR;
    const std::string bundle = TOOL_BUNDLE_DIR;
    const std::string rig = source + "/tests/data/armature/rig.ExportJson";
    const struct {
        const char* tool;
        std::vector<std::string> args;
        const char* firstLine;  // a pattern for the whole first line
    } cases[] = {
        {TOOL_ARMATURE_DUMP, {rig}, ".+"},
        {TOOL_AWARD_DUMP, {"7:40001:2"}, ".+"},
        {TOOL_HTTPDEMO, {"selftest"}, ".+"},
        {TOOL_CONFIG_DUMP, {"--text", "63"}, ".+%d.*"},
        {TOOL_BATTLE_REPLAY, {"--battle", "tutorial", "--trace", "-"}, "[0-9]+ UI_Fight_BattleStart"},
        {TOOL_CONTROLLER_REPLAY, {"--data", bundle, source + "/tools/controller-replay/login.script"},
         "post UILoginResult .*"},
        {TOOL_CCBI_DUMP, {bundle + "/ccb/BaseInfo.ccbi"}, "\\{"},
        {TOOL_PLIST_DUMP, {source + "/tests/data/runtime/plist/sample.plist"}, ".*"},
        {TOOL_IMAGE_INFO, {bundle + "/logo.png"}, "file: .*/logo\\.png"},
        {TOOL_WIDGET_DUMP, {bundle + "/demo/widgets/demo.json"},
         "# name\\|class\\|x\\|y\\|w\\|h\\|anchorX\\|anchorY\\|scaleX\\|scaleY\\|rotation\\|opacity\\|visible\\|tag\\|zorder"},
#ifdef TOOL_SPRITE_BENCH
        {TOOL_SPRITE_BENCH, {"--sprites", "4", "--frames", "1"}, ".+"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const ToolRun run = runTool(c.tool, c.args, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.out.empty());
        EXPECT_THAT(run.out, Not(HasSubstr("Engine: ")));
        EXPECT_THAT(run.out.substr(0, run.out.find('\n')), MatchesRegex(c.firstLine));
    }
}

// ---- client ----

TEST(ClientProgram, RefusesBadUsageAndAnUnwritableScreenshotBeforeTheFirstFrame) {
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
        {{"--account-server", "ftp://127.0.0.1/relay-kv-master"}, 2,
         "--account-server: URL refused (http or https with a host, without user information, query or fragment)"},
        {{"--account-server", "http://player:hunter2@127.0.0.1:8080/relay-kv-master"}, 2, "--account-server: URL refused"},
        {{"--account-server", "http://127.0.0.1:8080/relay-kv-master?x=1"}, 2, "--account-server: URL refused"},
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
        // A password in a refused URL is not repeated.
        EXPECT_THAT(run.err + run.out, Not(HasSubstr("hunter2")));
    }
    struct stat info;
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
}  // namespace enginetest
