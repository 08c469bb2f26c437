#pragma once
// The scripted game server's answers to the temple screen's commands, and the builders of
// their messages, which the tests use too:
//
//   "GetCurrentTempleTask"         -> "CurrentTempleTask" (the character's task, at first the
//                                     sample table's shake task) and, the first time, a
//                                     "GhostStatus": one ghost waiting in the temple and three
//                                     ghosts the character sent, back from three friends;
//   "CompleteNormalTempleTask N"   -> "CompleteTempleTask": the task's believers and merit (its
//                                     row of "XLevelTemple.csv"), the coin award and the next
//                                     task (N must be the character's task; one god stamina
//                                     spent, none left answers nothing); enough believers raise
//                                     the temple's level (PlayerState.h);
//   "GetTempleRanks"               -> "TempleRanks": thirty believers, the day's award;
//   "TempleAssistants"             -> "UITempleAssistants": no guardian yet;
//   "KickGhost ID"                 -> "KickGhost": the waiting ghost of sender ID kicked out,
//                                     with the believers and merit it leaves behind.
//
// A character without a "temple" line has a level 1 temple.  A task id that is not decimal or
// not the character's task is answered with nothing, and logged by its command word only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/GameScript.h"

namespace accountloop {

// The task a temple starts on (task 2 of the sample task table: a shake task), and what one
// completed task brings: its row's believers and merit (these for a task the table lacks) and
// two coins (the coin item of the item table).
constexpr int kFirstTempleTask = 2;
constexpr int kTempleTaskCount = 4;
constexpr int kTaskBelievers = 30;
constexpr int kTaskMerit = 15;
constexpr int64_t kTaskAwardItem = 40001;
constexpr int kTaskAwardCount = 2;
struct TempleTaskPay {
    int believers = 0;
    int merit = 0;
};
TempleTaskPay templeTaskPay(int task);
constexpr int kRankRows = 30;

// The messages.  The ones that change the temple change it as the server keeps it.
Q7::Protocol::CurrentTempleTask currentTempleTaskMessage(GameCharacter& character);
Q7::Protocol::GhostStatus ghostStatusMessage();
Q7::Protocol::CompleteTempleTask completeTempleTaskMessage(GameCharacter& character);
Q7::Protocol::TempleRanks templeRanksMessage(const GameCharacter& character);

using TempleLog = std::function<void(const std::string& line)>;
std::vector<GameReply> currentTempleTaskReplies(GameCharacter& character);
std::vector<GameReply> completeNormalTempleTaskReplies(GameCharacter& character,
                                                       const std::vector<std::string>& arguments,
                                                       const TempleLog& log);

// The waiting ghost of the ghosts' news and what kicking it brings.
constexpr int64_t kWaitingGhostSender = 30104;
constexpr int kKickBelievers = 20;
constexpr int kKickMerit = 8;
std::vector<GameReply> kickGhostReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                        const TempleLog& log);

// Adds the five words to `script`; false when one was refused.
bool addTempleReplies(GameScript& script, TempleLog log);

}  // namespace accountloop
