/*
 * Copies parsed protocol messages into the game's record objects, turning ids and many other
 * numbers into decimal text. The sweep, novice, shop and rank routines share two award formatters,
 * while local helpers produce number text, relation codes and player cards. An absent optional
 * field is either skipped, so the record keeps what it had, or replaced by a marker such as -1,
 * "0" or an empty text. Skipping means a reused record can show earlier values, so lundaoStatus
 * resets its record before filling it. No state is kept between calls.
 */
#include "Classes/main/model/RecordFill.h"

#include <algorithm>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"

namespace pb = Q7::Protocol;

namespace {

// Narrower integers widen to 64 bits before conversion, so large ids keep all their digits and a
// negative value keeps its sign: -5 becomes "-5".
std::string decimalText(int64_t value) { return std::to_string(value); }

// Friend group of the message → relation kind of the friend list; -1 for a group that has no
// relation kind.
int relationOf(int group) {
    // The two numberings differ, so a group must never be stored directly: group 1 is relation 2,
    // and group 3 is relation 1.
    switch (group) {
        case 0: return 0;
        case 1: return 2;
        case 2: return 3;
        case 3: return 1;
        default: return -1;
    }
}

// Shared by the homage target, the top player and the seat occupants of lundaoStatus. The null
// test lets callers pass a card getter's result straight in.
void fillCard(const pb::OtherPlayer& message, OtherPlayerData* card) {
    if (!card) return;
    card->setActortypeid(message.actortypeid());
    card->setBattlepower(message.battlepower());
    card->setLevel(message.level());
    card->setName(message.name());
    card->setActorid(message.actorid());
}

}  // namespace

// Uses the shadow entity whatever the entity type is; awardToString is the variant that picks its
// source by type.
std::string RecordFill::awardString(const pb::Award& award) {
    const pb::ShadowEntity& shadow = award.shadowentity();
    return GameHelper::makeAwardString(award.entitytype(), decimalText(shadow.typeid_()), shadow.count());
}

std::string RecordFill::awardToString(const pb::Award& award) {
    // For an absent submessage protobuf returns its default instance, so the id and count then
    // read as their defaults.
    const pb::ShadowEntity& shadow = award.shadowentity();
    const int type = award.entitytype();
    switch (type) {
        case 2:
        case 3:
        case 5:
        case 7:
            return GameHelper::makeAwardString(type, decimalText(shadow.typeid_()), shadow.count());
        // The count is fixed at 1 here, whatever count the shadow entity carries.
        case 8:
            return GameHelper::makeAwardString(type, decimalText(shadow.typeid_()), 1);
        // The id comes from the npc submessage instead of the shadow entity.
        case 10:
            return GameHelper::makeAwardString(type, decimalText(award.npc().typeid_()), 1);
        // Integer division drops the last digit: shadow id 30457 gives "3045", while the count
        // passes through unchanged.
        case 12:
            // The shadow of a fragment names its whole: the template id without its last digit.
            return GameHelper::makeAwardString(type, decimalText(shadow.typeid_() / 10), shadow.count());
        // Coins and currency have no template id of their own in the message, so a fixed item id
        // is paired with the amount held directly on the award.
        case 101:
            return GameHelper::makeAwardString(type, "40094", award.coin());
        case 105:
            return GameHelper::makeAwardString(type, "40095", award.dollar());
        // An unlisted type still yields a well-formed string, for example type 9 with id "0" and
        // count 0.
        default:
            return GameHelper::makeAwardString(type, "0", 0);
    }
}

void RecordFill::mail(const pb::Mail& message, MailInfo* record) {
    if (!record) return;
    record->id = decimalText(message.id());
    record->receiverid = decimalText(message.receiverid());
    record->senderid = decimalText(message.senderid());
    record->receivername = message.receivername();
    record->sendername = message.sendername();
    record->subject = message.subject();
    record->content = message.content();
    record->type = message.type();
    record->hasattachment = message.hasattachment();
    // Without the presence test an absent id would overwrite the record's value with the text of
    // the field's default; friendid and friendadded follow the same rule.
    if (message.has_arenaopponentid()) record->arenaopponentid = decimalText(message.arenaopponentid());
    if (message.has_friendid()) record->friendid = decimalText(message.friendid());
    record->sendtime = decimalText(message.sendtime());
    if (message.has_friendadded()) record->friendadded = message.friendadded();
    record->status = decimalText(message.status());
}

