#pragma once
// The game server's side of the level run: how it answers the run's commands.  Each call of
// liudaoReplyHandlers makes a fresh run (one per character id, kept while the handlers live):
// the scripted game server installs one set (addLiudaoReplies); a test or a demo without a
// server answers the same commands with a set of its own.
//
//   "LiudaoStatus"        -> "GetLiudaoSummary": yesterday (24 stars, group 1 reached at level
//                            id 2, rank 7, 12 % to inherit) and today's run at level id 1, 2
//                            revives left
//   "ChooseBuff N"        -> "GetLiudaoStatus": the inherited buff given to buff type N (0-3),
//                            or, while an offer waits, the offer of tier N (0-2) bought with
//                            its stars; the play page follows
//   "AttackLiudao D"      -> "GetAttackLiudao": difficulty D (1-3) beaten with three stars, a
//                            first win, one revive used; none left answers nothing
//   "BuyLiudaoReviveTime" -> "Buy_LiudaoReviveTime": five revives more for 50 ingots (the
//                            purchase question's figures); short of ingots, nothing
//   "NextLiudaoLevel"     -> "GetLiudaoStatus": the next layer (three level ids on), its award
//                            (300 coins and 30 merit, into the purse; the stars of the layers
//                            paid for) and a buff offer;
//                            refused (nothing) before a difficulty of the layer is beaten
//   "GetLiudaoRanks"      -> "GetLiudaoRankList": twelve ranked players, the character at 7th
//
// A command with arguments out of range, or in the wrong state, is answered with nothing.
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

// The run's figures the replies start from.
constexpr int kLiudaoYesterdayStars = 24;
constexpr int kLiudaoYesterdayRank = 7;
constexpr int kLiudaoInheritedBuff = 12;
constexpr int kLiudaoFirstLevel = 1;
constexpr int kLiudaoRevives = 2;
constexpr int kLiudaoRankRows = 12;
constexpr int kLiudaoReviveGold = 50;
constexpr int kLiudaoRevivesBought = 5;
constexpr int kLiudaoLayerCoins = 300;
constexpr int kLiudaoLayerMerit = 30;
// A ranked player whose id needs more than 32 bits.
constexpr int64_t kLiudaoWideId = (int64_t{1} << 32) + 1;

// Every level-run command word with its handler, sharing one new run.
std::vector<std::pair<std::string, ReplyHandler>> liudaoReplyHandlers();

// Installs a set on `script`; false when a word was refused.
bool addLiudaoReplies(GameScript& script);

}  // namespace accountloop
