// The scripted game server's attacks answered with a battle: "AttackLevel N" and "AttackArena
// ID" send the resolved "BattleResult" first, then the attack's reply with what the battle
// earned (stars and the stage row's awards, or the arena's new standing); a loss keeps the
// stage's stars and still counts the attack; each lie of `serve --lying-battle` changes the
// battle as it says and nothing else.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tools/account-server/ArenaReplies.h"
#include "tools/account-server/BattleLies.h"
#include "tools/account-server/StageReplies.h"
#include "tests/support/road/ReplyBody.h"

namespace {

using roadtest::parsed;

namespace qp = Q7::Protocol;
using accountloop::GameCharacter;
using accountloop::GameReply;

// Calls the scripted server's attack functions directly, without a connection, and parses the
// replies they return back into protocol messages. An attack changes the character it is given, so
// the tests compare three things: the battle, the reply that follows it, and the character's own
// record afterwards. The fixture offers a veteran who wins stage 50008 and a novice who loses it,
// both with the same stage records. Log lines gather in one shared list, which stays empty after a
// won stage attack and grows when an arena attack is refused.
class BattleReplies : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue = accountloop::StageCatalogue::fromTables();
        // Without the stage tables no later check would mean anything, so an empty catalogue ends
        // the test here.
        ASSERT_FALSE(catalogue.fighters.stages.empty());
        veteran.id = 4242;
        veteran.name = "青鸾";
        veteran.sex = 2;
        veteran.level = 30;
        // Three companions, of which two join the battle: with the character that makes the 3
        // attackers counted below. The third, 100003, has a 0 as its last number.
        veteran.companions = {{100001, 10002, 28, 2}, {100002, 10003, 27, 3}, {100003, 10004, 25, 0}};
        // Magic 20003 names companion 100001 as its bearer; it is the weapon looked for in the
        // battle's turns.
        veteran.magics = {{100010, 20003, 8, 100001, 1}};
        // Ends the list with 50008, the stage still to be won. The tests reach its record as
        // stages.back().
        veteran.stages = accountloop::sceneClearedButLast(catalogue, 1);
        // Copied after the stages are set, so the novice has the same records and differs in
        // strength alone: level 1, no companions and no magics.
        novice = veteran;
        novice.level = 1;
        novice.companions.clear();
        novice.magics.clear();
    }
    // Takes the character by reference because the attack writes its stars and battle count into
    // it. A test that needs an untouched character has to copy one first.
    std::vector<GameReply> attack(GameCharacter& who, const std::string& stage) {
        return accountloop::attackLevelReplies(catalogue, who, {stage}, [this](const std::string& l) { lines.push_back(l); });
    }

    accountloop::StageCatalogue catalogue;
    GameCharacter veteran, novice;
    std::vector<std::string> lines;
};

