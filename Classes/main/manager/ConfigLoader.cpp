/*
 * Fills the managers' rules tables from the config files at start-up and reports how many rows
 * each table ended up with. loadAllConfigTables hands one shared reader to every manager's loaders
 * in a fixed order, and the rows then live in the managers. loadedTables describes the same tables
 * in the same order, each with a small function that asks the owning manager for its count when
 * called. The two lists are kept in step by hand, so a table added to one belongs in the other at
 * the same place.
 */
#include "Classes/main/manager/ConfigLoader.h"

#include "Classes/Singleton.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SectarianManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/Character.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"

namespace {

// A table that was never created counts as 0, so a row count can be asked for before loading or
// after a failed load.
int countOf(engine::CCDictionary* table) {
    return table == nullptr ? 0 : static_cast<int>(table->count());
}
int countOf(engine::CCArray* list) {
    return list == nullptr ? 0 : static_cast<int>(list->count());
}

// Companions and monsters share one dictionary; monster rows are NPC records.
int npcRows(bool monsters) {
    // Tells the two kinds apart by type: rows that cast to NPC are monsters, the rest are
    // companions. With 300 rows of which 120 are NPC records, npcRows(true) gives 120 and
    // npcRows(false) gives 180, so the two results always add up to the whole dictionary.
    engine::CCDictionary* table = PersonManager::getInstance()->getNpcDict();
    if (table == nullptr) return 0;
    int rows = 0;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(table, element) {
        if ((dynamic_cast<NPC*>(element->getObject()) != nullptr) == monsters) ++rows;
    }
    return rows;
}

// Rows held one level down: talk rows in one list per stage, strengthen rows in one
// dictionary per quality.
int nestedRows(engine::CCDictionary* table) {
    // Adds up the inner containers, not the outer keys: three stages with 4, 6 and 2 talk rows
    // give 12, not 3.
    if (table == nullptr) return 0;
    int rows = 0;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(table, element) {
        engine::CCObject* inner = element->getObject();
        // An inner object is a list or a dictionary, never both. The cast that does not fit yields
        // null, which countOf turns into 0, so the sum is the size of the one that does. An object
        // of another type adds nothing.
        rows += countOf(dynamic_cast<engine::CCArray*>(inner)) + countOf(dynamic_cast<engine::CCDictionary*>(inner));
    }
    return rows;
}

// These short accessors ask for the manager on each call and keep no pointer, so the row functions
// below need no captures.
PersonManager* persons() {
    return PersonManager::getInstance();
}
ItemManager* items() {
    return ItemManager::getInstance();
}
TaskManager* tasks() {
    return TaskManager::getInstance();
}
TempleManager* temples() {
    return TempleManager::getInstance();
}
ArenaManager* arenas() {
    return ArenaManager::getInstance();
}
// This manager and the next two are reached through the Singleton template, where the ones above
// have a getInstance of their own.
ActivityManager* activities() {
    return Singleton<ActivityManager>::getInstance();
}
SectarianManager* sects() {
    return Singleton<SectarianManager>::getInstance();
}
AlchemyManager* alchemy() {
    return Singleton<AlchemyManager>::getInstance();
}

}  // namespace

// The order of the calls is a rule, not a matter of taste: companions are loaded first because
// later tables name them. A new loader has to stand after every table its rows refer to, and its
// entry in loadedTables has to take the same position.
void loadAllConfigTables(ConfigHelper* reader) {
    persons()->loadNpc(reader);
    persons()->loadPlayer(reader);
    persons()->loadMonster(reader);
    persons()->loadEvolution(reader);
    persons()->loadNpcStrengthen(reader);

    items()->loadMagic(reader);
    items()->loadEquip(reader);
    items()->loadItem(reader);
    items()->loadMagicExp(reader);
    items()->loadEquipStrengthen(reader);

    // Its seven files in one call, scenes before stages.
    tasks()->loadTables(reader);

    // A second round for PersonManager. These tables stay here, after the items and stages, and
    // moving them up to the first group would change the order that openedFiles() gives back.
    persons()->loadFirstNames(reader);
    persons()->loadManNames(reader);
    persons()->loadWomanNames(reader);
    persons()->loadNpcEvolution(reader);
    persons()->loadVip(reader);
    persons()->loadRewardCollection(reader);
    persons()->loadRewardLevel(reader);

    LiudaoManager::getInstance()->loadLevelSix(reader);
    HorseManager::getInstance()->loadHorse(reader);

    temples()->loadTempleTasks(reader);
    temples()->loadTempleLevels(reader);

    arenas()->loadRewardIntegral(reader);
    arenas()->loadRewardRank(reader);

    // Loaded apart from the other ItemManager tables, so XSkill.csv follows the arena rewards in
    // loadedTables as well.
    items()->loadSkill(reader);

    activities()->loadXLuck(reader);
    activities()->loadDRward(reader);

    sects()->loadSectTitle(reader);
    sects()->loadSectMap(reader);

    Singleton<TalentManager>::getInstance()->loadTalent(reader);

    alchemy()->loadRecipes(reader);
    alchemy()->loadLevels(reader);
    // Runs once, after the last loader. The null test covers this call alone, the one place in the
    // function that uses the reader directly; the loaders get the pointer as it was passed in.
    if (reader != nullptr) reader->finishTable();
}

