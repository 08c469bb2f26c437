// Byte goldens and edge cases of the mount, training, mail, friend and chat, daily reward,
// ghost lord, notice, update and purchase messages.  A body that lacks a required field at
// any depth ends as MissingRequired (the handler logs and applies nothing); enum values
// outside their enum are kept as unknown bytes and written back after the known fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/main/protocol/support/Golden.h"
#include "tests/main/protocol/support/RoundTrip.h"
#include "tests/main/protocol/support/Wire.h"

namespace {

namespace qp = ::Q7::Protocol;
using google::protobuf::MessageLite;
using q7proto::ParseResult;
using q7prototest::serialized;
using q7prototest::parseInto;
using q7prototest::H;
using q7prototest::hex;
using q7prototest::lengthField;
using q7prototest::varintField;

// Required fields only, all 0 but the ids.
const char* const kHorse = "08 01 10 00 18 00 20 00 30 00 40 00 48 00 50 00 B0 01 00";
// Eight bytes: id 1, an empty name, level 0 and rank 0. Tests that embed it rely on that size when
// they write the length byte by hand.
const char* const kOthers = "08 01 12 00 18 00 20 00";
// Eleven fields of two bytes each, 22 bytes in all. The incomplete lord below is cut from this by
// byte count, so the layout matters there.
const char* const kGhostLord = "08 01 10 00 18 00 20 00 2A 00 30 00 38 00 40 00 48 00 50 00 58 00";
const char* const kPeachStatus = "08 01 10 00 18 00";

// A mail with its required fields and the given status and type.
std::string mail(uint64_t status, uint64_t type) {
    // Status is field 6 (tag 30) and type is field 7 (tag 38). Both are taken as 64-bit values so
    // that a case can send a number no enum could hold.
    return H("08 01 10 02 18 03 22 00 2A 00") + varintField(6, status) + varintField(7, type) + H("40 00 62 00 68 00");
}

// A chat message with its required fields, `channel` < 0 leaving the channel out.
std::string speak(int channel) {
    // The channel is field 5, so it goes between fields 4 and 7 and the body stays in field order.
    std::string body = H("08 01 12 00 1A 00 20 00");
    if (channel >= 0) body += varintField(5, static_cast<uint64_t>(channel));
    return body + H("38 00 40 00");
}

// The topic names the case in failure output. The body holds its own checks and shares no message
// with other cases.
struct GoldenCaseS10 {
    const char* topic;
    std::function<void()> run;
};

const std::vector<GoldenCaseS10>& goldenCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<GoldenCaseS10> kCasesS10 = {
        {"friend request: the friend is field 9", [] {
             qp::AddFriend a;
             // Tag 4A is field 9 with a length (9 * 8 + 2 = 74), and 08 is the size of kOthers.
             EXPECT_EQ(parseInto(H("08 01 4A 08") + H(kOthers), &a), ParseResult::Ok);
             ASSERT_TRUE(a.has_friend_());
             EXPECT_EQ(a.friend_().id(), 1);
             qp::AddFriend built;
             built.set_success(false);
             built.mutable_friend_()->set_id(2);
             built.mutable_friend_()->set_name("x");
             built.mutable_friend_()->set_level(3);
             built.mutable_friend_()->set_rank(4);
             // The friend takes nine bytes: 08 02, 12 01 78, 18 03 and 20 04. Success was set to
             // false and is still written, as 08 00.
             EXPECT_EQ(serialized(built), "08 00 4A 09 08 02 12 01 78 18 03 20 04");
             qp::AddFriend noSuccess;
             // The friend is complete here, but field 1 of the outer message is absent.
             EXPECT_EQ(parseInto(lengthField(9, H(kOthers)), &noSuccess), ParseResult::MissingRequired);
             qp::AddFriend badFriend;
             // The friend lacks its rank, field 4. The check for required fields goes into nested
             // messages, so the outer parse fails as well.
             EXPECT_EQ(parseInto(H("08 01") + lengthField(9, H("08 01 12 00 18 00")), &badFriend),
                       ParseResult::MissingRequired);
         }},
        {"chat: channel default and values outside the enum", [] {
             qp::Speak s;
             EXPECT_EQ(s.channel(), qp::SPEAK_CHANNEL_1);
             // The getter still answers 1 after this failure, so only has_channel() or the parse
             // result tells a missing channel from a sent one.
             EXPECT_EQ(parseInto(speak(-1), &s), ParseResult::MissingRequired);
             EXPECT_FALSE(s.has_channel());
             EXPECT_EQ(s.channel(), 1);
             EXPECT_EQ(parseInto(speak(3), &s), ParseResult::Ok);
             EXPECT_EQ(s.channel(), qp::SPEAK_CHANNEL_3);
             s.Clear();
             EXPECT_EQ(s.channel(), 1);
             // 0 and 5 lie just outside the channel enum. The field is required, so refusing its
             // value leaves the message incomplete.
             for (int channel : {0, 5}) {
                 SCOPED_TRACE(channel);
                 qp::Speak dropped;
                 EXPECT_EQ(parseInto(speak(channel), &dropped), ParseResult::MissingRequired);
                 EXPECT_FALSE(dropped.has_channel());
                 EXPECT_EQ(dropped.channel(), 1);
                 EXPECT_EQ(hex(dropped.unknown_fields()), hex(varintField(5, static_cast<uint64_t>(channel))));
                 // The refused channel moves behind field 8 on writing, so the output is not the
                 // input byte for byte even though nothing is lost.
                 EXPECT_EQ(serialized(dropped), "08 01 12 00 1A 00 20 00 38 00 40 00 " +
                                                    hex(varintField(5, static_cast<uint64_t>(channel))));
                 qp::SpeakList list;
                 // The first entry, with channel 4, is good. One bad entry is enough to fail the
                 // whole list.
                 EXPECT_EQ(parseInto(lengthField(1, speak(4)) + lengthField(1, speak(channel)), &list),
                           ParseResult::MissingRequired);
             }
         }},
        {"sign-in: only field 4", [] {
             qp::ReadyToSignToday r;
             r.set_signprogress(3);
             // Tag 20 is field 4 (4 * 8 = 32, hexadecimal 20).
             EXPECT_EQ(serialized(r), "20 03");
             qp::ReadyToSignToday wrong;
             // The same value under field 1 is kept as an unknown field and does not stand in for
             // the required one.
             EXPECT_EQ(parseInto(H("08 03"), &wrong), ParseResult::MissingRequired);
             EXPECT_EQ(hex(wrong.unknown_fields()), "08 03");
         }},
        {"training: the finished session numbers its fields the other way", [] {
             qp::FinishTrainingSession f;
             f.set_position(2);
             f.set_npcid(7);
             // Here the position is field 1 and the npc id field 2. In the session below the npc
             // id is field 1 and the position field 3, so the bytes of one must not be read as the
             // other.
             EXPECT_EQ(serialized(f), "08 02 10 07");
             qp::NpcTrainingSession s;
             s.set_npcid(7);
             s.set_timestarted(0);
             s.set_position(2);
             EXPECT_EQ(serialized(s), "08 07 10 00 18 02");
         }},
        {"notices: any panel number parses", [] {
             for (int32_t panel : {999, -7, -1, 28}) {
                 SCOPED_TRACE(panel);
                 qp::Announcement a;
                 // A negative int32 travels sign-extended to 64 bits, so -1 takes ten bytes, nine
                 // FF and a 01. The comparison of the rewritten bytes below depends on that form.
                 const std::string body = H("0A 01 61") + varintField(3, static_cast<uint64_t>(static_cast<int64_t>(panel)));
                 EXPECT_EQ(parseInto(body, &a), ParseResult::Ok);
                 EXPECT_EQ(a.gotopanel(), panel);
                 EXPECT_EQ(hex(a.SerializeAsString()), hex(body));
             }
             qp::Announcement numbered;
             numbered.set_subject("s");
             numbered.add_content("a");
             numbered.add_content("b");
             numbered.set_seq(1);
             // Repeated content keeps the order it was added in, and the sequence number is field
             // 11 (tag 58). The panel was never set, so no field 3 appears.
             EXPECT_EQ(serialized(numbered), "0A 01 73 12 01 61 12 01 62 58 01");
         }},
        {"notices: an incomplete list leaves the notices", [] {
             qp::AllAnnouncements ok, noCount, noSubject;
             // Field 1 holds a notice and field 2 the count. The next two bodies each drop one
             // required part: first the count, then the subject inside the notice.
             EXPECT_EQ(parseInto(lengthField(1, H("0A 01 61")) + H("10 01"), &ok), ParseResult::Ok);
             EXPECT_EQ(parseInto(lengthField(1, H("0A 01 61")), &noCount), ParseResult::MissingRequired);
             EXPECT_EQ(parseInto(lengthField(1, H("18 01")) + H("10 01"), &noSubject), ParseResult::MissingRequired);
         }},
        {"mount talents and bought gifts keep their order", [] {
             std::string horse = H(kHorse);
             // The ids are field 15 but are appended after field 22 of kHorse, which parses
             // because fields may arrive in any order. The second 12 must survive as a seventh
             // entry, not be merged with the first.
             for (int id : {11, 12, 13, 14, 15, 16, 12}) horse += varintField(15, static_cast<uint64_t>(id));
             qp::GetHorse g;
             EXPECT_EQ(parseInto(lengthField(1, horse) + H("10 02"), &g), ParseResult::Ok);
             ASSERT_EQ(g.horse().geniusids_size(), 7);
             EXPECT_EQ(g.horse().geniusids(0), 11);
             EXPECT_EQ(g.horse().geniusids(5), 16);
             EXPECT_EQ(g.horse().geniusids(6), 12);
             qp::BoughtVipGifts gifts;
             // Three single entries are followed by a packed run, 0A 02 05 07, of the same field.
             // The parser takes both forms and appends them in order, giving 5, 6, 5, 5, 7.
             EXPECT_EQ(parseInto(H("08 05 08 06 08 05 0A 02 05 07"), &gifts), ParseResult::Ok);
             ASSERT_EQ(gifts.itemid_size(), 5);
             const int64_t want[] = {5, 6, 5, 5, 7};
             for (int i = 0; i < 5; ++i) EXPECT_EQ(gifts.itemid(i), want[i]);
             // Writing uses the single form only, so the packed pair comes back as 08 05 08 07.
             EXPECT_EQ(serialized(gifts), "08 05 08 06 08 05 08 05 08 07");
         }},
        {"mail: status and type outside their enums reject the list", [] {
             qp::Mail ok;
             // Status 2 and type 9 are the highest values accepted here. The bad rows below start
             // one above each.
             EXPECT_EQ(parseInto(mail(2, 9), &ok), ParseResult::Ok);
             EXPECT_EQ(ok.status(), qp::MAIL_STATUS_2);
             EXPECT_EQ(ok.type(), qp::MAIL_TYPE_9);
             // Each row spoils one field and names the bytes that must be kept. In the last row
             // all 64 bits are set, which reads as -1 for an enum and is kept in its full ten-byte
             // form.
             struct Bad {
                 uint64_t status, type;
                 const char* kept;
             } bad[] = {{3, 0, "30 03"}, {0, 10, "38 0A"}, {~UINT64_C(0), 1, "30 FF FF FF FF FF FF FF FF FF 01"}};
             for (const Bad& b : bad) {
                 SCOPED_TRACE(b.kept);
                 qp::Mail m;
                 EXPECT_EQ(parseInto(mail(b.status, b.type), &m), ParseResult::MissingRequired);
                 EXPECT_EQ(hex(m.unknown_fields()), b.kept);
                 const std::string written = serialized(m);
                 // Both sides are hex text, so comparing the tail shows that the kept bytes come
                 // after the last known field.
                 EXPECT_EQ(written.substr(written.size() - std::string(b.kept).size()), b.kept);
                 qp::GetMails list;
                 // A good mail comes first, so the failure can only come from the second one.
                 EXPECT_EQ(parseInto(lengthField(1, mail(0, 0)) + lengthField(1, mail(b.status, b.type)), &list),
                           ParseResult::MissingRequired);
                 qp::MailReceived received;
                 EXPECT_EQ(parseInto(lengthField(1, mail(b.status, b.type)), &received), ParseResult::MissingRequired);
             }
         }},
        {"other players: status and relation outside their enums are kept", [] {
             qp::Others o;
             // Tag 58 is the status (4), 60 the relation (7) and 50 the battle power (9). Unlike
             // in a mail, the two enum fields are optional, so refusing them still leaves a
             // complete message.
             EXPECT_EQ(parseInto(H(kOthers) + H("58 04 60 07 50 09"), &o), ParseResult::Ok);
             EXPECT_FALSE(o.has_status());
             EXPECT_FALSE(o.has_friendtype());
             EXPECT_EQ(o.battlepower(), 9);
             EXPECT_EQ(hex(o.unknown_fields()), "58 04 60 07");
             // Battle power now precedes the two refused fields, though it arrived after them.
             EXPECT_EQ(serialized(o), "08 01 12 00 18 00 20 00 50 09 58 04 60 07");
             qp::GetFriends friends;
             // The second friend has relation 4, which is refused. The entry stays in the list and
             // merely reports no relation.
             EXPECT_EQ(parseInto(lengthField(1, H(kOthers) + H("60 02")) + lengthField(1, H(kOthers) + H("60 04")) +
                                     H("10 02"),
                                 &friends),
                       ParseResult::Ok);
             ASSERT_EQ(friends.friendlist_size(), 2);
             EXPECT_EQ(friends.friendlist(0).friendtype(), qp::FRIEND_GROUP_2);
             EXPECT_FALSE(friends.friendlist(1).has_friendtype());
         }},
        {"an incomplete reply changes nothing", [] {
             // The factory lets one loop handle many message classes. It returns a new object that
             // the caller must own.
             struct Row {
                 const char* what;
                 MessageLite* (*create)();
                 std::string body;
             };
             // An empty body fails wherever the message has a required field. The incomplete lord
             // keeps 20 of its 22 bytes, which drops field 11 whole. A cut in the middle of a
             // field would make the bytes malformed instead of incomplete, and the expected result
             // would no longer fit.
             const Row rows[] = {
                 {"mount without horse", []() -> MessageLite* { return new qp::GetHorse; }, H("10 00")},
                 {"mount with an incomplete horse", []() -> MessageLite* { return new qp::GetHorse; },
                  lengthField(1, H("08 01 10 00")) + H("10 00")},
                 {"mount update without horse", []() -> MessageLite* { return new qp::UpdateHorseProperty; }, ""},
                 {"mount eating without horse", []() -> MessageLite* { return new qp::HorseEatBudda; }, ""},
                 {"mount eating equipment without horse", []() -> MessageLite* { return new qp::HorseEatEquip; }, ""},
                 {"level transfer without target", []() -> MessageLite* { return new qp::HorseLevelTransfer; },
                  H("08 01")},
                 {"updated mounts with an incomplete one", []() -> MessageLite* { return new qp::UpdateHorse; },
                  lengthField(1, H(kHorse)) + lengthField(1, H("08 02"))},
                 {"training without experience", []() -> MessageLite* { return new qp::TrainHorse; }, H("10 01")},
                 {"soul release without new merit", []() -> MessageLite* { return new qp::ReleaseSoul; }, H("08 05")},
                 {"friend list without count", []() -> MessageLite* { return new qp::GetFriends; },
                  lengthField(1, H(kOthers))},
                 {"friend list with an incomplete entry", []() -> MessageLite* { return new qp::GetFriends; },
                  lengthField(1, H("08 01")) + H("10 01")},
                 {"peach status incomplete", []() -> MessageLite* { return new qp::TodayPeachStatus; }, H("08 01 10 00")},
                 {"peach eaten without new stamina", []() -> MessageLite* { return new qp::EatDailyPeach; },
                  lengthField(1, H(kPeachStatus))},
                 {"peach eaten with an incomplete status", []() -> MessageLite* { return new qp::EatDailyPeach; },
                  lengthField(1, H("08 01")) + H("10 05")},
                 {"lord list with an incomplete lord", []() -> MessageLite* { return new qp::GetGhostLordList; },
                  lengthField(2, std::string(H(kGhostLord)).substr(0, 20)) + H("18 00 20 00")},
                 {"summon without fight result", []() -> MessageLite* { return new qp::SummonGhostLord; }, H("08 01")},
                 {"companion update without companion", []() -> MessageLite* { return new qp::UpdateNpcProperty; }, ""},
                 {"qi purchase without new qi", []() -> MessageLite* { return new qp::BuyQi; },
                  H("08 01 18 00 20 00 28 00")},
                 {"level-up award without kind", []() -> MessageLite* { return new qp::LevelUpAward; },
                  H("08 00 10 00 18 00 20 00")},
             };
             for (const Row& r : rows) {
                 SCOPED_TRACE(r.what);
                 // Takes ownership at once, so each message is freed at the end of its round even
                 // when the check fails.
                 std::unique_ptr<MessageLite> m(r.create());
                 EXPECT_EQ(parseInto(r.body, m.get()), ParseResult::MissingRequired);
             }
             // Counterparts that must parse, showing that the failures above come from the absent
             // fields. The cool-down notice has no required field, so the empty body that fails
             // for a mount update is complete here.
             const Row complete[] = {
                 {"mount", []() -> MessageLite* { return new qp::GetHorse; }, lengthField(1, H(kHorse)) + H("10 00")},
                 {"peach eaten", []() -> MessageLite* { return new qp::EatDailyPeach; },
                  lengthField(1, H(kPeachStatus)) + H("10 05")},
                 {"lord list", []() -> MessageLite* { return new qp::GetGhostLordList; },
                  lengthField(1, H(kGhostLord)) + lengthField(2, H(kGhostLord) + H("A8 01 03")) + H("18 00 20 00")},
                 {"summon", []() -> MessageLite* { return new qp::SummonGhostLord; },
                  H("08 01") + lengthField(2, H("08 01"))},
                 {"level-up award", []() -> MessageLite* { return new qp::LevelUpAward; },
                  H("08 00 10 00 18 00 20 00 28 02")},
                 {"empty cool-down notice", []() -> MessageLite* { return new qp::ClearGhostLordCoolDown; }, ""},
             };
             for (const Row& r : complete) {
                 SCOPED_TRACE(r.what);
                 std::unique_ptr<MessageLite> m(r.create());
                 EXPECT_EQ(parseInto(r.body, m.get()), ParseResult::Ok);
                 // These bodies list their fields in ascending order, the order the serializer
                 // writes, so the bytes can be compared directly. A new row has to keep to that
                 // order.
                 EXPECT_EQ(hex(m->SerializeAsString()), hex(r.body));
             }
         }},
    };
    return kCasesS10;
}

// A fatal assertion returns only from the case that raised it, so the cases after it still run and
// report under their own topic.
TEST(ProtoGoldenS10, Cases) {
    for (const GoldenCaseS10& c : goldenCases()) {
        SCOPED_TRACE(c.topic);
        c.run();
    }
}

}  // namespace
