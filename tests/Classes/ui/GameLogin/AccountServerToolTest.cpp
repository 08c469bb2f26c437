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
