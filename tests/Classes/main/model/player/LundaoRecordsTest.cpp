// The debate records: start values, resets, the seat list, and their fill from the status
// reply.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/main/model/RecordFill.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ProtoBuild.h"

namespace pb = Q7::Protocol;
using modeltest::otherPlayer;
using modeltest::received;

namespace {

// Checks the debate records from construction through repeated fills to destruction. A case loads
// a small language file first, because a fresh card takes its name from text 452, and then builds
// the records. Status messages made by statusWithSeats pass through received and
// RecordFill::lundaoStatus, which writes them into an existing status record. That record is meant
// to be filled again and again: its seat entries are reused and what a reply leaves out goes back
// to its start value. The status owns the fight status, seats and cards below it, so releasing it
// frees them all.
class LundaoRecordsTest : public enginetest::BundleFixture {
protected:
    // No language texts until a case loads them, whatever ran before in the process.
    void SetUp() override {
        enginetest::BundleFixture::SetUp();
        LangMgr::getInstance()->resetForTesting();
    }
    // Loads a language file that has text 452 (or not).
    void loadLanguage(bool withName) {
        // The configuration names the language file, and both files must be written before the
        // load at the end of this function.
        put("game.cfg", "LangFile=zh.xml\n");
        // Without the name the file is still well formed and holds text 1, so the case sees a
        // missing text, not a missing file.
        put("lang/zh.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><texts>") +
                               (withName ? "<t key=\"452\"><s>虚位以待</s></t>" : "<t key=\"1\"><s>x</s></t>") +
                               "</texts>");
        LangMgr::getInstance()->loadLangFile();
    }
};

// Serves for newly built cards and for reset ones, since both must look the same. The name is a
// parameter because it depends on the loaded language file; the level of an empty card is 199, not
// 0.
void expectFreshCard(const OtherPlayerData* card, const std::string& name) {
    EXPECT_EQ(card->getActortypeid(), 0);
    EXPECT_EQ(card->getName(), name);
    EXPECT_EQ(card->getBattlepower(), 0);
    EXPECT_EQ(card->getLevel(), 199);
    EXPECT_EQ(card->getActorid(), 0);
}

TEST_F(LundaoRecordsTest, FreshCardReadsLevel199AndText452) {
    loadLanguage(true);
    auto* card = new OtherPlayerData();
    expectFreshCard(card, "虚位以待");
    card->setName("x");
    card->setLevel(3);
    card->setActorid(9);
    // The capture begins after the card was built, so the single line counted below belongs to the
    // explicit reset and not to the construction.
    enginetest::LogCapture log;
    card->reset();
    expectFreshCard(card, "虚位以待");
    EXPECT_EQ(log.count("初始化了一次OtherPlayerData"), 1u);
    card->release();
}

TEST_F(LundaoRecordsTest, MissingText452GivesAnEmptyName) {
    loadLanguage(false);
    // The status creates its own card, its fight status and the card inside that, so all of them
    // can be read before a reply has arrived. The seat list exists as well but starts empty.
    auto* status = new LundaoStatusData();
    expectFreshCard(status->getOtherPlayer(), "");
    expectFreshCard(status->getFightStatus()->getOtherPlayer(), "");
    EXPECT_FALSE(status->getCanfight());
    EXPECT_EQ(status->getEndtime(), 0);
    EXPECT_FALSE(status->getCanadmire());
    EXPECT_EQ(status->getFightStatus()->getPositions()->count(), 0u);
    status->release();
}

TEST_F(LundaoRecordsTest, SeatEntriesAreAddedOneAtATimeAndANegativeIndexIsRefused) {
    loadLanguage(true);
    auto* fight = new LundaoFightStatusData();
    // Asking for a seat that does not exist yet creates it: index 0 on an empty list adds one
    // entry, and asking again returns that same entry with the count still 1.
    LundaoPositionStatusData* first = fight->getPosition(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fight->getPosition(0), first);
    EXPECT_EQ(fight->getPositions()->count(), 1u);
    // Index 1 equals the current count, so this call adds the second entry.
    LundaoPositionStatusData* second = fight->getPosition(1);
    EXPECT_NE(second, first);
    EXPECT_EQ(fight->getPositions()->count(), 2u);
    expectFreshCard(second->getOther(), "虚位以待");

    enginetest::LogCapture log;
    // A negative index yields null and adds nothing, so callers that compute an index have to
    // check the result.
    EXPECT_EQ(fight->getPosition(-1), nullptr);
    EXPECT_EQ(fight->getPositions()->count(), 2u);
    EXPECT_FALSE(log.lines().empty()) << "the refusal is logged";
    fight->release();
}

