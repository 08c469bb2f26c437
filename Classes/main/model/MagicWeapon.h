/*
 * Defines records whose fields are written once, as X(type, name, initial value) lists, and turned
 * into members by RECORD_DECLARE_FIELD in each class body. MagicWeapon derives from WuGong, so one
 * owned weapon carries its template's fields beside its own id, level and part. Mifa stands apart
 * and shares only the CCObject base. That base lets all three sit in a CCArray, from which a
 * reader gets the class back by dynamic_cast.
 */
#pragma once
// Magic weapons and skills: WuGong, the template (a row of "XMagic.csv"); MagicWeapon, an
// owned weapon with the values the server sends for it; Mifa, a skill template (a row of
// "XSkill.csv").  Numbers are decimal text.
#include <string>

#include "Classes/main/model/RecordMixins.h"
#include "engine/base/CCObject.h"

// mainAttrType: which attribute mainAttrValue holds, 1 attack, 2 defense, 3 magic, 4 hp, 0 none.
#define WUGONG_FIELDS(X)                           \
    X(std::string, typeID, "")                     \
    X(std::string, code, "")                       \
    X(std::string, name, "")                       \
    X(std::string, description, "")                \
    X(std::string, basePower, "")                  \
    X(std::string, baseAttack, "")                 \
    X(std::string, baseDefense, "")                \
    X(std::string, baseHp, "")                     \
    X(std::string, baseMagic, "")                  \
    X(std::string, category, "")                   \
    X(std::string, affectScope, "")                \
    X(std::string, increment, "")                  \
    X(std::string, attackGrowth, "")               \
    X(std::string, defenseGrowth, "")              \
    X(std::string, hpGrowth, "")                   \
    X(std::string, magicGrowth, "")                \
    X(std::string, baseMagicPower, "")             \
    X(std::string, magicPowerIncrement, "")        \
    X(std::string, magicPowerType, "")             \
    X(std::string, performType, "")                \
    X(std::string, mainAttrValue, "")              \
    X(int, mainAttrType, 0)                        \
    X(std::string, canDessemble, "")               \
    X(bool, satisfied, false)                      \
    X(std::string, baseBattlePower, "")            \
    X(std::string, baseBattlePowerGrowth, "")

// buffType and buffValue: the weapon's own main attribute (1 attack, 2 defense, 3 magic, 4 hp).
#define MAGICWEAPON_FIELDS(X)                      \
    X(std::string, id, "")                         \
    X(std::string, level, "")                      \
    X(std::string, equippart, "")                  \
    X(std::string, exp, "")                        \
    X(std::string, nextlevelexp, "")               \
    X(int, buffType, 0)                            \
    X(std::string, buffValue, "")                  \
    X(std::string, power, "")                      \
    X(std::string, magicpower, "")

// The list macros stay defined after the classes, so a file that includes this header can expand
// them with an X of its own. A new field needs one line in its list and no change in the class
// body.
#define MIFA_FIELDS(X)                             \
    X(std::string, id, "")                         \
    X(std::string, code, "")                       \
    X(std::string, name, "")                       \
    X(std::string, description, "")                \
    X(std::string, addPower, "")                   \
    X(std::string, code1, "")

// The quality text comes from the QualityAble base and not from the list, so code that knows only
// QualityAble can compare it.
class WuGong : public engine::CCObject, public QualityAble, public IllustrationData {
public:
    WuGong() = default;
    ~WuGong() override = default;

    WUGONG_FIELDS(RECORD_DECLARE_FIELD)
};

// The owner id, equiptorid, comes from EquipeAble and is "0" while nobody wears the weapon. The
// level is in this class's own list, so an order by level needs a MagicWeapon; a WuGong has none.
class MagicWeapon : public WuGong, public EquipeAble, public SelectObjectData {
public:
    MagicWeapon() = default;
    ~MagicWeapon() override = default;

    MAGICWEAPON_FIELDS(RECORD_DECLARE_FIELD)
};

class Mifa : public engine::CCObject {
public:
    Mifa() = default;
    ~Mifa() override = default;

    MIFA_FIELDS(RECORD_DECLARE_FIELD)
};
