/*
 * Builds protocol bodies from hex text or from field numbers and values. The field helpers put a
 * key from key() in front of the value, and key, length and value all go through varint().
 */
#include "tests/main/protocol/support/Wire.h"

#include <cctype>
#include <cstdlib>

namespace q7prototest {

std::string H(const char* hexText) {
    std::string out;
    std::string digits;
    for (const char* p = hexText; *p != '\0'; ++p) {
        if (isxdigit(static_cast<unsigned char>(*p))) digits.push_back(*p);
        // Digits pair up across blanks; a single digit left at the end is dropped.
        if (digits.size() == 2) {
            out.push_back(static_cast<char>(strtol(digits.c_str(), nullptr, 16)));
            digits.clear();
        }
    }
    return out;
}

std::string varint(uint64_t value) {
    std::string out;
    // The loop runs at least once, so 0 gives one byte. 300 gives AC 02.
    do {
        uint8_t b = value & 0x7F;
        value >>= 7;
        if (value != 0) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (value != 0);
    return out;
}

std::string key(int number, int wire) {
    return varint((static_cast<uint64_t>(number) << 3) | static_cast<uint64_t>(wire));
}

std::string lengthField(int number, const std::string& body) {
    return key(number, 2) + varint(body.size()) + body;
}

std::string varintField(int number, uint64_t value) {
    return key(number, 0) + varint(value);
}

}  // namespace q7prototest
