// The written data set of the model tests: what it writes reads back through the real loaders,
// in start-up order; a table it does not write loads empty with its one line; and each load
// starts from nothing, although the game's own reload of the language file keeps what it had.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "engine/base/CCDictionary.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ModelFixture.h"

namespace {

// Tests the fixture that other model tests build on. A case describes table rows and texts, load
// writes them and runs the real loaders, and the checks then ask the managers for the result. Some
// tables also get a fallback row, which the managers answer for ids they do not have, unless the
// case drops it. The managers outlive a single load, so their contents have to be cleared between
// loads, and the last case shows the difference between that and the game's own reload.
class ModelFixtureTest : public modeltest::ModelFixture {};

// Tells a missing row apart from a row with an empty name. An absent id reaches "(none)" only when
// the table has no fallback row, since otherwise the fallback's name comes back.
std::string itemName(const std::string& id) {
    sClient::Item* row = ItemManager::getInstance()->getItemData(id);
    return row == nullptr ? "(none)" : row->name;
}

TEST_F(ModelFixtureTest, UnwrittenTablesLoadEmptyWithOneLineEach) {
    table("XItem.csv", {{{"id", "40001"}, {"name", "Gem"}}});
    // Without its fallback and without rows from the case, the horse table is not written at all,
    // so it joins the tables that cannot be opened.
    dropFallback("XHorse.csv");
    load();

    const std::set<std::string> written = {"XNpc.csv", "XMagic.csv", "XEquip.csv", "XItem.csv"};
    // Read at the first load of a process only (under CTest, every case is a process).
    const std::set<std::string> task = {"XSpiritPrice.csv",  "XLevelTalk.csv",      "XScene.csv",     "XLevel.csv",
                                        "XRewardLogin.csv", "XRewardRelation.csv", "XLevelReset.csv"};
    // Lists the managers keep to themselves: not emptied between the loads of one process.
    const std::set<std::string> kept = {"XMagicExp.csv", "XEquipStrengthen.csv", "HeroFirstName.csv",
                                        "HeroMan.csv",   "HeroWoman.csv",        "XRewardLevel.csv"};
    // Two orders are built because the task tables are read at the first load of a process and
    // skipped later. Which one applies depends on whether another case loaded before this one, so
    // either is accepted.
    std::vector<std::string> order;
    std::vector<std::string> orderWithoutTasks;
    for (const LoadedTable& entry : loadedTables()) {
        order.push_back(std::string("config/") + entry.file);
        if (task.count(entry.file) == 0) orderWithoutTasks.push_back(order.back());
        if (written.count(entry.file) == 0 && task.count(entry.file) == 0 && kept.count(entry.file) == 0) {
            EXPECT_EQ(entry.rows(), 0) << entry.file;
        }
    }
    EXPECT_TRUE(reader.openedFiles() == order || reader.openedFiles() == orderWithoutTasks) << "the start-up order";
    std::vector<std::string> expectedLines;
    for (const std::string& path : reader.openedFiles()) {
        // Cuts off the seven characters of "config/" to get the bare file name that the sets hold.
        if (written.count(path.substr(7)) == 0) {
            expectedLines.push_back("Engine: config: cannot open " + path + ": no such file");
        }
    }
    // A written table holds only the columns a case gives it: its line names the rest.
    std::vector<std::string> openLines;
    for (const std::string& line : loadLines()) {
        if (line.find("cannot open") != std::string::npos) {
            openLines.push_back(line);
        } else {
            const size_t file = line.find("config/");
            const size_t end = line.find(':', file);
            // The file name is what stands between "config/" and the next colon, and the line has
            // to end in the eight characters " missing". A line that passes the first two checks
            // holds at least eight characters, so the subtraction cannot wrap around.
            EXPECT_TRUE(file != std::string::npos && end != std::string::npos &&
                        written.count(line.substr(file + 7, end - file - 7)) == 1 &&
                        line.compare(line.size() - 8, 8, " missing") == 0)
                << line;
        }
    }
    EXPECT_EQ(openLines, expectedLines) << "one line for each table not written";
    // A floor of 27, from 38 tables less 7 task tables and 4 written ones. It keeps the comparison
    // above from passing on two empty lists.
    EXPECT_GE(expectedLines.size(), 38u - 7u - written.size());
    EXPECT_EQ(ItemManager::getInstance()->getItemDict()->count(), 2u) << "the row and the fallback";
    EXPECT_EQ(PersonManager::getInstance()->getNpcDict()->count(), 1u);
    // With the fallback dropped, even the id it would have had answers null.
    EXPECT_EQ(HorseManager::getInstance()->getHorseData("60009"), nullptr);
    EXPECT_EQ(HorseManager::getInstance()->getHorseDict()->count(), 0u);
}

TEST_F(ModelFixtureTest, RowsTextsAndFallbacksReadBack) {
    table("XItem.csv", {{{"id", "40001"}, {"name", "Gem"}, {"quality", "5"}},
                        {{"id", "40002"}, {"code", "x,y"}},  // a comma is quoted
                        {{"id", "40095"}, {"name", "Mine"}}});
    table("XEquip.csv", {{{"id", "30001"}, {"name", "Helm"}}});
    // The table keeps the case's own row and loses just the fallback, so an absent equipment id
    // gives null below, unlike an absent item id.
    dropFallback("XEquip.csv");
    text(5, "<Hello> & bye");
    text(6, "first");
    // The same id is given twice on purpose: the later text wins.
    text(6, "second");
    load();

    ItemManager* items = ItemManager::getInstance();
    ASSERT_NE(items->getItemData("40001"), nullptr);
    EXPECT_EQ(items->getItemData("40001")->quality, "5");
    EXPECT_EQ(items->getItemData("40002")->name, "") << "a column the row leaves out is empty";
    EXPECT_EQ(items->getItemData("40002")->code, "x,y");
    EXPECT_EQ(itemName("40095"), "Mine") << "a row of the case replaces the fallback";
    EXPECT_EQ(itemName("50000"), "Mine") << "and is what absent ids answer";
    EXPECT_EQ(items->getEquipData("30001")->name, "Helm");
    EXPECT_EQ(items->getEquipData("99999"), nullptr) << "the fallback was dropped";

    const std::map<std::string, const char*> fallbacks = {{"XNpc.csv", "林晚晴"},
                                                          {"XMagic.csv", "素心石珠"},
                                                          {"XHorse.csv", "踏雪麒麟"}};
    // No row has the id 19999, so the answer is the fallback row. The magic and horse lookups
    // below work the same way.
    EXPECT_EQ(PersonManager::getInstance()->getNpcData("19999")->name, fallbacks.at("XNpc.csv"));
    EXPECT_EQ(items->getMagicData("29999")->name, fallbacks.at("XMagic.csv"));
    EXPECT_EQ(items->getMagicData("29999")->quality, "0");
    EXPECT_EQ(HorseManager::getInstance()->getHorseData("69999")->name, fallbacks.at("XHorse.csv"));
    EXPECT_EQ(HorseManager::getInstance()->getHorseData("69999")->code, "horse60009");

    EXPECT_EQ(LangMgr::getInstance()->getText(5), "<Hello> & bye");
    EXPECT_EQ(LangMgr::getInstance()->getText(6), "second");
    EXPECT_EQ(LangMgr::getInstance()->getString(7), nullptr);
}

TEST_F(ModelFixtureTest, NamesOutsideTheLoadedTablesFailTheCase) {
    // The macro passes only if the statement inside reports exactly one non-fatal failure
    // containing the given text. A misspelt table name thus fails a case at once instead of
    // leaving it with an empty table.
    EXPECT_NONFATAL_FAILURE(table("XItems.csv", {{{"id", "1"}}}), "XItems.csv is not a table the loaders read");
    EXPECT_NONFATAL_FAILURE(dropFallback("XSkill.csv"), "XSkill.csv has no fallback template");
    // A semicolon in a value is refused, whereas a comma is accepted and quoted.
    EXPECT_NONFATAL_FAILURE(table("XItem.csv", {{{"id", "1;2"}}}), "cannot hold '1;2'");
}

TEST_F(ModelFixtureTest, ALoadStartsFromNothingThoughTheGamesReloadOnlyAdds) {
    text(94, "(soul)");
    text(95, "old");
    table("XItem.csv", {{{"id", "40001"}, {"name", "Gem"}}});
    load();
    LangMgr* texts = LangMgr::getInstance();

    // The game loads its language file once; loading it again only adds the ids still missing,
    // so every text handed out stays valid.
    put("lang/zh.xml", "<texts><t key=\"95\"><s>new</s></t><t key=\"96\"><s>added</s></t></texts>");
    // The address is kept, not just the text, because the check after the reload is that the
    // stored string itself was neither moved nor replaced.
    const char* before = texts->getString(95);
    texts->loadLangFile();
    EXPECT_EQ(texts->getText(94), "(soul)");
    EXPECT_EQ(texts->getText(95), "old");
    EXPECT_EQ(texts->getString(95), before);
    EXPECT_EQ(texts->getText(96), "added");

    {
        enginetest::LogCapture log;
        texts->getText(97);
        // The second lookup of the same missing id adds no line; an id is reported once until the
        // manager is reset.
        texts->getText(97);
        EXPECT_EQ(log.count("lang: no text for id 97"), 1u);
    }

    // What the fixture does before it loads.
    texts->resetForTesting();
    texts->loadLangFile();
    // After the reset the texts come from the current file alone: 94 is no longer in it and is
    // gone, and 95 now reads "new".
    EXPECT_EQ(texts->getString(94), nullptr);
    EXPECT_EQ(texts->getText(95), "new");
    {
        enginetest::LogCapture log;
        texts->getText(97);
        EXPECT_EQ(log.count("lang: no text for id 97"), 1u) << "a reset forgets the ids reported too";
    }
    modeltest::clearLoadedTables();
    EXPECT_EQ(ItemManager::getInstance()->getItemDict()->count(), 0u);
    EXPECT_EQ(PersonManager::getInstance()->getNpcDict()->count(), 0u);
    // Writes the table by hand and calls the loaders directly, bypassing the fixture's own load
    // and the fallback rows it would add. Item 40001 can therefore answer "(none)" below, provided
    // the first load was really cleared.
    put("config/XItem.csv", "id,name\n40002,Pearl\n");
    loadAllConfigTables(&reader);
    EXPECT_EQ(itemName("40002"), "Pearl");
    EXPECT_EQ(itemName("40001"), "(none)") << "neither the row nor the fallback of the first load";
}

}  // namespace
