#pragma once
// The commands of the mail, friend and chat screens, built in one place so that every screen
// applies the same rules to what it puts on a command line:
//
//   - ids (a mail's, a sender's, a friend's, a speaker's) are decimal, else refused;
//   - a player's name comes from the server and is made without blanks: an empty name or one
//     holding a blank is refused (one log line), any other goes in as free text;
//   - free text (the mail's title and content, a chat line) has each blank turned into "|";
//     a control byte, DEL or invalid UTF-8 refuses the command;
//   - a command longer than its limit is refused whole, never cut.
//
// A refused command sends nothing; its send() logs the word and why, never the text.
//
//   social::SocialCommand line = social::addFriendByName(entry->name);
//   if (line.ok()) keeper.remember(host);
//   line.send();
#include <cstddef>
#include <string>

#include "Classes/ui/kit/Command.h"

namespace social {

// The longest command of each kind, in bytes.
constexpr size_t kSendMailLimit = 299;
constexpr size_t kAddFriendByNameLimit = 99;
constexpr size_t kDeleteFriendLimit = 99;
constexpr size_t kViewTeamLimit = 49;
// A chat line: what the chat alert's 76 UTF-16 units can hold in UTF-8.
constexpr size_t kSpeakTextLimit = 76 * 3;
// The two formatted mail commands carry a decimal id each; the limit is never reached.
constexpr size_t kIdCommandLimit = 99;

class SocialCommand {
public:
    SocialCommand(const char* word, screenkit::Command command, size_t limit, bool nameRefused = false);

    // Every part accepted, no blank in a name and the whole within its limit.
    bool ok() const;
    // The command line; meaningful only when ok().
    const std::string& text() const { return m_command.text(); }
    // The word, for log lines.
    const std::string& word() const { return m_word; }
    // Sends it sequenced and answers true; a refused command sends nothing, logs one line
    // ("command WORD not sent: ...", without the text) and answers false.
    bool send() const;

private:
    screenkit::Command m_command;
    std::string m_word;
    size_t m_nLimit;
    bool m_bNameRefused;
};

// A name from the server fit for a command: not empty, no blank.
bool isPlayerName(const std::string& name);

SocialCommand readMail();
SocialCommand getAttach(const std::string& mailId);
SocialCommand addFriend(const std::string& senderId);
SocialCommand sendMail(const std::string& receiver, const std::string& title, const std::string& content);
SocialCommand getFriends();
SocialCommand getMyFans();
SocialCommand addFriendByName(const std::string& name);
SocialCommand deleteFriend(const std::string& playerId);
SocialCommand viewTeam(const std::string& playerId);
SocialCommand speak(const std::string& text);

}  // namespace social
