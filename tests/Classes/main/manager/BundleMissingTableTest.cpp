// A copy of the game bundle without one table file: start-up still loads, that table's
// manager holds nothing, exactly one line names the file, and every other table is whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "tests/Classes/main/manager/ConfigFixture.h"
#include "tests/Classes/main/manager/SampleTables.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"

namespace {

class BundleMissingTable : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { configtest::resetConfigManagers(); }
    // The managers are reset first so that they let go of their tables, then the pool is drained,
    // and the file utilities and bundle root are put back last for the next test.
    void TearDown() override {
        configtest::resetConfigManagers();
        enginetest::drainPool();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setBundleRoot("");
    }
    enginetest::TempDir copy;
};

TEST_P(BundleMissingTable, OnlyThatTableIsEmptyWithOneLine) {
    enginetest::ensurePool();
    const std::string missing = GetParam();
    std::filesystem::copy(enginetest::gameBundleDir(), copy.path(), std::filesystem::copy_options::recursive);
    // remove returns false when there was no such file, and then the case would be testing a
    // complete bundle.
    ASSERT_TRUE(std::filesystem::remove(copy.path() + "/config/" + missing));
    engine::CCFileUtilsLinux::setBundleRoot(copy.path());
    engine::CCFileUtils::purgeFileUtils();

    // The capture has to start before the settings, texts and tables are read, or lines logged
    // early would be missed.
    enginetest::LogCapture log;
    GameCfg::getInstance();
    LangMgr::getInstance()->loadLangFile();
    ConfigHelper reader;
    loadAllConfigTables(&reader);

    // The shorter text also counts failures outside the tables, so a second file that could not be
    // opened would show here.
    EXPECT_EQ(log.count("cannot open"), 1u);
    EXPECT_EQ(log.count("config: cannot open config/" + missing), 1u);
    // The reader lists the missing file as well, so the load must have gone on through the tables
    // after it.
    EXPECT_EQ(reader.openedFiles().size(), loadedTables().size());
    for (const LoadedTable& table : loadedTables()) {
        // A stage is kept only under its scene, so without the scenes no stage is held.
        const bool dependsOnMissing = missing == "XScene.csv" && std::string(table.file) == "XLevel.csv";
        if (missing == table.file || dependsOnMissing) {
            EXPECT_EQ(table.rows(), 0) << table.file;
        } else {
            const auto rows = configtest::readSampleTable(copy.path(), table.file);
            // The expected count comes from the test's own reading of the copied file, not from
            // the loader under test.
            EXPECT_EQ(table.rows(), configtest::independentCount(rows, configtest::keyColumnOf(table.file)))
                << table.file;
        }
    }
}

std::vector<std::string> loadedFiles() {
    std::vector<std::string> files;
    for (const LoadedTable& table : loadedTables()) files.push_back(table.file);
    return files;
}

INSTANTIATE_TEST_SUITE_P(EveryTable, BundleMissingTable, ::testing::ValuesIn(loadedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Cuts "XHorse.csv" down to "XHorse", because googletest accepts only
                             // letters, digits and underscores in the name of a parameterized
                             // case.
                             return info.param.substr(0, info.param.find('.'));
                         });

}  // namespace
