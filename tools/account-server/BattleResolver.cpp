/*
 * Fights a whole battle in one call and writes it down round by round. Each side is copied, sorted
 * by position and cut to size, then both are joined in one list of live fighters whose hit points
 * fall as they act in order of speed. The battle ends when a side has nobody standing or the
 * rounds run out. Chance comes only from the seeded generator and ties have a fixed order, so the
 * same sides and seed give the same record. Power uses the same prepared line as the fight, and
 * stars are read from the finished outcome.
 */
#include "tools/account-server/BattleResolver.h"

#include <algorithm>
#include <map>

namespace battlesim {

namespace {

namespace qp = Q7::Protocol;

// A small generator of its own (SplitMix64): the record must not depend on the library's.
class Draws {
public:
    explicit Draws(uint64_t seed) : m_state(seed) {}
    uint64_t next() {
        // The state steps by a constant and the result is scrambled from a copy of it. The
        // arithmetic relies on unsigned overflow wrapping round.
        uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // A whole number from `low` to `high`, both included.
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1)); }

private:
    uint64_t m_state;
};

// One fighter's running state. `fighter` points into the prepared line, which must not change or
// move during the battle. A fallenRound of 0 means still standing, as rounds count from 1.
struct Live {
    const Fighter* fighter;
    int64_t leader;
    bool attacking;
    int hp;
    bool shownArt = false;
    int fallenRound = 0;
    int64_t damage = 0;
};

std::vector<Fighter> lineOf(const Side& side) {
    std::vector<Fighter> line = side.fighters;
    // Stable, so fighters with equal positions keep their given order. The cut comes after the
    // sort, so those at the back drop out.
    std::stable_sort(line.begin(), line.end(),
                     [](const Fighter& a, const Fighter& b) { return a.position < b.position; });
    if (line.size() > kMaxFighters) line.resize(kMaxFighters);
    // At least one hit point, so that everyone enters the battle alive.
    for (Fighter& f : line) f.maxHp = std::max(1, f.maxHp);
    return line;
}

void fillGroup(qp::BattleGroup* group, const Side& side, const std::vector<Fighter>& line) {
    group->set_leaderid(side.leaderId);
    group->set_leadername(side.leaderName);
    for (const Fighter& f : line) {
        qp::BattleActor* actor = group->add_actors();
        actor->set_id(f.id);
        actor->set_typeid_(f.templateId);
        actor->set_maxhp(f.maxHp);
        actor->set_magic(f.magic);
        actor->set_name(f.name);
        if (!f.code.empty()) actor->set_code(f.code);
        actor->set_quality(f.quality);
    }
    // Taken from the prepared line, so fighters who were cut do not count.
    group->set_battlepower(powerOf(line));
}

// Takes 90 to 110 percent of the base, rounded down: 57 with a draw of 95 gives 5415 / 100 = 54. A
// base below 1 counts as 1 and the result is at least 1, so heavy defence cannot stop a blow
// entirely; the upper limit keeps the cast to int in range.
int scaled(int64_t base, Draws& draws) {
    const int64_t amount = std::max<int64_t>(1, base) * draws.between(90, 110) / 100;
    return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(amount, 1000000000)));
}

bool anyLiving(const std::vector<Live>& all, bool attacking) {
    return std::any_of(all.begin(), all.end(), [attacking](const Live& l) { return l.attacking == attacking && l.hp > 0; });
}

// Up to `count` living fighters of the other side, front first (the order of `all` is the
// sides' lines, each by position).
std::vector<Live*> targetsOf(std::vector<Live>& all, bool attacking, size_t count) {
    // The pointers lead into `all`, which must not grow while they are held.
    std::vector<Live*> targets;
    for (Live& l : all) {
        if (l.attacking != attacking && l.hp > 0 && targets.size() < count) targets.push_back(&l);
    }
    return targets;
}

}  // namespace

int powerOf(const Fighter& fighter) {
    // Summed in 64 bits so that large figures cannot overflow before the cap; negative ones count
    // as 0. Attack 120, defence 60, magic 40 and 500 hit points give 120 + 60 + 40 + 50 = 270.
    const int64_t power = int64_t{std::max(0, fighter.attack)} + std::max(0, fighter.defence) +
                          std::max(0, fighter.magic) + std::max(1, fighter.maxHp) / 10;
    return static_cast<int>(std::min<int64_t>(power, kMaxPower));
}

int powerOf(const std::vector<Fighter>& fighters) {
    int64_t power = 0;
    for (const Fighter& f : fighters) power += powerOf(f);
    return static_cast<int>(std::min<int64_t>(power, kMaxPower));
}

// Goes through lineOf first, so a raw side gets the same power as its group in the record.
int powerOf(const Side& side) { return powerOf(lineOf(side)); }

// Multiplying the sequence before the XOR makes (1, 2) and (2, 1) differ; one draw then mixes the
// bits.
uint64_t seedOf(int64_t sequence, int64_t subject) {
    Draws mix(static_cast<uint64_t>(sequence) * 0x100000001b3ull ^ static_cast<uint64_t>(subject));
    return mix.next();
}

