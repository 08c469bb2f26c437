// The proof that start-up loads everything: the build's game bundle loaded in start-up order
// (settings, language file, one reader through every table), then every manager compared with
// counts the test makes itself from the files, every id the code names resolved, and the
// cross-table rules of the sample data checked.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "engine/base/CCDictionary.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/FormatGuard.h"
#include "tests/Classes/main/manager/ConfigFixture.h"
#include "tests/Classes/main/manager/SampleDataLint.h"
#include "tests/Classes/main/manager/SampleTables.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"

namespace {

using configtest::keyColumns;
using configtest::splitAt;
using configtest::splitText;
using Table = configtest::SampleTable;

// Parses a sample file on first request and answers from the cache afterwards, across tests too.
// References into a std::map stay valid when entries are added, so a caller may hold one table
// while asking for others, as CrossTableRulesHold does.
const Table& sample(const std::string& file) {
    static std::map<std::string, Table> cache;
    auto it = cache.find(file);
    if (it == cache.end()) it = cache.emplace(file, configtest::readSampleTable(enginetest::gameBundleDir(), file)).first;
    return it->second;
}

int independentCount(const std::string& file, const std::string& key) {
    return configtest::independentCount(sample(file), key);
}

// Every test gets its own complete load: SetUp runs the whole start-up sequence and TearDown
// undoes it. The tests then only look at the outcome, through the captured log, the settings, the
// reader or the manager singletons.
class StartupLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The managers are singletons that outlive a test, so rows left by an earlier one would
        // otherwise mix with this load and upset the row counts.
        configtest::resetConfigManagers();
        // The bundle every executable in bin/ finds beside it, named explicitly.
        engine::CCFileUtilsLinux::setBundleRoot(enginetest::gameBundleDir());
        // Purged after the root is set, so that nothing kept from an earlier root serves this
        // load.
        engine::CCFileUtils::purgeFileUtils();
        // The capture has to begin before the first file is read; otherwise complaints about the
        // settings or the language file would escape NothingIsMissingOrRefused.
        log = std::make_unique<enginetest::LogCapture>();
        cfg = GameCfg::getInstance();
        LangMgr::getInstance()->loadLangFile();
        // One reader goes through all tables, which is what lets openedFiles() give the complete
        // order afterwards.
        loadAllConfigTables(&reader);
    }
    void TearDown() override {
        // The capture ends before the clean-up, so log holds nothing from here on. The managers
        // are reset before the pool is drained, so that objects they let go of into the pool are
        // freed as well.
        log.reset();
        configtest::resetConfigManagers();
        enginetest::drainPool();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setBundleRoot("");
    }

    // Held by pointer so that SetUp and TearDown decide when capturing starts and stops, rather
    // than the lifetime of the fixture object.
    std::unique_ptr<enginetest::LogCapture> log;
    // Points to the settings singleton; the fixture does not own it.
    GameCfg* cfg = nullptr;
    ConfigHelper reader;
};

TEST_F(StartupLoad, OpensTheTablesInStartUpOrder) {
    std::vector<std::string> expected;
    // keyColumns() lists the file names in load order, each paired with its key column. Only the
    // name is used here, with the folder put in front as the reader records it.
    for (const auto& entry : keyColumns()) expected.push_back("config/" + entry.first);
    // Fixes the number of tables, so that a list cut short together with an equally short load
    // cannot pass.
    ASSERT_EQ(expected.size(), 38u);
    EXPECT_EQ(reader.openedFiles(), expected);
    // The registry that config-dump prints follows the same order.
    std::vector<std::string> registry;
    for (const LoadedTable& table : loadedTables()) registry.push_back(std::string("config/") + table.file);
    EXPECT_EQ(registry, expected);
    // ... with the owner of each table.
    std::vector<std::string> owners;
    for (const LoadedTable& table : loadedTables()) owners.push_back(table.manager);
    std::vector<std::string> expectedOwners;
    // Each pair is a run of neighbouring tables with one owner. PersonManager and ItemManager
    // appear twice because the order comes back to them later, so the runs must not be merged. The
    // numbers add up to the 38 tables.
    const std::vector<std::pair<const char*, int>> runs = {
        {"PersonManager", 5}, {"ItemManager", 5},   {"TaskManager", 7},     {"PersonManager", 7},
        {"LiudaoManager", 1}, {"HorseManager", 1},  {"TempleManager", 2},   {"ArenaManager", 2},
        {"ItemManager", 1},   {"ActivityManager", 2}, {"SectarianManager", 2}, {"TalentManager", 1},
        {"AlchemyManager", 2}};
    // Inserts the name run.second times: {"TempleManager", 2} becomes two entries in a row.
    for (const auto& run : runs) expectedOwners.insert(expectedOwners.end(), run.second, run.first);
    EXPECT_EQ(owners, expectedOwners);
}

