/*
 * Exercises the activity manager's plain values and its two tables, fate items and recharge
 * awards. A table test writes a CSV file into the fixture's bundle, has the manager load it
 * through a ConfigHelper, and then looks rows up by id or by index. The manager is a single shared
 * instance, and the start-value test expects it untouched although other tests change it, so it
 * has to be back in its first state for each test. Loading adds to the dictionaries already there,
 * which makes the order of loads matter within a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ActivityManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "tests/Classes/main/manager/ConfigFixture.h"
#include "tests/Classes/main/model/RecordFieldCheck.h"

namespace {

class ActivityManagerTest : public configtest::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        enginetest::ensurePool();
    }
    // Fetched while the fixture is constructed, before SetUp runs, so the pointer holds only as
    // long as the instance is not replaced afterwards.
    ActivityManager* activity = ActivityManager::getInstance();
    ConfigHelper helper;
};

TEST_F(ActivityManagerTest, FreshRowsHoldTheirDefaults) {
    RECORDTEST_CHECK_NEW_DEFAULTS(FateItemData, FATEITEMDATA_FIELDS);
    RECORDTEST_CHECK_NEW_DEFAULTS(RechargeAwardData, RECHARGEAWARDDATA_FIELDS);
}

TEST_F(ActivityManagerTest, StartValuesBeforeAnyMessage) {
    EXPECT_EQ(activity->getFateId(), "1");
    EXPECT_TRUE(activity->isFeeFateUsed());
    EXPECT_EQ(activity->getTreasureBowlMaxLevel(), 7);
    EXPECT_EQ(activity->getTreasureBowlRemainingSeconds(), 0);
    EXPECT_EQ(activity->getTreasureBowlAwardDollar(), 0);
    EXPECT_EQ(activity->getTreasureBowlLevel(), 0);
    EXPECT_EQ(activity->getTreasureBowlCoin(), 0);
    // The list exists from the start and is merely empty, so callers can ask for its count before
    // any message has come.
    ASSERT_NE(activity->getVIPShopItemList(), nullptr);
    EXPECT_EQ(activity->getVIPShopItemList()->count(), 0u);
    EXPECT_EQ(activity->getFateItemDic()->count(), 0u);
    EXPECT_EQ(activity->getRechargeAwardDic()->count(), 0u);
    // With no table loaded even a valid index gives null.
    EXPECT_EQ(activity->getDRwardAwardStr(0), nullptr);
}

TEST_F(ActivityManagerTest, SettersStoreTheirValueUnchanged) {
    activity->setFateId("5");
    activity->setFeeFateUsed(false);
    // A negative level is kept as it is; the setter does not clamp.
    activity->setTreasureBowlLevel(-3);
    activity->setTreasureBowlCoin(250);
    // 2 to the power 40 does not fit in 32 bits, so a narrowing on the way in or out would show.
    // The shifted 1 must itself be 64 bits wide, as shifting a plain int that far is undefined.
    activity->setTreasureBowlRemainingSeconds(int64_t{1} << 40);
    activity->setTreasureBowlMaxLevel(9);
    activity->setTreasureBowlAwardDollar(88);
    EXPECT_EQ(activity->getFateId(), "5");
    EXPECT_FALSE(activity->isFeeFateUsed());
    const std::vector<int64_t> got = {activity->getTreasureBowlLevel(), activity->getTreasureBowlCoin(),
                                      activity->getTreasureBowlRemainingSeconds(),
                                      activity->getTreasureBowlMaxLevel(),
                                      activity->getTreasureBowlAwardDollar()};
    EXPECT_EQ(got, (std::vector<int64_t>{-3, 250, int64_t{1} << 40, 9, 88}));
    // The treasure bowl screen's names reach the same values.
    const std::vector<int64_t> other = {activity->getJubaopenLevel(), activity->getJubaopenCost(),
                                        activity->getJubaopenSeconds(), activity->getJubaopenMaxLevel(),
                                        activity->getJubaopenWin()};
    // The pairs in order are level, coin with cost, remaining seconds with seconds, maximum level,
    // and award dollar with win.
    EXPECT_EQ(other, got);
    // Five different values, so that two setters writing to each other's field would be noticed.
    activity->setJubaopenLevel(1);
    activity->setJubaopenCost(2);
    activity->setJubaopenSeconds(3);
    activity->setJubaopenMaxLevel(4);
    activity->setJubaopenWin(5);
    const std::vector<int64_t> after = {activity->getTreasureBowlLevel(), activity->getTreasureBowlCoin(),
                                        activity->getTreasureBowlRemainingSeconds(),
                                        activity->getTreasureBowlMaxLevel(),
                                        activity->getTreasureBowlAwardDollar()};
    EXPECT_EQ(after, (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

// Indexes 0 to 3 stand for the fixed reward codes 2026, 2029, 2032 and 4178, not for row
// positions. The 9999 row is loaded and counted, but no index leads to it; and 2026 passed as an
// index gives null, since it is a code.
TEST_F(ActivityManagerTest, RechargeAwardsAnswerTheirFourIndexes) {
    writeTable("DRward.csv", "reward,awardStr",
               {"2026,7:40001:1", "2029,7:40002:1", "2032,7:40003:1", "4178,3:20001:1", "9999,7:40004:1"});
    activity->loadDRward(&helper);
    const struct {
        int index;
        const char* reward;
    } cases[] = {{0, "2026"},  {1, "2029"},   {2, "2032"},    {3, "4178"},
                 {4, nullptr}, {-1, nullptr}, {2026, nullptr}};
    for (const auto& c : cases) {
        RechargeAwardData* row = activity->getDRwardAwardStr(c.index);
        if (c.reward == nullptr) {
            EXPECT_EQ(row, nullptr) << c.index;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.index;
        EXPECT_EQ(row->reward, c.reward);
    }
    EXPECT_EQ(activity->getDRwardAwardStr(3)->awardStr, "3:20001:1");
    EXPECT_EQ(activity->getRechargeAwardDic()->count(), 5u);
}

TEST_F(ActivityManagerTest, AMissingRechargeRowGivesNull) {
    writeTable("DRward.csv", "reward,awardStr", {"2026,7:40001:1"});
    activity->loadDRward(&helper);
    EXPECT_NE(activity->getDRwardAwardStr(0), nullptr);
    // Index 1 is valid but its code 2029 is not in the table, so the lookup gives null and does
    // not fall back to another row.
    EXPECT_EQ(activity->getDRwardAwardStr(1), nullptr);
}

TEST_F(ActivityManagerTest, FateItemsAreKeyedByIdAndALaterRowReplaces) {
    // The third row repeats id 1, so three rows leave two entries.
    writeTable("XLuck.csv", "id,fateType,name,describe1,describe2,itemID,itemCount",
               {"1,0,first,two words,d,40001,3", "2,1,second,a,b,40002,4", "1,2,again,x,y,40003,5"});
    activity->loadXLuck(&helper);
    EXPECT_EQ(activity->getFateItemDic()->count(), 2u);
    FateItemData* one = activity->getFateItemData("1");
    ASSERT_NE(one, nullptr);
    const std::vector<std::string> got = {one->id,        one->fateType, one->name,     one->describe1,
                                          one->describe2, one->itemID,   one->itemCount};
    // All seven fields come from the later row: fateType is 2, not the 0 of the first row, so the
    // record is replaced and not merged.
    EXPECT_EQ(got, (std::vector<std::string>{"1", "2", "again", "x", "y", "40003", "5"}));
    EXPECT_EQ(activity->getFateItemData("2")->describe1, "a");
    EXPECT_EQ(activity->getFateItemData("3"), nullptr);
}

TEST_F(ActivityManagerTest, ABlankKeepsTheFirstWordAndAbsentColumnsTheirDefaults) {
    writeTable("XLuck.csv", "id,describe1", {"1,two words"});
    writeTable("DRward.csv", "reward", {"2026"});
    activity->loadXLuck(&helper);
    activity->loadDRward(&helper);
    FateItemData* one = activity->getFateItemData("1");
    ASSERT_NE(one, nullptr);
    // The value ends at the first blank: "two words" is stored as "two". Text with blanks in a
    // table therefore loses its tail.
    EXPECT_EQ(one->describe1, "two");
    EXPECT_EQ(one->name, "0");
    EXPECT_EQ(one->itemID, "0");
    // The default count is "1", while name and itemID default to "0".
    EXPECT_EQ(one->itemCount, "1");
    ASSERT_NE(activity->getDRwardAwardStr(0), nullptr);
    EXPECT_EQ(activity->getDRwardAwardStr(0)->awardStr, "");
}

TEST_F(ActivityManagerTest, AMissingFileLeavesItsDictionaryEmptyWithOneLine) {
    // The last two columns are the dictionary sizes after both loads. First XLuck.csv is missing:
    // 0 fates, 1 award. Then DRward.csv is missing: the fate row loads, and the award count stays
    // 1 because the failed load does not clear the row from the first case. Swapping the cases
    // would change these numbers.
    const struct {
        const char* missing;
        unsigned fates;
        unsigned awards;
    } cases[] = {{"XLuck.csv", 0, 1}, {"DRward.csv", 1, 1}};
    // The second case loads into the dictionaries the first one filled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Clears the file the previous case wrote, which would otherwise still be found.
        std::filesystem::remove_all(bundle.path() + "/config");
        if (std::string(c.missing) != "XLuck.csv") writeTable("XLuck.csv", "id", {"1"});
        if (std::string(c.missing) != "DRward.csv")
            writeTable("DRward.csv", "reward,awardStr", {"2026,7:40001:1"});
        // A new reader for each case, so that its list of opened files starts empty.
        ConfigHelper reader;
        enginetest::LogCapture log;
        activity->loadXLuck(&reader);
        activity->loadDRward(&reader);
        EXPECT_EQ(log.count("config: cannot open"), 1u);
        // With the total above also 1, the only such line is the one naming the missing file.
        EXPECT_EQ(log.count(std::string("config: cannot open config/") + c.missing), 1u);
        EXPECT_EQ(activity->getFateItemDic()->count(), c.fates);
        EXPECT_EQ(activity->getRechargeAwardDic()->count(), c.awards);
        // The list holds the missing file too, so it records the attempts in load order and not
        // only the successes.
        EXPECT_EQ(reader.openedFiles(), (std::vector<std::string>{"config/XLuck.csv", "config/DRward.csv"}));
    }
}

}  // namespace
