#pragma once
// Every command word the scripted game server of `account-server serve --game-loopback`
// answers, installed in one call: the tool and the tests that play a whole server use it, so
// they answer alike.  The stage and arena battles are resolved from the bundle's tables (or
// told as `lie` asks); `log` gets the lines of commands left unanswered.
#include <functional>
#include <string>

#include "tools/account-server/BattleLies.h"
#include "tools/account-server/GameScript.h"

namespace accountloop {

using GameRepliesLog = std::function<void(const std::string& line)>;

// False when a word was refused (answered already).
bool addGameReplies(GameScript& script, battlesim::Lie lie, GameRepliesLog log);

}  // namespace accountloop