TEST_F(StartupLoad, NothingIsMissingOrRefused) {
    // Only these two words fail the test; other log lines are let through.
    for (const std::string& line : log->lines()) {
        EXPECT_EQ(line.find("cannot open"), std::string::npos) << line;
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    }
}

TEST_F(StartupLoad, EveryManagerHoldsEveryRow) {
    // The ordered pairs become a map for lookup by file name. A file listed twice would collapse
    // into one entry, which the size check below would notice.
    std::map<std::string, std::string> keys(keyColumns().begin(), keyColumns().end());
    ASSERT_EQ(keys.size(), 38u);
    for (const LoadedTable& table : loadedTables()) {
        // Stops before keys[table.file] is used, since operator[] would quietly add an empty key
        // column for an unknown file.
        ASSERT_EQ(keys.count(table.file), 1u) << table.file;
        const int expected = independentCount(table.file, keys[table.file]);
        // Without this a table that came out empty on both sides would compare equal, 0 to 0, and
        // pass.
        EXPECT_GT(expected, 0) << table.file;
        EXPECT_EQ(table.rows(), expected) << table.file << " (" << table.manager << ")";
    }
}

// Resolves one required id through its manager without a fallback: true when the record found
// is the id's own.
using Resolver = std::function<bool(const std::string& id)>;

// Maps a table file to the lookup that the game uses for its ids. Most entries compare the id
// inside the record with the one asked for, because a non-null answer could still be some other
// record. A file named in required_ids.txt needs an entry here, or the test that walks that list
// stops.
const std::map<std::string, Resolver>& resolvers() {
    static const std::map<std::string, Resolver> table = {
        {"XNpc.csv",
         [](const std::string& id) {
             Character* npc = PersonManager::getInstance()->getNpcData(id);
             if (npc == nullptr || npc->typeID != id) return false;
             // Finding the data is not enough for a companion: it must also be possible to build
             // one from it. The built object is released here, as only its existence matters.
             engine::CCObject* copy = PersonManager::getInstance()->createNpc(id, 0);
             const bool made = copy != nullptr;
             if (copy != nullptr) copy->release();
             return made;
         }},
        {"XMonster.csv",
         [](const std::string& id) {
             Character* npc = PersonManager::getInstance()->getNpcData(id);
             // Companions and monsters share getNpcData(), so the class of the record is checked
             // as well. A dynamic_cast of null gives null, which covers an unknown id and keeps
             // the typeID read behind it from touching a null pointer.
             return dynamic_cast<NPC*>(npc) != nullptr && npc->typeID == id;
         }},
        {"XMagic.csv",
         [](const std::string& id) {
             auto* magic = ItemManager::getInstance()->getMagicData(id);
             return magic != nullptr && magic->typeID == id;
         }},
        {"XSkill.csv",
         [](const std::string& id) {
             auto* skill = ItemManager::getInstance()->getSkillData(id);
             return skill != nullptr && skill->id == id;
         }},
        {"XEquip.csv",
         [](const std::string& id) {
             auto* equip = ItemManager::getInstance()->getEquipData(id);
             return equip != nullptr && equip->typeID == id;
         }},
        {"XItem.csv",
         [](const std::string& id) {
             auto* item = ItemManager::getInstance()->getItemData(id);
             return item != nullptr && item->typeID == id;
         }},
        {"XHorse.csv",
         [](const std::string& id) {
             auto* horse = HorseManager::getInstance()->getHorseData(id);
             return horse != nullptr && horse->typeID == id;
         }},
        {"XLevel.csv",
         [](const std::string& id) {
             // The lookup takes an int, and atoi drops whatever it cannot read: "12x" would ask
             // for level 12. Comparing the record's text id with the original rejects such a
             // match.
             TaskLevel* level = TaskManager::getInstance()->getTaskLevel(std::atoi(id.c_str()));
             return level != nullptr && level->id == id;
         }},
        {"XScene.csv",
         [](const std::string& id) {
             // Scenes are asked for by number too, so the same comparison of the text id is
             // needed.
             TaskScene* scene = TaskManager::getInstance()->getTaskScene(std::atoi(id.c_str()));
             return scene != nullptr && scene->id == id;
         }},
        {"XLevelTemple.csv",
         [](const std::string& id) {
             TempleTaskData* task = TempleManager::getInstance()->getTempleTaskData(id);
             return task != nullptr && task->id == id;
         }},
        {"XLuck.csv",
         [](const std::string& id) {
             // The dictionary holds plain objects; the cast turns both a missing entry and one of
             // another class into null.
             auto* fate = dynamic_cast<FateItemData*>(ActivityManager::getInstance()->getFateItemDic()->objectForKey(id));
             return fate != nullptr && fate->id == id;
         }},
        {"DRward.csv",
         [](const std::string& id) {
             // The recharge awards are asked for by position: 2026, 2029, 2032, 4178.
             for (int index = 0; index < 4; ++index) {
                 // An id passes if one of the four positions holds it. Positions that answer null
                 // are skipped, so a gap does not hide a later match.
                 RechargeAwardData* award = ActivityManager::getInstance()->getDRwardAwardStr(index);
                 if (award != nullptr && award->reward == id) return true;
             }
             return false;
         }},
        {"XNpcEvolution.csv",
         [](const std::string& id) {
             auto* table = PersonManager::getInstance()->getNpcEvolutionDict();
             // Checks only that the key is present; no id is read back from the entry.
             return table != nullptr && table->objectForKey(id) != nullptr;
         }},
    };
    return table;
}

