#include "Classes/main/manager/ConfigLoader.h"

#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"

namespace {

int countOf(engine::CCDictionary* table) {
    return table == nullptr ? 0 : static_cast<int>(table->count());
}
int countOf(engine::CCArray* list) {
    return list == nullptr ? 0 : static_cast<int>(list->count());
}

// Companions and monsters share one dictionary; monster rows are NPC records.
int npcRows(bool monsters) {
    engine::CCDictionary* table = PersonManager::getInstance()->getNpcDict();
    if (table == nullptr) return 0;
    int rows = 0;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(table, element) {
        if ((dynamic_cast<NPC*>(element->getObject()) != nullptr) == monsters) ++rows;
    }
    return rows;
}

// Strengthen rows sit in one dictionary per quality.
int strengthenRows() {
    engine::CCDictionary* table = PersonManager::getInstance()->getStrengthenDict();
    if (table == nullptr) return 0;
    int rows = 0;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(table, element) {
        rows += countOf(dynamic_cast<engine::CCDictionary*>(element->getObject()));
    }
    return rows;
}

PersonManager* persons() {
    return PersonManager::getInstance();
}
ItemManager* items() {
    return ItemManager::getInstance();
}

}  // namespace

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

    persons()->loadFirstNames(reader);
    persons()->loadManNames(reader);
    persons()->loadWomanNames(reader);
    persons()->loadNpcEvolution(reader);
    persons()->loadVip(reader);
    persons()->loadRewardCollection(reader);
    persons()->loadRewardLevel(reader);

    HorseManager::getInstance()->loadHorse(reader);

    items()->loadSkill(reader);
}

const std::vector<LoadedTable>& loadedTables() {
    static const std::vector<LoadedTable> tables = {
        {"XNpc.csv", "PersonManager", [] { return npcRows(false); }},
        {"XPlayer.csv", "PersonManager", [] { return countOf(persons()->getPlayerLevelDict()); }},
        {"XMonster.csv", "PersonManager", [] { return npcRows(true); }},
        {"XEvolution.csv", "PersonManager", [] { return countOf(persons()->getCombineNpcList()); }},
        {"XNpcStrengthen.csv", "PersonManager", [] { return strengthenRows(); }},
        {"XMagic.csv", "ItemManager", [] { return countOf(items()->getMagicDict()); }},
        {"XEquip.csv", "ItemManager", [] { return countOf(items()->getEquipDict()); }},
        {"XItem.csv", "ItemManager", [] { return countOf(items()->getItemDict()); }},
        {"XMagicExp.csv", "ItemManager", [] { return items()->getMagicMaxLevel(); }},
        {"XEquipStrengthen.csv", "ItemManager", [] { return items()->getStrengthenLevelCount(); }},
        {"HeroFirstName.csv", "PersonManager", [] { return persons()->getFirstNameCount(); }},
        {"HeroMan.csv", "PersonManager", [] { return persons()->getManNameCount(); }},
        {"HeroWoman.csv", "PersonManager", [] { return persons()->getWomanNameCount(); }},
        {"XNpcEvolution.csv", "PersonManager", [] { return countOf(persons()->getNpcEvolutionDict()); }},
        {"XVip.csv", "PersonManager", [] { return countOf(persons()->getVipDict()); }},
        {"XRewardCollection.csv", "PersonManager", [] { return countOf(persons()->getCollectionAwards()); }},
        {"XRewardLevel.csv", "PersonManager", [] { return countOf(persons()->getRewardLevelList()); }},
        {"XHorse.csv", "HorseManager", [] { return countOf(HorseManager::getInstance()->getHorseDict()); }},
        {"XSkill.csv", "ItemManager", [] { return countOf(items()->getSkillDict()); }},
    };
    return tables;
}
