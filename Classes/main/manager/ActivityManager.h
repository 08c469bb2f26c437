#pragma once
// The event tables: the fate items ("XLuck.csv", by id) and the recharge awards ("DRward.csv",
// by reward); beside them the event state the activity replies write and the event screens
// read: the VIP shop list, the fate draw and the treasure bowl.
//
// Lookups answer borrowed records or null.
//
// Other names callers use for these members:
//   getJubaopenLevel, setJubaopenLevel          -> getTreasureBowlLevel, setTreasureBowlLevel
//   getJubaopenCost, setJubaopenCost            -> getTreasureBowlCoin, setTreasureBowlCoin
//   getJubaopenSeconds, setJubaopenSeconds      -> getTreasureBowlRemainingSeconds, set...
//   getJubaopenMaxLevel, setJubaopenMaxLevel    -> getTreasureBowlMaxLevel, setTreasureBowlMaxLevel
//   getJubaopenWin, setJubaopenWin              -> getTreasureBowlAwardDollar, set...
#include <cstdint>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCObject.h"

class ConfigHelper;
namespace engine {
class CCArray;
class CCDictionary;
}  // namespace engine

// A row of "XLuck.csv" (key "id").
#define FATEITEMDATA_FIELDS(X)     \
    X(std::string, id, "0")        \
    X(std::string, fateType, "0")  \
    X(std::string, name, "0")      \
    X(std::string, describe1, "0") \
    X(std::string, describe2, "0") \
    X(std::string, itemID, "0")    \
    X(std::string, itemCount, "1")

// A row of "DRward.csv" (key "reward"); awardStr is an award list.
#define RECHARGEAWARDDATA_FIELDS(X) X(std::string, reward, "") X(std::string, awardStr, "")

RECORD_ROW_CLASS(FateItemData, FATEITEMDATA_FIELDS)

RECORD_ROW_CLASS(RechargeAwardData, RECHARGEAWARDDATA_FIELDS)

class ActivityManager : public Singleton<ActivityManager> {
public:
    // Called once at start-up, in this order.  A file that cannot be opened leaves its
    // dictionary empty (one log line).  A later row with the same key replaces the earlier.
    void loadXLuck(ConfigHelper* helper);
    void loadDRward(ConfigHelper* helper);

    // The recharge award row of index 0 to 3 (rewards "2026", "2029", "2032", "4178"); null for
    // any other index or a missing row.
    RechargeAwardData* getDRwardAwardStr(int index);
    // The fate item row of an id, or null.
    FateItemData* getFateItemData(const std::string& id);
    // The list itself, empty until the VIP shop replies fill it.
    engine::CCArray* getVIPShopItemList() { return m_vipShopItems; }
    // The tables themselves.
    engine::CCDictionary* getFateItemDic() { return m_fateItems; }
    engine::CCDictionary* getRechargeAwardDic() { return m_rechargeAwards; }

    // The setters store the value unchanged.
    virtual const std::string& getFateId() { return m_fateId; }
    virtual void setFateId(const std::string& id) { m_fateId = id; }
    virtual bool isFeeFateUsed() { return m_feeFateUsed; }
    virtual void setFeeFateUsed(bool used) { m_feeFateUsed = used; }
    virtual int getTreasureBowlLevel() { return m_treasureBowlLevel; }
    virtual void setTreasureBowlLevel(int level) { m_treasureBowlLevel = level; }
    virtual int getTreasureBowlCoin() { return m_treasureBowlCoin; }
    virtual void setTreasureBowlCoin(int coin) { m_treasureBowlCoin = coin; }
    virtual int64_t getTreasureBowlRemainingSeconds() { return m_treasureBowlRemainingSeconds; }
    virtual void setTreasureBowlRemainingSeconds(int64_t seconds) {
        m_treasureBowlRemainingSeconds = seconds;
    }
    virtual int getTreasureBowlMaxLevel() { return m_treasureBowlMaxLevel; }
    virtual void setTreasureBowlMaxLevel(int level) { m_treasureBowlMaxLevel = level; }
    virtual int getTreasureBowlAwardDollar() { return m_treasureBowlAwardDollar; }
    virtual void setTreasureBowlAwardDollar(int dollar) { m_treasureBowlAwardDollar = dollar; }

    int getJubaopenLevel() { return getTreasureBowlLevel(); }
    void setJubaopenLevel(int level) { setTreasureBowlLevel(level); }
    int getJubaopenCost() { return getTreasureBowlCoin(); }
    void setJubaopenCost(int coin) { setTreasureBowlCoin(coin); }
    int64_t getJubaopenSeconds() { return getTreasureBowlRemainingSeconds(); }
    void setJubaopenSeconds(int64_t seconds) { setTreasureBowlRemainingSeconds(seconds); }
    int getJubaopenMaxLevel() { return getTreasureBowlMaxLevel(); }
    void setJubaopenMaxLevel(int level) { setTreasureBowlMaxLevel(level); }
    int getJubaopenWin() { return getTreasureBowlAwardDollar(); }
    void setJubaopenWin(int dollar) { setTreasureBowlAwardDollar(dollar); }

    // Tests only: the tables and the VIP shop list made again, empty, and the event state at
    // its start values, as the first call of a process gives it.  Rows handed out before are
    // released with their tables.
    void resetForTesting();

protected:
    friend class Singleton<ActivityManager>;
    // Creates the VIP shop list and both dictionaries, kept for the run.
    ActivityManager();

private:
    std::string m_fateId = "1";
    bool m_feeFateUsed = true;
    // Until the first treasure bowl status arrives the bowl reads level 0 and no coin.
    int m_treasureBowlLevel = 0;
    int m_treasureBowlCoin = 0;
    int64_t m_treasureBowlRemainingSeconds = 0;
    int m_treasureBowlMaxLevel = 7;
    int m_treasureBowlAwardDollar = 0;
    engine::CCArray* m_vipShopItems = nullptr;
    engine::CCDictionary* m_fateItems = nullptr;
    engine::CCDictionary* m_rechargeAwards = nullptr;
};
