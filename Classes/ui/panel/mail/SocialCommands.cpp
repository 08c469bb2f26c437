/*
 * Builds the social commands and decides whether each may go out. A builder fills a
 * screenkit::Command and wraps it with its word, its byte limit and, where it carries a player's
 * name, a refusal flag. ok() and send() test the same conditions, so a caller may check first or
 * just send and let the refusal be logged.
 */
#include "Classes/ui/panel/mail/SocialCommands.h"

#include <utility>

#include "engine/support/CCLog.h"

namespace social {

namespace {

// A name from the server as one argument: refused (with the word logged) when it is empty or
// holds a blank, which no character name does; otherwise checked as free text, which turns
// nothing (it has no blank) and refuses control bytes and broken UTF-8.
screenkit::Command& withPlayerName(screenkit::Command& command, const std::string& name, size_t limit, bool* refused) {
    // *refused is only ever set, never cleared, so the caller must start it at false. The empty
    // argument stands in for the bad name; the flag alone is enough to stop the command.
    if (!isPlayerName(name)) {
        *refused = true;
        return command.freeText(std::string(), limit);
    }
    return command.freeText(name, limit);
}

}  // namespace

SocialCommand::SocialCommand(const char* word, screenkit::Command command, size_t limit, bool nameRefused)
    : m_command(std::move(command)), m_word(word), m_nLimit(limit), m_bNameRefused(nameRefused) {}

bool SocialCommand::ok() const {
    // The limit is inclusive: with 299, a line of 299 bytes passes and one of 300 is refused.
    return !m_bNameRefused && m_command.ok() && m_command.text().size() <= m_nLimit;
}

bool SocialCommand::send() const {
    if (m_bNameRefused) {
        CCLog("command %s not sent: the player's name is empty or holds a blank", m_word.c_str());
        return false;
    }
    // The length counts only when the parts were accepted, since the text means nothing otherwise.
    // A command with a refused part falls through to m_command.send(), which turns it down itself.
    if (m_command.ok() && m_command.text().size() > m_nLimit) {
        CCLog("command %s not sent: %zu bytes, more than its %zu", m_word.c_str(), m_command.text().size(), m_nLimit);
        return false;
    }
    return m_command.send();
}

bool isPlayerName(const std::string& name) {
    return !name.empty() && name.find(' ') == std::string::npos;
}

SocialCommand readMail() {
    return SocialCommand("ReadMail", screenkit::Command("ReadMail"), kIdCommandLimit);
}

SocialCommand getAttach(const std::string& mailId) {
    return SocialCommand("GetAttach", screenkit::Command("GetAttach").id(mailId), kIdCommandLimit);
}

SocialCommand addFriend(const std::string& senderId) {
    return SocialCommand("AddFriend", screenkit::Command("AddFriend").id(senderId), kIdCommandLimit);
}

SocialCommand sendMail(const std::string& receiver, const std::string& title, const std::string& content) {
    screenkit::Command command("SendMail");
    bool refused = false;
    withPlayerName(command, receiver, kSendMailLimit, &refused);
    // The limit given to each part does not bound their sum; ok() checks the whole line.
    // "SendMail" and three separating blanks take 11 bytes, leaving 288 for name, title and
    // content together.
    command.freeText(title, kSendMailLimit).freeText(content, kSendMailLimit);
    return SocialCommand("SendMail", std::move(command), kSendMailLimit, refused);
}

SocialCommand getFriends() {
    return SocialCommand("GetFriends", screenkit::Command("GetFriends"), kIdCommandLimit);
}

SocialCommand getMyFans() {
    return SocialCommand("GetMyFans", screenkit::Command("GetMyFans"), kIdCommandLimit);
}

SocialCommand addFriendByName(const std::string& name) {
    screenkit::Command command("AddFriendByName");
    bool refused = false;
    withPlayerName(command, name, kAddFriendByNameLimit, &refused);
    return SocialCommand("AddFriendByName", std::move(command), kAddFriendByNameLimit, refused);
}

SocialCommand deleteFriend(const std::string& playerId) {
    return SocialCommand("DeleteFriend", screenkit::Command("DeleteFriend").id(playerId), kDeleteFriendLimit);
}

SocialCommand viewTeam(const std::string& playerId) {
    return SocialCommand("ViewTeam", screenkit::Command("ViewTeam").id(playerId), kViewTeamLimit);
}

SocialCommand speak(const std::string& text) {
    // The 6 covers "Speak" and its blank, so a full text of 228 bytes makes a line of 234 and
    // still passes.
    return SocialCommand("Speak", screenkit::Command("Speak").freeText(text, kSpeakTextLimit), kSpeakTextLimit + 6);
}

}  // namespace social
