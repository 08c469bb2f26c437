#pragma once
// The scripted game server's answers to the stage screen's commands, and the builders of
// their messages, which the stage demo and the tests use too, so the road, the demo and the
// tests agree:
//
//   "GetLevelRecords"  -> "GetLevelRecordsToClient": the character's stage records and the time
//                         left of its sweep cool-down;
//   "AttackLevel N"    -> "BattleResult" (the battle resolved, BattleResolver.h, between the
//                         character's line-up and the stage's monsters, BattleSides.h), then
//                         "DataAttackLevel": the stars the battle earned (kept when better
//                         than the stage's), one more attack today, won or lost.  The attack
//                         costs the row's "staminaCost"; a win brings its "coinAward",
//                         "expAward" and "clearanceAwardString" (PlayerState.h grants them).
//                         Too little stamina, or the row's "dailyLimit" reached: nothing;
//   "SweepLevel N"     -> "SweepLevelRes": as many rounds as the stage details' sweep button
//                         counts (today's attacks left, the stamina, at most 5 below VIP 4 and
//                         10 from it), one stamina a round, each round the row's coins and
//                         experience and its clearance award (every third round its rare
//                         award), today's attacks raised by the rounds, a 300-second
//                         cool-down.  During the cool-down or without a round: nothing;
//   "EatPeach N"       -> "DataEatPeach": scene N's award ("XScene.csv" "awardStr") granted
//                         once.
//
// A stage or scene id that is not decimal or names no stage of the stage tables is answered
// with nothing, and logged by its command word only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/BattleLies.h"
#include "tools/account-server/BattleSides.h"
#include "tools/account-server/GameScript.h"

namespace accountloop {

// The stages of the stage tables ("config/XLevel.csv" of scenes in "config/XScene.csv"), each
// with its scene, in the tables' order.  A value: the server's threads read their own copy.
struct StageCatalogue {
    struct Stage {
        int64_t id = 0;
        int64_t scene = 0;
    };
    std::vector<Stage> stages;
    // The fighters' and stages' figures the battles are resolved from.
    FighterTables fighters;
    // The battles' lie (`account-server serve --lying-battle`), none by default.
    battlesim::Lie lie = battlesim::Lie::None;

    // Read through the file layer (the bundle the caller's search paths give); empty when the
    // tables cannot be read (logged).
    static StageCatalogue fromTables();

    // The scene of a stage, 0 for a stage the tables lack.
    int64_t sceneOf(int64_t stage) const;
    bool hasScene(int64_t scene) const;
    // The scene's stages up to the extra ones (ids up to 50900), in order.
    std::vector<int64_t> ordinaryStagesOf(int64_t scene) const;
};

// A sweep's rounds at most (below VIP kSweepWideVip, and from it), which round brings the
// rare award, and the cool-down after it.
constexpr int kSweepRoundsCap = 5;
constexpr int kSweepRoundsWideCap = 10;
constexpr int kSweepWideVip = 4;
constexpr int kSweepRareRound = 3;
constexpr int kSweepCoolDownSeconds = 300;

// The stage records of a character that cleared every ordinary stage of `scene` with three
// stars except its last one, which has one attempt used (the road's and the demo's player).
std::vector<GameStage> sceneClearedButLast(const StageCatalogue& catalogue, int64_t scene);

// The messages.  The ones that change the character change it as the server keeps it.
Q7::Protocol::GetLevelRecords levelRecordsMessage(const StageCatalogue& catalogue, const GameCharacter& character,
                                                  int64_t now);
// The attack's record after a battle that earned `stars` (0 for a loss): the stage keeps its
// best stars, and every attack counts.
Q7::Protocol::AttackLevel attackLevelMessage(GameCharacter& character, int64_t stage, int64_t scene, int stars);
// The battle of an attack on `stage` (seeded by the character's battle count, which it
// raises, and the stage), with its stars, the stage's best stars after it and, on a win, the
// stage row's coins, experience (the character's and each companion's in the line-up) and
// clearance award.
battlesim::Outcome stageBattle(const StageCatalogue& catalogue, GameCharacter& character, int64_t stage);
// The rounds a sweep of `row` runs for the character with `today` attacks made.
int sweepRounds(const GameCharacter& character, const FighterTables::Stage& row, int today);
Q7::Protocol::SweepLevel sweepLevelMessage(const FighterTables::Stage& row, GameCharacter& character, int64_t stage,
                                           int64_t now);
Q7::Protocol::EatPeach eatPeachMessage(GameCharacter& character, int64_t scene);

// The handlers, by command word, answering from `catalogue`; `log` gets the line of a command
// left unanswered (its word and why, never its arguments).  The clock gives the seconds since
// the epoch.
using StageLog = std::function<void(const std::string& line)>;
using StageClock = std::function<int64_t()>;
std::vector<GameReply> levelRecordsReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                           const StageClock& now);
// The attack's answer: the battle, then the attack's record.
std::vector<GameReply> attackLevelReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                          const std::vector<std::string>& arguments, const StageLog& log);
std::vector<GameReply> sweepLevelReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                         const std::vector<std::string>& arguments, const StageClock& now,
                                         const StageLog& log);
std::vector<GameReply> eatPeachReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                       const std::vector<std::string>& arguments, const StageLog& log);

// Adds the four words to `script`; false when one was refused.  `now` defaults to the system
// clock.
bool addStageReplies(GameScript& script, const StageCatalogue& catalogue, StageLog log, StageClock now = nullptr);

}  // namespace accountloop
