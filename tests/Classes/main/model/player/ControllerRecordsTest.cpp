// The controller-built records, the award display record and the ghost-lord record: their
// start values, typed here from the records' documentation, and their life without a GL
// context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/ZhumoData.h"
#include "engine/base/CCArray.h"
#include "engine/platform/GLRecorder.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the start values of records that the game fills from its replies, and checks that
// reference counting frees them. Some cases build a record on the stack and read its fields;
// others create it with new and end its life with release, because such a record belongs to
// whoever holds a reference. Ownership is measured through the process-wide count of live engine
// objects: a case notes the count, creates and releases, and compares the difference. Anything
// created lazily by the engine therefore has to exist before the count is noted.
TEST(ControllerRecordsTest, MailInfoStartValues) {
    MailInfo mail;
    for (const std::string* text : {&mail.id, &mail.receiverid, &mail.senderid, &mail.receivername, &mail.sendername,
                                    &mail.subject, &mail.content, &mail.arenaopponentid, &mail.friendid,
                                    &mail.sendtime}) {
        EXPECT_EQ(*text, "");
    }
    // The status is text and starts at "-1", while the type beside it is a number that starts at
    // 0, so an unfilled mail has a non-empty status.
    EXPECT_EQ(mail.status, "-1");
    EXPECT_EQ(mail.type, 0);
    EXPECT_FALSE(mail.hasattachment);
    EXPECT_FALSE(mail.friendadded);
}

TEST(ControllerRecordsTest, SpeaksIsANodeWithItsStartValues) {
    // The recorder is set up before the node exists, so the count of 0 at the end covers its
    // construction and its release as well as the reads between them.
    engine::gl::ScopedRecorder recorder;
    auto* speak = new Speaks();
    EXPECT_EQ(speak->speakerid, "");
    EXPECT_EQ(speak->speakername, "");
    EXPECT_EQ(speak->content, "");
    EXPECT_EQ(speak->time, "");
    EXPECT_EQ(speak->channel, 1);
    EXPECT_FALSE(speak->isSelf);
    EXPECT_EQ(speak->speakertypeid, "10934");
    EXPECT_FALSE(speak->highlight);
    EXPECT_EQ(speak->viplevel, "0");
    EXPECT_EQ(speak->vipexp, "0");
    EXPECT_EQ(speak->getTag(), -1);
    speak->release();
    EXPECT_EQ(recorder.count(), 0u);
}

