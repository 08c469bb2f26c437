// The input script's memory report: the process's figures, the texture names as the report
// shows them, and the player logging a report at its frame (a report the run never reached
// is a problem, as a screenshot is).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "proj.linux/InputScript.h"
#include "proj.linux/MemoryReport.h"
#include "proj.linux/ScriptPlayer.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(MemoryReport, ReadsTheResidentFiguresAndSeesTheHeapGrow) {
    ProcessMemory before;
    ASSERT_TRUE(readProcessMemory(&before));
    EXPECT_GT(before.residentBytes, 0u);
    EXPECT_GE(before.peakResidentBytes, before.residentBytes);
    EXPECT_GE(before.heapHeldBytes, before.heapInUseBytes);

    // 48 MiB written, so every page is resident.
    constexpr size_t kBytes = 48u << 20;
    std::unique_ptr<char[]> block(new char[kBytes]);
    std::memset(block.get(), 1, kBytes);
    ProcessMemory during;
    ASSERT_TRUE(readProcessMemory(&during));
    EXPECT_EQ(during.heapKnown, before.heapKnown);
    if (during.heapKnown) {
        EXPECT_GE(during.heapInUseBytes, before.heapInUseBytes + kBytes);
    } else {
        // A sanitizer's allocator: malloc's statistics say nothing.
        EXPECT_EQ(during.heapInUseBytes, 0u);
        EXPECT_EQ(during.heapHeldBytes, 0u);
    }
    EXPECT_GE(during.residentBytes + (4u << 20), before.residentBytes + kBytes);
    EXPECT_GE(during.peakResidentBytes, during.residentBytes);
    EXPECT_EQ(block[kBytes - 1], 1);
}

TEST(MemoryReport, TextureNamesLoseTheBundleFolder) {
    const struct {
        const char* key;
        const char* bundle;
        const char* shown;
    } rows[] = {
        {"/opt/game/resources/image/ui/common/commonUI.png", "/opt/game/resources", "image/ui/common/commonUI.png"},
        {"/opt/game/resources/logo.png", "/opt/game/resources/", "logo.png"},
        // Outside the bundle (the writable folder, a generated key): as stored.
        {"/home/p/.local/share/kelvoran/x.png", "/opt/game/resources", "/home/p/.local/share/kelvoran/x.png"},
        {"generated-key", "/opt/game/resources", "generated-key"},
        {"/opt/game/resources/a.png", "", "/opt/game/resources/a.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(reportedTextureKey(row.key, row.bundle), row.shown);
    }
}

TEST(MemoryReport, ThePlayerLogsAReportAtItsFrameAndCountsOneNeverReached) {
    inputscript::Script script;
    inputscript::Refusal refusal;
    ASSERT_TRUE(inputscript::parse("at 2 memory\nat 4 memory\nat 9 memory\n", 0, nullptr, &script, &refusal))
        << refusal.reason;
    ScriptPlayer player(std::move(script), "m.script");
    EXPECT_TRUE(player.hasPresentCommands());
    enginetest::LogCapture log;
    auto noShots = [](const std::string&) {
        ADD_FAILURE() << "no screenshot was asked for";
        return false;
    };
    player.beforePresent(1, noShots);
    EXPECT_EQ(log.count("memory: frame"), 0u);
    player.beforePresent(2, noShots);
    EXPECT_EQ(log.count("memory: frame 2: resident "), 1u);
    EXPECT_TRUE(log.contains("; textures ")) << (log.lines().empty() ? "" : log.lines().back());
    // Frame 4 was never presented: its report is a problem, not a report of frame 5.
    player.beforePresent(5, noShots);
    EXPECT_EQ(log.count("memory: frame"), 1u);
    const std::vector<std::string> problems = player.problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "--input-script m.script:2: frame 4 was not presented");
    EXPECT_EQ(problems[1], "--input-script m.script:3: the run ended before frame 9");
}

}  // namespace
