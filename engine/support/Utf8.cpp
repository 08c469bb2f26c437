/*
 * Converts strict UTF-8 to wider units and offers helpers for zero-terminated or vector-held
 * UTF-16. Decoding handles one sequence at a time, and the converter re-encodes each code point at
 * the requested width, stopping at the first illegal one. The allocating wrapper sizes its buffer
 * for the worst case, runs the converter at width 2 and frees the buffer on failure.
 */
#include "engine/support/Utf8.h"

#include <cstring>
#include <new>

namespace engine {

namespace {

// Decodes one strict UTF-8 sequence starting at `p` (with `end` the end of the input).
// Returns the number of bytes consumed and stores the code point, or 0 when the sequence is
// illegal or truncated.
size_t decodeSequence(const unsigned char* p, const unsigned char* end, char32_t& value) {
    const unsigned char first = p[0];
    if (first < 0x80) {
        value = first;
        return 1;
    }
    size_t length;
    char32_t v;
    if (first < 0xC2) {  // a lone continuation byte or an overlong two-byte form
        return 0;
    } else if (first < 0xE0) {
        length = 2;
        v = first & 0x1F;
    } else if (first < 0xF0) {
        length = 3;
        v = first & 0x0F;
    } else if (first <= 0xF4) {
        length = 4;
        v = first & 0x07;
    } else {
        return 0;
    }
    // Must precede the read of p[1], which may lie past the end of the input.
    if (static_cast<size_t>(end - p) < length) return 0;  // truncated

    const unsigned char second = p[1];
    if (second < 0x80 || second > 0xBF) return 0;
    // Second-byte limits that rule out overlong forms, surrogates and values past U+10FFFF.
    if ((first == 0xE0 && second < 0xA0) || (first == 0xED && second >= 0xA0) ||
        (first == 0xF0 && second < 0x90) || (first == 0xF4 && second >= 0x90)) {
        return 0;
    }
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    v = (v << 6) | (second & 0x3F);
    for (size_t i = 2; i < length; ++i) {
        const unsigned char c = p[i];
        if (c < 0x80 || c > 0xBF) return 0;
        v = (v << 6) | (c & 0x3F);
    }
    if ((v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) return 0;
    value = v;
    return length;
}

template <typename Unit>
void put(char*& cursor, Unit unit) {
    // Copying bytes lets a unit be written at any address, since a char cursor promises no
    // alignment.
    memcpy(cursor, &unit, sizeof unit);
    cursor += sizeof unit;
}

}  // namespace

bool ConvertUTF8toWide(unsigned unitWidth, const std::string& source, char*& cursor,
                       const unsigned char*& errorPosition) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(source.data());
    const unsigned char* const end = p + source.size();
    if (unitWidth != 1 && unitWidth != 2 && unitWidth != 4) {
        errorPosition = p;
        return false;
    }
    // Works on a copy, so the caller's cursor stays where it was when the conversion fails.
    char* out = cursor;
    while (p < end) {
        char32_t v = 0;
        const size_t length = decodeSequence(p, end, v);
        if (length == 0) {
            errorPosition = p;
            return false;
        }
        if (unitWidth == 1) {
            // The decoded value is not needed here; decoding served to validate the bytes being
            // copied.
            memcpy(out, p, length);
            out += length;
        } else if (unitWidth == 2) {
            if (v > 0xFFFF) {
                // Leaves 20 bits, split ten and ten: U+1F600 gives 0xF600, hence the units 0xD83D
                // and 0xDE00.
                v -= 0x10000;
                put(out, static_cast<char16_t>(0xD800 + (v >> 10)));
                put(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            } else {
                put(out, static_cast<char16_t>(v));
            }
        } else {
            put(out, v);
        }
        p += length;
    }
    cursor = out;
    return true;
}

Utf16Unit* utf8ToUtf16(const char* text, int* outLength) {
    if (text == nullptr) return nullptr;
    const size_t bytes = strlen(text);
    // Every UTF-8 byte yields at most one unit (a surrogate pair takes four bytes).
    Utf16Unit* buffer = new (std::nothrow) Utf16Unit[bytes + 1]();
    // The buffer was value-initialised, so the unit after the converted text is already the
    // terminating 0.
    if (buffer == nullptr) return nullptr;
    if (bytes == 0) {
        if (outLength != nullptr) *outLength = 0;
        return buffer;
    }
    char* cursor = reinterpret_cast<char*>(buffer);
    const unsigned char* errorPosition = nullptr;
    if (!ConvertUTF8toWide(2, std::string(text, bytes), cursor, errorPosition)) {
        delete[] buffer;
        return nullptr;
    }
    // Counting up to the first 0 gives the full length, because strlen kept zero bytes out of the
    // input.
    if (outLength != nullptr) *outLength = utf16Length(buffer);
    return buffer;
}

int utf16Length(const Utf16Unit* text) {
    if (text == nullptr) return 0;
    int n = 0;
    while (text[n] != 0) ++n;
    return n;
}

std::vector<Utf16Unit> utf16ToVector(const Utf16Unit* text) {
    // For null the length is 0, so both iterators are null and the range is empty.
    return std::vector<Utf16Unit>(text, text + utf16Length(text));
}

int utf16FindLastNotChar(const std::vector<Utf16Unit>& text, Utf16Unit unit) {
    // The index runs one ahead of the element, so the unsigned counter stops at 0 without
    // wrapping.
    for (size_t i = text.size(); i > 0; --i) {
        if (text[i - 1] != unit) return static_cast<int>(i - 1);
    }
    return -1;
}

bool isUnicodeSpace(Utf16Unit unit) {
    return (unit >= 9 && unit <= 13) || unit == 32 || unit == 133 || unit == 160 ||
           unit == 5760 || (unit >= 8192 && unit <= 8202) || unit == 8232 || unit == 8233 ||
           unit == 8239 || unit == 8287 || unit == 12288;
}

void utf16TrimTrailingSpaces(std::vector<Utf16Unit>& text) {
    size_t keep = text.size();
    while (keep > 0 && isUnicodeSpace(text[keep - 1])) --keep;
    text.resize(keep);
}

}  // namespace engine
