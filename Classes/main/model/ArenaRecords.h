#pragma once
// The records of other players met in the arena and among friends, and the arena rank reward
// rows.  Arena is the identity of another player; ArenaData is one row of the arena list (an
// opponent or the player's own row); LiudaoArena is one row of the level-run rank list;
// FriendArena is a friend, fan or enemy with the temple figures the ghost screens show;
// RewardRankData is a row of "XRewardRank.csv".  Numbers are decimal text.  Every record starts value-initialised: empty texts, false flags, zero counts.
//
// Other names callers use for these members:
//   FriendArena::id      (playerId)  FriendArena::haunted (state)
#include <string>
#include <vector>

#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCObject.h"

using TextList = std::vector<std::string>;

#define ARENA_FIELDS(X)                            \
    X(std::string, id, "")                         \
    X(std::string, name, "")                       \
    X(std::string, rank, "")                       \
    X(std::string, level, "")

// status: the opponent's status code, empty on the player's own row, which alone has isMe.
// real: a real player, whose line-up can be viewed.
#define ARENADATA_FIELDS(X)                        \
    X(std::string, status, "")                     \
    X(TextList, actorTypeIds, TextList())          \
    X(bool, isMe, false)                           \
    X(bool, real, false)                           \
    X(std::string, battlePower, "")                \
    X(bool, isLuck, false)                         \
    X(int, rankChange, 0)

// relationType: the relation kind of the player's friend list; haunted: the player has sent a
// ghost to this friend.
#define FRIENDARENA_FIELDS(X)                      \
    X(int, relationType, 0)                        \
    X(std::string, templelvel, "")                 \
    X(std::string, todayghost, "")                 \
    X(bool, haunted, false)

// levelId: the highest level-run stage the player reached (the server's 64-bit id, narrowed).
#define LIUDAOARENA_FIELDS(X)                      \
    X(int, levelId, 0)

#define REWARDRANKDATA_FIELDS(X)                   \
    X(std::string, id, "")                         \
    X(std::string, rankingNum, "")                 \
    X(std::string, rankingDepict, "")              \
    X(std::string, awardStr, "")

class Arena : public engine::CCObject {
public:
    Arena() = default;
    ~Arena() override = default;

    ARENA_FIELDS(RECORD_DECLARE_FIELD)
};

class ArenaData : public Arena {
public:
    ArenaData() = default;
    ~ArenaData() override = default;

    ARENADATA_FIELDS(RECORD_DECLARE_FIELD)
};

// One row of the level-run rank list.
class LiudaoArena : public Arena {
public:
    LiudaoArena() = default;
    ~LiudaoArena() override = default;

    LIUDAOARENA_FIELDS(RECORD_DECLARE_FIELD)
};

class FriendArena : public Arena {
public:
    FriendArena() = default;
    ~FriendArena() override = default;

    FRIENDARENA_FIELDS(RECORD_DECLARE_FIELD)
};

class RewardRankData : public engine::CCObject {
public:
    RewardRankData() = default;
    ~RewardRankData() override = default;

    REWARDRANKDATA_FIELDS(RECORD_DECLARE_FIELD)
};
