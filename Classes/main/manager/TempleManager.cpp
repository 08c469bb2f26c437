/*
 * Holds the state behind the temple screens: two tables read from CSV files, the friends, the
 * ghosts in the player's temple and the results of sent ghosts. TempleController fills the lists
 * from messages, and the lookups and counts below read them back. Containers are created when
 * first needed, so several methods test for null first. The manager is a single shared instance,
 * and its lists hold their own references to the records added.
 */
#include "Classes/main/manager/TempleManager.h"

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/support/NumberParse.h"

TempleManager* TempleManager::getInstance() {
    static TempleManager* instance = nullptr;
    if (instance == nullptr) instance = new TempleManager();
    return instance;
}

void TempleManager::resetForTesting() {
    // The assignment below only overwrites the pointers, so the containers have to be released
    // first or they would leak.
    CC_SAFE_RELEASE_NULL(templeTasks);
    CC_SAFE_RELEASE_NULL(templeLevels);
    CC_SAFE_RELEASE_NULL(sentGhosts);
    CC_SAFE_RELEASE_NULL(ghostsInMyTemple);
    CC_SAFE_RELEASE_NULL(friendArenas);
    // Every other member back to what the constructor gives.
    *this = TempleManager();
}

// The dictionary is made before the file is opened, so a file that cannot be opened still leaves a
// table to query.
void TempleManager::loadTempleTasks(ConfigHelper* helper) {
    ghostsInMyTempleCount = 0;
    engine::CCDictionary* table = tables::ensureDictionary(templeTasks);
    CSVFile* reader = openConfigTable(helper, "XLevelTemple.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        TempleTaskData* record = new TempleTaskData();
        // Expands to one column read per field. It must come before storeRow, which takes its key
        // from the id just read.
        TEMPLETASKDATA_FIELDS(TABLE_READ_COLUMN)
        tables::storeRow(table, record, record->id);
    }
    reader->Close();
    CCLog(" ============= %d", static_cast<int>(table->count()));
}

void TempleManager::loadTempleLevels(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(templeLevels);
    CSVFile* reader = openConfigTable(helper, "XTempleExp.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        TempleLevelData* record = new TempleLevelData();
        TEMPLELEVELDATA_FIELDS(TABLE_READ_COLUMN)
        tables::storeRow(table, record, record->level);
    }
    reader->Close();
}

TempleTaskData* TempleManager::getTempleTaskData(const std::string& id) {
    if (templeTasks == nullptr) return nullptr;
    return dynamic_cast<TempleTaskData*>(templeTasks->objectForKey(id));
}

TempleLevelData* TempleManager::getTempleLevelData(const std::string& level) {
    if (templeLevels == nullptr) return nullptr;
    // The table ends at level 36: higher levels show its last row.
    const std::string key = engine::c_atoi(level.c_str()) > 36 ? std::string("36") : level;
    // A level without a row gives null, since a dynamic_cast of null is null; callers must check.
    return dynamic_cast<TempleLevelData*>(templeLevels->objectForKey(key));
}

// Empties the arrays but keeps them for reuse. The friends stay too and only lose their haunted
// mark; clearFriendArenas removes them.
void TempleManager::clearGhostLists() {
    ghostsInMyTempleCount = 0;
    if (sentGhosts != nullptr) sentGhosts->removeAllObjects();
    if (ghostsInMyTemple != nullptr) ghostsInMyTemple->removeAllObjects();
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(friendArenas, object) {
        if (auto* entry = dynamic_cast<FriendArena*>(object)) entry->haunted = false;
    }
}

void TempleManager::addFriendArena(FriendArena* entry) {
    if (entry == nullptr) return;
    tables::ensureArray(friendArenas)->addObject(entry);
}

void TempleManager::clearFriendArenas() {
    if (friendArenas != nullptr) friendArenas->removeAllObjects();
}

void TempleManager::markFriendArena(const std::string& id) {
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(friendArenas, object) {
        auto* entry = dynamic_cast<FriendArena*>(object);
        // There is no early exit, so every entry with this id is marked, whereas findFriendArena
        // stops at the first.
        if (entry != nullptr && entry->id == id) entry->haunted = true;
    }
}

FriendArena* TempleManager::findFriendArena(const std::string& id) {
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(friendArenas, object) {
        auto* entry = dynamic_cast<FriendArena*>(object);
        if (entry != nullptr && entry->id == id) return entry;
    }
    return nullptr;
}

void TempleManager::addGhostInMyTemple(TempleGhostInMy* ghost) {
    if (ghost == nullptr) return;
    tables::ensureArray(ghostsInMyTemple)->addObject(ghost);
}

void TempleManager::addSentGhost(TempleGoastResult* result) {
    if (result == nullptr) return;
    tables::ensureArray(sentGhosts)->addObject(result);
}

// Counts returned and escaped ghosts by state. This is separate from sentGhostCount, which is the
// size of the list of sent ghosts in the last reply.
int TempleManager::countSentGhosts(int state) {
    int count = 0;
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(tables::ensureArray(sentGhosts), object) {
        auto* result = dynamic_cast<TempleGoastResult*>(object);
        if (result != nullptr && result->success == state) ++count;
    }
    return count;
}

int TempleManager::countSentGhostsState1() {
    return countSentGhosts(1);
}

int TempleManager::countSentGhostsState0() {
    return countSentGhosts(0);
}

int TempleManager::countSentGhostsState2() {
    return countSentGhosts(2);
}

int TempleManager::getSentGhostScore() {
    // Two successes, one failure and four escapes give 200 * 2 + 100 * 1 = 500; escapes earn
    // nothing.
    return 200 * countSentGhostsState1() + 100 * countSentGhostsState0();
}
