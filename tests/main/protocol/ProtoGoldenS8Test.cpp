// Byte goldens and edge cases of the login, character and snapshot messages and of the
// records they carry.  Cases where a body lacks a required field now end as MissingRequired
// (the handler logs and applies nothing); unknown fields are kept and written back last.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/main/protocol/support/Golden.h"
#include "tests/main/protocol/support/RoundTrip.h"
#include "tests/main/protocol/support/Wire.h"

namespace {

namespace qp = ::Q7::Protocol;
using q7proto::ParseResult;
using q7prototest::keyNumbers;
using q7prototest::serialized;
using q7prototest::parseInto;
using q7prototest::H;
using q7prototest::hex;
using q7prototest::key;
using q7prototest::lengthField;
using q7prototest::varintField;

// The three required fields of a character record, all 0 but id 1.
const char* const kCharacterMinimal = "08 01 A0 05 00 A8 05 00";
// The nine required fields of a companion record, all 0.
const char* const kNpcRequired = "08 00 A8 01 00 B0 01 00 F8 01 00 80 02 00 88 02 00 C8 02 00 D0 02 00 E8 02 00";

// Gives the recruiting case a complete nested record. A proto2 setter marks its field present even
// for false, so donefirstrecruithigh is written too, and the record can go through
// SerializeAsString, which expects the required fields to be set.
void fillRecruitInfo(qp::GetRecruitInfo* r) {
    r->set_donefirstrecruitmiddle(true);
    r->set_donefirstrecruithigh(false);
    r->set_nextrecruitlowtime(10);
    r->set_nextrecruitmiddletime(20);
    r->set_nextrecruithightime(30);
    r->set_todayrecruitlowcount(3);
    r->set_highrecruititemcount(7);
    r->set_midrecruititemcount(1);
    r->set_lowrecruititemcount(2);
}

// The topic is the text a failure is reported under. run is a plain function pointer, so a case
// has to be a lambda without captures and must build its own messages.
struct GoldenCaseS8 {
    const char* topic;
    void (*run)();
};

// Cases share no state and may stand in any order. An ASSERT that fails inside a lambda returns
// from that lambda alone, so the cases after it still run.
const GoldenCaseS8 kCasesS8[] = {
    {"routine status: all flags", [] {
         // The keys 08, 10 and 18 are fields 1, 2 and 3 with wire type 0 (field number times 8
         // plus type), each followed by a one-byte bool.
         qp::RoutineActivityStatus s;
         s.set_peachdoubled(true);
         s.set_arenascoretripled(true);
         s.set_robberytripled(true);
         EXPECT_EQ(serialized(s), "08 01 10 01 18 01");
         qp::RoutineActivityStatus one;
         one.set_robberytripled(true);
         EXPECT_EQ(serialized(one), "18 01");
         // One flag of three leaves the record incomplete, yet serialized() above still returned
         // its bytes. The helper can therefore show partly filled messages, and the key checks in
         // later cases depend on that.
         EXPECT_FALSE(one.IsInitialized());
     }},
    {"option status: field 122", [] {
         // The key is 122 * 8 = 976, which is 7 * 128 + 80. The low seven bits go first with the
         // continuation bit set, giving D0, and then 07.
         qp::HasUnOpitionStatus s;
         s.set_hasunopitionstatus(5);
         EXPECT_EQ(serialized(s), "D0 07 05");
         qp::HasUnOpitionStatus wrong;
         // The value arrives under field 1 instead of 122. The parser keeps those bytes as an
         // unknown field, the required field stays unset, and its getter answers 0.
         EXPECT_EQ(parseInto(H("08 05"), &wrong), ParseResult::MissingRequired);
         EXPECT_EQ(wrong.hasunopitionstatus(), 0);
         EXPECT_EQ(hex(wrong.unknown_fields()), "08 05");
         qp::HasUnOpitionStatus empty;
         EXPECT_EQ(parseInto(std::string(), &empty), ParseResult::MissingRequired);
     }},
    {"character: field 82 twice merges", [] {
         qp::CharacterInfo c;
         // Field 82 is a single nested record sent in two parts: the first holds fields 1 and 2,
         // the second field 3. Neither part is complete alone. The parser merges them, and the
         // body passes because the required check looks at the merged record.
         const std::string body = H(kCharacterMinimal) + H("92 05 04 08 01 10 00") + H("92 05 02 18 01");
         EXPECT_EQ(parseInto(body, &c), ParseResult::Ok);
         EXPECT_TRUE(c.routineactivitystatus().peachdoubled());
         // Asks for presence, not value: the first part sent this flag as 0, and the second part
         // must not have dropped it.
         EXPECT_TRUE(c.routineactivitystatus().has_arenascoretripled());
         EXPECT_TRUE(c.routineactivitystatus().robberytripled());
         // The counterpart without the second part: an optional nested record that is present but
         // lacks one of its own required flags fails the whole character.
         qp::CharacterInfo incomplete;
         EXPECT_EQ(parseInto(H(kCharacterMinimal) + H("92 05 04 08 01 10 01"), &incomplete),
                   ParseResult::MissingRequired);
     }},
    {"character: two-byte keys and packed flags", [] {
         qp::CharacterInfo c;
         // B2 01 is 178 = 22 * 8 + 2, so field 22 comes as one packed block of two bytes, 01 and
         // 00. On writing, the same list appears as two separate entries under B0 01, which is 22
         // * 8 + 0.
         EXPECT_EQ(parseInto(H(kCharacterMinimal) + H("B2 01 02 01 00"), &c), ParseResult::Ok);
         ASSERT_EQ(c.levelawardretrieved_size(), 2);
         EXPECT_TRUE(c.levelawardretrieved(0));
         EXPECT_FALSE(c.levelawardretrieved(1));
         EXPECT_EQ(serialized(c), "08 01 B0 01 01 B0 01 00 A0 05 00 A8 05 00");
         // mutable_routineactivitystatus() creates the nested record, and a flag set to false
         // still counts as present. It is written as 08 00, two bytes long, under key 92 05.
         c.mutable_routineactivitystatus()->set_peachdoubled(false);
         EXPECT_NE(serialized(c).find("92 05 02 08 00"), std::string::npos);
         // Here hasunopitionstatus sits directly in the character, again under number 122, so the
         // key bytes equal those of the separate option status message.
         qp::CharacterInfo masked;
         masked.set_hasunopitionstatus(1);
         EXPECT_EQ(serialized(masked), "D0 07 01");
     }},
    {"character: required fields only", [] {
         qp::CharacterInfo c;
         EXPECT_EQ(parseInto(H(kCharacterMinimal), &c), ParseResult::Ok);
         EXPECT_TRUE(c.name().empty());
         EXPECT_TRUE(c.sectjob().empty());
         EXPECT_TRUE(c.secttitle().empty());
         EXPECT_EQ(c.activityopening_size(), 0);
         EXPECT_EQ(c.maincharacterskillenabled_size(), 0);
         // The nested record was not sent. Its getter returns the default instance, so reading
         // flags through it gives false and needs no presence check first.
         EXPECT_FALSE(c.routineactivitystatus().peachdoubled());
         EXPECT_FALSE(c.routineactivitystatus().arenascoretripled());
         EXPECT_FALSE(c.routineactivitystatus().robberytripled());
         qp::CharacterInfo without;
         // The body stops after field 84, so required field 85 is absent. A zero on the wire and
         // an absent field are different things to the parser.
         EXPECT_EQ(parseInto(H("08 01 A0 05 00"), &without), ParseResult::MissingRequired);
     }},
    {"character: fields 24 and 110 kept, written after the known fields", [] {
         qp::CharacterInfo c;
         // C0 01 is field 24 and F0 06 is field 110, placed here between known fields. They are
         // collected in order of arrival and follow the known fields on writing, so the output
         // holds the same bytes in another order.
         EXPECT_EQ(parseInto(H("08 01 C0 01 07 A0 05 00 F0 06 09 A8 05 00"), &c), ParseResult::Ok);
         EXPECT_EQ(hex(c.unknown_fields()), "C0 01 07 F0 06 09");
         EXPECT_EQ(serialized(c), "08 01 A0 05 00 A8 05 00 C0 01 07 F0 06 09");
         // The size includes the kept bytes: 2 + 3 + 3 for the known fields and 3 + 3 for the
         // unknown ones.
         EXPECT_EQ(c.ByteSizeLong(), 14u);
     }},
    {"companion: required fields at 0", [] {
         // Each required field has to be set explicitly even though 0 is what its getter returns
         // anyway; IsInitialized looks at presence, not at values.
         qp::Npc n;
         n.set_id(0);
         n.set_ismain(false);
         n.set_relation(0);
         n.set_battlepower(0);
         n.set_potential(0);
         n.set_evolvelevel(0);
         n.set_inxiulian(false);
         n.set_inhufa(false);
         n.set_activatedmifaindex(0);
         EXPECT_TRUE(n.IsInitialized());
         EXPECT_EQ(serialized(n), kNpcRequired);
         // The id takes 2 bytes because its key fits in one. The other eight fields have numbers
         // above 15, so they take a two-byte key and a one-byte value: 2 + 8 * 3 = 26.
         EXPECT_EQ(n.ByteSizeLong(), 26u);
         qp::Npc back;
         EXPECT_EQ(parseInto(H(kNpcRequired), &back), ParseResult::Ok);
         EXPECT_TRUE(back.name().empty());
     }},
    {"companion: keys", [] {
         // Pins field numbers one setter at a time, so a renumbered field shows up by itself.
         // baseattack is field 15, the last number with a one-byte key (15 * 8 = 120 = 78 hex);
         // basedefense is 16 and needs two.
         struct Key {
             void (*set)(qp::Npc*);
             const char* bytes;
         } keys[] = {
             {[](qp::Npc* n) { n->set_baseattack(1); }, "78 01"},
             {[](qp::Npc* n) { n->set_basedefense(1); }, "80 01 01"},
             {[](qp::Npc* n) { n->set_ismain(true); }, "A8 01 01"},
             {[](qp::Npc* n) { n->set_battlepower(1); }, "F8 01 01"},
             {[](qp::Npc* n) { n->set_potential(1); }, "80 02 01"},
             {[](qp::Npc* n) { n->set_activatedmifaindex(1); }, "E8 02 01"},
             {[](qp::Npc* n) { n->set_seq(1); }, "98 03 01"},
         };
         for (const Key& k : keys) {
             qp::Npc n;
             k.set(&n);
             EXPECT_EQ(serialized(n), k.bytes);
         }
         qp::Npc unknown;
         // Appends fields 11, 27 and 52, numbers the companion record does not know. The body
         // stays acceptable because its required part is complete.
         EXPECT_EQ(parseInto(H(kNpcRequired) + H("58 01 D8 01 02 A0 03 03"), &unknown), ParseResult::Ok);
         EXPECT_EQ(hex(unknown.unknown_fields()), "58 01 D8 01 02 A0 03 03");
     }},
    {"companion loss: empty and packed ids", [] {
         // This message has no required field, so an empty body is valid and an empty message
         // takes no bytes.
         qp::DeleteNpc none;
         EXPECT_EQ(none.ByteSizeLong(), 0u);
         EXPECT_EQ(parseInto(std::string(), &none), ParseResult::Ok);
         qp::DeleteNpc one, packed;
         // The ids 5 and 134 are sent once as two entries under 08 and once as a packed block
         // under 0A. 134 is 128 + 6 and so takes two bytes, 86 01, which makes the block three
         // bytes long. Both forms are written back unpacked.
         EXPECT_EQ(parseInto(H("08 05 08 86 01"), &one), ParseResult::Ok);
         EXPECT_EQ(parseInto(H("0A 03 05 86 01"), &packed), ParseResult::Ok);
         ASSERT_EQ(packed.npcids_size(), 2);
         EXPECT_EQ(packed.npcids(0), 5);
         EXPECT_EQ(packed.npcids(1), 134);
         EXPECT_EQ(serialized(one), "08 05 08 86 01");
         EXPECT_EQ(serialized(packed), "08 05 08 86 01");
     }},
    {"equipment and mount records", [] {
         qp::Equip e;
         EXPECT_EQ(parseInto(H("08 01 10 02 18 03 30 04 40 05 B0 01 01"), &e), ParseResult::Ok);
         EXPECT_TRUE(e.name().empty());
         EXPECT_EQ(e.attack() + e.defense() + e.magic() + e.hp() + e.seq(), 0);
         // Field 21 is set after parsing but lands before field 22 in the output, since the writer
         // goes by field number and not by the order of the setters.
         e.set_seq(9);
         EXPECT_EQ(serialized(e), "08 01 10 02 18 03 30 04 40 05 A8 01 09 B0 01 01");
         qp::Horse h;
         const char* const required = "08 01 10 02 18 03 20 00 30 04 40 05 48 06 50 07 B0 01 00";
         EXPECT_EQ(parseInto(H(required), &h), ParseResult::Ok);
         h.set_seq(1);
         EXPECT_NE(serialized(h).find("A8 01 01 B0 01 00"), std::string::npos);
         qp::Horse talents;
         // Mixes the encodings of field 15: a single 1, a packed block with 2 and 3, then a single
         // 4. The parser must append them in wire order, and the loop below expects values 1 to 4.
         EXPECT_EQ(parseInto(H(required) + H("78 01 7A 02 02 03 78 04"), &talents), ParseResult::Ok);
         ASSERT_EQ(talents.geniusids_size(), 4);
         for (int i = 0; i < 4; ++i) EXPECT_EQ(talents.geniusids(i), i + 1);
         EXPECT_NE(serialized(talents).find("78 01 78 02 78 03 78 04"), std::string::npos);
         // Clear drops the required fields along with the list, so the message shrinks to zero
         // bytes and is incomplete again.
         talents.Clear();
         EXPECT_EQ(talents.geniusids_size(), 0);
         EXPECT_EQ(talents.ByteSizeLong(), 0u);
     }},
    {"magic weapon and fragment records", [] {
         qp::Magic empty;
         EXPECT_EQ(parseInto(std::string(), &empty), ParseResult::MissingRequired);
         // An unset category reads as 1, not 0, so code that reads it without a presence check
         // gets 1 as the category.
         EXPECT_EQ(empty.category(), 1);
         qp::Magic m;
         // Doubles use wire type 1, so fields 11 to 14 have the keys 59, 61, 69 and 71, each with
         // eight little-endian bytes. -1.0 ends in F0 BF. The 0.0 is written as well because it
         // was set.
         m.set_buffattack(12.9);
         m.set_buffdefense(-1.0);
         m.set_buffmagic(0.0);
         m.set_buffhp(0.1);
         const std::string s = serialized(m);
         EXPECT_EQ(keyNumbers(m.SerializePartialAsString()), (std::vector<int>{11, 12, 13, 14}));
         EXPECT_EQ(s.substr(0, 2), "59");
         EXPECT_NE(s.find("61 00 00 00 00 00 00 F0 BF"), std::string::npos);
         EXPECT_NE(s.find("69 00 00 00 00 00 00 00 00"), std::string::npos);
         EXPECT_NE(s.find("71 "), std::string::npos);
         qp::Magic back;
         // The partial form is needed because the record has only its four bonuses. The parse
         // reports the gap but still fills back, and 12.9 compares exactly since the eight bytes
         // pass through unchanged.
         EXPECT_EQ(parseInto(m.SerializePartialAsString(), &back), ParseResult::MissingRequired);
         EXPECT_EQ(back.buffattack(), 12.9);
         qp::Magic keys;
         keys.set_nextlevelexp(1);
         keys.set_seq(1);
         keys.set_satisfied(true);
         EXPECT_EQ(serialized(keys), "A8 01 01 F8 01 01 80 02 01");
         qp::MagicFragment f;
         f.set_seq(2);
         EXPECT_EQ(serialized(f), "58 02");
         qp::MagicFragment whole;
         // Fields 1 to 5 are enough. The seq set above has key 58, field 11, and is absent here,
         // so it is optional.
         EXPECT_EQ(parseInto(H("08 01 10 02 18 03 20 04 28 05"), &whole), ParseResult::Ok);
     }},
    {"item, spirit and book records", [] {
         qp::Item item;
         EXPECT_EQ(parseInto(H("08 01 18 02 20 03"), &item), ParseResult::Ok);
         EXPECT_TRUE(item.name().empty());
         qp::Item noCount;
         EXPECT_EQ(parseInto(H("08 01 18 02"), &noCount), ParseResult::MissingRequired);
         qp::Item extra;
         EXPECT_EQ(parseInto(H("08 01 18 02 20 03 48 09 50 0A"), &extra), ParseResult::Ok);
         EXPECT_EQ(hex(extra.unknown_fields()), "48 09 50 0A");
         qp::Item late;
         // 2 to the power of 40 does not fit into 32 bits, so the comparison fails if
         // remainingseconds is ever narrowed.
         const int64_t big = int64_t{1} << 40;
         EXPECT_EQ(parseInto(H("08 01 18 02 20 03") + varintField(5, big), &late), ParseResult::Ok);
         EXPECT_EQ(late.remainingseconds(), big);
         qp::Spirit spirit;
         // 28 is field 5. The item record above reads that number as remainingseconds, but the
         // spirit record does not know it and keeps the bytes, so numbers must not be carried over
         // from one record to the other.
         EXPECT_EQ(parseInto(H("08 01 18 02 20 03 28 01 50 01"), &spirit), ParseResult::Ok);
         EXPECT_EQ(hex(spirit.unknown_fields()), "28 01 50 01");

         // A book with all 23 fields; field 36 is the last one.
         const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 36};
         std::string body;
         // Values are n + 100 so that a swapped pair of fields would be noticed: field 36 carries
         // 136. Field 7 is the enum equippart and gets 3, a value its enum contains. Ascending
         // numbers make the rewritten bytes equal to the body.
         for (int n : numbers) body += varintField(n, n == 7 ? 3 : n + 100);
         qp::Book book;
         EXPECT_EQ(parseInto(body, &book), ParseResult::Ok);
         EXPECT_EQ(book.SerializePartialAsString(), body);
         EXPECT_EQ(book.poisondefinc(), 136);
         EXPECT_EQ(book.equippart(), qp::BOOK_PART_3);
         EXPECT_NE(serialized(book).find("A0 02 88 01"), std::string::npos);
         // The last four bytes are field 36: key A0 02 and value 88 01 (136). Cutting them off and
         // appending field 26 gives a body with 23 fields again but without a required one.
         std::string under26 = body.substr(0, body.size() - 4) + varintField(26, 5);
         qp::Book wrongNumber;
         EXPECT_EQ(parseInto(under26, &wrongNumber), ParseResult::MissingRequired);
         EXPECT_EQ(hex(wrongNumber.unknown_fields()), "D0 01 05");
         std::string badPart;
         // 8 is no value of the equippart enum, so the parser stores 38 08 as unknown and leaves
         // the field unset. A required enum with an unrecognised value thus counts as absent.
         for (int n : numbers) badPart += varintField(n, n == 7 ? 8 : 1);
         qp::Book outOfEnum;
         EXPECT_EQ(parseInto(badPart, &outOfEnum), ParseResult::MissingRequired);
         EXPECT_FALSE(outOfEnum.has_equippart());
         EXPECT_EQ(outOfEnum.equippart(), 0);
         EXPECT_EQ(hex(outOfEnum.unknown_fields()), "38 08");
     }},
    {"connection notices", [] {
         qp::GeneralError e;
         // The message text is read although the parse fails, while 08 02 goes to the unknown
         // fields and error stays unset. Written back, the two swap places because known fields
         // come first.
         EXPECT_EQ(parseInto(H("08 02 12 01 78"), &e), ParseResult::MissingRequired);
         EXPECT_EQ(e.message(), "x");
         EXPECT_FALSE(e.has_error());
         EXPECT_EQ(hex(e.unknown_fields()), "08 02");
         EXPECT_EQ(serialized(e), "12 01 78 08 02");
         qp::GeneralError empty;
         EXPECT_EQ(parseInto(std::string(), &empty), ParseResult::MissingRequired);
         qp::KickedOff kicked;
         EXPECT_EQ(parseInto(std::string(), &kicked), ParseResult::MissingRequired);
         qp::HeartBeat beat;
         EXPECT_EQ(parseInto(H("08 01 12 02 41 42"), &beat), ParseResult::Ok);
         EXPECT_EQ(beat.ByteSizeLong(), 6u);  // kept unknown bytes only
         qp::Alert alert;
         alert.set_type(qp::ALERT_TYPE_1);
         alert.set_message("hello");
         alert.Clear();
         // The type set above and the value after Clear are both 1, so type() alone cannot show
         // that the field was cleared; has_type() can.
         EXPECT_EQ(alert.type(), 1);
         EXPECT_FALSE(alert.has_type());
         EXPECT_FALSE(alert.has_message());
     }},
    {"login and creation results", [] {
         qp::CreateCharacterResult created;
         // Calling mutable_allinfo() is enough to make the nested record present, with length 0.
         // The error NONE is 0 but explicitly set, so it is written under A8 06, field 101.
         created.mutable_allinfo();
         created.set_error(qp::CREATE_ACCOUNT_ERROR_NONE);
         EXPECT_EQ(serialized(created), "0A 00 A8 06 00");
         qp::CreateCharacterResult empty;
         EXPECT_EQ(parseInto(std::string(), &empty), ParseResult::Ok);
         EXPECT_FALSE(empty.has_error());
         qp::Login login;
         EXPECT_EQ(parseInto(H("08 01 18 03"), &login), ParseResult::Ok);
         EXPECT_FALSE(login.has_error());
         EXPECT_EQ(login.error(), qp::LOGIN_ERROR_NONE);
         EXPECT_EQ(hex(login.unknown_fields()), "18 03");
         qp::Login noLabel;
         EXPECT_EQ(parseInto(H("30 01"), &noLabel), ParseResult::MissingRequired);
         qp::Login badCharacter;
         // The character is optional, but here it is present with nothing except its id. An
         // incomplete nested record fails the login as a whole.
         EXPECT_EQ(parseInto(H("08 01 12 02 08 01"), &badCharacter), ParseResult::MissingRequired);
         qp::Login emptyMessage;
         // A string of length 0 still counts as present, so has_errormessage() and an empty text
         // are separate questions.
         EXPECT_EQ(parseInto(H("08 01 2A 00"), &emptyMessage), ParseResult::Ok);
         EXPECT_TRUE(emptyMessage.has_errormessage());
     }},
    {"top-up results and award lists", [] {
         qp::TopUp t;
         EXPECT_EQ(parseInto(H("08 0A 10 14"), &t), ParseResult::MissingRequired);
         qp::GetDailyTopUpAward list;
         EXPECT_EQ(parseInto(std::string(), &list), ParseResult::Ok);
         const std::string award = H("80 02 03 C8 02 01 D0 02 00");
         EXPECT_EQ(parseInto(lengthField(1, award) + lengthField(1, award), &list), ParseResult::Ok);
         EXPECT_EQ(list.awardlist_size(), 2);
         // The second award has its entity type but neither field 41 nor 42. One incomplete
         // element fails the whole list, whatever the others hold.
         EXPECT_EQ(parseInto(lengthField(1, award) + lengthField(1, H("80 02 03")), &list),
                   ParseResult::MissingRequired);
     }},
    {"snapshot lists", [] {
         qp::AllNpc npcs;
         EXPECT_EQ(parseInto(lengthField(1, H(kNpcRequired)) + lengthField(1, H("08 01")), &npcs),
                   ParseResult::MissingRequired);
         qp::TeamInfo team;
         EXPECT_EQ(parseInto(std::string(), &team), ParseResult::MissingRequired);
         // 0A 00 is field 1 with length 0. The info record must be there, but it may be empty
         // because it has no required fields of its own.
         EXPECT_EQ(parseInto(H("0A 00"), &team), ParseResult::Ok);
         qp::UpdateBattlePower power;
         EXPECT_EQ(parseInto(std::string(), &power), ParseResult::MissingRequired);
         qp::AllInfo info;
         EXPECT_EQ(parseInto(std::string(), &info), ParseResult::Ok);
         EXPECT_FALSE(info.has_exp());
         EXPECT_FALSE(info.has_nextlevelexp());
     }},
    {"companion gain", [] {
         qp::NewNpc gained;
         // thenpc without id
         const std::string npcNoId = H(kNpcRequired).substr(2);
         std::string magic;
         // Builds a magic weapon from its required numbers. Field 4 gets 1 while the rest are 0.
         for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10, 21, 32}) magic += varintField(n, n == 4 ? 1 : 0);
         EXPECT_EQ(parseInto(lengthField(1, H(kNpcRequired)) + lengthField(2, magic), &gained), ParseResult::Ok);
         EXPECT_EQ(parseInto(lengthField(1, npcNoId) + lengthField(2, magic), &gained),
                   ParseResult::MissingRequired);
     }},
    {"recruiting: spirit lists packed or not", [] {
         qp::RecruitNpc r;
         fillRecruitInfo(r.mutable_recruitinfo());
         // r serves to produce these bytes: the recruit info as field 1, which both bodies below
         // need in order to be complete.
         const std::string info = lengthField(1, r.recruitinfo().SerializeAsString());
         qp::RecruitNpc plain, packed;
         EXPECT_EQ(parseInto(info + H("18 01 18 02 18 03 20 07 20 08"), &plain), ParseResult::Ok);
         EXPECT_EQ(parseInto(info + H("1A 03 01 02 03 22 02 07 08"), &packed), ParseResult::Ok);
         for (const qp::RecruitNpc* m : {&plain, &packed}) {
             ASSERT_EQ(m->spiritids_size(), 3);
             ASSERT_EQ(m->spiritcounts_size(), 2);
             EXPECT_EQ(m->spiritids(2), 3);
             EXPECT_EQ(m->spiritcounts(1), 8);
             // Each list entry has its own key on writing, so three ids and two counts give 3, 3,
             // 3, 4, 4 whichever way they arrived.
             EXPECT_EQ(keyNumbers(m->SerializePartialAsString()), (std::vector<int>{1, 3, 3, 3, 4, 4}));
         }
         qp::RecruitNpcsList noInfo;
         EXPECT_EQ(parseInto(H("18 01"), &noInfo), ParseResult::MissingRequired);
     }},
    {"award record", [] {
         qp::Award a;
         a.set_entitytype(qp::ENTITY_TYPE_MAGIC);
         a.set_preview(true);
         a.set_satisfied(false);
         EXPECT_EQ(serialized(a), "80 02 03 C8 02 01 D0 02 00");
         // satisfied, field 42, is set first and the low numbers last, yet the keys come out
         // ascending. The partial form is needed because nested records such as npc lack required
         // fields.
         qp::Award all;
         all.set_satisfied(true);
         all.set_preview(true);
         all.set_entitytype(qp::ENTITY_TYPE_COIN);
         all.mutable_shadowentity()->set_count(1);
         all.mutable_npc()->set_seq(1);
         all.mutable_entity()->set_count(1);
         all.set_magic(14);
         all.set_maxhp(13);
         all.set_defensee(12);
         all.set_attack(11);
         all.set_arenaawardscore(10);
         all.set_godstamina(9);
         all.set_arenatime(8);
         all.set_merit(7);
         all.set_dollar(6);
         all.set_exp(5);
         all.set_qi(4);
         all.set_stamina(3);
         all.set_npcexp(2);
         all.set_coin(1);
         EXPECT_EQ(keyNumbers(all.SerializePartialAsString()),
                   (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 22, 31, 32, 41, 42}));
         // 110 and 6 are accepted as entity types, while 111 below is dropped to the unknown
         // fields. That leaves the award incomplete and the getter at 0.
         for (int kind : {110, 6}) {
             qp::Award k;
             EXPECT_EQ(parseInto(varintField(32, kind) + H("C8 02 01 D0 02 00"), &k), ParseResult::Ok) << kind;
             EXPECT_EQ(k.entitytype(), kind);
         }
         qp::Award dropped;
         EXPECT_EQ(parseInto(varintField(32, 111) + H("C8 02 01 D0 02 00"), &dropped), ParseResult::MissingRequired);
         EXPECT_EQ(dropped.entitytype(), 0);
         qp::NpcExpAward exp;
         EXPECT_EQ(exp.type(), qp::EXP_TYPE_1);
         // 0 and 5 lie just outside the accepted types. The getter then answers 1, so after a
         // failed parse type() looks like a real value.
         for (int type : {0, 5}) {
             EXPECT_EQ(parseInto(H("08 01 10 02 20 03") + varintField(11, type), &exp), ParseResult::MissingRequired);
             EXPECT_EQ(exp.type(), 1);
         }
         qp::Others other;
         // Fields 11 and 12 arrive with 4 and 9, but status and friendtype read 0 afterwards. The
         // parse is still Ok because neither is required.
         EXPECT_EQ(parseInto(H("08 01 12 01 41 18 02 20 03 58 04 60 09"), &other), ParseResult::Ok);
         EXPECT_EQ(other.status(), 0);
         EXPECT_EQ(other.friendtype(), 0);
         EXPECT_FALSE(other.has_status());
     }},
    {"default instances", [] {
         const qp::NewNpc& d = qp::NewNpc::default_instance();
         // Compares addresses: the getter of an unset nested record hands out the shared default
         // instance and creates nothing. Such a reference may be read, and presence has to be
         // asked through the has_ methods.
         EXPECT_EQ(&d.thenpc(), &qp::Npc::default_instance());
         EXPECT_EQ(&d.geniusmagic(), &qp::Magic::default_instance());
         EXPECT_EQ(d.geniusmagic().category(), 1);
         qp::TeamInfo team;
         EXPECT_EQ(&team.info(), &qp::AllInfo::default_instance());
         EXPECT_EQ(team.info().npclist_size(), 0);
         EXPECT_EQ(team.info().exp(), 0);
         EXPECT_FALSE(team.has_info());
         EXPECT_EQ(&qp::Login::default_instance().character(), &qp::CharacterInfo::default_instance());
         qp::Login parsed;
         EXPECT_EQ(parseInto(H("08 01"), &parsed), ParseResult::Ok);
         EXPECT_EQ(&parsed.character(), &qp::CharacterInfo::default_instance());
         EXPECT_FALSE(parsed.has_character());
     }},
};

// The whole table is one gtest case, so a filter cannot pick a single topic. SCOPED_TRACE adds the
// topic to any failure in the lambda.
TEST(ProtoGoldenS8, Cases) {
    for (const GoldenCaseS8& c : kCasesS8) {
        SCOPED_TRACE(c.topic);
        c.run();
    }
}

}  // namespace
