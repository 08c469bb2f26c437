/*
 * Fills the character, player level, VIP and reward tables from CSV files and answers lookups on
 * them. A loader makes its container first, then turns each row into a record whose field names
 * double as column names, and hands it to the table helpers. The keyed lookups go through rowOf,
 * which answers null for a table not yet loaded as well as for an absent key. Companion and
 * monster templates share one dictionary, so the order of their two loaders decides which one an
 * id finds. New companions are copies of a template; other lookups hand out the shared rows
 * themselves.
 */
#include "Classes/main/manager/PersonManager.h"

#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TableSupport.h"
#include "Classes/main/model/Person.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"

// The field's name is also the CSV column name, so renaming a field changes the column that is
// read. It needs locals called reader and record, and brings its own semicolon.
#define READ_FIELD(field) reader->CSVRead(#field, record->field);

namespace {

template <typename T>
T* rowOf(engine::CCDictionary* table, const std::string& key) {
    // The cast gives null for an absent key and for a record of another type. A null table is
    // accepted so that lookups can be chained, as getStrengthenData does with its inner table.
    return table == nullptr ? nullptr : dynamic_cast<T*>(table->objectForKey(key));
}

}  // namespace

PersonManager* PersonManager::getInstance() {
    static PersonManager* instance = nullptr;
    if (instance == nullptr) {
        instance = new PersonManager();
        // getRandomName draws from std::rand, which without a seed would repeat the same names
        // after every start.
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    }
    return instance;
}

PersonManager::PersonManager() {
    // The one container that exists before any loader runs; the others stay null until theirs is
    // called.
    tables::ensureArray(m_rechargeList);
}

void PersonManager::resetForTesting() {
    // The containers are released before the assignment below overwrites their pointers, otherwise
    // they would leak. The assignment also takes over the temporary's new recharge list; that list
    // survives because the defaulted destructor releases nothing.
    for (engine::CCDictionary** table : {&m_npcTable, &m_strengthenTable, &m_npcEvolutionTable, &m_vipTable,
                                         &m_playerLevelTable}) {
        CC_SAFE_RELEASE_NULL(*table);
    }
    for (engine::CCArray** list : {&m_newcomerAwardList, &m_collectionAwards, &m_rewardLevelList, &m_firstNames,
                                   &m_manNames, &m_womanNames, &m_combineNpcList, &m_rechargeList}) {
        CC_SAFE_RELEASE_NULL(*list);
    }
    // Every member back to what the constructor gives, the tables it makes included; the player
    // model and the announcements are held without a reference.
    *this = PersonManager();
}

void PersonManager::loadNpc(ConfigHelper* helper) {
    // Made before the file is opened, so a failed open leaves an empty table and not a null one.
    // The other loaders keep the same order.
    engine::CCDictionary* table = tables::ensureDictionary(m_npcTable);
    CSVFile* reader = openConfigTable(helper, "XNpc.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        Character* record = new Character();
        // Read by hand because the column "id" lands in typeID, and READ_FIELD would look for a
        // column named typeID. A companion's own id is a separate field, set when it is given to a
        // player.
        reader->CSVRead("id", record->typeID);
        CHARACTER_NPC_COLUMNS(READ_FIELD)
        tables::storeRow(table, record, record->typeID);
    }
    reader->Close();
}

void PersonManager::loadPlayer(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_playerLevelTable);
    CSVFile* reader = openConfigTable(helper, "XPlayer.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        XPlayerData* record = new XPlayerData();
        XPLAYERDATA_FIELDS(TABLE_READ_COLUMN)
        tables::storeRow(table, record, record->id);
    }
    reader->Close();
}

void PersonManager::loadMonster(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_npcTable);
    CSVFile* reader = openConfigTable(helper, "XMonster.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        // Monsters are stored as NPC and companions as plain Character; as NPC derives from
        // Character, lookups in the shared table find both.
        NPC* record = new NPC();
        reader->CSVRead("id", record->typeID);
        NPC_MONSTER_COLUMNS(READ_FIELD)
        // A monster replaces a companion template of the same id.
        tables::storeRow(table, record, record->typeID);
    }
    reader->Close();
}

