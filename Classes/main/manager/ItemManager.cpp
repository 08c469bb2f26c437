/*
 * Loads the equipment, magic, item, skill, strengthening and magic experience tables, and serves
 * lookups and new records from them. The get methods by id return the shared template, which
 * callers must not alter or release; the create methods return a separate object built from it.
 * Strengthening and experience values sit in plain lists where the row's position stands for the
 * level. Sale entries have their own life: createSaleItem makes one, addSaleItem hands it over,
 * and clearSaleItems releases it.
 */
#include "Classes/main/manager/ItemManager.h"

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/support/NumberParse.h"

// Turns the member's name into the column name, so the two must be spelled alike. The loaders in
// this file share it, and it needs a local variable named reader and one named record.
#define READ_FIELD(field) reader->CSVRead(#field, record->field);

ItemManager* ItemManager::getInstance() {
    static ItemManager* instance = nullptr;
    if (instance == nullptr) instance = new ItemManager();
    return instance;
}

ItemManager::ItemManager() {
    // Making every container up front means a lookup before loading finds an empty table and not a
    // null one.
    for (engine::CCDictionary** table : {&m_equips, &m_magics, &m_items, &m_skills}) tables::ensureDictionary(*table);
    for (engine::CCArray** list : {&m_expSS, &m_expJ, &m_expY, &m_expB, &m_expD, &m_expS, &m_strengthenMultiple,
                                   &m_strengthenTotal, &m_saleItems}) {
        tables::ensureArray(*list);
    }
}

void ItemManager::resetForTesting() {
    // Has to run while the list still exists: releasing the array gives back only the array's own
    // references, not the ones the creators handed over.
    clearSaleItems();  // the entries' handed-over references
    for (engine::CCDictionary** table : {&m_equips, &m_magics, &m_items, &m_skills}) CC_SAFE_RELEASE_NULL(*table);
    for (engine::CCArray** list : {&m_expSS, &m_expJ, &m_expY, &m_expB, &m_expD, &m_expS, &m_strengthenMultiple,
                                   &m_strengthenTotal, &m_saleItems}) {
        CC_SAFE_RELEASE_NULL(*list);
    }
    // Every member back to what the constructor gives, the tables it makes included.
    *this = ItemManager();
}

void ItemManager::loadEquip(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_equips);
    CSVFile* reader = openConfigTable(helper, "XEquip.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        Equipe* record = new Equipe();
        reader->CSVRead("id", record->typeID);
        READ_FIELD(name)
        READ_FIELD(description)
        READ_FIELD(type)
        READ_FIELD(quality)
        READ_FIELD(code)
        READ_FIELD(baseAttack)
        READ_FIELD(baseDefense)
        READ_FIELD(baseHp)
        READ_FIELD(baseMagic)
        READ_FIELD(baseStrengthenCost)
        // One growth field: the first of attack, defense and hp growth that is not "0".
        reader->CSVRead("attackGrowth", record->growth);
        // Each further read runs only while the text is still "0". Attack "0" and defense "12"
        // give "12", and hpGrowth is then not read; with all three "0" the growth stays "0".
        if (record->growth == "0") reader->CSVRead("defenseGrowth", record->growth);
        if (record->growth == "0") reader->CSVRead("hpGrowth", record->growth);
        READ_FIELD(talentTypeId)
        READ_FIELD(gallaryIndex)
        READ_FIELD(canDessemble)
        tables::storeRow(table, record, record->typeID);
    }
    reader->Close();
}

void ItemManager::loadMagic(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_magics);
    CSVFile* reader = openConfigTable(helper, "XMagic.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        WuGong* record = new WuGong();
        reader->CSVRead("id", record->typeID);
        READ_FIELD(code)
        READ_FIELD(name)
        READ_FIELD(description)
        READ_FIELD(affectScope)
        READ_FIELD(quality)
        READ_FIELD(category)
        READ_FIELD(performType)
        READ_FIELD(increment)
        READ_FIELD(basePower)
        READ_FIELD(baseAttack)
        READ_FIELD(baseDefense)
        READ_FIELD(baseHp)
        READ_FIELD(baseMagic)
        READ_FIELD(attackGrowth)
        READ_FIELD(defenseGrowth)
        READ_FIELD(hpGrowth)
        READ_FIELD(magicGrowth)
        READ_FIELD(baseMagicPower)
        READ_FIELD(magicPowerIncrement)
        READ_FIELD(magicPowerType)
        READ_FIELD(gallaryIndex)
        READ_FIELD(canDessemble)
        READ_FIELD(baseBattlePowerGrowth)
        READ_FIELD(baseBattlePower)
        // The main attribute: the last of attack, defense, magic and hp that is not "0".
        const struct {
            // Refers to the record's own text, so the array is built anew for each row, after the
            // fields have been read.
            const std::string& value;
            int type;
        } attributes[] = {{record->baseAttack, 1}, {record->baseDefense, 2}, {record->baseMagic, 3}, {record->baseHp, 4}};
        for (const auto& attribute : attributes) {
            // There is no break, so a later attribute replaces an earlier one. Attack "10",
            // defense "0", magic "25" and hp "0" first give type 1, then end as type 3 with "25".
            // When all four are "0", the constructor's values remain.
            if (attribute.value != "0") {
                record->mainAttrType = attribute.type;
                record->mainAttrValue = attribute.value;
            }
        }
        tables::storeRow(table, record, record->typeID);
    }
    reader->Close();
}