TEST_F(BattleReplies, AWonStageAttackSendsTheBattleThenTheStarsAndTheRowsAwards) {
    const std::vector<GameReply> replies = attack(veteran, "50008");
    ASSERT_EQ(replies.size(), 2u);
    const auto battle = parsed<qp::BattleResult>(replies[0], "BattleResult");
    const auto record = parsed<qp::AttackLevel>(replies[1], "DataAttackLevel");
    ASSERT_TRUE(battle.win());
    EXPECT_EQ(battle.battletype(), qp::BATTLE_TYPE_STAGE);
    EXPECT_EQ(battle.levelid(), 50008);
    EXPECT_EQ(battle.battlename(), "青丘狐穴");
    EXPECT_EQ(battle.attacker().leaderid(), 4242);
    ASSERT_EQ(battle.attacker().actors_size(), 3) << "the character and the line-up's two";
    EXPECT_EQ(battle.defender().actors_size(), 4);
    EXPECT_EQ(battle.star(), 3);
    EXPECT_EQ(battle.beststar(), 3);
    EXPECT_EQ(record.star(), 3);
    // The record already held one attack today, so this one makes two.
    EXPECT_EQ(record.attackcounttoday(), 2);
    // The stars are also kept in the character, not just told in the reply.
    EXPECT_EQ(veteran.stages.back().star, 3);
    // The row of 50008: 300 coins, 150 experience, two of item 40001.
    EXPECT_EQ(battle.award().coin(), 300);
    EXPECT_EQ(battle.award().cexp(), 150);
    ASSERT_EQ(battle.award().npcawards_size(), 2);
    EXPECT_EQ(battle.award().npcawards(0).id(), 100001);
    ASSERT_EQ(battle.otheraward_size(), 1);
    EXPECT_EQ(battle.otheraward(0).entitytype(), qp::ENTITY_TYPE_ITEM);
    EXPECT_EQ(battle.otheraward(0).shadowentity().typeid_(), 40001);
    EXPECT_EQ(battle.otheraward(0).shadowentity().count(), 2);
    // A kind-2 action: the companion's weapon in round 2.
    bool weapon = false;
    // One matching turn in any round is enough; both the kind of action and the magic's number
    // must fit.
    for (const auto& round : battle.rounds()) {
        for (const auto& turn : round.turns()) weapon |= turn.action() == qp::BATTLE_ACTION_TYPE_MAGIC_ATTACK && turn.value() == 20003;
    }
    EXPECT_TRUE(weapon);
    // A battle that is answered logs nothing.
    EXPECT_TRUE(lines.empty());
}

TEST_F(BattleReplies, EachAttackIsSeededByTheCharactersBattlesAndTheStage) {
    // Copied before the first attack, so both characters start with the same battle count and the
    // same records.
    GameCharacter again = veteran;
    // Both calls move their own character on by one battle, which keeps the two counts equal for
    // the next comparison.
    EXPECT_EQ(attack(veteran, "50008")[0].body, attack(again, "50008")[0].body) << "the same run, the same battle";
    EXPECT_EQ(veteran.battles, 1);
    // Both have fought one battle by now, so the stage is what sets these two apart.
    EXPECT_NE(attack(veteran, "50008")[0].body, attack(again, "50007")[0].body);
    EXPECT_EQ(veteran.battles, 2);
}

TEST_F(BattleReplies, ALostAttackEarnsNothingButCounts) {
    // Gives the stage two stars beforehand, so the loss has something it could wrongly overwrite.
    novice.stages.back().star = 2;
    const std::vector<GameReply> replies = attack(novice, "50008");
    ASSERT_EQ(replies.size(), 2u);
    const auto battle = parsed<qp::BattleResult>(replies[0], "BattleResult");
    const auto record = parsed<qp::AttackLevel>(replies[1], "DataAttackLevel");
    EXPECT_FALSE(battle.win());
    EXPECT_EQ(battle.star(), 0);
    // The battle tells its own result and the best one separately: 0 stars now, 2 still the best.
    EXPECT_EQ(battle.beststar(), 2);
    EXPECT_EQ(battle.award().coin(), 0);
    EXPECT_EQ(battle.otheraward_size(), 0);
    EXPECT_EQ(battle.award().npcawards_size(), 0);
    EXPECT_EQ(record.star(), 0) << "the client keeps its stars for a 0";
    EXPECT_EQ(record.attackcounttoday(), 2);
    EXPECT_EQ(novice.stages.back().star, 2) << "the best stars stay";
}

// The main page's "AttackLevel 50001" after the guide: a character the script created (level
// 1, no companion, no stage record) fights the first stage's three snakes.
TEST_F(BattleReplies, TheGuidesFirstStageIsFoughtToo) {
    GameCharacter fresh;
    fresh.id = 9;
    fresh.name = "新人";
    const std::vector<GameReply> replies = attack(fresh, "50001");
    ASSERT_EQ(replies.size(), 2u);
    const auto battle = parsed<qp::BattleResult>(replies[0], "BattleResult");
    EXPECT_EQ(battle.levelid(), 50001);
    ASSERT_EQ(battle.attacker().actors_size(), 1);
    EXPECT_EQ(battle.attacker().actors(0).typeid_(), 10901);
    ASSERT_EQ(battle.defender().actors_size(), 3);
    EXPECT_EQ(battle.defender().actors(0).code(), "mon11270");
    // No record existed, so counting starts with this attack: 1, where the fixture's other
    // characters get 2.
    EXPECT_EQ(parsed<qp::AttackLevel>(replies[1], "DataAttackLevel").attackcounttoday(), 1);
    ASSERT_EQ(fresh.stages.size(), 1u);
    // Whether the newcomer wins is not laid down here, so the record is compared with the battle's
    // own stars and not with a fixed number.
    EXPECT_EQ(fresh.stages[0].star, battle.star()) << "a fresh record takes what the battle earned";
}

