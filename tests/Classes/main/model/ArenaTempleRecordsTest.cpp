/*
 * Checks that fresh arena and temple records start with their defaults, and that a KickGhosts
 * record owns the ghost set on it. Defaults are compared through the records' field lists, and
 * some of them again with literals. The ghost tests count references: a new object starts with one
 * held by its creator, setGhost adds the record's own, and replacing the ghost or destroying the
 * record gives that one up.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/TempleRecords.h"
#include "tests/Classes/main/model/RecordFieldCheck.h"
#include "tests/support/TestSupport.h"

namespace {

using recordtest::Owned;

#define CHECK_DEFAULTS(Class, FIELDS) RECORDTEST_CHECK_DEFAULTS(Class, FIELDS)

TEST(ArenaRecordsTest, FreshRecordsHoldTheirDefaults) {
    // ArenaData and FriendArena go through ARENA_FIELDS as well as their own lists, so the shared
    // fields must keep the same defaults there.
    CHECK_DEFAULTS(Arena, ARENA_FIELDS)
    CHECK_DEFAULTS(ArenaData, ARENA_FIELDS)
    CHECK_DEFAULTS(ArenaData, ARENADATA_FIELDS)
    CHECK_DEFAULTS(FriendArena, ARENA_FIELDS)
    CHECK_DEFAULTS(FriendArena, FRIENDARENA_FIELDS)
    CHECK_DEFAULTS(RewardRankData, REWARDRANKDATA_FIELDS)
}

TEST(TempleRecordsTest, FreshRecordsHoldTheirDefaults) {
    CHECK_DEFAULTS(TempleOneInfoData, TEMPLEONEINFODATA_FIELDS)
    CHECK_DEFAULTS(AttackReportData, ATTACKREPORTDATA_FIELDS)
    CHECK_DEFAULTS(TempleGhostInMy, TEMPLEGHOSTINMY_FIELDS)
    CHECK_DEFAULTS(TempleGoastResult, TEMPLEGOASTRESULT_FIELDS)
    CHECK_DEFAULTS(KickGhosts, KICKGHOSTS_FIELDS)
    CHECK_DEFAULTS(SectaeianitemData, SECTAEIANITEMDATA_FIELDS)
    CHECK_DEFAULTS(sectrankawardData, SECTRANKAWARDDATA_FIELDS)
    Owned<KickGhosts> kick;
    EXPECT_EQ(kick.record->getGhost(), nullptr);
}

#undef CHECK_DEFAULTS

// The defaults the record tables name, written out (the field lists above carry them too).
TEST(TempleRecordsTest, NamedDefaults) {
    Owned<TempleOneInfoData> info;
    EXPECT_EQ(info.record->costtaofaling, "0");
    EXPECT_EQ(info.record->servername, "0");
    Owned<AttackReportData> report;
    EXPECT_EQ(report.record->id, "0");
    EXPECT_FALSE(report.record->isstrikeback);
    Owned<TempleGoastResult> result;
    EXPECT_EQ(result.record->success, 0);
    Owned<FriendArena> friendArena;
    EXPECT_EQ(friendArena.record->relationType, 0);
    EXPECT_FALSE(friendArena.record->haunted);
    Owned<ArenaData> arena;
    EXPECT_TRUE(arena.record->actorTypeIds.empty());
    EXPECT_FALSE(arena.record->isMe || arena.record->real || arena.record->isLuck);
}

// A kick record posted with its ghost takes the ghost with it when it goes; under the leak
// checker a ghost left behind fails the run as well.
TEST(KickGhostsTest, DestroyingTheRecordFreesItsGhost) {
    const int64_t before = engine::CCObject::liveObjectCount();
    auto* kick = new KickGhosts();
    auto* ghost = new TempleGhostInMy();
    // The value is 2^53 + 1, which a double can't hold exactly, so an id that passed through one
    // would be noticed.
    ghost->senderid = "9007199254740993";
    kick->setGhost(ghost);
    // After setGhost the count is 2; this gives up the creator's reference and leaves the record
    // as sole owner, so kick->release() must bring the live count back to before.
    ghost->release();
    EXPECT_EQ(kick->getGhost(), ghost);
    EXPECT_EQ(ghost->retainCount(), 1u);
    EXPECT_EQ(kick->getGhost()->senderid, "9007199254740993");
    kick->release();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

TEST(KickGhostsTest, SetterHoldsOneReferenceToTheCurrentGhost) {
    Owned<KickGhosts> kick;
    auto* first = new TempleGhostInMy();
    auto* second = new TempleGhostInMy();
    kick.record->setGhost(first);
    // Setting the same ghost again must not add a reference: the count stays 2, one for the test
    // and one for the record.
    kick.record->setGhost(first);
    EXPECT_EQ(first->retainCount(), 2u);
    kick.record->setGhost(second);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 2u);
    kick.record->setGhost(nullptr);
    EXPECT_EQ(second->retainCount(), 1u);
    EXPECT_EQ(kick.record->getGhost(), nullptr);
    first->release();
    second->release();
}

}  // namespace
