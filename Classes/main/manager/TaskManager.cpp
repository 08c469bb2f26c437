/*
 * Fills the quest tables from CSV files and answers lookups in them, next to the stage progress
 * kept in the same object. A table's pointer doubles as its loaded mark: a loader creates the
 * table before opening the file, so a failed open is not tried again until resetForTesting. Stages
 * are joined to their scenes while loading, which is why initTasks reads the scenes first. Scenes
 * and stages are keyed by id text, talks by integer, and prices are found by row position. Scene
 * and stage lookups answer with the stored rows, so a caller's change to one is seen by all.
 */
#include "Classes/main/manager/TaskManager.h"

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/helper/GameClock.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCMacros.h"
#include "engine/support/NumberParse.h"

// The field's name is also the CSV column name, so renaming a field makes its read look for
// another column.
#define READ_FIELD(field) reader->CSVRead(#field, record->field);

TaskScene::~TaskScene() {
    if (m_levels != nullptr) m_levels->release();
}

void TaskScene::addLevel(TaskLevel* level) { tables::ensureArray(m_levels)->addObject(level); }

TaskManager* TaskManager::getInstance() {
    static TaskManager* instance = nullptr;
    if (instance == nullptr) instance = new TaskManager();
    return instance;
}

void TaskManager::loadTables(ConfigHelper* helper) {
    loadSpiritPrice(helper);
    loadLevelTalk(helper);
    initTasks(helper);
    loadRewardLogin(helper);
    loadRewardRelation(helper);
    loadLevelReset(helper);
}

void TaskManager::loadPrices(ConfigHelper* helper, const char* fileName, const char* column,
                             engine::CCArray*& list) {
    if (list != nullptr) return;
    tables::ensureArray(list);
    CSVFile* reader = openConfigTable(helper, fileName);
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        std::string price;
        reader->CSVRead(column, price);
        tables::appendText(list, price);
    }
    reader->Close();
}

void TaskManager::loadSpiritPrice(ConfigHelper* helper) {
    loadPrices(helper, "XSpiritPrice.csv", "spiritPrice", m_spiritPriceList);
}

void TaskManager::loadLevelReset(ConfigHelper* helper) {
    loadPrices(helper, "XLevelReset.csv", "price", m_levelResetPriceList);
}

void TaskManager::loadLevelTalk(ConfigHelper* helper) {
    if (m_talkDic != nullptr) return;
    tables::ensureDictionary(m_talkDic);
    CSVFile* reader = openConfigTable(helper, "XLevelTalk.csv");
    if (reader == nullptr) return;
    std::string currentKey = "-1";
    engine::CCArray* current = nullptr;
    while (reader->NextRow()) {
        Talk* record = new Talk();
        READ_FIELD(levelId)
        READ_FIELD(sequenceNum)
        reader->CSVRead("k", record->qianhou);
        reader->CSVRead("l", record->speakerSide);
        READ_FIELD(talkAbout)
        if (current == nullptr || record->levelId != currentKey) {
            // Rows with levelId 7, 7, 8 give two arrays, of two rows and one. The grouping
            // compares the text, while the key is its integer value.
            currentKey = record->levelId;
            current = engine::CCArray::create();
            // The dictionary's reference keeps the autoreleased array alive while the following
            // rows are appended through current.
            m_talkDic->setObject(current, static_cast<intptr_t>(engine::c_atoi(currentKey.c_str())));
        }
        tables::appendRow(current, record);
    }
    reader->Close();
}

