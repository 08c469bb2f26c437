#include "engine/support/FormatGuard.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/support/CCLog.h"

namespace engine {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal field at `p`; false when it exceeds kFormatFieldLimit.
bool readField(const char*& p) {
    unsigned value = 0;
    while (isDigit(*p)) {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > kFormatFieldLimit) return false;
        ++p;
    }
    return true;
}

// Parses one conversion after its "%" and returns its kind letter, or 0 when refused.
// `p` is left after the conversion character.
char parseConversion(const char*& p) {
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
    // Width.  Digits followed by "$" would be a positional argument.
    if (*p == '*') return 0;
    if (!readField(p)) return 0;
    if (*p == '$') return 0;
    if (*p == '.') {
        ++p;
        if (*p == '*') return 0;
        if (!readField(p)) return 0;
        if (*p == '$') return 0;
    }
    int longs = 0;
    while (*p == 'l' && longs < 3) {
        ++longs;
        ++p;
    }
    const char conversion = *p;
    if (conversion == '\0') return 0;
    ++p;
    switch (conversion) {
        case 'd':
        case 'i':
            return longs == 0 ? 'd' : longs == 2 ? 'l' : 0;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            return longs == 0 ? 'u' : 0;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return longs <= 1 ? 'f' : 0;  // "l" has no effect on these
        case 's':
            return longs == 0 ? 's' : 0;
        case 'c':
            return longs == 0 ? 'c' : 0;
        default:
            return 0;  // %n, %p, %m, %C, %S, length modifiers h j z t L q, ...
    }
}

// The first kQuoteLimit bytes of an outside text with control characters replaced by "?",
// so that quoting it keeps the log entry on one line.
constexpr size_t kQuoteLimit = 200;
std::string printable(const char* text) {
    std::string quoted(text, strnlen(text, kQuoteLimit));
    for (char& c : quoted) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return quoted;
}

}  // namespace

bool formatMatches(const char* fmt, const char* kinds) {
    if (fmt == nullptr) return false;
    if (kinds == nullptr) kinds = "";
    const char* p = fmt;
    const char* expected = kinds;
    while (*p != '\0') {
        if (*p != '%') {
            ++p;
            continue;
        }
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        const char kind = parseConversion(p);
        if (kind == 0 || *expected != kind) return false;
        ++expected;
    }
    return *expected == '\0';
}

std::string formatChecked(const char* untrustedFmt, const char* kinds, ...) {
    va_list args;
    va_start(args, kinds);
    std::string text = formatCheckedV(untrustedFmt, kinds, args);
    va_end(args);
    return text;
}

std::string formatCheckedV(const char* untrustedFmt, const char* kinds, va_list args) {
    if (!formatMatches(untrustedFmt, kinds)) {
        CCLog("format refused: \"%s\" does not match the argument kinds \"%s\"",
              untrustedFmt != nullptr ? printable(untrustedFmt).c_str() : "(null)",
              kinds != nullptr ? printable(kinds).c_str() : "");
        return untrustedFmt != nullptr ? std::string(untrustedFmt) : std::string();
    }
    // The one place a format that is not a literal reaches vsnprintf: formatMatches has just
    // checked its conversions against the argument kinds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    char stackBuffer[256];
    va_list second;
    va_copy(second, args);
    const int measured = vsnprintf(stackBuffer, sizeof stackBuffer, untrustedFmt, args);
    std::string text;
    if (measured < 0) {
        // vsnprintf fails only when the output would pass INT_MAX bytes: the text stays empty.
    } else if (static_cast<size_t>(measured) < sizeof stackBuffer) {
        text.assign(stackBuffer, static_cast<size_t>(measured));
    } else {
        const size_t length =
            static_cast<size_t>(measured) < kFormatCheckedLimit ? static_cast<size_t>(measured)
                                                                : kFormatCheckedLimit;
        std::unique_ptr<char[]> heap(new (std::nothrow) char[length + 1]);
        if (heap != nullptr) {
            vsnprintf(heap.get(), length + 1, untrustedFmt, second);
            text.assign(heap.get(), length);
        }
    }
    va_end(second);
#pragma GCC diagnostic pop
    return text;
}

}  // namespace engine
