// Byte goldens and edge cases of the temple, market, achievement, gift-code, top-up,
// consumption, fen-bao, invitation and task messages.  A body that lacks a required field at
// any depth ends as MissingRequired (the handler logs it and applies nothing); numbers a
// message does not declare and enum values outside their enum are kept as unknown fields and
// written back after the known fields.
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
using q7prototest::serialized;
using q7prototest::parseInto;
using q7prototest::H;
using q7prototest::hex;
using q7prototest::lengthField;
using q7prototest::varintField;

// An award of kind 3 with its three required fields.
const char* const kAwardS11 = "80 02 03 C8 02 01 D0 02 00";
// A temple ghost: sender 7, named "g".
const char* const kGhost = "08 07 12 01 67";
// A sent ghost: target 9, returned successfully, finished.
const char* const kSentGhost = "08 09 10 01 18 01";
// The six required fields of a sale entry, in number order: item 1, dollar 2, coin 3,
// count 4, quota 5, id 6.
const int kSaleFields[] = {1, 2, 3, 4, 5, 6};

// Gives each field a value equal to its own number and leaves out `missing`: without 4 the entry
// is 08 01 10 02 18 03 28 05 30 06. No field is numbered 0, so passing 0 yields the complete
// entry.
std::string saleItemWithout(int missing) {
    std::string body;
    for (int n : kSaleFields)
        if (n != missing) body += varintField(n, static_cast<uint64_t>(n));
    return body;
}

// A complete status: fields 1, 2 and 3 hold 30, 3 and 1, and field 11 holds one award. When a
// result that wraps it still ends as MissingRequired, the gap must lie outside this status.
std::string fenbaoStatus() { return H("08 1E 10 03 18 01") + lengthField(11, H(kAwardS11)); }

// `run` is a plain function pointer, so a lambda stored here may capture nothing and can use only
// its own locals and names at namespace scope. It returns void, which the ASSERT macros need
// because they leave the function with a bare return.
struct GoldenCaseS11 {
    const char* topic;
    void (*run)();
};