void TaskManager::initTasks(ConfigHelper* helper) {
    if (m_sceneDic != nullptr) return;
    tables::ensureDictionary(m_sceneDic);
    if (CSVFile* reader = openConfigTable(helper, "XScene.csv")) {
        while (reader->NextRow()) {
            TaskScene* record = new TaskScene();
            READ_FIELD(id)
            READ_FIELD(name)
            READ_FIELD(description)
            READ_FIELD(treasureLevel)
            READ_FIELD(type)
            READ_FIELD(awardStr)
            record->peacheaten = false;
            tables::storeRow(m_sceneDic, record, record->id);
        }
        reader->Close();
    }

    // The guard at the top looks only at the scene table, so this checks that the two tables still
    // come and go together.
    CC_ASSERT(m_taskDic == nullptr, "m_taskDic == NULL");
    tables::ensureDictionary(m_taskDic);
    // When XScene.csv could not be opened the stages are still read: each is dropped for want of a
    // scene, yet the first row still sets m_firstLevelId.
    CSVFile* reader = openConfigTable(helper, "XLevel.csv");
    if (reader == nullptr) return;
    for (int i = 0; reader->NextRow(); ++i) {
        TaskLevel* record = new TaskLevel();
        READ_FIELD(id)
        READ_FIELD(name)
        READ_FIELD(description)
        READ_FIELD(groupID)
        READ_FIELD(difficulty)
        READ_FIELD(groupName)
        READ_FIELD(monsterNum)
        READ_FIELD(staminaCost)
        READ_FIELD(dailyLimit)
        READ_FIELD(expAward)
        READ_FIELD(coinAward)
        READ_FIELD(stance1)
        READ_FIELD(clearanceAwardString)
        READ_FIELD(rareAwardString)
        if (TaskScene* scene = getSceneByKey(record->groupID)) {
            scene->addLevel(record);
            m_taskDic->setObject(record, record->id);
        }
        if (i == 0) m_firstLevelId = engine::c_atoi(record->id.c_str());
        // The scene's list and the stage table hold their own references by now. For a stage
        // without a scene this is the last reference and deletes it, so the id has to be read
        // before.
        record->release();
    }
    reader->Close();
}

void TaskManager::loadRewardLogin(ConfigHelper* helper) {
    if (m_signList != nullptr) return;
    tables::ensureArray(m_signList);
    CSVFile* reader = openConfigTable(helper, "XRewardLogin.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        SignData* record = new SignData();
        // The columns come from the field list in TaskRows.h, so a field added there is read here
        // too.
        SIGNDATA_FIELDS(TABLE_READ_COLUMN)
        tables::appendRow(m_signList, record);
    }
    reader->Close();
}

