/*
 * Builds protocol messages with fixed, recognizable values, so that a case passes only the fields
 * it cares about. The small builders return messages by value, and larger ones nest them: a Lundao
 * status holds players, for example. In several builders a negative argument leaves an optional
 * field unset, while zero still sets it. addValidBodies uses the builders, and fills simple
 * messages by hand, to store one serialized body per row name in the caller's map.
 */
#pragma once
// Messages of the mail, friends, chat, status, Lundao and purchase rows of the character
// controller, built complete unless a case leaves a field out on purpose.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/support/game/HandlerCase.h"

namespace socialmsg {

using namespace Q7::Protocol;

// The receiver is always 1001 and the type 0. Sender name and subject carry the ids, so mail 501
// from 2002 gets the subject "主题501" and can be told from others in a list.
inline Mail mail(int64_t id, int64_t sender, MailStatus status, bool attachment, int sendTime) {
    Mail out;
    out.set_id(id);
    out.set_receiverid(1001);
    out.set_senderid(sender);
    out.set_receivername("我");
    out.set_sendername("寄件人" + std::to_string(sender));
    out.set_status(status);
    out.set_type(static_cast<MailType>(0));
    out.set_sendtime(sendTime);
    out.set_subject("主题" + std::to_string(id));
    // The %s stays in the text as it is; nothing fills it in here.
    out.set_content("内容 %s");
    out.set_hasattachment(attachment);
    return out;
}

// Level 20 and rank 3 are the same for everyone, so cases tell people apart by id and name.
inline Others others(int64_t id, const std::string& name, int friendType = -1) {
    Others out;
    out.set_id(id);
    out.set_name(name);
    out.set_level(20);
    out.set_rank(3);
    // The default -1 leaves the field unset, which differs from group 0: a 0 is written and counts
    // as present.
    if (friendType >= 0) out.set_friendtype(static_cast<FriendGroup>(friendType));
    return out;
}

// Only speaker and text vary. Time, channel 1, VIP level and VIP experience are constants that a
// case can rely on in its expectations.
inline Speak speak(int64_t speaker, const std::string& content) {
    Speak out;
    out.set_speakerid(speaker);
    out.set_speakername("说话人");
    out.set_content(content);
    out.set_time(1700000000);
    out.set_channel(static_cast<SpeakChannel>(1));
    out.set_viplevel(2);
    out.set_vipexp(30);
    return out;
}

// A negative accDollar or remaining leaves that field out, so a case can test a message without
// it. The needed amount is set in either case, and both flags are true.
inline MonthVipStatus monthVip(int needed, int accDollar, int remaining) {
    MonthVipStatus out;
    out.set_vipdollarneeded(needed);
    out.set_viplastdays(30);
    out.set_activated(true);
    if (accDollar >= 0) out.set_accdollar(accDollar);
    if (remaining >= 0) out.set_remainingdays(remaining);
    out.set_cantakeaward(true);
    return out;
}

// Only id and name differ between players; type, battle power 900 and level 40 are fixed.
inline OtherPlayer otherPlayer(int64_t id, const std::string& name) {
    OtherPlayer out;
    out.set_actortypeid(10002);
    out.set_name(name);
    out.set_battlepower(900);
    out.set_level(40);
    out.set_actorid(id);
    return out;
}

// A status with `seats` filled seats (each held by a player) when seats >= 0; without fight
// status when seats < 0.
inline LundaoStatus lundao(int seats) {
    LundaoStatus out;
    out.set_canfight(true);
    out.set_endtime(5000);
    out.set_canadmire(true);
    *out.mutable_admiretarget() = otherPlayer(77, "榜首");
    // Leaving here keeps the fight status absent. With seats 0 the code goes on, and the fight
    // status is then present with no positions.
    if (seats < 0) return out;
    // mutable_fightstatus() creates the nested message inside out, which keeps ownership, so the
    // pointer must not be deleted.
    LundaoFightStatus* fight = out.mutable_fightstatus();
    fight->set_ganwutoday(12);
    fight->set_jinxianlingcount(3);
    fight->set_topplayerganwu(99);
    // Each seat gets its own values: lundao(2) fills seat 0 with player 80 "座0" and 10 minutes,
    // and seat 1 with player 81 "座1" and 11 minutes.
    for (int i = 0; i < seats; ++i) {
        LundaoPositionStatus* seat = fight->add_positions();
        seat->set_position(i);
        seat->set_occupiedminutes(10 + i);
        *seat->mutable_player() = otherPlayer(80 + i, "座" + std::to_string(i));
    }
    return out;
}

// The award is ready and not yet taken. The owned NPC ids run up from 10001, so owned 2 adds 10001
// and 10002, and 0 leaves the list empty.
inline TianYuanCollect tianyuan(int64_t id, int owned) {
    TianYuanCollect out;
    out.set_id(id);
    out.set_hastakenaward(false);
    out.set_cantakeaward(true);
    for (int i = 0; i < owned; ++i) out.add_existsnpcs(10001 + i);
    return out;
}

// Values grow with the index: goods(2, "g") gives g0 with price 6 and dollar 60, then g1 with
// price 12 and dollar 120. Only the first one is marked as a first top-up.
inline TopUpGoodList goods(int count, const std::string& prefix) {
    TopUpGoodList out;
    for (int i = 0; i < count; ++i) {
        TopUpGood* good = out.add_goods();
        good->set_id(prefix + std::to_string(i));
        good->set_price(6 * (i + 1));
        good->set_dollar(60 * (i + 1));
        good->set_vipexp(i);
        good->set_firsttopup(i == 0);
    }
    return out;
}

// BuyStamina or BuyGodStamina; newStamina < 0 leaves it out.
template <class Buy>
Buy purchase(int bought, int newStamina, int newDollar, int times) {
    Buy out;
    out.set_staminabought(bought);
    if (newStamina >= 0) out.set_newstamina(newStamina);
    out.set_dollarcost(1);
    out.set_newdollar(newDollar);
    out.set_boughttime(times);
    return out;
}

// Same shape as purchase(), but written out since this message names its fields qi instead of
// stamina. A negative newQi leaves the new amount out.
inline BuyQi buyQi(int bought, int newQi, int newDollar, int times) {
    BuyQi out;
    out.set_qibought(bought);
    if (newQi >= 0) out.set_newqi(newQi);
    out.set_dollarcost(1);
    out.set_newdollar(newDollar);
    out.set_boughttime(times);
    return out;
}

// A body that parses for each row of this group, for the table-wide suites.
inline void addValidBodies(std::map<std::string, std::string>* out) {
    // Entries are written with operator[], so a body already stored under the same key is replaced
    // and other keys of the map stay.
    GetMails mails;
    *mails.add_maillist() = mail(501, 2002, static_cast<MailStatus>(0), false, 100);
    (*out)["MailGetMail"] = gametest::body(mails);
    SendMail sent;
    sent.set_success(true);
    (*out)["SendMail"] = gametest::body(sent);
    MailReceived received;
    *received.mutable_mail() = mail(502, 2002, static_cast<MailStatus>(0), true, 200);
    (*out)["MailReceived"] = gametest::body(received);
    GetAttach attach;
    attach.set_id(502);
    (*out)["DataGetAttach"] = gametest::body(attach);
    GetFriends friends;
    *friends.add_friendlist() = others(2002, "好友");
    // The count is a field of its own and does not follow the list, so it must be changed by hand
    // when friends are added here.
    friends.set_count(1);
    (*out)["GetFriendsToClient"] = gametest::body(friends);
    // The field is called friend, a C++ keyword, which is why protobuf puts an underscore after
    // the accessor name.
    AddFriend added;
    added.set_success(true);
    *added.mutable_friend_() = others(2003, "新友");
    (*out)["AddFriendsToClient"] = gametest::body(added);
    DeleteFriend deleted;
    deleted.set_id(2002);
    (*out)["DataDeleteFriend"] = gametest::body(deleted);
    GetFans fans;
    *fans.add_fanlist() = others(2004, "粉丝");
    (*out)["DataGetFans"] = gametest::body(fans);
    (*out)["Speak"] = gametest::body(speak(2002, "你好"));
    AllAnnouncements notices;
    Announcement* notice = notices.add_announcementlist();
    notice->set_subject("公告");
    notice->add_content("第一行");
    notices.set_count(1);
    (*out)["AllAnnouncements"] = gametest::body(notices);
    BoughtVipGifts gifts;
    gifts.add_itemid(3);
    (*out)["DataBoughtVipGifts"] = gametest::body(gifts);
    (*out)["DataGetFirstTopUpAward"] = gametest::body(GetFirstTopUpAward());
    (*out)["DataGetSecondTopUpAward"] = gametest::body(GetSecondTopUpAward());
    (*out)["DataBuyStamina"] = gametest::body(purchase<BuyStamina>(10, 60, 90, 1));
    TopUp topUp;
    topUp.set_dollar(60);
    topUp.set_newdollar(160);
    topUp.set_newvip(1);
    (*out)["DataTopUp"] = gametest::body(topUp);
    (*out)["DataBuyQi"] = gametest::body(buyQi(5, 25, 80, 2));
    (*out)["DataBuyGodStamina"] = gametest::body(purchase<BuyGodStamina>(4, 14, 70, 3));
    // The keys are row names and need not match the message type: ReadMail is stored under
    // "ReadMaikl". Keep such spellings as they are.
    ReadMail read;
    read.set_success(true);
    (*out)["ReadMaikl"] = gametest::body(read);
    FinishGuide guide;
    guide.set_id(1);
    (*out)["DataFinishGuide"] = gametest::body(guide);
    (*out)["LiudaoNextDay"] = "";
    (*out)["DataChangeName"] = gametest::body(ChangeName());
    (*out)["DataLundaoStatus"] = gametest::body(lundao(2));
    AdmireLundao admire;
    admire.set_ganwu(5);
    (*out)["DataAdmireLundao"] = gametest::body(admire);
    // The nested status is a full one with a single seat, so the body also covers the fight
    // status.
    AttackLundao attack;
    attack.set_emptyposition(false);
    *attack.mutable_status() = lundao(1);
    attack.set_needrefresh(false);
    (*out)["DataAttackLundao"] = gametest::body(attack);
    (*out)["DataTaskFinished"] = "";
    (*out)["MonthVipStatus"] = gametest::body(monthVip(300, 20, 5));
    TakeDailyMonthVipAward daily;
    *daily.mutable_status() = monthVip(300, 20, 5);
    (*out)["TakeDailyMonthVipAward"] = gametest::body(daily);
    (*out)["DataGetDailyTopUpAward"] = gametest::body(GetDailyTopUpAward());
    // The same collection status is sent alone and then copied into the award reply below, so both
    // bodies agree: collection 1 with two NPCs.
    TianYuanCollectStatus collections;
    *collections.add_collectinfo() = tianyuan(1, 2);
    (*out)["DataTianYuanCollectStatus"] = gametest::body(collections);
    TakeTianYuanCollectAward collected;
    *collected.mutable_status() = collections;
    (*out)["DataTakeTianYuanCollectAward"] = gametest::body(collected);
    (*out)["ReturnGiftTaken"] = gametest::body(ReturnGiftTaken());
    // Level 2 and experience 40 are used twice, for the status body and inside the reply to making
    // a pill.
    AlchemistStatus alchemy;
    alchemy.set_level(2);
    alchemy.set_exp(40);
    (*out)["DataGetAlchimestStatus"] = gametest::body(alchemy);
    MakeAlchemist made;
    made.set_id(1);
    *made.mutable_status() = alchemy;
    (*out)["DataMakeAlchimest"] = gametest::body(made);
    HasUnOpitionStatus flags;
    flags.set_hasunopitionstatus(5);
    (*out)["DataHasUnopitionStatus"] = gametest::body(flags);
    (*out)["DataTopUpGoodList"] = gametest::body(goods(2, "g"));
}

}  // namespace socialmsg