// Each lie as `serve --lying-battle KIND` tells it; the attack's record stays the true one.
TEST_F(BattleReplies, EveryLieChangesTheBattleAsItsNameSays) {
    // Pins the number of lies, so that a new one fails here until its effect is added to the
    // checks below.
    ASSERT_EQ(battlesim::lieNames().size(), 6u);
    // Starts from a real value, to show that a name not found leaves the output as it was.
    battlesim::Lie unknown = battlesim::Lie::HurtOnDead;
    EXPECT_FALSE(battlesim::lieByName("hurt-everyone", &unknown));
    EXPECT_EQ(unknown, battlesim::Lie::HurtOnDead);
    for (const auto& [name, lie] : battlesim::lieNames()) {
        SCOPED_TRACE(name);
        // A new copy for each lie keeps battle count and stage records equal, so the lie is the
        // one thing that differs between the runs.
        GameCharacter who = veteran;
        catalogue.lie = lie;
        const std::vector<GameReply> replies = attack(who, "50008");
        ASSERT_EQ(replies.size(), 2u);
        const auto battle = parsed<qp::BattleResult>(replies[0], "BattleResult");
        // The lie touches the battle message alone; the reply after it still reports the three
        // stars truly won.
        EXPECT_EQ(parsed<qp::AttackLevel>(replies[1], "DataAttackLevel").star(), 3);
        std::set<int64_t> defenders;
        for (const auto& actor : battle.defender().actors()) defenders.insert(actor.id());
        int unknownKinds = 0, hurtsOnNobody = 0, hurtsAfterDeath = 0;
        std::map<int64_t, int64_t> hp;
        // Health is followed from the defenders' maximum, so the replay can tell when one of them
        // should already be dead.
        for (const auto& actor : battle.defender().actors()) hp[actor.id()] = actor.maxhp();
        for (const auto& round : battle.rounds()) {
            for (const auto& turn : round.turns()) {
                // Adds 1 for a kind above 3, the highest this check takes as known.
                unknownKinds += turn.action() > 3;
                for (const auto& hurt : turn.consequence()) {
                    if (hurt.leaderid() != battle.defender().leaderid() || defenders.count(hurt.actorid()) == 0) {
                        // Hurts on the attackers' side also come through here and add nothing.
                        // What counts is a hurt on the defenders' side whose actor is not listed,
                        // or on a side that is neither. With no defenders listed, a hurt aimed at
                        // their side counts too.
                        hurtsOnNobody += hurt.leaderid() != battle.attacker().leaderid();
                        continue;
                    }
                    // Asked before the hurt is taken off, so the killing blow is not counted. With
                    // 100 left, a hurt of 100 finds 100 and leaves 0; the next hurt finds 0 and
                    // counts.
                    hurtsAfterDeath += hp[hurt.actorid()] <= 0;
                    hp[hurt.actorid()] -= hurt.value();
                }
            }
        }
        // Comparing two truth values checks both directions: the named lies must show this effect
        // and the others must not. The ten thousand rounds show it too, as they go on hurting the
        // dead.
        EXPECT_EQ(hurtsAfterDeath > 0, lie == battlesim::Lie::HurtOnDead || lie == battlesim::Lie::TenThousandRounds);
        // An empty side shows up twice, here by its hurts on nobody and below by its missing
        // actors.
        EXPECT_EQ(hurtsOnNobody > 0, lie == battlesim::Lie::HurtOnAbsent || lie == battlesim::Lie::EmptySide);
        EXPECT_EQ(battle.rounds_size() == 10000, lie == battlesim::Lie::TenThousandRounds);
        EXPECT_EQ(unknownKinds > 0, lie == battlesim::Lie::UnknownKind);
        EXPECT_EQ(battle.defender().actors_size() == 0, lie == battlesim::Lie::EmptySide);
        EXPECT_EQ(battle.defender().actors_size() == 50, lie == battlesim::Lie::CrowdedSide);
    }
}

