// The runtime's debug checks of programming errors.  They are no input checks: enum setters
// only see our own constants, lists are read below their _size(), and messages go out
// through q7proto::serialize.  These tests pin what the checks do in a debug build.
#include <gtest/gtest.h>

#include <google/protobuf/stubs/logging.h>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/support/TestSupport.h"

namespace {

namespace qp = ::Q7::Protocol;

#ifndef NDEBUG

TEST(ProtoDebugChecks, InvalidEnumSetterStopsTheProgram) {
    EXPECT_DEATH(
        {
            qp::GeneralError e;
            e.set_error(static_cast<qp::ProtoError>(2));
        },
        "IsValid");
    EXPECT_DEATH(
        {
            qp::Book b;
            b.set_equippart(static_cast<qp::BookPart>(8));
        },
        "IsValid");
}

TEST(ProtoDebugChecks, MergeOfAnotherClassStopsTheProgram) {
    EXPECT_DEATH(
        {
            qp::Login login;
            qp::Npc npc;
            login.CheckTypeAndMergeFrom(npc);
        },
        "");
}

TEST(ProtoDebugChecks, SelfMergeAndIndexPastTheEndThrow) {
    enginetest::LogCapture log;
    qp::Login login;
    login.set_label(1);
    EXPECT_THROW(login.MergeFrom(login), google::protobuf::FatalException);
    EXPECT_TRUE(log.contains("CHECK failed"));
    EXPECT_EQ(login.label(), 1);

    qp::DeleteNpc ids;
    ids.add_npcids(5);
    EXPECT_THROW((void)ids.npcids(1), google::protobuf::FatalException);
    qp::AllNpc list;
    EXPECT_THROW((void)list.npclist(0), google::protobuf::FatalException);
}

TEST(ProtoDebugChecks, InvalidEntityKindAddedToAListStopsTheProgram) {
    EXPECT_DEATH(
        {
            qp::TopUpAward award;
            award.add_entitytypelist(static_cast<qp::EntityType>(4));
        },
        "IsValid");
}

#endif

}  // namespace
