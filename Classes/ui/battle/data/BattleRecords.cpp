/*
 * Turns a parsed protobuf battle into the tree of records that the replay reads.
 * DT_BattleResult::fromProto() is the entry: it fills the scalars and calls a converter for each
 * nested message, while convertAll() turns repeated fields into arrays of converted records.
 * Records start autoreleased, so a nested one lives on because its parent's setter or array
 * retains it; the root has no parent, and the caller of fromProto() must retain it to keep it.
 * Only convertActor() looks outside the message, into PersonManager's companion table, so that
 * table has to be loaded first.
 */
#include "Classes/ui/battle/data/BattleRecords.h"

#include <string>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCString.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

namespace {

template <class T>
T* autoreleased() {
    // new leaves one reference, which autorelease() hands to the pool: a record that nobody
    // retains is gone once the pool drains.
    T* record = new T();
    record->autorelease();
    return record;
}

// Every repeated field becomes an array, empty when the message has no entry.
template <class Entry, class Convert>
engine::CCArray* convertAll(const google::protobuf::RepeatedPtrField<Entry>& entries, Convert convert) {
    engine::CCArray* list = engine::CCArray::createWithCapacity(static_cast<unsigned>(entries.size()));
    // addObject() retains the record, so it outlives the pool's release. Message order is kept,
    // and the replay depends on it: rounds and turns are taken from index 0 upwards.
    for (const Entry& entry : entries) list->addObject(convert(entry));
    return list;
}

DT_BuffEffect* convertBuff(const Q7::Protocol::BuffEffect& message) {
    DT_BuffEffect* effect = DT_BuffEffect::create();
    effect->setLeaderId(message.leaderid());
    effect->setActorId(message.actorid());
    // Without a sent id the record keeps its starting 0.
    if (message.has_mifatypeid()) effect->setMifaTypeId(message.mifatypeid());
    // Presence and value are kept apart: a flag sent as false gives true here and false in
    // iconActiviated, a flag not sent gives false in both.
    effect->setHasIconActiviated(message.has_iconactiviated());
    if (message.has_iconactiviated()) effect->setIconActiviated(message.iconactiviated());
    return effect;
}

// Consequences nest without a limit of their own: the parser's nesting limit bounds the depth.
DT_BattleActionResult* convertAction(const Q7::Protocol::BattleActionResult& message) {
    DT_BattleActionResult* action = DT_BattleActionResult::create();
    action->setLeaderId(message.leaderid());
    action->setActorId(message.actorid());
    action->setAction(static_cast<int32_t>(message.action()));
    action->setValue(message.value());
    // The function passes itself as the converter, so the tree is built depth first. An action
    // without consequences gets an empty array, which ends the recursion.
    action->setConsequence(convertAll(message.consequence(), convertAction));
    action->setPreBuffEffect(convertAll(message.prebuffeffect(), convertBuff));
    action->setPostBuffEffect(convertAll(message.postbuffeffect(), convertBuff));
    return action;
}

DT_BattleRoundResult* convertRound(const Q7::Protocol::BattleRoundResult& message) {
    DT_BattleRoundResult* round = DT_BattleRoundResult::create();
    round->setTurns(convertAll(message.turns(), convertAction));
    round->setPreBuffEffect(convertAll(message.prebuffeffect(), convertBuff));
    round->setFinished(message.finished());
    return round;
}

// A fighter of quality 6 stands for its side's leader and shows the leader's name.
constexpr int kLeaderQuality = 6;

// Takes name, code, quality and gender from one of three sources: the message if it carries a
// figure code, else the companion template of the type id, else nothing. The ids, maxHp and magic
// come from the message in all three cases.
DT_BattleActor* convertActor(const Q7::Protocol::BattleActor& message, const std::string& leaderName) {
    DT_BattleActor* actor = DT_BattleActor::create();
    actor->setId(message.id());
    actor->setTypeId(message.typeid_());
    actor->setMaxHp(message.maxhp());
    actor->setMagic(message.magic());
    // The code decides for all four fields together: a message with a name but no code still takes
    // its name from the template.
    if (message.has_code()) {
        // With quality 6 the message's own name is dropped for the leader's; with quality 5 the
        // fighter keeps its own.
        actor->setName(message.quality() == kLeaderQuality ? leaderName : message.name());
        actor->setCode(message.code());
        actor->setQuality(message.quality());
        actor->setGender("-1");
    } else if (Character* row = PersonManager::getInstance()->getNpcData(std::to_string(message.typeid_()))) {
        // The table stores quality as text, so it is parsed before the comparison: "6" becomes 6
        // and selects the leader's name.
        const int quality = engine::c_atoi(row->quality.c_str());
        actor->setName(quality == kLeaderQuality ? leaderName : row->name);
        actor->setCode(row->code);
        actor->setQuality(quality);
        actor->setGender(row->gender);
    } else {
        // No companion table at all (not even its fallback row): the fighter keeps empty texts
        // and quality 0 rather than failing the whole battle.
        CCLog("battle: no companion template for %lld", static_cast<long long>(message.typeid_()));
    }
    if (message.bufftype_size() > 0) {
        engine::CCArray* types = engine::CCArray::createWithCapacity(static_cast<unsigned>(message.bufftype_size()));
        for (int64_t type : message.bufftype()) {
            // An array holds objects, not plain numbers, so each id is boxed as text: 12 becomes
            // "12".
            types->addObject(engine::CCString::create(std::to_string(type)));
        }
        actor->setBuffTypes(types);
    }
    return actor;
}

DT_BattleGroup* convertGroup(const Q7::Protocol::BattleGroup& message) {
    DT_BattleGroup* group = DT_BattleGroup::create();
    group->setLeaderId(message.leaderid());
    group->setLeaderName(message.leadername());
    group->setBattlePower(message.battlepower());
    const std::string& leaderName = message.leadername();
    // convertActor() cannot see the group, so the lambda passes the leader's name along. The
    // captured reference points into the message, which is enough because convertAll() has
    // finished before this function returns.
    group->setActors(convertAll(message.actors(), [&](const Q7::Protocol::BattleActor& actor) {
        return convertActor(actor, leaderName);
    }));
    return group;
}

DT_BattleAward* convertAward(const Q7::Protocol::BattleAward& message) {
    DT_BattleAward* award = DT_BattleAward::create();
    award->setCoin(message.coin());
    award->setCexp(message.cexp());
    award->setLevelUp(message.levelup());
    award->setLevelUpDollar(message.levelupdollar());
    award->setNewCexp(message.newcexp());
    award->setOldLevel(message.oldlevel());
    award->setArenaScore(message.arenascore());
    award->setSectFeats(message.sectfeats());
    award->setSectCredit(message.sectcredit());
    award->setNpcAwards(convertAll(message.npcawards(), [](const Q7::Protocol::NpcExpAward& entry) {
        DT_NpcExpAward* npc = DT_NpcExpAward::create();
        npc->setId(entry.id());
        npc->setExp(entry.exp());
        npc->setLevelUp(entry.levelup());
        npc->setNewExp(entry.newexp());
        npc->setOldLevel(entry.oldlevel());
        return npc;
    }));
    return award;
}

// The battle types that decide which extra fields fromProto() copies. They must stay equal to the
// numbers of the protocol's battle type.
constexpr int32_t kStageBattle = 0;
constexpr int32_t kLiudaoBattle = 2;

}  // namespace