// One line of the required list. The reason takes no part in the checks and serves to explain a
// failure.
struct RequiredId {
    std::string file, id, reason;
};

// Reads lines of the form file,id,reason, skipping blank lines and those starting with '#'. The
// reason may not contain a comma, as that would make a fourth field.
std::vector<RequiredId> requiredIds() {
    std::vector<RequiredId> out;
    for (const std::string& line : splitText(enginetest::readFile(enginetest::dataPath("config/required_ids.txt")), '\n')) {
        if (line.empty() || line[0] == '#') continue;
        const auto fields = splitText(line, ',');
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // A malformed line is reported and left out, and the remaining lines are still checked.
        EXPECT_EQ(fields.size(), 3u) << line;
        if (fields.size() == 3) out.push_back({fields[0], fields[1], fields[2]});
    }
    return out;
}

TEST_F(StartupLoad, EveryRequiredIdResolvesWithoutFallback) {
    std::map<std::string, std::string> keys(keyColumns().begin(), keyColumns().end());
    const auto required = requiredIds();
    // A list that was lost or cut short would otherwise leave the loop with little to check and
    // the test green.
    EXPECT_GE(required.size(), 50u);
    for (const RequiredId& entry : required) {
        ASSERT_EQ(keys.count(entry.file), 1u) << entry.file;
        // The row is in the shipped file ...
        EXPECT_EQ(sample(entry.file).keys(keys[entry.file]).count(entry.id), 1u)
            << entry.file << " " << entry.id << " (" << entry.reason << ")";
        // ... and its manager answers it with its own record.
        const auto resolver = resolvers().find(entry.file);
        // Must stop the test: the next line dereferences the iterator, which is not allowed for
        // end().
        ASSERT_NE(resolver, resolvers().end()) << "no lookup for " << entry.file;
        EXPECT_TRUE(resolver->second(entry.id)) << entry.file << " " << entry.id << " (" << entry.reason << ")";
    }
}

// ---- the cross-table rules of the sample data ----

std::set<std::string> idsOf(const std::string& file, const std::string& column = "id") {
    return sample(file).keys(column);
}

// Checks one reference from a table cell. With zeroAllowed a "0" stands for no reference and
// passes; without it "0" must itself be an id in the set, like other values.
void expectIn(const std::set<std::string>& ids, const std::string& value, const std::string& what, bool zeroAllowed) {
    if (zeroAllowed && value == "0") return;
    EXPECT_EQ(ids.count(value), 1u) << what << " " << value;
}