void PersonManager::loadEvolution(ConfigHelper* helper) {
    // A list and not a dictionary: findCombineNpc searches by targetId, not by the row's id, and
    // file order decides between rows with the same target.
    engine::CCArray* list = tables::ensureArray(m_combineNpcList);
    CSVFile* reader = openConfigTable(helper, "XEvolution.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        CombineBuddaData* record = new CombineBuddaData();
        COMBINEBUDDADATA_FIELDS(TABLE_READ_COLUMN)
        tables::appendRow(list, record);
    }
    reader->Close();
}

void PersonManager::loadNpcStrengthen(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_strengthenTable);
    CSVFile* reader = openConfigTable(helper, "XNpcStrengthen.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        StrengthenData* record = new StrengthenData();
        STRENGTHENDATA_FIELDS(TABLE_READ_COLUMN)
        engine::CCDictionary* levels = rowOf<engine::CCDictionary>(table, record->quality);
        // The first row of a quality creates its inner table, later ones reuse it: quality "3" at
        // level "4" ends up under table["3"]["4"]. The new dictionary is autoreleased, so it is
        // the outer table's reference that keeps it alive.
        if (levels == nullptr) {
            levels = engine::CCDictionary::create();
            table->setObject(levels, record->quality);
        }
        tables::storeRow(levels, record, record->diyerLv);
    }
    reader->Close();
}

// The list and count parameters are references to the members of one name table, so a single loop
// serves all three name files.
void PersonManager::loadNames(ConfigHelper* helper, const char* fileName, const char* column, engine::CCArray*& list,
                              int& count) {
    tables::ensureArray(list);
    CSVFile* reader = openConfigTable(helper, fileName);
    if (reader != nullptr) {
        while (reader->NextRow()) {
            std::string name;
            reader->CSVRead(column, name);
            tables::appendText(list, name);
        }
        reader->Close();
    }
    // Taken from the list itself, and also when the file did not open, so that getRandomName never
    // draws past the end.
    count = static_cast<int>(list->count());
}

void PersonManager::loadFirstNames(ConfigHelper* helper) {
    loadNames(helper, "HeroFirstName.csv", "FirstName", m_firstNames, m_firstNameCount);
}

void PersonManager::loadManNames(ConfigHelper* helper) {
    loadNames(helper, "HeroMan.csv", "ManName", m_manNames, m_manNameCount);
}

void PersonManager::loadWomanNames(ConfigHelper* helper) {
    loadNames(helper, "HeroWoman.csv", "WomanName", m_womanNames, m_womanNameCount);
}

void PersonManager::loadNpcEvolution(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_npcEvolutionTable);
    CSVFile* reader = openConfigTable(helper, "XNpcEvolution.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        HuashenData* record = new HuashenData();
        HUASHENDATA_FIELDS(TABLE_READ_COLUMN)
        tables::storeRow(table, record, record->id);
    }
    reader->Close();
}

void PersonManager::loadVip(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_vipTable);
    // Reset before the file is opened, so a failed open leaves 0 and not an earlier maximum.
    m_vipMaxLevel = 0;
    CSVFile* reader = openConfigTable(helper, "XVip.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        VIPData* record = new VIPData();
        READ_FIELD(id)
        READ_FIELD(level)
        READ_FIELD(exp)
        READ_FIELD(buyStaminaLimit)
        READ_FIELD(trainHorseLimit)
        READ_FIELD(description)
        READ_FIELD(dailyArenaPoint)
        READ_FIELD(vipAwardID)
        const int level = engine::c_atoi(record->level.c_str());
        // The highest level is kept, not the last one read, so the rows may come in any order.
        // getVipData lowers its argument to this value.
        if (level > m_vipMaxLevel) m_vipMaxLevel = level;
        tables::storeRow(table, record, record->level);
    }
    reader->Close();
}

