#pragma once
// The scripted game server's answers to the adventure holder's and the fate collection's
// commands, from the sample player of tools/screen-replies/AdventureBodies.h and the player's
// state: the newcomer days, the level award status with the player's takes (a take grants the
// level award table's row, "XRewardLevel.csv", when the level reaches it and it was not taken;
// otherwise nothing), the worship status, the peach status at 12:30 UTC (an eat gives the noon
// peach's 20 stamina once) and the fate sets.  The same sample the adventure demo shows.
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

// The command words and their handlers.
std::vector<std::pair<std::string, ReplyHandler>> adventureReplyHandlers();
// Adds every handler to `script`; false when one was refused (a word answered already).
bool addAdventureReplies(GameScript& script);

}  // namespace accountloop
