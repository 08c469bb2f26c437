#pragma once
// The bounded cursor over a scene-file stream: the one implementation of the stream coding
// (Elias-gamma integers, typed floats, big-endian UTF-8 lengths).  It never reads past its
// data; after its first failure every later read fails too and returns 0 or empty, and the
// failure keeps its kind and the offset of the item that failed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ccbi {

enum class ErrorKind {
    kNone,
    kTooLarge,      // "too large": the file is above the size limit
    kBadMagic,      // "bad magic"
    kVersion,       // "version": above the newest version
    kBadInteger,    // "bad integer": more than 32 leading zero bits
    kCount,         // "count": a count above the bytes left
    kTruncated,     // "truncated": an item runs past the end of the data
    kStringIndex,   // "string index": an index outside the string cache
    kDepth,         // "depth": node records nested too deep
    kNodeCount,     // "node count": too many node records
    kPropertyType,  // "property type": a property-list type above 27
    kBadText,       // "bad text": a string that is not UTF-8 (the dumper only)
};

// The words used for a kind in messages ("truncated", "bad magic", ...).
const char* errorKindName(ErrorKind kind);

struct Error {
    ErrorKind kind = ErrorKind::kNone;
    size_t offset = 0;  // the first byte of the item that failed
};

// Limits every reader of the format keeps.
constexpr size_t kMaxFileSize = 16u * 1024 * 1024;
constexpr uint32_t kNewestVersion = 5;
constexpr int kMaxNodeDepth = 256;        // the root record is level 1
constexpr size_t kMaxNodeCount = 100000;
constexpr int kMaxGammaZeros = 32;

class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const { return error_.kind == ErrorKind::kNone; }
    const Error& error() const { return error_; }
    // Index of the next byte (reads always end on a byte boundary).
    size_t offset() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    // Records a failure at `offset` unless one is recorded already.
    void fail(ErrorKind kind, size_t offset);

    uint8_t readByte() {
        if (ok() && pos_ < size_) return data_[pos_++];
        have(1, pos_);
        return 0;
    }
    bool readBool() { return readByte() != 0; }
    uint32_t readUInt() {
        const uint64_t v = readGamma();
        return v == 0 ? 0 : static_cast<uint32_t>(v - 1);
    }
    int32_t readSInt();
    float readFloat() {
        // The common forms inline: the four constants and the four IEEE bytes.
        if (ok() && size_ - pos_ >= 5) {
            const uint8_t type = data_[pos_];
            if (type < 4) {
                ++pos_;
                static constexpr float kConstants[4] = {0.0f, 1.0f, -1.0f, 0.5f};
                return kConstants[type];
            }
            if (type > 4) {
                uint32_t bits;
                std::memcpy(&bits, data_ + pos_ + 1, sizeof bits);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
                bits = __builtin_bswap32(bits);
#endif
                pos_ += 5;
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
        }
        return readFloatSlow();
    }
    // A string-cache entry: a 16-bit big-endian length and that many bytes.  The returned view
    // points into the data and ends at the first NUL byte; empty after a failure.
    std::string_view readUTF8();
    // An unsigned count that must not exceed the bytes left after it ("count" otherwise).
    uint32_t readCount();
    // Whether the next `n` bytes exist; "truncated" at `itemStart` otherwise.
    bool have(size_t n, size_t itemStart);

private:
    // An Elias-gamma code, read least significant bit first from a byte boundary, ending on
    // the next one: its value (at least 1), or 0 after a failure.  With eight bytes at hand, a
    // code of at most 31 zeros (63 bits) lies wholly in one little-endian word and is decoded
    // here; longer codes and codes near the end take readGammaSlow, which reports failures.
    uint64_t readGamma() {
        if (ok() && size_ - pos_ >= 8) {
            uint64_t word;
            std::memcpy(&word, data_ + pos_, sizeof word);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            word = __builtin_bswap64(word);
#endif
            if (word != 0) {
                const int zeros = __builtin_ctzll(word);
                if (zeros <= 31) {
                    // The bits after the marker, first read first: the most significant first.
                    uint64_t field = word >> (zeros + 1);
                    uint64_t v = 1;
                    for (int i = 0; i < zeros; ++i) {
                        v = (v << 1) | (field & 1);
                        field >>= 1;
                    }
                    pos_ += static_cast<size_t>(2 * zeros + 1 + 7) / 8;
                    return v;
                }
            }
        }
        return readGammaSlow();
    }
    uint64_t readGammaSlow();
    float readFloatSlow();

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    Error error_;
};

}  // namespace ccbi
