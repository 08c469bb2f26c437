/*
 * The checked, out-of-line half of the cursor: recording a failure, testing bounds, reading
 * strings, and the slow forms of the integer and float reads that the inline ones in the header
 * fall back to. The slow forms handle what the fast ones decline, chiefly items close to the end
 * of the data and long integer codes. Each read notes where its item starts before moving, so that
 * a failure deep inside the item is reported at its first byte.
 */
#include "extensions/CCBReader/format/Cursor.h"

#include <cstring>

namespace ccbi {

const char* errorKindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::kNone: return "no error";
        case ErrorKind::kTooLarge: return "too large";
        case ErrorKind::kBadMagic: return "bad magic";
        case ErrorKind::kVersion: return "version";
        case ErrorKind::kBadInteger: return "bad integer";
        case ErrorKind::kCount: return "count";
        case ErrorKind::kTruncated: return "truncated";
        case ErrorKind::kStringIndex: return "string index";
        case ErrorKind::kDepth: return "depth";
        case ErrorKind::kNodeCount: return "node count";
        case ErrorKind::kPropertyType: return "property type";
        case ErrorKind::kBadText: return "bad text";
    }
    return "unknown";
}

void Cursor::fail(ErrorKind kind, size_t offset) {
    if (!ok()) return;
    error_.kind = kind;
    error_.offset = offset;
    pos_ = size_;  // nothing more can be read
}

bool Cursor::have(size_t n, size_t itemStart) {
    if (!ok()) return false;
    // Compared by subtraction because pos_ + n could wrap for a huge n; pos_ never passes size_,
    // so the difference cannot.
    if (n > size_ - pos_) {
        fail(ErrorKind::kTruncated, itemStart);
        return false;
    }
    return true;
}

// The bit-by-bit form of readGamma, for any code anywhere in the data.
uint64_t Cursor::readGammaSlow() {
    // Byte 0x14 gives the bits 0, 0, 1, 0, 1: two zeros, the marker, then 01, so v is 1 | 4 = 5,
    // which readUInt returns as 4.
    if (!ok()) return 0;
    const size_t start = pos_;
    size_t byte = pos_;
    int bit = 0;
    auto nextBit = [&](int& out) {
        if (byte >= size_) return false;
        out = (data_[byte] >> bit) & 1;
        if (++bit == 8) {
            bit = 0;
            ++byte;
        }
        return true;
    };
    int zeros = 0;
    int b = 0;
    for (;;) {
        if (!nextBit(b)) {
            fail(ErrorKind::kTruncated, start);
            return 0;
        }
        if (b == 1) break;
        if (++zeros > kMaxGammaZeros) {
            fail(ErrorKind::kBadInteger, start);
            return 0;
        }
    }
    uint64_t v = 0;
    for (int i = 0; i < zeros; ++i) {
        if (!nextBit(b)) {
            fail(ErrorKind::kTruncated, start);
            return 0;
        }
        v = (v << 1) | static_cast<uint64_t>(b);
    }
    v |= uint64_t{1} << zeros;
    // The code has 2 * zeros + 1 bits and the rest of its last byte is skipped: 5 bits take one
    // byte, 9 bits take two.
    pos_ = bit == 0 ? byte : byte + 1;
    return v;
}

float Cursor::readFloatSlow() {
    const size_t start = pos_;
    const uint8_t type = readByte();
    if (!ok()) return 0;
    switch (type) {
        case 0: return 0.0f;
        case 1: return 1.0f;
        case 2: return -1.0f;
        case 3: return 0.5f;
        case 4: {
            const int32_t v = readSInt();
            // readSInt reports the integer's own start, one byte too late for the float as a
            // whole.
            if (!ok() && error_.kind == ErrorKind::kTruncated) error_.offset = start;
            return static_cast<float>(v);
        }
        default: {
            if (!have(4, start)) return 0;
            const uint32_t bits = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
                                  static_cast<uint32_t>(data_[pos_ + 2]) << 16 |
                                  static_cast<uint32_t>(data_[pos_ + 3]) << 24;
            pos_ += 4;
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
    }
}

std::string_view Cursor::readUTF8() {
    const size_t start = pos_;
    if (!have(2, start)) return {};
    const size_t length = static_cast<size_t>(data_[pos_]) << 8 | data_[pos_ + 1];
    pos_ += 2;
    if (!have(length, start)) return {};
    const char* text = reinterpret_cast<const char*>(data_ + pos_);
    // Moves by the full length even when a NUL cuts the view short, or the next item would be read
    // from inside this string.
    pos_ += length;
    const void* nul = std::memchr(text, 0, length);
    return std::string_view(text, nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - text) : length);
}

}  // namespace ccbi