// Builds a reply with the given number of seats. When full is false a seat carries its position
// and nothing else, which lets a case see what happens to the values left over from an earlier
// reply.
pb::LundaoStatus statusWithSeats(int seats, bool full) {
    pb::LundaoStatus status;
    status.set_canfight(true);
    // 2 to the power of 40 does not fit in 32 bits, so an end time narrowed on its way into the
    // record would show.
    status.set_endtime(int64_t{1} << 40);
    status.set_canadmire(true);
    *status.mutable_admiretarget() = otherPlayer(10001, "Admired", 5000, 60, 77);
    pb::LundaoFightStatus* fight = status.mutable_fightstatus();
    fight->set_ganwutoday(12);
    fight->set_jinxianlingcount(3);
    fight->set_topplayerganwu(99);
    *fight->mutable_topplayer() = otherPlayer(10002, "Top", 9000, 70, 78);
    for (int i = 0; i < seats; ++i) {
        pb::LundaoPositionStatus* seat = fight->add_positions();
        // Positions count from 1 while the index counts from 0. The other values derive from the
        // index too: index 1 gives position 2, 31 minutes, debuff 1, ganwu 101, name "P1" and
        // actor id 501.
        seat->set_position(i + 1);
        if (full) {
            seat->set_occupiedminutes(30 + i);
            seat->set_debuffvalue(i);
            seat->set_ganwu(100 + i);
            *seat->mutable_player() = otherPlayer(20000 + i, "P" + std::to_string(i), 1000 * i, 40 + i, 500 + i);
        }
    }
    return status;
}

// Reads the list directly instead of calling getPosition, which could add an entry and change the
// count under test. The index must be below the current count.
LundaoPositionStatusData* seatAt(LundaoStatusData* status, unsigned i) {
    return static_cast<LundaoPositionStatusData*>(status->getFightStatus()->getPositions()->objectAtIndex(i));
}

TEST_F(LundaoRecordsTest, FillWritesEveryPartOfTheStatus) {
    loadLanguage(true);
    auto* status = new LundaoStatusData();
    RecordFill::lundaoStatus(received(statusWithSeats(2, true)), status);
    EXPECT_TRUE(status->getCanfight());
    EXPECT_EQ(status->getEndtime(), int64_t{1} << 40);
    EXPECT_TRUE(status->getCanadmire());
    const OtherPlayerData* admired = status->getOtherPlayer();
    EXPECT_EQ(admired->getActortypeid(), 10001);
    EXPECT_EQ(admired->getName(), "Admired");
    EXPECT_EQ(admired->getBattlepower(), 5000);
    EXPECT_EQ(admired->getLevel(), 60);
    EXPECT_EQ(admired->getActorid(), 77);
    LundaoFightStatusData* fight = status->getFightStatus();
    EXPECT_EQ(fight->getGanwutoday(), 12);
    EXPECT_EQ(fight->getJinxianlingcount(), 3);
    EXPECT_EQ(fight->getTopplayerganwu(), 99);
    EXPECT_TRUE(fight->getHasTopplayer());
    EXPECT_EQ(fight->getOtherPlayer()->getName(), "Top");
    ASSERT_EQ(fight->getPositions()->count(), 2u);
    // The second seat is checked because its debuff is 1; the first seat's would be 0, the same as
    // a seat that was never filled.
    LundaoPositionStatusData* seat = seatAt(status, 1);
    EXPECT_EQ(seat->getPosition(), 2);
    EXPECT_EQ(seat->getOccupiedminutes(), 31);
    EXPECT_EQ(seat->getDebuffvalue(), 1);
    EXPECT_EQ(seat->getGanwu(), 101);
    EXPECT_TRUE(seat->getHasPlayer());
    EXPECT_EQ(seat->getOther()->getName(), "P1");
    EXPECT_EQ(seat->getOther()->getActorid(), 501);
    status->release();
}