void PersonManager::loadRewardCollection(ConfigHelper* helper) {
    engine::CCArray* list = tables::ensureArray(m_collectionAwards);
    CSVFile* reader = openConfigTable(helper, "XRewardCollection.csv");
    if (reader == nullptr) return;
    // Counts refused rows too, as continue still runs the increment, so the number logged is the
    // row's place among the data rows.
    for (int row = 1; reader->NextRow(); ++row) {
        CollectHeroAward* record = new CollectHeroAward();
        READ_FIELD(id)
        // The index is the id less one, so only an id whose index is an int makes a row.
        const int64_t id = engine::c_atol(record->id.c_str());
        // INT_MIN itself is refused because one less would not fit an int; id 1 gives index 0.
        if (id <= INT_MIN || id > INT_MAX) {
            CCLog("config: XRewardCollection.csv row %d refused: id %" PRId64 " outside the int range", row, id);
            // A refused record never reaches the list, so its creating reference is dropped here.
            record->release();
            continue;
        }
        READ_FIELD(description)
        READ_FIELD(awardString)
        READ_FIELD(collectionType)
        record->progress = "0";
        record->requirement = "0";
        record->taken = false;
        record->index = static_cast<int>(id - 1);
        tables::appendRow(list, record);
    }
    reader->Close();
}

void PersonManager::loadRewardLevel(ConfigHelper* helper) {
    engine::CCArray* list = tables::ensureArray(m_rewardLevelList);
    CSVFile* reader = openConfigTable(helper, "XRewardLevel.csv");
    if (reader == nullptr) return;
    int index = 0;
    while (reader->NextRow()) {
        VipAwardV* record = new VipAwardV();
        READ_FIELD(level)
        READ_FIELD(npcId)
        READ_FIELD(vipExp)
        READ_FIELD(vipExpTitle)
        READ_FIELD(discipleSynopsis)
        record->taken = false;
        record->index = index++;
        tables::appendRow(list, record);
    }
    reader->Close();
}

Character* PersonManager::getNpcData(const std::string& id) {
    Character* found = rowOf<Character>(m_npcTable, id);
    // A non-null answer does not prove that the id exists; compare the record's typeID where that
    // matters.
    return found != nullptr ? found : rowOf<Character>(m_npcTable, "10001");
}

NPC* PersonManager::addStoryCompanion(Person* person, const std::string& templateId) {
    if (person == nullptr) return nullptr;
    Character* made = createNpc(templateId, 1);
    auto* npc = dynamic_cast<NPC*>(made);
    if (npc != nullptr) {
        // The fields are set before addNpc, so the person receives a finished record.
        npc->id = "1000";
        npc->ismain = false;
        npc->position = "2";
        npc->level = "1";
        person->addNpc(npc);
    }
    // Drops the reference createNpc gave, after addNpc so that the person's hold keeps the record
    // alive. The returned pointer is therefore borrowed.
    if (made != nullptr) made->release();
    return npc;
}

Character* PersonManager::createNpc(const std::string& id, int kind) {
    // Checked before anything is allocated, since the choice below would turn any kind other than
    // 0 and 1 into a SoulNPC.
    if (kind < 0 || kind > 2) {
        CCLog("person: no companion of kind %d", kind);
        return nullptr;
    }
    Character* source = rowOf<Character>(m_npcTable, id);
    if (source == nullptr) return nullptr;
    // The cast gives both arms of the inner choice a common pointer type.
    Character* record = kind == 0 ? new Character() : (kind == 1 ? static_cast<Character*>(new NPC()) : new SoulNPC());
    record->npcKind = kind;
#define COPY_FROM_TEMPLATE(field) record->field = source->field;
    COPY_FROM_TEMPLATE(typeID)
    CHARACTER_NPC_COLUMNS(COPY_FROM_TEMPLATE)
    COPY_FROM_TEMPLATE(id)
    COPY_FROM_TEMPLATE(relation)
#undef COPY_FROM_TEMPLATE
    record->gallaryIndex.clear();  // a created record has no gallery index of its own
    // The build calls take no arguments, so whatever they read from the record must have been
    // copied before them.
    record->buildArcaneTalentList();
    record->buildGradeNeedList();
    record->buildRelationLists();

    // Summed in 64 bits: the four values and the weapon's saturate at the int limits each.
    WuGong* weapon = ItemManager::getInstance()->getMagicData(record->geniusMagicType);
    // The 64-bit first term widens the whole sum. Attack 100, defense 50, hp 300, magic 20 and a
    // weapon of 80 give 200 + 100 + 300 + 20 + 80 = 700; a missing weapon adds 0.
    const int64_t estimate = 2 * int64_t{engine::c_atoi(record->baseAttack.c_str())} +
                             2 * int64_t{engine::c_atoi(record->baseDefense.c_str())} +
                             engine::c_atoi(record->baseHp.c_str()) + engine::c_atoi(record->baseMagic.c_str()) +
                             (weapon == nullptr ? 0 : engine::c_atoi(weapon->baseBattlePower.c_str()));
    record->battlePowerEstimate = std::to_string(engine::clampToInt(estimate));
    return record;
}