void ItemManager::loadItem(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_items);
    CSVFile* reader = openConfigTable(helper, "XItem.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        sClient::Item* record = new sClient::Item();
        // The three flags go through one scratch text, empty at the start of each row: an
        // empty cell repeats the previous flag's text.
        std::string flag;
        reader->CSVRead("id", record->typeID);
        READ_FIELD(name)
        READ_FIELD(description)
        READ_FIELD(code)
        READ_FIELD(subType)
        READ_FIELD(maxIncrease)
        READ_FIELD(price)
        READ_FIELD(dollar)
        READ_FIELD(originalDollar)
        reader->CSVRead("inShop", flag);
        record->inShop = flag != "0";
        reader->CSVRead("inOffer", flag);
        // Because of the shared text, the order of the reads is part of the result: with inShop
        // "1" and an empty inOffer cell both flags are true. canOpenBatch would in turn repeat
        // inOffer's text.
        record->inOffer = flag != "0";
        READ_FIELD(vipLevel)
        READ_FIELD(operation)
        READ_FIELD(consumeItemId)
        READ_FIELD(sortIndex)
        READ_FIELD(panelType)
        READ_FIELD(panelTab)
        READ_FIELD(quality)
        READ_FIELD(useLv)
        reader->CSVRead("canOpenBatch", flag);
        record->canOpenBatch = flag != "0";
        READ_FIELD(useLimitCount)
        READ_FIELD(awardToString)
        READ_FIELD(awardShowString)
        tables::storeRow(table, record, record->typeID);
    }
    reader->Close();
}

void ItemManager::loadSkill(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_skills);
    CSVFile* reader = openConfigTable(helper, "XSkill.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        Mifa* record = new Mifa();
        // MIFA_FIELDS applies the given macro to its list of fields, so the columns read follow
        // that list. The table is keyed by the record's id here, not by a typeID as in the other
        // three.
        MIFA_FIELDS(TABLE_READ_COLUMN)
        tables::storeRow(table, record, record->id);
    }
    reader->Close();
}

void ItemManager::loadEquipStrengthen(ConfigHelper* helper) {
    engine::CCArray* multiples = tables::ensureArray(m_strengthenMultiple);
    engine::CCArray* totals = tables::ensureArray(m_strengthenTotal);
    CSVFile* reader = openConfigTable(helper, "XEquipStrengthen.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        std::string multiple;
        std::string total;
        reader->CSVRead("strengthenMultiple", multiple);
        reader->CSVRead("total", total);
        // Both lists grow by one for every row, so the same index means the same row in each. No
        // level column is read: the first row is level 1, and the order of rows in the file
        // matters.
        tables::appendText(multiples, multiple);
        tables::appendText(totals, total);
    }
    reader->Close();
}

void ItemManager::loadMagicExp(ConfigHelper* helper) {
    const struct {
        const char* column;
        engine::CCArray** list;
    } columns[] = {{"talismanEXPSS", &m_expSS}, {"talismanEXPJ", &m_expJ}, {"talismanEXPY", &m_expY},
                   {"talismanEXPB", &m_expB},   {"talismanEXPD", &m_expD}, {"talismanEXPS", &m_expS}};
    for (const auto& column : columns) tables::ensureArray(*column.list);
    CSVFile* reader = openConfigTable(helper, "XMagicExp.csv");
    // No early return here, unlike the other loaders, because the level cap below has to be set
    // even when the file cannot be opened.
    if (reader != nullptr) {
        while (reader->NextRow()) {
            for (const auto& column : columns) {
                std::string value;
                reader->CSVRead(column.column, value);
                tables::appendText(*column.list, value);
            }
        }
        reader->Close();
    }
    // Every row adds one entry to each of the six lists, so the count of one stands for all. If
    // nothing was loaded the cap is 0, and getMagicExp then returns null for every level.
    m_magicMaxLevel = static_cast<int>(m_expJ->count());
}