Outcome resolve(const Side& attacker, const Side& defender, uint64_t seed, qp::BattleType battleType,
                const std::string& battleName) {
    Outcome outcome;
    qp::BattleResult& record = outcome.record;
    const std::vector<Fighter> attackers = lineOf(attacker);
    const std::vector<Fighter> defenders = lineOf(defender);
    fillGroup(record.mutable_attacker(), attacker, attackers);
    fillGroup(record.mutable_defender(), defender, defenders);
    record.set_attackerfirst(true);
    record.set_battletype(battleType);
    record.set_battlename(battleName);
    record.set_tripleaward(false);
    record.set_skiptype(qp::SKIP_BATTLE_TYPE_DELAYED);
    record.mutable_award()->set_coin(0);

    std::vector<Live> all;
    for (const Fighter& f : attackers) all.push_back({&f, attacker.leaderId, true, f.maxHp});
    for (const Fighter& f : defenders) all.push_back({&f, defender.leaderId, false, f.maxHp});
    Draws draws(seed);

    // A side that is empty from the start ends the battle here, and the record then has no rounds.
    bool over = !anyLiving(all, true) || !anyLiving(all, false);
    for (int round = 1; round <= kMaxRounds && !over; ++round) {
        qp::BattleRoundResult* roundRecord = record.add_rounds();
        roundRecord->set_finished(false);
        std::vector<Live*> order;
        for (Live& l : all) order.push_back(&l);
        // Fastest first, then the lower position, then the attacker; fighters still equal keep
        // their line order.
        std::stable_sort(order.begin(), order.end(), [](const Live* a, const Live* b) {
            if (a->fighter->speed != b->fighter->speed) return a->fighter->speed > b->fighter->speed;
            if (a->fighter->position != b->fighter->position) return a->fighter->position < b->fighter->position;
            return a->attacking && !b->attacking;
        });
        for (Live* actor : order) {
            // The order was fixed when the round began, so a fighter felled earlier in the round
            // still comes up and has to be skipped.
            if (actor->hp <= 0) continue;
            const Fighter& f = *actor->fighter;
            // A fighter with a magic weapon uses it in even rounds: 2, 4, 6 and so on.
            const bool magic = f.magicWeapon != 0 && round % 2 == 0;
            qp::BattleActionResult* turn = roundRecord->add_turns();
            turn->set_leaderid(actor->leader);
            turn->set_actorid(f.id);
            turn->set_action(magic ? qp::BATTLE_ACTION_TYPE_MAGIC_ATTACK : qp::BATTLE_ACTION_TYPE_ATTACK);
            turn->set_value(magic ? f.magicWeapon : 0);
            // Shown once in a battle, on the fighter's first turn; it does not enter the damage.
            if (f.secretArt != 0 && !actor->shownArt) {
                actor->shownArt = true;
                qp::BuffEffect* art = turn->add_prebuffeffect();
                art->set_actorid(f.id);
                art->set_leaderid(actor->leader);
                art->set_mifatypeid(f.secretArt);
                art->set_iconactiviated(true);
            }
            // Magic reaches up to three living opponents, a plain attack one. They are chosen
            // before the turn's first blow lands.
            for (Live* target : targetsOf(all, actor->attacking, magic ? 3 : 1)) {
                const int defence = target->fighter->defence;
                // Against defence 30, attack 100 gives 100 - 15 = 85 and magic 100 gives 150 - 7 =
                // 143, since division drops the fraction.
                const int64_t base = magic ? int64_t{f.magic} * 3 / 2 - defence / 4 : int64_t{f.attack} - defence / 2;
                // Limited to what the target has left, so hit points stop at exactly 0 and the
                // record holds the damage really taken.
                const int dealt = std::min(scaled(base, draws), target->hp);
                target->hp -= dealt;
                actor->damage += dealt;
                if (target->hp == 0) target->fallenRound = round;
                qp::BattleActionResult* hurt = turn->add_consequence();
                hurt->set_leaderid(target->leader);
                hurt->set_actorid(target->fighter->id);
                hurt->set_action(qp::BATTLE_ACTION_TYPE_HIT);
                hurt->set_value(dealt);
            }
            // Checked after each turn, so nobody else acts once a side is down.
            if (!anyLiving(all, true) || !anyLiving(all, false)) {
                over = true;
                break;
            }
        }
        // True for the round that decides the battle, or for the last one allowed.
        roundRecord->set_finished(over || round == kMaxRounds);
        outcome.rounds = round;
    }

    // Running out of rounds with a defender standing counts as a loss for the attacker, and so
    // does starting without fighters.
    outcome.won = !anyLiving(all, false) && anyLiving(all, true);
    record.set_win(outcome.won);
    for (const Live& l : all) {
        // Only the attackers': the settlement lists them, and ids are unique within a side only.
        if (!l.attacking) continue;
        if (l.hp <= 0) ++outcome.attackersFallen;
        qp::FailStat* stat = record.add_failstat();
        stat->set_id(l.fighter->id);
        stat->set_failedround(l.fallenRound);
        // The 64-bit total is capped so that it fits the 32-bit field.
        stat->set_alldamage(static_cast<int32_t>(std::min<int64_t>(l.damage, 2000000000)));
    }
    return outcome;
}

// A loss gives 0; a win gives 3, falling to 2 with one fallen attacker and to 1 with two or more.
int starsOf(const Outcome& outcome) {
    if (!outcome.won) return 0;
    if (outcome.attackersFallen == 0) return 3;
    return outcome.attackersFallen == 1 ? 2 : 1;
}

}  // namespace battlesim
