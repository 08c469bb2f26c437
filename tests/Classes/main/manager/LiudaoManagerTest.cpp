/*
 * Checks the stage table read from XLevelSix.csv and the progress values the singleton manager
 * keeps beside it. The fixture writes rows and loads them, and the tests look stages up by number
 * or text, collect the stages that follow a given one, and read the greatest group id. Other tests
 * need no table and cover the reference held on the current data and the counts derived from the
 * level index. An unloaded table and a loaded but empty one give different answers, and both are
 * tested.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

class LiudaoManagerTest : public configtest::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        enginetest::ensurePool();
    }
    LiudaoManager* manager() { return LiudaoManager::getInstance(); }
    void load(const std::vector<std::string>& rows) {
        writeTable("XLevelSix.csv",
                   "id,groupID,firstWinItemDisplayCode,groupName,stance1,npcCount,levelIndex,baseMerit,baseCoin,awardStr",
                   rows);
        manager()->loadLevelSix(&helper);
    }
    // Stage rows with these ids, each in group «g<id>».
    static std::vector<std::string> stages(const std::vector<std::string>& ids) {
        // The id is repeated in the item code and the level index; id 11 becomes
        // "11,1,item11,path,npc,3,11,10,20,2:10001:1".
        std::vector<std::string> rows;
        for (const auto& id : ids) rows.push_back(id + ",1,item" + id + ",path,npc,3," + id + ",10,20,2:10001:1");
        return rows;
    }
    ConfigHelper helper;
};

TEST_F(LiudaoManagerTest, RowsFillEveryColumn) {
    load({"1,2,item5,path,npc9,3,4,10,20,2:10001:1"});
    Liudao* row = manager()->getLevel(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->typeID, "1");
    EXPECT_EQ(row->groupID, "2");
    EXPECT_EQ(row->firstWinItemDisplayCode, "item5");
    EXPECT_EQ(row->groupName, "path");
    EXPECT_EQ(row->stance1, "npc9");
    EXPECT_EQ(row->npcCount, "3");
    EXPECT_EQ(row->levelIndex, "4");
    EXPECT_EQ(row->baseMerit, "10");
    EXPECT_EQ(row->baseCoin, "20");
    EXPECT_EQ(row->awardStr, "2:10001:1");
    // The id column fills typeID; the separate id field stays empty.
    EXPECT_EQ(row->id, "");
}

TEST_F(LiudaoManagerTest, GreatestGroupIsTakenByTextOrder) {
    // Group ids are compared as text, character by character, so "2" beats "10" and "4" beats
    // "30". The cases load one after another into the same manager, and "2" following "6" shows
    // that the maximum starts afresh with each load. A table without rows gives "0".
    const struct {
        std::vector<std::string> groups;
        const char* greatest;
    } cases[] = {
        {{"1", "2", "3", "4", "5", "6"}, "6"},
        {{"2", "10"}, "2"},
        {{"10", "9"}, "9"},
        {{"3", "30", "4"}, "4"},
        {{}, "0"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        for (size_t i = 0; i < c.groups.size(); ++i) rows.push_back(std::to_string(i + 1) + "," + c.groups[i]);
        writeTable("XLevelSix.csv", "id,groupID", rows);
        manager()->loadLevelSix(&helper);
        EXPECT_EQ(manager()->getMaxGroupId(), c.greatest) << c.greatest;
    }
}

TEST_F(LiudaoManagerTest, MissingFileLeavesAnEmptyTableAndGroupZero) {
    enginetest::LogCapture log;
    manager()->loadLevelSix(&helper);
    EXPECT_EQ(log.count("config: cannot open config/XLevelSix.csv"), 1u);
    EXPECT_EQ(manager()->getMaxGroupId(), "0");
    EXPECT_EQ(manager()->getLevel(1), nullptr);
    EXPECT_EQ(manager()->getLevelsFrom(1)->count(), 0u);
    // After a failed load the table exists and is empty, whereas before any load getLevels gives
    // null.
    ASSERT_NE(manager()->getLevels(), nullptr);
    EXPECT_EQ(manager()->getLevels()->count(), 0u);
}

TEST_F(LiudaoManagerTest, LookupByNumberUsesItsDecimalText) {
    // The number 7 is looked up as the text "7", which matches neither "007" nor "7x". The two
    // rows with id 5 share one entry, so five rows leave four stages.
    load({"007,1", "7x,1", "5,1,a", "5,1,b", "-3,1"});
    const struct {
        int id;
        const char* text;
        const char* found;  // typeID of the row found, or null
    } cases[] = {{7, "007", nullptr}, {5, "5", "5"}, {-3, "-3", "-3"}, {8, nullptr, nullptr}};
    for (const auto& c : cases) {
        Liudao* row = manager()->getLevel(c.id);
        EXPECT_EQ(row == nullptr ? std::string("null") : row->typeID, c.found == nullptr ? "null" : c.found) << c.id;
    }
    ASSERT_NE(manager()->getLevel(std::string("007")), nullptr);
    EXPECT_EQ(manager()->getLevel(std::string("7")), nullptr);
    // The later of two rows with one id stays.
    EXPECT_EQ(manager()->getLevel(5)->firstWinItemDisplayCode, "b");
    EXPECT_EQ(manager()->getLevels()->count(), 4u);
}

TEST_F(LiudaoManagerTest, LevelsFromTakesTheThreeIdsThatExist) {
    // The window is n, n+1 and n+2, with gaps skipped and not filled from further on: 11 finds 11
    // and 13, and 18 finds only 20. For INT_MAX - 1 the third id lies beyond the int range, and
    // the answer must still be an empty array.
    load(stages({"1", "2", "3", "4", "11", "13", "20"}));
    const struct {
        int n;
        std::vector<std::string> ids;
    } cases[] = {
        {1, {"1", "2", "3"}}, {2, {"2", "3", "4"}}, {11, {"11", "13"}}, {20, {"20"}},
        {18, {"20"}},         {30, {}},             {INT_MAX - 1, {}},
    };
    for (const auto& c : cases) {
        engine::CCArray* rows = manager()->getLevelsFrom(c.n);
        ASSERT_NE(rows, nullptr) << c.n;
        std::vector<std::string> ids;
        // The array stores plain engine objects, so the cast relies on the manager putting only
        // Liudao rows into it.
        for (unsigned int i = 0; i < rows->count(); ++i) ids.push_back(static_cast<Liudao*>(rows->objectAtIndex(i))->typeID);
        EXPECT_EQ(ids, c.ids) << c.n;
    }
}

TEST_F(LiudaoManagerTest, BeforeLoadingNothingIsFound) {
    EXPECT_EQ(manager()->getLevels(), nullptr);
    EXPECT_EQ(manager()->getLevel(1), nullptr);
    EXPECT_EQ(manager()->getLevelsFrom(1)->count(), 0u);
    // Without a load the greatest group is empty text; "0" appears only once a load has run.
    EXPECT_EQ(manager()->getMaxGroupId(), "");
    EXPECT_EQ(manager()->getCurrentData(), nullptr);
}

TEST_F(LiudaoManagerTest, CurrentDataHoldsOneReference) {
    auto* first = new engine::CCArray();
    auto* second = new engine::CCArray();
    // A new array starts with one reference, the test's own, and the setter adds one. Setting the
    // same array again must leave the count at 2, and replacing it or setting null gives that
    // reference back. The test then releases its own.
    manager()->setCurrentData(first);
    manager()->setCurrentData(first);
    EXPECT_EQ(first->retainCount(), 2u);
    manager()->setCurrentData(second);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(manager()->getCurrentData(), second);
    manager()->setCurrentData(nullptr);
    EXPECT_EQ(second->retainCount(), 1u);
    first->release();
    second->release();
}

TEST_F(LiudaoManagerTest, StagesLeftFollowTheLevelIndex) {
    // Both counts include the current stage and start over after each block: five is 5 - (index -
    // 1) % 5 and three is 3 - (index - 1) % 3. Index 6 is the first of its five and the last of
    // its three, giving 5 and 1; index 16 starts both blocks again.
    const struct {
        int index, five, three;
    } cases[] = {{1, 5, 3}, {2, 4, 2}, {3, 3, 1}, {4, 2, 3}, {5, 1, 2}, {6, 5, 1}, {10, 1, 3}, {15, 1, 1}, {16, 5, 3}};
    for (const auto& c : cases) {
        manager()->setLevelIndex(c.index);
        EXPECT_EQ(manager()->levelIndex, c.index);
        EXPECT_EQ(manager()->levelsLeftInFive, c.five) << c.index;
        EXPECT_EQ(manager()->levelsLeftInThree, c.three) << c.index;
    }
}

TEST(LiudaoStateTest, StartsAtZero) {
    // This test has no fixture and loads no table, so it reads the values the singleton holds
    // before anything here sets them. The counters are summed to cover them with one comparison.
    LiudaoManager* m = LiudaoManager::getInstance();
    EXPECT_EQ(m->levelid + m->allstars + m->remainingstars + m->revivetime + m->yesterdayrank + m->merit + m->coin +
                  m->gainedMerit + m->three + m->fifteen + m->thirty + m->levelsLeftInFive + m->starsforaward,
              0);
    EXPECT_EQ(m->historystars, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(m->firstwinawardtaken, (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(m->isfirstwin || m->choosebuff);
}

}  // namespace
