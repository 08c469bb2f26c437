/*
 * Reads the stage table into a dictionary by id text and answers single rows or runs of three from
 * it. The int lookup turns its id into text and uses the string lookup, which getLevelsFrom also
 * relies on. Beside the table it keeps a retained ranking object and works out how many stages are
 * left in the current blocks.
 */
#include "Classes/main/manager/LiudaoManager.h"

#include <climits>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/CCMacros.h"

LiudaoManager* LiudaoManager::getInstance() {
    static LiudaoManager* instance = nullptr;
    if (instance == nullptr) instance = new LiudaoManager();
    return instance;
}

void LiudaoManager::resetForTesting() {
    // Both references are dropped before the assignment below, which would overwrite the pointers
    // and leak the objects.
    CC_SAFE_RELEASE_NULL(m_currentData);
    CC_SAFE_RELEASE_NULL(m_levels);
    // Every other member back to what the constructor gives, the tables it makes included.
    *this = LiudaoManager();
}

void LiudaoManager::loadLevelSix(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_levels);
    CSVFile* reader = openConfigTable(helper, "XLevelSix.csv");
    // Set before the file check, so the group text is "0" even when the file cannot be opened.
    m_maxGroupId = "0";
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        Liudao* record = new Liudao();
        reader->CSVRead("id", record->typeID);
        // Expands to one read for each column of LIUDAO_FIELDS, so a column added there is
        // declared and read together.
        LIUDAO_FIELDS(TABLE_READ_COLUMN)
        // Text order, as the screens compare groups: «9» counts above «10».
        if (m_maxGroupId < record->groupID) m_maxGroupId = record->groupID;
        tables::storeRow(table, record, record->typeID);
    }
    reader->Close();
}

Liudao* LiudaoManager::getLevel(int id) {
    return getLevel(tables::key(id));
}

Liudao* LiudaoManager::getLevel(const std::string& id) {
    if (m_levels == nullptr) return nullptr;
    return dynamic_cast<Liudao*>(m_levels->objectForKey(id));
}

engine::CCArray* LiudaoManager::getLevelsFrom(int n) {
    engine::CCArray* rows = engine::CCArray::create();
    for (int i = 0; i < 3; ++i) {
        // Ids beyond the int range have no "%d" text to be found under.
        if (n > INT_MAX - i) break;
        // Absent ids are skipped, so the array may hold fewer than three rows; they are the
        // table's own records, not copies.
        if (Liudao* row = getLevel(n + i)) rows->addObject(row);
    }
    return rows;
}

void LiudaoManager::setCurrentData(engine::CCObject* data) {
    if (data == m_currentData) return;
    // Retaining first keeps the new object alive if the old one held its last reference. Null is
    // accepted and clears the list.
    CC_SAFE_RETAIN(data);
    CC_SAFE_RELEASE(m_currentData);
    m_currentData = data;
}

void LiudaoManager::setLevelIndex(int index) {
    levelIndex = index;
    // Widened so that subtracting 1 cannot overflow. Index 7 gives position 6, so 5 - 1 = 4 stages
    // are left in the five and 3 - 0 = 3 in the three. These ranges hold for an index from 1 up.
    const long long position = static_cast<long long>(index) - 1;
    levelsLeftInFive = static_cast<int>(5 - position % 5);
    levelsLeftInThree = static_cast<int>(3 - position % 3);
}
