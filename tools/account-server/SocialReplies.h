#pragma once
// The game server's side of the mail, friend and chat screens, over the character's mail box,
// friend list and chat lines (GameCharacter): what it sends after the login snapshot (the
// mail box as "MailGetMail", then each chat line as a "Speak") and how it answers the social
// commands.  The scripted game server installs them (addSocialReplies); the scene demo
// answers the same commands with the same handlers, without a server.
//
//   "ReadMail"               -> "ReadMaikl" (mails without attachment count as read)
//   "GetAttach ID"           -> "DataGetAttach" with the attachment's awards (kAttachment),
//                               granted; the attachment is gone
//   "AddFriend ID"           -> "AddFriendsToClient" naming the mail's sender, now followed
//   "SendMail TO TITLE TEXT" -> "SendMail" with success
//   "GetFriends"             -> "GetFriendsToClient" with the followed players
//   "GetMyFans"              -> "DataGetFans" with the fans
//   "DeleteFriend ID"        -> "DataDeleteFriend"; the player is no longer followed
//   "Speak TEXT"             -> a "Speak" of the character on channel 1, "|" read as a blank
//
// A command whose arguments are not what its word takes is answered with nothing.  The
// handlers never log: the server's own log keeps command words and lengths only.
#include <string>
#include <utility>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

// What a mail's attachment holds, as the tables write awards (PlayerState.h): two pills and
// 500 coins.
constexpr char kAttachment[] = "7:40013:2|101:500:1";
constexpr int kAttachmentCoins = 500;

// The frames after the login snapshot: the mail box, then the chat lines in order.
std::vector<GameReply> socialLoginFrames(const GameCharacter& character);

// Every social command word with its handler.
const std::vector<std::pair<std::string, ReplyHandler>>& socialReplyHandlers();

// Installs the login frames and the handlers on `script`; false when a word was refused.
bool addSocialReplies(GameScript& script);

}  // namespace accountloop
