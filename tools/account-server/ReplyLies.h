#pragma once
// The lies of `account-server serve --lie KIND`: a game server that tells one lie in every
// reply after the login (GameScriptOptions::rewriteReply), to try the client against.  KIND:
//
//   "int32-min", "int32-max", "int64-min", "int64-max", "minus-one", "zero", "1e15"
//                  every whole number (int32 and int64 fields, at any depth) is that figure;
//                  an int32 field gets its low 32 bits, as the wire would carry it;
//   "nan", "inf", "minus-inf", "1e300"
//                  every floating-point figure is that;
//   "text-empty", "text-invalid", "text-cjk", "text-64k"
//                  every text is empty, invalid UTF-8 holding "%n%s" and a NUL, 1,000 CJK
//                  characters or 64 KiB long (messagelies::TextLie);
//   "mailbox-4mib" the mail box ("MailGetMail") holds as many mails as fit under the client's
//                  4 MiB body cap: its mails repeated in turn, or a made-up one repeated when
//                  the box is empty; every other reply is as made;
//   "lists-4mib"   every reply's first list of records grows the same way.
//
// Booleans, enums and the records' structure stay as made (tools/message-lies/MessageLies.h).
#include <functional>
#include <string>
#include <vector>

namespace accountloop {

using ReplyRewriter =
    std::function<std::string(const std::string& name, const std::string& type, const std::string& body)>;

// The kinds, in the order above.
const std::vector<std::string>& replyLieKinds();

// The rewriter that tells the lie KIND, for GameScriptOptions::rewriteReply; empty for a kind
// not listed.  It keeps no state: the connections' threads may call it at once.
ReplyRewriter replyLiar(const std::string& kind);

}  // namespace accountloop
