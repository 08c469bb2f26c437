/*
 * Exercises TaskManager's seven CSV tables, its price lookups and its run state. Most tests write
 * small tables, run a loader and read the result through the getters; order matters because stages
 * are filed under scenes that must already be loaded. A loaded table is not read again, so tests
 * that load one table several times build a FreshTaskManager per case, while the others share the
 * singleton. The last part loads the tables with a different one missing each time, driven by one
 * list that also names the generated tests.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/TaskManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "tests/Classes/main/manager/ConfigFixture.h"
#include "tests/Classes/main/model/RecordFieldCheck.h"

namespace {

// A null becomes a readable text, so a failed lookup shows as a mismatch instead of a crash.
std::string text(engine::CCString* s) { return s == nullptr ? "(null)" : s->getCString(); }

// The ids of a scene's stages, in list order; "(none)" when it keeps no list.
std::string levelIds(TaskScene* scene) {
    engine::CCArray* levels = scene->getLevels();
    // Kept apart from an empty text, which would mean that a list exists but holds nothing.
    if (levels == nullptr) return "(none)";
    std::string ids;
    for (unsigned int i = 0; i < levels->count(); ++i) {
        ids += (i ? "," : "") + static_cast<TaskLevel*>(levels->objectAtIndex(i))->id;
    }
    return ids;
}

// The talk texts stored under a stage id, joined by "|"; "(null)" without an array.
std::string talkTexts(int levelId, TaskManager* tasks = TaskManager::getInstance()) {
    engine::CCArray* talks = tasks->getLevelTalks(levelId);
    if (talks == nullptr) return "(null)";
    std::string texts;
    for (unsigned int i = 0; i < talks->count(); ++i) {
        texts += (i ? "|" : "") + static_cast<Talk*>(talks->objectAtIndex(i))->talkAbout;
    }
    return texts;
}

// A manager of its own, with the start values and no table; it releases its tables when it
// goes, which the never-freed manager itself has no need to do.
class FreshTaskManager : public TaskManager {
public:
    FreshTaskManager() = default;
    ~FreshTaskManager() override { resetForTesting(); }
};

class TaskManagerTest : public configtest::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        enginetest::ensurePool();
    }
    // The same object in each test, so its tables and run state would carry over if the fixture
    // did not empty it.
    TaskManager* tasks = TaskManager::getInstance();
    ConfigHelper helper;
};

TEST_F(TaskManagerTest, FreshRowsHoldTheirDefaults) {
    RECORDTEST_CHECK_NEW_DEFAULTS(TaskScene, TASKSCENE_FIELDS);
    RECORDTEST_CHECK_NEW_DEFAULTS(TaskLevel, TASKLEVEL_FIELDS);
    RECORDTEST_CHECK_NEW_DEFAULTS(Talk, TALK_FIELDS);
    RECORDTEST_CHECK_NEW_DEFAULTS(SignData, SIGNDATA_FIELDS);
    RECORDTEST_CHECK_NEW_DEFAULTS(TianyuanCollectData, TIANYUANCOLLECTDATA_FIELDS);
    TianyuanCollectData* collect = new TianyuanCollectData();
    // The defaults are not uniform: the eight owned ids and award1ID start as "0", while
    // awardCount2 starts empty.
    EXPECT_EQ(collect->ownedNpcIds, (OwnedNpcIds{"0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(collect->awardCount2, "");
    EXPECT_EQ(collect->award1ID, "0");
    collect->release();
    SignData* sign = new SignData();
    EXPECT_EQ(sign->itemID, "40097");
    sign->release();
}

TEST_F(TaskManagerTest, LoadTablesOpensItsSevenFilesInOrder) {
    tasks->loadTables(&helper);
    // No table was written, yet seven paths are expected: openedFiles records the attempt, not its
    // success. XScene.csv has to come before XLevel.csv, since a stage is kept only if its scene
    // is known.
    EXPECT_EQ(helper.openedFiles(),
              (std::vector<std::string>{"config/XSpiritPrice.csv", "config/XLevelTalk.csv",
                                        "config/XScene.csv", "config/XLevel.csv", "config/XRewardLogin.csv",
                                        "config/XRewardRelation.csv", "config/XLevelReset.csv"}));
}

TEST_F(TaskManagerTest, ScenesHoldTheirStagesInFileOrder) {
    writeTable("XScene.csv", "id,name,description,treasureLevel,type,awardStr",
               {"1,first,a b c,3,0,2:10001:1", "2,second,d,4,1,3:20001:1", "3,empty,e,5,0,7:40001:2",
                "007,padded,f,1,0,0"});
    // Groups are interleaved and ids unsorted, so the expected 1003, 1001, 1002 shows that scene 1
    // keeps file order.
    writeTable("XLevel.csv", "id,name,groupID,difficulty",
               {"1003,c,1,0", "2001,x,2,1", "1001,a,1,0", "9001,orphan,7,0", "9002,blank,,0", "1002,b,1,2"});
    tasks->initTasks(&helper);
    const struct {
        int scene;
        const char* levels;
    } cases[] = {{1, "1003,1001,1002"}, {2, "2001"}, {3, "(none)"}};
    for (const auto& c : cases) {
        TaskScene* scene = tasks->getTaskScene(c.scene);
        ASSERT_NE(scene, nullptr) << c.scene;
        EXPECT_EQ(levelIds(scene), c.levels) << c.scene;
        EXPECT_FALSE(scene->peacheaten);
    }
    // A stage whose group is blank or names no scene is stored nowhere.
    EXPECT_EQ(tasks->getTaskDic()->count(), 4u);
    // Six rows less these two leave four. Stage 9001 asks for group 7, and scene 007 does not
    // answer to it.
    EXPECT_EQ(tasks->getTaskLevel(9001), nullptr);
    EXPECT_EQ(tasks->getTaskLevelByKey("9002"), nullptr);
    ASSERT_NE(tasks->getTaskLevel(1002), nullptr);
    EXPECT_EQ(tasks->getTaskLevel(1002)->difficulty, "2");
    // The integer and the text lookup reach one stored object, so a change made through either is
    // seen by both.
    EXPECT_EQ(tasks->getTaskLevel(1002), tasks->getTaskLevelByKey("1002"));
    // A blank keeps only the first word.
    EXPECT_EQ(tasks->getSceneByKey("1")->description, "a");
    EXPECT_EQ(tasks->getSceneByKey("1")->awardStr, "2:10001:1");
    EXPECT_EQ(tasks->getSceneByKey("2")->type, "1");
    EXPECT_EQ(tasks->getSceneByKey("01"), nullptr);
    EXPECT_EQ(tasks->getTaskScene(4), nullptr);
    // Keys compare as texts: "007" is not the scene of 7.
    EXPECT_EQ(tasks->getTaskScene(7), nullptr);
    EXPECT_NE(tasks->getSceneByKey("007"), nullptr);
    // The first row of the file decides, not the lowest id, which would be 1001.
    EXPECT_EQ(tasks->getFirstLevelId(), 1003);
}

TEST_F(TaskManagerTest, StageRowsFillEveryColumnAndLeaveTheRecordFields) {
    writeTable("XScene.csv", "id", {"1"});
    writeTable("XLevel.csv",
               "id,name,description,groupID,difficulty,groupName,monsterNum,staminaCost,dailyLimit,expAward,"
               "coinAward,"
               "stance1,clearanceAwardString,rareAwardString",
               {"50001,n,d,1,f,g,m,s,l,e,c,st,ca,ra"});
    tasks->initTasks(&helper);
    TaskLevel* level = tasks->getTaskLevel(50001);
    ASSERT_NE(level, nullptr);
    // Each column holds its own value, so two swapped columns would show. The group has to be 1,
    // the one scene written, or the row would be dropped.
    const std::vector<std::string> got = {
        level->name,           level->description, level->groupID,     level->difficulty,
        level->groupName,      level->monsterNum,  level->staminaCost, level->dailyLimit,
        level->expAward,       level->coinAward,   level->stance1,     level->clearanceAwardString,
        level->rareAwardString};
    EXPECT_EQ(got,
              (std::vector<std::string>{"n", "d", "1", "f", "g", "m", "s", "l", "e", "c", "st", "ca", "ra"}));
    // These two fields have no column in the table and keep their empty start value.
    EXPECT_EQ(level->star, "");
    EXPECT_EQ(level->attackCountToday, "");
}

TEST_F(TaskManagerTest, FirstStageRowGivesTheFirstLevelIdEvenWhenDropped) {
    // In the first case stage 50007 names group 7, which has no scene: the stage is dropped, but
    // its id is still taken as the first, and one stage is kept. With no rows the id stays 0.
    const struct {
        std::vector<std::string> rows;
        int firstLevelId;
        unsigned kept;
    } cases[] = {
        {{"50007,7", "50001,1"}, 50007, 1},
        {{"50001,1", "50007,7"}, 50001, 1},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLevelId);
        // A manager that has loaded its stages would ignore the rewritten files, so each case gets
        // a new one.
        FreshTaskManager* fresh = new FreshTaskManager();
        writeTable("XScene.csv", "id", {"1"});
        writeTable("XLevel.csv", "id,groupID", c.rows);
        fresh->initTasks(&helper);
        EXPECT_EQ(fresh->getFirstLevelId(), c.firstLevelId);
        EXPECT_EQ(fresh->getTaskDic()->count(), c.kept);
        EXPECT_EQ(fresh->getTaskLevel(50007), nullptr);
        delete fresh;
    }
}

TEST_F(TaskManagerTest, ScenesUpTo100AreCountedByIntegerValue) {
    std::vector<std::string> rows;
    for (int id = 1; id <= 12; ++id) rows.push_back(std::to_string(id));
    for (const char* id : {"101", "102", "103"}) rows.push_back(id);
    rows.push_back("100");
    rows.push_back("0101");  // integer value 101: above 100
    writeTable("XScene.csv", "id", rows);
    tasks->initTasks(&helper);
    // 101 and 0101 are different keys with the same value, so both count; with 102 and 103 that
    // makes four.
    EXPECT_EQ(tasks->countScenesAbove100(), 4);
    // Ids 1 to 12 plus 100 itself make thirteen: the limit is inclusive.
    EXPECT_EQ(tasks->getSceneCountUpTo100(), 13);
}

TEST_F(TaskManagerTest, WithoutScenesTheCountIsZero) {
    // Nothing is loaded here, so the counts and lookups must cope with tables that do not exist
    // yet.
    EXPECT_EQ(tasks->getSceneCountUpTo100(), 0);
    EXPECT_EQ(tasks->countScenesAbove100(), 0);
    EXPECT_EQ(tasks->getTaskScene(1), nullptr);
    EXPECT_EQ(tasks->getTaskLevel(1), nullptr);
    EXPECT_EQ(tasks->getLevelTalks(1), nullptr);
}

TEST_F(TaskManagerTest, TalksOfAStageAreItsLastRunOfConsecutiveRows) {
    // A change of levelId starts a new list, which replaces one already stored under the same id.
    // In the first case 10 gets first and second, 11 interrupts, and the later row for 10 opens a
    // fresh list, leaving just last, the text up to its blank. An id that is no number, such as
    // abc, is stored under 0.
    const struct {
        std::vector<std::string> rows;
        std::vector<std::pair<int, const char*>> talks;
        unsigned keys;
    } cases[] = {
        {{"10,1,1,0,first", "10,2,2,1,second", "11,1,1,0,other", "10,3,1,1,last words", "-1,1,1,0,minus"},
         {{10, "last"}, {11, "other"}, {-1, "minus"}, {12, "(null)"}},
         3},
        // A first row whose id is the start key still opens its own list.
        {{"-1,1,1,0,a", "-1,2,1,0,b", "7,1,1,0,c"}, {{-1, "a|b"}, {7, "c"}}, 2},
        {{"abc,1,1,0,x", "5,1,1,0,y"}, {{0, "x"}, {5, "y"}}, 2},
    };
    for (const auto& c : cases) {
        FreshTaskManager fresh;
        writeTable("XLevelTalk.csv", "levelId,sequenceNum,k,l,talkAbout", c.rows);
        fresh.loadLevelTalk(&helper);
        for (const auto& [levelId, texts] : c.talks) EXPECT_EQ(talkTexts(levelId, &fresh), texts) << levelId;
        // Counts stage ids, not runs: the first case has four runs but three ids.
        EXPECT_EQ(fresh.getTalkDic()->count(), c.keys);
    }
}

TEST_F(TaskManagerTest, TalkRowsFillEveryColumn) {
    // The columns headed k and l end up in qianhou and speakerSide.
    writeTable("XLevelTalk.csv", "levelId,sequenceNum,k,l,talkAbout", {"10,3,2,1,last words"});
    tasks->loadLevelTalk(&helper);
    ASSERT_NE(tasks->getLevelTalks(10), nullptr);
    Talk* talk = static_cast<Talk*>(tasks->getLevelTalks(10)->objectAtIndex(0));
    const std::vector<std::string> got = {talk->levelId, talk->sequenceNum, talk->qianhou, talk->speakerSide,
                                          talk->talkAbout};
    EXPECT_EQ(got, (std::vector<std::string>{"10", "3", "2", "1", "last"}));
}

TEST_F(TaskManagerTest, PricesClampToTheLastRow) {
    writeTable("XSpiritPrice.csv", "spiritPrice", {"10", "20", "30"});
    writeTable("XLevelReset.csv", "id,price", {"1,50", "2,80"});
    tasks->loadSpiritPrice(&helper);
    tasks->loadLevelReset(&helper);
    // n is a zero-based row index. With three spirit prices and two reset prices, 2 is the last
    // row of the first list and already past the end of the second, which gives 80. 0xFFFFFFFF
    // would be -1 as a signed int, yet it must also reach the last row.
    const struct {
        unsigned n;
        const char* spirit;
        const char* reset;
    } cases[] = {
        {0, "10", "50"}, {1, "20", "80"}, {2, "30", "80"}, {5, "30", "80"}, {0xFFFFFFFFu, "30", "80"}};
    for (const auto& c : cases) {
        EXPECT_EQ(text(tasks->getSpiritPrice(c.n)), c.spirit) << c.n;
        EXPECT_EQ(text(tasks->getLevelResetPrice(c.n)), c.reset) << c.n;
    }
    // The caller gets the list's own entry, not a copy.
    EXPECT_EQ(tasks->getSpiritPrice(0), tasks->getSpiritPriceList()->objectAtIndex(0));
}

TEST_F(TaskManagerTest, PricesOfAnEmptyTableAreANewZero) {
    // The first pass runs before any load, the second with tables that have a header and no rows;
    // both must give the same zero.
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        if (loaded) {
            writeTable("XSpiritPrice.csv", "spiritPrice", {});
            writeTable("XLevelReset.csv", "price", {});
            tasks->loadSpiritPrice(&helper);
            tasks->loadLevelReset(&helper);
        }
        for (engine::CCString* price : {tasks->getSpiritPrice(0), tasks->getLevelResetPrice(3)}) {
            ASSERT_NE(price, nullptr);
            EXPECT_EQ(text(price), "0");
            // Unlike a price from the list, this string has one reference with an autorelease
            // pending, so a caller that keeps it must retain it.
            EXPECT_EQ(price->retainCount(), 1u);
            EXPECT_EQ(price->autoreleaseCount(), 1u);
        }
    }
}

TEST_F(TaskManagerTest, SignInRowsKeepTheirDefaultsForAbsentColumns) {
    writeTable("XRewardLogin.csv", "id,count", {"1,5", "2,6"});
    tasks->loadRewardLogin(&helper);
    ASSERT_EQ(tasks->getSignList()->count(), 2u);
    SignData* second = static_cast<SignData*>(tasks->getSignList()->objectAtIndex(1));
    EXPECT_EQ(second->id, "2");
    EXPECT_EQ(second->count, "6");
    // The header has no itemID column, so the record's start value stays.
    EXPECT_EQ(second->itemID, "40097");
}

TEST_F(TaskManagerTest, CollectionRowsCountTheCompanionsTheyNeed) {
    writeTable("XRewardRelation.csv", "id,Npc2,Npc5", {"4,10001,10002"});
    tasks->loadRewardRelation(&helper);
    ASSERT_EQ(tasks->getTianyuanList()->count(), 1u);
    auto* row = static_cast<TianyuanCollectData*>(tasks->getTianyuanList()->objectAtIndex(0));
    // Npc2 and Npc5 are filled; the six absent columns keep "0" and are not counted.
    EXPECT_EQ(row->needNpcCount, 2);
    EXPECT_EQ(row->Npc2, "10001");
    EXPECT_EQ(row->Npc1, "0");
    EXPECT_EQ(row->name, "0");
    EXPECT_EQ(row->awardCount2, "");
}

TEST_F(TaskManagerTest, CollectionRowsReadEveryColumn) {
    writeTable(
        "XRewardRelation.csv",
        "id,name,award1ID,award2ID,award1Type,award2Type,awardCount1,awardCount2,Npc1,Npc2,Npc3,Npc4,Npc5,"
        "Npc6,Npc7,Npc8",
        {"1,a,40001,40002,7,8,1,2,10001,0,10002,0,0,0,0,10003", "2,b,1,2,3,4,5,6,0,0,0,0,0,0,0,0",
         "3,c,1,2,3,4,5,6,1,2,3,4,5,6,7,8"});
    tasks->loadRewardRelation(&helper);
    engine::CCArray* list = tasks->getTianyuanList();
    ASSERT_EQ(list->count(), 3u);
    // An Npc column counts when it is not "0": the first row has 10001, 10002 and 10003 among
    // zeros, the second has none, the third has eight.
    const int needed[] = {3, 0, 8};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<TianyuanCollectData*>(list->objectAtIndex(i))->needNpcCount, needed[i]) << i;
    }
    auto* first = static_cast<TianyuanCollectData*>(list->objectAtIndex(0));
    const std::vector<std::string> got = {first->id,          first->name,        first->award1ID,
                                          first->award2ID,    first->award1Type,  first->award2Type,
                                          first->awardCount1, first->awardCount2, first->Npc1,
                                          first->Npc3,        first->Npc8};
    EXPECT_EQ(got, (std::vector<std::string>{"1", "a", "40001", "40002", "7", "8", "1", "2", "10001", "10002",
                                             "10003"}));
    // Progress fields have no column in this table, so loading leaves them at their start values.
    EXPECT_FALSE(first->hasTakenAward || first->canTakeAward);
    EXPECT_EQ(first->ownedNpcCount, 0);
}

TEST_F(TaskManagerTest, ASecondLoadReadsNothing) {
    writeTable("XSpiritPrice.csv", "spiritPrice", {"10"});
    writeTable("XLevelReset.csv", "price", {"50"});
    writeTable("XLevelTalk.csv", "levelId,talkAbout", {"10,hi"});
    writeTable("XScene.csv", "id", {"1"});
    writeTable("XLevel.csv", "id,groupID", {"50001,1"});
    writeTable("XRewardLogin.csv", "id", {"1"});
    writeTable("XRewardRelation.csv", "id", {"1"});
    tasks->loadTables(&helper);
    // Changed contents would give a second read away: stage 50002 or the talk text again would
    // appear below.
    writeTable("XLevel.csv", "id,groupID", {"50002,1"});
    writeTable("XLevelTalk.csv", "levelId,talkAbout", {"10,again"});
    ConfigHelper second;
    tasks->loadTables(&second);
    // The test for an existing table has to come before its file is opened, not after.
    EXPECT_TRUE(second.openedFiles().empty());
    EXPECT_EQ(tasks->getSpiritPriceList()->count(), 1u);
    EXPECT_EQ(tasks->getLevelResetPriceList()->count(), 1u);
    EXPECT_EQ(talkTexts(10), "hi");
    EXPECT_EQ(levelIds(tasks->getTaskScene(1)), "50001");
    EXPECT_EQ(tasks->getSignList()->count(), 1u);
    EXPECT_EQ(tasks->getTianyuanList()->count(), 1u);
}

// Reaches the state the stage loader refuses: stages without scenes.
class StagesWithoutScenes final : public TaskManager {
public:
    // Fills the stage dictionary pointer in advance, so the loader's precondition that it is still
    // null fails.
    StagesWithoutScenes() { m_taskDic = new engine::CCDictionary(); }
};

TEST_F(TaskManagerTest, StagesBeforeScenesStopTheProgram) {
    writeTable("XScene.csv", "id", {"1"});
    // The death test runs its statement in a child process, so the stop does not end the test run.
    // The text is matched against the child's error output and pins which condition failed.
    EXPECT_DEATH(StagesWithoutScenes().initTasks(&helper), "m_taskDic == NULL");
}

TEST_F(TaskManagerTest, RunStateStartsAsTheQuestScreenExpects) {
    EXPECT_TRUE(tasks->isNeedRefresh());
    EXPECT_EQ(tasks->getSweepCoolDown(), 0);
    EXPECT_EQ(tasks->getSweepSetTime(), 0);
    EXPECT_EQ(tasks->getBoughtResetTimes(), 0);
    EXPECT_EQ(tasks->getFirstLevelId(), 0);
    EXPECT_EQ(tasks->getTaskDic(), nullptr);
    EXPECT_EQ(tasks->getSignList(), nullptr);
    EXPECT_EQ(tasks->getTianyuanList(), nullptr);
}

TEST_F(TaskManagerTest, SweepCoolDownIsStoredWithItsStartTime) {
    // The clock is read on both sides of the call, so the stored time can be checked without
    // knowing the exact second.
    const int64_t before = std::time(nullptr);
    tasks->setSweepCoolDown(-5);
    const int64_t after = std::time(nullptr);
    EXPECT_EQ(tasks->getSweepCoolDown(), -5);  // stored unchanged: callers clamp
    EXPECT_GE(tasks->getSweepSetTime(), before);
    EXPECT_LE(tasks->getSweepSetTime(), after);
    EXPECT_EQ(tasks->getSweepCoolDownStart(), tasks->getSweepSetTime());
    tasks->setSweepSetTime(7);
    // The stamp can be moved on its own; the cool-down length does not follow.
    EXPECT_EQ(tasks->getSweepCoolDown(), -5);
    EXPECT_EQ(tasks->getSweepSetTime(), 7);
}

TEST_F(TaskManagerTest, OtherNamesReachTheSameState) {
    // A value is set through one name and read through the other, so two separate fields behind a
    // pair would fail.
    tasks->setBoughtResetTimes(4);
    EXPECT_EQ(tasks->getBoughtAttackTimes(), 4);
    tasks->setLevelRecordsDirty(false);
    EXPECT_FALSE(tasks->isNeedRefresh());
    tasks->setNeedRefresh(true);
    EXPECT_TRUE(tasks->isLevelRecordsDirty());
}

// Each of the seven files missing in turn: its table is empty with one log line, the others
// load.  The fixture starts the manager empty.
struct TaskTable {
    const char* file;
    const char* header;
    const char* row;
    // Tells whether the row arrived; it asks the singleton when called, so it has to run after
    // loadTables.
    std::function<bool()> loaded;
};

const std::vector<TaskTable>& taskTables() {
    // Built once and kept for the whole run, so the returned reference stays valid.
    static const std::vector<TaskTable> tables = {
        {"XSpiritPrice.csv", "spiritPrice", "10",
         [] { return TaskManager::getInstance()->getSpiritPriceList()->count() == 1; }},
        {"XLevelTalk.csv", "levelId,talkAbout", "10,hi", [] { return talkTexts(10) == "hi"; }},
        {"XScene.csv", "id", "1", [] { return TaskManager::getInstance()->getTaskScene(1) != nullptr; }},
        {"XLevel.csv", "id,groupID", "50001,1",
         [] { return TaskManager::getInstance()->getFirstLevelId() == 50001; }},
        {"XRewardLogin.csv", "id", "1",
         [] { return TaskManager::getInstance()->getSignList()->count() == 1; }},
        {"XRewardRelation.csv", "id", "1",
         [] { return TaskManager::getInstance()->getTianyuanList()->count() == 1; }},
        {"XLevelReset.csv", "price", "50",
         [] { return TaskManager::getInstance()->getLevelResetPriceList()->count() == 1; }},
    };
    return tables;
}

// The parameter is the name of the missing file. ConfigFixture already supplies the test base, so
// just the parameter interface is added.
class TaskMissingTableTest : public configtest::ConfigFixture,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(TaskMissingTableTest, OnlyTheMissingTableStaysEmptyWithOneLine) {
    // This fixture has no SetUp of its own to make the pool, and the price lookups below can
    // return autoreleased strings.
    enginetest::ensurePool();
    const std::string missing = GetParam();
    for (const TaskTable& table : taskTables()) {
        if (missing != table.file) writeTable(table.file, table.header, {table.row});
    }
    ConfigHelper helper;
    enginetest::LogCapture log;
    TaskManager::getInstance()->loadTables(&helper);
    EXPECT_EQ(log.count("config: cannot open"), 1u);
    EXPECT_EQ(log.count("config: cannot open config/" + missing), 1u);
    // The stage check reads the first level id, which is taken even from a dropped row, so it
    // holds when XScene.csv is the missing one.
    for (const TaskTable& table : taskTables())
        EXPECT_EQ(table.loaded(), missing != table.file) << table.file;
    // Stages need their scenes: without "XScene.csv" every stage is dropped.
    TaskManager* tasks = TaskManager::getInstance();
    EXPECT_EQ(tasks->getTaskLevel(50001) != nullptr, missing != "XScene.csv" && missing != "XLevel.csv");
    EXPECT_NE(tasks->getTaskDic(), nullptr);
    EXPECT_NE(tasks->getSceneDic(), nullptr);
    EXPECT_NE(tasks->getTalkDic(), nullptr);
    // Index 9 is past the single row, so a loaded table clamps to that row and an empty one gives
    // the new zero.
    EXPECT_EQ(text(tasks->getSpiritPrice(9)), missing == "XSpiritPrice.csv" ? "0" : "10");
    EXPECT_EQ(text(tasks->getLevelResetPrice(9)), missing == "XLevelReset.csv" ? "0" : "50");
}

std::vector<const char*> taskFileNames() {
    std::vector<const char*> names;
    // Taking the names from the same list means that a new entry there also gets its own
    // missing-file test.
    for (const TaskTable& table : taskTables()) names.push_back(table.file);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryTaskTable, TaskMissingTableTest, ::testing::ValuesIn(taskFileNames()),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest wants letters, digits and underscores in these names, so
                             // the extension goes: XScene.csv becomes XScene.
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
