#pragma once
// The game server's side of the trials hub's duel hall and alchemy: how it answers their
// commands.  The scripted game server installs them (addTrialsHubReplies); a demo without a
// server answers the same commands with the same handlers.
//
//   "GetLundaoStatus"     -> "DataLundaoStatus": the duel closed for another 2 h 15 min 30 s,
//                            the worshipped player 太虚道君 (level 52), worship allowed until
//                            the character has worshipped once
//   "AdmireLundao"        -> "DataAdmireLundao": 5 insight; the character may not worship again
//   "GetAlchemistStatus"  -> "DataGetAlchimestStatus": alchemy level 2 with 150 experience
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

constexpr int64_t kDuelSecondsLeft = 2 * 3600 + 15 * 60 + 30;
constexpr int kAlchemyLevel = 2;
constexpr int kAlchemyExp = 150;

// Every command word of the duel hall and the alchemy with its handler.
const std::vector<std::pair<std::string, ReplyHandler>>& trialsHubReplyHandlers();

// Installs the handlers on `script`; false when a word was refused.
bool addTrialsHubReplies(GameScript& script);

}  // namespace accountloop
