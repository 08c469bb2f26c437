// The scripted game server's battles: the resolver's rule read back from the records of 1,000
// seeds for each of three line-ups (the veteran against a stage of the sample tables, six
// against six, and two walls of defence that fight the 20 rounds out), and the records of
// 1,000 seeds over the three replayed on the battle screen to their results with no step
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/battle/FightLayer.h"
#include "engine/base/CCAutoreleasePool.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/account-server/BattleResolver.h"
#include "tools/account-server/BattleSides.h"
#include "tools/account-server/StageReplies.h"
#include "tools/battle-replay/BattleHarness.h"

namespace {

namespace qp = Q7::Protocol;
using battlesim::Fighter;
using battlesim::Side;

constexpr int kSeeds = 1000;

Fighter fighter(int64_t id, int position, int attack, int defence, int hp, int speed, int64_t weapon = 0,
                int64_t art = 0) {
    Fighter f;
    f.id = id;
    f.templateId = 10001 + id % 6;
    f.name = "f" + std::to_string(id);
    f.position = position;
    f.attack = attack;
    f.defence = defence;
    f.magic = attack;
    f.maxHp = hp;
    f.speed = speed;
    f.magicWeapon = weapon;
    f.secretArt = art;
    return f;
}

struct LineUp {
    const char* name;
    Side attacker;
    Side defender;
};

// The veteran of the screens' accounts file against the last stage of scene 1.
LineUp veteranLineUp() {
    const accountloop::FighterTables tables = accountloop::FighterTables::fromTables();
    accountloop::GameCharacter veteran;
    veteran.id = (int64_t{1} << 32) + 5;
    veteran.name = "青鸾";
    veteran.sex = 2;
    veteran.level = 30;
    veteran.companions = {{100001, 10002, 28, 2}, {100002, 10003, 27, 3}, {100003, 10004, 25, 0}};
    veteran.magics = {{100010, 20003, 8, 100001, 1}};
    return {"veteran", accountloop::characterSide(tables, veteran), accountloop::stageSide(tables, 50008)};
}

// Six against six, evenly matched: either side may win, with deaths on both.
LineUp sixAgainstSix() {
    Side a{77, "a", {}}, d{-1, "d", {}};
    for (int i = 1; i <= 6; ++i) {
        a.fighters.push_back(fighter(1000 + i, i, 300 + 10 * i, 200, 900, 50 - i, i % 2 == 0 ? 20003 : 0, 80001));
        d.fighters.push_back(fighter(i, i, 380 + 10 * i, 200, 900, 50 - i, i % 2 == 1 ? 20059 : 0));
    }
    return {"6v6", a, d};
}

// Two walls: blows of a few points against thousands of hit points, so the 20 rounds run out
// (the defender the faster, the attacker with a weapon).
LineUp twoWalls() {
    Side a{5, "a", {fighter(1, 1, 100, 400, 5000, 10, 20002)}};
    Side d{-1, "d", {fighter(1, 1, 100, 400, 5000, 11)}};
    return {"walls", a, d};
}

std::vector<LineUp> lineUps() { return {veteranLineUp(), sixAgainstSix(), twoWalls()}; }

battlesim::Outcome resolved(const LineUp& lineUp, uint64_t seed) {
    return battlesim::resolve(lineUp.attacker, lineUp.defender, seed, qp::BATTLE_TYPE_STAGE, lineUp.name);
}

// The hurt lines the replay's trace must show, in order: "leader= actor= value= hp=".
std::vector<std::string> expectedHurts(const qp::BattleResult& record) {
    std::map<std::pair<int64_t, int64_t>, int64_t> hp;
    for (const qp::BattleGroup* group : {&record.attacker(), &record.defender()}) {
        for (const qp::BattleActor& actor : group->actors()) hp[{group->leaderid(), actor.id()}] = actor.maxhp();
    }
    std::vector<std::string> lines;
    for (const qp::BattleRoundResult& round : record.rounds()) {
        for (const qp::BattleActionResult& turn : round.turns()) {
            for (const qp::BattleActionResult& hurt : turn.consequence()) {
                int64_t& left = hp[{hurt.leaderid(), hurt.actorid()}];
                left = std::max<int64_t>(0, left - hurt.value());
                lines.push_back("leader=" + std::to_string(hurt.leaderid()) + " actor=" + std::to_string(hurt.actorid()) +
                                " value=" + std::to_string(hurt.value()) + " hp=" + std::to_string(left));
            }
        }
    }
    return lines;
}

// The rule, read back from one record: who may act and be hurt, how much, and the outcome.
void expectTheRule(const LineUp& lineUp, const battlesim::Outcome& outcome) {
    const qp::BattleResult& record = outcome.record;
    ASSERT_TRUE(record.IsInitialized()) << record.InitializationErrorString();
    ASSERT_GE(record.rounds_size(), 1);
    ASSERT_LE(record.rounds_size(), battlesim::kMaxRounds);
    std::map<std::pair<int64_t, int64_t>, int64_t> hp;
    std::map<std::pair<int64_t, int64_t>, const Fighter*> fighters;
    for (const Side* side : {&lineUp.attacker, &lineUp.defender}) {
        for (const Fighter& f : side->fighters) {
            hp[{side->leaderId, f.id}] = f.maxHp;
            fighters[{side->leaderId, f.id}] = &f;
        }
    }
    auto living = [&hp](int64_t leader) {
        int count = 0;
        for (const auto& [key, left] : hp) count += key.first == leader && left > 0;
        return count;
    };
    const int64_t a = lineUp.attacker.leaderId, d = lineUp.defender.leaderId;
    std::set<std::pair<int64_t, int64_t>> acted;
    for (int r = 0; r < record.rounds_size(); ++r) {
        const qp::BattleRoundResult& round = record.rounds(r);
        EXPECT_EQ(round.finished(), r + 1 == record.rounds_size()) << "round " << r + 1;
        // The order: speed (higher first), position (front first), the attackers first.
        std::tuple<int, int, int> last{INT_MIN, INT_MIN, INT_MIN};
        for (const qp::BattleActionResult& turn : round.turns()) {
            const auto actor = fighters.find({turn.leaderid(), turn.actorid()});
            ASSERT_NE(actor, fighters.end()) << "an actor of neither side";
            EXPECT_GT(hp[actor->first], 0) << "a fallen fighter acts";
            const std::tuple<int, int, int> place{-actor->second->speed, actor->second->position, turn.leaderid() == a ? 0 : 1};
            EXPECT_LT(last, place) << "out of order";
            last = place;
            // A secret art before the fighter's first turn only.
            const bool first = acted.insert(actor->first).second;
            const bool art = turn.prebuffeffect_size() == 1 && turn.prebuffeffect(0).mifatypeid() == actor->second->secretArt &&
                             turn.prebuffeffect(0).actorid() == turn.actorid();
            EXPECT_EQ(turn.prebuffeffect_size(), first && actor->second->secretArt != 0 ? 1 : 0);
            if (first && actor->second->secretArt != 0) EXPECT_TRUE(art);
            // The targets: the living enemies, front first, in the side's order.
            const Side& enemies = turn.leaderid() == a ? lineUp.defender : lineUp.attacker;
            std::vector<const Fighter*> front;
            for (const Fighter& f : enemies.fighters) {
                if (hp[{enemies.leaderId, f.id}] > 0) front.push_back(&f);
            }
            std::stable_sort(front.begin(), front.end(), [](const Fighter* x, const Fighter* y) { return x->position < y->position; });
            const bool magic = turn.action() == qp::BATTLE_ACTION_TYPE_MAGIC_ATTACK;
            for (int k = 0; k < turn.consequence_size() && k < static_cast<int>(front.size()); ++k) {
                const Fighter& target = *front[static_cast<size_t>(k)];
                EXPECT_EQ(turn.consequence(k).actorid(), target.id) << "not the front living enemy";
                const int64_t base = std::max<int64_t>(
                    1, magic ? int64_t{actor->second->magic} * 3 / 2 - target.defence / 4
                             : int64_t{actor->second->attack} - target.defence / 2);
                const int64_t left = hp[{enemies.leaderId, target.id}];
                EXPECT_GE(turn.consequence(k).value(), std::min(left, std::max<int64_t>(1, base * 90 / 100)));
                EXPECT_LE(turn.consequence(k).value(), std::min(left, base * 110 / 100));
            }
            EXPECT_EQ(turn.consequence_size(), std::min<int>(magic ? 3 : 1, static_cast<int>(front.size())));
            EXPECT_EQ(magic, actor->second->magicWeapon != 0 && (r + 1) % 2 == 0);
            if (magic) EXPECT_EQ(turn.value(), actor->second->magicWeapon);
            if (!magic) EXPECT_EQ(turn.action(), qp::BATTLE_ACTION_TYPE_ATTACK);
            EXPECT_GE(turn.consequence_size(), 1);
            EXPECT_LE(turn.consequence_size(), magic ? 3 : 1);
            for (const qp::BattleActionResult& hurt : turn.consequence()) {
                EXPECT_EQ(hurt.action(), qp::BATTLE_ACTION_TYPE_HIT);
                EXPECT_NE(hurt.leaderid(), turn.leaderid()) << "a blow on its own side";
                const auto target = hp.find({hurt.leaderid(), hurt.actorid()});
                ASSERT_NE(target, hp.end()) << "a hurt on nobody";
                EXPECT_GT(target->second, 0) << "a hurt on a fallen fighter";
                EXPECT_GE(hurt.value(), 1);
                EXPECT_LE(hurt.value(), target->second) << "more than the hit points left";
                target->second -= hurt.value();
            }
            if (living(a) == 0 || living(d) == 0) {
                EXPECT_EQ(&turn, &round.turns(round.turns_size() - 1)) << "a turn after the battle was over";
            }
        }
    }
    EXPECT_EQ(record.win(), living(d) == 0 && living(a) > 0);
    EXPECT_EQ(outcome.won, record.win());
    if (record.rounds_size() < battlesim::kMaxRounds) EXPECT_TRUE(living(a) == 0 || living(d) == 0);
    const int fallen = static_cast<int>(lineUp.attacker.fighters.size()) - living(a);
    EXPECT_EQ(outcome.attackersFallen, fallen);
    EXPECT_EQ(battlesim::starsOf(outcome), !record.win() ? 0 : fallen == 0 ? 3 : fallen == 1 ? 2 : 1);
}

TEST(BattleResolver, TheSameSidesAndSeedGiveTheSameRecord) {
    for (const LineUp& lineUp : lineUps()) {
        SCOPED_TRACE(lineUp.name);
        const std::string first = resolved(lineUp, 42).record.SerializeAsString();
        EXPECT_EQ(resolved(lineUp, 42).record.SerializeAsString(), first);
        EXPECT_NE(resolved(lineUp, 43).record.SerializeAsString(), first) << "the seed draws the blows";
    }
    EXPECT_EQ(battlesim::seedOf(1, 50008), battlesim::seedOf(1, 50008));
    EXPECT_NE(battlesim::seedOf(1, 50008), battlesim::seedOf(2, 50008));
    EXPECT_NE(battlesim::seedOf(1, 50008), battlesim::seedOf(1, 50007));
}

TEST(BattleResolver, EveryRecordKeepsTheRule) {
    for (const LineUp& lineUp : lineUps()) {
        SCOPED_TRACE(lineUp.name);
        int wins = 0, fullLength = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE(seed);
            const battlesim::Outcome outcome = resolved(lineUp, battlesim::seedOf(seed, 7));
            expectTheRule(lineUp, outcome);
            if (HasFailure()) return;
            wins += outcome.won;
            fullLength += outcome.rounds == battlesim::kMaxRounds;
        }
        // What each line-up is there for.
        if (std::string(lineUp.name) == "veteran") EXPECT_EQ(wins, kSeeds);
        if (std::string(lineUp.name) == "6v6") {
            EXPECT_GT(wins, 0);
            EXPECT_LT(wins, kSeeds) << wins;
        }
        if (std::string(lineUp.name) == "walls") EXPECT_EQ(fullLength, kSeeds) << "the walls fight the rounds out";
        if (std::string(lineUp.name) == "walls") EXPECT_EQ(wins, 0) << "a battle not won in 20 rounds is lost";
    }
}

