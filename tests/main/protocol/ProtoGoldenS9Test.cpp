// Byte goldens and edge cases of the item, equipment, battle, stage, arena and level-run
// messages.  A body that lacks a required field at any depth ends as MissingRequired (the
// handler logs and applies nothing); unknown fields and enum values outside their enum are
// kept and written back after the known fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "tests/main/protocol/generated_builders.h"
#include "tests/main/protocol/support/Golden.h"
#include "tests/main/protocol/support/RoundTrip.h"
#include "tests/main/protocol/support/Wire.h"

namespace {

namespace qp = ::Q7::Protocol;
namespace gen = ::q7prototest::gen;
using google::protobuf::MessageLite;
using q7proto::ParseResult;
using q7prototest::keyNumbers;
using q7prototest::serialized;
using q7prototest::parseInto;
using q7prototest::H;
using q7prototest::hex;
using q7prototest::lengthField;
using q7prototest::varint;
using q7prototest::varintField;

// Required fields only, all 0 but the ids.
const char* const kAction = "08 01 10 01 18 01 20 00";    // one battle action: attack
// 22 00 is field 4 with length 0: present, but empty. Fighters would be field 2, which is absent.
const char* const kGroup = "08 01 18 00 22 00";            // one side without fighters
// The type, field 11, is 1 and not 0, because 0 is outside its enum and would leave the award
// incomplete.
const char* const kExpAward = "08 01 10 00 20 00 58 01";   // one experience award
// Fields 1 and 11 to 16. The opponent lists, 22 and 23, are appended by the cases that need them.
const char* const kArena = "08 00 58 00 60 00 68 00 70 00 78 00 80 01 00";
const char* const kLiudaoStatus = "08 01 18 00 20 00 30 00 58 00 60 00 68 00 70 00 A8 01 00";
// The empty name (12 00) satisfies the required field. The last pair, 20 00, is the rank that the
// arena cases leave out.
const char* const kOthers = "08 01 12 00 18 00 20 00";

// A battle with its required fields, the sides empty, followed by `extra`; `type` is the
// battletype key and value ("" leaves it out).
std::string battle(const std::string& extra, const char* type = "38 00", const std::string& attacker = H(kGroup)) {
    // extra and attacker are raw bytes, while type is hex text that goes through H() here. Fields
    // 1, 3, 4, 5, 6, 7, 9 and 10 come first; extra may carry a lower number such as 8, since the
    // parser accepts fields in any order.
    return H("08 01") + lengthField(3, attacker) + lengthField(4, H(kGroup)) + lengthField(5, H("08 00")) +
           H("30 00") + H(type) + H("4A 00 50 00") + extra;
}

// An action whose consequence chain is `levels` actions deep below it.
std::string nestedAction(int levels) {
    // Builds from the inside out: each pass wraps the body so far as field 11 of a new action. 0
    // gives a single action, and 2 gives three actions, each inside the next.
    std::string body = H(kAction);
    for (int i = 0; i < levels; ++i) body = H(kAction) + lengthField(11, body);
    return body;
}

// Unlike a plain function pointer, std::function would also accept a lambda with captures.
struct GoldenCaseS9 {
    const char* topic;
    std::function<void()> run;
};

// The table is a static local, so it is built on the first call, while the test is already
// running, and the returned reference stays valid afterwards.
const std::vector<GoldenCaseS9>& goldenCases() {
    static const std::vector<GoldenCaseS9> kCasesS9 = {
        {"stage records of the guide", [] {
             // The guide's record list is empty, and a repeated field without elements writes
             // nothing. Its number, 3, is therefore absent between fields 2 and 4.
             EXPECT_EQ(serialized(q7tutorial::stageRecords()), "08 00 10 00 20 00");
         }},
        {"stage records: an incomplete record fails the list", [] {
             qp::GetLevelRecords ok, bad;
             // The list entry, field 3, follows field 4 here, which the parser accepts. The entry
             // carries seq 7 as field 11 and leaves out peacheaten, which is optional.
             EXPECT_EQ(parseInto(H("08 00 10 00 20 00") + lengthField(3, H("08 01 10 03 18 00 58 07")), &ok),
                       ParseResult::Ok);
             ASSERT_EQ(ok.recordlist_size(), 1);
             EXPECT_EQ(ok.recordlist(0).seq(), 7);
             EXPECT_FALSE(ok.recordlist(0).has_peacheaten());
             // This entry has fields 1 and 3 but not 2, and that is enough to fail the whole list.
             EXPECT_EQ(parseInto(H("08 00 10 00 20 00") + lengthField(3, H("08 01 18 00")), &bad),
                       ParseResult::MissingRequired);
         }},
        {"arena standing: negative rank", [] {
             qp::MyArenaData a;
             // A negative int32 is sign-extended to 64 bits before it is written as a varint, so
             // -3 takes ten bytes, FD, eight times FF and 01, instead of the one byte a small
             // positive rank needs.
             a.set_myrank(-3);
             a.set_lefttimes(0);
             a.set_buytimes(0);
             a.set_arenapoints(0);
             a.set_arenaawardactivated(0);
             a.set_arenaawardtookstatus(0);
             a.set_yesterdayarenarank(0);
             EXPECT_EQ(serialized(a), "08 FD FF FF FF FF FF FF FF FF 01 58 00 60 00 68 00 70 00 78 00 80 01 00");
             qp::MyArenaData back;
             EXPECT_EQ(parseInto(a.SerializeAsString(), &back), ParseResult::Ok);
             EXPECT_EQ(back.myrank(), -3);
         }},
        {"arena standing: an opponent without rank fails the standing", [] {
             qp::MyArenaData ok, bad;
             // The same kind of record fills both lists: 22 is canchallenge and 23 is losers.
             EXPECT_EQ(parseInto(H(kArena) + lengthField(22, H(kOthers)) + lengthField(23, H(kOthers)), &ok),
                       ParseResult::Ok);
             EXPECT_EQ(ok.canchallenge_size(), 1);
             EXPECT_EQ(ok.losers_size(), 1);
             EXPECT_EQ(parseInto(H(kArena) + lengthField(22, H("08 01 12 00 18 00")), &bad),
                       ParseResult::MissingRequired);
             qp::AttackArena attack;
             // The broken opponent sits two levels down, inside the standing that is field 2 of
             // the attack result. The required check has to descend that far.
             EXPECT_EQ(parseInto(H("08 01") + lengthField(2, H(kArena) + lengthField(23, H("08 01 12 00 18 00"))),
                                 &attack),
                       ParseResult::MissingRequired);
         }},
        {"robbery target: 32-bit id, 64-bit fragment index", [] {
             qp::RobberyTarget t;
             // 81 80 80 80 10 is the varint of 2 to the power of 32, plus 1. The id has 32 bits
             // and keeps the low half, 1; fragmentindex has 64 and keeps it whole. On rewriting,
             // the id shrinks to one byte.
             EXPECT_EQ(parseInto(H("08 81 80 80 80 10 12 01 61 18 05 20 81 80 80 80 10"), &t), ParseResult::Ok);
             EXPECT_EQ(t.id(), 1);
             EXPECT_EQ(t.fragmentindex(), (INT64_C(1) << 32) + 1);
             EXPECT_EQ(serialized(t), "08 01 12 01 61 18 05 20 81 80 80 80 10");
         }},
        {"magic weapon level-up: doubles", [] {
             qp::LevelUpMagic m;
             m.set_id(1);
             // mutable_expaward() makes the award present at once, so its four required fields
             // must follow. exp and newexp are set to 0 explicitly, because leaving them out would
             // make the message incomplete.
             qp::NpcExpAward* exp = m.mutable_expaward();
             exp->set_id(1);
             exp->set_exp(0);
             exp->set_newexp(0);
             exp->set_type(qp::EXP_TYPE_MAGIC);
             m.set_maxhp(30.0);
             m.set_magic(12.5);
             // 1A 08 opens the award with a length of eight bytes. 69 and 71 are fields 13 and 14
             // as doubles: 30.0 ends in 3E 40 and 12.5 in 29 40. Both values are exact in binary.
             EXPECT_EQ(serialized(m),
                       "08 01 1A 08 08 01 10 00 20 00 58 03 69 00 00 00 00 00 00 3E 40 71 00 00 00 00 00 00 29 40");
             qp::LevelUpMagic back;
             EXPECT_EQ(parseInto(m.SerializeAsString(), &back), ParseResult::Ok);
             EXPECT_EQ(back.maxhp(), 30.0);
             EXPECT_EQ(back.magic(), 12.5);
             EXPECT_FALSE(back.has_attack());
         }},
        {"magic weapon level-up: without its experience award", [] {
             qp::LevelUpMagic m;
             EXPECT_EQ(parseInto(H("08 01 69 00 00 00 00 00 00 3E 40"), &m), ParseResult::MissingRequired);
             // Now the award is present but lacks its type, field 11. With kExpAward, which adds
             // 58 01, the same message passes.
             EXPECT_EQ(parseInto(H("08 01") + lengthField(3, H("08 01 10 00 20 00")), &m),
                       ParseResult::MissingRequired);
             EXPECT_EQ(parseInto(H("08 01") + lengthField(3, H(kExpAward)), &m), ParseResult::Ok);
         }},
        {"equipping: the unequipped piece's number", [] {
             qp::EquipEquip e;
             // Field 3 means different things in these messages: here it fills unequipednpc, but
             // in EquipMagic below the same bytes fill unequipedequip. Code that treats the equip
             // messages alike would mix up the two.
             EXPECT_EQ(parseInto(H("08 01 18 05 30 02 38 03"), &e), ParseResult::Ok);
             EXPECT_TRUE(e.has_unequipednpc());
             EXPECT_EQ(e.unequipednpc(), 5);
             EXPECT_FALSE(e.has_unequipedequip());
             qp::EquipMagic m;
             EXPECT_EQ(parseInto(H("08 01 18 05 30 02 38 03 40 01"), &m), ParseResult::Ok);
             EXPECT_EQ(m.unequipedequip(), 5);
             EXPECT_FALSE(m.has_unequipednpc());
             qp::EquipHorse h;
             // In the horse message unequipedequip is field 3 and unequipednpc is field 5.
             h.set_unequipedequip(1);
             h.set_unequipednpc(2);
             EXPECT_EQ(serialized(h), "18 01 28 02");
         }},
        {"equipping: slot values outside their enum are kept", [] {
             // Tests both sides of each enum's upper edge: EquipMagic takes 3 but not 4, EquipBook
             // takes 7 but not 8.
             struct Slot {
                 MessageLite* (*create)();
                 int value;
                 ParseResult expected;
             } slots[] = {
                 {[]() -> MessageLite* { return new qp::EquipMagic; }, 3, ParseResult::Ok},
                 {[]() -> MessageLite* { return new qp::EquipMagic; }, 4, ParseResult::MissingRequired},
                 {[]() -> MessageLite* { return new qp::EquipBook; }, 7, ParseResult::Ok},
                 {[]() -> MessageLite* { return new qp::EquipBook; }, 8, ParseResult::MissingRequired},
             };
             for (const Slot& s : slots) {
                 SCOPED_TRACE(s.value);
                 // create() returns a plain new object, and the unique_ptr takes ownership so that
                 // it is freed at the end of each pass.
                 std::unique_ptr<MessageLite> m(s.create());
                 const std::string body = H("08 01 30 02 38 03") + varintField(8, s.value);
                 EXPECT_EQ(parseInto(body, m.get()), s.expected);
                 if (s.expected == ParseResult::MissingRequired) {
                     // The bytes are the same in both branches: field 8 is the last one in the
                     // body, so it ends up last whether it is known or kept as unknown. This
                     // branch uses serialized() because the message is incomplete.
                     EXPECT_EQ(serialized(*m), "08 01 30 02 38 03 " + hex(varintField(8, s.value)));
                 } else {
                     EXPECT_EQ(hex(m->SerializeAsString()), hex(body));
                 }
             }
             qp::EquipBook book;
             // The loop sees MessageLite, which has no field getters. This repeats the book case
             // with the concrete type to check presence and the kept bytes directly.
             EXPECT_EQ(parseInto(H("08 01 30 02 38 03 40 08"), &book), ParseResult::MissingRequired);
             EXPECT_FALSE(book.has_equippart());
             EXPECT_EQ(hex(book.unknown_fields()), "40 08");
         }},
        {"battle: type and skip values outside their enums", [] {
             qp::BattleResult typed;
             // 9 is not a battle type, so the required field counts as absent. The getter
             // nevertheless answers BATTLE_TYPE_STAGE, which makes a presence check necessary to
             // tell the two situations apart.
             EXPECT_EQ(parseInto(battle(std::string(), "38 09"), &typed), ParseResult::MissingRequired);
             EXPECT_FALSE(typed.has_battletype());
             EXPECT_EQ(typed.battletype(), qp::BATTLE_TYPE_STAGE);
             EXPECT_EQ(hex(typed.unknown_fields()), "38 09");
             // Setting a valid type completes the message but does not remove the kept bytes. The
             // output then holds field 7 twice, 38 08 among the known fields and 38 09 at the very
             // end.
             typed.set_battletype(qp::BATTLE_TYPE_8);
             EXPECT_TRUE(typed.IsInitialized());
             const std::string rewritten = hex(typed.SerializeAsString());
             EXPECT_EQ(rewritten.substr(rewritten.size() - 5), "38 09");  // kept bytes follow the known fields
             EXPECT_NE(rewritten.find("38 08"), std::string::npos);
             qp::BattleResult skip;
             // skiptype, field 24, is optional, so an unknown value 3 does not fail the battle.
             // The getter falls back to DELAYED, and the three bytes are kept and counted in the
             // size.
             EXPECT_EQ(parseInto(battle(H("C0 01 03")), &skip), ParseResult::Ok);
             EXPECT_FALSE(skip.has_skiptype());
             EXPECT_EQ(skip.skiptype(), qp::SKIP_BATTLE_TYPE_DELAYED);
             EXPECT_EQ(hex(skip.unknown_fields()), "C0 01 03");
             EXPECT_EQ(skip.ByteSizeLong(), battle(H("C0 01 03")).size());
             qp::BattleResult atOnce;
             EXPECT_EQ(parseInto(battle(H("C0 01 02")), &atOnce), ParseResult::Ok);
             EXPECT_EQ(atOnce.skiptype(), qp::SKIP_BATTLE_TYPE_AT_ONCE);
             qp::BattleResult late;
             // Fields 21 to 23 arrive together. liudaolevelstar takes the 4 while star stays 0, so
             // the two star values are independent fields.
             EXPECT_EQ(parseInto(battle(H("A8 01 04 B0 01 01 B8 01 07")), &late), ParseResult::Ok);
             EXPECT_EQ(late.star(), 0);
             EXPECT_EQ(late.liudaolevelstar(), 4);
             EXPECT_EQ(late.levelid(), 7);
         }},
        {"battle: action values outside their enum", [] {
             qp::BattleActionResult a;
             EXPECT_EQ(parseInto(H("08 01 10 01 18 08 20 00"), &a), ParseResult::MissingRequired);
             EXPECT_FALSE(a.has_action());
             EXPECT_EQ(hex(a.unknown_fields()), "18 08");
             // The rejected action moves behind field 4. Reading these bytes again gives the same
             // incomplete message.
             EXPECT_EQ(serialized(a), "08 01 10 01 20 00 18 08");
             qp::BattleActionResult seven;
             // 7 is accepted and 8 above is not, which fixes the upper edge of the action enum.
             EXPECT_EQ(parseInto(H("08 01 10 01 18 07 20 00"), &seven), ParseResult::Ok);
             EXPECT_EQ(seven.action(), qp::BATTLE_ACTION_TYPE_7);
         }},
        {"battle: incomplete at any depth opens nothing", [] {
             const std::string incompleteHit = H("08 01 10 01 18 03");  // no value
             // Two complete actions lie above the incomplete hit, so the gap is in the third level
             // of the chain.
             const std::string deepTurn = H(kAction) + lengthField(11, H(kAction) + lengthField(11, incompleteHit));
             // Every body is well formed on the wire and lacks one required field somewhere. The
             // last one has no attacker at all, and the one before it hides the gap in an
             // experience award inside the battle award.
             const std::string bodies[] = {
                 battle(lengthField(11, lengthField(1, deepTurn) + H("10 01"))),
                 battle(lengthField(11, lengthField(1, H(kAction)))),                       // round without finished
                 battle(lengthField(11, lengthField(3, H("08 01")) + H("10 01"))),          // buff without leaderid
                 battle(lengthField(8, H("80 02 03 C8 02 01"))),                             // award without satisfied
                 battle(lengthField(12, H("08 01 10 00"))),                                  // statistic without damage
                 battle(std::string(), "38 00", H(kGroup) + lengthField(2, H("08 01 10 01"))),  // fighter without name
                 H("08 01") + lengthField(3, H(kGroup)) + lengthField(4, H(kGroup)) +
                     lengthField(5, H("08 00") + lengthField(11, H("08 01 10 00 20 00"))) + H("30 00 38 00 4A 00 50 00"),
                 H("08 01") + lengthField(4, H(kGroup)) + lengthField(5, H("08 00")) + H("30 00 38 00 4A 00 50 00"),
             };
             for (const std::string& body : bodies) {
                 SCOPED_TRACE(hex(body));
                 qp::BattleResult b;
                 EXPECT_EQ(parseInto(body, &b), ParseResult::MissingRequired);
             }
             // The positive counterpart: a finished round with three complete actions nested in
             // each other parses, so the failures above come from the fields left out and not from
             // the layout.
             qp::BattleResult complete;
             EXPECT_EQ(parseInto(battle(lengthField(11, lengthField(1, nestedAction(2)) + H("10 01"))), &complete),
                       ParseResult::Ok);
         }},
        {"battle: handing over no attacker", [] {
             const q7tutorial::Fighter player{11, 10001, "p"};
             const q7tutorial::Fighter companion{12, 10200, "c"};
             qp::BattleResult b = q7tutorial::firstBattle(player, companion, "enemy");
             ASSERT_TRUE(b.has_attacker());
             // Passing nullptr to set_allocated_ removes the attacker: the has_ method turns
             // false, and the getter returns the shared default instance instead of a null
             // reference.
             b.set_allocated_attacker(nullptr);
             EXPECT_FALSE(b.has_attacker());
             EXPECT_EQ(&b.attacker(), &qp::BattleGroup::default_instance());
             const std::vector<int> keys = keyNumbers(b.SerializePartialAsString());
             // Looks at the top-level keys of the partial output: field 3 is gone, and field 4 is
             // still written once.
             EXPECT_EQ(std::count(keys.begin(), keys.end(), 3), 0);
             EXPECT_EQ(std::count(keys.begin(), keys.end(), 4), 1);
             std::string out = "untouched";
             // serialize() refuses a message without a required field and returns false, so
             // callers must check the result before using the bytes.
             EXPECT_FALSE(q7proto::serialize(b, &out));
         }},
        {"battle award: experience list between fields 7 and 12", [] {
             qp::BattleAward a;
             // The setters run out of order on purpose to the writer's eye: coin is field 1,
             // arenascore 7, the experience list 11 and sectfeats 12, and the bytes come out in
             // that order.
             a.set_sectfeats(4);
             a.set_coin(1);
             for (int id : {1, 2}) {
                 qp::NpcExpAward* e = a.add_npcawards();
                 e->set_id(id);
                 e->set_exp(2);
                 e->set_newexp(3);
                 e->set_type(qp::EXP_TYPE_1);
             }
             a.set_arenascore(7);
             // 5A 08 introduces each list entry as a record of eight bytes, and the ids 1 and 2
             // show that entries keep the order in which they were added.
             EXPECT_EQ(serialized(a),
                       "08 01 38 07 5A 08 08 01 10 02 20 03 58 01 5A 08 08 02 10 02 20 03 58 01 60 04");
             qp::BattleAward back;
             EXPECT_EQ(parseInto(a.SerializeAsString(), &back), ParseResult::Ok);
             ASSERT_EQ(back.npcawards_size(), 2);
             EXPECT_EQ(back.npcawards(0).id(), 1);
             EXPECT_EQ(back.npcawards(1).id(), 2);
             // The coin is enough for a complete award, even with the value 0. The other fields
             // used above are optional.
             qp::BattleAward coinOnly;
             EXPECT_EQ(parseInto(H("08 00"), &coinOnly), ParseResult::Ok);
             EXPECT_EQ(coinOnly.npcawards_size(), 0);
         }},
        {"award lists: interleaved kinds keep their order", [] {
             // Indexed by the field number of the list that holds the kind, 1 to 7, so index 0
             // stays unused.
             std::string records[8];
             {
                 // The builders have to produce complete records, because a gap in one of them
                 // would fail the whole award list below.
                 qp::Item i; gen::build_Item(&i, 0); records[1] = i.SerializeAsString();
                 qp::MagicFragment f; gen::build_MagicFragment(&f, 0); records[2] = f.SerializeAsString();
                 qp::Horse h; gen::build_Horse(&h, 0); records[3] = h.SerializeAsString();
                 qp::Equip e; gen::build_Equip(&e, 0); records[4] = e.SerializeAsString();
                 qp::Magic m; gen::build_Magic(&m, 0); records[5] = m.SerializeAsString();
                 qp::Spirit s; gen::build_Spirit(&s, 0); records[6] = s.SerializeAsString();
                 qp::Book b; gen::build_Book(&b, 0); records[7] = b.SerializeAsString();
             }
             // (list, position in that list); each element carries its position as field 900.
             const int order[][2] = {{1, 0}, {4, 0}, {2, 0}, {1, 1}, {7, 0}, {3, 0}, {5, 0},
                                     {6, 0}, {4, 1}, {2, 1}, {3, 1}, {5, 1}, {6, 1}, {7, 1}};
             std::string body;
             // Serialized protobuf messages can be extended by appending fields. Field 900 is
             // unknown to the records, so it is kept with the element and serves as a tag:
             // position 1 is written as A0 38 01.
             for (const auto& o : order) body += lengthField(o[0], records[o[0]] + varintField(900, o[1]));
             qp::GetAwardList list;
             ASSERT_EQ(parseInto(body, &list), ParseResult::Ok);
             auto mark = [](int k) { return hex(varintField(900, k)); };
             // Element k of each list must carry tag k. The size checks are ASSERTs because
             // indexing a list that is too short would go wrong.
             for (int k = 0; k < 2; ++k) {
                 SCOPED_TRACE(k);
                 ASSERT_EQ(list.items_size(), 2);
                 EXPECT_EQ(hex(list.items(k).unknown_fields()), mark(k));
                 ASSERT_EQ(list.frags_size(), 2);
                 EXPECT_EQ(hex(list.frags(k).unknown_fields()), mark(k));
                 ASSERT_EQ(list.horses_size(), 2);
                 EXPECT_EQ(hex(list.horses(k).unknown_fields()), mark(k));
                 ASSERT_EQ(list.equips_size(), 2);
                 EXPECT_EQ(hex(list.equips(k).unknown_fields()), mark(k));
                 ASSERT_EQ(list.magics_size(), 2);
                 EXPECT_EQ(hex(list.magics(k).unknown_fields()), mark(k));
                 ASSERT_EQ(list.spirits_size(), 2);
                 EXPECT_EQ(hex(list.spirits(k).unknown_fields()), mark(k));
                 ASSERT_EQ(list.books_size(), 2);
                 EXPECT_EQ(hex(list.books(k).unknown_fields()), mark(k));
             }
             // The writer groups the lists by number, so the order between kinds is lost on
             // rewriting; what survives is the order inside each list.
             EXPECT_EQ(keyNumbers(list.SerializeAsString()),
                       (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
             qp::GetAwardList incomplete;
             // Adds a spirit with an id and nothing else to the otherwise complete body. It fails
             // the list although fourteen good records come before it.
             EXPECT_EQ(parseInto(body + lengthField(6, H("08 01")), &incomplete), ParseResult::MissingRequired);
             qp::GetAwardList empty;
             EXPECT_EQ(parseInto(std::string(), &empty), ParseResult::Ok);
         }},
        {"possessions: an incomplete record changes nothing", [] {
             // These wrappers have the same shape: the record is field 1 and required. An empty
             // body fails for want of the record, and a record holding just field 1 fails for its
             // own gaps.
             struct One {
                 const char* name;
                 MessageLite* (*create)();
             } ones[] = {
                 {"item", []() -> MessageLite* { return new qp::GetItem; }},
                 {"equipment", []() -> MessageLite* { return new qp::GetEquip; }},
                 {"magic weapon", []() -> MessageLite* { return new qp::GetMagic; }},
                 {"soul stones", []() -> MessageLite* { return new qp::GetSpirit; }},
             };
             for (const One& o : ones) {
                 SCOPED_TRACE(o.name);
                 std::unique_ptr<MessageLite> m(o.create());
                 EXPECT_EQ(parseInto(std::string(), m.get()), ParseResult::MissingRequired);
                 EXPECT_EQ(parseInto(lengthField(1, H("08 01")), m.get()), ParseResult::MissingRequired);
             }
             qp::GetItem item;
             // A count of 0 is accepted when it is sent: required means present, not positive.
             EXPECT_EQ(parseInto(lengthField(1, H("08 01 18 02 20 00")), &item), ParseResult::Ok);
             EXPECT_EQ(item.item().count(), 0);
         }},
        {"sweep: an incomplete battle award fails the sweep", [] {
             // Fields 1, 2 and 4 complete the sweep; the entries of field 3 are optional, which
             // the first parse confirms.
             const std::string head = H("08 01 10 00 20 00");
             qp::SweepLevel ok, noAward, badAward;
             EXPECT_EQ(parseInto(head, &ok), ParseResult::Ok);
             EXPECT_EQ(parseInto(head + lengthField(3, lengthField(1, H("08 00"))), &ok), ParseResult::Ok);
             // The entry holds a valid award as field 2 but not its battle award, field 1. The
             // reverse, field 1 without field 2, passed just above.
             EXPECT_EQ(parseInto(head + lengthField(3, lengthField(2, H("80 02 03 C8 02 01 D0 02 00"))), &noAward),
                       ParseResult::MissingRequired);
             // Three levels down: the entry's battle award has an experience award with nothing
             // but its id.
             EXPECT_EQ(parseInto(head + lengthField(3, lengthField(1, H("08 00") + lengthField(11, H("08 01")))),
                                 &badAward),
                       ParseResult::MissingRequired);
         }},
        {"packed number lists read like unpacked ones and are written unpacked", [] {
             // SummonMagic needs a complete magic weapon as its field 1, so those bytes are
             // prepared before the table is filled.
             std::string magic;
             {
                 qp::Magic m;
                 gen::build_Magic(&m, 0);
                 magic = lengthField(1, m.SerializeAsString());
             }
             // required holds the bytes that make the message complete without the list, and field
             // is the list's own number. The size check at the end relies on required being
             // rewritten with the same length.
             struct List {
                 const char* name;
                 MessageLite* (*create)();
                 std::string required;
                 int field;
             } lists[] = {
                 {"BattleActor.bufftype", []() -> MessageLite* { return new qp::BattleActor; },
                  H("08 01 10 01 18 00 20 00 2A 00"), 11},
                 {"SellEquip.id", []() -> MessageLite* { return new qp::SellEquip; }, H("10 00"), 1},
                 {"LevelUpMagic.consumedmagics", []() -> MessageLite* { return new qp::LevelUpMagic; },
                  H("08 01") + lengthField(3, H(kExpAward)), 5},
                 {"SummonMagic.consumedfragments", []() -> MessageLite* { return new qp::SummonMagic; }, magic, 2},
                 {"RobberyTarget.actortypeids", []() -> MessageLite* { return new qp::RobberyTarget; },
                  H("08 01 12 00 18 00 20 00"), 5},
                 {"RearrangeNpc.npcidlist", []() -> MessageLite* { return new qp::RearrangeNpc; }, std::string(), 1},
             };
             // These values take 1, 2, 10 and 6 bytes as varints. Since they must come back
             // unchanged, 2 to the power of 40 would expose a list whose elements had only 32
             // bits.
             const uint64_t values[] = {5, 134, ~UINT64_C(0), UINT64_C(1) << 40};
             for (const List& l : lists) {
                 SCOPED_TRACE(l.name);
                 std::string unpacked, packedBody;
                 // The unpacked form repeats the key before each value; the packed form is the
                 // bare values, which lengthField() later puts under a single key and length.
                 for (uint64_t v : values) {
                     unpacked += varintField(l.field, v);
                     packedBody += varint(v);
                 }
                 std::unique_ptr<MessageLite> a(l.create()), b(l.create());
                 ASSERT_EQ(parseInto(l.required + unpacked, a.get()), ParseResult::Ok);
                 ASSERT_EQ(parseInto(l.required + lengthField(l.field, packedBody), b.get()), ParseResult::Ok);
                 const std::string written = b->SerializeAsString();
                 EXPECT_EQ(hex(written), hex(a->SerializeAsString()));
                 // Searches instead of comparing the whole output, because the list need not come
                 // last: SellEquip has its list in field 1, ahead of the required field 2. The
                 // size check then rules out additional bytes.
                 EXPECT_NE(written.find(unpacked), std::string::npos);
                 EXPECT_EQ(written.size(), l.required.size() + unpacked.size());
             }
         }},
        {"buff effect without its optional fields", [] {
             qp::BuffEffect e;
             // Fields 1 and 2 suffice. Setting iconactiviated afterwards adds just 20 01, field 4,
             // and mifatypeid still writes nothing.
             EXPECT_EQ(parseInto(H("08 01 10 02"), &e), ParseResult::Ok);
             EXPECT_FALSE(e.has_mifatypeid());
             EXPECT_FALSE(e.has_iconactiviated());
             e.set_iconactiviated(true);
             EXPECT_EQ(serialized(e), "08 01 10 02 20 01");
         }},
        {"level run: history keeps its order", [] {
             qp::LiudaoStatus s, packed;
             // The middle value is 0 and must stay in the list, otherwise later stars would move
             // to the wrong position. 2A 03 below is the same field 5 as a packed block of three
             // bytes.
             EXPECT_EQ(parseInto(H(kLiudaoStatus) + H("28 03 28 00 28 06"), &s), ParseResult::Ok);
             ASSERT_EQ(s.historystars_size(), 3);
             EXPECT_EQ(s.historystars(0), 3);
             EXPECT_EQ(s.historystars(1), 0);
             EXPECT_EQ(s.historystars(2), 6);
             EXPECT_EQ(parseInto(H(kLiudaoStatus) + H("2A 03 03 00 06"), &packed), ParseResult::Ok);
             EXPECT_EQ(hex(packed.SerializeAsString()), hex(s.SerializeAsString()));
         }},
        {"level run: bonus values outside their enum are kept", [] {
             // In each offer one of the three bonus fields has a value outside its enum: 4 in the
             // first, 7 in the second, 9 in the third. kept[i] is that pair, and the two valid
             // fields do not show up among the unknown bytes.
             const char* offers[] = {"08 04 10 01 18 02", "08 01 10 07 18 02", "08 01 10 02 18 09"};
             const char* kept[] = {"08 04", "10 07", "18 09"};
             for (int i = 0; i < 3; ++i) {
                 SCOPED_TRACE(offers[i]);
                 qp::LiudaoBuff b;
                 EXPECT_EQ(parseInto(H(offers[i]), &b), ParseResult::MissingRequired);
                 EXPECT_EQ(hex(b.unknown_fields()), kept[i]);
                 qp::LiudaoStatus s;
                 // As field 31 of the status, the same offer makes the status incomplete too, so
                 // one unrecognised bonus rejects the whole message.
                 EXPECT_EQ(parseInto(H(kLiudaoStatus) + lengthField(31, H(offers[i])), &s), ParseResult::MissingRequired);
             }
             qp::LiudaoStatus ok;
             // 3, 0 and 2 are all valid in their fields; 0 is a real value for the second bonus
             // and not a sign of absence.
             EXPECT_EQ(parseInto(H(kLiudaoStatus) + lengthField(31, H("08 03 10 00 18 02")), &ok), ParseResult::Ok);
             EXPECT_EQ(ok.choosebuff().three(), qp::BUFF_TYPE_3);
             qp::LiudaoSummary summary;
             EXPECT_EQ(parseInto(H("08 00 10 00 18 00 20 00 28 00 58 00") + lengthField(21, H("08 01")), &summary),
                       ParseResult::MissingRequired);
         }},
        {"level run: new day with fields is kept whole", [] {
             qp::LiudaoNextDay empty;
             EXPECT_EQ(parseInto(std::string(), &empty), ParseResult::Ok);
             EXPECT_EQ(empty.ByteSizeLong(), 0u);
             // Fields 1, 2 and 100 are unknown to this message, nine bytes in total. With no known
             // fields to write first, the output equals the input byte for byte.
             const std::string body = H("08 07 12 02 61 62 A0 06 01");
             qp::LiudaoNextDay day;
             EXPECT_EQ(parseInto(body, &day), ParseResult::Ok);
             EXPECT_EQ(hex(day.unknown_fields()), hex(body));
             EXPECT_EQ(day.ByteSizeLong(), body.size());
             EXPECT_EQ(hex(day.SerializeAsString()), hex(body));
         }},
        {"level run: rankings", [] {
             qp::LiudaoRankData longName;
             // 5000 characters need a two-byte length (88 27), so this also covers nested lengths
             // above 127.
             const std::string name(5000, 'n');
             EXPECT_EQ(parseInto(H("08 01") + lengthField(2, name) + H("18 01 20 01 28 01"), &longName), ParseResult::Ok);
             EXPECT_EQ(longName.name(), name);
             qp::LiudaoRankList list;
             // The second ranking entry stops after field 4 and lacks field 5, so the complete
             // first entry does not save the list.
             EXPECT_EQ(parseInto(lengthField(1, H("08 01 12 00 18 00 20 00 28 00")) +
                                     lengthField(1, H("08 02 12 00 18 00 20 00")),
                                 &list),
                       ParseResult::MissingRequired);
         }},
        {"battle: a three-level consequence tree round-trips", [] {
             qp::BattleRoundResult round;
             round.set_finished(true);
             qp::BattleActionResult* level = round.add_turns();
             // level moves down one step per pass: add_consequence() returns the new child, which
             // its parent owns. The last pass adds none, so the third action is a leaf. Values are
             // -1, -2 and -3.
             for (int depth = 1; depth <= 3; ++depth) {
                 level->set_leaderid(depth);
                 level->set_actorid(10 + depth);
                 level->set_action(depth == 1 ? qp::BATTLE_ACTION_TYPE_MAGIC_ATTACK : qp::BATTLE_ACTION_TYPE_HIT);
                 level->set_value(-depth);
                 // The buff effect is created here and completed on the next line through index 0;
                 // with just one of the two ids set, serialize() below would fail.
                 level->add_prebuffeffect()->set_actorid(depth);
                 level->mutable_prebuffeffect(0)->set_leaderid(depth);
                 if (depth < 3) level = level->add_consequence();
             }
             std::string bytes;
             ASSERT_TRUE(q7proto::serialize(round, &bytes));
             qp::BattleRoundResult back;
             ASSERT_EQ(parseInto(bytes, &back), ParseResult::Ok);
             EXPECT_EQ(hex(back.SerializeAsString()), hex(bytes));
             // Follows the first child twice from the turn, which is the action written at depth
             // 3.
             const qp::BattleActionResult& third = back.turns(0).consequence(0).consequence(0);
             EXPECT_EQ(third.value(), -3);
             EXPECT_EQ(third.action(), qp::BATTLE_ACTION_TYPE_HIT);
             EXPECT_EQ(third.consequence_size(), 0);
         }},
        {"battle: consequences nested past the limit are malformed", [] {
             qp::BattleActionResult shallow, deep;
             // The parser limits how deeply records may nest: 90 levels pass and 150 do not. The
             // result is Malformed, not MissingRequired, although each action in the chain is
             // complete.
             EXPECT_EQ(parseInto(nestedAction(90), &shallow), ParseResult::Ok);
             EXPECT_EQ(parseInto(nestedAction(150), &deep), ParseResult::Malformed);
             qp::BattleResult b;
             // Wrapped in a round and a battle, the chain hits the same limit, so the whole battle
             // is rejected.
             EXPECT_EQ(parseInto(battle(lengthField(11, lengthField(1, nestedAction(150)) + H("10 01"))), &b),
                       ParseResult::Malformed);
         }},
    };
    return kCasesS9;
}

// Runs the table inside one gtest case; the topic in the trace tells which entry failed. A failed
// ASSERT ends its own entry, and the loop goes on.
TEST(ProtoGoldenS9, Cases) {
    for (const GoldenCaseS9& c : goldenCases()) {
        SCOPED_TRACE(c.topic);
        c.run();
    }
}

}  // namespace
