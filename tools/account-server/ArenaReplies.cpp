/*
 * Plays an arena ladder for one character against eleven fixed rivals. The ladder is a list of
 * rival indices with -1 for the character; ranks, challengers and losers all follow from positions
 * in it. An attack checks the target, takes the qi, resolves the battle, swaps the places on a
 * win, stores the ladder, grants experience and score, and reports the standing read back from it.
 * The plain commands sit in a shared table, while the attack is installed on its own because it
 * needs fighter tables, a lie and a log.
 */
#include "tools/account-server/ArenaReplies.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/BattleResolver.h"
#include "tools/account-server/PlayerState.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// The rivals around the character: name and level (their battle power is their line-up's).
struct Rival {
    const char* name;
    int level;
};
constexpr Rival kRivals[11] = {{"凌霄剑客", 34}, {"碧落仙子", 33}, {"赤霞道人", 33}, {"青冥散修", 32},
                               {"紫电游侠", 32}, {"玄冰仙姑", 31}, {"烈阳真君", 31}, {"白鹤童子", 30},
                               {"墨竹书生", 29}, {"守山木人", 28}, {"寒江钓叟", 28}};
constexpr int kChallengers = 8;
// The rival who is a computer-made opponent (its line-up cannot be viewed).
constexpr int kDummyRival = 9;

// An attack finds its target by this same formula, so the ids sent in the standing are the ones
// accepted back: rival 3 is kFirstItemId + 7003.
int64_t rivalId(int index) { return kFirstItemId + 7000 + index; }

std::vector<int64_t> teamOf(int index);

void fillRival(Others* entry, int index, int rank) {
    const Rival& rival = kRivals[index];
    // The power of the side the rival fields in a challenge: the list and the fight agree.
    const int power = battlesim::powerOf(
        opponentSide(PlayerTables::shared().fighters, rivalId(index), rival.name, rival.level, teamOf(index)));
    entry->set_id(rivalId(index));
    entry->set_name(rival.name);
    entry->set_level(rival.level);
    entry->set_rank(rank);
    // Must stay equal to the first id of teamOf, so that the row shows the companion leading the
    // line-up: rival 7 shows 10002.
    entry->add_actortypeids(10001 + index % 6);
    entry->set_real(index != kDummyRival);
    entry->set_battlepower(power);
    entry->set_status(index == 2 ? ARENA_OPPONENT_STATUS_2 : ARENA_OPPONENT_STATUS_0);
}

// The rival's line-up: the companion its row shows first, then the next two templates.
std::vector<int64_t> teamOf(int index) {
    // The six templates 10001 to 10006 wrap round: rival 5 fields 10006, 10001 and 10002.
    return {10001 + index % 6, 10001 + (index + 1) % 6, 10001 + (index + 2) % 6};
}

// The places around the character, best first: rival indices, -1 the character.
std::vector<int> placesOf(const GameCharacter& character) {
    // An empty order stands for the starting ladder: rivals 0 to 7, the character, then rivals 8
    // to 10.
    if (!character.arenaOrder.empty()) return character.arenaOrder;
    std::vector<int> places;
    for (int i = 0; i < kChallengers; ++i) places.push_back(i);
    places.push_back(-1);
    for (int i = kChallengers; i < 11; ++i) places.push_back(i);
    return places;
}

// The rank of the first place.
constexpr int kFirstPlaceRank = kArenaRank - kChallengers;

MyArenaData standingOf(const GameCharacter& character) {
    const std::vector<int> places = placesOf(character);
    // The list must hold -1 once. Without it `mine` would be the list's size and every rival would
    // be filed as a challenger.
    const int mine = static_cast<int>(std::find(places.begin(), places.end(), -1) - places.begin());
    MyArenaData reply;
    // The first place has rank 17 - 8 = 9, so the starting position 8 gives rank 17.
    reply.set_myrank(kFirstPlaceRank + mine);
    reply.set_lefttimes(5);
    reply.set_buytimes(0);
    reply.set_arenapoints(character.arenaPoints);
    // The first rank-award row (bit 1) reached and not taken: the award tab's red dot.
    reply.set_arenaawardactivated(1 << 1);
    reply.set_arenaawardtookstatus(0);
    reply.set_yesterdayarenarank(20);
    for (int p = 0; p < static_cast<int>(places.size()); ++p) {
        if (p == mine) continue;
        // Rivals above the character go to the challenge list and those below to the losers, both
        // best rank first.
        fillRival(p < mine ? reply.add_canchallenge() : reply.add_losers(), places[p], kFirstPlaceRank + p);
    }
    reply.set_isluck(false);
    // Positive when the character stands better than at the start: rank 15 gives 17 - 15 = 2.
    reply.set_rankchange(kArenaRank - reply.myrank());
    return reply;
}

std::vector<GameReply> getRanks(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    return {makeReply("ArenaDataGet", standingOf(character))};
}

