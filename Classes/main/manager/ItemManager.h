#pragma once
// The item-like rules tables: equipment ("XEquip.csv"), magic weapons ("XMagic.csv"), items
// ("XItem.csv") and skills ("XSkill.csv") by id, the equipment strengthen table
// ("XEquipStrengthen.csv") and the magic weapon experience table ("XMagicExp.csv") by level;
// the shop's sale list with its refresh countdown, and the magic level-up flag.
//
// Lookups answer borrowed records; an absent equipment, item or magic weapon id answers the
// template "30012", "40095" or "20001".  The create operations return a new record holding
// one reference owned by the caller.  Ids, levels and qualities are decimal text.
//
// Other names callers use for these members: none.
#include <cstdint>
#include <string>

#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"

class ConfigHelper;
namespace engine {
class CCArray;
class CCDictionary;
class CCString;
}  // namespace engine

class ItemManager {
public:
    // Created on the first call, with every table empty; never freed.
    static ItemManager* getInstance();

    // Loaders, called once at start-up in the order loadMagic, loadEquip, loadItem,
    // loadMagicExp, loadEquipStrengthen and later loadSkill.  A file that cannot be opened
    // leaves its table empty (one log line).
    void loadEquip(ConfigHelper* helper);
    void loadEquipStrengthen(ConfigHelper* helper);
    void loadMagic(ConfigHelper* helper);
    void loadMagicExp(ConfigHelper* helper);
    void loadItem(ConfigHelper* helper);
    void loadSkill(ConfigHelper* helper);

    Equipe* getEquipData(const std::string& id);
    sClient::Item* getItemData(const std::string& id);
    WuGong* getMagicData(const std::string& id);
    // No fallback: null for an absent id.
    Mifa* getSkillData(const std::string& id);
    engine::CCDictionary* getItemDict() { return m_items; }
    // The other template tables as loaded, for whole-table checks and tools.
    engine::CCDictionary* getEquipDict() const { return m_equips; }
    engine::CCDictionary* getMagicDict() const { return m_magics; }
    engine::CCDictionary* getSkillDict() const { return m_skills; }

    // Copies of the template of the id (with its fallback); null when there is none.
    Equipe* createEquipe(const std::string& id);
    sClient::Item* createItem(const std::string& id);
    MagicWeapon* createMagicWeapon(const std::string& id);
    // A sale entry filled from the item template of the id (no fallback), or null.
    sClient::SaleItemData* createSaleItem(const std::string& id);

    // The strengthen factor (multiple) or running total of a level: level 1 is the first row,
    // a level above the table answers the last row, and a level of 0 or below (or an empty
    // table) a new autoreleased "0".
    engine::CCString* getStrengthenValue(const std::string& level, bool multiple);
    int getMagicMaxLevel() const { return m_magicMaxLevel; }
    // The number of strengthen levels (rows of the strengthen table).
    int getStrengthenLevelCount() const;
    // The experience text of a magic weapon quality ("0" to "5") at a level, clamped to the top
    // level; null (with a log line) for a level below 1 or an unknown quality.
    engine::CCString* getMagicExp(const std::string& quality, const std::string& level);

    void setMagicUpgradeFlag(bool flag) { m_magicUpgradeFlag = flag; }
    bool getMagicUpgradeFlag() const { return m_magicUpgradeFlag; }

    // Appends a sale entry; the list retains it and owns the creator's reference too, which
    // clearSaleItems drops: a created entry is handed over, not released by its creator.
    void addSaleItem(sClient::SaleItemData* entry);
    engine::CCArray* getSaleItems() { return m_saleItems; }
    void clearSaleItems();
    void setSaleRefreshTime(int64_t seconds) { m_saleRefreshTime = seconds; }
    int64_t getSaleRefreshTime() const { return m_saleRefreshTime; }

    // Tests only: every table empty, no sale entry and the flags and counters at their start
    // values, as the first call of a process gives it.  Records handed out before are released
    // with their tables.
    void resetForTesting();

private:
    ItemManager();
    engine::CCArray* magicExpList(const std::string& quality);

    engine::CCDictionary* m_equips = nullptr;
    engine::CCDictionary* m_magics = nullptr;
    engine::CCDictionary* m_items = nullptr;
    engine::CCDictionary* m_skills = nullptr;
    engine::CCArray* m_expSS = nullptr;
    engine::CCArray* m_expJ = nullptr;
    engine::CCArray* m_expY = nullptr;
    engine::CCArray* m_expB = nullptr;
    engine::CCArray* m_expD = nullptr;
    engine::CCArray* m_expS = nullptr;
    engine::CCArray* m_strengthenMultiple = nullptr;
    engine::CCArray* m_strengthenTotal = nullptr;
    engine::CCArray* m_saleItems = nullptr;
    int m_magicMaxLevel = 0;
    bool m_magicUpgradeFlag = false;
    int64_t m_saleRefreshTime = 0;
};
