#pragma once
// The game server's side of the arena screen: how it answers its commands.  The scripted game
// server installs them (addArenaReplies); a demo without a server answers the same commands
// with the same handlers.
//
//   "GetRanks"                -> "ArenaDataGet": the character at rank 17 among twelve rows
//                                (eight to challenge, the character, three below, one of them a
//                                computer-made opponent), 300 points, one rank award reached
//   "ConvertArenaPoints ID"   -> "ArenaDataPointsGet": 100 points fewer (never below 0) and the
//                                exchanged item
//   "ViewTeam ID"             -> nothing (the line-up pop-up is the companions' screen's); the
//                                server's log keeps the word
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

constexpr int kArenaRank = 17;
constexpr int kArenaPoints = 300;

// Every arena command word with its handler.
const std::vector<std::pair<std::string, ReplyHandler>>& arenaReplyHandlers();

// Installs the handlers on `script`; false when a word was refused.
bool addArenaReplies(GameScript& script);

}  // namespace accountloop