TEST(BattleResolver, TheVeteransSideComesFromTheLineUpAndTheStageFromItsRow) {
    const LineUp lineUp = veteranLineUp();
    ASSERT_EQ(lineUp.attacker.fighters.size(), 3u) << "the character and the two companions in the line-up";
    EXPECT_EQ(lineUp.attacker.fighters[0].templateId, 10902);
    EXPECT_EQ(lineUp.attacker.fighters[0].name, "青鸾");
    EXPECT_EQ(lineUp.attacker.fighters[1].magicWeapon, 20003) << "the weapon worn in slot 1";
    EXPECT_EQ(lineUp.attacker.fighters[1].secretArt, 80002) << "the template's first art";
    // 10902: attack 200 at level 30 is 200 * 40 / 10; hit points a quarter of 2000 * 40 / 10.
    EXPECT_EQ(lineUp.attacker.fighters[0].attack, 800);
    EXPECT_EQ(lineUp.attacker.fighters[0].maxHp, 2000);
    ASSERT_EQ(lineUp.defender.fighters.size(), 4u) << "the row's monsterNum";
    for (const Fighter& monster : lineUp.defender.fighters) EXPECT_EQ(monster.templateId, 10005);
    EXPECT_EQ(lineUp.defender.leaderName, "青丘狐穴");
    const accountloop::FighterTables tables = accountloop::FighterTables::fromTables();
    const Side snakes = accountloop::stageSide(tables, 50001);
    ASSERT_EQ(snakes.fighters.size(), 3u);
    EXPECT_EQ(snakes.fighters[0].code, "mon11270") << "a monster row's figure";
    EXPECT_TRUE(accountloop::stageSide(tables, 59999).fighters.empty());
}

