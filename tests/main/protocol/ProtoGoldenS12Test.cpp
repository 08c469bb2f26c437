// Byte goldens and edge cases of the event, shop and sect messages.  A body that lacks a
// required field at any depth ends as MissingRequired (the handler logs it and changes
// nothing, where it used to reset the state it updates); numbers a message does not declare
// are kept as unknown fields and written back after the known fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/main/protocol/generated_builders.h"
#include "tests/main/protocol/support/Golden.h"
#include "tests/main/protocol/support/RoundTrip.h"
#include "tests/main/protocol/support/Wire.h"

namespace {

namespace qp = ::Q7::Protocol;
namespace gen = ::q7prototest::gen;
using q7proto::ParseResult;
using q7prototest::topLevelFields;
using q7prototest::serialized;
using q7prototest::parseInto;
using q7prototest::H;
using q7prototest::hex;
using q7prototest::lengthField;
using q7prototest::varint;
using q7prototest::varintField;

// Copies the top-level fields in order and skips each occurrence of `number`, so a repeated field
// disappears as a whole. Nested messages are copied in one piece, so a field with the same number
// inside them stays. If the number does not occur, the result equals the body.
std::string withoutField(const std::string& body, int number) {
    std::string out;
    for (const auto& f : topLevelFields(body))
        if (f.first != number) out += f.second;
    return out;
}

// A complete message of type M built with every field set, as bytes.
template <typename M>
std::string builtBytes(void (*build)(M*, int)) {
    // M is deduced from the builder's signature, so callers pass just the function. The second
    // argument is fixed at 0 here, which keeps one variant of each built message in use.
    M m;
    build(&m, 0);
    return m.SerializeAsString();
}

// The built message without field `number` parses as MissingRequired and keeps the rest.
template <typename M>
void expectMissingWithout(void (*build)(M*, int), int number) {
    // If the builder did not set `number`, nothing would be removed, the body would stay complete
    // and the parse would end as Ok. The check below then fails, so a wrong number cannot pass
    // unnoticed.
    const std::string body = withoutField(builtBytes(build), number);
    M m;
    EXPECT_EQ(parseInto(body, &m), ParseResult::MissingRequired) << "without field " << number;
    // The partial form is used because the message still lacks a required field. Equal bytes show
    // that the failed parse kept the other fields readable, so a caller must look at the
    // ParseResult before it uses any of them.
    EXPECT_EQ(hex(m.SerializePartialAsString()), hex(body));
}

// An award of kind 3 with its three required fields.
const char* const kAwardS12 = "80 02 03 C8 02 01 D0 02 00";

// The lambdas may capture nothing, since `run` is a plain function pointer. The generated builders
// can still be named inside them because they are functions and not local variables.
struct GoldenCaseS12 {
    const char* topic;
    void (*run)();
};

// Most rows follow one pattern: remove a field from a fully built message, or write a short body
// by hand, and compare the ParseResult. Each row declares its own messages, so rows can be added
// or moved without touching the others.
const GoldenCaseS12 kCasesS12[] = {
    // ---- Lundao ----
    {"contest attack without its state", [] {
         expectMissingWithout(&gen::build_AttackLundao, 2);
         qp::AttackLundao attack;
         EXPECT_EQ(parseInto(H("08 01 18 00"), &attack), ParseResult::MissingRequired);
         EXPECT_FALSE(attack.has_status());
         // The state is now present with fields 1 and 2 but lacks its own field 5. The next body
         // adds it as 28 00 and parses, which also shows that the fight status is optional.
         EXPECT_EQ(parseInto(H("08 01") + lengthField(2, H("08 01 10 3C")) + H("18 00"), &attack),
                   ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(H("08 01") + lengthField(2, H("08 01 10 3C 28 00")) + H("18 00"), &attack),
                   ParseResult::Ok);
         EXPECT_FALSE(attack.status().has_fightstatus());
         expectMissingWithout(&gen::build_OtherPlayer, 5);
     }},
    // ---- comment and download awards, red bags, monthly VIP ----
    {"download award keeps any well-formed body", [] {
         // A varint, a two-byte string and field 100 behind the two-byte tag A0 06 (32 + 6*128 =
         // 800 = 100*8), 9 bytes in all. No declared field takes them, so they must survive
         // untouched.
         const std::string body = H("08 01 12 02 41 42 A0 06 07");
         qp::TakeDownloadAward award;
         EXPECT_EQ(parseInto(body, &award), ParseResult::Ok);
         EXPECT_EQ(award.unknown_fields(), body);
         EXPECT_EQ(award.ByteSizeLong(), body.size());
         EXPECT_EQ(award.SerializeAsString(), body);
         EXPECT_EQ(parseInto(std::string(), &award), ParseResult::Ok);
         EXPECT_EQ(award.ByteSizeLong(), 0u);
         qp::AttackTempleNeedRefresh refresh;
         EXPECT_EQ(parseInto(body, &refresh), ParseResult::Ok);
         EXPECT_EQ(refresh.ByteSizeLong(), body.size());
     }},
    {"red bags: distributing and opening share one layout", [] {
         const std::string distributed = builtBytes(&gen::build_DistributeRedbag);
         qp::OpenRedbag opened;
         // Bytes of one message are read as the other. With no unknown fields left over, every
         // number that was written is declared on the other side with a fitting wire type, and
         // equal output shows that order and values agree too.
         ASSERT_EQ(parseInto(distributed, &opened), ParseResult::Ok);
         EXPECT_TRUE(opened.unknown_fields().empty());
         EXPECT_EQ(hex(opened.SerializeAsString()), hex(distributed));
         const std::string opening = builtBytes(&gen::build_OpenRedbag);
         // The reverse direction is needed as well: a field that only the opening message had
         // would not show up in the first half.
         qp::DistributeRedbag back;
         ASSERT_EQ(parseInto(opening, &back), ParseResult::Ok);
         EXPECT_EQ(hex(back.SerializeAsString()), hex(opening));
         qp::RedbagStatus empty;
         EXPECT_EQ(parseInto(std::string(), &empty), ParseResult::Ok);
     }},
    {"monthly VIP: the award reply without its status", [] {
         expectMissingWithout(&gen::build_TakeDailyMonthVipAward, 1);
         qp::MonthVipStatus status;
         // vipdollarneeded 25, viplastdays 3, activated, accdollar -15, cantakeaward false.
         const std::string body = H("08 19 10 03 18 01 20 F1 FF FF FF FF FF FF FF FF 01 38 00");
         ASSERT_EQ(parseInto(body, &status), ParseResult::Ok);
         EXPECT_EQ(status.accdollar(), -15);
         EXPECT_FALSE(status.has_remainingdays());
         EXPECT_EQ(serialized(status), hex(body));
         // Removes 38 00. The field holds false, yet it has to be written: a missing flag is not
         // read as false.
         EXPECT_EQ(parseInto(withoutField(body, 7), &status), ParseResult::MissingRequired);
     }},
    // ---- dismantling, combining, once-top-up awards ----
    {"dismantling without the dismantled id", [] {
         expectMissingWithout(&gen::build_DessembleEquip, 1);
         expectMissingWithout(&gen::build_DessembleMagic, 1);
         expectMissingWithout(&gen::build_DessembleBook, 1);
         qp::DessembleEquip equip;
         // A complete award does not replace the id in field 1, and has_equipid stays false, so a
         // reader can tell this from an id of 0.
         EXPECT_EQ(parseInto(lengthField(2, H(kAwardS12)), &equip), ParseResult::MissingRequired);
         EXPECT_FALSE(equip.has_equipid());
     }},
    {"combining: only field 2 (tag 12); a field 1 is kept apart", [] {
         qp::CombineEquip plain;
         ASSERT_EQ(parseInto(lengthField(2, H(kAwardS12)), &plain), ParseResult::Ok);
         EXPECT_EQ(serialized(plain), "12 09 " + std::string(kAwardS12));
         qp::CombineEquip withOne;
         // The same award bytes under tag 0A instead of 12. They come first on the wire but must
         // be written last, and they must not add a second entry to the awards.
         const std::string one = lengthField(1, H(kAwardS12));
         ASSERT_EQ(parseInto(one + lengthField(2, H(kAwardS12)), &withOne), ParseResult::Ok);
         ASSERT_EQ(withOne.awards_size(), 1);
         EXPECT_EQ(withOne.awards(0).SerializeAsString(), plain.awards(0).SerializeAsString());
         EXPECT_EQ(withOne.unknown_fields(), one);
         EXPECT_EQ(serialized(withOne), "12 09 " + std::string(kAwardS12) + " " + hex(one));
     }},
    {"once-top-up awards: the take reply without its state", [] {
         expectMissingWithout(&gen::build_TakeOnceTopUpAwards, 2);
         qp::GetAllOnceTopUpAwards all;
         // The list's own field 1 is 60 and there are no entries, so nothing else is left to
         // check. The next body adds an entry that has just fields 1 to 3, and that alone fails
         // the whole message.
         EXPECT_EQ(parseInto(H("08 3C"), &all), ParseResult::Ok);
         EXPECT_EQ(all.awards_size(), 0);
         EXPECT_EQ(parseInto(H("08 3C") + lengthField(2, H("08 01 10 02 18 03")), &all),
                   ParseResult::MissingRequired);
     }},
    // ---- newcomer awards, VIP shop, Tianshan, fates ----
    {"take replies without their status leave the lists", [] {
         // The number passed is that of the field whose absence must reject the reply: 3 for the
         // treasure awards and the sect rank info, 2 for the others in this row.
         expectMissingWithout(&gen::build_TakeNewcomerAward, 2);
         expectMissingWithout(&gen::build_BuyVIPShopItem, 2);
         expectMissingWithout(&gen::build_TakeTreasureAwards, 3);
         expectMissingWithout(&gen::build_BuyGemShopItem, 2);
         expectMissingWithout(&gen::build_GetSectRankInfo, 3);
         expectMissingWithout(&gen::build_TakeSectCreditAward, 2);
         expectMissingWithout(&gen::build_BuySectShopItem, 2);
         expectMissingWithout(&gen::build_ExploreTianShan, 2);
     }},
    {"fate and gem ids above 2^32 are kept whole", [] {
         // 2^40 + 3 is written as 83 80 80 80 80 20. An id cut to 32 bits would read back as 3, so
         // the comparisons fail if one of these ids is ever narrowed.
         const uint64_t big = (1ULL << 40) + 3;
         qp::GetCurrentFateInfo fate;
         ASSERT_EQ(parseInto(varintField(1, big) + H("10 01"), &fate), ParseResult::Ok);
         EXPECT_EQ(fate.fateid(), static_cast<int64_t>(big));
         qp::TakeFate taken;
         ASSERT_EQ(parseInto(varintField(1, big) + H("10 00"), &taken), ParseResult::Ok);
         EXPECT_EQ(taken.fateid(), static_cast<int64_t>(big));
         EXPECT_EQ(serialized(taken), "08 " + hex(varint(big)) + " 10 00");
         qp::GemItem gem;
         ASSERT_EQ(parseInto(varintField(1, big) + H("10 00 18 05") + lengthField(4, H(kAwardS12)), &gem),
                   ParseResult::Ok);
         EXPECT_EQ(gem.id(), static_cast<int64_t>(big));
     }},
    // ---- companion ranks, treasure exchange, gem shop ----
    {"treasure rules and gem items are complete or rejected", [] {
         // Fields 1 to 4 are removed one at a time, in the treasure rule and then in the gem item,
         // so each is shown to be required on its own.
         for (int n = 1; n <= 4; ++n) expectMissingWithout(&gen::build_TreasureAwardInfo, n);
         for (int n = 1; n <= 4; ++n) expectMissingWithout(&gen::build_GemItem, n);
         qp::GetTreasureAwardsList rules;
         // Field 2 is 10 and no rule is sent: the list may be empty, although a rule that is
         // present must have its four fields.
         EXPECT_EQ(parseInto(H("10 0A"), &rules), ParseResult::Ok);
         EXPECT_EQ(rules.rules_size(), 0);
         qp::ReduceActorRank reduce;
         EXPECT_EQ(parseInto(H("08 01 10 02 18 03"), &reduce), ParseResult::Ok);
     }},
    // ---- evolution, book dismantling, Tianyuan collections ----
    {"evolution without the new piece", [] {
         expectMissingWithout(&gen::build_EquipEvolve, 2);
         qp::EquipEvolve evolve;
         // Field 1 alone is not enough, and has_newequip stays false, so the new piece cannot be
         // mistaken for one with default values.
         EXPECT_EQ(parseInto(H("08 01"), &evolve), ParseResult::MissingRequired);
         EXPECT_FALSE(evolve.has_newequip());
     }},
    {"collections: packed owned companions equal unpacked, more than eight parse", [] {
         // Both bodies start with the same fields 1 to 3. The ids 1 to 9 then follow either with a
         // tag each or as one run; as each fits in one byte, the run is 22 09 01 02 up to 09.
         std::string unpacked = H("08 01 10 00 18 01");
         std::string run;
         for (int id = 1; id <= 9; ++id) {
             unpacked += varintField(4, static_cast<uint64_t>(id));
             run += varint(static_cast<uint64_t>(id));
         }
         const std::string packed = H("08 01 10 00 18 01") + lengthField(4, run);
         qp::TianYuanCollect a;
         qp::TianYuanCollect b;
         ASSERT_EQ(parseInto(unpacked, &a), ParseResult::Ok);
         ASSERT_EQ(parseInto(packed, &b), ParseResult::Ok);
         ASSERT_EQ(a.existsnpcs_size(), 9);
         EXPECT_EQ(b.existsnpcs_size(), 9);
         EXPECT_EQ(b.existsnpcs(8), 9);
         // Reading the packed form and writing it again gives the unpacked bytes, so output does
         // not show which form came in.
         EXPECT_EQ(hex(b.SerializeAsString()), hex(unpacked));
         qp::TakeTianYuanCollectAward take;
         // The award is complete, so the failure comes from field 2, which the built message below
         // also loses.
         EXPECT_EQ(parseInto(lengthField(1, H(kAwardS12)), &take), ParseResult::MissingRequired);
         expectMissingWithout(&gen::build_TakeTianYuanCollectAward, 2);
         qp::TianYuanCollectStatus none;
         EXPECT_EQ(parseInto(std::string(), &none), ParseResult::Ok);
     }},
    // ---- sects, temple maps, sect ranking ----
    {"sect temple entry: field 16 kept after 22; only rankawardfeatsview optional", [] {
         const std::string body = builtBytes(&gen::build_CharacterSectInfo);
         qp::CharacterSectInfo info;
         // 80 01 is the tag of field 16 (16*8 = 128). It is put in front of the known fields, so
         // finding it at the end of the output shows that it was kept apart and not merely left in
         // place.
         ASSERT_EQ(parseInto(H("80 01 05") + body, &info), ParseResult::Ok);
         EXPECT_EQ(hex(info.unknown_fields()), "80 01 05");
         EXPECT_EQ(serialized(info), hex(body) + " 80 01 05");
         const std::vector<std::pair<int, std::string>> fields = topLevelFields(body);
         // The loop below tests just the fields the builder wrote, so this makes sure that they
         // reach up to number 22 before the result is relied on.
         ASSERT_EQ(fields.back().first, 22);
         for (const auto& f : fields) {
             SCOPED_TRACE(f.first);
             qp::CharacterSectInfo partial;
             // Each number is removed in turn, with a fresh message each time. 19 is the one field
             // that may be absent; making another one optional or required means changing this
             // condition.
             EXPECT_EQ(parseInto(withoutField(body, f.first), &partial),
                       f.first == 19 ? ParseResult::Ok : ParseResult::MissingRequired);
         }
     }},
    {"temple lists: the map's count and incomplete entries", [] {
         expectMissingWithout(&gen::build_OtherTempleListInfo, 2);
         qp::OtherTempleListInfo list;
         // The count in field 2 is complete and no temple is listed, which is valid. In the next
         // body the count is the same, so the failure comes from the entry that lacks its field 2.
         EXPECT_EQ(parseInto(lengthField(2, H("08 01 10 02")), &list), ParseResult::Ok);
         const std::string entry = withoutField(builtBytes(&gen::build_CharacterSectInfo), 2);
         EXPECT_EQ(parseInto(lengthField(1, entry) + lengthField(2, H("08 01 10 02")), &list),
                   ParseResult::MissingRequired);
         qp::GetSectAllJobInfo jobs;
         EXPECT_EQ(parseInto(H("10 05"), &jobs), ParseResult::Ok);
     }},
    {"sect maps: a negative map index", [] {
         qp::MapTempleCount map;
         // Ten bytes carry -1 extended to 64 bits. The parser accepts it, so code that uses the
         // map index to address an array has to check the range itself.
         ASSERT_EQ(parseInto(H("08 FF FF FF FF FF FF FF FF FF 01 10 03"), &map), ParseResult::Ok);
         EXPECT_EQ(map.mapindex(), -1);
         qp::GetMapTempleCount maps;
         // The same one level down: FE in place of FF as the first byte gives -2.
         ASSERT_EQ(parseInto(lengthField(1, H("08 FE FF FF FF FF FF FF FF FF 01 10 00")), &maps),
                   ParseResult::Ok);
         EXPECT_EQ(maps.maps(0).mapindex(), -2);
         qp::ChangeTempleMap change;
         EXPECT_EQ(parseInto(H("10 01"), &change), ParseResult::MissingRequired);
     }},
    // ---- temple attacks, titles, tao-fa tokens, attack reports ----
    {"temple attacks, tokens and reports without their values", [] {
         expectMissingWithout(&gen::build_AttackTemple, 5);
         expectMissingWithout(&gen::build_AttackTemple, 6);
         expectMissingWithout(&gen::build_BuyTaoFaLing, 1);
         expectMissingWithout(&gen::build_SectTempleReturnToBase, 2);
         expectMissingWithout(&gen::build_ChangeTempleMap, 1);
         expectMissingWithout(&gen::build_SectStrikeback, 1);
         expectMissingWithout(&gen::build_SectStrikebackResult, 1);
         // The report is cut before it is wrapped, since withoutField works on the top level only.
         // The list requires nothing of its own, as the empty body shows, so the missing field 6
         // is what rejects it.
         const std::string report = withoutField(builtBytes(&gen::build_SectAttackReport), 6);
         qp::SectAttackReportList reports;
         EXPECT_EQ(parseInto(lengthField(1, report), &reports), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(std::string(), &reports), ParseResult::Ok);
     }},
    // ---- alchemy, believer rank award, top-up goods ----
    {"alchemy without its status or experience", [] {
         expectMissingWithout(&gen::build_MakeAlchemist, 2);
         qp::AlchemistStatus status;
         // Field 1 is 5 and the experience in field 2 is absent. The next body sends it as 0 and
         // parses, so an experience of 0 must be written out.
         EXPECT_EQ(parseInto(H("08 05"), &status), ParseResult::MissingRequired);
         EXPECT_FALSE(status.has_exp());
         EXPECT_EQ(parseInto(H("08 05 10 00"), &status), ParseResult::Ok);
     }},
    {"top-up goods: empty list parses; a goods missing a field rejects it", [] {
         qp::TopUpGoodList list;
         EXPECT_EQ(parseInto(std::string(), &list), ParseResult::Ok);
         EXPECT_EQ(list.goods_size(), 0);
         // A complete goods: the string "a" in field 1, then 6, 60, 60 and 1 in fields 2 to 5.
         const std::string good = H("0A 01 61 10 06 18 3C 20 3C 28 01");
         std::string nine;
         for (int k = 0; k < 9; ++k) nine += lengthField(1, good);
         ASSERT_EQ(parseInto(nine, &list), ParseResult::Ok);
         EXPECT_EQ(list.goods_size(), 9);
         for (int missing = 1; missing <= 5; ++missing) {
             SCOPED_TRACE(missing);
             // A complete goods goes first and the incomplete one second, so the check has to look
             // past the first entry. Each of the five fields is removed once, the string included.
             EXPECT_EQ(parseInto(lengthField(1, good) + lengthField(1, withoutField(good, missing)), &list),
                       ParseResult::MissingRequired);
         }
     }},
};

TEST(ProtoGoldenS12, Cases) {
    // A row that stops at a failed ASSERT does not end the loop, so one run reports the failures
    // of all rows, each with its topic.
    for (const GoldenCaseS12& c : kCasesS12) {
        SCOPED_TRACE(c.topic);
        c.run();
    }
}

}  // namespace
