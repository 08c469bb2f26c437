/*
 * Builds a command line part by part and sends it only when every part passed its check. Each
 * adder judges its own argument and hands the verdict to append, which records the first refusal
 * in m_nRefused; from then on no text is added and send answers false.
 */
#include "Classes/ui/kit/Command.h"

#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/GameManager.h"
#include "engine/support/CCLog.h"
#include "engine/support/Utf8.h"

namespace screenkit {

namespace {

// One word of the command: not empty, every byte above the blank and not DEL.
bool isCommandWord(const char* text) {
    if (text == nullptr || *text == '\0') return false;
    for (const char* c = text; *c != '\0'; ++c) {
        // Read as unsigned, so bytes from 0x80 up pass instead of counting as negative.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool isCommandId(const std::string& text) {
    if (text.empty() || text.size() > Command::kMaxIdBytes) return false;
    const size_t first = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digit and is refused, while "-15" passes.
    if (first == text.size()) return false;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

bool isCommandUtf8(const std::string& text) {
    std::string units(text.size(), '\0');
    char* cursor = units.empty() ? nullptr : &units[0];
    const unsigned char* error = nullptr;
    // The converted text is thrown away; only the verdict on validity is used.
    return engine::ConvertUTF8toWide(1, text, cursor, error);
}

}  // namespace

Command::Command(const char* word) {
    if (isCommandWord(word)) {
        m_word = word;
        m_text = word;
    } else {
        m_word = "(refused word)";
        // Position 0 stands for the word, since arguments count from 1.
        m_nRefused = 0;
    }
}

void Command::append(const std::string& argument, bool accepted) {
    // Counted before any check, so a bad second argument is reported as 2 and later ones still
    // count.
    ++m_nArguments;
    if (!ok()) return;
    if (!accepted) {
        m_nRefused = m_nArguments;
        // Leaves no half-built line for text() to return.
        m_text.clear();
        return;
    }
    m_text += ' ';
    m_text += argument;
}

Command& Command::id(const std::string& text) {
    append(text, isCommandId(text));
    return *this;
}

Command& Command::id(const char* text) {
    if (text == nullptr) {
        append(std::string(), false);
        return *this;
    }
    return id(std::string(text));
}

Command& Command::num(int64_t value) {
    append(controllers::decimal(value), true);
    return *this;
}

Command& Command::flag(bool value) {
    append(value ? "true" : "false", true);
    return *this;
}

Command& Command::raw(const char* word) {
    const bool accepted = isCommandWord(word);
    append(accepted ? std::string(word) : std::string(), accepted);
    return *this;
}

Command& Command::freeText(const std::string& text, size_t maxBytes) {
    // The limit counts bytes, so a three-byte character uses up three.
    bool accepted = !text.empty() && text.size() <= maxBytes && isCommandUtf8(text);
    std::string mapped;
    if (accepted) {
        mapped.reserve(text.size());
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                accepted = false;
                break;
            }
            // Blanks separate arguments, so "hi all" goes out as the single argument "hi|all".
            mapped.push_back(c == ' ' ? '|' : c);
        }
    }
    append(mapped, accepted);
    return *this;
}

bool Command::send(bool unsequenced) const {
    if (!ok()) {
        CCLog("command %s not sent: argument %d refused", m_word.c_str(), m_nRefused);
        return false;
    }
    GameManager::getInstance()->sendCommand(m_text.c_str(), unsequenced);
    return true;
}

}  // namespace screenkit