// Built on the first call and kept for the life of the program, so the reference stays valid.
// Nothing is counted while it is built: each rows function reads its manager when called, so the
// same entry can give 0 before loading and the full count afterwards.
const std::vector<LoadedTable>& loadedTables() {
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in LoadedTable. One that captured a variable would not compile here. Most use countOf;
    // tables that managers do not keep as one plain container use npcRows, nestedRows or a count
    // the manager supplies.
    static const std::vector<LoadedTable> tables = {
        {"XNpc.csv", "PersonManager", [] { return npcRows(false); }},
        {"XPlayer.csv", "PersonManager", [] { return countOf(persons()->getPlayerLevelDict()); }},
        {"XMonster.csv", "PersonManager", [] { return npcRows(true); }},
        {"XEvolution.csv", "PersonManager", [] { return countOf(persons()->getCombineNpcList()); }},
        {"XNpcStrengthen.csv", "PersonManager", [] { return nestedRows(persons()->getStrengthenDict()); }},
        {"XMagic.csv", "ItemManager", [] { return countOf(items()->getMagicDict()); }},
        {"XEquip.csv", "ItemManager", [] { return countOf(items()->getEquipDict()); }},
        {"XItem.csv", "ItemManager", [] { return countOf(items()->getItemDict()); }},
        {"XMagicExp.csv", "ItemManager", [] { return items()->getMagicMaxLevel(); }},
        {"XEquipStrengthen.csv", "ItemManager", [] { return items()->getStrengthenLevelCount(); }},
        {"XSpiritPrice.csv", "TaskManager", [] { return countOf(tasks()->getSpiritPriceList()); }},
        {"XLevelTalk.csv", "TaskManager", [] { return nestedRows(tasks()->getTalkDic()); }},
        {"XScene.csv", "TaskManager", [] { return countOf(tasks()->getSceneDic()); }},
        {"XLevel.csv", "TaskManager", [] { return countOf(tasks()->getTaskDic()); }},
        {"XRewardLogin.csv", "TaskManager", [] { return countOf(tasks()->getSignList()); }},
        {"XRewardRelation.csv", "TaskManager", [] { return countOf(tasks()->getTianyuanList()); }},
        {"XLevelReset.csv", "TaskManager", [] { return countOf(tasks()->getLevelResetPriceList()); }},
        {"HeroFirstName.csv", "PersonManager", [] { return persons()->getFirstNameCount(); }},
        {"HeroMan.csv", "PersonManager", [] { return persons()->getManNameCount(); }},
        {"HeroWoman.csv", "PersonManager", [] { return persons()->getWomanNameCount(); }},
        {"XNpcEvolution.csv", "PersonManager", [] { return countOf(persons()->getNpcEvolutionDict()); }},
        {"XVip.csv", "PersonManager", [] { return countOf(persons()->getVipDict()); }},
        {"XRewardCollection.csv", "PersonManager", [] { return countOf(persons()->getCollectionAwards()); }},
        {"XRewardLevel.csv", "PersonManager", [] { return countOf(persons()->getRewardLevelList()); }},
        {"XLevelSix.csv", "LiudaoManager", [] { return countOf(LiudaoManager::getInstance()->getLevels()); }},
        {"XHorse.csv", "HorseManager", [] { return countOf(HorseManager::getInstance()->getHorseDict()); }},
        {"XLevelTemple.csv", "TempleManager", [] { return countOf(temples()->templeTasks); }},
        {"XTempleExp.csv", "TempleManager", [] { return countOf(temples()->templeLevels); }},
        {"XRewareIntegral.csv", "ArenaManager", [] { return countOf(arenas()->getIntegralRewards()); }},
        {"XRewardRank.csv", "ArenaManager", [] { return countOf(arenas()->getRankRewards()); }},
        {"XSkill.csv", "ItemManager", [] { return countOf(items()->getSkillDict()); }},
        {"XLuck.csv", "ActivityManager", [] { return countOf(activities()->getFateItemDic()); }},
        {"DRward.csv", "ActivityManager", [] { return countOf(activities()->getRechargeAwardDic()); }},
        {"SectTitle.csv", "SectarianManager", [] { return countOf(sects()->sectTitles); }},
        {"SectMap.csv", "SectarianManager", [] { return countOf(sects()->sectMaps); }},
        {"XTalent.csv", "TalentManager",
         [] { return countOf(Singleton<TalentManager>::getInstance()->getTalentDic()); }},
        {"XAlchemistRecipe.csv", "AlchemyManager", [] { return countOf(alchemy()->getRecipes()); }},
        {"XAlchemistExp.csv", "AlchemyManager", [] { return countOf(alchemy()->getLevelList()); }},
    };
    return tables;
}