namespace {

// Tries the exact id, then the fallback id if one is given. The result is null when neither is
// there, and also when the stored object is not a T, since dynamic_cast then yields null.
template <typename T>
T* lookup(engine::CCDictionary* table, const std::string& id, const char* fallback) {
    if (table == nullptr) return nullptr;
    engine::CCObject* found = table->objectForKey(id);
    if (found == nullptr && fallback != nullptr) found = table->objectForKey(std::string(fallback));
    return dynamic_cast<T*>(found);
}

}  // namespace

Equipe* ItemManager::getEquipData(const std::string& id) {
    // The caller may get another record than it asked for; comparing typeID with the id tells.
    // Items and magic work the same way with their own fallback ids.
    return lookup<Equipe>(m_equips, id, "30012");
}

sClient::Item* ItemManager::getItemData(const std::string& id) {
    return lookup<sClient::Item>(m_items, id, "40095");
}

WuGong* ItemManager::getMagicData(const std::string& id) {
    return lookup<WuGong>(m_magics, id, "20001");
}

Mifa* ItemManager::getSkillData(const std::string& id) {
    // Skills have no fallback, so an unknown id gives null and callers must check for it.
    return lookup<Mifa>(m_skills, id, nullptr);
}

Equipe* ItemManager::createEquipe(const std::string& id) {
    Equipe* equipe = getEquipData(id);
    // Cloned so that level, wearer and the like can change on the copy without touching the
    // template. An unknown id gives a clone of the fallback.
    return equipe == nullptr ? nullptr : equipe->clone();
}

sClient::Item* ItemManager::createItem(const std::string& id) {
    sClient::Item* item = getItemData(id);
    return item == nullptr ? nullptr : item->clone();
}

MagicWeapon* ItemManager::createMagicWeapon(const std::string& id) {
    WuGong* source = getMagicData(id);
    if (source == nullptr) return nullptr;
    // Template and weapon are different classes, so the fields are copied one by one; a new column
    // that weapons need must be added both to loadMagic and to this list.
    MagicWeapon* weapon = new MagicWeapon();
#define COPY_FROM_TEMPLATE(field) weapon->field = source->field;
    COPY_FROM_TEMPLATE(typeID)
    COPY_FROM_TEMPLATE(code)
    COPY_FROM_TEMPLATE(name)
    COPY_FROM_TEMPLATE(description)
    COPY_FROM_TEMPLATE(basePower)
    COPY_FROM_TEMPLATE(baseAttack)
    COPY_FROM_TEMPLATE(baseDefense)
    COPY_FROM_TEMPLATE(baseHp)
    COPY_FROM_TEMPLATE(baseMagic)
    COPY_FROM_TEMPLATE(quality)
    COPY_FROM_TEMPLATE(category)
    COPY_FROM_TEMPLATE(affectScope)
    COPY_FROM_TEMPLATE(increment)
    COPY_FROM_TEMPLATE(attackGrowth)
    COPY_FROM_TEMPLATE(defenseGrowth)
    COPY_FROM_TEMPLATE(hpGrowth)
    COPY_FROM_TEMPLATE(magicGrowth)
    COPY_FROM_TEMPLATE(baseMagicPower)
    COPY_FROM_TEMPLATE(magicPowerIncrement)
    COPY_FROM_TEMPLATE(magicPowerType)
    COPY_FROM_TEMPLATE(performType)
    COPY_FROM_TEMPLATE(canDessemble)
    COPY_FROM_TEMPLATE(baseBattlePower)
    COPY_FROM_TEMPLATE(baseBattlePowerGrowth)
#undef COPY_FROM_TEMPLATE
    // The weapon's own pair starts as the template's main attribute.
    weapon->buffValue = source->mainAttrValue;
    // Set together with the value above: a template whose main attribute is type 3 with "25" gives
    // a weapon with buffType 3 and buffValue "25".
    weapon->buffType = source->mainAttrType;
    return weapon;
}