void TaskManager::loadRewardRelation(ConfigHelper* helper) {
    if (m_tianyuanList != nullptr) return;
    tables::ensureArray(m_tianyuanList);
    CSVFile* reader = openConfigTable(helper, "XRewardRelation.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        TianyuanCollectData* record = new TianyuanCollectData();
        READ_FIELD(id)
        READ_FIELD(name)
        READ_FIELD(award1ID)
        READ_FIELD(award2ID)
        READ_FIELD(award1Type)
        READ_FIELD(award2Type)
        READ_FIELD(awardCount1)
        READ_FIELD(awardCount2)
        int needed = 0;
// Counts each companion place whose text is not exactly "0": two ids and six "0" give needNpcCount
// 2. It expands to two statements, so it cannot be the body of an if without braces.
#define READ_NPC(field)                     \
    reader->CSVRead(#field, record->field); \
    if (record->field != "0") ++needed;
        READ_NPC(Npc1)
        READ_NPC(Npc2)
        READ_NPC(Npc3)
        READ_NPC(Npc4)
        READ_NPC(Npc5)
        READ_NPC(Npc6)
        READ_NPC(Npc7)
        READ_NPC(Npc8)
#undef READ_NPC
        record->needNpcCount = needed;
        tables::appendRow(m_tianyuanList, record);
    }
    reader->Close();
}

engine::CCString* TaskManager::priceAt(engine::CCArray* list, unsigned int n) {
    // An empty (or missing) price table has no last row to fall back on.
    if (list == nullptr || list->count() == 0) return engine::CCString::create("0");
    // With three rows, n = 1 gives row 1 and n = 3 or 9 gives row 2. The subtraction cannot wrap
    // below zero, since an empty list has returned already. The string answered belongs to the
    // table, so callers must not release it.
    const unsigned int index = n >= list->count() ? list->count() - 1 : n;
    return static_cast<engine::CCString*>(list->objectAtIndex(index));
}

engine::CCString* TaskManager::getSpiritPrice(unsigned int n) { return priceAt(m_spiritPriceList, n); }

engine::CCString* TaskManager::getLevelResetPrice(unsigned int n) {
    return priceAt(m_levelResetPriceList, n);
}

TaskScene* TaskManager::getTaskScene(int id) { return getSceneByKey(tables::key(id)); }

TaskScene* TaskManager::getSceneByKey(const std::string& key) {
    return m_sceneDic == nullptr ? nullptr : dynamic_cast<TaskScene*>(m_sceneDic->objectForKey(key));
}

TaskLevel* TaskManager::getTaskLevel(int id) { return getTaskLevelByKey(tables::key(id)); }

TaskLevel* TaskManager::getTaskLevelByKey(const std::string& key) {
    return m_taskDic == nullptr ? nullptr : dynamic_cast<TaskLevel*>(m_taskDic->objectForKey(key));
}

int TaskManager::countScenesAbove100() {
    int count = 0;
    engine::CCDictElement* element = nullptr;
    // Keys are id texts, compared by integer value: of the ids 1, 2, 100 and 101 one is counted
    // here, which leaves 3 for getSceneCountUpTo100.
    CCDICT_FOREACH(m_sceneDic, element) {
        if (engine::c_atoi(element->getStrKey()) > 100) ++count;
    }
    return count;
}

int TaskManager::getSceneCountUpTo100() {
    if (m_sceneDic == nullptr) return 0;
    return static_cast<int>(m_sceneDic->count()) - countScenesAbove100();
}

engine::CCArray* TaskManager::getLevelTalks(int levelId) {
    if (m_talkDic == nullptr) return nullptr;
    return dynamic_cast<engine::CCArray*>(m_talkDic->objectForKey(static_cast<intptr_t>(levelId)));
}

void TaskManager::setSweepCoolDown(int64_t seconds) {
    m_sweepCoolDown = seconds;
    setSweepSetTime(gameclock::now());
}

void TaskManager::resetLevelRecords() {
    engine::CCDictElement* element = nullptr;
    if (m_taskDic != nullptr) {
        CCDICT_FOREACH(m_taskDic, element) {
            TaskLevel* level = dynamic_cast<TaskLevel*>(element->getObject());
            if (level == nullptr) continue;
            level->star = "0";
            level->attackCountToday = "0";
            // Scenes are reached through their stages, so one without stages keeps its flag, and
            // one with several is simply cleared again.
            if (TaskScene* scene = getTaskScene(engine::c_atoi(level->groupID.c_str()))) scene->peacheaten = false;
        }
    }
    // Runs even without a stage table. Passing 0 also moves the start time to now.
    setSweepCoolDown(0);
    setNeedRefresh(true);
}

void TaskManager::resetForTesting() {
    // The releases come before the assignment, which would otherwise overwrite the manager's
    // pointers to the tables. The object itself stays, so pointers from getInstance remain valid.
    CC_SAFE_RELEASE_NULL(m_taskDic);
    CC_SAFE_RELEASE_NULL(m_signList);
    CC_SAFE_RELEASE_NULL(m_tianyuanList);
    CC_SAFE_RELEASE_NULL(m_sceneDic);
    CC_SAFE_RELEASE_NULL(m_spiritPriceList);
    CC_SAFE_RELEASE_NULL(m_levelResetPriceList);
    CC_SAFE_RELEASE_NULL(m_talkDic);
    // Every other member back to what the constructor gives.
    *this = TaskManager();
}

TianyuanCollectData* TaskManager::findTianyuanCollect(const std::string& id) {
    if (m_tianyuanList == nullptr) return nullptr;
    for (unsigned i = 0; i < m_tianyuanList->count(); ++i) {
        auto* row = dynamic_cast<TianyuanCollectData*>(m_tianyuanList->objectAtIndex(i));
        if (row != nullptr && row->id == id) return row;
    }
    return nullptr;
}

bool TaskManager::compareTianyuan(engine::CCObject* a, engine::CCObject* b) {
    auto* first = dynamic_cast<TianyuanCollectData*>(a);
    auto* second = dynamic_cast<TianyuanCollectData*>(b);
    if (first == nullptr || second == nullptr) return false;
    // An untaken row that is takeable with 3 companions goes before an untaken one that is not
    // with 5, because the count decides only when both flags are equal. Equal rows answer false
    // both ways, as a sort comparison must.
    if (first->hasTakenAward != second->hasTakenAward) return !first->hasTakenAward;
    if (first->canTakeAward != second->canTakeAward) return first->canTakeAward;
    return first->ownedNpcCount > second->ownedNpcCount;
}

void TaskManager::sortTianyuanList() {
    if (m_tianyuanList == nullptr || m_tianyuanList->count() == 0) return;
    // Sorts in place, so getTianyuanList shows the new order and the file order is gone. Later
    // changes to the flags or counts need another call.
    GameHelper::sortArray(m_tianyuanList, &TaskManager::compareTianyuan);
}
