// The scripted game server's answers to the stage screen, called as the server calls them,
// over the sample stage tables: each word's reply and what it keeps in the character, and the
// ids it answers with nothing (logged by the word alone).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tools/account-server/StageReplies.h"

namespace {

using accountloop::GameCharacter;
using accountloop::GameReply;
using accountloop::StageCatalogue;

// Reads the only reply of a list. The count is checked with EXPECT because gtest's ASSERT cannot
// return from a function with a result, so on a wrong count an empty message goes back before
// replies[0] is touched, and the caller's own checks then fail as well.
template <class Message>
Message bodyOf(const std::vector<GameReply>& replies, const char* name) {
    Message message;
    EXPECT_EQ(replies.size(), 1u);
    if (replies.size() != 1) return message;
    EXPECT_EQ(replies[0].name, name);
    EXPECT_TRUE(replies[0].complete);
    EXPECT_TRUE(message.ParseFromString(replies[0].body));
    return message;
}

// The answers write to the character they are given, so the calls of one test build on each other;
// SetUp gives each test a new character.
class StageReplies : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue = StageCatalogue::fromTables();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on over empty
        // tables.
        ASSERT_FALSE(catalogue.stages.empty());
        character.stages = accountloop::sceneClearedButLast(catalogue, 1);
    }
    accountloop::StageLog logTo() {
        // The returned function holds the fixture's address and adds to its lines, so it must not
        // outlive the test.
        return [this](const std::string& line) { lines.push_back(line); };
    }
    accountloop::StageClock at(int64_t now) {
        // The time is captured by value and stands still; a test moves on by passing a later
        // at(...).
        return [now] { return now; };
    }

    StageCatalogue catalogue;
    GameCharacter character;
    std::vector<std::string> lines;
};

TEST_F(StageReplies, TheCatalogueAndTheRoadsRecords) {
    EXPECT_EQ(catalogue.sceneOf(50008), 1);
    EXPECT_EQ(catalogue.sceneOf(50901), 1);
    // 50004 lies between scene 1's 50003 and 50007 in number but belongs to scene 2, so a stage's
    // scene comes from the tables and not from a range of ids.
    EXPECT_EQ(catalogue.sceneOf(50004), 2);
    // Scene 0 is the answer for an id the tables lack.
    EXPECT_EQ(catalogue.sceneOf(59999), 0);
    EXPECT_TRUE(catalogue.hasScene(101));
    EXPECT_FALSE(catalogue.hasScene(7));
    // 50901 is absent although sceneOf places it in scene 1: the extra stage is not an ordinary
    // one.
    EXPECT_EQ(catalogue.ordinaryStagesOf(1), (std::vector<int64_t>{50001, 50002, 50003, 50007, 50008}));
    ASSERT_EQ(character.stages.size(), 5u);
    for (size_t i = 0; i + 1 < character.stages.size(); ++i) {
        EXPECT_EQ(character.stages[i].star, 3);
        EXPECT_EQ(character.stages[i].today, 0);
    }
    EXPECT_EQ(character.stages.back().id, 50008);
    EXPECT_EQ(character.stages.back().star, 0);
    EXPECT_EQ(character.stages.back().today, 1);
}

