#pragma once
// The game server's side of the arena screen: how it answers its commands.  The scripted game
// server installs them (addArenaReplies); a demo without a server answers the same commands
// with the same handlers.
//
//   "GetRanks"                -> "ArenaDataGet": the character at rank 17 among twelve rows
//                                (eight to challenge, the character, three below, one of them a
//                                computer-made opponent), its arena points (300 to start), one
//                                rank award reached
//   "ConvertArenaPoints ID"   -> "ArenaDataPointsGet": the exchange table's row ID
//                                ("XRewareIntegral.csv"): its points paid, its award granted; too
//                                few points or no such row, nothing
//   "ViewTeam ID"             -> nothing (the line-up pop-up is the companions' screen's); the
//                                server's log keeps the word
//   "AttackArena ID"          -> "BattleResult" (battle type 1: the character's line-up against the
//                                opponent's three companions at its level, BattleSides.h), then
//                                "DataAttackArena": the standing after it (a win swaps the two
//                                places); one qi paid, the experience and arena score granted;
//                                an id of no opponent above the character, or no qi, is logged
//                                and left unanswered
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/BattleLies.h"
#include "tools/account-server/BattleSides.h"
#include "tools/account-server/GameScript.h"

namespace accountloop {

constexpr int kArenaRank = 17;
constexpr int kArenaPoints = 300;
// What an arena battle brings: experience and arena score, won or lost.
constexpr int kArenaWinExperience = 60;
constexpr int kArenaLossExperience = 20;
constexpr int kArenaWinScore = 12;
constexpr int kArenaLossScore = 4;

// Every arena command word with its handler.
const std::vector<std::pair<std::string, ReplyHandler>>& arenaReplyHandlers();

// Installs the handlers on `script`; false when a word was refused.
bool addArenaReplies(GameScript& script);

// The arena's attack (above), resolved over `tables`, told as `lie`; `log` gets the line of an
// attack left unanswered.
using ArenaLog = std::function<void(const std::string& line)>;
std::vector<GameReply> attackArenaReplies(const FighterTables& tables, battlesim::Lie lie, GameCharacter& character,
                                          const std::vector<std::string>& arguments, const ArenaLog& log);
bool addArenaAttackReplies(GameScript& script, FighterTables tables, battlesim::Lie lie, ArenaLog log);

}  // namespace accountloop
