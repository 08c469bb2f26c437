#pragma once
// The battle as the client replays it: a tree of plain records built once from the server's
// resolved battle and read-only afterwards (the battle screen alone clears the stage id once it
// has looked up the stage's talks).  Every record is a reference-counted object made by its
// create(), autoreleased; whoever keeps one retains it.
//
// Each field has a virtual getter and setter (get/set + the field name with a capital).  Text
// getters return a reference to the stored text.  Object setters retain the new object and
// release the old one (nothing happens when the object is the stored one); the destructor
// releases what is stored.  A fresh record has null objects, empty texts and zero scalars,
// except DT_BattleResult::levelId, which starts at -1 ("no stage").
#include <cstdint>
#include <string>

#include "engine/actions/CCActionInstant.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCObject.h"
#include "engine/base/RefPtr.h"

namespace Q7::Protocol {
class BattleResult;
}

// Field declarations.  The lists below name each field once: (type, member, Accessor, start).
#define BATTLE_SCALAR_FIELD(type, name, Name, init)           \
public:                                                         \
    virtual type get##Name() const { return m_##name; }         \
    virtual void set##Name(type value) { m_##name = value; }    \
                                                                \
private:                                                        \
    type m_##name = init;

#define BATTLE_TEXT_FIELD(name, Name)                                           \
public:                                                                         \
    virtual const std::string& get##Name() const { return m_##name; }          \
    virtual void set##Name(const std::string& value) { m_##name = value; }     \
                                                                                \
private:                                                                        \
    std::string m_##name;

#define BATTLE_OBJECT_FIELD(type, name, Name)                       \
public:                                                               \
    virtual type* get##Name() const { return m_##name.get(); }        \
    virtual void set##Name(type* value) {                             \
        if (value != m_##name.get()) m_##name.reset(value);           \
    }                                                                 \
                                                                      \
private:                                                              \
    engine::RefPtr<type> m_##name;

class DT_BattleGroup;
class DT_BattleAward;

// One fighter's statistics, stored in DT_BattleResult::failStat under the fighter's id.
class DT_FailStat : public engine::CCObject {
public:
    static DT_FailStat* create();
    BATTLE_SCALAR_FIELD(int32_t, failedRound, FailedRound, 0)
    BATTLE_SCALAR_FIELD(int32_t, allDamage, AllDamage, 0)
};

// The experience award of one companion.
class DT_NpcExpAward : public engine::CCObject {
public:
    static DT_NpcExpAward* create();
    BATTLE_SCALAR_FIELD(int64_t, id, Id, 0)
    BATTLE_SCALAR_FIELD(int32_t, exp, Exp, 0)
    BATTLE_SCALAR_FIELD(int32_t, levelUp, LevelUp, 0)
    BATTLE_SCALAR_FIELD(int32_t, newExp, NewExp, 0)
    BATTLE_SCALAR_FIELD(int32_t, oldLevel, OldLevel, 0)
};

// What a battle awards; npcAwards holds DT_NpcExpAward.
class DT_BattleAward : public engine::CCObject {
public:
    static DT_BattleAward* create();
    BATTLE_SCALAR_FIELD(int32_t, coin, Coin, 0)
    BATTLE_SCALAR_FIELD(int32_t, cexp, Cexp, 0)
    BATTLE_SCALAR_FIELD(int32_t, levelUp, LevelUp, 0)
    BATTLE_SCALAR_FIELD(int32_t, levelUpDollar, LevelUpDollar, 0)
    BATTLE_SCALAR_FIELD(int32_t, newCexp, NewCexp, 0)
    BATTLE_SCALAR_FIELD(int32_t, oldLevel, OldLevel, 0)
    BATTLE_SCALAR_FIELD(int32_t, arenaScore, ArenaScore, 0)
    BATTLE_OBJECT_FIELD(engine::CCArray, npcAwards, NpcAwards)
    BATTLE_SCALAR_FIELD(int32_t, sectFeats, SectFeats, 0)
    BATTLE_SCALAR_FIELD(int32_t, sectCredit, SectCredit, 0)
};

// One buff or secret-art effect on a fighter.  hasIconActiviated tells whether the server sent
// the icon flag at all.
class DT_BuffEffect : public engine::CCObject {
public:
    static DT_BuffEffect* create();
    BATTLE_SCALAR_FIELD(int64_t, actorId, ActorId, 0)
    BATTLE_SCALAR_FIELD(int64_t, leaderId, LeaderId, 0)
    BATTLE_SCALAR_FIELD(int64_t, mifaTypeId, MifaTypeId, 0)
    BATTLE_SCALAR_FIELD(bool, iconActiviated, IconActiviated, false)
    BATTLE_SCALAR_FIELD(bool, hasIconActiviated, HasIconActiviated, false)
};

