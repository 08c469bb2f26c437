/*
 * Parses numbers from text independently of the process locale. Floating-point reads go through
 * strtod_l with one cached locale, while integer reads use a loop that saturates, and the int form
 * narrows the 64-bit result.
 */
#include "engine/support/NumberParse.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace engine {

namespace {
locale_t cLocale() {
    // Created once and kept for the life of the process.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}
}  // namespace

double c_strtod(const char* text, char** end) {
    if (text == nullptr) {
        if (end != nullptr) *end = nullptr;
        return 0.0;
    }
    return strtod_l(text, end, cLocale());
}

double c_atof(const char* text) {
    return c_strtod(text, nullptr);
}

int64_t c_atol(const char* text) {
    if (text == nullptr) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Accumulated as a magnitude: the negative limit is one larger than the positive one.
    const uint64_t limit = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : static_cast<uint64_t>(INT64_MAX);
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        // Tested before the multiplication, so value * 10 + digit cannot pass the limit. With
        // value 922337203685477580 and no minus sign, digit 7 is accepted and digit 8 clamps.
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    if (!negative) return static_cast<int64_t>(value);
    // The magnitude 2^63 has no positive int64_t, so INT64_MIN is returned directly rather than by
    // negation.
    return value == static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(value);
}

int c_atoi(const char* text) {
    const int64_t value = c_atol(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace engine
