#pragma once
// The game server's side of the shop, recruiting and bag screens, over the character's purse,
// items and draws (GameCharacter): what it sends after the login snapshot (the recruiting
// state as "DataGetRecruitInfo") and how it answers the shop's commands.  The scripted game
// server installs them (addShopReplies); the scene demo answers the same commands with the same
// handlers, without a server.
//
//   "BoughtVipGifts"           -> "DataBoughtVipGifts", none bought
//   "GetSaleList"              -> "DataSaleList", no sale running
//   "RecruitNpc TIER FREE"     -> "DataRecruitNpc" with one companion (a free low draw used)
//   "RecruitNpcInBatch 2"      -> "DataShilianchou" with ten companions and three awards
//   "Buy ID N"                 -> "ItemBuy" and "CharacterUpProperty" with the purse the price
//                                 left (N added to the character's items)
//   "UseItem ID", "UseItemInBatch ID N"
//                              -> "ItemUse": the stack lowered by N, its keys as its row says,
//                                 and two awards
//
// A command whose id or count is not decimal, a stack the character does not hold, an item the
// server sells not, or a purse too small is answered with nothing.  The handlers never log: the
// server's own log keeps command words and lengths only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

// What the server sells and opens: the sample item table's prices (coins, else gold when the
// row has a gold price) and the key an item needs to open with the gold a missing key costs.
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
// Gold of one high draw, and of each draw of the ten no free draw covers.
constexpr int kTenDrawUnitGold = 270;
// The companions the draws give, in turn, and the awards an opened item gives.
constexpr int64_t kDrawnCompanion = 10002;
constexpr int kOpenedCoins = 2000;
constexpr int64_t kOpenedItem = 40013;

// The frames after the login snapshot: the recruiting state.
std::vector<GameReply> shopLoginFrames(const GameCharacter& character);

// Every shop command word with its handler.
const std::vector<std::pair<std::string, ReplyHandler>>& shopReplyHandlers();

// Installs the login frames and the handlers on `script`; false when a word was refused.
bool addShopReplies(GameScript& script);

}  // namespace accountloop
