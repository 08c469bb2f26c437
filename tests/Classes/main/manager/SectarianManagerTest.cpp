/*
 * Exercises the sect manager's tables, lists and lookups. Small CSV tables written by a test go
 * through a ConfigHelper into sectMaps and sectTitles, while records built by temple() and
 * report() are handed straight to the lists. Both paths end in the same singleton, so the expected
 * counts hold only if a test starts with an empty manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/SectarianManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

class SectarianManagerTest : public configtest::ConfigFixture {
protected:
    SectarianManager* manager() { return SectarianManager::getInstance(); }
    // Returns a record that still carries the reference from new. Passing it to an add method
    // hands that reference over, so tests never release it themselves.
    static TempleOneInfoData* temple(const std::string& id, const std::string& name) {
        auto* record = new TempleOneInfoData();
        record->id = id;
        record->name = name;
        return record;
    }
    static AttackReportData* report(const std::string& id) {
        auto* record = new AttackReportData();
        record->id = id;
        return record;
    }
    ConfigHelper helper;
};

TEST_F(SectarianManagerTest, FreshManager) {
    EXPECT_EQ(manager()->sectTitles, nullptr);
    for (engine::CCArray* list : {manager()->attackReports, manager()->sectJobs, manager()->mapTemples}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0u);
    }
    ASSERT_NE(manager()->sectMaps, nullptr);
    EXPECT_EQ(manager()->getSectMapData("1"), nullptr);
    EXPECT_EQ(manager()->getSectValue(), 0);
    EXPECT_EQ(manager()->strikebackTarget, "0");
    EXPECT_EQ(manager()->getSectJobs(), manager()->sectJobs);
    manager()->setSectValue(7);
    EXPECT_EQ(manager()->getSectValue(), 7);
    // This is 2^53 + 1, which a double would round to 9007199254740992. Getting the same digits
    // back shows that the target is kept as text.
    manager()->setStrikebackTarget("9007199254740993");
    EXPECT_EQ(manager()->strikebackTarget, "9007199254740993");
}

TEST_F(SectarianManagerTest, MapRowsFillTheirColumnsAndStartWithNinetyNineTemples) {
    // Row 2 stops after two of four cells, and ID 3 comes twice, so four rows must give three
    // entries.
    writeTable("SectMap.csv", "ID,Name,IsBase,SectType", {"1,east,1,2", "2,west", "3,old,0,1", "3,new,0,3"});
    manager()->loadSectMap(&helper);
    SectarianMapData* full = manager()->getSectMapData("1");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->ID, "1");
    EXPECT_EQ(full->name, "east");
    EXPECT_EQ(full->IsBase, "1");
    EXPECT_EQ(full->SectType, "2");
    // No column supplies this value; the loader sets it on the row itself.
    EXPECT_EQ(full->templeCount, "99");
    SectarianMapData* sparse = manager()->getSectMapData("2");
    EXPECT_EQ(sparse->IsBase, "0");
    EXPECT_EQ(sparse->SectType, "0");
    // Two rows of one ID: the later stays.
    EXPECT_EQ(manager()->sectMaps->count(), 3u);
    EXPECT_EQ(manager()->getSectMapData("3")->name, "new");
    // Keys are compared as text, so a leading zero makes a different ID even though both read as
    // the number 3.
    EXPECT_EQ(manager()->getSectMapData("03"), nullptr);
}

TEST_F(SectarianManagerTest, TitleRowsFillEveryColumn) {
    writeTable("SectTitle.csv", "ID,Lv,Name,NeedCredit,Attack,Defense,Hp,Magic,DailyMerit,DailyCoin,DailyFeat",
               {"1,2,elder,100,3,4,5,6,7,8,9", "2,3"});
    manager()->loadSectTitle(&helper);
    ASSERT_NE(manager()->sectTitles, nullptr);
    auto* title = static_cast<secttitle*>(manager()->sectTitles->objectForKey(std::string("1")));
    const std::vector<std::string> values = {title->ID,   title->Lv,    title->Name,       title->NeedCredit,
                                             title->Attack, title->Defense, title->Hp,       title->Magic,
                                             title->DailyMerit, title->DailyCoin, title->DailyFeat};
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "elder", "100", "3", "4", "5", "6", "7", "8", "9"}));
    // A row with only two of the eleven cells is still stored under its ID.
    auto* sparse = static_cast<secttitle*>(manager()->sectTitles->objectForKey(std::string("2")));
    EXPECT_EQ(sparse->Name, "");
}

TEST_F(SectarianManagerTest, MissingFilesLeaveEmptyTables) {
    enginetest::LogCapture log;
    manager()->loadSectTitle(&helper);
    manager()->loadSectMap(&helper);
    // The total of two, with one line for each file below, shows that each failed load complains
    // exactly once.
    EXPECT_EQ(log.count("config: cannot open"), 2u);
    EXPECT_EQ(log.count("config: cannot open config/SectTitle.csv"), 1u);
    EXPECT_EQ(log.count("config: cannot open config/SectMap.csv"), 1u);
    // The dictionary is null on a fresh manager, so even a failed load must have created it.
    ASSERT_NE(manager()->sectTitles, nullptr);
    EXPECT_EQ(manager()->sectTitles->count(), 0u);
    EXPECT_EQ(manager()->sectMaps->count(), 0u);
    EXPECT_EQ(manager()->getSectMapData("1"), nullptr);
}

TEST_F(SectarianManagerTest, LookupsCompareWholeIds) {
    // The longer id goes in first: a lookup that matched by prefix would answer "12" with "long".
    // Of the two records with id "12" the first added is found, unlike sectMaps, where the later
    // row replaces the earlier.
    manager()->addMapTemple(temple("123", "long"));
    manager()->addMapTemple(temple("12", "first"));
    manager()->addMapTemple(temple("12", "second"));
    manager()->addAttackReport(report("123"));
    manager()->addAttackReport(report("12"));
    const struct {
        const char* id;
        const char* temple;  // name found, or "" for null
        bool report;
    } cases[] = {{"12", "first", true}, {"123", "long", true}, {"1", "", false}, {"012", "", false}, {"", "", false}};
    for (const auto& c : cases) {
        TempleOneInfoData* found = manager()->findMapTemple(c.id);
        EXPECT_EQ(found == nullptr ? std::string() : found->name, c.temple) << c.id;
        AttackReportData* r = manager()->findAttackReport(c.id);
        EXPECT_EQ(r != nullptr, c.report) << c.id;
        if (r != nullptr) {
            EXPECT_EQ(r->id, c.id);
        }
    }
    manager()->clearAttackReports();
    for (const char* id : {"12", "123"}) EXPECT_EQ(manager()->findAttackReport(id), nullptr);
}

TEST_F(SectarianManagerTest, NullEntriesAreIgnored) {
    manager()->addMapTemple(temple("1", "a"));
    manager()->addMapTemple(nullptr);
    manager()->addSectJob(nullptr);
    manager()->addAttackReport(nullptr);
    EXPECT_EQ(manager()->mapTemples->count(), 1u);
    EXPECT_EQ(manager()->sectJobs->count(), 0u);
    EXPECT_EQ(manager()->attackReports->count(), 0u);
}

// The lists own what they are given: clearing them frees every entry.
TEST_F(SectarianManagerTest, ClearingAListDestroysItsEntries) {
    // Creates the singleton before the count is taken, so that its own lists are not counted as
    // objects made by the test.
    manager();
    const int64_t before = engine::CCObject::liveObjectCount();
    TempleOneInfoData* kept = temple("1", "a");
    manager()->addMapTemple(kept);
    // A count of 1 means that the list holds the sole reference: the one from new did not stay
    // behind as a second, which would keep the record alive after the clear.
    EXPECT_EQ(kept->retainCount(), 1u);
    manager()->addSectJob(temple("2", "b"));
    manager()->addAttackReport(report("3"));
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before + 3);
    manager()->clearMapTemples();
    manager()->clearSectJobs();
    manager()->clearAttackReports();
    // All three records must be gone, one from each list, so kept dangles from here on and is not
    // read again.
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
    EXPECT_EQ(manager()->findMapTemple("1"), nullptr);
}

}  // namespace
