#pragma once
// The one builder of the text commands a screen sends to the game server: a word, then its
// arguments, each checked for what it is, joined by single blanks.
//
//   screenkit::Command("Equip").id(npc->id).id(equip->id).send();
//
// A command whose word or any argument is refused sends nothing: send() logs the word and the
// refused argument's position (never its value) and answers false.  Ids come from the model,
// which has them from the server, so a malformed one is refused rather than forwarded.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>

namespace screenkit {

class Command {
public:
    // Ids: an optional '-' and at least one decimal digit, at most this many bytes.
    static constexpr size_t kMaxIdBytes = 20;

    // `word` is the command's fixed name: one or more bytes above the blank, without DEL.
    explicit Command(const char* word);

    // A decimal id as the model keeps it.
    Command& id(const std::string& text);
    Command& id(const char* text);
    // A number, in decimal.
    Command& num(int64_t value);
    // "true" or "false".
    Command& flag(bool value);
    // A fixed word of the command, checked as the command's own word.
    Command& raw(const char* word);
    // Text the player typed: each blank becomes "|"; refused when empty, longer than
    // `maxBytes`, not valid UTF-8, or holding a control byte (below 0x20) or DEL.  Nothing is
    // cut.
    Command& freeText(const std::string& text, size_t maxBytes);

    // Whether every part was accepted.
    bool ok() const { return m_nRefused < 0; }
    // The position of the first refused part (0 the word, 1 the first argument), or -1.
    int refusedAt() const { return m_nRefused; }
    // The arguments added so far (refused ones included).
    int argumentCount() const { return m_nArguments; }
    // The command line; meaningful only when ok().
    const std::string& text() const { return m_text; }

    // Hands the line to the game manager (sequenced unless asked otherwise) and answers true;
    // a refused command sends nothing, logs "command <word> not sent: argument <n> refused"
    // and answers false.
    bool send(bool unsequenced = false) const;

private:
    void append(const std::string& argument, bool accepted);

    std::string m_word;
    std::string m_text;
    int m_nArguments = 0;
    int m_nRefused = -1;
};

}  // namespace screenkit