// "ConvertArenaPoints ID": the exchange table's row ID, its points paid, its award granted.
std::vector<GameReply> convertArenaPoints(GameCharacter& character, const std::vector<std::string>& arguments) {
    // Digits only and nine at most, so atoll cannot overflow; an empty argument or a sign is
    // refused.
    const bool decimal = arguments.size() == 1 && !arguments[0].empty() && arguments[0].size() <= 9 &&
                         std::all_of(arguments[0].begin(), arguments[0].end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!decimal) return {};
    const PlayerTables& tables = PlayerTables::shared();
    auto row = tables.arenaExchange.find(std::atoll(arguments[0].c_str()));
    // pay comes last in the condition, so points are taken only once the row is known to exist.
    if (row == tables.arenaExchange.end() || !pay(character, Purse::ArenaPoints, row->second.points)) return {};
    ConvertPoints reply;
    std::vector<GameReply> records;
    int given = 0;
    // Each award is granted on its own: a refused one loses its blank list entry and adds nothing
    // to `given`, and the loop goes on with the next.
    for (const Grant& each : row->second.award) {
        if (grant(tables, character, each, reply.add_awardlist(), &records)) {
            given += each.count;
        } else {
            reply.mutable_awardlist()->RemoveLast();
        }
    }
    reply.set_newdrugs(given);
    reply.set_remainingpoints(character.arenaPoints);
    reply.set_totaldrugs(given);
    std::vector<GameReply> frames = {makeReply("ArenaDataPointsGet", reply)};
    frames.insert(frames.end(), records.begin(), records.end());
    return frames;
}

std::vector<GameReply> viewTeam(GameCharacter&, const std::vector<std::string>&) {
    return {};
}

}  // namespace

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid between calls.
const std::vector<std::pair<std::string, ReplyHandler>>& arenaReplyHandlers() {
    static const std::vector<std::pair<std::string, ReplyHandler>> handlers = {
        {"GetRanks", &getRanks},
        {"ConvertArenaPoints", &convertArenaPoints},
        {"ViewTeam", &viewTeam},
    };
    return handlers;
}

// Works on a local copy of the places and stores it only after the fight, so both refusals leave
// the ladder unchanged.
std::vector<GameReply> attackArenaReplies(const FighterTables& tables, battlesim::Lie lie, GameCharacter& character,
                                          const std::vector<std::string>& arguments, const ArenaLog& log) {
    std::vector<int> places = placesOf(character);
    const auto mine = std::find(places.begin(), places.end(), -1);
    auto target = places.end();
    if (arguments.size() == 1 && !arguments[0].empty() && arguments[0].size() <= 18 &&
        std::all_of(arguments[0].begin(), arguments[0].end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int64_t id = std::atoll(arguments[0].c_str());
        // The search stops at the character's own place, so a rival below it is not found. No
        // match gives `mine`, while an unusable argument leaves end(); the test below refuses
        // both, before any qi is paid. Eighteen digits fit in 64 bits.
        target = std::find_if(places.begin(), mine, [id](int index) { return index >= 0 && rivalId(index) == id; });
    }
    if (target == mine || target == places.end()) {
        if (log) log("game AttackArena not answered: no such opponent above the character");
        return {};
    }
    // A challenge costs one qi.
    if (!pay(character, Purse::Qi, 1)) {
        if (log) log("game AttackArena not answered: no qi");
        return {};
    }
    // Read before the swap below, after which `target` points at the character's -1.
    const int index = *target;
    const Rival& rival = kRivals[index];
    // The battle counter goes up before it enters the seed, so a rematch with the same rival gets
    // a new seed, while the same count, rival and line-ups repeat the fight.
    battlesim::Outcome outcome =
        battlesim::resolve(characterSide(tables, character),
                           opponentSide(tables, rivalId(index), rival.name, rival.level, teamOf(index)),
                           battlesim::seedOf(++character.battles, rivalId(index)), BATTLE_TYPE_ARENA, rival.name);
    // The settlement lights the stars after a win, in the arena as after a stage.
    outcome.record.set_star(battlesim::starsOf(outcome));
    // The lie changes the record's rounds or defending side; the places and awards below go by
    // outcome.won, which it cannot reach.
    battlesim::tell(lie, outcome.record);
    // A win takes the opponent's place, and the opponent the character's.
    if (outcome.won) std::iter_swap(target, mine);
    // Stored after a win and a loss alike, and before standingOf below, which reads it.
    character.arenaOrder = places;
    BattleAward* award = outcome.record.mutable_award();
    award->set_coin(0);
    const int experience = outcome.won ? kArenaWinExperience : kArenaLossExperience;
    const int score = outcome.won ? kArenaWinScore : kArenaLossScore;
    // Kept from before settle, so that a change of level can be seen; the new experience and level
    // are read after it.
    const int oldLevel = character.level;
    character.exp += experience;
    character.arenaPoints = std::min(character.arenaPoints + score, kMaxFigure);
    settle(PlayerTables::shared(), character);
    award->set_cexp(experience);
    award->set_oldlevel(oldLevel);
    award->set_newcexp(static_cast<int32_t>(character.exp));
    if (character.level != oldLevel) award->set_levelup(character.level);
    award->set_arenascore(score);
    AttackArena reply;
    reply.set_win(outcome.won);
    *reply.mutable_arenadata() = standingOf(character);
    return {makeReply("BattleResult", outcome.record), makeReply("DataAttackArena", reply)};
}

bool addArenaAttackReplies(GameScript& script, FighterTables tables, battlesim::Lie lie, ArenaLog log) {
    // Captures its own copies of the tables, lie and log, because the script calls the handler
    // after this function has returned.
    return script.addReplies("AttackArena", [tables, lie, log](GameCharacter& character,
                                                               const std::vector<std::string>& arguments) {
        return attackArenaReplies(tables, lie, character, arguments, log);
    });
}

bool addArenaReplies(GameScript& script) {
    bool ok = true;
    // The handlers are copied, which leaves the shared table whole, and a refused word does not
    // stop the ones after it.
    for (const auto& entry : arenaReplyHandlers()) ok = script.addReplies(entry.first, entry.second) && ok;
    return ok;
}

}  // namespace accountloop
