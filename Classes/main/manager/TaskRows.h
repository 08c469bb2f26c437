#pragma once
// The rows of the quest tables: scenes ("XScene.csv") with their stages ("XLevel.csv"), the
// battle talks ("XLevelTalk.csv"), the sign-in rewards ("XRewardLogin.csv") and the companion
// collection rewards ("XRewardRelation.csv").  Plain records whose fields are public; numbers
// are decimal text except the flags and counters the client sets.
#include <array>
#include <string>

#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCObject.h"

namespace engine {
class CCArray;
}

// A row of "XScene.csv" (key "id").  peacheaten: the scene's peach reward has been taken; the
// stage record handlers set it, it is false after loading.
#define TASKSCENE_FIELDS(X)           \
    X(std::string, id, "")            \
    X(std::string, name, "")          \
    X(std::string, description, "")   \
    X(std::string, treasureLevel, "") \
    X(bool, peacheaten, false)        \
    X(std::string, type, "")          \
    X(std::string, awardStr, "")

// A row of "XLevel.csv" (key "id"; groupID names its scene).  star and attackCountToday come
// from the player's stage records, not from the file.
#define TASKLEVEL_FIELDS(X)                  \
    X(std::string, id, "")                   \
    X(std::string, name, "")                 \
    X(std::string, groupID, "")              \
    X(std::string, groupName, "")            \
    X(std::string, description, "")          \
    X(std::string, monsterNum, "")           \
    X(std::string, coinAward, "")            \
    X(std::string, expAward, "")             \
    X(std::string, staminaCost, "")          \
    X(std::string, dailyLimit, "")           \
    X(std::string, star, "")                 \
    X(std::string, attackCountToday, "")     \
    X(std::string, stance1, "")              \
    X(std::string, clearanceAwardString, "") \
    X(std::string, rareAwardString, "")      \
    X(std::string, difficulty, "")

// A row of "XLevelTalk.csv".  qianhou (column "k") is "2" for a line spoken after the battle;
// speakerSide (column "l") starts with "0" or "1", the side that speaks.
#define TALK_FIELDS(X)              \
    X(std::string, levelId, "")     \
    X(std::string, sequenceNum, "") \
    X(std::string, qianhou, "")     \
    X(std::string, speakerSide, "") \
    X(std::string, talkAbout, "")

// A row of "XRewardLogin.csv".
#define SIGNDATA_FIELDS(X) \
    X(std::string, id, "1") X(std::string, itemID, "40097") X(std::string, count, "100")

// The companion ids the server reports as owned for one collection reward, "0" for none.
using OwnedNpcIds = std::array<std::string, 8>;
inline OwnedNpcIds noOwnedNpcIds() { return {"0", "0", "0", "0", "0", "0", "0", "0"}; }

// A row of "XRewardRelation.csv" with its state from the server.  Npc1..Npc8 are the companion
// template ids the reward needs ("0" for no companion); needNpcCount counts those not "0".
#define TIANYUANCOLLECTDATA_FIELDS(X)            \
    X(std::string, id, "")                       \
    X(std::string, name, "0")                    \
    X(std::string, award1ID, "0")                \
    X(std::string, award2ID, "0")                \
    X(std::string, award1Type, "0")              \
    X(std::string, award2Type, "0")              \
    X(std::string, awardCount1, "0")             \
    X(std::string, Npc1, "0")                    \
    X(std::string, Npc2, "0")                    \
    X(std::string, Npc3, "0")                    \
    X(std::string, Npc4, "0")                    \
    X(std::string, Npc5, "0")                    \
    X(std::string, Npc6, "0")                    \
    X(std::string, Npc7, "0")                    \
    X(std::string, Npc8, "0")                    \
    X(bool, hasTakenAward, false)                \
    X(bool, canTakeAward, false)                 \
    X(OwnedNpcIds, ownedNpcIds, noOwnedNpcIds()) \
    X(int, needNpcCount, 0)                      \
    X(int, ownedNpcCount, 0)                     \
    X(std::string, awardCount2, "")

RECORD_ROW_CLASS(TaskLevel, TASKLEVEL_FIELDS)

class TaskScene : public engine::CCObject {
public:
    TaskScene() = default;
    ~TaskScene() override;

    // Appends a stage to the scene's list, which the first call creates; the list holds a
    // reference to each stage.
    void addLevel(TaskLevel* level);
    // The stages in the order they were added; null while the scene has none.
    engine::CCArray* getLevels() const { return m_levels; }

    TASKSCENE_FIELDS(RECORD_DECLARE_FIELD)

private:
    engine::CCArray* m_levels = nullptr;
};

RECORD_ROW_CLASS(Talk, TALK_FIELDS)
RECORD_ROW_CLASS(SignData, SIGNDATA_FIELDS)
class TianyuanCollectData : public engine::CCObject {
public:
    TianyuanCollectData() = default;
    ~TianyuanCollectData() override = default;
    TIANYUANCOLLECTDATA_FIELDS(RECORD_DECLARE_FIELD)

    // Whether `id` is one of the eight owned companion ids, compared whole and exactly: a
    // prefix of an entry, or an entry that is a prefix of it, is not a match.  The empty
    // places hold "0", so callers ask only about real companion ids.
    bool hasExistNpc(const std::string& id) const {
        for (const std::string& owned : ownedNpcIds) {
            if (owned == id) return true;
        }
        return false;
    }
};
