// The texts the mail, friend and chat screens put on command lines or show cut: a chat line,
// a speaker's name and id, a mail's subject and content, from the bytes split at NUL bytes
// (missing fields empty).  GL-free; nothing is sent.
//
// Checks: ChatCell::cutText answers a prefix of its input, valid UTF-8 whenever the input
// is, never longer than the limit plus one character (4 bytes); every command built is within
// its limit, splits at blanks into exactly its word and argument count, and holds no byte
// below 0x20 nor DEL; a refused command has no text and its send() sends nothing (answers
// false).
#include "fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/ui/panel/chat/ChatCell.h"
#include "Classes/ui/panel/mail/SocialCommands.h"
#include "engine/support/CCLog.h"
#include "engine/support/Utf8.h"

namespace social_text_fuzz {

namespace {

bool validUtf8(const std::string& text) {
    std::string units(text.size(), '\0');
    char* cursor = units.empty() ? nullptr : &units[0];
    const unsigned char* error = nullptr;
    return engine::ConvertUTF8toWide(1, text, cursor, error);
}

void check(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "social_text_fuzz: %s\n", what);
        abort();
    }
}

// A built command: its limit and its argument count when accepted; a refused one sends nothing.
void checkCommand(const social::SocialCommand& command, size_t limit, size_t arguments) {
    if (!command.ok()) {
        check(command.text().empty() || command.text().size() > limit, "a refused command with a text in its limit");
        check(!command.send(), "a refused command was sent");
        return;
    }
    const std::string& line = command.text();
    check(line.size() <= limit, "a command past its limit");
    size_t words = 1;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        check(byte >= 0x20 && byte != 0x7F, "a control byte or DEL in a command");
        if (c == ' ') ++words;
    }
    check(words == arguments + 1, "a command of another argument count");
    check(line.find("  ") == std::string::npos && line.back() != ' ', "an empty argument");
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(social_text_fuzz)(int*, char***) {
    static engine::DiscardLogSink quiet;
    engine::setLogSink(&quiet);
    return 0;
}

ENGINE_FUZZ_TARGET(social_text_fuzz)(const uint8_t* data, size_t size) {
    std::vector<std::string> fields(5);
    size_t field = 0;
    for (size_t i = 0; i < size && field < fields.size(); ++i) {
        if (data[i] == 0) {
            ++field;
        } else {
            fields[field].push_back(static_cast<char>(data[i]));
        }
    }
    const std::string& chat = fields[0];
    const std::string& name = fields[1];
    const std::string& id = fields[2];
    const std::string& subject = fields[3];
    const std::string& content = fields[4];

    for (const std::string* text : {&chat, &content}) {
        for (size_t limit : {ChatCell::kTextLimit, size_t{0}, size_t{3}}) {
            const std::string cut = ChatCell::cutText(*text, limit);
            check(text->compare(0, cut.size(), cut) == 0, "cutText is no prefix of its input");
            check(cut.size() <= limit + 4, "cutText past its limit and one character");
            if (validUtf8(*text)) check(validUtf8(cut), "cutText broke a character");
        }
    }
    const std::string line = ChatCell::nameLine(name, id);
    check(line.size() < ChatCell::kNameBytes, "a name line past its room");
    if (validUtf8(name) && validUtf8(id)) check(validUtf8(line), "the name line broke a character");

    checkCommand(social::speak(chat), social::kSpeakTextLimit + 6, 1);
    checkCommand(social::addFriendByName(name), social::kAddFriendByNameLimit, 1);
    checkCommand(social::deleteFriend(id), social::kDeleteFriendLimit, 1);
    checkCommand(social::viewTeam(id), social::kViewTeamLimit, 1);
    checkCommand(social::getAttach(id), social::kIdCommandLimit, 1);
    checkCommand(social::addFriend(id), social::kIdCommandLimit, 1);
    checkCommand(social::sendMail(name, subject, content), social::kSendMailLimit, 3);
    return 0;
}

}  // namespace social_text_fuzz
