#pragma once
// The scripted game server's answers to the adventure holder's and the fate collection's
// commands, from the sample player of tools/screen-replies/AdventureBodies.h: the newcomer
// days, the level award status (a take of a level award answers the sample's flags with that
// award taken; an argument that is no index of the sample's is left unanswered), the worship
// status, the peach status at 12:30 UTC (an eat answers with the noon peach eaten and 20
// stamina) and the fate sets.  The same sample the adventure demo shows.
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
