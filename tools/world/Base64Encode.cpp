/*
 * Cuts each group of three bytes, joined into a 24-bit value, into four 6-bit indexes, then pads a
 * remainder of one or two bytes.
 */
#include "tools/world/Base64Encode.h"

namespace worldwriters {

std::string base64Encode(const std::vector<unsigned char>& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned value = static_cast<unsigned>(bytes[i]) << 16 | static_cast<unsigned>(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kAlphabet[(value >> 18) & 63];
        out += kAlphabet[(value >> 12) & 63];
        out += kAlphabet[(value >> 6) & 63];
        out += kAlphabet[value & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Absent low bytes count as zero: the single byte 0x4D gives indexes 19 and 16, hence
        // "TQ==", while two bytes yield three characters and one '='.
        unsigned value = static_cast<unsigned>(bytes[i]) << 16;
        if (rest == 2) value |= static_cast<unsigned>(bytes[i + 1]) << 8;
        out += kAlphabet[(value >> 18) & 63];
        out += kAlphabet[(value >> 12) & 63];
        out += rest == 2 ? kAlphabet[(value >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace worldwriters