// Rows run in table order, but each declares its own messages, so none depends on an earlier row.
// Within a row one message is often parsed into several times; a new parse does not inherit the
// fields of the last one, which is why an empty body can be MissingRequired right after an Ok.
const GoldenCaseS11 kCasesS11[] = {
    // ---- temple tasks, ranking, guardians ----
    {"temple task replies without their task id", [] {
         qp::CurrentTempleTask current;
         // Field 2 alone: AF D5 03 is 47 + 85*128 + 3*16384 = 60079. The value stays readable
         // after the failed parse, so a caller has to go by the ParseResult and not by the fields
         // it finds filled.
         EXPECT_EQ(parseInto(H("10 AF D5 03"), &current), ParseResult::MissingRequired);
         EXPECT_EQ(current.horsetypeid(), 60079);
         EXPECT_EQ(parseInto(H("08 33"), &current), ParseResult::Ok);
         qp::NextTempleTask next;
         EXPECT_EQ(parseInto(std::string(), &next), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(H("08 34"), &next), ParseResult::Ok);
         EXPECT_EQ(next.index(), 52);
         qp::CompleteTempleTask done;
         // Fields 1, 2 and 4 are present and 3 is not. The next parse has 3 (hex 33 is 51) but no
         // 4, and succeeds, so the battle result is optional.
         EXPECT_EQ(parseInto(H("08 64 10 64 20 01"), &done), ParseResult::MissingRequired);
         EXPECT_FALSE(done.has_nexttaskindex());
         EXPECT_EQ(parseInto(H("08 64 10 64 18 33"), &done), ParseResult::Ok);
         EXPECT_FALSE(done.has_battlewin());
     }},
    {"completed temple task: numbers 5 to 10 kept, written after 11 and 12", [] {
         qp::CompleteTempleTask done;
         // Known and unknown fields are interleaved: 5 and 10 are undeclared varints and 6 is an
         // undeclared one-byte string. They must be kept in arrival order with their bytes
         // unchanged, whatever their wire type.
         const std::string body = H("08 01 28 07 10 02 18 03 32 01 78") + lengthField(11, H(kAwardS11)) +
                                  H("50 09 60 05");
         EXPECT_EQ(parseInto(body, &done), ParseResult::Ok);
         EXPECT_EQ(done.awardlist_size(), 1);
         EXPECT_EQ(done.horsetypeid(), 5);
         EXPECT_EQ(hex(done.unknown_fields()), "28 07 32 01 78 50 09");
         // 5A is the tag of field 11 with the length-delimited type (11*8 + 2 = 90), and 09 is the
         // length of the award that follows.
         EXPECT_EQ(serialized(done), "08 01 10 02 18 03 5A 09 " + std::string(kAwardS11) +
                                         " 60 05 28 07 32 01 78 50 09");
         // The size must include the unknown bytes; counting known fields alone would come out 7
         // bytes short here.
         EXPECT_EQ(done.ByteSizeLong(), done.SerializeAsString().size());
     }},
    {"ranking factor is a double, read back exactly", [] {
         qp::TempleRankData row;
         row.set_id(1);
         row.set_name("n");
         row.set_believer(2);
         row.set_rank(3);
         row.set_templelevel(4);
         // The two factors differ in one byte: 2.9 is 0x4007333333333333, stored low byte first,
         // and the negative sets the top bit, which turns the final 40 into C0.
         for (double factor : {2.9, -2.9}) {
             row.set_factor(factor);
             const std::string bytes = row.SerializeAsString();
             // 29 is field 5 with the 64-bit type (5*8 + 1 = 41). A substring search is enough,
             // since the other fields of the row do not matter here.
             EXPECT_NE(serialized(row).find(factor > 0 ? "29 33 33 33 33 33 33 07 40"
                                                       : "29 33 33 33 33 33 33 07 C0"),
                       std::string::npos);
             qp::TempleRankData back;
             ASSERT_EQ(parseInto(bytes, &back), ParseResult::Ok);
             // Exact equality is right for this double, because its eight bytes travel without
             // rounding. Passing through a float would already change 2.9.
             EXPECT_EQ(back.factor(), factor);
             // The cast cuts toward zero, so -2.9 becomes -2; rounding down would give -3.
             EXPECT_EQ(static_cast<int>(back.factor()), factor > 0 ? 2 : -2);
         }
         qp::TempleDailyAward daily;
         daily.set_coin(1);
         daily.set_factor(0.5);
         // In the daily award the factor is field 3: 19 is 3*8 + 1, and 0.5 is 0x3FE0000000000000
         // with its low byte first.
         EXPECT_EQ(serialized(daily), "08 01 19 00 00 00 00 00 00 E0 3F");
     }},
    {"ranking list may be empty; guardians read packed and unpacked", [] {
         qp::TempleRanks ranks;
         // Fields 2 to 6 are written with zero or empty values, and that satisfies the required
         // ones: presence counts, not the value. Yesterday's rank is absent and the parse still
         // succeeds, so it is optional.
         EXPECT_EQ(parseInto(H("10 00 18 00 22 00 28 00 30 00"), &ranks), ParseResult::Ok);
         EXPECT_EQ(ranks.list_size(), 0);
         EXPECT_FALSE(ranks.has_yesterdaytemplerank());
         qp::TempleAssistants guards;
         // Field 1 comes as a single 5, then as a packed run (0A 02) of 6 and 7, then as a single
         // 8. All are appended to one list in arrival order, and writing uses one tag per value
         // whichever form was read.
         ASSERT_EQ(parseInto(H("08 05 0A 02 06 07 08 08"), &guards), ParseResult::Ok);
         ASSERT_EQ(guards.list_size(), 4);
         EXPECT_EQ(guards.list(0), 5);
         EXPECT_EQ(guards.list(3), 8);
         EXPECT_EQ(serialized(guards), "08 05 08 06 08 07 08 08");
     }},
    // ---- temple ghosts ----
    {"send result: error missing or outside 0 to 2", [] {
         qp::SendGhostResult result;
         EXPECT_EQ(parseInto(std::string(), &result), ParseResult::MissingRequired);
         // 3 is not in the enum, so the required field counts as unset. The getter then returns
         // its default, which reads like a result without an error; only has_error or the
         // ParseResult tells the two apart.
         EXPECT_EQ(parseInto(H("08 03"), &result), ParseResult::MissingRequired);
         EXPECT_FALSE(result.has_error());
         EXPECT_EQ(result.error(), qp::SEND_GHOST_RESULT_ERROR_NONE);
         EXPECT_EQ(hex(result.unknown_fields()), "08 03");
         for (int error : {0, 1, 2}) {
             EXPECT_EQ(parseInto(varintField(1, static_cast<uint64_t>(error)), &result), ParseResult::Ok);
             EXPECT_EQ(result.error(), error);
         }
     }},
    {"ghost lists: an incomplete element rejects the whole message", [] {
         qp::GhostStatus status;
         EXPECT_EQ(parseInto(std::string(), &status), ParseResult::Ok);
         const std::string whole = lengthField(2, H(kGhost)) + lengthField(3, H(kSentGhost));
         EXPECT_EQ(parseInto(whole, &status), ParseResult::Ok);
         // The added sent ghost has fields 1 and 2 but no 3. The required check descends into list
         // elements, so this one entry fails the message although the elements before it are
         // complete.
         EXPECT_EQ(parseInto(whole + lengthField(3, H("08 09 10 01")), &status),
                   ParseResult::MissingRequired);
         // An entry that holds field 1 alone fails the message through list field 4 in the same
         // way.
         EXPECT_EQ(parseInto(whole + lengthField(4, H("08 07")), &status), ParseResult::MissingRequired);
         qp::SendGhostResult sent;
         // The error of the result itself is present; what is incomplete is the nested sent ghost,
         // which has fields 2 and 3 but no target.
         EXPECT_EQ(parseInto(H("08 00") + lengthField(2, H("10 01 18 00")), &sent),
                   ParseResult::MissingRequired);
         qp::KickGhost kick;
         EXPECT_EQ(parseInto(H("10 05 18 06"), &kick), ParseResult::MissingRequired);
         EXPECT_FALSE(kick.has_ghost());
         EXPECT_EQ(parseInto(lengthField(1, H(kGhost)) + H("10 05 18 06"), &kick), ParseResult::Ok);
         EXPECT_EQ(kick.ghost().sendername(), "g");
     }},
    // ---- tower, jinshen, treasure bowl ----
    {"level-up notices keep any well-formed body", [] {
         // A varint, a length-delimited field and a 64-bit field, then the two-byte tag A0 06: 32
         // + 6*128 = 800, which is field 100. The notice declares none of them, so all 18 bytes
         // must come back in the same order.
         const std::string body = H("08 01 12 02 41 42 19 00 00 00 00 00 00 F0 3F A0 06 07");
         qp::LevelUpTower tower;
         EXPECT_EQ(parseInto(body, &tower), ParseResult::Ok);
         EXPECT_EQ(tower.unknown_fields(), body);
         EXPECT_EQ(tower.ByteSizeLong(), body.size());
         EXPECT_EQ(tower.SerializeAsString(), body);
         qp::LevelUpJinshen jinshen;
         EXPECT_EQ(parseInto(body, &jinshen), ParseResult::Ok);
         EXPECT_EQ(jinshen.ByteSizeLong(), body.size());
         // Parsing an empty body drops the 18 bytes kept by the parse before, so the size returns
         // to 0.
         EXPECT_EQ(parseInto(std::string(), &jinshen), ParseResult::Ok);
         EXPECT_EQ(jinshen.ByteSizeLong(), 0u);
     }},
    {"treasure bowl: an incomplete status keeps nothing", [] {
         const std::string full = H("08 02 10 64 18 3C 20 0A");
         qp::JubaopenStatus status;
         EXPECT_EQ(parseInto(full, &status), ParseResult::Ok);
         EXPECT_EQ(status.maxlevel(), 10);
         for (int missing = 1; missing <= 4; ++missing) {
             SCOPED_TRACE(missing);
             std::string body;
             // Leaving out one field at a time shows that each of the four is required by itself;
             // a body with several gaps would not tell which one mattered.
             for (int n = 1; n <= 4; ++n)
                 if (n != missing) body += varintField(n, 1);
             EXPECT_EQ(parseInto(body, &status), ParseResult::MissingRequired);
         }
         qp::LevelUpJubaopen up;
         // The award is complete and merely carries an extra field 6 in front, so the failure
         // comes from the absent status in field 1.
         EXPECT_EQ(parseInto(lengthField(2, H("30 05") + H(kAwardS11)), &up), ParseResult::MissingRequired);
         // The getter of an unset submessage returns the shared default instance. Comparing
         // addresses proves that no status was created, which comparing contents could not.
         EXPECT_EQ(&up.status(), &qp::JubaopenStatus::default_instance());
         // Now the status is present but stops after field 2, so the gap is one level down.
         EXPECT_EQ(parseInto(lengthField(1, H("08 02 10 64")), &up), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(lengthField(1, full), &up), ParseResult::Ok);
         EXPECT_EQ(up.awards_size(), 0);
     }},
    // ---- market ----
    {"sale entries number count/quota 4/5, lingshi entries quota/count 3/4", [] {
         // Setting just these two fields pins their tags: 20 is field 4 and 28 is field 5. In the
         // lingshi entry below, 18 is field 3 and 20 is field 4, so the count has the same number
         // in both messages and the quota does not.
         qp::SaleItem sale;
         sale.set_remainingcount(7);
         sale.set_remainingquota(8);
         EXPECT_EQ(serialized(sale), "20 07 28 08");
         qp::LingShiSaleItem lingshi;
         lingshi.set_remainingquota(8);
         lingshi.set_remainingcount(7);
         EXPECT_EQ(serialized(lingshi), "18 08 20 07");
         qp::LingShiSaleItem read;
         // Fields 1 to 4 again hold their own numbers, so the getters reveal which number they
         // read from; if quota and count were exchanged they would return 4 and 3.
         EXPECT_EQ(parseInto(H("08 01 10 02 18 03 20 04") + lengthField(5, H(kAwardS11)), &read),
                   ParseResult::Ok);
         EXPECT_EQ(read.remainingquota(), 3);
         EXPECT_EQ(read.remainingcount(), 4);
     }},
    {"sale list: empty items parse; an entry missing a field rejects the list", [] {
         qp::SaleList list;
         EXPECT_EQ(parseInto(H("08 3C"), &list), ParseResult::Ok);
         EXPECT_EQ(list.items_size(), 0);
         EXPECT_EQ(parseInto(std::string(), &list), ParseResult::MissingRequired);
         // All six required fields, followed by field 7, the remaining seconds, as 5.
         EXPECT_EQ(parseInto(H("08 3C") + lengthField(2, saleItemWithout(0) + H("38 05")), &list),
                   ParseResult::Ok);
         EXPECT_EQ(list.items(0).remainingseconds(), 5);
         for (int missing : kSaleFields) {
             SCOPED_TRACE(missing);
             EXPECT_EQ(parseInto(H("08 3C") + lengthField(2, saleItemWithout(missing)), &list),
                       ParseResult::MissingRequired);
             qp::BuySaleItem bought;
             // The same incomplete list one level deeper, inside a purchase whose field 1 is set,
             // so the check has to pass through two messages to find the gap.
             const std::string inner = H("08 3C") + lengthField(2, saleItemWithout(missing));
             EXPECT_EQ(parseInto(H("08 06") + lengthField(3, inner), &bought), ParseResult::MissingRequired);
         }
     }},
    {"purchase without its sale list", [] {
         qp::BuySaleItem bought;
         // The award is complete, so the absent list in field 3 is what fails. The list must be
         // there, but it may be without entries, as 08 3C shows in the next parse.
         EXPECT_EQ(parseInto(H("08 06") + lengthField(2, H(kAwardS11)), &bought), ParseResult::MissingRequired);
         EXPECT_FALSE(bought.has_list());
         EXPECT_EQ(parseInto(H("08 06") + lengthField(2, H(kAwardS11)) + lengthField(3, H("08 3C")), &bought),
                   ParseResult::Ok);
     }},
    // ---- achievements, gift codes ----
    {"collection status without remaining seconds", [] {
         qp::CollectionAchievementStatus status;
         // Fields 1, 2 and 4 without 3. The next body has field 3 alone, with value 0, and that is
         // enough: a zero that is written counts as present.
         EXPECT_EQ(parseInto(H("08 01 10 05 20 00"), &status), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(H("18 00"), &status), ParseResult::Ok);
         EXPECT_EQ(status.progress_size(), 0);
         qp::TakeCollectionAchievement take;
         // First an award without a status, then a status that itself lacks field 3; either gap
         // leaves the reply incomplete.
         EXPECT_EQ(parseInto(lengthField(1, H(kAwardS11)), &take), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(lengthField(2, H("08 01")), &take), ParseResult::MissingRequired);
         qp::LevelAchievementStatus level;
         EXPECT_EQ(parseInto(std::string(), &level), ParseResult::Ok);
     }},
    {"gift code result outside 0 to 4 is no acceptance", [] {
         qp::UseActivationCode code;
         // The award is complete, yet 5 is not in the enum and leaves the required result unset.
         // Awards in a reply therefore do not show by themselves that the code was accepted.
         EXPECT_EQ(parseInto(H("08 05") + lengthField(2, H(kAwardS11)), &code), ParseResult::MissingRequired);
         EXPECT_FALSE(code.has_result());
         EXPECT_EQ(hex(code.unknown_fields()), "08 05");
         // These ten value bytes are -1 extended to 64 bits. It lies outside the enum just as 5
         // does, so a negative result also counts as missing.
         EXPECT_EQ(parseInto(H("08 FF FF FF FF FF FF FF FF FF 01"), &code), ParseResult::MissingRequired);
         for (int result = 0; result <= 4; ++result) {
             EXPECT_EQ(parseInto(varintField(1, static_cast<uint64_t>(result)), &code), ParseResult::Ok);
             EXPECT_EQ(code.result(), result);
         }
     }},
    // ---- top-up, consumption, VIP salary ----
    {"top-up award kinds: a value outside the enum is kept apart", [] {
         // The values 5, 4 and 101, once with a tag each and once as a packed run (1A 03). 4 is
         // not in the enum and leaves the list, so 101 moves from index 2 to index 1: positions
         // here need not match positions on the wire.
         for (const char* body : {"18 05 18 04 18 65", "1A 03 05 04 65"}) {
             SCOPED_TRACE(body);
             qp::TopUpAward award;
             ASSERT_EQ(parseInto(H(body), &award), ParseResult::Ok);
             ASSERT_EQ(award.entitytypelist_size(), 2);
             EXPECT_EQ(award.entitytypelist(0), qp::ENTITY_TYPE_EQUIP);
             EXPECT_EQ(award.entitytypelist(1), qp::ENTITY_TYPE_COIN);
             // Even when 4 came from the packed run it is stored with a tag of its own, so both
             // input forms serialize to the same bytes.
             EXPECT_EQ(hex(award.unknown_fields()), "18 04");
             EXPECT_EQ(serialized(award), "18 05 18 65 18 04");
         }
     }},
    {"top-up list: field 3 kept; without its time or amount nothing parses", [] {
         qp::TopUpAwardList list;
         // Fields 1 to 4 hold 10, 20, 99 and 100. The dollar list is field 4, so the 99 in field 3
         // must not turn up as a tier.
         EXPECT_EQ(parseInto(H("08 0A 10 14 18 63 20 64"), &list), ParseResult::Ok);
         ASSERT_EQ(list.dollar_size(), 1);
         EXPECT_EQ(list.dollar(0), 100);
         EXPECT_EQ(hex(list.unknown_fields()), "18 63");
         EXPECT_EQ(serialized(list), "08 0A 10 14 20 64 18 63");
         // Leaves out field 1, then field 2; a tier does not make up for either. The consumption
         // list below has the same two requirements and needs nothing more.
         EXPECT_EQ(parseInto(H("10 14 20 64"), &list), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(H("08 0A 20 64"), &list), ParseResult::MissingRequired);
         qp::ConsumptionAwardList spent;
         EXPECT_EQ(parseInto(H("10 14 18 64"), &spent), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(H("08 0A 18 64"), &spent), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(H("08 0A 10 14"), &spent), ParseResult::Ok);
     }},
    {"tier lists may differ in length", [] {
         qp::TopUpAwardList list;
         // Field 4 holds three tiers: 64 is 100, C8 01 is 72 + 128 = 200 and AC 02 is 44 + 2*128 =
         // 300. There is one taken flag and one award. The parser does not relate these lists, so
         // code that walks them with one index must check the length of each.
         const std::string body =
             H("08 0A 10 14 20 64 20 C8 01 20 AC 02 28 01") + lengthField(6, H("08 01 10 01"));
         ASSERT_EQ(parseInto(body, &list), ParseResult::Ok);
         EXPECT_EQ(list.dollar_size(), 3);
         EXPECT_EQ(list.taken_size(), 1);
         EXPECT_EQ(list.awardlist_size(), 1);
         EXPECT_EQ(list.awardlist(0).entitytypelist_size(), 0);
         qp::TakeTopUpAward take;
         ASSERT_EQ(parseInto(H("08 01 08 01 08 00 08 01 08 00"), &take), ParseResult::Ok);
         EXPECT_EQ(take.taken_size(), 5);
         // Five flags have the indexes 0 to 4. Index 5 is past the end, so at_or answers with its
         // third argument.
         EXPECT_EQ(q7proto::at_or(take.taken(), 5, false), false);
     }},
    {"salary status and consumption ranking", [] {
         qp::VipSalaryStatus salary;
         EXPECT_EQ(parseInto(std::string(), &salary), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(H("08 01"), &salary), ParseResult::Ok);
         const std::string entry = H("08 01 12 01 61 18 02 20 03 28 04");
         qp::TopConsumptionList top;
         EXPECT_EQ(parseInto(H("08 0A 10 14") + lengthField(3, entry), &top), ParseResult::Ok);
         EXPECT_EQ(top.list(0).charactername(), "a");
         const std::string incomplete = H("08 01 12 01 61 18 02 20 03");
         // The complete first entry does not save the list: the second one stops before field 5.
         EXPECT_EQ(parseInto(H("08 0A 10 14") + lengthField(3, entry) + lengthField(3, incomplete), &top),
                   ParseResult::MissingRequired);
         qp::ReturnGiftTaken gift;
         EXPECT_EQ(parseInto(std::string(), &gift), ParseResult::Ok);
     }},
    // ---- fen-bao, dragon palace ----
    {"fen-bao status: 4 to 10 kept; an incomplete status or award does nothing", [] {
         qp::FenbaoStatus status;
         // The fields arrive out of number order. Writing puts the known ones in order, 1, 2, 3
         // and 11, then appends 4 and 10 as they came.
         const std::string body = H("08 1E 20 04 10 03 18 01 50 0A") + lengthField(11, H(kAwardS11));
         ASSERT_EQ(parseInto(body, &status), ParseResult::Ok);
         EXPECT_EQ(hex(status.unknown_fields()), "20 04 50 0A");
         EXPECT_EQ(serialized(status), "08 1E 10 03 18 01 5A 09 " + std::string(kAwardS11) + " 20 04 50 0A");
         EXPECT_EQ(parseInto(H("08 1E 10 03"), &status), ParseResult::MissingRequired);
         // This award has fields 32 and 41 but not 42 (tag D0 02), so the status fails although
         // its own fields 1 to 3 are set.
         EXPECT_EQ(parseInto(H("08 1E 10 03 18 01") + lengthField(11, H("80 02 03 C8 02 01")), &status),
                   ParseResult::MissingRequired);
         qp::FenbaoResult result;
         EXPECT_EQ(parseInto(lengthField(1, fenbaoStatus()) + H("18 05"), &result), ParseResult::Ok);
         EXPECT_EQ(parseInto(H("18 05"), &result), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(lengthField(1, fenbaoStatus()) + lengthField(2, H("80 02 03")), &result),
                   ParseResult::MissingRequired);
     }},
    {"dragon palace: position optional in the status only", [] {
         qp::LongGongStatus status;
         EXPECT_EQ(parseInto(H("08 01 10 02"), &status), ParseResult::Ok);
         qp::LongGongItem item;
         // The item has fields 1 to 3, so field 4, the position, is the gap; adding 20 03 closes
         // it.
         EXPECT_EQ(parseInto(H("08 01") + lengthField(2, H(kAwardS11)) + H("18 00"), &item),
                   ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(H("08 01") + lengthField(2, H(kAwardS11)) + H("18 00 20 03"), &item),
                   ParseResult::Ok);
         qp::ExploreLongGongResult explore;
         // Fields 1 to 4 are set, two of them to 0. What is missing is field 7, which 38 02
         // supplies (7*8 = 56, hex 38).
         EXPECT_EQ(parseInto(H("08 01 10 00 18 00 20 05"), &explore), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(H("08 01 10 00 18 00 20 05 38 02"), &explore), ParseResult::Ok);
     }},
    // ---- microblog award, invitations ----
    {"invitations: empty confirmation; empty invitation id is present", [] {
         qp::ConfirmInvitation confirm;
         EXPECT_EQ(parseInto(std::string(), &confirm), ParseResult::Ok);
         EXPECT_EQ(confirm.ByteSizeLong(), 0u);
         EXPECT_EQ(confirm.SerializeAsString(), std::string());
         qp::InvitationStatus status;
         // 0A 00 is field 1 as a string of length 0. It satisfies the requirement and is written
         // back, while the same body without these two bytes fails. Code that needs a usable id
         // has to test for an empty one as well.
         const std::string body = H("0A 00 10 00 18 00 20 00 28 00");
         ASSERT_EQ(parseInto(body, &status), ParseResult::Ok);
         EXPECT_TRUE(status.has_myinvitationid());
         EXPECT_TRUE(status.myinvitationid().empty());
         EXPECT_EQ(serialized(status), "0A 00 10 00 18 00 20 00 28 00");
         EXPECT_EQ(parseInto(H("10 00 18 00 20 00 28 00"), &status), ParseResult::MissingRequired);
         qp::InvitationStatus packed;
         // Fields 11 and 12 as packed runs of 3, 5 and of 1, 0. The other body carries the same
         // values with a tag each (58 and 60), and both must be written in that unpacked form.
         ASSERT_EQ(parseInto(body + H("5A 02 03 05 62 02 01 00"), &packed), ParseResult::Ok);
         qp::InvitationStatus unpacked;
         ASSERT_EQ(parseInto(body + H("58 03 58 05 60 01 60 00"), &unpacked), ParseResult::Ok);
         EXPECT_EQ(packed.SerializeAsString(), unpacked.SerializeAsString());
         EXPECT_EQ(serialized(unpacked), "0A 00 10 00 18 00 20 00 28 00 58 03 58 05 60 01 60 00");
         qp::TakeInvitationAward take;
         EXPECT_EQ(parseInto(lengthField(1, H(kAwardS11)), &take), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(lengthField(2, body), &take), ParseResult::Ok);
     }},
    // ---- tasks, renaming, guide ----
    {"task notice without its task", [] {
         qp::TaskAccomplished done;
         EXPECT_EQ(parseInto(std::string(), &done), ParseResult::MissingRequired);
         // The task is present but lacks field 2, the accomplished flag, which the next parse adds
         // as 10 01.
         EXPECT_EQ(parseInto(lengthField(1, H("08 07")), &done), ParseResult::MissingRequired);
         EXPECT_EQ(parseInto(lengthField(1, H("08 07 10 01")), &done), ParseResult::Ok);
         EXPECT_TRUE(done.task().accomplished());
         qp::CurrentTask current;
         EXPECT_EQ(parseInto(std::string(), &current), ParseResult::Ok);
         // Having no current task is valid, but a task that is sent must be complete; this one has
         // field 2 without field 1.
         EXPECT_EQ(parseInto(lengthField(1, H("10 00")), &current), ParseResult::MissingRequired);
         qp::TakeTaskAward award;
         EXPECT_EQ(parseInto(lengthField(2, H("08 08")), &award), ParseResult::MissingRequired);
     }},
    {"task finished and renaming parse any well-formed body", [] {
         const std::vector<std::string> bodies = {std::string(), H("08 01"),
                                                  H("12 03 61 62 63 19 00 00 00 00 00 00 00 00")};
         for (const std::string& body : bodies) {
             qp::TaskFinished finished;
             EXPECT_EQ(parseInto(body, &finished), ParseResult::Ok);
             EXPECT_EQ(finished.SerializeAsString(), body);
             qp::ChangeName renamed;
             EXPECT_EQ(parseInto(body, &renamed), ParseResult::Ok);
             EXPECT_EQ(renamed.ByteSizeLong(), body.size());
         }
         qp::ChangeName broken;
         // The string announces five bytes and one follows. That is broken wire data and not a
         // missing field, so the result differs from MissingRequired.
         EXPECT_EQ(parseInto(H("0A 05 61"), &broken), ParseResult::Malformed);
     }},
};

TEST(ProtoGoldenS11, Cases) {
    // A failed ASSERT returns from the lambda of its row and no further, so the loop goes on with
    // the next row. The trace adds the topic to each failure message, which tells the rows of this
    // single test apart.
    for (const GoldenCaseS11& c : kCasesS11) {
        SCOPED_TRACE(c.topic);
        c.run();
    }
}

}  // namespace
