/*
 * Keeps the arena's lists and answers questions about them. The two loaders append one record per
 * CSV row, while the add functions append what callers pass in. Every lookup by owner, id or
 * template runs through one typed scan that answers the first match in insertion order, so the
 * order of adding decides between duplicates. The lists hang on the process-wide instance as raw
 * pointers, and resetForTesting releases them.
 */
#include "Classes/main/manager/ArenaManager.h"

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/NumberParse.h"
#include "engine/support/CCMacros.h"

namespace {

// Takes the pointer by reference so that an array made on the first add ends up in the manager's
// own member.
void add(engine::CCArray*& list, engine::CCObject* entry) {
    if (entry == nullptr) return;
    tables::ensureArray(list)->addObject(entry);
}

// Empties the array but keeps it, so a cleared list is empty rather than absent: getMyArenaIndex
// then answers -2, not -1.
void clear(engine::CCArray* list) {
    if (list != nullptr) list->removeAllObjects();
}

// The first entry of `list` of type Record that `match` accepts.
template <typename Record, typename Match>
Record* findFirst(engine::CCArray* list, Match match) {
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(list, object) {
        // The cast gives null for an entry of another class, which is skipped before `match` could
        // dereference it.
        auto* entry = dynamic_cast<Record*>(object);
        if (entry != nullptr && match(entry)) return entry;
    }
    return nullptr;
}

}  // namespace

ArenaManager* ArenaManager::getInstance() {
    static ArenaManager* instance = nullptr;
    if (instance == nullptr) instance = new ArenaManager();
    return instance;
}

void ArenaManager::resetForTesting() {
    // The releases must come before the assignment at the end, which overwrites these pointers
    // with null and would leave the arrays unreachable.
    CC_SAFE_RELEASE_NULL(arenaList);
    CC_SAFE_RELEASE_NULL(viewNpcs);
    CC_SAFE_RELEASE_NULL(viewEquips);
    CC_SAFE_RELEASE_NULL(viewMagics);
    CC_SAFE_RELEASE_NULL(viewHorses);
    CC_SAFE_RELEASE_NULL(integralRewards);
    CC_SAFE_RELEASE_NULL(rankRewards);
    // Every other member back to what the constructor gives, the tables it makes included.
    *this = ArenaManager();
}

void ArenaManager::loadRewardIntegral(ConfigHelper* helper) {
    // Made before the file is opened, so a missing file still leaves an empty list and not a null
    // one.
    engine::CCArray* list = tables::ensureArray(integralRewards);
    CSVFile* reader = openConfigTable(helper, "XRewareIntegral.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        ArenaPointAward* record = new ArenaPointAward();
        // Reads one column for each field in ARENAPOINTAWARD_FIELDS, the same list that declares
        // the members, so a new column is added there.
        ARENAPOINTAWARD_FIELDS(TABLE_READ_COLUMN)
        tables::appendRow(list, record);
    }
    reader->Close();
}

void ArenaManager::loadRewardRank(ConfigHelper* helper) {
    // As with the points table, the list exists even when the file cannot be opened.
    engine::CCArray* list = tables::ensureArray(rankRewards);
    CSVFile* reader = openConfigTable(helper, "XRewardRank.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        RewardRankData* record = new RewardRankData();
        REWARDRANKDATA_FIELDS(TABLE_READ_COLUMN)
        tables::appendRow(list, record);
    }
    reader->Close();
}

void ArenaManager::addArenaData(ArenaData* entry) {
    add(arenaList, entry);
}

void ArenaManager::clearArenaList() {
    clear(arenaList);
}

int ArenaManager::getMyArenaIndex() {
    if (arenaList == nullptr) return -1;
    int index = -2;
    for (unsigned int i = 0; i < arenaList->count(); ++i) {
        auto* entry = dynamic_cast<ArenaData*>(arenaList->objectAtIndex(i));
        // The loop does not stop at a match: with marks at 3 and 7 it answers 7. Entries of
        // another class are passed over but still count in the index.
        if (entry != nullptr && entry->isMe) index = static_cast<int>(i);
    }
    return index;
}

void ArenaManager::addViewNpc(NPC* npc) {
    add(viewNpcs, npc);
}

void ArenaManager::clearViewNpcs() {
    clear(viewNpcs);
}

void ArenaManager::addViewEquip(Equipe* equip) {
    add(viewEquips, equip);
}

void ArenaManager::clearViewEquips() {
    clear(viewEquips);
}

void ArenaManager::addViewMagic(MagicWeapon* magic) {
    add(viewMagics, magic);
}

void ArenaManager::clearViewMagics() {
    clear(viewMagics);
}

void ArenaManager::addViewHorse(HorseOne* horse) {
    add(viewHorses, horse);
}

void ArenaManager::clearViewHorses() {
    clear(viewHorses);
}

Equipe* ArenaManager::getViewNpcEquip(int type, const std::string& owner) {
    return findFirst<Equipe>(viewEquips, [&](Equipe* equip) {
        // The type is stored as text and parsed for each entry, so "2" and "02" both match 2. Type
        // 0 skips the parsing altogether.
        return (type == 0 || engine::c_atoi(equip->type.c_str()) == type) && equip->equiptorid == owner;
    });
}

MagicWeapon* ArenaManager::findViewMagicByOwner(const std::string& part, const std::string& owner) {
    // Unlike the equipment type, the part is compared as text, so "1" and "01" are different
    // parts.
    return findFirst<MagicWeapon>(
        viewMagics, [&](MagicWeapon* magic) { return magic->equiptorid == owner && magic->equippart == part; });
}

MagicWeapon* ArenaManager::findViewMagicById(const std::string& id) {
    // The owner is not checked, so the search covers the weapons of all viewed companions.
    return findFirst<MagicWeapon>(viewMagics, [&](MagicWeapon* magic) { return magic->id == id; });
}

MagicWeapon* ArenaManager::findViewMagicByTemplate(const std::string& templateId, const std::string& owner,
                                                   const std::string& excludedPart) {
    return findFirst<MagicWeapon>(viewMagics, [&](MagicWeapon* magic) {
        if (magic->equiptorid != owner || magic->typeID != templateId) return false;
        // With `excludedPart` "2", a match worn in part "2" is passed over and the scan goes on to
        // the next one of that template.
        return excludedPart == "-1" || magic->equippart != excludedPart;
    });
}

HorseOne* ArenaManager::findViewHorseByOwner(const std::string& owner) {
    return findFirst<HorseOne>(viewHorses, [&](HorseOne* horse) { return horse->equiptorid == owner; });
}
