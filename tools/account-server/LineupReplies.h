#pragma once
// The scripted game server's answers to the line-up arrangement's commands, kept in the
// character's line-up for the run:
//
//   "ChangeNpcPosition ID POS" -> "ChangeNpcPosition": companion ID takes line-up position POS
//                                 (1 to the line-up's length + 1); the member it displaces, when
//                                 there is one, takes ID's old place (0: the reserve) and hands
//                                 it what it wore;
//   "RearrangeNpc A B ... H"   -> "RearrangeNpc": the eight entries, the line-up's members each
//                                 once (the character's own among them) and "0" for the empty
//                                 places, give the new positions in order.
//
// A command with an id the character does not own, the character itself displaced into the
// reserve, a position out of range or malformed entries is answered with nothing and logged.
#include <functional>
#include <string>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

using LineupLog = std::function<void(const std::string& line)>;

// The character's own instance id is its `id`.
std::vector<GameReply> changeNpcPositionReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                                const LineupLog& log);
std::vector<GameReply> rearrangeNpcReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                           const LineupLog& log);

// Adds both to `script`; `log` (may be empty) gets the refusals.
bool addLineupReplies(GameScript& script, LineupLog log = LineupLog());

}  // namespace accountloop