// Records replay on the battle screen, parsed from their bytes as `battle-replay --body` parses
// them, to their result tip: no step skipped, no kind without stages, no limit passed, and
// every hurt leaves the hit points the resolver counted.  1,000 seeds over the three line-ups
// (seed s plays line-up s mod 3), a quarter of them per case, each case in a process of its
// own so they run side by side: every replay costs the screen's whole flow.
constexpr int kQuarters = 4;
class ResolvedReplay : public ::testing::TestWithParam<int> {};

TEST_P(ResolvedReplay, EveryRecordReplaysToItsEndWithNothingRefused) {
    const std::vector<LineUp> all = lineUps();
    const int quarter = GetParam();
    enginetest::LogCapture log;
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        battlereplay::Harness harness(7);
        for (int seed = 1 + quarter * kSeeds / kQuarters; seed <= (quarter + 1) * kSeeds / kQuarters; ++seed) {
            const LineUp& lineUp = all[static_cast<size_t>(seed) % all.size()];
            SCOPED_TRACE(std::string(lineUp.name) + " seed " + std::to_string(seed));
            const std::string bytes = resolved(lineUp, battlesim::seedOf(seed, 7)).record.SerializeAsString();
            qp::BattleResult message;
            ASSERT_EQ(q7proto::parse(bytes.data(), bytes.size(), &message), q7proto::ParseResult::Ok);
            const size_t traced = harness.trace().size();
            FightLayer* layer = harness.show(DT_BattleResult::fromProto(message));
            // The replay's logic only: its nodes are not visited for drawing (what is drawn
            // is the battle screen's tests').
            layer->setVisible(false);
            // Frames of a second (the tool's longest step): every stage still waits for its effects.
            ASSERT_TRUE(harness.runUntilFinished(harness.frame() + 20000, 1.0)) << "no result tip";
            std::vector<std::string> hurts;
            for (size_t i = traced; i < harness.trace().size(); ++i) {
                const std::string& line = harness.trace()[i];
                const size_t at = line.find("UI_Fight_HurtAction ");
                if (at != std::string::npos) hurts.push_back(line.substr(at + 20));
            }
            EXPECT_EQ(hurts, expectedHurts(message));
            EXPECT_EQ(harness.trace().back().substr(harness.trace().back().find(" rounds=")),
                      " rounds=" + std::to_string(message.rounds_size()) + " finished=1");
            for (const char* refusal : {"battle: not replayed", "battle: no fighter for", "has no stages"}) {
                ASSERT_FALSE(log.contains(refusal)) << refusal;
            }
            log.clear();
            layer->removeFromParent();
            engine::CCPoolManager::sharedPoolManager()->pop();
            engine::CCPoolManager::sharedPoolManager()->push();
            if (HasFailure()) break;
        }
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
}

INSTANTIATE_TEST_SUITE_P(ThreeLineUps, ResolvedReplay, ::testing::Range(0, kQuarters));

// The tool as a person runs it on a record the server sent.
TEST(BattleResolver, TheToolReplaysARecordedBody) {
    enginetest::TempDir scratch;
    for (const LineUp& lineUp : lineUps()) {
        SCOPED_TRACE(lineUp.name);
        const std::string path = scratch.path() + "/" + lineUp.name + ".bin";
        ASSERT_TRUE(enginetest::writeFile(path, resolved(lineUp, 99).record.SerializeAsString()));
        const enginetest::ToolRun run = enginetest::runTool(TOOL_BATTLE_REPLAY, {"--body", path, "--trace", "-"}, scratch);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(" finished=1\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("battle: no fighter"), std::string::npos) << run.err;
    }
}

}  // namespace