TEST_F(StartupLoad, CrossTableRulesHold) {
    const auto npcs = idsOf("XNpc.csv");
    const auto magics = idsOf("XMagic.csv");
    const auto skills = idsOf("XSkill.csv");
    const auto talents = idsOf("XTalent.csv");
    const auto items = idsOf("XItem.csv");
    const auto equips = idsOf("XEquip.csv");
    const auto horses = idsOf("XHorse.csv");

    // A level's groupID is the id of a scene, and a level without a scene is not accepted.
    for (const auto& group : sample("XLevel.csv").values("groupID")) expectIn(idsOf("XScene.csv"), group, "XLevel groupID", false);

    // Stays valid while further tables are loaded below, since sample() hands out references into
    // its cache.
    const Table& npc = sample("XNpc.csv");
    for (size_t r = 0; r < npc.rows.size(); ++r) {
        const std::string who = "XNpc " + npc.cell(r, "id");
        expectIn(magics, npc.cell(r, "geniusMagicType"), who + " geniusMagicType", false);
        // Seven numbered columns, arcaneTalentId1 to arcaneTalentId7, each of which may be left at
        // "0".
        for (int i = 1; i <= 7; ++i) expectIn(skills, npc.cell(r, "arcaneTalentId" + std::to_string(i)), who + " arcane talent", true);
        for (int i = 1; i <= 3; ++i) expectIn(skills, npc.cell(r, "mifaId" + std::to_string(i)), who + " mifa", true);
        expectIn(npcs, npc.cell(r, "evoluationTargetId"), who + " evoluationTargetId", true);
        int namingSlots = 0;
        for (int i = 1; i <= 6; ++i) {
            // Only slots of type "1" hold companion ids in DemandId. The other types are passed
            // over, as their values would not be found among the companions.
            if (npc.cell(r, "karma" + std::to_string(i) + "DemandTypeInt") != "1") continue;
            ++namingSlots;
            // The outer separator is three bytes long, so it needs splitAt, which takes a string;
            // splitText cuts at a single character. Within a group the ids are divided by ':', so
            // two groups "a:b" and "c" give the ids a, b and c.
            for (const auto& group : splitAt(npc.cell(r, "karma" + std::to_string(i) + "DemandId"), "\xEF\xBC\x8C")) {
                for (const auto& id : splitText(group, ':')) expectIn(npcs, id, who + " karma id", false);
            }
        }
        // Each companion needs at least one slot that names others. This also keeps the id check
        // above from passing merely because no slot was looked at.
        EXPECT_GT(namingSlots, 0) << who;
    }
    const std::set<std::string> qualities = npc.keys("quality");
    // Each quality from 0 to 5 must occur in at least one row; other values are not forbidden
    // here.
    for (int q = 0; q <= 5; ++q) EXPECT_EQ(qualities.count(std::to_string(q)), 1u) << "companion quality " << q;

    // The two tables may not share an id: getNpcData() answers for both, so a shared id could not
    // tell a companion from a monster.
    for (const auto& monster : idsOf("XMonster.csv")) EXPECT_EQ(npcs.count(monster), 0u) << "XMonster " << monster;

    // Strengthen rows: quality q at levels 1 .. q+2.
    std::set<std::string> strengthen;
    const Table& st = sample("XNpcStrengthen.csv");
    // Joins both columns into one key. The slash keeps pairs apart that would otherwise run
    // together, such as 1/12 and 11/2.
    for (size_t r = 0; r < st.rows.size(); ++r) strengthen.insert(st.cell(r, "quality") + "/" + st.cell(r, "diyerLv"));
    for (int q = 0; q <= 5; ++q) {
        // Quality 0 needs levels 1 and 2, quality 5 needs 1 to 7, which makes 27 rows in all.
        // Additional rows do no harm.
        for (int level = 1; level <= q + 2; ++level) {
            EXPECT_EQ(strengthen.count(std::to_string(q) + "/" + std::to_string(level)), 1u) << q << "/" << level;
        }
    }

    const Table& evo = sample("XEvolution.csv");
    for (size_t r = 0; r < evo.rows.size(); ++r) {
        // The target and the eight requirements may each be "0", but a value that is set must be
        // an existing companion.
        expectIn(npcs, evo.cell(r, "targetId"), "XEvolution targetId", true);
        for (int i = 1; i <= 8; ++i) expectIn(npcs, evo.cell(r, "requirement" + std::to_string(i)), "XEvolution requirement", true);
    }
    for (const auto& talent : sample("XEquip.csv").values("talentTypeId")) expectIn(talents, talent, "XEquip talentTypeId", true);
    // Login rewards always name an item, so "0" is no way out here, unlike in the talent column
    // above.
    for (const auto& id : sample("XRewardLogin.csv").values("itemID")) expectIn(items, id, "XRewardLogin itemID", false);
    for (const auto& id : sample("XLuck.csv").values("itemID")) expectIn(items, id, "XLuck itemID", false);
    for (const auto& id : sample("XRewardLevel.csv").values("npcId")) expectIn(npcs, id, "XRewardLevel npcId", false);
    for (int i = 1; i <= 8; ++i) {
        for (const auto& id : sample("XRewardRelation.csv").values("Npc" + std::to_string(i))) expectIn(npcs, id, "XRewardRelation Npc", true);
    }

    // Talk rows of one stage stand together.
    const auto talkStages = sample("XLevelTalk.csv").values("levelId");
    // Holds the stages whose run of rows has ended. For the rows A, A, B, A the third row closes
    // A, and the fourth finds A closed and fails. A stage that changes hands only once passes.
    std::set<std::string> closed;
    for (size_t i = 0; i < talkStages.size(); ++i) {
        if (i > 0 && talkStages[i] != talkStages[i - 1]) closed.insert(talkStages[i - 1]);
        EXPECT_EQ(closed.count(talkStages[i]), 0u) << "XLevelTalk rows of " << talkStages[i] << " apart";
    }

    // Every award string names a row of the table of its type.
    const std::map<int, const std::set<std::string>*> byType = {{2, &npcs},  {10, &npcs},  {3, &magics},  {5, &equips},
                                                               {7, &items}, {104, &items}, {105, &items}, {106, &items},
                                                               {109, &items}, {8, &horses}};
    // Counts the awards really compared with a table, for the check at the end.
    size_t awards = 0;
    for (const auto& table : configtest::sampleTableColumns()) {
        const Table& data = sample(table.file);
        for (size_t c = 0; c < data.header.size(); ++c) {
            // Award columns are recognised by their header, so a new table with such a column is
            // covered as soon as it is listed in sampleTableColumns().
            if (configtest::cellKindOf(data.header[c]) != configtest::CellKind::AwardList) continue;
            for (const auto& row : data.rows) {
                if (row[c] == "0") continue;  // no award at all
                // A cell may hold several awards divided by '|', each with three fields divided by
                // ':'. For 7:40001:1 the type 7 selects the items, and 40001 must be one of their
                // ids.
                for (const auto& award : splitText(row[c], '|')) {
                    const auto fields = splitText(award, ':');
                    // Has to stop the test, as fields[1] is read further down.
                    ASSERT_EQ(fields.size(), 3u) << table.file << " " << award;
                    const auto type = byType.find(std::atoi(fields[0].c_str()));
                    // Types without an entry in byType refer to no table checked here; they are
                    // passed over and not counted.
                    if (type == byType.end()) continue;
                    ++awards;
                    EXPECT_EQ(type->second->count(fields[1]), 1u) << table.file << " award " << award;
                }
            }
        }
    }
    // Shows that the loops reached real data. If no column were recognised as an award list, the
    // checks inside would never run and nothing else would fail.
    EXPECT_GT(awards, 100u);
}

