/*
 * Checks how the alchemy manager loads its recipe and level tables and answers lookups from them.
 * A case writes CSV rows into the fixture's temporary bundle, lets the manager load them through
 * the shared ConfigHelper, then reads back the id table, the lists by kind or the level rows. The
 * manager is a process-wide singleton, so the cases stay independent because the base fixture
 * resets it before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

class AlchemyManagerTest : public configtest::ConfigFixture {
protected:
    AlchemyManager* manager() { return Singleton<AlchemyManager>::getInstance(); }
    void loadRecipes(const std::vector<std::string>& rows) {
        writeTable("XAlchemistRecipe.csv", "id,goldMetallurgyType,needGoldMetallurgyLv,getEXP,needStr,awardStr", rows);
        manager()->loadRecipes(&helper);
    }
    void loadLevels(const std::vector<std::string>& rows) {
        writeTable("XAlchemistExp.csv", "id,upgradeExp,rewardStr", rows);
        manager()->loadLevels(&helper);
    }
    // The ids of a recipe list, in order.
    std::vector<std::string> ids(int kind) {
        // A null list also comes back as an empty vector, so the cases that must tell a list never
        // made from an empty one call getRecipeList themselves.
        std::vector<std::string> out;
        engine::CCArray* list = manager()->getRecipeList(kind);
        for (unsigned int i = 0; list != nullptr && i < list->count(); ++i)
            out.push_back(static_cast<AlchemyData*>(list->objectAtIndex(i))->id);
        return out;
    }
    ConfigHelper helper;
};

TEST_F(AlchemyManagerTest, RecipeRowsFillEveryColumnAndKeepDefaultsForBlankCells) {
    // Row 2 stops after its second cell, so its remaining columns show the defaults: 99 for
    // needGoldMetallurgyLv and the text "0" for the others.
    loadRecipes({"1,0,3,20,7:40001:2|7:40002:1,7:40003:1", "2,1"});
    AlchemyData* full = static_cast<AlchemyData*>(manager()->getRecipes()->objectForKey(std::string("1")));
    EXPECT_EQ(full->goldMetallurgyType, "0");
    EXPECT_EQ(full->needGoldMetallurgyLv, "3");
    EXPECT_EQ(full->getEXP, "20");
    EXPECT_EQ(full->needStr, "7:40001:2|7:40002:1");
    EXPECT_EQ(full->awardStr, "7:40003:1");
    AlchemyData* sparse = static_cast<AlchemyData*>(manager()->getRecipes()->objectForKey(std::string("2")));
    EXPECT_EQ(sparse->needGoldMetallurgyLv, "99");
    EXPECT_EQ(sparse->getEXP, "0");
    EXPECT_EQ(sparse->needStr, "0");
    EXPECT_EQ(sparse->awardStr, "0");
}

TEST_F(AlchemyManagerTest, RecipesSplitByTheirExactKindText) {
    // The kind is compared as text, not as a number: "0" and the blank cell of row 5 go to list 0,
    // "1" goes to list 1, and whatever else, "01" and "10" included, lands in list 2.
    loadRecipes({"1,0", "2,1", "3,2", "4,3", "5,", "6,01", "7,10", "8,0", "9,1"});
    EXPECT_EQ(ids(0), (std::vector<std::string>{"1", "5", "8"}));
    EXPECT_EQ(ids(1), (std::vector<std::string>{"2", "9"}));
    EXPECT_EQ(ids(2), (std::vector<std::string>{"3", "4", "6", "7"}));
    for (int kind : {3, -1, 100}) EXPECT_EQ(manager()->getRecipeList(kind), nullptr) << kind;
}

TEST_F(AlchemyManagerTest, RecipesOfOneIdStayInTheirListsWhileTheTableKeepsTheLater) {
    // Both rows share id 4 but differ in kind, so lists 0 and 1 get one entry apiece, while the id
    // table ends with the second row and its getEXP of 6.
    loadRecipes({"4,0,1,5", "4,1,2,6"});
    EXPECT_EQ(ids(0), (std::vector<std::string>{"4"}));
    EXPECT_EQ(ids(1), (std::vector<std::string>{"4"}));
    EXPECT_EQ(manager()->getRecipes()->count(), 1u);
    EXPECT_EQ(static_cast<AlchemyData*>(manager()->getRecipes()->objectForKey(std::string("4")))->getEXP, "6");
}

TEST_F(AlchemyManagerTest, LevelRowsAreAddressedByPosition) {
    // Levels count from 1 in file order and the id column plays no part: level 3 is the row with
    // id 1 and upgradeExp 400. INT32_MIN is tried because a plain level - 1 would overflow there.
    loadLevels({"7,100,7:40001:1", "9,200,", "1,400", "5,800,7:40002:1"});
    const struct {
        int level;
        const char* upgradeExp;  // null: no row
    } cases[] = {{1, "100"}, {2, "200"}, {3, "400"}, {4, "800"}, {0, nullptr}, {5, nullptr}, {-1, nullptr}, {INT32_MIN, nullptr}};
    for (const auto& c : cases) {
        AlchemyLevelData* row = manager()->getLevelData(c.level);
        if (c.upgradeExp == nullptr) {
            EXPECT_EQ(row, nullptr) << c.level;
        } else {
            ASSERT_NE(row, nullptr) << c.level;
            EXPECT_EQ(row->upgradeExp, c.upgradeExp);
        }
    }
    EXPECT_EQ(manager()->getLevelData(1)->id, "7");
    EXPECT_EQ(manager()->getLevelData(1)->rewardStr, "7:40001:1");
    EXPECT_EQ(manager()->getLevelData(2)->rewardStr, "");
}

TEST_F(AlchemyManagerTest, EmptyLevelTableHasNoRows) {
    loadLevels({});
    for (int level : {-1, 0, 1, 2}) EXPECT_EQ(manager()->getLevelData(level), nullptr) << level;
}

TEST_F(AlchemyManagerTest, BeforeLoadingNothingExistsAndTheLevelIsOne) {
    // Before a load the lists are null, unlike the empty lists that a load leaves behind when its
    // file is missing.
    for (int kind : {0, 1, 2}) EXPECT_EQ(manager()->getRecipeList(kind), nullptr);
    EXPECT_EQ(manager()->getLevelData(1), nullptr);
    EXPECT_EQ(manager()->getAlchemyLevel(), 1);
    EXPECT_EQ(manager()->getAlchemyExp(), 0);
    manager()->setAlchemyLevel(4);
    manager()->setAlchemyExp(250);
    EXPECT_EQ(manager()->getAlchemyLevel(), 4);
    EXPECT_EQ(manager()->getAlchemyExp(), 250);
}

TEST_F(AlchemyManagerTest, MissingFilesLeaveEmptyTables) {
    enginetest::LogCapture log;
    manager()->loadRecipes(&helper);
    manager()->loadLevels(&helper);
    // Two failures in total and one for each name together show that no other config file failed
    // to open.
    EXPECT_EQ(log.count("config: cannot open"), 2u);
    EXPECT_EQ(log.count("config: cannot open config/XAlchemistRecipe.csv"), 1u);
    EXPECT_EQ(log.count("config: cannot open config/XAlchemistExp.csv"), 1u);
    for (int kind : {0, 1, 2}) {
        ASSERT_NE(manager()->getRecipeList(kind), nullptr);
        EXPECT_EQ(manager()->getRecipeList(kind)->count(), 0u);
    }
    EXPECT_EQ(manager()->getRecipes()->count(), 0u);
    EXPECT_EQ(manager()->getLevelList()->count(), 0u);
    EXPECT_EQ(manager()->getLevelData(1), nullptr);
}

}  // namespace
