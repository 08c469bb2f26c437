#pragma once
// The game server's side of the top-up screen and the gift-code panel: how it answers their
// commands.  The scripted game server installs them (addTopupReplies); a demo without a server
// can answer the same commands with the same handlers.
//
//   "UseActivationCode CODE" -> "UseActivationCode": result 0 with one award for the code
//                               "ABC123", result 3 (expired) for any other code or none
//   "TopUpGoodList"          -> "DataTopUpGoodList" with eight goods, the first two with the
//                               first-top-up bonus
//   "GetFirstTopUpAward"     -> "CharacterUpProperty" with the first award taken, then
//                               "DataGetFirstTopUpAward" granting the first row of the top-up
//                               gift table ("DRward.csv", the gift page's); once a player
//
// No top-up itself is answered: this test server takes no payment and credits nothing.  The
// handlers never log: the server's own log keeps command words and lengths only (a gift code
// is a body's text).
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

// The one gift code the test server accepts, and the item and count it grants.
inline constexpr const char* kGiftCode = "ABC123";
constexpr int64_t kGiftItem = 40013;
constexpr int kGiftCount = 5;
constexpr int kGoodsCount = 8;

// Every top-up and gift-code command word with its handler.
const std::vector<std::pair<std::string, ReplyHandler>>& topupReplyHandlers();

// Installs the handlers on `script`; false when a word was refused.
bool addTopupReplies(GameScript& script);

}  // namespace accountloop
