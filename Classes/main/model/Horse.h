#pragma once
// Mounts: HorseData, the template (a row of "XHorse.csv", also a display copy of one), and
// HorseOne, an owned mount with the values the server sends for it.  Numbers are decimal text.
#include <array>
#include <string>

#include "Classes/main/model/RecordMixins.h"
#include "engine/base/CCObject.h"

// The genius type ids of a mount's five slots; "-1" for an empty slot.  Writers refuse an
// index outside the array; callers take the bound from its size.
using GeniusIds = std::array<std::string, 5>;
inline const GeniusIds kNoGeniusIds = {"-1", "-1", "-1", "-1", "-1"};

#define HORSEDATA_FIELDS(X)                        \
    X(std::string, typeID, "")                     \
    X(std::string, code, "")                       \
    X(std::string, name, "")                       \
    X(std::string, description, "")                \
    X(std::string, baseAttack, "")                 \
    X(std::string, baseDefense, "")                \
    X(std::string, baseHp, "")                     \
    X(std::string, baseMagic, "")                  \
    X(std::string, attackGrowth, "")               \
    X(std::string, defenseGrowth, "")              \
    X(std::string, hpGrowth, "")                   \
    X(std::string, magicGrowth, "")                \
    X(std::string, geniusTypeId, "")               \
    X(std::string, geniusMaxNumber, "")            \
    X(GeniusIds, geniusids, kNoGeniusIds)          \
    X(std::string, freeAwardId, "")

#define HORSEONE_FIELDS(X)                         \
    X(std::string, id, "")                         \
    X(std::string, level, "")                      \
    X(std::string, attack, "")                     \
    X(std::string, defense, "")                    \
    X(std::string, hp, "")                         \
    X(std::string, magic, "")                      \
    X(bool, satisfied, false)

class HorseData : public engine::CCObject, public QualityAble, public IllustrationData {
public:
    // gallaryIndex starts at "0" here.
    HorseData() { gallaryIndex = "0"; }
    ~HorseData() override = default;

    // Sets slot `index` (0 to 4); false, with nothing changed, for any other index.
    bool setGeniusId(int index, const std::string& value);

    HORSEDATA_FIELDS(RECORD_DECLARE_FIELD)
};

class HorseOne : public HorseData, public EquipeAble, public SelectObjectData {
public:
    HorseOne() = default;
    ~HorseOne() override = default;

    HORSEONE_FIELDS(RECORD_DECLARE_FIELD)
};
