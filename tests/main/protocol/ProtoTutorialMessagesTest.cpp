// The replies that the guided first steps build for themselves: each is complete, fits the
// size the guide once assumed, serialises through q7proto::serialize and parses back equal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "tests/main/protocol/support/RoundTrip.h"

namespace {

namespace qp = ::Q7::Protocol;
using q7prototest::hex;

// Both ids are larger than 32 bits can hold, so a narrowed id would fail the comparisons below.
// The name has bytes outside ASCII, which must come back unchanged.
const q7tutorial::Fighter kPlayer{900000000001LL, 10001, "\xE5\xB0\x8F\xE6\x98\x8E"};
const q7tutorial::Fighter kCompanion{900000000002LL, 10200, "companion"};

// Serialises `built`, checks the guide's old 1000-byte room, and parses into `back`.
void checkRoundTrip(const google::protobuf::MessageLite& built, google::protobuf::MessageLite* back) {
    // A failed ASSERT leaves only this helper, not the calling lambda, whose own checks then run
    // on whatever back holds.
    ASSERT_TRUE(built.IsInitialized());
    std::string bytes;
    ASSERT_TRUE(q7proto::serialize(built, &bytes));
    EXPECT_LT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.size(), built.ByteSizeLong());
    ASSERT_EQ(q7proto::parse(bytes.data(), bytes.size(), back), q7proto::ParseResult::Ok);
    // MessageLite has no field-by-field comparison, so equality is judged on the bytes written
    // again; hex keeps a mismatch readable.
    EXPECT_EQ(hex(back->SerializeAsString()), hex(bytes));
}

// Each case carries its own code because the message types and the checks differ.
struct TutorialCase {
    const char* name;
    std::function<void()> run;
};

// Built on the first call and kept. The lambdas capture nothing and use only the constants above,
// so they can be run at any time.
const std::vector<TutorialCase>& cases() {
    static const std::vector<TutorialCase> kCases = {
        {"stage records", [] {
             const qp::GetLevelRecords built = q7tutorial::stageRecords();
             qp::GetLevelRecords back;
             checkRoundTrip(built, &back);
             // Fields 1, 2 and 4, each explicitly zero: proto2 writes a field that is set even
             // when it holds its default.
             EXPECT_EQ(hex(built.SerializeAsString()), "08 00 10 00 20 00");
             EXPECT_EQ(back.recordlist_size(), 0);
         }},
        {"first battle", [] {
             const qp::BattleResult built = q7tutorial::firstBattle(kPlayer, kCompanion, "enemy");
             qp::BattleResult back;
             checkRoundTrip(built, &back);
             EXPECT_TRUE(back.win());
             EXPECT_EQ(back.battletype(), qp::BATTLE_TYPE_4);
             EXPECT_EQ(back.skiptype(), qp::SKIP_BATTLE_TYPE_NEVER);
             EXPECT_EQ(back.otheraward_size(), 0);
             EXPECT_FALSE(back.has_liudaolevelstar());
             EXPECT_TRUE(back.has_levelid());
             // Fatal, because the indexes below need both actors. The player comes first and the
             // companion second, an order the awards below follow too.
             ASSERT_EQ(back.attacker().actors_size(), 2);
             EXPECT_EQ(back.attacker().actors(0).id(), kPlayer.id);
             // The trailing underscore comes from the protobuf generator, since typeid is a C++
             // keyword.
             EXPECT_EQ(back.attacker().actors(1).typeid_(), kCompanion.typeId);
             EXPECT_EQ(back.attacker().leadername(), kPlayer.name);
             ASSERT_EQ(back.defender().actors_size(), 2);
             EXPECT_EQ(back.defender().leaderid(), -1);
             EXPECT_EQ(back.defender().actors(1).typeid_(), 11270);
             ASSERT_EQ(back.failstat_size(), 2);
             EXPECT_EQ(back.failstat(1).alldamage(), 560);
             ASSERT_EQ(back.award().npcawards_size(), 2);
             EXPECT_EQ(back.award().npcawards(1).id(), kCompanion.id);
             EXPECT_EQ(back.award().coin(), 12);
             ASSERT_EQ(back.rounds_size(), 1);
             // A reference into back, valid as long as back is neither changed nor destroyed.
             const qp::BattleRoundResult& round = back.rounds(0);
             EXPECT_TRUE(round.finished());
             // Fatal as well, since turns up to index 5 are read below.
             ASSERT_EQ(round.turns_size(), 6);
             for (const qp::BattleActionResult& turn : round.turns()) {
                 // Each turn has exactly one consequence, a hit with no further consequences
                 // nested inside it.
                 ASSERT_EQ(turn.consequence_size(), 1);
                 EXPECT_EQ(turn.consequence(0).action(), qp::BATTLE_ACTION_TYPE_HIT);
                 EXPECT_EQ(turn.consequence(0).consequence_size(), 0);
             }
             EXPECT_EQ(round.turns(4).action(), qp::BATTLE_ACTION_TYPE_MAGIC_ATTACK);
             EXPECT_EQ(round.turns(4).value(), 20059);
             // The third turn is one that lands on the player, so its target id must be the one
             // passed in.
             EXPECT_EQ(round.turns(2).consequence(0).actorid(), kPlayer.id);
             EXPECT_EQ(round.turns(5).consequence(0).value(), 233);
         }},
        {"evolution level raised", [] {
             const qp::EvolveLevel built = q7tutorial::evolveLevelSucceeded();
             qp::EvolveLevel back;
             checkRoundTrip(built, &back);
             // Field 1 with the value 1 and nothing else.
             EXPECT_EQ(hex(built.SerializeAsString()), "08 01");
         }},
        {"transformation", [] {
             const qp::Evolve built = q7tutorial::evolve(kCompanion.id);
             qp::Evolve back;
             checkRoundTrip(built, &back);
             EXPECT_EQ(back.originalactor(), kCompanion.id);
             // Presence is tested, not value: these fields must be absent from the reply, not
             // merely empty or zero.
             EXPECT_FALSE(back.has_newgeniusmagic());
             EXPECT_FALSE(back.has_position());
         }},
    };
    return kCases;
}

TEST(ProtoTutorial, BuiltRepliesAreCompleteAndParseBack) {
    for (const TutorialCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // A fatal failure inside run returns only from that function, so the remaining cases still
        // run, and the trace names the one that failed.
        c.run();
    }
}

}  // namespace