sClient::SaleItemData* ItemManager::createSaleItem(const std::string& id) {
    // Strict, unlike createItem: with a fallback, an unknown id would put the fallback item on
    // sale, whereas null lets applySaleList skip the entry.
    sClient::Item* source = lookup<sClient::Item>(m_items, id, nullptr);
    if (source == nullptr) return nullptr;
    // Only template fields are filled here; the offer's price, counts and ids come from
    // ItemController::fillSaleItem. The new reference is the caller's until addSaleItem takes it.
    sClient::SaleItemData* entry = new sClient::SaleItemData();
#define COPY_FROM_TEMPLATE(field) entry->field = source->field;
    COPY_FROM_TEMPLATE(typeID)
    COPY_FROM_TEMPLATE(name)
    COPY_FROM_TEMPLATE(code)
    COPY_FROM_TEMPLATE(description)
    CCLog("item->description==%s", entry->description.c_str());
    COPY_FROM_TEMPLATE(subType)
    COPY_FROM_TEMPLATE(price)
    COPY_FROM_TEMPLATE(dollar)
    COPY_FROM_TEMPLATE(originalDollar)
    COPY_FROM_TEMPLATE(inShop)
    COPY_FROM_TEMPLATE(inOffer)
    COPY_FROM_TEMPLATE(vipLevel)
    COPY_FROM_TEMPLATE(operation)
    COPY_FROM_TEMPLATE(consumeItemId)
    COPY_FROM_TEMPLATE(sortIndex)
    COPY_FROM_TEMPLATE(panelType)
    COPY_FROM_TEMPLATE(useLv)
    COPY_FROM_TEMPLATE(panelTab)
    COPY_FROM_TEMPLATE(quality)
    COPY_FROM_TEMPLATE(canOpenBatch)
    COPY_FROM_TEMPLATE(awardToString)
#undef COPY_FROM_TEMPLATE
    return entry;
}

engine::CCString* ItemManager::getStrengthenValue(const std::string& level, bool multiple) {
    engine::CCArray* list = multiple ? m_strengthenMultiple : m_strengthenTotal;
    const int n = engine::c_atoi(level.c_str());
    // The empty list must be ruled out here, because count() - 1 below is unsigned and would wrap
    // around.
    if (n <= 0 || list == nullptr || list->count() == 0) return engine::CCString::create("0");
    // Levels start at 1 and indexes at 0, and a level past the end uses the last row. With 80
    // rows, level "1" reads index 0 and "95" reads index 79.
    const unsigned index = static_cast<unsigned>(n) > list->count() ? list->count() - 1 : static_cast<unsigned>(n) - 1;
    return static_cast<engine::CCString*>(list->objectAtIndex(index));
}

engine::CCArray* ItemManager::magicExpList(const std::string& quality) {
    // The codes "0" to "5" select the D, B, Y, J, S and SS lists in that order, so "3" reads the
    // values of column talismanEXPJ. The list itself is returned, not a copy.
    if (quality == "0") return m_expD;
    if (quality == "1") return m_expB;
    if (quality == "2") return m_expY;
    if (quality == "3") return m_expJ;
    if (quality == "4") return m_expS;
    if (quality == "5") return m_expSS;
    return nullptr;
}

engine::CCString* ItemManager::getMagicExp(const std::string& quality, const std::string& level) {
    engine::CCArray* list = magicExpList(quality);
    if (list == nullptr) {
        CCLog("magic exp: unknown quality %s", quality.c_str());
        return nullptr;
    }
    int n = engine::c_atoi(level.c_str());
    // Only the upper end is clamped. With a cap of 60, level "75" reads index 59, while a level
    // below 1 is refused with null, where getStrengthenValue would answer "0".
    if (n > m_magicMaxLevel) n = m_magicMaxLevel;
    if (n < 1 || static_cast<unsigned>(n) > list->count()) {
        CCLog("数据错误,index==0");
        return nullptr;
    }
    return static_cast<engine::CCString*>(list->objectAtIndex(static_cast<unsigned>(n) - 1));
}

void ItemManager::addSaleItem(sClient::SaleItemData* entry) {
    if (entry == nullptr) return;
    // The array takes a reference of its own, so the entry now holds two. The caller must not
    // release its own any more; clearSaleItems does that.
    tables::ensureArray(m_saleItems)->addObject(entry);
}

void ItemManager::clearSaleItems() {
    if (m_saleItems == nullptr) return;
    while (m_saleItems->count() > 0) {
        // The entry outlives its removal from the list thanks to the creator's reference, so the
        // release comes last. This counts on every entry having come in through addSaleItem; one
        // added otherwise would be released once too often.
        engine::CCObject* entry = m_saleItems->objectAtIndex(0);
        m_saleItems->removeObjectAtIndex(0);  // the list's reference
        entry->release();                     // the creator's, handed over by addSaleItem
    }
}

int ItemManager::getStrengthenLevelCount() const {
    // Equals the highest level with a row of its own; getStrengthenValue answers higher levels
    // with that last row.
    return m_strengthenTotal == nullptr ? 0 : static_cast<int>(m_strengthenTotal->count());
}