std::string PersonManager::getNpcCode(const std::string& id) {
    // Looks in the table directly and not through getNpcData, so an unknown id does not borrow the
    // figure of "10001".
    Character* source = rowOf<Character>(m_npcTable, id);
    return source == nullptr ? std::string() : source->code;
}

engine::CCString* PersonManager::getRandomName(int gender) {
    auto draw = [](engine::CCArray* list, int count) -> std::string {
        // Drawn before the checks, so a name uses two random numbers even when a list is empty.
        const int r = std::rand();
        // Guards the modulo against a zero count and the index against a count larger than the
        // list. With r = 17 and count = 5 the entry at index 2 is taken.
        if (list == nullptr || count <= 0 || static_cast<unsigned>(count) > list->count()) return std::string();
        return static_cast<engine::CCString*>(list->objectAtIndex(static_cast<unsigned>(r % count)))->getCString();
    };
    const std::string family = draw(m_firstNames, m_firstNameCount);
    const std::string given = gender == 1 ? draw(m_manNames, m_manNameCount) : draw(m_womanNames, m_womanNameCount);
    return engine::CCString::createWithFormat("%s%s", family.c_str(), given.c_str());
}

StrengthenData* PersonManager::getStrengthenData(const std::string& quality, const std::string& level) {
    // A companion of quality q is strengthened to level q + 2 at most.
    if (engine::c_atol(level.c_str()) > engine::saturatingAdd(engine::c_atol(quality.c_str()), int64_t{2})) return nullptr;
    // Quality "3" gets here for levels up to "5"; level "6" has already been answered with null,
    // even if the table has such a row. The saturating sum keeps a huge quality text from
    // overflowing.
    engine::CCDictionary* levels = rowOf<engine::CCDictionary>(m_strengthenTable, quality);
    return rowOf<StrengthenData>(levels, level);
}

std::string PersonManager::getIncrement(const std::string& from, const std::string& to) {
    // Subtracted in 64 bits, so operands at opposite int limits cannot overflow; from "120" to
    // "150" gives "30".
    return std::to_string(int64_t{engine::c_atoi(to.c_str())} - engine::c_atoi(from.c_str()));
}

void PersonManager::fillStrengthenData(StrengthenData* target, const std::string& quality, int level) {
    if (target == nullptr) return;
    // Widened before adding, so a level of INT_MAX does not overflow.
    StrengthenData* next = getStrengthenData(quality, std::to_string(int64_t{level} + 1));
    if (next == nullptr) return;
    // Rows hold totals, not steps. Below level 1 there is no earlier total to subtract, so the
    // next row is itself the gain.
    if (level <= 0) {
        target->hpAdd = next->hpAdd;
        target->attackAdd = next->attackAdd;
        target->defendAdd = next->defendAdd;
        target->mpAdd = next->mpAdd;
        return;
    }
    StrengthenData* current = getStrengthenData(quality, tables::key(level));
    // Both rows are in hand before the first write, so a missing one never leaves the target half
    // filled. With hpAdd "100" at level 2 and "160" at level 3, the step from 2 gives "60".
    if (current == nullptr) return;
    target->hpAdd = getIncrement(current->hpAdd, next->hpAdd);
    target->attackAdd = getIncrement(current->attackAdd, next->attackAdd);
    target->defendAdd = getIncrement(current->defendAdd, next->defendAdd);
    target->mpAdd = getIncrement(current->mpAdd, next->mpAdd);
}

