/*
 * Loads the fate items and the recharge awards from CSV files into dictionaries keyed by text, and
 * answers lookups from them. The constructor makes the containers, so a lookup before loading, or
 * after a file failed to open, finds an empty table and returns null.
 */
#include "Classes/main/manager/ActivityManager.h"

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/CCMacros.h"

ActivityManager::ActivityManager() {
    tables::ensureArray(m_vipShopItems);
    tables::ensureDictionary(m_fateItems);
    tables::ensureDictionary(m_rechargeAwards);
}

void ActivityManager::resetForTesting() {
    // The releases must come before the assignment, which overwrites all three pointers. The
    // containers made by the temporary then belong to this object, since the class declares no
    // destructor that would free them.
    CC_SAFE_RELEASE_NULL(m_vipShopItems);
    CC_SAFE_RELEASE_NULL(m_fateItems);
    CC_SAFE_RELEASE_NULL(m_rechargeAwards);
    // Every other member back to what the constructor gives, the tables it makes included.
    *this = ActivityManager();
}

void ActivityManager::loadXLuck(ConfigHelper* helper) {
    CSVFile* reader = openConfigTable(helper, "XLuck.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        FateItemData* record = new FateItemData();
        FATEITEMDATA_FIELDS(TABLE_READ_COLUMN)
        tables::storeRow(m_fateItems, record, record->id);
    }
    reader->Close();
}

void ActivityManager::loadDRward(ConfigHelper* helper) {
    CSVFile* reader = openConfigTable(helper, "DRward.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        RechargeAwardData* record = new RechargeAwardData();
        RECHARGEAWARDDATA_FIELDS(TABLE_READ_COLUMN)
        tables::storeRow(m_rechargeAwards, record, record->reward);
    }
    reader->Close();
}

RechargeAwardData* ActivityManager::getDRwardAwardStr(int index) {
    static const char* const kRewards[] = {"2026", "2029", "2032", "4178"};
    // Any other index looks up the empty key, which names no row.
    const char* reward = index >= 0 && index < 4 ? kRewards[index] : "";
    return dynamic_cast<RechargeAwardData*>(m_rechargeAwards->objectForKey(std::string(reward)));
}

FateItemData* ActivityManager::getFateItemData(const std::string& id) {
    return dynamic_cast<FateItemData*>(m_fateItems->objectForKey(id));
}
