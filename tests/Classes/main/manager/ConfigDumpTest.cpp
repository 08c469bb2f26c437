// config-dump run as a user runs it, on the build's bundle and on copies of it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/main/manager/ConfigLoader.h"
#include "tests/Classes/main/manager/SampleTables.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

namespace {

// The tool's own output: standard output without the engine lines that static objects of the
// engine write there before main runs.
std::string toolLines(const std::string& out) {
    // The lines are rebuilt one by one with a line feed after each, and those that begin with
    // "Engine: " are left out. The same words further along a line do not remove it.
    std::string kept;
    for (const auto& line : configtest::splitText(out, '\n')) {
        if (line.rfind("Engine: ", 0) != 0) kept += line + "\n";
    }
    return kept;
}

enginetest::ToolRun runTool(const std::vector<std::string>& args, const enginetest::TempDir& dir,
                            const std::string& workingDir = "") {
    enginetest::ToolRun run = enginetest::runTool(TOOL_CONFIG_DUMP, args, dir, workingDir);
    // Only standard output is filtered; the exit status and the error text stay as the tool gave
    // them.
    run.out = toolLines(run.out);
    return run;
}

// The lines config-dump prints for a bundle: the tables in load order with the rows the test
// counts in the bundle's files (`empty` holds none).
std::string expectedListing(const std::string& root, const std::string& empty = "") {
    std::string out;
    int n = 0;
    for (const LoadedTable& table : loadedTables()) {
        // The table named by `empty` is never read, since its file is gone from the bundle. It
        // still keeps its line and its number in the listing, with 0 rows.
        const int rows = table.file == empty
                             ? 0
                             : configtest::independentCount(configtest::readSampleTable(root, table.file),
                                                            configtest::keyColumnOf(table.file));
        out += std::to_string(++n) + " config/" + table.file + " " + table.manager + " " + std::to_string(rows) + "\n";
    }
    return out;
}

TEST(ConfigDump, ListsEveryTableInLoadOrderWithItsRows) {
    enginetest::TempDir dir;
    const auto run = runTool({}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    // Comparing the whole text at once checks the order, the numbering, the manager names and the
    // row counts together.
    EXPECT_EQ(run.out, expectedListing(enginetest::gameBundleDir()));
    EXPECT_EQ(run.err.find("cannot open"), std::string::npos);
}

TEST(ConfigDump, AMissingTableIsOneLineAndStillExitsZero) {
    enginetest::TempDir dir;
    const std::string copy = dir.path() + "/bundle";
    std::filesystem::copy(enginetest::gameBundleDir(), copy, std::filesystem::copy_options::recursive);
    // XHorse.csv suits this case because its absence empties just one table. Without XScene.csv
    // the stages of XLevel.csv would be lost too, and expectedListing allows for a single empty
    // table.
    ASSERT_TRUE(std::filesystem::remove(copy + "/config/XHorse.csv"));
    // A relative --bundle is taken against the working directory.
    const auto run = runTool({"--bundle", "bundle"}, dir, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expectedListing(copy, "XHorse.csv"));
    size_t lines = 0;
    // Each search starts one character after the last hit, so it cannot find the same place again,
    // and the loop ends at npos.
    for (size_t at = run.err.find("cannot open"); at != std::string::npos; at = run.err.find("cannot open", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u);
    EXPECT_NE(run.err.find("config: cannot open config/XHorse.csv"), std::string::npos) << run.err;
}

// Standard output is data: no engine line reaches it, not even from static objects.
TEST(ConfigDump, StandardOutputHoldsOnlyTheListing) {
    enginetest::TempDir dir;
    // Calls the support function directly, because the local runTool would strip the engine lines
    // that this case must be able to see.
    const auto run = enginetest::runTool(TOOL_CONFIG_DUMP, {}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expectedListing(enginetest::gameBundleDir()));
}

TEST(ConfigDump, ABundleThatIsNotAFolderIsNamedAndExitsOne) {
    enginetest::TempDir dir;
    ASSERT_TRUE(enginetest::writeFile(dir.file("file"), "x"));
    // One path does not exist and the other is a regular file. The two get different messages, but
    // both end with status 1 and print no listing.
    const struct {
        std::string bundle;
        std::string message;
    } cases[] = {
        {"/nonexistent", "config-dump: --bundle /nonexistent: no such folder"},
        {dir.file("file"), "config-dump: --bundle " + dir.file("file") + ": not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        const auto run = runTool({"--bundle", c.bundle}, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// A game.cfg that is there but gives nothing is named with the reason, beside the language
// file's own line.
TEST(ConfigDump, AnUnreadableGameCfgIsNamed) {
    const struct {
        const char* name;
        // The functions return void because the ASSERT macros contain a bare return, which does
        // not compile in a function that returns a value.
        std::function<void(const std::string&)> make;
        std::string reason;
    } cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "a folder"},
        {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
        {"empty", [](const std::string& path) { ASSERT_TRUE(enginetest::writeFile(path, "")); }, "empty file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the folder, fifo or empty file of one case out of the
        // next.
        enginetest::TempDir dir;
        const std::string copy = dir.path() + "/bundle";
        std::filesystem::copy(enginetest::gameBundleDir(), copy, std::filesystem::copy_options::recursive);
        // The original must go first, as neither a folder nor a fifo can be made at a path that is
        // already taken.
        ASSERT_TRUE(std::filesystem::remove(copy + "/game.cfg"));
        c.make(copy + "/game.cfg");
        const auto run = runTool({"--bundle", copy}, dir);
        // Empty settings are no reason to fail: the tool names the cause on the error stream and
        // still exits with 0.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("game.cfg: " + copy + "/game.cfg: " + c.reason + "; every setting is empty"),
                  std::string::npos)
            << run.err;
    }
}

TEST(ConfigDump, LookupsAndTexts) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // Status 0 means something was printed, 1 that a text id has no text, and 2 that the arguments
    // were wrong. An unknown item, equip or horse id still succeeds: item 99999 prints row 40095
    // with "fallback" at the end. Ids must be plain digits, so "-1" and "12x" are refused, and
    // --text and --lookup cannot be combined. Texts are printed with their %d left as it is.
    const std::vector<Case> cases = {
        {{"--lookup", "item", "99999"}, 0, "40095 元宝匣 精致的木匣，内藏若干元宝。 fallback\n"},
        {{"--lookup", "item", "40001"}, 0, "40001 银币 三界通用的货币，购物强化都要用。\n"},
        {{"--lookup", "equip", "1"}, 0, "30012 焚天剑 剑身赤红如火，挥动时烈焰随行。 fallback\n"},
        {{"--lookup", "magic", "20059"}, 0, "20059 玄冰扇 扇出寒风千里，冰封敌阵。\n"},
        {{"--lookup", "horse", "60015"}, 0, "60015 赤焰狻猊 口吐烈焰的神兽，威猛无比。\n"},
        {{"--lookup", "horse", "7"}, 0, "60009 踏雪麒麟 通体雪白的瑞兽，踏雪无痕。 fallback\n"},
        {{"--lookup", "npc", "10200"}, 0, "10200 胡九郎 修行百年的狐妖，化作少年模样。\n"},
        {{"--lookup", "npc", "11270"}, 0, "11270 青鳞蛇妖\n"},
        {{"--text", "63"}, 0, "历练需要%d级才能开启\n"},
        {{"--text", "381"}, 0, "生命：%d\n"},
        {{"--text", "663"}, 1, ""},
        {{"--lookup", "sword", "1"}, 2, ""},
        {{"--lookup", "item"}, 2, ""},
        {{"--lookup", "item", "-1"}, 2, ""},
        {{"--lookup", "item", "12x"}, 2, ""},
        {{"--text"}, 2, ""},
        {{"--text", "1", "--lookup", "item", "1"}, 2, ""},
        {{"--bundle"}, 2, ""},
        {{"--verbose"}, 2, ""},
    };
    for (const Case& c : cases) {
        enginetest::TempDir dir;
        const auto run = runTool(c.args, dir);
        std::string label;
        // The arguments are joined into a label so that a failure tells which of the many runs it
        // came from.
        for (const auto& arg : c.args) label += arg + " ";
        EXPECT_EQ(run.status, c.status) << label << run.err;
        EXPECT_EQ(run.out, c.out) << label;
        // The usage text is required for wrong arguments only; a missing text with status 1 is not
        // checked for it.
        if (c.status == 2) {
            EXPECT_NE(run.err.find("usage: config-dump"), std::string::npos) << label;
        }
    }
}

}  // namespace
