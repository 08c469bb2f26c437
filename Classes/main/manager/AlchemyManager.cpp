/*
 * Loads the recipes into a dictionary by id and into three lists by kind, and the level rows into
 * a list addressed by position. Lookups return borrowed objects, and null for tables not yet made.
 */
#include "Classes/main/manager/AlchemyManager.h"

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/CCMacros.h"

void AlchemyManager::resetForTesting() {
    // Released first because the assignment below sets every pointer to null; the tables stay
    // absent until a loader runs again.
    CC_SAFE_RELEASE_NULL(m_recipes);
    CC_SAFE_RELEASE_NULL(m_levels);
    CC_SAFE_RELEASE_NULL(m_kindZero);
    CC_SAFE_RELEASE_NULL(m_otherKinds);
    CC_SAFE_RELEASE_NULL(m_kindOne);
    // Every other member back to what the constructor gives, the tables it makes included.
    *this = AlchemyManager();
}

void AlchemyManager::loadRecipes(ConfigHelper* helper) {
    // The containers are made before the file is opened, so a failed open leaves them empty rather
    // than null.
    engine::CCDictionary* table = tables::ensureDictionary(m_recipes);
    engine::CCArray* kindZero = tables::ensureArray(m_kindZero);
    engine::CCArray* otherKinds = tables::ensureArray(m_otherKinds);
    engine::CCArray* kindOne = tables::ensureArray(m_kindOne);
    CSVFile* reader = openConfigTable(helper, "XAlchemistRecipe.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        AlchemyData* record = new AlchemyData();
        ALCHEMYDATA_FIELDS(TABLE_READ_COLUMN)
        table->setObject(record, record->id);
        // Kinds compare as exact texts: «01» is neither kind 0 nor kind 1.
        engine::CCArray* kind = record->goldMetallurgyType == "0"   ? kindZero
                                : record->goldMetallurgyType == "1" ? kindOne
                                                                    : otherKinds;
        // The same record sits in the dictionary and in one kind list, so a change made through
        // either is seen in both.
        tables::appendRow(kind, record);
    }
    reader->Close();
}

void AlchemyManager::loadLevels(ConfigHelper* helper) {
    engine::CCArray* levels = tables::ensureArray(m_levels);
    CSVFile* reader = openConfigTable(helper, "XAlchemistExp.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        AlchemyLevelData* record = new AlchemyLevelData();
        ALCHEMYLEVELDATA_FIELDS(TABLE_READ_COLUMN)
        tables::appendRow(levels, record);
    }
    reader->Close();
}

engine::CCArray* AlchemyManager::getRecipeList(int kind) {
    switch (kind) {
        case 0:
            return m_kindZero;
        case 1:
            return m_kindOne;
        case 2:
            return m_otherKinds;
        default:
            return nullptr;
    }
}

AlchemyLevelData* AlchemyManager::getLevelData(int level) {
    // Before the level table exists there is no row for any level.
    if (m_levels == nullptr || level < 1 || static_cast<unsigned int>(level) > m_levels->count()) return nullptr;
    // Levels count from 1 and the list from 0: level 1 reads index 0, and with 10 rows level 11
    // gives null. The test for less than 1 also keeps negatives away from the unsigned casts.
    return dynamic_cast<AlchemyLevelData*>(m_levels->objectAtIndex(static_cast<unsigned int>(level - 1)));
}
