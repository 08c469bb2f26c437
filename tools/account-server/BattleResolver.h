#pragma once
// The scripted game server's battles: two sides of fighters and a seed in, the "BattleResult"
// the client replays out.  The rule is the server's own and small (the client never computes
// an outcome; it only replays this record):
//
//   - a round: every living fighter acts once, by speed (higher first), then by position
//     (front first), the attacking side first on a tie;
//   - a turn: a fighter with a magic weapon uses it in every second round (2, 4, ...) on up to
//     three living enemies, front first (kind 2, the weapon's template as the value);
//     otherwise it strikes the front living enemy (kind 1).  Each blow is a hurt (kind 3) whose
//     value is the damage dealt, never more than the hit points left; a fighter at 0 is dead,
//     acts no more and is hit no more;
//   - damage: physical max(1, attack - defence / 2), magic max(1, magic * 3 / 2 - defence / 4),
//     either times a draw from 90 % to 110 % of the seeded generator;
//   - a fighter with a secret art shows it before its first turn (a buff effect on itself);
//   - the battle ends when a side has no living fighter, at the latest after 20 rounds; the
//     attackers win only when every defender has fallen.
//
// The same sides and seed give the same record, byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace battlesim {

constexpr int kMaxRounds = 20;
// A side of more fighters than the battle screen lays out is cut to this many.
constexpr size_t kMaxFighters = 8;

struct Fighter {
    int64_t id = 0;           // unique within its side
    int64_t templateId = 0;   // the companion (or monster) table's row
    std::string name;
    std::string code;         // sent when not empty (monsters, the character): the figure to draw
    int quality = 0;
    int position = 0;         // 1 the front; the order of the side's actors
    int attack = 0;
    int defence = 0;
    int magic = 0;
    int maxHp = 1;
    int speed = 0;
    int64_t magicWeapon = 0;  // the template of a worn magic weapon, 0 none
    int64_t secretArt = 0;    // the secret art shown before its first turn, 0 none
};

struct Side {
    int64_t leaderId = 0;
    std::string leaderName;
    std::vector<Fighter> fighters;  // any order: the record lists them by position
};

// The outcome beside the record: what the replies need without walking it.
struct Outcome {
    Q7::Protocol::BattleResult record;
    bool won = false;          // the attackers won
    int rounds = 0;
    int attackersFallen = 0;   // attacking fighters dead at the end
};

// Battle power, the one figure every screen shows for a fighter or a line-up: a fighter's is
// attack + defence + magic + a tenth of its hit points; a side's the sum over the fighters
// that take the field (by position, at most kMaxFighters).  The record's groups carry it, and
// the game server sends the character's line-up's as the player's battle power.  Capped at
// kMaxPower.
constexpr int kMaxPower = 2000000000;
int powerOf(const Fighter& fighter);
int powerOf(const std::vector<Fighter>& fighters);
int powerOf(const Side& side);

// Mixes a command's sequence with what it names (a stage, an opponent) into a seed.
uint64_t seedOf(int64_t sequence, int64_t subject);

// Resolves the battle.  The record carries both sides, the rounds, the fail statistics of
// every attacking fighter, the winner, `battleType` and `battleName`, attacker first, skip type 0; the
// caller adds the award, the stars and the stage.
Outcome resolve(const Side& attacker, const Side& defender, uint64_t seed, Q7::Protocol::BattleType battleType,
                const std::string& battleName);

// The stars an attack earns: 3 for a win without a death, 2 with one, 1 otherwise, 0 for a loss.
int starsOf(const Outcome& outcome);

}  // namespace battlesim
