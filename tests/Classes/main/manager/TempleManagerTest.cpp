/*
 * Covers TempleManager's two CSV tables and the lists it keeps for friends and ghosts. Task and
 * level tests write a table, load it and look rows up by key text; list tests add records through
 * the fixture's helpers and read them back. Tables and lists live in one shared manager, where
 * loading tasks resets a ghost count and clearing the ghost lists also removes the marks on
 * friends, so such side effects are checked along with the direct results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/TempleManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

// The two literals join into one header line, so the comma that ends the first keeps
// specialTargetId and baseBelieverIncrease apart.
const char kTaskHeader[] =
    "id,taskType,name,code,request,response1,response2,enemyTypeId,cutType,shakeType,specialTargetId,"
    "baseBelieverIncrease,baseMeritIncrease";
const char kLevelHeader[] = "level,name,code,believerRequirement,backgroundPeople,rewardStr";

class TempleManagerTest : public configtest::ConfigFixture {
protected:
    TempleManager* manager() { return TempleManager::getInstance(); }
    void loadLevels(const std::vector<std::string>& levels) {
        std::vector<std::string> rows;
        // Just the level varies: 35 becomes 35,hall35,t35,10,3,7:40001:1.
        for (const auto& level : levels) rows.push_back(level + ",hall" + level + ",t" + level + ",10,3,7:40001:1");
        writeTable("XTempleExp.csv", kLevelHeader, rows);
        manager()->loadTempleLevels(&helper);
    }
    // The caller owns the returned entry and has to release it.
    static FriendArena* friendWith(const std::string& id, const std::string& name) {
        auto* entry = new FriendArena();
        entry->id = id;
        entry->name = name;
        return entry;
    }
    void addFriend(const std::string& id, const std::string& name) {
        FriendArena* entry = friendWith(id, name);
        manager()->addFriendArena(entry);
        // The list holds its own reference, so dropping this one leaves the entry alive in it.
        entry->release();
    }
    void addSent(int state) {
        auto* result = new TempleGoastResult();
        // The counting methods tell results apart by this field, so the state goes here.
        result->success = state;
        manager()->addSentGhost(result);
        result->release();
    }
    void addGhost(const std::string& sender) {
        auto* ghost = new TempleGhostInMy();
        ghost->senderid = sender;
        manager()->addGhostInMyTemple(ghost);
        ghost->release();
    }
    ConfigHelper helper;
};

TEST_F(TempleManagerTest, TaskRowsFillEveryColumnAndTheCountIsLogged) {
    writeTable("XLevelTemple.csv", kTaskHeader,
               {"1,2,pray,t1,ask,yes,no,11270,3,4,10001,50,60", "2,1,sweep,t2,a,b,c,0,0,0,0,5,6"});
    enginetest::LogCapture log;
    manager()->loadTempleTasks(&helper);
    // The number logged is the size of the table after loading, here two.
    EXPECT_TRUE(log.contains(" ============= 2"));
    TempleTaskData* task = manager()->getTempleTaskData("1");
    ASSERT_NE(task, nullptr);
    const std::vector<std::string> values = {task->id,          task->taskType,        task->name,
                                             task->code,        task->request,         task->response1,
                                             task->response2,   task->enemyTypeId,     task->cutType,
                                             task->shakeType,   task->specialTargetId, task->baseBelieverIncrease,
                                             task->baseMeritIncrease};
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "pray", "t1", "ask", "yes", "no", "11270", "3", "4", "10001",
                                                "50", "60"}));
    EXPECT_EQ(manager()->getTempleTaskData("3"), nullptr);
    EXPECT_EQ(manager()->getTempleTaskData("01"), nullptr);
}

TEST_F(TempleManagerTest, LevelRowsFillEveryColumn) {
    writeTable("XTempleExp.csv", kLevelHeader, {"3,hall,t3,300,8,7:40001:2"});
    manager()->loadTempleLevels(&helper);
    TempleLevelData* level = manager()->getTempleLevelData("3");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level, "3");
    EXPECT_EQ(level->name, "hall");
    EXPECT_EQ(level->code, "t3");
    EXPECT_EQ(level->believerRequirement, "300");
    EXPECT_EQ(level->backgroundPeople, "8");
    EXPECT_EQ(level->rewardStr, "7:40001:2");
}

TEST_F(TempleManagerTest, LevelsAboveTheLastReadItsRow) {
    loadLevels({"1", "2", "35", "36"});
    // An asked level with a numeric value above 36 reads row 36; otherwise the text itself is the
    // key. So 37abc counts as 37 and finds row 36, while 036 is not above 36 and no row has that
    // text. Level 3 is in range but has no row, which gives null.
    const struct {
        const char* asked;
        const char* found;  // level of the row found, or "" for null
    } cases[] = {{"36", "36"}, {"37", "36"}, {"100", "36"}, {"37abc", "36"}, {"2", "2"}, {"35", "35"},
                 {"0", ""},    {"-5", ""},   {"abc", ""},   {"036", ""},     {"3", ""},  {"", ""}};
    for (const auto& c : cases) {
        TempleLevelData* row = manager()->getTempleLevelData(c.asked);
        EXPECT_EQ(row == nullptr ? std::string() : row->level, c.found) << c.asked;
    }
}

TEST_F(TempleManagerTest, LevelZeroIsFoundOnlyWhenTheFileHasIt) {
    // Neither 0 nor abc is barred as a key; a lookup gives null for them just when their rows are
    // absent.
    loadLevels({"0", "abc", "36"});
    ASSERT_NE(manager()->getTempleLevelData("0"), nullptr);
    EXPECT_EQ(manager()->getTempleLevelData("0")->level, "0");
    ASSERT_NE(manager()->getTempleLevelData("abc"), nullptr);
}

TEST_F(TempleManagerTest, WithoutRowThirtySixHighLevelsFindNothing) {
    // Level 37 is sent to row 36 even though a row 37 exists, and row 36 is absent, so the result
    // is null.
    loadLevels({"1", "37"});
    EXPECT_EQ(manager()->getTempleLevelData("37"), nullptr);
}

TEST_F(TempleManagerTest, LoadingTasksAgainReplacesKeysAndResetsTheGhostCount) {
    writeTable("XLevelTemple.csv", "id,name", {"1,old", "2,two"});
    manager()->loadTempleTasks(&helper);
    // Set to a value other than zero so that the reset by the next load can be seen.
    manager()->ghostsInMyTempleCount = 4;
    writeTable("XLevelTemple.csv", "id,name", {"1,new", "3,three"});
    enginetest::LogCapture log;
    manager()->loadTempleTasks(&helper);
    EXPECT_EQ(manager()->ghostsInMyTempleCount, 0);
    // Two rows were read but three are logged: row 2 from the first load stays, row 1 is replaced
    // and row 3 is added.
    EXPECT_TRUE(log.contains(" ============= 3"));
    EXPECT_EQ(manager()->templeTasks->count(), 3u);
    EXPECT_EQ(manager()->getTempleTaskData("1")->name, "new");
    EXPECT_EQ(manager()->getTempleTaskData("2")->name, "two");
}

TEST_F(TempleManagerTest, MissingFilesLeaveEmptyTables) {
    // The reset has to happen even when the task file cannot be opened.
    manager()->ghostsInMyTempleCount = 2;
    enginetest::LogCapture log;
    manager()->loadTempleTasks(&helper);
    manager()->loadTempleLevels(&helper);
    EXPECT_EQ(log.count("config: cannot open"), 2u);
    EXPECT_EQ(log.count("config: cannot open config/XLevelTemple.csv"), 1u);
    EXPECT_EQ(log.count("config: cannot open config/XTempleExp.csv"), 1u);
    ASSERT_NE(manager()->templeTasks, nullptr);
    ASSERT_NE(manager()->templeLevels, nullptr);
    EXPECT_EQ(manager()->templeTasks->count(), 0u);
    EXPECT_EQ(manager()->templeLevels->count(), 0u);
    EXPECT_EQ(manager()->ghostsInMyTempleCount, 0);
    EXPECT_EQ(manager()->getTempleLevelData("40"), nullptr);
}

TEST_F(TempleManagerTest, BeforeLoadingAndBeforeAnyReplyNothingExists) {
    EXPECT_EQ(manager()->getTempleTaskData("1"), nullptr);
    EXPECT_EQ(manager()->getTempleLevelData("40"), nullptr);
    EXPECT_EQ(manager()->getCurrentTaskId(), "");
    EXPECT_EQ(manager()->getSentGhosts(), nullptr);
    EXPECT_EQ(manager()->getGhostsInMyTemple(), nullptr);
    EXPECT_EQ(manager()->getFriendArenaList(), nullptr);
    EXPECT_EQ(manager()->findFriendArena("1"), nullptr);
    // With no lists these calls do nothing, and the checks after them show that they create none
    // either.
    manager()->markFriendArena("1");
    manager()->clearFriendArenas();
    manager()->clearGhostLists();
    EXPECT_EQ(manager()->getFriendArenaList(), nullptr);
    EXPECT_EQ(manager()->getGhostsInMyTemple(), nullptr);
    EXPECT_EQ(manager()->getSentGhosts(), nullptr);
    // A count creates the empty result list.
    EXPECT_EQ(manager()->countSentGhostsState2(), 0);
    ASSERT_NE(manager()->getSentGhosts(), nullptr);
    EXPECT_EQ(manager()->getSentGhosts()->count(), 0u);
}

TEST_F(TempleManagerTest, CountsAndScoreOfTheSentGhosts) {
    // Each result in state 1 adds 200 to the score and each in state 0 adds 100; state 2 adds
    // nothing. For 1, 1, 0, 2 that is 2 x 200 + 1 x 100 = 500. Other values, here 3 and -1, enter
    // no count and no score.
    const struct {
        std::vector<int> states;
        int one, zero, two, score;
    } cases[] = {
        {{1, 1, 0, 2}, 2, 1, 1, 500},
        {{2, 2}, 0, 0, 2, 0},
        {{0, 3, -1}, 0, 1, 0, 100},
        {{}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The manager outlives each round, so results of the previous case would otherwise be
        // counted again.
        manager()->clearGhostLists();
        for (int state : c.states) addSent(state);
        EXPECT_EQ(manager()->countSentGhostsState1(), c.one);
        EXPECT_EQ(manager()->countSentGhostsState0(), c.zero);
        EXPECT_EQ(manager()->countSentGhostsState2(), c.two);
        EXPECT_EQ(manager()->getSentGhostScore(), c.score);
    }
}

TEST_F(TempleManagerTest, FriendsAreMatchedByTheirWholeId) {
    addFriend("12", "first");
    addFriend("123", "other");
    addFriend("12", "second");
    // Finding stops at the first entry with the id, while marking, further down, reaches both
    // entries that share it.
    EXPECT_EQ(manager()->findFriendArena("12")->name, "first");
    EXPECT_EQ(manager()->findFriendArena("123")->name, "other");
    EXPECT_EQ(manager()->findFriendArena("1"), nullptr);
    EXPECT_EQ(manager()->findFriendArena("012"), nullptr);
    manager()->markFriendArena("12");
    engine::CCArray* friends = manager()->getFriendArenaList();
    ASSERT_EQ(friends->count(), 3u);
    std::vector<bool> haunted;
    for (unsigned int i = 0; i < friends->count(); ++i) haunted.push_back(static_cast<FriendArena*>(friends->objectAtIndex(i))->haunted);
    EXPECT_EQ(haunted, (std::vector<bool>{true, false, true}));
}

TEST_F(TempleManagerTest, ClearingTheGhostListsKeepsTheFriendsButNotTheirMarks) {
    addFriend("7", "a");
    addFriend("8", "b");
    manager()->markFriendArena("7");
    manager()->markFriendArena("8");
    addGhost("5");
    addGhost("6");
    addSent(1);
    manager()->ghostsInMyTempleCount = 2;
    manager()->sentGhostCount = 3;
    manager()->clearGhostLists();
    EXPECT_EQ(manager()->ghostsInMyTempleCount, 0);
    // sentGhostCount is a separate number that the clearing leaves alone, unlike the count of
    // ghosts in the temple.
    EXPECT_EQ(manager()->sentGhostCount, 3);
    EXPECT_EQ(manager()->getGhostsInMyTemple()->count(), 0u);
    EXPECT_EQ(manager()->getSentGhosts()->count(), 0u);
    ASSERT_EQ(manager()->getFriendArenaList()->count(), 2u);
    EXPECT_FALSE(manager()->findFriendArena("7")->haunted);
    EXPECT_FALSE(manager()->findFriendArena("8")->haunted);
    // Friends have a clearing of their own, which empties the list but keeps the array.
    manager()->clearFriendArenas();
    EXPECT_EQ(manager()->getFriendArenaList()->count(), 0u);
}

TEST_F(TempleManagerTest, ListsHoldTheirEntries) {
    FriendArena* entry = friendWith("1", "a");
    manager()->addFriendArena(entry);
    // One reference from new and one from the list.
    EXPECT_EQ(entry->retainCount(), 2u);
    manager()->clearFriendArenas();
    // Clearing gives back the list's reference; the test's own has to be released next or the
    // entry would leak.
    EXPECT_EQ(entry->retainCount(), 1u);
    entry->release();
    manager()->setCurrentTaskId("51");
    EXPECT_EQ(manager()->getCurrentTaskId(), "51");
}

}  // namespace
