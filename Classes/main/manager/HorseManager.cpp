/*
 * Turns the rows of a mount table into HorseData templates keyed by id, then answers lookups and
 * builds new mounts from them. Before loadHorse has made the dictionary, getHorseData returns null
 * and createHorse has nothing to copy. createHorse looks up through getHorseData, so an unknown id
 * takes the same fallback in both. Templates are shared, while a created mount is a separate
 * object.
 */
#include "Classes/main/manager/HorseManager.h"

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"

HorseManager* HorseManager::getInstance() {
    static HorseManager* instance = nullptr;
    if (instance == nullptr) instance = new HorseManager();
    return instance;
}

void HorseManager::resetForTesting() {
    // Has to come first: the assignment below overwrites the pointer, and the table's reference
    // would be lost.
    CC_SAFE_RELEASE_NULL(m_horses);
    // Every other member back to what the constructor gives, the tables it makes included.
    *this = HorseManager();
}

void HorseManager::loadHorse(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_horses);
    CSVFile* reader = openConfigTable(helper, "XHorse.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        HorseData* record = new HorseData();
// The member's name doubles as the column name, so renaming a member changes which column is read.
// Only "id" differs and is read by hand.
#define READ_FIELD(field) reader->CSVRead(#field, record->field);
        reader->CSVRead("id", record->typeID);
        READ_FIELD(code)
        READ_FIELD(name)
        READ_FIELD(description)
        READ_FIELD(quality)
        READ_FIELD(baseAttack)
        READ_FIELD(baseDefense)
        READ_FIELD(baseHp)
        READ_FIELD(baseMagic)
        READ_FIELD(attackGrowth)
        READ_FIELD(defenseGrowth)
        READ_FIELD(hpGrowth)
        READ_FIELD(magicGrowth)
        READ_FIELD(geniusTypeId)
        READ_FIELD(geniusMaxNumber)
        READ_FIELD(gallaryIndex)
        READ_FIELD(freeAwardId)
#undef READ_FIELD
        record->geniusids[0] = record->geniusTypeId;
        tables::storeRow(table, record, record->typeID);
    }
    reader->Close();
}

HorseData* HorseManager::getHorseData(const std::string& id) {
    if (m_horses == nullptr) return nullptr;
    engine::CCObject* found = m_horses->objectForKey(id);
    // An id without a row, say "99999", yields the "60009" record; its typeID shows the caller
    // that the fallback was taken.
    if (found == nullptr) found = m_horses->objectForKey(std::string("60009"));
    return dynamic_cast<HorseData*>(found);
}

HorseData* HorseManager::createHorse(const std::string& id, int kind) {
    if (kind != 0 && kind != 1) {
        CCLog("horse: no mount of kind %d", kind);
        return nullptr;
    }
    HorseData* source = getHorseData(id);
    if (source == nullptr) {
        CCLog("horse: no template for %s", id.c_str());
        return nullptr;
    }
    // The copy goes through the base pointer, so what HorseOne adds keeps its constructor values.
    HorseData* horse = kind == 1 ? new HorseOne() : new HorseData();
#define COPY_FROM_TEMPLATE(field) horse->field = source->field;
    COPY_FROM_TEMPLATE(typeID)
    COPY_FROM_TEMPLATE(code)
    COPY_FROM_TEMPLATE(name)
    COPY_FROM_TEMPLATE(description)
    COPY_FROM_TEMPLATE(baseAttack)
    COPY_FROM_TEMPLATE(baseDefense)
    COPY_FROM_TEMPLATE(baseHp)
    COPY_FROM_TEMPLATE(baseMagic)
    COPY_FROM_TEMPLATE(attackGrowth)
    COPY_FROM_TEMPLATE(defenseGrowth)
    COPY_FROM_TEMPLATE(hpGrowth)
    COPY_FROM_TEMPLATE(magicGrowth)
    COPY_FROM_TEMPLATE(quality)
    COPY_FROM_TEMPLATE(geniusTypeId)
    COPY_FROM_TEMPLATE(geniusMaxNumber)
    COPY_FROM_TEMPLATE(geniusids)
#undef COPY_FROM_TEMPLATE
    return horse;
}
