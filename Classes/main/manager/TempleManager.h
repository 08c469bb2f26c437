#pragma once
// The temple tables, the temple task table "XLevelTemple.csv" (keyed by "id") and the temple
// level table "XTempleExp.csv" (keyed by "level"), with the temple state several temple
// screens share: the current task id and the ghost state of the last ghost-status reply (the
// outcomes of the ghosts sent, the ghosts in the player's temple, the friends a ghost may be
// sent to).  Lookups answer borrowed records; ids and levels are decimal text.
//
// Other names callers use for these members:
//   ghostsInTempleCount -> ghostsInMyTempleCount
#include <string>

#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/RecordFields.h"
#include "Classes/main/model/TempleRecords.h"
#include "engine/base/CCObject.h"

class ConfigHelper;
namespace engine {
class CCArray;
class CCDictionary;
}  // namespace engine

// A row of "XLevelTemple.csv": one temple task with its mini-game parameters and base rewards.
#define TEMPLETASKDATA_FIELDS(X)                   \
    X(std::string, id, "")                         \
    X(std::string, taskType, "")                   \
    X(std::string, name, "")                       \
    X(std::string, code, "")                       \
    X(std::string, request, "")                    \
    X(std::string, response1, "")                  \
    X(std::string, response2, "")                  \
    X(std::string, enemyTypeId, "")                \
    X(std::string, cutType, "")                    \
    X(std::string, shakeType, "")                  \
    X(std::string, specialTargetId, "")            \
    X(std::string, baseBelieverIncrease, "")       \
    X(std::string, baseMeritIncrease, "")

// A row of "XTempleExp.csv": one temple level; rewardStr is an award string.
#define TEMPLELEVELDATA_FIELDS(X)                  \
    X(std::string, level, "")                      \
    X(std::string, name, "")                       \
    X(std::string, code, "")                       \
    X(std::string, believerRequirement, "")        \
    X(std::string, backgroundPeople, "")           \
    X(std::string, rewardStr, "")

class TempleTaskData : public engine::CCObject {
public:
    TempleTaskData() = default;
    ~TempleTaskData() override = default;

    TEMPLETASKDATA_FIELDS(RECORD_DECLARE_FIELD)
};

class TempleLevelData : public engine::CCObject {
public:
    TempleLevelData() = default;
    ~TempleLevelData() override = default;

    TEMPLELEVELDATA_FIELDS(RECORD_DECLARE_FIELD)
};

class TempleManager {
public:
    // Created on the first call with every member zero or empty; never freed.
    static TempleManager* getInstance();

    // Loaders, called once at start-up, tasks first.  The task loader also sets
    // ghostsInMyTempleCount to 0 and logs the number of tasks.  A file that cannot be opened
    // leaves its table empty (one log line).
    void loadTempleTasks(ConfigHelper* helper);
    void loadTempleLevels(ConfigHelper* helper);

    TempleTaskData* getTempleTaskData(const std::string& id);
    // The row of the level; a level above 36 (its leading digits as atoi reads them) reads
    // row "36".  Null for a level the table lacks.
    TempleLevelData* getTempleLevelData(const std::string& level);

    void setCurrentTaskId(const std::string& id) { currentTaskId = id; }
    std::string getCurrentTaskId() const { return currentTaskId; }

    // Zeroes ghostsInMyTempleCount, empties the sent ghosts and the ghosts in the player's
    // temple (absent lists stay absent) and clears every friend's haunted flag (the friends
    // stay).
    void clearGhostLists();

    engine::CCArray* getFriendArenaList() { return friendArenas; }
    void addFriendArena(FriendArena* entry);
    void clearFriendArenas();
    // Sets haunted on every friend whose id equals `id`.
    void markFriendArena(const std::string& id);
    // The first friend whose id equals `id`, or null.
    FriendArena* findFriendArena(const std::string& id);

    void addGhostInMyTemple(TempleGhostInMy* ghost);
    engine::CCArray* getGhostsInMyTemple() { return ghostsInMyTemple; }
    void addSentGhost(TempleGoastResult* result);
    engine::CCArray* getSentGhosts() { return sentGhosts; }

    // The sent ghosts whose success is 1, 0 or 2; each first creates the (empty) list when
    // there is none.
    int countSentGhostsState1();
    int countSentGhostsState0();
    int countSentGhostsState2();
    // 200 for each successful ghost and 100 for each unsuccessful one; escaped ghosts add
    // nothing.
    int getSentGhostScore();

    // Tests only: every table and list released and every member back to zero or empty, as
    // the first call of a process gives it.
    void resetForTesting();

    engine::CCDictionary* templeTasks = nullptr;
    engine::CCDictionary* templeLevels = nullptr;
    std::string currentTaskId;
    engine::CCArray* sentGhosts = nullptr;
    engine::CCArray* ghostsInMyTemple = nullptr;
    engine::CCArray* friendArenas = nullptr;
    // How many ghosts of ghostsInMyTemple are still to be shown; the temple screen decrements
    // it as it shows them, last first.
    int ghostsInMyTempleCount = 0;
    // The number of ghosts the player sent, as the send-ghost reply reports it; clearing the
    // ghost lists leaves it.
    int sentGhostCount = 0;

private:
    TempleManager() = default;
    int countSentGhosts(int state);
};