void RecordFill::speak(const pb::Speak& message, Speaks* record, const Person* player) {
    if (!record) return;
    record->speakername = message.speakername();
    record->content = message.content();
    record->time = decimalText(message.time());
    record->speakerid = decimalText(message.speakerid());
    record->channel = message.channel();
    record->viplevel = decimalText(message.viplevel());
    record->vipexp = decimalText(message.vipexp());
    // Compares the decimal text stored a few lines above, so speakerid must be set first. Without
    // a player the flag is false.
    record->isSelf = player != nullptr && record->speakerid == player->id;
    if (message.has_speakertypeid()) record->speakertypeid = decimalText(message.speakertypeid());
    // The two logged values can differ: the first is what the record holds, the second reads as
    // the field's default when the message names no type. The cast makes the argument match %lld
    // on platforms where the 64-bit type is long.
    CCLog("sps->typeID==%s,speakertypeid()=%lld", record->speakertypeid.c_str(),
          static_cast<long long>(message.speakertypeid()));
}

void RecordFill::announcement(const pb::Announcement& message, Announce* record) {
    if (!record) return;
    // The -1 keeps an absent panel apart from the field's own default value.
    record->gotopanel = message.has_gotopanel() ? message.gotopanel() : -1;
    // Lines are appended to what the record already holds, so only a record with empty content
    // ends up with exactly the message's lines.
    for (int i = 0; i < message.content_size(); ++i) record->content.push_back(message.content(i));
    record->seq = message.seq();
    record->subject = message.subject();
}

void RecordFill::friendArena(const pb::Others& message, FriendArena* record) {
    if (!record) return;
    record->name = message.name();
    record->id = decimalText(message.id());
    record->rank = decimalText(message.rank());
    record->level = decimalText(message.level());
    if (message.has_friendtype()) {
        // Group 2 stores relation 3, whereas an unknown group such as 7 gives -1 and relationType
        // stays as it was.
        const int relation = relationOf(message.friendtype());
        if (relation >= 0) record->relationType = relation;
    }
    record->templelvel = decimalText(message.templelvel());
    record->todayghost = decimalText(message.todayghost());
    // Cleared on every fill, so refilling a record also drops a mark set earlier.
    record->haunted = false;
}

void RecordFill::npcExpAward(const pb::NpcExpAward& message, NpcExpAwardData* record) {
    if (!record) return;
    record->id = decimalText(message.id());
    record->exp = decimalText(message.exp());
    // An empty text means the message had no level-up value, which stays distinct from a received
    // "0".
    record->levelup = message.has_levelup() ? decimalText(message.levelup()) : std::string();
    record->newexp = decimalText(message.newexp());
    record->oldlevel = decimalText(message.oldlevel());
    record->type = message.type();
}

// The result is autoreleased, so a caller that needs it beyond the current pool must retain it. A
// sweep without battles gives an empty array, not null.
engine::CCArray* RecordFill::sweepResults(const pb::SweepLevel& message) {
    engine::CCArray* results = engine::CCArray::create();
    for (int i = 0; i < message.resultlist_size(); ++i) {
        const pb::SweepLevelResult& result = message.resultlist(i);
        auto* record = new TaskAttackAwardData();
        // Shown counting starts at 1, so the battle at i = 0 gets "1".
        record->battleIndex = decimalText(i + 1);
        record->levelid = decimalText(message.levelid());
        results->addObject(record);
        // The array took its own reference in addObject, so this drops the creating one and leaves
        // the array as owner. The pointer stays usable below because the array keeps the record
        // alive.
        record->release();

        const pb::BattleAward& battle = result.battleaward();
        record->coin = decimalText(battle.coin());
        // A battle without a companion award keeps its experience empty.
        if (battle.npcawards_size() > 0) record->exp = decimalText(battle.npcawards(0).exp());

        CCLog("连闯Award个数＝＝%d", result.otherawardlist_size());
        // When a battle has no other awards the loop does not run and otherAward keeps its
        // default.
        for (int k = 0; k < result.otherawardlist_size(); ++k) {
            record->otherAward = awardToString(result.otherawardlist(k));
        }
    }
    return results;
}