TEST_F(StartupLoad, EveryLanguageIdAndFormatIsThere) {
    LangMgr* lang = LangMgr::getInstance();
    // Ids the code reaches through constants, tables, helpers and choices, which the scan of
    // literal getString(N) / getText(N) / formatText(N, calls (config.LanguageIds) cannot see.
    const std::vector<std::pair<int, const char*>> indirect = {
        {0, "mount capture failed"},       {8, "hub level gate"},            {15, "hub level gate"},
        {63, "hub level gate"},            {577, "hub: no such screen"},     {157, "award toast"},
        {333, "award toast"},              {349, "award toast"},             {568, "award toast"},
        {9, "quality name"},               {16, "quality name"},             {22, "quality name"},
        {109, "quality name"},             {206, "quality name"},            {234, "quality name"},
        {339, "quality name"},             {27, "default sect office"},      {33, "resource name"},
        {124, "resource name"},            {151, "resource name"},           {413, "resource name"},
        {538, "resource name"},            {570, "coin name"},               {45, "resource description"},
        {201, "resource description"},     {255, "resource description"},    {278, "coin description"},
        {569, "resource description"},     {578, "resource description"},    {94, "soul suffix"},
        {308, "fragment word"},            {51, "chat alert"},               {338, "chat alert"},
        {438, "chat alert"},               {378, "name alert"},              {400, "name alert"},
        {649, "quantity alert"},           {650, "quantity alert"},          {65, "alert confirm"},
        {216, "alert cancel"},             {68, "consumption award label"},  {430, "consumption rank label"},
        {95, "new-function guide"},        {196, "guide text box"},          {418, "tutorial enemy"},
        {582, "text field placeholder"},   {186, "battle skip"},             {453, "battle skip"},
        {246, "login refused"},            {269, "name refused"},            {309, "name refused"},
        {334, "creation refused"},         {265, "name check"},              {384, "name check"},
        {399, "name check"},               {653, "creation caption"},        {654, "creation caption"},
        {125, "sect toast"},               {240, "sect toast"},              {252, "sect toast"},
        {324, "bought toast"},             {335, "sect toast"},              {474, "sect toast"},
        {478, "sect box"},                 {539, "sect toast"},              {358, "ghost sent"},
        {304, "VIP experience toast"},     {491, "worship toast"},           {452, "default admired name"},
        {433, "bag use caption"},          {195, "bag use caption"},         {75, "bag use caption"},
        {126, "bag use caption"},          {23, "bag use caption"},          {657, "bag use caption"},
        {331, "bag use caption"},          {173, "bag use caption"},         {456, "bag tab subtype"},
        {401, "bag tab subtype"},          {465, "bag tab subtype"},         {476, "bag tab subtype"},
        {403, "bag tab subtype"},
    };
    // Only presence is tested: a missing id gives null. The second member of the pair tells where
    // the id is used and appears in the failure message.
    for (const auto& [id, use] : indirect) EXPECT_NE(lang->getString(id), nullptr) << id << " (" << use << ")";
    // The letters give the arguments a text must take, in order: "d" one integer, "dd" two, "ss"
    // two strings. A text whose placeholders differ from what the caller passes would make
    // formatting read the wrong arguments.
    const std::vector<std::pair<int, const char*>> formats = {
        {8, "d"},   {15, "d"},  {46, "d"},  {63, "d"},  {160, "d"}, {172, "d"}, {225, "d"}, {230, "d"},
        {430, "d"}, {491, "d"}, {304, "dd"}, {68, "ss"}, {157, "s"}, {333, "s"}, {349, "s"}, {544, "s"},
        {568, "s"}, {381, "d"}};
    for (const auto& format : formats) {
        const char* text = lang->getString(format.first);
        // Stops at a missing text, so that neither the format check nor the message below is given
        // a null pointer.
        ASSERT_NE(text, nullptr) << format.first;
        EXPECT_TRUE(engine::formatMatches(text, format.second)) << format.first << " " << text;
    }
    // Exact texts show that the right language file was loaded and that its UTF-8 and its
    // placeholders came through unchanged. Id 565 holds the name of an image rather than words.
    EXPECT_STREQ(lang->getString(63), "历练需要%d级才能开启");
    EXPECT_STREQ(lang->getString(381), "生命：%d");
    EXPECT_STREQ(lang->getString(565), "ft_565.png");
    EXPECT_STREQ(lang->getString(1), "可炼制的丹方更多了");
    // The counter-check: text 1 has no placeholder, so it must not match "d". Without it, a
    // formatMatches() that accepted everything would pass the loop above.
    EXPECT_FALSE(engine::formatMatches(lang->getString(1), "d"));
}

TEST_F(StartupLoad, SettingsAreTheBuildsOwn) {
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"Version", "0.1.0"}, {"Platform", "linux"}, {"Channel", "local"},
        {"ChannelCode", "0"}, {"LangFile", "zh.xml"}, {"GravitySensor", "0"},
        {"AccountServer", "http://127.0.0.1:8080/relay-kv-master"}};
    // All values are compared as text, numbers included, just as getValue() returns them.
    for (const auto& setting : settings) EXPECT_EQ(cfg->getValue(setting.first), setting.second) << setting.first;
    // The same setting read as a flag: the text "0" must count as false, not as true for being
    // present.
    EXPECT_FALSE(cfg->getBool("GravitySensor"));
}

}  // namespace
