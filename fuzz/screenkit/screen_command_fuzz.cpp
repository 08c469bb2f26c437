// The screen kit's command builder: the bytes give a command word (usually a fixed one) and up
// to 16 arguments of every kind (ids as texts, numbers, flags, fixed words, player text with
// its byte limit), each from arbitrary bytes.  Checks: no sanitizer report; an accepted command
// is the word and exactly the built argument count, separated by single blanks, with no byte
// below 0x20, each argument what its kind makes of the input (an id unchanged, player text with
// its blanks as "|"); a command is refused exactly when one of its parts is unacceptable, at
// the first such part; a refused command sends nothing and writes one "not sent" line, an
// accepted one is handed to the game manager once.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Command.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCObject.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "fuzz/FuzzApp.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace screen_command_fuzz {

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "screen_command_fuzz: %s: \"%s\"\n", what, detail.c_str());
    std::abort();
}

// Counts the lines that report a command not sent.
class RefusalLines : public engine::LogSink {
public:
    void write(const char* line, size_t length) override {
        if (std::string(line, length).find(" not sent: argument ") != std::string::npos) ++count;
    }
    int count = 0;
};

// Counts what the game manager would have sent: in guide mode it posts instead.
class SendCounter : public engine::CCObject {
public:
    void onSend(engine::CCObject*) { ++count; }
    int count = 0;
};

RefusalLines g_lines;
SendCounter* g_sends = nullptr;

std::string text(fuzzsupport::ByteStream& in) {
    const size_t length = in.byte() % 48;
    std::string out;
    for (size_t i = 0; i < length && in.more(); ++i) out.push_back(static_cast<char>(in.byte()));
    return out;
}

bool isWordOracle(const std::string& word) {
    if (word.empty()) return false;
    for (unsigned char c : word) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool isIdOracle(const std::string& id) {
    if (id.empty() || id.size() > 20) return false;
    size_t i = id[0] == '-' ? 1 : 0;
    if (i == id.size()) return false;
    for (; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return false;
    }
    return true;
}

// Strict UTF-8, written apart from the engine's converter: no overlong form, no surrogate,
// nothing above U+10FFFF, no cut sequence.
bool isUtf8Oracle(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(screen_command_fuzz)(int*, char***) {
    engine::setLogSink(&g_lines);
    engine::CCPoolManager::sharedPoolManager()->push();
    g_sends = new SendCounter();
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        g_sends, callfuncO_selector(SendCounter::onSend), "DataNewPlayerGuide", nullptr);
    GameInfo::getInstance()->setGuideMode(true);
    return 0;
}

ENGINE_FUZZ_TARGET(screen_command_fuzz)(const uint8_t* data, size_t size) {
    fuzzsupport::ByteStream in(data, size);
    const uint8_t head = in.byte();
    // Mostly a fixed word, sometimes any bytes (a word from a literal can still be wrong).
    const std::string bytes = head % 8 == 0 ? text(in) : "KitFuzz";
    // The builder takes the word as a C string: it ends at its first NUL byte.
    const std::string word(bytes.c_str());
    screenkit::Command command(word.c_str());
    // What each part should become, and the first part that must be refused (-1 none).
    std::vector<std::string> expected;
    int firstRefused = isWordOracle(word) ? -1 : 0;
    const int arguments = in.byte() % 17;
    for (int position = 1; position <= arguments; ++position) {
        std::string argument;
        bool accepted = true;
        switch (in.byte() % 6) {
            case 0: {
                argument = text(in);
                command.id(argument);
                accepted = isIdOracle(argument);
                break;
            }
            case 1: {
                argument = text(in);
                command.id(argument.c_str());
                // A C string ends at its first NUL byte.
                argument = std::string(argument.c_str());
                accepted = isIdOracle(argument);
                break;
            }
            case 2: {
                uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits = (bits << 8) | in.byte();
                const auto value = static_cast<int64_t>(bits);
                command.num(value);
                argument = std::to_string(value);
                break;
            }
            case 3: {
                const bool value = (in.byte() & 1) != 0;
                command.flag(value);
                argument = value ? "true" : "false";
                break;
            }
            case 4: {
                argument = text(in);
                command.raw(argument.c_str());
                argument = std::string(argument.c_str());
                accepted = isWordOracle(argument);
                break;
            }
            default: {
                const size_t limit = in.byte() % 64;
                const std::string typed = text(in);
                command.freeText(typed, limit);
                accepted = !typed.empty() && typed.size() <= limit && isUtf8Oracle(typed);
                for (char c : typed) {
                    const auto byte = static_cast<unsigned char>(c);
                    if (byte < 0x20 || byte == 0x7F) accepted = false;
                    argument.push_back(c == ' ' ? '|' : c);
                }
                break;
            }
        }
        if (!accepted && firstRefused < 0) firstRefused = position;
        expected.push_back(argument);
    }

    if (command.argumentCount() != arguments) fail("argument count", std::to_string(command.argumentCount()));
    if (command.ok() != (firstRefused < 0)) fail(command.ok() ? "accepted a bad part" : "refused a good command", word);
    if (command.refusedAt() != firstRefused) fail("refused at another part", std::to_string(command.refusedAt()));

    const int sendsBefore = g_sends->count;
    const int linesBefore = g_lines.count;
    const bool sent = command.send(true);
    if (sent != command.ok()) fail("send answered otherwise", word);
    if (!command.ok()) {
        if (g_sends->count != sendsBefore) fail("a refused command was sent", word);
        if (g_lines.count != linesBefore + 1) fail("a refusal without its one line", word);
        return 0;
    }
    if (g_sends->count != sendsBefore + 1) fail("an accepted command was not sent once", command.text());

    // The line: the word and exactly the built arguments, single blanks, no control byte.
    const std::string& line = command.text();
    std::string rebuilt = word;
    for (const std::string& argument : expected) rebuilt += " " + argument;
    if (line != rebuilt) fail("the line differs from its parts", line);
    size_t blanks = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x20) fail("a control byte", line);
        if (byte == ' ') {
            ++blanks;
            if (i == 0 || i + 1 == line.size() || line[i + 1] == ' ') fail("not single blanks", line);
        }
    }
    if (blanks != expected.size()) fail("blanks other than the argument count", line);
    return 0;
}

}  // namespace screen_command_fuzz