std::unique_ptr<HuashenAble> PersonManager::createHuashenAble(const std::string& level) {
    HuashenData* row = rowOf<HuashenData>(m_npcEvolutionTable, level);
    if (row == nullptr) return nullptr;
    auto part = std::make_unique<HuashenAble>();
// Row and part are both built from HUASHENABLE_FIELDS, so a field added to that list is loaded and
// copied without a change here. The caller owns the copy, and changing it leaves the table row
// alone.
#define COPY_VALUE(type, field, init) part->field = row->field;
    HUASHENABLE_FIELDS(COPY_VALUE)
#undef COPY_VALUE
    return part;
}

CombineBuddaData* PersonManager::findCombineNpc(const std::string& targetId) {
    // Logged apart from the failed search below, so the log tells a list that was never loaded
    // from a missing recipe.
    if (m_combineNpcList == nullptr) {
        CCLog("没有合体npc");
        return nullptr;
    }
    for (unsigned i = 0; i < m_combineNpcList->count(); ++i) {
        auto* row = static_cast<CombineBuddaData*>(m_combineNpcList->objectAtIndex(i));
        if (row->targetId == targetId) return row;
    }
    CCLog("合体npc中没有没找到该合体npc");
    return nullptr;
}

XPlayerData* PersonManager::getRewardLevelData(const std::string& level) {
    // Reads the player level table filled by loadPlayer, not the list that loadRewardLevel fills.
    return rowOf<XPlayerData>(m_playerLevelTable, level);
}

VIPData* PersonManager::findVipData(const std::string& level) {
    return rowOf<VIPData>(m_vipTable, level);
}

VIPData* PersonManager::getVipData(int level) {
    // Only the upper end is lowered: with a maximum of 12, level 15 finds row "12", while a
    // negative level or a gap in the table still gives null.
    if (level > m_vipMaxLevel) level = m_vipMaxLevel;
    return findVipData(tables::key(level));
}

engine::CCArray* PersonManager::addCollectionStatus(engine::CCArray* target) {
    if (target == nullptr) return m_rewardLevelList;
    if (m_rewardLevelList == nullptr) return target;
    for (unsigned i = 0; i < m_rewardLevelList->count(); ++i) {
        auto* row = static_cast<VipAwardV*>(m_rewardLevelList->objectAtIndex(i));
        // The rows are shared, not copied, so a later change of taken shows in both lists. A
        // second call with the same target appends the rows again.
        if (!row->taken) target->addObject(row);
    }
    return target;
}

RechargeData* PersonManager::getRechargeData(int index) {
    // Must come before the unsigned casts below, where -1 would become a huge index and the loop
    // would append rows without end.
    if (index < 0) {
        CCLog("person: no recharge row %d", index);
        return nullptr;
    }
    engine::CCArray* list = tables::ensureArray(m_rechargeList);
    while (static_cast<unsigned>(index) >= list->count()) tables::appendRow(list, new RechargeData());
    // With 2 rows present, index 4 has appended three default rows by now, and the last of them is
    // returned.
    return static_cast<RechargeData*>(list->objectAtIndex(static_cast<unsigned>(index)));
}

void PersonManager::truncateRechargeList(size_t size) {
    // Rows go from the end, so the remaining ones keep their index: 5 rows cut to 3 lose indices 4
    // and 3. The list drops its references to them, so a row pointer must not be kept across this
    // call.
    if (m_rechargeList == nullptr) return;
    while (m_rechargeList->count() > size) m_rechargeList->removeObjectAtIndex(m_rechargeList->count() - 1);
}

void PersonManager::setNewcomerAwardList(engine::CCArray* list) {
    if (list == m_newcomerAwardList) return;
    // Retained before the old list is released, so the new one survives even if the old one held
    // its last reference. Null just clears the member.
    if (list != nullptr) list->retain();
    if (m_newcomerAwardList != nullptr) m_newcomerAwardList->release();
    m_newcomerAwardList = list;
}

std::string PersonManager::getTypeText(const std::string& code) {
    if (code.empty()) return std::string();
    int id = 0;
    // Only the first character counts, so "3" and "301" both give text 9.
    switch (code[0]) {
        case '0': id = 234; break;
        case '1': id = 206; break;
        case '2': id = 109; break;
        case '3': id = 9; break;
        case '4': id = 16; break;
        case '5': id = 339; break;
        case '6': id = 22; break;
        default: return std::string();
    }
    return LangMgr::getInstance()->getText(id);
}