// Every create() here goes through autoreleased(), so the caller owns no reference; a release()
// without an earlier retain() would free the record too early.
DT_FailStat* DT_FailStat::create() { return autoreleased<DT_FailStat>(); }
DT_NpcExpAward* DT_NpcExpAward::create() { return autoreleased<DT_NpcExpAward>(); }
DT_BattleAward* DT_BattleAward::create() { return autoreleased<DT_BattleAward>(); }
DT_BuffEffect* DT_BuffEffect::create() { return autoreleased<DT_BuffEffect>(); }
DT_BattleActionResult* DT_BattleActionResult::create() { return autoreleased<DT_BattleActionResult>(); }
DT_BattleRoundResult* DT_BattleRoundResult::create() { return autoreleased<DT_BattleRoundResult>(); }
DT_BattleActor* DT_BattleActor::create() { return autoreleased<DT_BattleActor>(); }
DT_BattleGroup* DT_BattleGroup::create() { return autoreleased<DT_BattleGroup>(); }
DT_BattleResult* DT_BattleResult::create() { return autoreleased<DT_BattleResult>(); }
DT_UIBattleOPT* DT_UIBattleOPT::create() { return autoreleased<DT_UIBattleOPT>(); }

DT_BattleResult* DT_BattleResult::fromProto(const Q7::Protocol::BattleResult& message) {
    DT_BattleResult* result = DT_BattleResult::create();
    result->setWin(message.win());
    result->setStar(message.star());
    result->setTripleAward(message.tripleaward());
    result->setAttackerFirst(message.attackerfirst());
    // Must be set before the two type checks below, which read it back from the record.
    result->setBattleType(static_cast<int32_t>(message.battletype()));
    result->setBattleName(message.battlename());
    // Other battle types keep 0 here, even if the message carries a value.
    if (result->getBattleType() == kLiudaoBattle) result->setLiudaoLevelStar(message.liudaolevelstar());
    result->setSkipType(static_cast<int32_t>(message.skiptype()));
    if (result->getBattleType() == kStageBattle) {
        result->setBestStar(message.beststar());
        // Type 0 with level 12 gives 12, type 0 without a level keeps -1, and type 2 keeps -1 even
        // if the message has a level.
        if (message.has_levelid()) result->setLevelId(message.levelid());
    }

    // Created even when the message has no entry, so after fromProto() failStat is empty rather
    // than null.
    engine::CCDictionary* failStat = engine::CCDictionary::create();
    for (const Q7::Protocol::FailStat& entry : message.failstat()) {
        DT_FailStat* stat = DT_FailStat::create();
        stat->setFailedRound(entry.failedround());
        stat->setAllDamage(entry.alldamage());
        // A later entry for the same fighter replaces the earlier one.
        failStat->setObject(stat, static_cast<intptr_t>(entry.id()));
    }
    result->setFailStat(failStat);

    // For a nested message that was not sent protobuf returns its default instance, so award,
    // attacker and defender become records with default values, not null.
    result->setAward(convertAward(message.award()));
    result->setAttacker(convertGroup(message.attacker()));
    result->setDefender(convertGroup(message.defender()));
    result->setRounds(convertAll(message.rounds(), convertRound));
    return result;
}
