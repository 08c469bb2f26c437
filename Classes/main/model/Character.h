#pragma once
// Characters and companions.  Info is the common root (a scene-graph node with the ids, the
// figure code, the name and the description); Character is the companion template (a row of
// "XNpc.csv") with five lists derived from its columns; NPC is an owned companion (or a
// monster template of "XMonster.csv") with the server's values and its transformation part;
// SoulNPC is a companion soul with its count.  Numbers are decimal text.
#include <string>

#include "Classes/main/model/RecordMixins.h"
#include "engine/base/CCNode.h"

namespace engine {
class CCArray;
class CCString;
}  // namespace engine

#define INFO_FIELDS(X)                             \
    X(std::string, id, "")                         \
    X(std::string, typeID, "")                     \
    X(std::string, code, "")                       \
    X(std::string, name, "")                       \
    X(std::string, description, "")

// The "XNpc.csv" columns after "id" (which fills typeID), in the order they are read; each
// fills the field of its name.
#define CHARACTER_NPC_COLUMNS(X)                                                                    \
    X(name) X(code) X(description) X(gender) X(quality) X(baseAttack) X(baseDefense) X(baseMagic)    \
    X(baseHp) X(geniusMagicType) X(spiritToRecruit) X(relationName1) X(relationDescription1)         \
    X(relationName2) X(relationDescription2) X(relationName3) X(relationDescription3)                \
    X(relationName4) X(relationDescription4) X(relationName5) X(relationDescription5)                \
    X(relationName6) X(relationDescription6) X(evoluationLevel) X(evoluationTargetId) X(OffsetX)     \
    X(OffsetY) X(evolveRequiredLevel) X(gallaryIndex) X(compelPrice) X(cardMeritNum)                 \
    X(spiritMeritNum) X(mifaId1) X(mifaId2) X(mifaId3) X(ActorRankID) X(BookLimit)                   \
    X(arcaneTalentId1) X(arcaneTalentId2) X(arcaneTalentId3) X(arcaneTalentId4) X(arcaneTalentId5)   \
    X(arcaneTalentId6) X(arcaneTalentId7) X(gradeNeedStr1) X(gradeNeedStr2) X(gradeNeedStr3)         \
    X(gradeNeedStr4) X(gradeNeedStr5) X(gradeNeedStr6) X(gradeNeedStr7) X(karma1DemandTypeInt)       \
    X(karma2DemandTypeInt) X(karma3DemandTypeInt) X(karma4DemandTypeInt) X(karma5DemandTypeInt)      \
    X(karma6DemandTypeInt) X(karma1DemandId) X(karma2DemandId) X(karma3DemandId) X(karma4DemandId)   \
    X(karma5DemandId) X(karma6DemandId)

// The "XMonster.csv" columns after "id".
#define NPC_MONSTER_COLUMNS(X) X(name) X(code) X(gender) X(quality)

// npcKind: the kind a record was created as (0 Character, 1 NPC, 2 SoulNPC).
#define CHARACTER_FIELDS(X)                                                                        \
    X(int, npcKind, 0)                                                                             \
    X(std::string, gender, "")                                                                     \
    X(std::string, baseAttack, "")                                                                 \
    X(std::string, baseDefense, "")                                                                \
    X(std::string, baseHp, "")                                                                     \
    X(std::string, baseMagic, "")                                                                  \
    X(std::string, geniusMagicType, "")                                                            \
    X(std::string, relation, "")                                                                   \
    X(std::string, spiritToRecruit, "")                                                            \
    X(std::string, relationName1, "") X(std::string, relationDescription1, "")                     \
    X(std::string, relationName2, "") X(std::string, relationDescription2, "")                     \
    X(std::string, relationName3, "") X(std::string, relationDescription3, "")                     \
    X(std::string, relationName4, "") X(std::string, relationDescription4, "")                     \
    X(std::string, relationName5, "") X(std::string, relationDescription5, "")                     \
    X(std::string, relationName6, "") X(std::string, relationDescription6, "")                     \
    X(std::string, evoluationLevel, "")                                                            \
    X(std::string, evoluationTargetId, "")                                                         \
    X(std::string, OffsetX, "")                                                                    \
    X(std::string, OffsetY, "")                                                                    \
    X(std::string, evolveRequiredLevel, "")                                                        \
    X(std::string, BookLimit, "")                                                                  \
    X(std::string, mifaId1, "") X(std::string, mifaId2, "") X(std::string, mifaId3, "")            \
    X(int, activatedmifaindex, 0)                                                                  \
    X(std::string, battlePowerEstimate, "")                                                        \
    X(std::string, ActorRankID, "")                                                                \
    X(std::string, compelPrice, "")                                                                \
    X(std::string, cardMeritNum, "")                                                               \
    X(std::string, spiritMeritNum, "")                                                             \
    X(std::string, arcaneTalentId1, "") X(std::string, arcaneTalentId2, "")                        \
    X(std::string, arcaneTalentId3, "") X(std::string, arcaneTalentId4, "")                        \
    X(std::string, arcaneTalentId5, "") X(std::string, arcaneTalentId6, "")                        \
    X(std::string, arcaneTalentId7, "")                                                            \
    X(std::string, gradeNeedStr1, "") X(std::string, gradeNeedStr2, "")                            \
    X(std::string, gradeNeedStr3, "") X(std::string, gradeNeedStr4, "")                            \
    X(std::string, gradeNeedStr5, "") X(std::string, gradeNeedStr6, "")                            \
    X(std::string, gradeNeedStr7, "")                                                              \
    X(std::string, karma1DemandTypeInt, "") X(std::string, karma2DemandTypeInt, "")                \
    X(std::string, karma3DemandTypeInt, "") X(std::string, karma4DemandTypeInt, "")                \
    X(std::string, karma5DemandTypeInt, "") X(std::string, karma6DemandTypeInt, "")                \
    X(std::string, karma1DemandId, "") X(std::string, karma2DemandId, "")                          \
    X(std::string, karma3DemandId, "") X(std::string, karma4DemandId, "")                          \
    X(std::string, karma5DemandId, "") X(std::string, karma6DemandId, "")                          \
    X(std::string, potential, "0")

