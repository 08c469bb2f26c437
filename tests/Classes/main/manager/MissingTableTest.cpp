/*
 * Runs one test per config table with that table's file left out, and checks that the loss stays
 * local: one log line naming the file, no data from it, and the other tables loaded as usual. A
 * single list supplies the file names that become the test parameters, the rows to write, the
 * loaders to run and the probes to ask afterwards. The loaders fill manager singletons, so the
 * probes see the combined state after the whole list has been loaded. A new table joins the test
 * by adding an entry to that list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

// One table: its file, one row under its header, its loader and whether that row arrived.
struct Table {
    // Bare name without a directory; the expected log line puts "config/" in front of it.
    const char* file;
    const char* header;
    // A single data row, so a count probe can expect exactly 1 and a random draw has one possible
    // outcome.
    const char* row;
    std::function<void(ConfigHelper*)> load;
    // Must depend on this table's row alone: true once the row is in, false when only this file is
    // missing while the others have loaded.
    std::function<bool()> loaded;
};

// Copies the text into a std::string, so the probes can search it. The result is dereferenced
// unchecked, so getRandomName must return an object even while one of the name tables is missing.
std::string randomName(int gender) {
    return PersonManager::getInstance()->getRandomName(gender)->getCString();
}

// Rows that land behind the same getter need different ids. XNpc.csv uses id 1 and XMonster.csv id
// 2 because both are read back through getNpcData; with a shared id one table would hide the
// absence of the other. The name probes work the same way: "Li" must start a name, "Fei" shows up
// for gender 1 and "Yan" for gender 0.
const std::vector<Table>& allTables() {
    static const std::vector<Table> tables = {
        {"XNpc.csv", "id,name", "1,hero", [](ConfigHelper* h) { PersonManager::getInstance()->loadNpc(h); },
         [] { return PersonManager::getInstance()->getNpcData("1") != nullptr; }},
        {"XPlayer.csv", "id,upgradeNeed", "1,10", [](ConfigHelper* h) { PersonManager::getInstance()->loadPlayer(h); },
         [] { return PersonManager::getInstance()->getRewardLevelData("1") != nullptr; }},
        {"XMonster.csv", "id,name", "2,beast", [](ConfigHelper* h) { PersonManager::getInstance()->loadMonster(h); },
         [] { return PersonManager::getInstance()->getNpcData("2") != nullptr; }},
        {"XEvolution.csv", "id,targetId", "1,5", [](ConfigHelper* h) { PersonManager::getInstance()->loadEvolution(h); },
         [] { return PersonManager::getInstance()->getCombineNpcList()->count() == 1; }},
        {"XNpcStrengthen.csv", "quality,diyerLv,attackAdd", "1,1,5",
         [](ConfigHelper* h) { PersonManager::getInstance()->loadNpcStrengthen(h); },
         [] { return PersonManager::getInstance()->getStrengthenData("1", "1") != nullptr; }},
        {"XMagic.csv", "id,name", "1,sword", [](ConfigHelper* h) { ItemManager::getInstance()->loadMagic(h); },
         [] { return ItemManager::getInstance()->getMagicData("1") != nullptr; }},
        {"XEquip.csv", "id,name", "1,helm", [](ConfigHelper* h) { ItemManager::getInstance()->loadEquip(h); },
         [] { return ItemManager::getInstance()->getEquipData("1") != nullptr; }},
        {"XItem.csv", "id,name", "1,gem", [](ConfigHelper* h) { ItemManager::getInstance()->loadItem(h); },
         [] { return ItemManager::getInstance()->getItemData("1") != nullptr; }},
        {"XMagicExp.csv", "talismanEXPJ", "5", [](ConfigHelper* h) { ItemManager::getInstance()->loadMagicExp(h); },
         [] { return ItemManager::getInstance()->getMagicMaxLevel() == 1; }},
        {"XEquipStrengthen.csv", "strengthenMultiple,total", "2,10",
         [](ConfigHelper* h) { ItemManager::getInstance()->loadEquipStrengthen(h); },
         [] { return std::string(ItemManager::getInstance()->getStrengthenValue("1", false)->getCString()) == "10"; }},
        {"HeroFirstName.csv", "FirstName", "Li", [](ConfigHelper* h) { PersonManager::getInstance()->loadFirstNames(h); },
         [] { return randomName(0).rfind("Li", 0) == 0; }},
        {"HeroMan.csv", "ManName", "Fei", [](ConfigHelper* h) { PersonManager::getInstance()->loadManNames(h); },
         [] { return randomName(1).find("Fei") != std::string::npos; }},
        {"HeroWoman.csv", "WomanName", "Yan", [](ConfigHelper* h) { PersonManager::getInstance()->loadWomanNames(h); },
         [] { return randomName(0).find("Yan") != std::string::npos; }},
        {"XNpcEvolution.csv", "id,buffHp", "1,5", [](ConfigHelper* h) { PersonManager::getInstance()->loadNpcEvolution(h); },
         [] { return PersonManager::getInstance()->createHuashenAble("1") != nullptr; }},
        {"XVip.csv", "id,level", "1,1", [](ConfigHelper* h) { PersonManager::getInstance()->loadVip(h); },
         [] { return PersonManager::getInstance()->findVipData("1") != nullptr; }},
        {"XRewardCollection.csv", "id,description", "1,a",
         [](ConfigHelper* h) { PersonManager::getInstance()->loadRewardCollection(h); },
         [] { return PersonManager::getInstance()->getCollectionAwards()->count() == 1; }},
        {"XRewardLevel.csv", "level,npcId", "10,1", [](ConfigHelper* h) { PersonManager::getInstance()->loadRewardLevel(h); },
         [] { return PersonManager::getInstance()->addCollectionStatus(nullptr)->count() == 1; }},
        {"XHorse.csv", "id,name", "1,pony", [](ConfigHelper* h) { HorseManager::getInstance()->loadHorse(h); },
         [] { return HorseManager::getInstance()->getHorseData("1") != nullptr; }},
        {"XSkill.csv", "id,name", "1,fire", [](ConfigHelper* h) { ItemManager::getInstance()->loadSkill(h); },
         [] { return ItemManager::getInstance()->getSkillData("1") != nullptr; }},
    };
    return tables;
}

// The fixture starts every manager empty.
class MissingTableTest : public configtest::ConfigFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingTableTest, OnlyTheMissingTableStaysEmptyWithOneLine) {
    enginetest::ensurePool();
    const std::string missing = GetParam();
    for (const Table& table : allTables()) {
        if (missing != table.file) writeTable(table.file, table.header, {table.row});
    }
    // One helper serves the whole run, so a failed open must not disturb the loads that follow it.
    ConfigHelper helper;
    // Has to exist before the first load, since the counts below rely on the lines logged during
    // loading.
    enginetest::LogCapture log;
    // Loading finishes before any probe runs, so a loader that wiped another table's data would be
    // noticed too.
    for (const Table& table : allTables()) table.load(&helper);
    // The two counts work together: exactly one failure in total, and that one names the missing
    // file.
    EXPECT_EQ(log.count("config: cannot open"), 1u);
    EXPECT_EQ(log.count("config: cannot open config/" + missing), 1u);
    // With XItem.csv missing, its probe must give false and the other probes true. EXPECT lets the
    // loop go on, so one run lists each table that disagrees.
    for (const Table& table : allTables()) EXPECT_EQ(table.loaded(), missing != table.file) << table.file;
}

// The pointers refer to string literals, so they stay valid after the vector is gone.
std::vector<const char*> fileNames() {
    std::vector<const char*> names;
    for (const Table& table : allTables()) names.push_back(table.file);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryTable, MissingTableTest, ::testing::ValuesIn(fileNames()),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest does not accept a dot in a test name, so "XNpc.csv"
                             // becomes "XNpc". The stems must stay distinct, because parameter
                             // names have to be unique.
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