void RecordFill::monthVipStatus(const pb::MonthVipStatus& message, YuekaData* record) {
    if (!record) return;
    record->vipdollarneeded = decimalText(message.vipdollarneeded());
    record->viplastdays = decimalText(message.viplastdays());
    record->activated = message.activated();
    // Absence is written out as "0" rather than skipped, so a refilled record does not keep an
    // older figure.
    record->accdollar = message.has_accdollar() ? decimalText(message.accdollar()) : "0";
    record->remainingdays = message.has_remainingdays() ? decimalText(message.remainingdays()) : "0";
    record->cantakeaward = message.cantakeaward();
}

void RecordFill::monthVipDailyStatus(const pb::MonthVipStatus& message, YuekaData* record) {
    if (!record) return;
    // Division happens before the text conversion and drops the remainder: both 250 and 255 become
    // "25". The day counts below are not scaled.
    record->vipdollarneeded = decimalText(message.vipdollarneeded() / 10);
    record->viplastdays = decimalText(message.viplastdays());
    record->activated = message.activated();
    // Here absence gives an empty text, unlike the "0" of monthVipStatus, so readers of a
    // YuekaData must accept both forms.
    record->accdollar = message.has_accdollar() ? decimalText(message.accdollar() / 10) : std::string();
    record->remainingdays =
        message.has_remainingdays() ? decimalText(message.remainingdays()) : std::string();
    record->cantakeaward = message.cantakeaward();
}

void RecordFill::noviceDay(const pb::NewcomerAward& message, NoviceWelfareData* record) {
    if (!record) return;
    record->logindayindex = message.logindayindex();
    record->istaken = message.istaken();
    record->cantake = message.cantake();
    // Bounded by both sizes: five awards with three slots copy three, and one award fills slot 0
    // while the other slots keep their contents.
    const int kept = std::min<int>(message.awards_size(), static_cast<int>(record->awardArr.size()));
    for (int k = 0; k < kept; ++k) {
        record->awardArr[k] = awardString(message.awards(k));
        CCLog("data->awardArr[%d]==%s", k, record->awardArr[k].c_str());
    }
}

// Fields are written without presence tests, so an absent one replaces the record's initial "0"
// with the message field's default, which for a text is normally empty.
void RecordFill::templeOneInfo(const pb::CharacterSectInfo& message, TempleOneInfoData* record) {
    if (!record) return;
    record->id = decimalText(message.id());
    record->name = message.name();
    record->lv = decimalText(message.lv());
    record->battlepower = decimalText(message.battlepower());
    record->templelv = decimalText(message.templelv());
    record->templeDefence = decimalText(message.templedefence());
    CCLog("data->templeDefence==%s", record->templeDefence.c_str());
    record->mapoftemple = decimalText(message.mapoftemple());
    record->secttype = decimalText(message.secttype());
    record->sectcredit = decimalText(message.sectcredit());
    record->sectfeats = decimalText(message.sectfeats());
    record->sectjob = message.sectjob();
    record->secttitle = message.secttitle();
    record->costtaofaling = decimalText(message.costtaofaling());
    CCLog("info.costtaofaling()==%lld", static_cast<long long>(message.costtaofaling()));
    record->distance = decimalText(message.distance());
    record->sectcreditrank = decimalText(message.sectcreditrank());
    record->rankawardfeatsview = decimalText(message.rankawardfeatsview());
    record->secttitleid = decimalText(message.secttitleid());
    record->secttitlelv = decimalText(message.secttitlelv());
    record->sectjobid = decimalText(message.sectjobid());
    record->servername = message.servername();
    record->serverid = decimalText(message.serverid());
}

