#pragma once
// The sect tables, the title table "SectTitle.csv" and the map table "SectMap.csv" (both keyed
// by "ID"), with the temple-map data the server sends about other players: the temples of
// the map last listed, the sect job holders, the sect attack reports and the report the
// player strikes back at.  The three lists own their entries; lookups answer borrowed records.
//
// Other names callers use for these members: none.
#include <string>

#include "Classes/Singleton.h"
#include "Classes/main/model/RecordFields.h"
#include "Classes/main/model/TempleRecords.h"
#include "engine/base/CCObject.h"

class ConfigHelper;
namespace engine {
class CCArray;
class CCDictionary;
}  // namespace engine

// A row of "SectMap.csv": ID, name (column "Name"), IsBase and SectType; templeCount is no
// column: the temple-map replies set it to the number of temples on the map.
#define SECTARIANMAPDATA_FIELDS(X)                 \
    X(std::string, ID, "0")                        \
    X(std::string, name, "0")                      \
    X(std::string, IsBase, "0")                    \
    X(std::string, SectType, "0")                  \
    X(std::string, templeCount, "99")

// A row of "SectTitle.csv": one sect title, each field filled from the column of its name.
#define SECTTITLE_FIELDS(X)                        \
    X(std::string, ID, "")                         \
    X(std::string, Lv, "")                         \
    X(std::string, Name, "")                       \
    X(std::string, NeedCredit, "")                 \
    X(std::string, Attack, "")                     \
    X(std::string, Defense, "")                    \
    X(std::string, Hp, "")                         \
    X(std::string, Magic, "")                      \
    X(std::string, DailyMerit, "")                 \
    X(std::string, DailyCoin, "")                  \
    X(std::string, DailyFeat, "")

class SectarianMapData : public engine::CCObject {
public:
    SectarianMapData() = default;
    ~SectarianMapData() override = default;

    SECTARIANMAPDATA_FIELDS(RECORD_DECLARE_FIELD)
};

class secttitle : public engine::CCObject {
public:
    secttitle() = default;
    ~secttitle() override = default;

    SECTTITLE_FIELDS(RECORD_DECLARE_FIELD)
};

class SectarianManager : public Singleton<SectarianManager> {
public:
    virtual ~SectarianManager() = default;

    virtual engine::CCArray* getSectJobs() { return sectJobs; }
    virtual int getSectValue() { return sectValue; }
    virtual void setSectValue(int value) { sectValue = value; }

    // Loaders, called once at start-up, titles first.  A file that cannot be opened leaves
    // its table empty (one log line).
    void loadSectMap(ConfigHelper* helper);
    void loadSectTitle(ConfigHelper* helper);

    // The map row of the ID text; null when absent.
    SectarianMapData* getSectMapData(const std::string& id);

    // The add operations take over the caller's reference to a new record (the caller does
    // not release it); null is ignored.  Clearing destroys the entries.
    void clearMapTemples();
    void addMapTemple(TempleOneInfoData* temple);
    // The first entry whose id equals `id` (whole text), or null.
    TempleOneInfoData* findMapTemple(const std::string& id);
    void clearSectJobs();
    void addSectJob(TempleOneInfoData* job);
    void clearAttackReports();
    void addAttackReport(AttackReportData* report);
    // The first report whose id equals `id` (whole text), or null.
    AttackReportData* findAttackReport(const std::string& id);
    void setStrikebackTarget(const std::string& id) { strikebackTarget = id; }

    // Tests only: the tables and lists made again as the first call of a process makes them
    // (the title table absent), and the values at their start.  Entries handed out before are
    // released with their tables.
    void resetForTesting();

    engine::CCDictionary* sectTitles = nullptr;
    engine::CCArray* attackReports = nullptr;
    engine::CCArray* sectJobs = nullptr;
    engine::CCArray* mapTemples = nullptr;
    int sectValue = 0;
    engine::CCDictionary* sectMaps = nullptr;
    std::string strikebackTarget = "0";

private:
    friend class Singleton<SectarianManager>;
    // The three lists and the map table exist from the start; the title table comes with its
    // first load.
    SectarianManager();
};
