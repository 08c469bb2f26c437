// The temple replies the new-player guidance and the tutorial build for themselves: each is
// complete, goes out through q7proto::serialize in well under 1000 bytes and parses back to
// the same bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "tests/main/protocol/support/RoundTrip.h"

namespace {

namespace qp = ::Q7::Protocol;
using google::protobuf::MessageLite;

// One row of the table test: `name` labels failures through SCOPED_TRACE, `build` makes the reply
// to check.
struct TempleBuilderCase {
    const char* name;
    // Returns a heap object that the caller must delete. A plain function pointer takes only
    // lambdas without captures, so each row spells out its own arguments.
    MessageLite* (*build)();
};

// Knows the reply only as MessageLite, so it compares encodings instead of fields: serialise,
// parse into a new object, serialise again. An ASSERT that fails ends just this function, so the
// table loop still goes on to its next row.
void expectSerialisesAndParsesBack(const MessageLite& built) {
    ASSERT_TRUE(built.IsInitialized());
    std::string bytes;
    ASSERT_TRUE(q7proto::serialize(built, &bytes));
    EXPECT_LT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.size(), built.ByteSizeLong());
    // New() makes an empty message of the same concrete type as `built`, which lets one helper
    // serve both reply types.
    std::unique_ptr<MessageLite> back(built.New());
    ASSERT_EQ(q7proto::parse(bytes.data(), bytes.size(), back.get()), q7proto::ParseResult::Ok);
    EXPECT_EQ(q7prototest::hex(back->SerializeAsString()), q7prototest::hex(bytes));
}

TEST(ProtoTutorial, TempleRepliesFitAndParseBack) {
    const TempleBuilderCase cases[] = {
        {"guide task reply",
         []() -> MessageLite* { return new qp::CompleteTempleTask(q7tutorial::guideTempleTaskReply()); }},
        {"tutorial task reply 50",
         []() -> MessageLite* {
             return new qp::CompleteTempleTask(q7tutorial::tutorialTempleTaskReply(50, 30006));
         }},
        {"tutorial task reply 51",
         []() -> MessageLite* {
             return new qp::CompleteTempleTask(q7tutorial::tutorialTempleTaskReply(51, 30067));
         }},
        {"mount capture",
         []() -> MessageLite* {
             return new qp::CaptureHorseResult(
                 q7tutorial::tutorialCaptureHorseResult(900000000777LL, 900000000123LL, 60015));
         }},
    };
    for (const TempleBuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MessageLite> m(c.build());
        expectSerialisesAndParsesBack(*m);
    }
}

TEST(ProtoTutorial, GuideTaskReplyBytes) {
    // The bytes by key: 08, 10, 18 and 20 are fields 1 to 4 with 100, 100, 51 and 1. 5A 12 opens
    // field 11 with 18 bytes, the award; in it FA 01 06 opens field 31 with 6 bytes, where A8 9C
    // 01 is 40 + 28 * 128 + 16384 = 20008. 60 is field 12, and EF D4 03 is 111 + 84 * 128 + 3 *
    // 16384 = 60015.
    const qp::CompleteTempleTask reply = q7tutorial::guideTempleTaskReply();
    // merit, believer, next task, won; one magic-weapon award 20008 x1 (preview, not
    // satisfied); mount template 60015.
    EXPECT_EQ(q7prototest::hex(reply.SerializeAsString()),
              "08 64 10 64 18 33 20 01 5A 12 FA 01 06 08 A8 9C 01 10 01 80 02 03 C8 02 01 D0 02 00 "
              "60 EF D4 03");
}

TEST(ProtoTutorial, TutorialTaskRepliesCarryTheirTaskAndAward) {
    struct Step {
        int32_t next;
        int64_t equip;
    };
    for (const Step& s : {Step{50, 30006}, Step{51, 30067}}) {
        SCOPED_TRACE(s.next);
        const qp::CompleteTempleTask reply = q7tutorial::tutorialTempleTaskReply(s.next, s.equip);
        EXPECT_EQ(reply.merit(), 100);
        EXPECT_EQ(reply.believer(), 100);
        EXPECT_EQ(reply.nexttaskindex(), s.next);
        // The guide reply sets both of these fields; here they must be absent, not just false or
        // zero.
        EXPECT_FALSE(reply.has_battlewin());
        EXPECT_FALSE(reply.has_horsetypeid());
        // An ASSERT, because awardlist(0) below needs an entry to refer to.
        ASSERT_EQ(reply.awardlist_size(), 1);
        const qp::Award& award = reply.awardlist(0);
        EXPECT_EQ(award.entitytype(), qp::ENTITY_TYPE_EQUIP);
        EXPECT_EQ(award.shadowentity().typeid_(), s.equip);
        EXPECT_EQ(award.shadowentity().count(), 1);
        EXPECT_TRUE(award.preview());
        EXPECT_FALSE(award.satisfied());
    }
}

TEST(ProtoTutorial, CaptureResultCarriesTheFirstMount) {
    const qp::CaptureHorseResult result = q7tutorial::tutorialCaptureHorseResult(77, 12, 60015);
    EXPECT_TRUE(result.success());
    EXPECT_FALSE(result.has_payback());
    ASSERT_TRUE(result.has_horse());
    const qp::Horse& horse = result.horse();
    EXPECT_EQ(horse.id(), 77);
    EXPECT_EQ(horse.equiptorid(), 12);
    EXPECT_EQ(horse.typeid_(), 60015);
    EXPECT_EQ(horse.todaytrainingtimes(), 0);
    // An unset field reads 0 as well, so this check is what shows that the zero was really set.
    EXPECT_TRUE(horse.has_todaytrainingtimes());
    EXPECT_EQ(horse.level(), 1);
    EXPECT_EQ(horse.battlepower(), 255);
    EXPECT_EQ(horse.exp(), 0);
    EXPECT_EQ(horse.nextlevelexp(), 100);
    EXPECT_FALSE(horse.satisfied());
    EXPECT_TRUE(horse.has_satisfied());
}

}  // namespace