// One character goes through all the steps in order: one attempt at the start, two after the
// attack, seven after the sweep. Moving a step changes the numbers expected after it.
TEST_F(StageReplies, RecordsAttackSweepAndPeach) {
    auto records = bodyOf<Q7::Protocol::GetLevelRecords>(
        accountloop::levelRecordsReplies(catalogue, character, at(1000)), "GetLevelRecordsToClient");
    // Fatal, since the lines below read index 4.
    ASSERT_EQ(records.recordlist_size(), 5);
    EXPECT_EQ(records.recordlist(4).levelid(), 50008);
    EXPECT_EQ(records.recordlist(4).star(), 0);
    EXPECT_EQ(records.recordlist(4).attackcounttoday(), 1);
    EXPECT_FALSE(records.recordlist(4).peacheaten());
    EXPECT_EQ(records.nextsweeptime(), 0);

    // The veteran's line-up wins the battle without a death (its battle: BattleRepliesTest).
    character.id = 5;
    character.level = 30;
    character.companions = {{100001, 10002, 28, 2}, {100002, 10003, 27, 3}};
    const std::vector<GameReply> attackReplies = accountloop::attackLevelReplies(catalogue, character, {"50008"}, logTo());
    // The battle comes first and the stage's new record second. bodyOf accepts a list of one only,
    // so the second reply is wrapped alone.
    ASSERT_EQ(attackReplies.size(), 2u);
    EXPECT_EQ(attackReplies[0].name, "BattleResult");
    auto attack = bodyOf<Q7::Protocol::AttackLevel>({attackReplies[1]}, "DataAttackLevel");
    EXPECT_EQ(attack.levelid(), 50008);
    EXPECT_EQ(attack.star(), 3);
    EXPECT_EQ(attack.attackcounttoday(), 2);
    EXPECT_EQ(attack.sceneid(), 1);
    // The stars are kept in the character too, not just sent: the record stood at 0 before the
    // attack.
    EXPECT_EQ(character.stages.back().star, 3);

    EXPECT_EQ(character.stamina, 24) << "the row's stamina cost";
    auto sweep = bodyOf<Q7::Protocol::SweepLevel>(
        accountloop::sweepLevelReplies(catalogue, character, {"50008"}, at(1000), logTo()), "SweepLevelRes");
    EXPECT_EQ(sweep.levelid(), 50008);
    // The details' count: ten a day less the two made, the stamina, five below VIP 4.
    EXPECT_EQ(sweep.updatedattackcount(), 7);
    // The value is the time left and not a moment: swept at 1000 with 300 to wait, the next sweep
    // opens at 1300.
    EXPECT_EQ(sweep.nextsweeptime(), 300);
    // Five rounds take the 24 left by the attack down to 19.
    EXPECT_EQ(character.stamina, 19) << "a stamina a round";
    ASSERT_EQ(sweep.resultlist_size(), 5);
    // Each round the row's coins and experience and its clearance award, the third its rare.
    const int types[] = {7, 7, 2, 7, 7};
    // types[2] is the odd one out, so only the round at index 2, the third, may bring entity type
    // 2.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sweep.resultlist(i).battleaward().coin(), 300);
        ASSERT_EQ(sweep.resultlist(i).battleaward().npcawards_size(), 1);
        EXPECT_EQ(sweep.resultlist(i).battleaward().npcawards(0).exp(), 150);
        ASSERT_EQ(sweep.resultlist(i).otherawardlist_size(), 1);
        EXPECT_EQ(sweep.resultlist(i).otherawardlist(0).entitytype(), types[i]);
    }
    // No second sweep while it cools down.
    EXPECT_TRUE(accountloop::sweepLevelReplies(catalogue, character, {"50008"}, at(1100), logTo()).empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "game SweepLevel not answered: cooling down");
    // Drops the refusal just checked, so that the last check of this test covers only the calls
    // that follow.
    lines.clear();
    // The cool-down counts on; the records carry what is left.
    records = bodyOf<Q7::Protocol::GetLevelRecords>(accountloop::levelRecordsReplies(catalogue, character, at(1100)),
                                                    "GetLevelRecordsToClient");
    // At 1100, 200 of the 300 are left.
    EXPECT_EQ(records.nextsweeptime(), 200);
    EXPECT_EQ(records.recordlist(4).attackcounttoday(), 7);

    // The argument is the scene's id, not a stage's.
    auto peach = bodyOf<Q7::Protocol::EatPeach>(accountloop::eatPeachReplies(catalogue, character, {"1"}, logTo()),
                                                "DataEatPeach");
    EXPECT_EQ(peach.sceneid(), 1);
    records = bodyOf<Q7::Protocol::GetLevelRecords>(accountloop::levelRecordsReplies(catalogue, character, at(2000)),
                                                    "GetLevelRecordsToClient");
    // One call marks every record of the scene, including the last stage's, which was false at the
    // start.
    for (const Q7::Protocol::LevelRecord& record : records.recordlist()) EXPECT_TRUE(record.peacheaten());
    // At 2000 the cool-down, over at 1300, reads 0 and does not go negative.
    EXPECT_EQ(records.nextsweeptime(), 0);
    EXPECT_TRUE(lines.empty());
}

// Ids that are not decimal, or that the tables lack, get nothing; the line names the word only.
TEST_F(StageReplies, UnknownIdsAreAnsweredWithNothing) {
    // In turn: a letter among the digits, an empty id, a decimal id the tables lack, a sign, one
    // argument too many, none at all, and more digits than a 64-bit integer can hold.
    const std::vector<std::vector<std::string>> stages = {{"5000x"}, {""}, {"59999"}, {"-50001"}, {"50001", "1"},
                                                          {}, {"0050001000000000000000"}};
    for (const auto& arguments : stages) {
        EXPECT_TRUE(accountloop::attackLevelReplies(catalogue, character, arguments, logTo()).empty());
        EXPECT_TRUE(accountloop::sweepLevelReplies(catalogue, character, arguments, at(0), logTo()).empty());
    }
    EXPECT_TRUE(accountloop::eatPeachReplies(catalogue, character, {"7"}, logTo()).empty());
    EXPECT_TRUE(accountloop::eatPeachReplies(catalogue, character, {"1 2"}, logTo()).empty());
    // Each entry is refused twice, by the attack and by the sweep, and the two peach calls add one
    // line each: 2 * 7 + 2 = 16.
    ASSERT_EQ(lines.size(), 2 * stages.size() + 2);
    EXPECT_EQ(lines.front(), "game AttackLevel not answered: no such stage");
    EXPECT_EQ(lines.back(), "game EatPeach not answered: no such scene");
    // No line may repeat the argument it refused, so the digits of the stage ids must not turn up
    // in the log.
    for (const std::string& line : lines) EXPECT_EQ(line.find("5000"), std::string::npos) << line;
    EXPECT_EQ(character.stages.size(), 5u) << "nothing kept";
}

}  // namespace