// One action and, through consequence (DT_BattleActionResult), everything it causes.  action:
// 1 physical attack, 2 magic-weapon attack (value: the weapon's template id), 3 hurt (value: the
// damage); other kinds are passed on as sent.
class DT_BattleActionResult : public engine::CCObject {
public:
    static DT_BattleActionResult* create();
    BATTLE_SCALAR_FIELD(int64_t, leaderId, LeaderId, 0)
    BATTLE_SCALAR_FIELD(int64_t, actorId, ActorId, 0)
    BATTLE_SCALAR_FIELD(int32_t, action, Action, 0)
    BATTLE_SCALAR_FIELD(int64_t, value, Value, 0)
    BATTLE_OBJECT_FIELD(engine::CCArray, preBuffEffect, PreBuffEffect)
    BATTLE_OBJECT_FIELD(engine::CCArray, postBuffEffect, PostBuffEffect)
    BATTLE_OBJECT_FIELD(engine::CCArray, consequence, Consequence)
};

// One round: its actions (DT_BattleActionResult) in play order and the effects played first.
class DT_BattleRoundResult : public engine::CCObject {
public:
    static DT_BattleRoundResult* create();
    BATTLE_OBJECT_FIELD(engine::CCArray, turns, Turns)
    BATTLE_SCALAR_FIELD(bool, finished, Finished, false)
    BATTLE_OBJECT_FIELD(engine::CCArray, preBuffEffect, PreBuffEffect)
};

// One fighter.  buffTypes holds CCString decimal ids and stays null when the server lists none;
// gender is "-1" for a fighter that carries its own figure code.
class DT_BattleActor : public engine::CCObject {
public:
    static DT_BattleActor* create();
    BATTLE_SCALAR_FIELD(int64_t, id, Id, 0)
    BATTLE_SCALAR_FIELD(int64_t, typeId, TypeId, 0)
    BATTLE_SCALAR_FIELD(int32_t, maxHp, MaxHp, 0)
    BATTLE_SCALAR_FIELD(int32_t, magic, Magic, 0)
    BATTLE_TEXT_FIELD(name, Name)
    BATTLE_TEXT_FIELD(code, Code)
    BATTLE_SCALAR_FIELD(int32_t, quality, Quality, 0)
    BATTLE_OBJECT_FIELD(engine::CCArray, buffTypes, BuffTypes)
    BATTLE_TEXT_FIELD(gender, Gender)
};

// One side; actors holds DT_BattleActor in message order.
class DT_BattleGroup : public engine::CCObject {
public:
    static DT_BattleGroup* create();
    BATTLE_SCALAR_FIELD(int64_t, leaderId, LeaderId, 0)
    BATTLE_OBJECT_FIELD(engine::CCArray, actors, Actors)
    BATTLE_SCALAR_FIELD(int32_t, battlePower, BattlePower, 0)
    BATTLE_TEXT_FIELD(leaderName, LeaderName)
};

// The whole battle.  battleType 0 is a stage battle, 2 a level-run battle; failStat maps an
// actor id (integer key) to its DT_FailStat.
class DT_BattleResult : public engine::CCObject {
public:
    static DT_BattleResult* create();

    // The record tree of a parsed battle, autoreleased.  Companion templates come from the
    // loaded companion table (a missing id takes the table's fallback template).
    static DT_BattleResult* fromProto(const Q7::Protocol::BattleResult& message);

    BATTLE_SCALAR_FIELD(bool, win, Win, false)
    BATTLE_SCALAR_FIELD(int32_t, star, Star, 0)
    BATTLE_OBJECT_FIELD(DT_BattleGroup, attacker, Attacker)
    BATTLE_OBJECT_FIELD(DT_BattleGroup, defender, Defender)
    BATTLE_OBJECT_FIELD(DT_BattleAward, award, Award)
    BATTLE_SCALAR_FIELD(bool, attackerFirst, AttackerFirst, false)
    BATTLE_SCALAR_FIELD(int32_t, battleType, BattleType, 0)
    BATTLE_TEXT_FIELD(battleName, BattleName)
    BATTLE_SCALAR_FIELD(bool, tripleAward, TripleAward, false)
    BATTLE_OBJECT_FIELD(engine::CCArray, rounds, Rounds)
    BATTLE_OBJECT_FIELD(engine::CCDictionary, failStat, FailStat)
    BATTLE_SCALAR_FIELD(int32_t, liudaoLevelStar, LiudaoLevelStar, 0)
    BATTLE_SCALAR_FIELD(int32_t, bestStar, BestStar, 0)
    BATTLE_SCALAR_FIELD(int64_t, levelId, LevelId, -1)
    BATTLE_SCALAR_FIELD(int32_t, skipType, SkipType, 0)
};

// One stage of the replay handed to an action object: the callback to run when the stage is
// done, what the stage plays (an array of DT_BuffEffect for a secret-art stage, the action for
// any other), and for a hurt the action that caused it.  parentData is not retained: the
// action that caused a hurt outlives the hurt's stage.
class DT_UIBattleOPT : public engine::CCObject {
public:
    static DT_UIBattleOPT* create();
    BATTLE_OBJECT_FIELD(engine::CCCallFuncO, cbk, Cbk)
    BATTLE_OBJECT_FIELD(engine::CCObject, data, Data)

public:
    virtual DT_BattleActionResult* getParentData() const { return m_parentData; }
    virtual void setParentData(DT_BattleActionResult* value) { m_parentData = value; }

private:
    DT_BattleActionResult* m_parentData = nullptr;
};

#undef BATTLE_SCALAR_FIELD
#undef BATTLE_TEXT_FIELD
#undef BATTLE_OBJECT_FIELD