TEST_F(LundaoRecordsTest, SeatsFiveThreeFiveNeverShrinkAndFewerSeatsAreReset) {
    loadLanguage(true);
    auto* status = new LundaoStatusData();
    RecordFill::lundaoStatus(received(statusWithSeats(5, true)), status);
    ASSERT_EQ(status->getFightStatus()->getPositions()->count(), 5u);
    // Kept to prove below that the later fill reuses the entry at this index instead of replacing
    // it.
    LundaoPositionStatusData* fourth = seatAt(status, 3);

    // Three bare seats arrive over five full ones. The list keeps its five entries: the first
    // three are refilled and the last two are reset.
    RecordFill::lundaoStatus(received(statusWithSeats(3, false)), status);
    ASSERT_EQ(status->getFightStatus()->getPositions()->count(), 5u);
    EXPECT_EQ(seatAt(status, 3), fourth) << "the same entries are kept";
    // The count no longer tells how many seats the reply had. The left-over entries are recognised
    // by position 0, since the replies built here number their seats from 1.
    for (unsigned i : {3u, 4u}) {
        LundaoPositionStatusData* seat = seatAt(status, i);
        EXPECT_EQ(seat->getPosition(), 0);
        EXPECT_FALSE(seat->getHasPlayer());
        expectFreshCard(seat->getOther(), "虚位以待");
    }
    // A refilled seat without the optional fields reads 0, not the previous reply's values.
    LundaoPositionStatusData* refilled = seatAt(status, 0);
    EXPECT_EQ(refilled->getPosition(), 1);
    EXPECT_EQ(refilled->getOccupiedminutes(), 0);
    EXPECT_EQ(refilled->getDebuffvalue(), 0);
    EXPECT_EQ(refilled->getGanwu(), 0);
    EXPECT_FALSE(refilled->getHasPlayer());

    // Growing back to five fills the two reset entries again, without adding a sixth.
    RecordFill::lundaoStatus(received(statusWithSeats(5, true)), status);
    EXPECT_EQ(status->getFightStatus()->getPositions()->count(), 5u);
    EXPECT_EQ(seatAt(status, 4)->getPosition(), 5);
    status->release();
}

TEST_F(LundaoRecordsTest, ReplyWithoutFightStatusOrTargetLeavesThemReset) {
    loadLanguage(true);
    auto* status = new LundaoStatusData();
    // A full reply goes in first, so that a value the bare reply fails to clear would still be
    // there to be seen.
    RecordFill::lundaoStatus(received(statusWithSeats(2, true)), status);
    pb::LundaoStatus bare;
    bare.set_canfight(false);
    bare.set_endtime(5);
    bare.set_canadmire(false);
    RecordFill::lundaoStatus(received(bare), status);
    EXPECT_EQ(status->getEndtime(), 5);
    expectFreshCard(status->getOtherPlayer(), "虚位以待");
    LundaoFightStatusData* fight = status->getFightStatus();
    EXPECT_EQ(fight->getGanwutoday(), 0);
    EXPECT_EQ(fight->getJinxianlingcount(), 0);
    EXPECT_EQ(fight->getTopplayerganwu(), 0);
    EXPECT_FALSE(fight->getHasTopplayer());
    expectFreshCard(fight->getOtherPlayer(), "虚位以待");
    // The two seats of the first reply stay in the list, but without players.
    EXPECT_EQ(fight->getPositions()->count(), 2u);
    EXPECT_FALSE(seatAt(status, 0)->getHasPlayer());
    RecordFill::lundaoStatus(received(bare), nullptr);  // ignored
    status->release();
}

TEST_F(LundaoRecordsTest, DestroyingTheStatusFreesEverythingItMade) {
    loadLanguage(true);
    enginetest::ensurePool();
    // Counted after the language file is loaded and the pool exists, so neither is mistaken for
    // something the status made. The single release below must then bring the count back exactly.
    const int64_t before = engine::CCObject::liveObjectCount();
    auto* status = new LundaoStatusData();
    RecordFill::lundaoStatus(received(statusWithSeats(4, true)), status);
    status->release();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

}  // namespace