TEST(ControllerRecordsTest, AnnounceAndExperienceStartValues) {
    Announce announce;
    EXPECT_EQ(announce.subject, "");
    EXPECT_TRUE(announce.content.empty());
    EXPECT_EQ(announce.gotopanel, 0);
    EXPECT_EQ(announce.seq, 0);

    NpcExpAwardData exp;
    for (const std::string* text : {&exp.id, &exp.exp, &exp.levelup, &exp.newexp, &exp.oldlevel}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_EQ(exp.type, 0);
}

TEST(ControllerRecordsTest, SweepMonthCardAndNewcomerStartValues) {
    TaskAttackAwardData sweep;
    EXPECT_EQ(sweep.levelid, "");
    EXPECT_EQ(sweep.coin, "0");
    EXPECT_EQ(sweep.battleIndex, "0");
    EXPECT_EQ(sweep.exp, "");
    EXPECT_EQ(sweep.otherAward, "");

    YuekaData card;
    EXPECT_EQ(card.vipdollarneeded, "0");
    EXPECT_EQ(card.viplastdays, "0");
    EXPECT_FALSE(card.activated);
    EXPECT_EQ(card.accdollar, "0");
    EXPECT_EQ(card.remainingdays, "0");
    EXPECT_FALSE(card.cantakeaward);

    NoviceWelfareData day;
    EXPECT_EQ(day.logindayindex, 0);
    // Taken starts true and takeable false, so a day that nothing has filled in offers no award.
    EXPECT_TRUE(day.istaken);
    EXPECT_FALSE(day.cantake);
    EXPECT_EQ(day.awardArr, (NoviceAwards{"0", "0", "0"}));
}

TEST(ControllerRecordsTest, AwardDataStartValues) {
    AwardData award;
    EXPECT_EQ(award.type, 7);
    EXPECT_EQ(award.displayMode, 0);
    EXPECT_EQ(award.iconStyle, "1");
    EXPECT_FALSE(award.isSoul);
    for (const std::string* text : {&award.code, &award.quality, &award.name, &award.count, &award.description,
                                    &award.id}) {
        EXPECT_EQ(*text, "");
    }
}

TEST(ControllerRecordsTest, GhostLordUnitsBelongToTheirList) {
    ZhumoData* data = new ZhumoData();
    EXPECT_EQ(data->summonRemaining, "");
    EXPECT_EQ(data->coolDown, "");
    EXPECT_EQ(data->getUnits(), nullptr);
    data->clearUnits();  // no list yet: nothing to empty
    EXPECT_EQ(data->getUnits(), nullptr);

    // The record itself already exists here and is part of this count, which is why the last check
    // expects one less than it.
    const int64_t before = engine::CCObject::liveObjectCount();
    // As the ghost-lord reply does: the list takes the unit, the maker lets go of its own
    // reference, and the list's order is the order of the adds.
    for (const char* id : {"mine", "friend"}) {
        auto* unit = new ZhumoUnit();
        EXPECT_EQ(unit->lordTypeId, "");
        EXPECT_EQ(unit->numberRemaining, "");
        unit->lordId = id;
        // The list takes its own reference. After the release below, that reference alone keeps
        // the unit alive, so the pointer must not be relied on once the list is cleared.
        data->addUnit(unit);
        unit->release();
    }
    // A null unit is ignored: the count below stays at the two real units.
    data->addUnit(nullptr);
    ASSERT_NE(data->getUnits(), nullptr);
    ASSERT_EQ(data->getUnits()->count(), 2u);
    EXPECT_EQ(static_cast<ZhumoUnit*>(data->getUnits()->objectAtIndex(0))->lordId, "mine");
    EXPECT_EQ(static_cast<ZhumoUnit*>(data->getUnits()->objectAtIndex(1))->lordId, "friend");
    // The list, then the two units.
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before + 3);
    // Clearing frees both units but keeps the empty list object, so the live count goes from three
    // above the noted value to one above it, and getUnits still answers a list instead of null.
    data->clearUnits();
    EXPECT_EQ(data->getUnits()->count(), 0u);
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before + 1);
    data->release();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before - 1);
}

TEST(ControllerRecordsTest, ALevelRunRowIsAnArenaRowWithItsLevel) {
    LiudaoArena row;
    EXPECT_EQ(row.levelId, 0);
    // Binding to the base type compiles only while the row derives from Arena, and the reads below
    // go through that base.
    Arena& base = row;
    EXPECT_EQ(base.id, "");
    EXPECT_EQ(base.rank, "");
}

TEST(ControllerRecordsTest, EveryRecordDiesWithItsLastReference) {
    // The pool has to exist before the live objects are counted; created later, it could be taken
    // for a leaked record.
    enginetest::ensurePool();
    // The first node of a process makes the director's shared objects; make them first.
    (new Speaks())->release();
    const int64_t before = engine::CCObject::liveObjectCount();
    // A fresh ghost-lord record has no list yet, so these eleven entries add eleven live objects,
    // one apiece.
    std::vector<engine::CCObject*> records = {new MailInfo(),        new Speaks(),   new Announce(),
                                              new NpcExpAwardData(), new TaskAttackAwardData(),
                                              new YuekaData(),       new NoviceWelfareData(),
                                              new AwardData(),       new ZhumoData(),
                                              new ZhumoUnit(),       new LiudaoArena()};
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before + static_cast<int64_t>(records.size()));
    // The release goes through the base pointer, so the count returns to its start only if the
    // whole derived object is destroyed.
    for (engine::CCObject* record : records) record->release();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

}  // namespace
