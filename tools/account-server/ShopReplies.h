#pragma once
// The game server's side of the shop, recruiting and bag screens, over the character's purse,
// items and draws (GameCharacter): what it sends after the login snapshot (the recruiting
// state as "DataGetRecruitInfo") and how it answers the shop's commands.  The scripted game
// server installs them (addShopReplies); the scene demo answers the same commands with the same
// handlers, without a server.
//
//   "BoughtVipGifts"           -> "DataBoughtVipGifts", none bought
//   "GetSaleList"              -> "DataSaleList", no sale running
//   "RecruitNpc TIER FREE"     -> "DataRecruitNpc" with one companion (a free low draw used, or
//                                 the tier's ingots paid) and "GetNpc": the companion joins
//                                 the reserve
//   "RecruitNpcInBatch 2"      -> "DataShilianchou" with ten companions (each a "GetNpc") and
//                                 soul stones of the first three, for 2,700 ingots
//   "Buy ID N"                 -> "ItemBuy": N times the item table's price taken (its ingot
//                                 price when it has one, else its coins, as the client shows
//                                 it), N added to the character's stack
//   "UseItem ID", "UseItemInBatch ID N"
//                              -> "ItemUse": the stack lowered by N, its keys as its row says
//                                 (the key's ingot price for each missing one), and what the
//                                 row holds granted: every entry of "awardToString" a piece, or
//                                 for a chest one entry of "awardShowString" a piece in turn
//
// The draws pick the companion table's rows in turn.  The script follows every answer with the
// updates of what changed (PlayerState.h).  A command whose id or count is not decimal, a stack
// the character does not hold, an item the server sells not, or a purse too small is answered
// with nothing.  The handlers never log: the server's own log keeps command words and lengths
// only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

// What the server sells and opens, read from the item table: its prices (coins, else gold when
// the row has a gold price) and the key an item needs to open with the gold a missing key
// costs.
struct ShopRow {
    int64_t templateId = 0;
    int coins = 0;
    int gold = 0;
    int64_t keyTemplate = 0;  // 0: opens without a key
    int keyGold = 0;
    bool giftPack = false;
};
const std::vector<ShopRow>& shopRows();

// The draws' countdowns the server starts from (seconds), and the day's free low draws.
constexpr int kMiddleDrawCountdown = 3725;
constexpr int kHighDrawCountdown = 7200;
constexpr int kFreeLowDraws = 5;
// Gold of a paid draw by tier (low, middle, high), and of each draw of the ten no free draw
// covers.
constexpr int kDrawGold[3] = {50, 100, 300};
constexpr int kTenDrawUnitGold = 270;
// The companion a draw gives when the companion table cannot be read.
constexpr int64_t kDrawnCompanion = 10002;

// The frames after the login snapshot: the recruiting state.
std::vector<GameReply> shopLoginFrames(const GameCharacter& character);

// Every shop command word with its handler.
const std::vector<std::pair<std::string, ReplyHandler>>& shopReplyHandlers();

// Installs the login frames and the handlers on `script`; false when a word was refused.
bool addShopReplies(GameScript& script);

}  // namespace accountloop
