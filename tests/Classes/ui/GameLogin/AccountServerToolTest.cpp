// account-server as a user runs it: usage errors, the accounts file that others can read, and
// the start line a script waits for.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/EndWithParent.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

namespace {

// Runs the account-server program as a separate process and judges it by its exit status and its
// two output streams. One test goes through command lines and input files that must be refused
// with status 2 and a message on the error stream. The other starts a real server, reads its
// output through a pipe up to the first newline, then stops it with SIGTERM and looks at how it
// ended.
TEST(AccountServerTool, RefusedStarts) {
    enginetest::TempDir dir;
    const std::string open = dir.file("open-accounts.txt");
    ASSERT_TRUE(enginetest::writeFile(open, "hero pass1234\n"));
    // The mode is set explicitly because the umask would otherwise decide it. The other account
    // files get 0600, so that their runs get past the mode check to the refusal they are meant
    // for.
    ASSERT_EQ(chmod(open.c_str(), 0644), 0);
    const std::string badCharacter = dir.file("bad-character.txt");
    // The 3 stands in the SEX field, which takes 1 or 2; the next file differs only in having a
    // valid 1 there.
    ASSERT_TRUE(enginetest::writeFile(badCharacter, "hero pass1234 character 阿青 3 1 0 1\n"));
    ASSERT_EQ(chmod(badCharacter.c_str(), 0600), 0);
    const std::string withCharacter = dir.file("with-character.txt");
    ASSERT_TRUE(enginetest::writeFile(withCharacter, "hero pass1234 character 阿青 1 1 0 1\n"));
    ASSERT_EQ(chmod(withCharacter.c_str(), 0600), 0);
    const std::string notList = dir.file("servers.json");
    ASSERT_TRUE(enginetest::writeFile(notList, "{\"server_id\":\"1\"}"));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    // Some rows depend on which check comes first. The servers file that is no list still gives
    // the usage text when combined with --game-loopback, so the clash of options is reported
    // before the file's content. The bad character row passes --game-loopback, so that its absence
    // cannot be the reason for the refusal.
    const Case cases[] = {
        {"no command", {}, "usage:"},
        {"unknown command", {"listen"}, "usage:"},
        {"unknown option", {"serve", "--verbose", "1"}, "usage:"},
        {"option without value", {"serve", "--port"}, "usage:"},
        {"port out of range", {"serve", "--port", "70000"}, "usage:"},
        {"bad game address", {"serve", "--port", "1", "--game", "127.0.0.1"}, "usage:"},
        {"selftest takes no arguments", {"selftest", "x"}, "usage:"},
        {"accounts readable by others", {"serve", "--port", "1", "--accounts", open}, "mode 0600"},
        {"missing accounts file", {"serve", "--port", "1", "--accounts", dir.file("none.txt")}, "cannot read"},
        {"servers file that is not a list", {"serve", "--port", "1", "--servers", notList}, "not a server list"},
        {"game loopback port out of range", {"serve", "--port", "1", "--game-loopback", "70000"}, "usage:"},
        {"game loopback and a game address", {"serve", "--game", "127.0.0.1:7100", "--game-loopback", "0"}, "usage:"},
        {"game loopback and a servers file", {"serve", "--servers", notList, "--game-loopback", "0"}, "usage:"},
        {"guide step without the game loopback", {"serve", "--new-character-guide-step", "11"}, "usage:"},
        {"guide step out of range", {"serve", "--game-loopback", "0", "--new-character-guide-step", "100"}, "usage:"},
        {"a character line that is not one", {"serve", "--port", "1", "--game-loopback", "0", "--accounts", badCharacter},
         "SEX is 1 or 2"},
        {"characters without the game loopback", {"serve", "--port", "1", "--accounts", withCharacter},
         "characters need --game-loopback"},
    };
    for (const Case& c : cases) {
        const enginetest::ToolRun run = enginetest::runTool(TOOL_ACCOUNT_SERVER, c.args, dir);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        // The password of the file never shows.
        EXPECT_EQ(run.err.find("pass1234"), std::string::npos) << c.name;
        EXPECT_EQ(run.out.find("pass1234"), std::string::npos) << c.name;
    }
}

// `account-server serve | head -1` is the start line: nothing of the engine's comes before it,
// on either stream.
TEST(AccountServerTool, ServeStartsItsOutputWithTheListeningLine) {
    enginetest::TempDir dir;
    const std::string errPath = dir.file("err.txt");
    int out[2];
    // Close-on-exec keeps the original pipe ends out of the server; the copy that dup2 makes on
    // descriptor 1 stays open.
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    // Taken before the fork, since getpid in the child would return the child's own id.
    const pid_t test = getpid();
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        enginetest::endWithParent(test);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit leaves without running the test process's exit handlers or flushing its copied
        // buffers a second time.
        if (err < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0) _exit(127);
        // Port 0 lets the system pick a free port, so the pattern below accepts any number.
        execl(TOOL_ACCOUNT_SERVER, TOOL_ACCOUNT_SERVER, "serve", "--port", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the stream, and a
    // server that died early would cost the full 60 seconds.
    close(out[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (output.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{out[0], POLLIN, 0};
        // The short timeout brings the loop back to its deadline check even when the server stays
        // silent.
        if (poll(&ready, 1, 200) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        // One read may return only part of a line, so the pieces are collected until a newline
        // appears.
        output.append(buffer, static_cast<size_t>(n));
    }
    // The server is stopped and reaped before the first fatal check on its output, so a failure
    // leaves no process behind.
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    close(out[0]);
    ASSERT_NE(output.find('\n'), std::string::npos) << "no line from the server within 60 s: " << output;
    // The pattern must match the whole first line, so any text ahead of "listening" fails the
    // test.
    EXPECT_THAT(output.substr(0, output.find('\n')),
                ::testing::MatchesRegex("listening http://127\\.0\\.0\\.1:[0-9]+/relay-kv-master"));
    // The server has to handle SIGTERM and exit with 0; death by the signal itself would make
    // WIFEXITED false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_THAT(enginetest::readFile(errPath), ::testing::Not(::testing::HasSubstr("Engine: ")));
}

}  // namespace
