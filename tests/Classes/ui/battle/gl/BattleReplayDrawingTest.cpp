// battle-replay with an input script, run as a user runs it: screenshot lines make the tool
// draw every frame off-screen at 640 x 960, the same pictures on every run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/PngReader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/gen_game_assets/Art.h"

namespace {

enginetest::ToolRun replay(const std::vector<std::string>& args, const enginetest::TempDir& dir,
                           const std::string& workingDir) {
    return enginetest::runTool(TOOL_BATTLE_REPLAY, args, dir, workingDir);
}

TEST(BattleReplayDrawing, ScreenshotLinesGiveTheSamePictureOnEveryRun) {
    enginetest::TempDir dir;
    const std::string script = enginetest::dataPath("battle/showcase-shot.txt");
    const std::string reviewed = enginetest::readFile(enginetest::dataPath("battle/showcase.trace"));
    std::vector<enginetest::PngImage> shots;
    std::vector<std::string> bytes;
    for (const char* run : {"a", "b"}) {
        const std::string folder = dir.path() + "/" + run;
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        const enginetest::ToolRun tool =
            replay({"--battle", "showcase", "--seed", "7", "--trace", "-", "--input-script", script}, dir, folder);
        EXPECT_EQ(tool.status, 0) << tool.err;
        // Drawing changes nothing of the replay.
        EXPECT_EQ(tool.out, reviewed);
        enginetest::PngImage image;
        std::string error;
        ASSERT_TRUE(enginetest::readPng(folder + "/showcase.png", &image, &error)) << error;
        EXPECT_EQ(image.width, 640);
        EXPECT_EQ(image.height, 960);
        shots.push_back(image);
        bytes.push_back(enginetest::readFile(folder + "/showcase.png"));
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    // The battle screen is drawn: its background below the cells (design point 320, 200).
    const enginetest::PngImage& shot = shots[0];
    const assetgen::Rgba background = assetgen::assetColor("image/ui/common/disable/bg_035.jpg");
    const size_t at = (static_cast<size_t>(959 - 200) * shot.width + 320) * shot.channels;
    EXPECT_NEAR(shot.pixels[at + 0], background.r, 8);
    EXPECT_NEAR(shot.pixels[at + 1], background.g, 8);
    EXPECT_NEAR(shot.pixels[at + 2], background.b, 8);
}

TEST(BattleReplayDrawing, ScriptsAreCheckedBeforeTheReplay) {
    enginetest::TempDir dir;
    struct Row {
        const char* script;  // the script's text
        std::vector<std::string> more;
        int status;
        const char* err;
    };
    const std::vector<Row> rows = {
        // Taps only: nothing is drawn, the replay ends as without a script.
        {"at 5 tap 320 40\n", {}, 0, ""},
        {"at 5 wiggle 1 2\n", {}, 2, "--input-script"},
        {"at 500 screenshot late.png\n", {"--frames", "100"}, 2, "--input-script"},
        // A screenshot after the result tip: the replay goes on to the script's last frame.
        {"at 400 screenshot end.png\n", {}, 0, ""},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        const std::string path = dir.path() + "/s" + std::to_string(n++) + ".txt";
        ASSERT_TRUE(enginetest::writeFile(path, row.script));
        std::vector<std::string> args = {"--battle", "tutorial", "--input-script", path};
        args.insert(args.end(), row.more.begin(), row.more.end());
        const enginetest::ToolRun tool = replay(args, dir, dir.path());
        EXPECT_EQ(tool.status, row.status) << tool.err;
        EXPECT_NE(tool.err.find(row.err), std::string::npos) << tool.err;
    }
    enginetest::PngImage end;
    EXPECT_TRUE(enginetest::readPng(dir.path() + "/end.png", &end));
    struct stat info {};
    EXPECT_NE(stat((dir.path() + "/late.png").c_str(), &info), 0);
}

}  // namespace