#define HUASHENABLE_FIELDS(X)                      \
    X(std::string, consumeMerit, "0")              \
    X(std::string, buffAttack, "0")                \
    X(std::string, buffDefense, "0")               \
    X(std::string, buffHp, "0")                    \
    X(std::string, buffMagic, "0")                 \
    X(std::string, drugNum, "0")

// position: the place in the line-up, 1 and up; 0 or less means not in the line-up.
#define NPC_FIELDS(X)                              \
    X(std::string, position, "-1")                 \
    X(std::string, maxhp, "0")                     \
    X(std::string, attack, "0")                    \
    X(std::string, defense, "0")                   \
    X(std::string, magic, "0")                     \
    X(std::string, level, "0")                     \
    X(std::string, evolvelevel, "0")               \
    X(bool, ismain, false)                         \
    X(bool, inhufa, false)

#define SOULNPC_FIELDS(X) X(std::string, count, "")

class Info : public engine::CCNode {
public:
    Info() = default;
    ~Info() override = default;

    INFO_FIELDS(RECORD_DECLARE_FIELD)
};

class Character : public Info, public SortAble, public QualityAble, public IllustrationData, public SelectObjectData {
public:
    // The five lists start empty, each with one reference held by the record.
    Character();
    ~Character() override;
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // Fill the derived lists from the columns; a created record gets all three, in this
    // order, and a template keeps its lists empty.
    void buildArcaneTalentList();
    void buildGradeNeedList();
    void buildRelationLists();
    void addArcaneTalent(const std::string& id);
    void addGradeNeed(const std::string& need);

    engine::CCArray* getArcaneTalentList() const { return arcaneTalentList; }
    engine::CCArray* getKarmaTypeList() const { return karmaTypeList; }
    engine::CCArray* getKarmaIdList() const { return karmaIdList; }
    // The arcane talent of a grade (grade 1 is the first entry), the index clamped to 0..6
    // and to the list; an empty text when the list is empty.  Borrowed.
    engine::CCString* getArcaneTalentByGrade(const std::string& grade) const;
    // The requirement of a grade (grade 0 is the first entry), clamped to 0..6 and to the
    // list; an empty text when the list is empty.  Borrowed.
    engine::CCString* getGradeNeedByGrade(const std::string& grade) const;
    // The name of relation slot `index` (0 to 5); an empty text outside the list.  Borrowed.
    engine::CCString* getRelationName(int index) const;

    CHARACTER_FIELDS(RECORD_DECLARE_FIELD)

    engine::CCArray* arcaneTalentList = nullptr;
    engine::CCArray* gradeNeedList = nullptr;
    engine::CCArray* karmaTypeList = nullptr;
    engine::CCArray* karmaIdList = nullptr;
    engine::CCArray* relationNameList = nullptr;
};

// The transformation part of an owned companion: the "XNpcEvolution.csv" values of its level.
class HuashenAble {
public:
    HUASHENABLE_FIELDS(RECORD_DECLARE_FIELD)
};

class NPC : public Character, public HuashenAble {
public:
    NPC() = default;
    ~NPC() override = default;

    // The receiver itself with one more reference: a list copy (CCArray::createWithArray,
    // which releases each copy it adds) then shares the records and keeps every count right.
    engine::CCObject* copyWithZone(engine::CCZone* zone) override;

    NPC_FIELDS(RECORD_DECLARE_FIELD)
};

class SoulNPC : public Character {
public:
    SoulNPC() = default;
    ~SoulNPC() override = default;

    SOULNPC_FIELDS(RECORD_DECLARE_FIELD)
};
