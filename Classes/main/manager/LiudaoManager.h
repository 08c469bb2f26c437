#pragma once
// The six-paths stage table "XLevelSix.csv" (one Liudao row per stage, keyed by its id text)
// and, beside it, the player's six-paths state as the server last reported it.  The six-paths
// handlers assign the state members directly; the six-paths screens read them.
//
// Other names callers use for these members.  There is no status block (getStatus): each
// figure is the public member of the same name in lower case (levelId -> levelid,
// allStars -> allstars, historyStars -> historystars ...), and the less obvious ones:
//   rank -> yesterdayrank;  buffCostThree, buffCostFifteen, buffCostThirty -> three, fifteen, thirty
//   levelsToFive, levelsToThree -> levelsLeftInFive, levelsLeftInThree
//   lastStars -> stars;  lastFirstWin -> isfirstwin;  awardCoin -> coin;  awardMerit -> gainedMerit
//   buffChoicePending -> choosebuff;  getStatus as the greatest group text -> getMaxGroupId
#include <array>
#include <string>

#include "Classes/main/model/Character.h"
#include "Classes/main/model/RecordFields.h"

class ConfigHelper;
namespace engine {
class CCArray;
class CCDictionary;
class CCObject;
}  // namespace engine

// The columns of a stage row after "id" (which fills typeID), each filling the field of its
// name.  levelIndex is the stage's position from 1; awardStr is an award string.
#define LIUDAO_FIELDS(X)                           \
    X(std::string, groupID, "")                    \
    X(std::string, firstWinItemDisplayCode, "")    \
    X(std::string, groupName, "")                  \
    X(std::string, stance1, "")                    \
    X(std::string, npcCount, "")                   \
    X(std::string, levelIndex, "")                 \
    X(std::string, baseMerit, "")                  \
    X(std::string, baseCoin, "")                   \
    X(std::string, awardStr, "")

class Liudao : public Info {
public:
    Liudao() = default;
    ~Liudao() override = default;

    LIUDAO_FIELDS(RECORD_DECLARE_FIELD)
};

class LiudaoManager {
public:
    // Created on the first call with every member zero or empty; never freed.
    static LiudaoManager* getInstance();
    virtual ~LiudaoManager() = default;

    // Reads "XLevelSix.csv" once at start-up and notes the greatest "groupID" text ("0"
    // without rows).  A file that cannot be opened leaves the table empty (one log line).
    void loadLevelSix(ConfigHelper* helper);

    // The row whose id text is what "%d" prints for `id`; null when absent.
    Liudao* getLevel(int id);
    // The row of the id text as given.
    Liudao* getLevel(const std::string& id);
    // The rows of ids n, n + 1 and n + 2 that exist, in that order: a new autoreleased array,
    // never null.
    engine::CCArray* getLevelsFrom(int n);
    // Every row by its id text; null before loading.
    engine::CCDictionary* getLevels() { return m_levels; }

    // The six-paths ranking list (an array of LiudaoArena); held with one reference.
    virtual engine::CCObject* getCurrentData() { return m_currentData; }
    virtual void setCurrentData(engine::CCObject* data);
    // The greatest "groupID" of the table by text order («9» above «10»): the screens compare
    // the current stage's group with it to know the last group.
    virtual const std::string& getMaxGroupId() { return m_maxGroupId; }

    // Sets levelIndex and the stages left in the current block of five and group of three,
    // the current one included: 5 - ((levelIndex - 1) mod 5) and 3 - ((levelIndex - 1) mod 3).
    void setLevelIndex(int index);

    // Tests only: the table and the ranking list released and every figure back to zero or
    // empty, as the first call of a process gives it.  Rows handed out before are released
    // with the table.
    void resetForTesting();

    // The state of the last six-paths replies.
    int levelid = 0;
    int allstars = 0;
    int remainingstars = 0;
    int buffattack = 0;
    int buffdefense = 0;
    int buffhp = 0;
    int buffmagic = 0;
    int revivetime = 0;
    int yesterdaystars = 0;
    int yesterdayrank = 0;
    int inheritedbuff = 0;
    int yesterdaysceneid = 0;
    int yesterdaylevelid = 0;
    int three = 0;
    int fifteen = 0;
    int thirty = 0;
    // One slot per stage of the current group of three; a status with more entries writes
    // only these three.
    std::array<int, 3> historystars{};
    std::array<bool, 3> firstwinawardtaken{};
    int levelIndex = 0;
    int levelsLeftInFive = 0;
    int levelsLeftInThree = 0;
    int merit = 0;
    int stars = 0;
    bool isfirstwin = false;
    int starsforaward = 0;
    int coin = 0;
    int gainedMerit = 0;
    bool choosebuff = false;

private:
    LiudaoManager() = default;

    engine::CCObject* m_currentData = nullptr;
    std::string m_maxGroupId;
    engine::CCDictionary* m_levels = nullptr;
};
