#pragma once
// The scripted game server's answers to the event hub's commands, over the sample event of
// tools/screen-replies/EventBodies.h (the one the events demo shows) and the player's state:
// each status query answered with the sample; the top-up milestones with the player's claims
// marked, and "TakeTopUpAward INDEX" granting a milestone reached and not taken (else nothing);
// the treasure bowl at the player's level, and "LevelUpJubaopen" taking the level's ingots and
// granting the sample's win of 12345 ingots, one level up (at the top, or short of ingots,
// nothing).
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

// The bowl's level-up cost at level 1, doubled each level (the sample's 50 at level 2).
constexpr int kBowlFirstCost = 25;

// The command words and their handlers.
std::vector<std::pair<std::string, ReplyHandler>> eventReplyHandlers();
// Adds every handler to `script`; false when one was refused (a word answered already).
bool addEventReplies(GameScript& script);

}  // namespace accountloop
