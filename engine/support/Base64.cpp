/*
 * Decodes Base64 in a single pass: a table built at compile time maps each byte to its digit, and
 * every four digits become three bytes. The buffer is sized from the input length beforehand, so
 * the loop needs no bounds checks.
 */
#include "engine/support/Base64.h"

#include <limits>
#include <new>

namespace engine {

namespace {

// Digits run from 0 to 63, so this value cannot be mistaken for one.
constexpr unsigned char kNotDigit = 0xFF;

struct DigitTable {
    unsigned char value[256];
    constexpr DigitTable() : value() {
        for (unsigned char& v : value) v = kNotDigit;
        const char alphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (unsigned i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] =
            static_cast<unsigned char>(i);
    }
};

constexpr DigitTable kDigits;

}  // namespace

// For 10 input bytes this gives 6 + 1 + 1 = 8. The extra byte keeps the allocation non-empty for
// empty input.
uint64_t base64DecodedCapacity(uint64_t inputLength) {
    // floor(3n/4) = 3*floor(n/4) + floor(3*(n%4)/4), which cannot overflow.
    return 3 * (inputLength / 4) + (3 * (inputLength % 4)) / 4 + 1;
}

size_t base64Decode(const unsigned char* input, size_t inputLength, unsigned char** out) {
    if (out == nullptr) return 0;
    *out = nullptr;
    if (input == nullptr && inputLength > 0) return 0;

    const uint64_t capacity = base64DecodedCapacity(inputLength);
    if (capacity > std::numeric_limits<size_t>::max()) return 0;
    unsigned char* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(capacity)];
    if (buffer == nullptr) return 0;

    size_t written = 0;
    uint32_t accumulator = 0;
    unsigned pending = 0;
    bool stoppedAtPad = false;
    for (size_t i = 0; i < inputLength; ++i) {
        const unsigned char c = input[i];
        if (c == '=') {
            stoppedAtPad = true;
            break;
        }
        const unsigned char digit = kDigits.value[c];
        if (digit == kNotDigit) continue;
        // Four digits fill 24 bits, so the accumulator cannot overflow before it is reset.
        accumulator = (accumulator << 6) | digit;
        if (++pending == 4) {
            buffer[written++] = static_cast<unsigned char>(accumulator >> 16);
            buffer[written++] = static_cast<unsigned char>(accumulator >> 8);
            buffer[written++] = static_cast<unsigned char>(accumulator);
            accumulator = 0;
            pending = 0;
        }
    }

    if (stoppedAtPad) {
        // One digit carries only 6 bits, less than a byte. *out is still null here.
        if (pending == 1) {
            delete[] buffer;
            return 0;
        }
        if (pending == 2) {
            // Two digits hold 12 bits, of which the low 4 are padding: "TQ==" gives 19 * 64 + 16 =
            // 1232, and 1232 >> 4 is 77, "M".
            buffer[written++] = static_cast<unsigned char>(accumulator >> 4);
        } else if (pending == 3) {
            // Three digits hold 18 bits: two bytes and 2 padding bits.
            buffer[written++] = static_cast<unsigned char>(accumulator >> 10);
            buffer[written++] = static_cast<unsigned char>(accumulator >> 2);
        }
    }
    // Without "=", 1 to 3 pending digits are dropped.
    *out = buffer;
    return written;
}

}  // namespace engine
