#pragma once
// The scripted game server's answers to the event hub's commands: each status query answered
// with the sample event of tools/screen-replies/EventBodies.h, a level-up of the treasure bowl
// with a win of 12345, and a top-up milestone's claim with the sample's taken flags and that
// milestone marked taken (an index that is not one of the sample's milestones is left
// unanswered).  The same sample the events demo shows.
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

// The command words and their handlers.
std::vector<std::pair<std::string, ReplyHandler>> eventReplyHandlers();
// Adds every handler to `script`; false when one was refused (a word answered already).
bool addEventReplies(GameScript& script);

}  // namespace accountloop
