/*
 * Runs the battle replay tool with different argument lists and checks its exit status, standard
 * output and standard error. Battles come from built-in names, from synthetic sizes or from an
 * encoded body on disk, and the resulting traces are compared with stored trace files or with one
 * another. Temporary directories hold the bodies, scripts and traces that a test writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

namespace {

enginetest::ToolRun replay(const std::vector<std::string>& args, const enginetest::TempDir& dir) {
    return enginetest::runTool(TOOL_BATTLE_REPLAY, args, dir);
}

// The first value is 4294967301, too large for 32 bits, so the body also carries a wide number
// through encoding and parsing.
std::string tutorialBody() {
    return q7tutorial::firstBattle({(int64_t{1} << 32) + 5, 10901, "p"}, {1000, 10200, "c"}, "e").SerializeAsString();
}

TEST(BattleReplayTool, TheTutorialTraceEqualsTheReviewedFile) {
    enginetest::TempDir dir;
    const enginetest::ToolRun run = replay({"--battle", "tutorial", "--trace", "-"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, enginetest::readFile(enginetest::dataPath("battle/tutorial.trace")));
}

TEST(BattleReplayTool, BodiesOptionsAndLimits) {
    enginetest::TempDir dir;
    const std::string body = tutorialBody();
    ASSERT_TRUE(enginetest::writeFile(dir.path() + "/tutorial.bin", body));
    // Cutting the encoding in half gives a file that can be read but not parsed, unlike the
    // directory passed as a body below, which cannot be read as a file at all.
    ASSERT_TRUE(enginetest::writeFile(dir.path() + "/truncated.bin", body.substr(0, body.size() / 2)));
    struct Row {
        std::vector<std::string> args;
        int status;
        const char* err;  // a text of standard error, or ""
    };
    // Status 0 also covers a battle refused for its size, which is logged and not replayed; 1 goes
    // with a bad body or with --frames 5 on this battle, and 2 with arguments the tool cannot use.
    const std::vector<Row> rows = {
        {{"--body", dir.path() + "/tutorial.bin", "--trace", dir.path() + "/a.txt"}, 0, ""},
        {{"--body", dir.path() + "/truncated.bin"}, 1, "not a battle result"},
        {{"--body", dir.path()}, 1, "not a readable body"},
        {{"--battle", "synthetic:200:8"}, 0, "battle: not replayed, rounds 200 over 100"},
        {{"--battle", "synthetic:3:8", "--frames", "5"}, 1, ""},
        {{"--bogus", "1"}, 2, "usage"},
        {{"--battle", "nothing"}, 2, "usage"},
        {{"--seed"}, 2, "usage"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + (row.args.size() > 1 ? row.args[1] : ""));
        const enginetest::ToolRun run = replay(row.args, dir);
        EXPECT_EQ(run.status, row.status) << run.err;
        // An empty expected text is found at position 0 of whatever was printed, so those rows put
        // no condition on standard error.
        EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
    }
    // The body gives the same battle as the built-in tutorial.
    EXPECT_EQ(enginetest::readFile(dir.path() + "/a.txt"), enginetest::readFile(enginetest::dataPath("battle/tutorial.trace")));
}

TEST(BattleReplayTool, TheShowcaseAndTheRecordedTwoRoundBodyGiveTheReviewedTrace) {
    enginetest::TempDir dir;
    const std::string reviewed = enginetest::readFile(enginetest::dataPath("battle/showcase.trace"));
    const enginetest::ToolRun showcase = replay({"--battle", "showcase", "--seed", "7", "--trace", "-"}, dir);
    EXPECT_EQ(showcase.status, 0) << showcase.err;
    EXPECT_EQ(showcase.out, reviewed);
    // An action kind without stages is logged and its consequences still play, so the run ends
    // with status 0.
    EXPECT_NE(showcase.err.find("battle: action kind 5 has no stages, playing its consequences"), std::string::npos)
        << showcase.err;
    // The encoded text form is the same battle under another name.
    const enginetest::ToolRun body = replay({"--body", BATTLE_TWO_ROUNDS_BODY, "--seed", "7", "--trace", "-"}, dir);
    EXPECT_EQ(body.status, 0) << body.err;
    EXPECT_EQ(body.out, reviewed);
}

TEST(BattleReplayTool, SameSeedSameTrace) {
    enginetest::TempDir dir;
    const enginetest::ToolRun a = replay({"--battle", "synthetic:2:3", "--seed", "7", "--trace", "-"}, dir);
    const enginetest::ToolRun b = replay({"--battle", "synthetic:2:3", "--seed", "7", "--trace", "-"}, dir);
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Two empty outputs would also be equal, so the trace must show the second of the two rounds
    // asked for by synthetic:2:3 and reach its end line.
    EXPECT_NE(a.out.find("UI_Fight_RefreshRoundCount count=2"), std::string::npos);
    EXPECT_NE(a.out.find("end frame="), std::string::npos);
}

}  // namespace

namespace {

// A tap on the result tip opens the settlement: its line follows the unchanged trace; a script
// whose tap comes before the result tip (the battle screen ignores it) prints the trace alone.
TEST(BattleReplayTool, ATapOnTheResultTipEndsTheTraceWithTheSettlement) {
    enginetest::TempDir dir;
    const std::string reviewed = enginetest::readFile(enginetest::dataPath("battle/tutorial.trace"));
    const enginetest::ToolRun run = replay(
        {"--battle", "tutorial", "--input-script", enginetest::dataPath("battle/settle.txt"), "--trace", "-"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    // The settlement line comes after the complete trace, so the stored file must be an unchanged
    // prefix of this output.
    EXPECT_EQ(run.out, reviewed + "settlement rows=2 stars=3 win=1\n");

    ASSERT_TRUE(enginetest::writeFile(dir.path() + "/early.txt", "at 30 tap 320 480\n"));
    const enginetest::ToolRun early =
        replay({"--battle", "tutorial", "--input-script", dir.path() + "/early.txt", "--trace", "-"}, dir);
    EXPECT_EQ(early.status, 0) << early.err;
    EXPECT_EQ(early.out, reviewed);
}

}  // namespace
