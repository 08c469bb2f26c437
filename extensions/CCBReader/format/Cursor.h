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

// The unsigned integer T stored little-endian at `at` (any alignment).
template <typename T>
inline T loadLittleEndian(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    if constexpr (sizeof(T) == 8) value = __builtin_bswap64(value);
    if constexpr (sizeof(T) == 4) value = __builtin_bswap32(value);
#endif
    return value;
}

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

// Every byte with its bits in reverse order: short integer codes (values below 512) take one
// look-up to put their bits in reading order.
struct ReversedBytes {
    uint8_t r[256];
    constexpr ReversedBytes() : r() {
        for (int i = 0; i < 256; ++i) {
            int v = 0;
            for (int b = 0; b < 8; ++b) v |= ((i >> b) & 1) << (7 - b);
            r[i] = static_cast<uint8_t>(v);
        }
    }
};
inline constexpr ReversedBytes kReversedBytes{};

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

    // A failure moves the position to the end (see fail), so the fast paths below need not
    // test ok(): with no bytes left they fall through to the checked path.
    uint8_t readByte() {
        if (pos_ < size_) return data_[pos_++];
        have(1, pos_);
        return 0;
    }
    bool readBool() { return readByte() != 0; }
    uint32_t readUInt() {
        const uint64_t v = readGamma();
        return v == 0 ? 0 : static_cast<uint32_t>(v - 1);
    }
    int32_t readSInt() {
        const uint64_t v = readGamma();
        if (v == 0) return 0;
        const int64_t half = static_cast<int64_t>(v / 2);
        const int64_t result = (v & 1) ? half : -half;
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(result)));
    }
    __attribute__((always_inline)) float readFloat() {
        // The common forms inline: the four constants and the four IEEE bytes.
        if (size_ - pos_ >= 5) {
            const uint8_t type = data_[pos_];
            if (type < 4) {
                ++pos_;
                static constexpr float kConstants[4] = {0.0f, 1.0f, -1.0f, 0.5f};
                return kConstants[type];
            }
            if (type == 4) {
                // A whole number as a signed integer; a truncated one fails at the type byte.
                const size_t start = pos_++;
                const int32_t v = readSInt();
                if (!ok() && error_.kind == ErrorKind::kTruncated) error_.offset = start;
                return static_cast<float>(v);
            }
            if (type > 4) {
                const uint32_t bits = loadLittleEndian<uint32_t>(data_ + pos_ + 1);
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
    uint32_t readCount() {
        const size_t start = pos_;
        const uint32_t n = readUInt();
        if (n > size_ - pos_ && ok()) {
            fail(ErrorKind::kCount, start);
            return 0;
        }
        return n;
    }
    // Whether the next `n` bytes exist; "truncated" at `itemStart` otherwise.
    bool have(size_t n, size_t itemStart);
    // Two unsigned integers and a byte that follow each other (a property's type, name index
    // and platform), when all three lie in the next eight bytes with codes of at most eight
    // zeros: their values and the bytes they take, without moving.  0 (and nothing set)
    // otherwise, or after a failure; the caller then reads them one by one.
    size_t peekUIntUIntByte(uint32_t& a, uint32_t& b, uint8_t& c) const {
        if (size_ - pos_ < 8) return 0;
        const uint64_t word = loadLittleEndian<uint64_t>(data_ + pos_);
        if (word == 0) return 0;
        const int zerosA = __builtin_ctzll(word);
        if (zerosA > 8) return 0;
        const size_t lengthA = static_cast<size_t>(2 * zerosA + 8) / 8;
        const uint64_t rest = word >> (8 * lengthA);
        if (rest == 0) return 0;
        const int zerosB = __builtin_ctzll(rest);
        if (zerosB > 8) return 0;
        // At most 3 + 3 + 1 bytes: all within the word.
        const size_t lengthB = static_cast<size_t>(2 * zerosB + 8) / 8;
        a = shortGamma(word, zerosA) - 1;
        b = shortGamma(rest, zerosB) - 1;
        c = static_cast<uint8_t>(word >> (8 * (lengthA + lengthB)));
        return lengthA + lengthB + 1;
    }
    // The next four bytes as a little-endian word when peekUIntUIntByte could decode there (at
    // least eight bytes left), 0 otherwise.  No property head starts with four zero bytes.
    uint32_t peekHeadKey() const {
        if (size_ - pos_ < 8) return 0;
        return loadLittleEndian<uint32_t>(data_ + pos_);
    }
    // Moves past `n` bytes the caller has read itself; "truncated" if fewer are left.
    void skip(size_t n) {
        if (n <= size_ - pos_) {
            pos_ += n;
        } else {
            have(n, pos_);
        }
    }

private:
    // An Elias-gamma code, read least significant bit first from a byte boundary, ending on
    // the next one: its value (at least 1), or 0 after a failure.  With eight bytes at hand, a
    // code of at most 31 zeros (63 bits) lies wholly in one little-endian word and is decoded
    // here; longer codes and codes near the end take readGammaSlow, which reports failures.
    uint64_t readGamma() {
        if (size_ - pos_ >= 8) {
            const uint64_t word = loadLittleEndian<uint64_t>(data_ + pos_);
            if (word != 0) {
                const int zeros = __builtin_ctzll(word);
                if (zeros <= 31) {
                    // The bits after the marker, first read first: the most significant
                    // first, so the field is bit-reversed (without a loop per bit: the code
                    // lengths vary from item to item and a loop mispredicts on them).
                    const uint32_t field = static_cast<uint32_t>(word >> (zeros + 1));
                    const uint64_t tail = zeros <= 8 ? kReversedBytes.r[field & 0xFF] >> (8 - zeros)
                                                     : reverseBits(field) >> (32 - zeros);
                    pos_ += static_cast<size_t>(2 * zeros + 1 + 7) / 8;
                    return (uint64_t{1} << zeros) | tail;
                }
            }
        }
        return readGammaSlow();
    }
    // The value of the code of `zeros` (at most 8) zeros at the low end of `word`.
    static uint32_t shortGamma(uint64_t word, int zeros) {
        const uint32_t field = static_cast<uint32_t>(word >> (zeros + 1)) & 0xFF;
        return (uint32_t{1} << zeros) | (kReversedBytes.r[field] >> (8 - zeros));
    }
    static uint32_t reverseBits(uint32_t x) {
        x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
        x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
        x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
        return __builtin_bswap32(x);
    }
    uint64_t readGammaSlow();
    float readFloatSlow();

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    Error error_;
};

}  // namespace ccbi