void RecordFill::attackReport(const pb::SectAttackReport& message, AttackReportData* record) {
    if (!record) return;
    record->attacktime = decimalText(message.attacktime());
    record->attacker = decimalText(message.attacker());
    record->report = message.report();
    record->attackername = message.attackername();
    record->serverid = decimalText(message.serverid());
    record->id = decimalText(message.id());
    record->isstrikeback = message.isstrikeback();
}

void RecordFill::ghostInMyTemple(const pb::GhostInMyTemple& message, TempleGhostInMy* record) {
    if (!record) return;
    record->senderid = decimalText(message.senderid());
    record->sendername = message.sendername();
}

void RecordFill::kickGhosts(const pb::KickGhost& message, KickGhosts* record) {
    if (!record) return;
    auto* ghost = new TempleGhostInMy();
    ghostInMyTemple(message.ghost(), ghost);
    record->setGhost(ghost);
    // The new ghost starts with one reference and setGhost adds another; this release leaves the
    // record's as the only one, so the ghost is freed with the record.
    ghost->release();
    record->merit = decimalText(message.merit());
    record->believer = decimalText(message.believer());
}

void RecordFill::sectShopItem(const pb::SectShopItem& message, SectaeianitemData* record) {
    if (!record) return;
    record->index = decimalText(message.index());
    record->needfeat = decimalText(message.needfeat());
    // The size test guards index 0; with an empty list the record keeps its current awardview.
    if (message.awardview_size() > 0) record->awardview = awardString(message.awardview(0));
}

void RecordFill::sectRankAward(const pb::Award& award, sectrankawardData* record) {
    if (!record) return;
    record->nextawardview = awardString(award);
    // The count is stored on its own as well as inside the award string, so readers need not parse
    // it out.
    record->count = decimalText(award.shadowentity().count());
}

void RecordFill::lundaoStatus(const pb::LundaoStatus& message, LundaoStatusData* record) {
    if (!record) return;
    // Must come before the setters: the optional parts below are skipped when absent, and would
    // otherwise still show the previous reply.
    record->reset();
    record->setCanfight(message.canfight());
    record->setEndtime(message.endtime());
    record->setCanadmire(message.canadmire());
    if (message.has_admiretarget()) fillCard(message.admiretarget(), record->getOtherPlayer());
    // Without a fight status the work ends here, leaving that part as the reset made it.
    if (!message.has_fightstatus()) return;

    const pb::LundaoFightStatus& fight = message.fightstatus();
    LundaoFightStatusData* status = record->getFightStatus();
    if (!status) return;
    status->setGanwutoday(fight.ganwutoday());
    status->setJinxianlingcount(fight.jinxianlingcount());
    status->setTopplayerganwu(fight.topplayerganwu());
    if (fight.has_topplayer()) fillCard(fight.topplayer(), status->getOtherPlayer());
    // Written in both cases, so readers can tell a card filled from this message from one left
    // untouched.
    status->setHasTopplayer(fight.has_topplayer());
    for (int i = 0; i < fight.positions_size(); ++i) {
        const pb::LundaoPositionStatus& entry = fight.positions(i);
        // The seat is chosen by the entry's place in the list, not by its position field, which is
        // only stored. An entry for which the record gives no seat is skipped and the loop goes
        // on.
        LundaoPositionStatusData* seat = status->getPosition(i);
        if (!seat) continue;
        seat->setPosition(entry.position());
        if (entry.has_occupiedminutes()) seat->setOccupiedminutes(entry.occupiedminutes());
        if (entry.has_debuffvalue()) seat->setDebuffvalue(entry.debuffvalue());
        if (entry.has_ganwu()) seat->setGanwu(entry.ganwu());
        if (entry.has_player()) fillCard(entry.player(), seat->getOther());
        seat->setHasPlayer(entry.has_player());
    }
}
