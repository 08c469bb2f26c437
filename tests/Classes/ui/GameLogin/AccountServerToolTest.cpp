// account-server as a user runs it: usage errors and the accounts file that others can read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

namespace {

TEST(AccountServerTool, RefusedStarts) {
    enginetest::TempDir dir;
    const std::string open = dir.file("open-accounts.txt");
    ASSERT_TRUE(enginetest::writeFile(open, "hero pass1234\n"));
    ASSERT_EQ(chmod(open.c_str(), 0644), 0);
    const std::string badCharacter = dir.file("bad-character.txt");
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

}  // namespace
