#pragma once
// The quest tables: the scenes ("XScene.csv") with their stages ("XLevel.csv"), the battle
// talks of each stage ("XLevelTalk.csv"), the sign-in rewards ("XRewardLogin.csv"), the
// companion collection rewards ("XRewardRelation.csv") and two price lists ("XSpiritPrice.csv",
// "XLevelReset.csv"); beside them the player's stage progress the quest screens share: the
// sweep cool-down, the bought stage resets and whether the stage records must be asked for
// again.
//
// Lookups answer borrowed records or null.  Ids are decimal text unless an int is named.
//
// Other names callers use for these members:
//   getBoughtAttackTimes                       -> getBoughtResetTimes
//   getSweepCoolDownStart                      -> getSweepSetTime
//   isLevelRecordsDirty, setLevelRecordsDirty  -> isNeedRefresh, setNeedRefresh
//   TaskScene::peachEaten                      -> the field TaskScene::peacheaten
#include <cstdint>
#include <ctime>
#include <string>

#include "Classes/main/manager/TaskRows.h"

class ConfigHelper;
namespace engine {
class CCArray;
class CCDictionary;
class CCString;
}  // namespace engine

class TaskManager {
public:
    // Created on the first call, with no table; never freed.
    static TaskManager* getInstance();
    virtual ~TaskManager() = default;

    // Reads the seven files at start-up: loadSpiritPrice, loadLevelTalk, initTasks (scenes,
    // then stages), loadRewardLogin, loadRewardRelation, loadLevelReset.
    void loadTables(ConfigHelper* helper);
    // Each loader does nothing when its table exists already, so a second load reads nothing.
    // A file that cannot be opened leaves its table empty (one log line).
    void loadSpiritPrice(ConfigHelper* helper);
    // The talks of a stage are the consecutive rows of its levelId, stored under its integer
    // value: a stage whose rows come again later keeps only the later run.
    void loadLevelTalk(ConfigHelper* helper);
    // The scenes, then the stages: a stage whose groupID names no scene is dropped; the first
    // stage row gives the first level id even when dropped.
    void initTasks(ConfigHelper* helper);
    void loadRewardLogin(ConfigHelper* helper);
    void loadRewardRelation(ConfigHelper* helper);
    void loadLevelReset(ConfigHelper* helper);

    // The price after n purchases: row n, the last row when n is past it, a new autoreleased
    // "0" when the table has no row.
    engine::CCString* getSpiritPrice(unsigned int n);
    engine::CCString* getLevelResetPrice(unsigned int n);

    TaskScene* getTaskScene(int id);
    TaskScene* getSceneByKey(const std::string& key);
    TaskLevel* getTaskLevel(int id);
    TaskLevel* getTaskLevelByKey(const std::string& key);
    // The number of scenes whose id is at most 100: the quest map lists scenes 1 to it.
    int getSceneCountUpTo100();
    // The number of scene ids whose integer value is above 100.
    int countScenesAbove100();
    // The talk rows of a stage in file order, or null.
    engine::CCArray* getLevelTalks(int levelId);

    // The tables themselves (null before their loader ran).
    engine::CCDictionary* getSceneDic() const { return m_sceneDic; }
    engine::CCDictionary* getTalkDic() const { return m_talkDic; }
    engine::CCArray* getSpiritPriceList() const { return m_spiritPriceList; }
    engine::CCArray* getLevelResetPriceList() const { return m_levelResetPriceList; }

    virtual int64_t getSweepCoolDown() { return m_sweepCoolDown; }
    // Stores the seconds unchanged and the game clock's time as their start.
    virtual void setSweepCoolDown(int64_t seconds);
    virtual int64_t getSweepSetTime() { return m_sweepSetTime; }
    virtual void setSweepSetTime(int64_t time) { m_sweepSetTime = time; }
    virtual bool isNeedRefresh() { return m_needRefresh; }
    virtual void setNeedRefresh(bool value) { m_needRefresh = value; }
    virtual int getBoughtResetTimes() { return m_boughtResetTimes; }
    virtual void setBoughtResetTimes(int times) { m_boughtResetTimes = times; }
    virtual int getFirstLevelId() { return m_firstLevelId; }
    virtual engine::CCDictionary* getTaskDic() { return m_taskDic; }
    virtual engine::CCArray* getSignList() { return m_signList; }
    virtual engine::CCArray* getTianyuanList() { return m_tianyuanList; }

    // ---- Run state ----

    // Every stage back to no stars and no attacks today, every scene that owns a stage back
    // to its peach not eaten (a new set of records follows), no sweep cool-down, and the
    // records marked for reloading.
    void resetLevelRecords();
    // The collection reward row of that id, or null.
    TianyuanCollectData* findTianyuanCollect(const std::string& id);
    // Whether `a` goes before `b`: untaken awards first, then takeable ones, then more owned
    // companions.  Rows equal under all three may end in either order.
    static bool compareTianyuan(engine::CCObject* a, engine::CCObject* b);
    // Sorts the collection reward rows with compareTianyuan; nothing without rows.
    void sortTianyuanList();

    // Tests only: no table and the run state at its start values, as the first call of a
    // process gives it (the loaders then read their files again).  Rows handed out before are
    // released with their tables.
    void resetForTesting();

    int getBoughtAttackTimes() { return getBoughtResetTimes(); }
    int64_t getSweepCoolDownStart() { return getSweepSetTime(); }
    bool isLevelRecordsDirty() { return isNeedRefresh(); }
    void setLevelRecordsDirty(bool value) { setNeedRefresh(value); }

protected:
    TaskManager() = default;

    int64_t m_sweepCoolDown = 0;
    int64_t m_sweepSetTime = 0;
    bool m_needRefresh = true;
    int m_boughtResetTimes = 0;
    int m_firstLevelId = 0;
    engine::CCDictionary* m_taskDic = nullptr;
    engine::CCArray* m_signList = nullptr;
    engine::CCArray* m_tianyuanList = nullptr;
    engine::CCDictionary* m_sceneDic = nullptr;
    engine::CCArray* m_spiritPriceList = nullptr;
    engine::CCArray* m_levelResetPriceList = nullptr;
    engine::CCDictionary* m_talkDic = nullptr;

private:
    void loadPrices(ConfigHelper* helper, const char* fileName, const char* column, engine::CCArray*& list);
    static engine::CCString* priceAt(engine::CCArray* list, unsigned int n);
};
