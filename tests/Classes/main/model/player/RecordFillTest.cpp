// The fills of the controller-built, temple and sect records from parsed server messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/RecordFill.h"
#include "Classes/main/model/TempleRecords.h"
#include "engine/base/CCArray.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/model/SettledPools.h"

namespace pb = Q7::Protocol;
using modeltest::award;
using modeltest::received;

namespace {

// Builds protocol messages by hand, passes them through received() into the RecordFill functions
// and checks the fields of the records that come out. Small builders such as baseMail, baseFriend,
// sweepResult and sectInfo supply filled messages that a test then varies. Ids and amounts are
// mostly expected as decimal text, so a changed digit, sign or default shows at once. This
// constant is 2^53 + 1, the first positive whole number a double cannot hold: a fill that went
// through double would give 9007199254740992 and fail. Tests that fill pooled arrays call
// enginetest::ensurePool() beforehand.
constexpr int64_t kBeyondDouble = (int64_t{1} << 53) + 1;  // 9007199254740993

// Leaves arenaopponentid, friendid and friendadded unset, so a test can check their absence or add
// them itself.
pb::Mail baseMail() {
    pb::Mail mail;
    mail.set_id(kBeyondDouble);
    mail.set_receiverid(2);
    mail.set_senderid(3);
    mail.set_receivername("me");
    mail.set_sendername("you");
    mail.set_status(pb::MAIL_STATUS_0);
    mail.set_type(pb::MAIL_TYPE_4);
    mail.set_sendtime(1700000000);
    mail.set_subject("hello");
    // The % sequences must come out unchanged. That shows the text is copied and not run through a
    // printf-style formatter, where %n would write to memory.
    mail.set_content("body %s %n");
    mail.set_hasattachment(true);
    return mail;
}

TEST(RecordFillTest, MailWithoutOptionalFieldsKeepsThemEmpty) {
    MailInfo record;
    RecordFill::mail(received(baseMail()), &record);
    EXPECT_EQ(record.id, "9007199254740993");
    EXPECT_EQ(record.receiverid, "2");
    EXPECT_EQ(record.senderid, "3");
    EXPECT_EQ(record.receivername, "me");
    EXPECT_EQ(record.sendername, "you");
    EXPECT_EQ(record.subject, "hello");
    EXPECT_EQ(record.content, "body %s %n");
    EXPECT_EQ(record.type, 4);
    EXPECT_TRUE(record.hasattachment);
    // An absent optional id becomes empty text and not "0", so the record keeps the difference
    // between no id and an id of zero.
    EXPECT_EQ(record.arenaopponentid, "");
    EXPECT_EQ(record.friendid, "");
    EXPECT_EQ(record.sendtime, "1700000000");
    EXPECT_FALSE(record.friendadded);
    EXPECT_EQ(record.status, "0");
}

TEST(RecordFillTest, MailStatusIsItsNumberAndOptionalFieldsAreCopiedWhenPresent) {
    const struct {
        pb::MailStatus status;
        const char* text;
    } rows[] = {{pb::MAIL_STATUS_0, "0"}, {pb::MAIL_STATUS_1, "1"}, {pb::MAIL_STATUS_2, "2"}};
    // Message and record are built anew for each row, so a status left from the row before cannot
    // make the next one pass.
    for (const auto& row : rows) {
        pb::Mail mail = baseMail();
        mail.set_status(row.status);
        // 2^40 does not fit in 32 bits; a fill that narrowed the id would give "0" here instead of
        // 1099511627776.
        mail.set_arenaopponentid(int64_t{1} << 40);
        mail.set_friendid(77);
        mail.set_friendadded(true);
        MailInfo record;
        RecordFill::mail(received(mail), &record);
        EXPECT_EQ(record.status, row.text);
        EXPECT_EQ(record.arenaopponentid, "1099511627776");
        EXPECT_EQ(record.friendid, "77");
        EXPECT_TRUE(record.friendadded);
    }
}

TEST(RecordFillTest, AnnouncementGotoPanelLinesAndSeq) {
    pb::Announcement without;
    without.set_subject("s");
    Announce a;
    RecordFill::announcement(received(without), &a);
    // The defaults differ: an absent panel gives -1, while an absent seq gives 0. A panel number
    // of 0 therefore stays distinct from none.
    EXPECT_EQ(a.gotopanel, -1);
    EXPECT_TRUE(a.content.empty());
    EXPECT_EQ(a.seq, 0);
    EXPECT_EQ(a.subject, "s");

    pb::Announcement with;
    with.set_subject("t");
    with.add_content("one");
    with.add_content("two");
    with.add_content("three");
    with.set_gotopanel(6);
    with.set_seq(4);
    Announce b;
    RecordFill::announcement(received(with), &b);
    EXPECT_EQ(b.gotopanel, 6);
    // Compared as a whole vector, so the number of lines and their order both count.
    EXPECT_EQ(b.content, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(b.seq, 4);
}

pb::Others baseFriend() {
    pb::Others other;
    other.set_id(kBeyondDouble);
    other.set_name("Lin");
    other.set_level(30);
    other.set_rank(12);
    other.set_templelvel(4);
    other.set_todayghost(2);
    return other;
}

// The mapping is a table and not a cast: groups 0, 1, 2 and 3 become relations 0, 2, 3 and 1.
// Passing the enum number straight through would be right for group 0 alone.
TEST(RecordFillTest, FriendGroupsMapToRelationKinds) {
    const struct {
        pb::FriendGroup group;
        int relation;
    } rows[] = {{pb::FRIEND_GROUP_0, 0}, {pb::FRIEND_GROUP_1, 2}, {pb::FRIEND_GROUP_2, 3}, {pb::FRIEND_GROUP_3, 1}};
    for (const auto& row : rows) {
        pb::Others other = baseFriend();
        other.set_friendtype(row.group);
        auto* record = new FriendArena();
        // Both values are set wrong on purpose. 9 is no relation in the table and haunted must end
        // up false, so a field that the fill skipped would show.
        record->relationType = 9;
        record->haunted = true;
        RecordFill::friendArena(received(other), record);
        EXPECT_EQ(record->relationType, row.relation) << row.group;
        EXPECT_EQ(record->id, "9007199254740993");
        EXPECT_EQ(record->name, "Lin");
        EXPECT_EQ(record->rank, "12");
        EXPECT_EQ(record->level, "30");
        EXPECT_EQ(record->templelvel, "4");
        EXPECT_EQ(record->todayghost, "2");
        EXPECT_FALSE(record->haunted);
        // Gives back the reference that came with new; the record is counted and is not deleted
        // directly.
        record->release();
    }
}

TEST(RecordFillTest, UnknownFriendGroupLeavesTheRelation) {
    // Group 7 on the wire: the parser keeps it as an unknown field.
    std::string bytes;
    // The setter takes the enum type, so a group outside it is added as raw bytes after a valid
    // serialized message.
    ASSERT_TRUE(q7proto::serialize(baseFriend(), &bytes));
    // A protobuf tag is the field number times 8 plus the wire type: 0x60 is 96 = 12 * 8 + 0, so
    // field 12 as a varint, and 0x07 is its value. The length 2 is given so that the string does
    // not depend on a terminator.
    bytes += std::string("\x60\x07", 2);  // field 12, varint 7
    pb::Others other;
    ASSERT_EQ(q7proto::parse(bytes.data(), bytes.size(), &other), q7proto::ParseResult::Ok);
    FriendArena record;
    // 2 must survive the fill. With no group readable in the message the relation is left alone,
    // and is not reset to 0, while the other fields are still written.
    record.relationType = 2;
    RecordFill::friendArena(other, &record);
    EXPECT_EQ(record.relationType, 2);
    EXPECT_EQ(record.name, "Lin");
}

TEST(RecordFillTest, NpcExpAwardLevelUpOnlyWhenPresent) {
    pb::NpcExpAward exp;
    exp.set_id(kBeyondDouble);
    exp.set_exp(50);
    exp.set_newexp(120);
    exp.set_oldlevel(7);
    exp.set_type(pb::EXP_TYPE_MAGIC);
    NpcExpAwardData without;
    // The old text must be gone afterwards: a missing level-up is written as empty and not
    // skipped, so a reused record cannot keep an earlier level.
    without.levelup = "stale";
    RecordFill::npcExpAward(received(exp), &without);
    EXPECT_EQ(without.id, "9007199254740993");
    EXPECT_EQ(without.exp, "50");
    EXPECT_EQ(without.levelup, "");
    EXPECT_EQ(without.newexp, "120");
    EXPECT_EQ(without.oldlevel, "7");
    EXPECT_EQ(without.type, 3);

    // Presence decides, not the value: a level-up explicitly set to 0 gives "0", whereas the unset
    // one above gave empty text.
    exp.set_levelup(0);
    NpcExpAwardData zero;
    RecordFill::npcExpAward(received(exp), &zero);
    EXPECT_EQ(zero.levelup, "0");
}

// Builds one battle of a sweep. Both lists keep the order given, which matters because the fill
// takes the first companion award and the last other award.
pb::SweepLevelResult sweepResult(int coin, std::initializer_list<int> npcExps, std::initializer_list<pb::Award> others) {
    pb::SweepLevelResult result;
    result.mutable_battleaward()->set_coin(coin);
    for (int exp : npcExps) {
        pb::NpcExpAward* npc = result.mutable_battleaward()->add_npcawards();
        npc->set_id(1);
        npc->set_exp(exp);
        npc->set_newexp(0);
        npc->set_type(pb::EXP_TYPE_1);
    }
    for (const pb::Award& other : others) *result.add_otherawardlist() = other;
    return result;
}

TEST(RecordFillTest, SweepGivesOneRecordPerBattleKeepingTheLastOtherAward) {
    pb::SweepLevel sweep;
    sweep.set_levelid(kBeyondDouble);
    sweep.set_updatedattackcount(1);
    sweep.set_nextsweeptime(0);
    *sweep.add_resultlist() = sweepResult(100, {30, 40}, {award(7, 40001, 2), award(5, 30012, 1)});
    *sweep.add_resultlist() = sweepResult(200, {}, {});  // no companion award, no other award
    *sweep.add_resultlist() = sweepResult(300, {10}, {award(3, 20001, 1)});

    // The results array is used without a release, so a pool must exist before the fill runs. The
    // log capture also has to start before it, or the lines checked at the end would be missed.
    enginetest::ensurePool();
    enginetest::LogCapture log;
    engine::CCArray* results = RecordFill::sweepResults(received(sweep));
    // An assertion and not an expectation, since the loop below reads three entries and must not
    // run on a shorter array.
    ASSERT_EQ(results->count(), 3u);
    // The index counts from 1. Battle 1 has companion exps 30 and 40 and shows "30", the first;
    // its other awards are 7:40001:2 and 5:30012:1, and it shows the last. Battle 2 has neither,
    // so both texts are empty and not "0".
    const struct {
        const char* index;
        const char* coin;
        const char* exp;
        const char* other;
    } rows[] = {{"1", "100", "30", "5:30012:1"}, {"2", "200", "", ""}, {"3", "300", "10", "3:20001:1"}};
    for (unsigned i = 0; i < 3; ++i) {
        auto* record = static_cast<TaskAttackAwardData*>(results->objectAtIndex(i));
        EXPECT_EQ(record->battleIndex, rows[i].index);
        EXPECT_EQ(record->levelid, "9007199254740993");
        EXPECT_EQ(record->coin, rows[i].coin);
        EXPECT_EQ(record->exp, rows[i].exp);
        EXPECT_EQ(record->otherAward, rows[i].other);
    }
    // One line is logged per battle, with the counts 2, 0 and 1. The equals signs in the text are
    // full-width characters, so the search fails if either side is changed to ASCII.
    EXPECT_EQ(log.count("连闯Award个数＝＝2"), 1u);
    EXPECT_EQ(log.count("连闯Award个数＝＝0"), 1u);
    EXPECT_EQ(log.count("连闯Award个数＝＝1"), 1u);
}

TEST(RecordFillTest, SweepResultsDieWithTheirArray) {
    pb::SweepLevel sweep;
    sweep.set_levelid(1);
    sweep.set_updatedattackcount(1);
    sweep.set_nextsweeptime(0);
    *sweep.add_resultlist() = sweepResult(1, {1}, {});
    // Built ahead of the baseline, so that only the fill and the drain lie between the two counts.
    const pb::SweepLevel message = received(sweep);
    enginetest::ensurePool();
    // Has to come before the baseline is read: an object still waiting in a pool from earlier
    // would be freed by drainPool() and pull the second count below the first.
    modeltest::settlePools();
    const int64_t before = engine::CCObject::liveObjectCount();
    // The result is dropped on purpose. Nothing retains the array, so draining the pool must free
    // it and its records; a record with one reference too many would keep the count above the
    // baseline.
    RecordFill::sweepResults(message);
    enginetest::drainPool();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

// With withOptional false, accdollar and remainingdays stay unset, which the two month-card fills
// treat differently.
pb::MonthVipStatus monthStatus(bool withOptional) {
    pb::MonthVipStatus status;
    status.set_vipdollarneeded(980);
    status.set_viplastdays(30);
    status.set_activated(true);
    status.set_cantakeaward(true);
    if (withOptional) {
        status.set_accdollar(305);
        status.set_remainingdays(12);
    }
    return status;
}

TEST(RecordFillTest, MonthCardStatusAndDailyReplyDiffer) {
    YuekaData status;
    RecordFill::monthVipStatus(received(monthStatus(true)), &status);
    EXPECT_EQ(status.vipdollarneeded, "980");
    EXPECT_EQ(status.viplastdays, "30");
    EXPECT_TRUE(status.activated);
    EXPECT_EQ(status.accdollar, "305");
    EXPECT_EQ(status.remainingdays, "12");
    EXPECT_TRUE(status.cantakeaward);

    // The same message through the daily fill: the two money fields are divided by ten, 980 to 98
    // and 305 to 30 with the rest dropped, while the day counts are unchanged.
    YuekaData daily;
    RecordFill::monthVipDailyStatus(received(monthStatus(true)), &daily);
    EXPECT_EQ(daily.vipdollarneeded, "98");
    EXPECT_EQ(daily.accdollar, "30");
    EXPECT_EQ(daily.viplastdays, "30");
    EXPECT_EQ(daily.remainingdays, "12");

    YuekaData statusMissing;
    // The status fill replaces old text with "0" when the optional fields are absent.
    statusMissing.accdollar = statusMissing.remainingdays = "stale";
    RecordFill::monthVipStatus(received(monthStatus(false)), &statusMissing);
    EXPECT_EQ(statusMissing.accdollar, "0");
    EXPECT_EQ(statusMissing.remainingdays, "0");

    // The daily fill has no "0" default: on a new record the absent fields read as empty text.
    YuekaData dailyMissing;
    RecordFill::monthVipDailyStatus(received(monthStatus(false)), &dailyMissing);
    EXPECT_EQ(dailyMissing.accdollar, "");
    EXPECT_EQ(dailyMissing.remainingdays, "");

    pb::MonthVipStatus negative = monthStatus(true);
    // -15 / 10 is -1.5, which C++ integer division cuts to -1; rounding down would give -2.
    negative.set_vipdollarneeded(-15);
    YuekaData toward;
    RecordFill::monthVipDailyStatus(received(negative), &toward);
    EXPECT_EQ(toward.vipdollarneeded, "-1") << "integer division rounds toward zero";
}

// The record has three award slots. A slot without an award holds "0", and awards after the third
// are dropped.
TEST(RecordFillTest, NewcomerDayKeepsAtMostThreeAwards) {
    const struct {
        int awards;
        NoviceAwards expected;
    } rows[] = {
        {0, {"0", "0", "0"}},
        {2, {"7:40001:1", "7:40002:2", "0"}},
        {5, {"7:40001:1", "7:40002:2", "7:40003:3"}},
    };
    for (const auto& row : rows) {
        pb::NewcomerAward day;
        day.set_logindayindex(3);
        day.set_istaken(false);
        day.set_cantake(true);
        // The k-th award, from 0, is 7:(40001 + k):(k + 1), so the text in each slot tells which
        // award landed there.
        for (int k = 0; k < row.awards; ++k) *day.add_awards() = award(7, 40001 + k, k + 1);
        enginetest::LogCapture log;
        NoviceWelfareData record;
        RecordFill::noviceDay(received(day), &record);
        EXPECT_EQ(record.logindayindex, 3);
        EXPECT_FALSE(record.istaken);
        EXPECT_TRUE(record.cantake);
        EXPECT_EQ(record.awardArr, row.expected) << row.awards;
        // One log line per stored award: 0 for none, 2 for two, and 3 for five, because the
        // dropped ones are not logged.
        EXPECT_EQ(log.count("data->awardArr["), static_cast<size_t>(std::min(row.awards, 3))) << row.awards;
        if (row.awards > 0) {
            EXPECT_TRUE(log.contains("data->awardArr[0]==7:40001:1"));
        }
    }
}

// Puts big into the five fields that must carry a full 64-bit number and small into the other
// numeric ones, so a test can check each group in one loop with a single expected text.
pb::CharacterSectInfo sectInfo(int64_t big, int small) {
    pb::CharacterSectInfo info;
    info.set_id(big);
    info.set_name("Hall");
    info.set_lv(small);
    info.set_battlepower(small);
    info.set_templelv(small);
    info.set_templedefence(small);
    info.set_mapoftemple(big);
    info.set_secttype(small);
    info.set_sectcredit(big);
    info.set_sectfeats(big);
    info.set_sectjob("job");
    info.set_secttitle("title");
    info.set_costtaofaling(big);
    info.set_distance(small);
    info.set_sectcreditrank(small);
    info.set_secttitleid(small);
    info.set_secttitlelv(small);
    info.set_rankawardfeatsview(small);
    info.set_sectjobid(small);
    info.set_servername("S1");
    info.set_serverid(small);
    return info;
}

TEST(RecordFillTest, TempleStandingWritesWholeNumbersAndLogs) {
    enginetest::LogCapture log;
    TempleOneInfoData record;
    RecordFill::templeOneInfo(received(sectInfo(kBeyondDouble, 6)), &record);
    // These five are filled from big, so each must keep the last digit that a double would lose.
    for (const std::string* big : {&record.id, &record.mapoftemple, &record.sectcredit, &record.sectfeats,
                                   &record.costtaofaling}) {
        EXPECT_EQ(*big, "9007199254740993");
    }
    for (const std::string* small : {&record.lv, &record.battlepower, &record.templelv, &record.templeDefence,
                                     &record.secttype, &record.distance, &record.sectcreditrank,
                                     &record.rankawardfeatsview, &record.secttitleid, &record.secttitlelv,
                                     &record.sectjobid, &record.serverid}) {
        EXPECT_EQ(*small, "6");
    }
    EXPECT_EQ(record.name, "Hall");
    EXPECT_EQ(record.sectjob, "job");
    EXPECT_EQ(record.secttitle, "title");
    EXPECT_EQ(record.servername, "S1");
    EXPECT_TRUE(log.contains("data->templeDefence==6"));
    EXPECT_TRUE(log.contains("info.costtaofaling()==9007199254740993"));

    // A zero is written as the text "0" and not left empty.
    TempleOneInfoData zeros;
    RecordFill::templeOneInfo(received(sectInfo(0, 0)), &zeros);
    EXPECT_EQ(zeros.id, "0");
    EXPECT_EQ(zeros.sectfeats, "0");
    EXPECT_EQ(zeros.templeDefence, "0");

    // No expectation follows; the call passes by returning without writing through the null
    // record.
    RecordFill::templeOneInfo(received(sectInfo(1, 1)), nullptr);  // ignored
}

TEST(RecordFillTest, AttackReportGhostAndKick) {
    pb::SectAttackReport report;
    report.set_attacktime(1700000000);
    report.set_attacker(kBeyondDouble);
    report.set_attackername("Wu");
    // As with the mail body, the %d must arrive as plain text.
    report.set_report("r%d");
    report.set_serverid(3);
    // 2^53 - 1, chosen to differ from the attacker id so that mixing up the two fields would show.
    report.set_id(kBeyondDouble - 2);
    report.set_isstrikeback(true);
    AttackReportData data;
    RecordFill::attackReport(received(report), &data);
    EXPECT_EQ(data.attacktime, "1700000000");
    EXPECT_EQ(data.attacker, "9007199254740993");
    EXPECT_EQ(data.attackername, "Wu");
    EXPECT_EQ(data.report, "r%d");
    EXPECT_EQ(data.serverid, "3");
    EXPECT_EQ(data.id, "9007199254740991");
    EXPECT_TRUE(data.isstrikeback);

    pb::KickGhost kick;
    kick.mutable_ghost()->set_senderid(kBeyondDouble);
    kick.mutable_ghost()->set_sendername("Ghost");
    kick.set_merit(15);
    kick.set_believer(-3);
    enginetest::ensurePool();
    // Taken before the record is created, so it must be reached again once record and ghost are
    // both gone. The pool is not drained in between, so after the fill the record has to hold the
    // only reference to the ghost; one left to a pool would still be counted.
    const int64_t before = engine::CCObject::liveObjectCount();
    auto* kicked = new KickGhosts();
    RecordFill::kickGhosts(received(kick), kicked);
    // Stops the test here if no ghost was made, as the next lines go through the pointer.
    ASSERT_NE(kicked->getGhost(), nullptr);
    EXPECT_EQ(kicked->getGhost()->senderid, "9007199254740993");
    EXPECT_EQ(kicked->getGhost()->sendername, "Ghost");
    EXPECT_EQ(kicked->merit, "15");
    EXPECT_EQ(kicked->believer, "-3");
    kicked->release();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before) << "the ghost goes with its record";
}

TEST(RecordFillTest, SectShopItemReadsTheFirstAwardOfAPossiblyEmptyList) {
    pb::SectShopItem empty;
    empty.set_index(2);
    empty.set_needfeat(kBeyondDouble);
    SectaeianitemData none;
    RecordFill::sectShopItem(received(empty), &none);
    EXPECT_EQ(none.index, "2");
    EXPECT_EQ(none.needfeat, "9007199254740993");
    // With no award in the list the text is "0"; the fill must check for this before it reads the
    // first entry.
    EXPECT_EQ(none.awardview, "0");

    pb::SectShopItem item = empty;
    *item.add_awardview() = award(3, 12, 2);
    *item.add_awardview() = award(7, 40001, 9);
    SectaeianitemData first;
    RecordFill::sectShopItem(received(item), &first);
    // The first of the two awards counts here, whereas a sweep keeps the last one.
    EXPECT_EQ(first.awardview, "3:12:2");
}

TEST(RecordFillTest, SectRankAwardStringAndCount) {
    sectrankawardData record;
    RecordFill::sectRankAward(received(award(5, 30012, 4)), &record);
    EXPECT_EQ(record.nextawardview, "5:30012:4");
    // The count appears twice in the record: inside the award text and alone as text.
    EXPECT_EQ(record.count, "4");
}

// awardString joins type, id and count as they stand, without rules by type: type 101 stays
// "101:0:500" here, while awardToString replaces the id and takes the count from the coin field.
TEST(RecordFillTest, AwardStringOfAProtocolAward) {
    EXPECT_EQ(RecordFill::awardString(award(12, 200013, 1)), "12:200013:1");
    EXPECT_EQ(RecordFill::awardString(award(101, 0, 500)), "101:0:500");
    EXPECT_EQ(GameHelper::makeAwardString(7, "40001", 3), "7:40001:3");
}

// The award text by entity type: its id and count depend on the type.
TEST(RecordFillTest, AwardToStringByEntityType) {
    // Id and count are 0, so the 500 in "101:40094:500" can only come from the coin field, and the
    // id 40094 is supplied by the function.
    pb::Award coins = award(101, 0, 0);
    coins.set_coin(500);
    // The 7s are decoys: the text must be "105:40095:30", with a fixed id and the dollar amount.
    pb::Award dollars = award(105, 7, 7);
    dollars.set_dollar(30);
    // Id 555 and count 4 must not appear. The text takes the type id of the nested npc, 10002, and
    // a count of 1.
    pb::Award companion = award(10, 555, 4);
    pb::Npc* npc = companion.mutable_npc();
    npc->set_id(1);
    npc->set_typeid_(10002);
    npc->set_ismain(false);
    npc->set_relation(0);
    npc->set_battlepower(0);
    npc->set_potential(0);
    npc->set_evolvelevel(0);
    npc->set_inxiulian(false);
    npc->set_inhufa(false);
    npc->set_activatedmifaindex(0);
    // Types 2, 3, 5 and 7 keep id and count. Type 12 drops the last digit of the id, 40125 to
    // 4012, and type 8 keeps the id but makes the count 1. Types 0, 6 and 102 give zero for both,
    // whatever the message holds.
    const struct {
        pb::Award award;
        const char* text;
    } rows[] = {
        {award(3, 20001, 2), "3:20001:2"},   {award(5, 30012, 4), "5:30012:4"},
        {award(7, 40001, 9), "7:40001:9"},   {award(2, 10003, 6), "2:10003:6"},
        {award(12, 40125, 3), "12:4012:3"},  {coins, "101:40094:500"},
        {dollars, "105:40095:30"},           {award(8, 40016, 5), "8:40016:1"},
        {companion, "10:10002:1"},           {award(6, 40001, 9), "6:0:0"},
        {award(102, 40001, 9), "102:0:0"},   {award(0, 40001, 9), "0:0:0"},
    };
    for (const auto& row : rows) {
        // Adds the expected text to a failure message, which otherwise would not tell which row
        // failed.
        SCOPED_TRACE(row.text);
        EXPECT_EQ(RecordFill::awardToString(received(row.award)), row.text);
    }
}

// A coin award of a sweep keeps its amount.
TEST(RecordFillTest, SweepNamesACoinAwardWithItsAmount) {
    pb::SweepLevel sweep;
    sweep.set_levelid(1);
    sweep.set_updatedattackcount(1);
    sweep.set_nextsweeptime(0);
    pb::Award coins = award(101, 0, 0);
    coins.set_coin(250);
    *sweep.add_resultlist() = sweepResult(10, {}, {coins});
    enginetest::ensurePool();
    engine::CCArray* results = RecordFill::sweepResults(received(sweep));
    ASSERT_EQ(results->count(), 1u);
    auto* record = static_cast<TaskAttackAwardData*>(results->objectAtIndex(0));
    // The sweep uses the text by type; plain joining would give "101:0:0" and lose the amount.
    EXPECT_EQ(record->otherAward, "101:40094:250");
    EXPECT_EQ(record->exp, "");
    // The helper joins whatever it gets: negative numbers and an empty id are kept, which leaves
    // two colons in a row.
    EXPECT_EQ(GameHelper::makeAwardString(-1, "", -2), "-1::-2");
}

}  // namespace
