/*
 * Keeps two kinds of sect data: tables read row by row from CSV files into dictionaries, and lists
 * that callers clear and refill entry by entry. The containers hold the only reference this code
 * leaves on a record, so looked-up pointers last no longer than the entry does. The constructor
 * makes the lists and the map table, which is why the other methods use them without a null test.
 */
#include "Classes/main/manager/SectarianManager.h"

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/CCMacros.h"

namespace {

// The list takes over the caller's reference.
void adopt(engine::CCArray* list, engine::CCObject* entry) {
    if (entry == nullptr) return;
    tables::appendRow(list, entry);
}

// Scans from the front, so among entries with equal ids the earliest wins; entries of another
// class are skipped.
template <typename Record>
Record* findById(engine::CCArray* list, const std::string& id) {
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(list, object) {
        auto* entry = dynamic_cast<Record*>(object);
        if (entry != nullptr && entry->id == id) return entry;
    }
    return nullptr;
}

}  // namespace

SectarianManager::SectarianManager() {
    tables::ensureArray(attackReports);
    tables::ensureArray(sectJobs);
    tables::ensureArray(mapTemples);
    tables::ensureDictionary(sectMaps);
}

void SectarianManager::resetForTesting() {
    // The assignment below overwrites the raw pointers, so the old containers must be released
    // first or they would leak. The temporary's new containers survive it, because the defaulted
    // destructor releases nothing.
    CC_SAFE_RELEASE_NULL(sectTitles);
    CC_SAFE_RELEASE_NULL(attackReports);
    CC_SAFE_RELEASE_NULL(sectJobs);
    CC_SAFE_RELEASE_NULL(mapTemples);
    CC_SAFE_RELEASE_NULL(sectMaps);
    // Every other member back to what the constructor gives, the tables it makes included.
    *this = SectarianManager();
}

void SectarianManager::loadSectMap(ConfigHelper* helper) {
    // The table is made before the file is opened, so a failed open still leaves an empty
    // dictionary for lookups.
    engine::CCDictionary* table = tables::ensureDictionary(sectMaps);
    CSVFile* reader = openConfigTable(helper, "SectMap.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        SectarianMapData* record = new SectarianMapData();
        reader->CSVRead("ID", record->ID);
        // The column is "Name" but the field is `name`, so the columns are listed by hand here;
        // the shared macro would ask for a column called "name".
        reader->CSVRead("Name", record->name);
        reader->CSVRead("IsBase", record->IsBase);
        reader->CSVRead("SectType", record->SectType);
        // Must follow the read of ID, which is the key. A repeated ID replaces the earlier row,
        // and the record belongs to the table from here on.
        tables::storeRow(table, record, record->ID);
    }
    reader->Close();
}

void SectarianManager::loadSectTitle(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(sectTitles);
    CSVFile* reader = openConfigTable(helper, "SectTitle.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        secttitle* record = new secttitle();
        // Expands to one read per field of the list, so a field added there is also read here from
        // the column of the same name.
        SECTTITLE_FIELDS(TABLE_READ_COLUMN)
        tables::storeRow(table, record, record->ID);
    }
    reader->Close();
}

SectarianMapData* SectarianManager::getSectMapData(const std::string& id) {
    // A missing key gives null, and the cast passes null through.
    return dynamic_cast<SectarianMapData*>(sectMaps->objectForKey(id));
}

void SectarianManager::clearMapTemples() {
    // Pointers got from findMapTemple must not be used after this unless the caller retained them.
    mapTemples->removeAllObjects();
}

void SectarianManager::addMapTemple(TempleOneInfoData* temple) {
    adopt(mapTemples, temple);
}

TempleOneInfoData* SectarianManager::findMapTemple(const std::string& id) {
    return findById<TempleOneInfoData>(mapTemples, id);
}

void SectarianManager::clearSectJobs() {
    sectJobs->removeAllObjects();
}

void SectarianManager::addSectJob(TempleOneInfoData* job) {
    adopt(sectJobs, job);
}

void SectarianManager::clearAttackReports() {
    attackReports->removeAllObjects();
}

void SectarianManager::addAttackReport(AttackReportData* report) {
    adopt(attackReports, report);
}

AttackReportData* SectarianManager::findAttackReport(const std::string& id) {
    return findById<AttackReportData>(attackReports, id);
}