TEST_F(BattleReplies, AnArenaWinTakesTheOpponentsPlace) {
    const int64_t rival = accountloop::kFirstItemId + 7000 + 7;  // the challenger just above, rank 16
    auto log = [this](const std::string& l) { lines.push_back(l); };
    const std::vector<GameReply> replies =
        accountloop::attackArenaReplies(catalogue.fighters, battlesim::Lie::None, veteran, {std::to_string(rival)}, log);
    ASSERT_EQ(replies.size(), 2u);
    const auto battle = parsed<qp::BattleResult>(replies[0], "BattleResult");
    const auto standing = parsed<qp::AttackArena>(replies[1], "DataAttackArena");
    EXPECT_EQ(battle.battletype(), qp::BATTLE_TYPE_ARENA);
    EXPECT_EQ(battle.defender().leaderid(), rival);
    EXPECT_EQ(battle.defender().actors_size(), 3);
    ASSERT_TRUE(battle.win()) << "the veteran beats the level-30 rival";
    EXPECT_EQ(battle.award().arenascore(), accountloop::kArenaWinScore);
    EXPECT_TRUE(standing.win());
    // Winner and loser change places: the veteran moves from kArenaRank to the place just above, a
    // change of 1, and the rival is listed below with the old rank.
    EXPECT_EQ(standing.arenadata().myrank(), accountloop::kArenaRank - 1);
    EXPECT_EQ(standing.arenadata().rankchange(), 1);
    ASSERT_EQ(standing.arenadata().canchallenge_size(), 7);
    ASSERT_EQ(standing.arenadata().losers_size(), 4);
    EXPECT_EQ(standing.arenadata().losers(0).id(), rival);
    EXPECT_EQ(standing.arenadata().losers(0).rank(), accountloop::kArenaRank);
    // The list asked for afterwards keeps the new standing.
    for (const auto& [word, handler] : accountloop::arenaReplyHandlers()) {
        if (word != "GetRanks") continue;
        // Asks with the same veteran, so the new rank must have been stored in the character and
        // not just written into the reply.
        const auto ranks = parsed<qp::MyArenaData>(handler(veteran, {}).at(0), "ArenaDataGet");
        EXPECT_EQ(ranks.myrank(), accountloop::kArenaRank - 1);
    }
    // A player below, or no player, is not attacked.
    for (const std::string& id : {std::to_string(rival), std::string("12x"), std::string("1")}) {
        // The rival has just been overtaken and now stands below, "12x" is not a number, and "1"
        // belongs to no opponent. No reply at all is given, not even a battle.
        EXPECT_TRUE(accountloop::attackArenaReplies(catalogue.fighters, battlesim::Lie::None, veteran, {id}, log).empty());
    }
    // One line for each of the three refusals; the win before them added none.
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(BattleReplies, AnArenaLossKeepsThePlaces) {
    const int64_t top = accountloop::kFirstItemId + 7000;  // the level-34 first place
    const std::vector<GameReply> replies =
        accountloop::attackArenaReplies(catalogue.fighters, battlesim::Lie::None, novice, {std::to_string(top)}, nullptr);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_FALSE(parsed<qp::BattleResult>(replies[0], "BattleResult").win());
    const auto standing = parsed<qp::AttackArena>(replies[1], "DataAttackArena");
    EXPECT_FALSE(standing.win());
    // After a loss the reply still carries a full standing, with the old rank and with the first
    // place still at the head of those who can be challenged.
    EXPECT_EQ(standing.arenadata().myrank(), accountloop::kArenaRank);
    EXPECT_EQ(standing.arenadata().canchallenge(0).id(), top);
}

}  // namespace
