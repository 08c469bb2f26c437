#pragma once
// The rows of the companion growth and reward tables, and the recharge offers the server
// sends: plain records whose fields are public.  Numbers are decimal text, except the few
// flags and counters that the client sets.
#include <string>

#include "Classes/main/model/Character.h"
#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCObject.h"

// A row of "XPlayer.csv", the player level table (key "id").
#define XPLAYERDATA_FIELDS(X) X(std::string, id, "0") X(std::string, upgradeNeed, "0") X(std::string, rewardStr, "")

// A row of "XRewardLevel.csv"; index is the row's position in the file, from 0.
#define VIPAWARDV_FIELDS(X)                        \
    X(std::string, level, "")                      \
    X(std::string, npcId, "")                      \
    X(std::string, vipExp, "")                     \
    X(std::string, vipExpTitle, "")                \
    X(int, index, 0)                               \
    X(bool, taken, false)                          \
    X(std::string, discipleSynopsis, "")

// A row of "XNpcStrengthen.csv": the bonus of one quality at one strengthen level.
#define STRENGTHENDATA_FIELDS(X)                   \
    X(std::string, quality, "")                    \
    X(std::string, diyerLv, "")                    \
    X(std::string, attackAdd, "")                  \
    X(std::string, defendAdd, "")                  \
    X(std::string, hpAdd, "")                      \
    X(std::string, mpAdd, "")

// A row of "XNpcEvolution.csv": the cost and bonuses of one transformation level.
// Its value fields are the transformation part of a companion.
#define HUASHENDATA_FIELDS(X) X(std::string, id, "0") HUASHENABLE_FIELDS(X)

// A row of "XEvolution.csv": the recipe of a combined companion.
#define COMBINEBUDDADATA_FIELDS(X)                 \
    X(std::string, id, "0")                        \
    X(std::string, targetId, "0")                  \
    X(std::string, requirement1, "0")              \
    X(std::string, requirement2, "0")              \
    X(std::string, requirement3, "0")              \
    X(std::string, requirement4, "0")              \
    X(std::string, requirement5, "0")              \
    X(std::string, requirement6, "0")              \
    X(std::string, requirement7, "0")              \
    X(std::string, requirement8, "0")              \
    X(std::string, drugCount, "0")                 \
    X(std::string, prerequisite, "0")              \
    X(std::string, openLevel, "0")                 \
    X(std::string, vipRequirement, "0")

// A row of "XVip.csv" (key "level").
#define VIPDATA_FIELDS(X)                          \
    X(std::string, id, "")                         \
    X(std::string, level, "")                      \
    X(std::string, exp, "")                        \
    X(std::string, buyStaminaLimit, "")            \
    X(std::string, trainHorseLimit, "")            \
    X(std::string, description, "")                \
    X(std::string, vipAwardID, "")                 \
    X(std::string, dailyArenaPoint, "")

// A row of "XRewardCollection.csv" with its status; index is id - 1.
#define COLLECTHEROAWARD_FIELDS(X)                 \
    X(std::string, id, "1")                        \
    X(std::string, description, "")                \
    X(std::string, awardString, "")                \
    X(std::string, collectionType, "1")            \
    X(std::string, progress, "")                   \
    X(std::string, requirement, "")                \
    X(bool, taken, false)                          \
    X(int, index, 0)

// One recharge offer of the goods list reply; index is its position in the reply.
#define RECHARGEDATA_FIELDS(X)                     \
    X(std::string, id, "")                         \
    X(int, price, 0)                               \
    X(int, dollar, 0)                              \
    X(int, vipexp, 0)                              \
    X(bool, firsttopup, false)                     \
    X(int, index, 0)

RECORD_ROW_CLASS(XPlayerData, XPLAYERDATA_FIELDS)
RECORD_ROW_CLASS(VipAwardV, VIPAWARDV_FIELDS)
RECORD_ROW_CLASS(StrengthenData, STRENGTHENDATA_FIELDS)
RECORD_ROW_CLASS(HuashenData, HUASHENDATA_FIELDS)
RECORD_ROW_CLASS(CombineBuddaData, COMBINEBUDDADATA_FIELDS)
RECORD_ROW_CLASS(VIPData, VIPDATA_FIELDS)
RECORD_ROW_CLASS(CollectHeroAward, COLLECTHEROAWARD_FIELDS)
RECORD_ROW_CLASS(RechargeData, RECHARGEDATA_FIELDS)
