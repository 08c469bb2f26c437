#pragma once
// One routine per record that the controllers fill from a parsed server message.  Each writes
// the record's fields in the order the record's readers expect, with the record's log lines,
// and reads repeated fields only below their size.  The controllers call these and write no
// fill of their own; list handling and posting stay with them.  A null record is ignored.
#include <cstdint>
#include <string>

namespace engine {
class CCArray;
}
namespace Q7 {
namespace Protocol {
class Announcement;
class Award;
class CharacterSectInfo;
class GhostInMyTemple;
class KickGhost;
class LundaoStatus;
class Mail;
class MonthVipStatus;
class NewcomerAward;
class NpcExpAward;
class Others;
class SectAttackReport;
class SectShopItem;
class Speak;
class SweepLevel;
}  // namespace Protocol
}  // namespace Q7

class Announce;
class AttackReportData;
class FriendArena;
class KickGhosts;
class LundaoStatusData;
class MailInfo;
class NoviceWelfareData;
class NpcExpAwardData;
class Person;
class SectaeianitemData;
class Speaks;
class TempleGhostInMy;
class TempleOneInfoData;
class YuekaData;
class sectrankawardData;

class RecordFill {
public:
    RecordFill() = delete;

    // The award string of a protocol award: entity type, shadow entity template id and count.
    static std::string awardString(const Q7::Protocol::Award& award);
    // The award string by entity type: 2, 3, 5 and 7 the shadow entity and its count, 8 the
    // shadow entity once, 10 the companion once, 12 the shadow entity's id divided by 10 with
    // its count, 101 the coin item "40094" with the coins, 105 the currency item "40095" with
    // the currency; any other type "<type>:0:0".
    static std::string awardToString(const Q7::Protocol::Award& award);

    // Every field, the optional ones only when present, the status last.
    static void mail(const Q7::Protocol::Mail& message, MailInfo* record);
    // A chat message; isSelf when the speaker is `player` (null: nobody is).  The companion
    // head stays "10934" unless the message names one.
    static void speak(const Q7::Protocol::Speak& message, Speaks* record, const Person* player);
    // gotopanel (-1 when absent), the content lines in order, seq, subject.
    static void announcement(const Q7::Protocol::Announcement& message, Announce* record);
    // name, id, rank, level; the relation from the friend group (0→0, 1→2, 2→3, 3→1; an absent
    // or other group leaves it); templelvel, todayghost; haunted cleared.
    static void friendArena(const Q7::Protocol::Others& message, FriendArena* record);
    // id, exp, levelup (empty when absent), newexp, oldlevel, type.
    static void npcExpAward(const Q7::Protocol::NpcExpAward& message, NpcExpAwardData* record);
    // A new autoreleased array of one TaskAttackAwardData per battle of the sweep: its index
    // from 1, the level, the coins, the first companion award's experience (empty when there
    // is none) and the awardToString text of the last other award.
    static engine::CCArray* sweepResults(const Q7::Protocol::SweepLevel& message);
    // The month card status as received; absent optional texts read "0".
    static void monthVipStatus(const Q7::Protocol::MonthVipStatus& message, YuekaData* record);
    // The month card status of the daily award reply: the currency figures divided by 10,
    // absent optional texts empty.
    static void monthVipDailyStatus(const Q7::Protocol::MonthVipStatus& message, YuekaData* record);
    // One newcomer award day; the first three awards become award strings, the rest are
    // ignored.
    static void noviceDay(const Q7::Protocol::NewcomerAward& message, NoviceWelfareData* record);

    // Temple and sect records; 64-bit numbers are written whole.
    static void templeOneInfo(const Q7::Protocol::CharacterSectInfo& message, TempleOneInfoData* record);
    static void attackReport(const Q7::Protocol::SectAttackReport& message, AttackReportData* record);
    static void ghostInMyTemple(const Q7::Protocol::GhostInMyTemple& message, TempleGhostInMy* record);
    // merit and believer, and a new ghost that the record holds.
    static void kickGhosts(const Q7::Protocol::KickGhost& message, KickGhosts* record);
    // index, needfeat and the first award's string ("0" stays when there is no award).
    static void sectShopItem(const Q7::Protocol::SectShopItem& message, SectaeianitemData* record);
    static void sectRankAward(const Q7::Protocol::Award& award, sectrankawardData* record);

    // Resets the debate status and fills it: the flags and end time, the homage target when
    // present, and the fight status with its seats when present.  Seats are never removed: a
    // reply with fewer seats leaves the rest reset.
    static void lundaoStatus(const Q7::Protocol::LundaoStatus& message, LundaoStatusData* record);
};
