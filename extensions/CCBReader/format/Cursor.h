#pragma once
// The bounded cursor over a scene-file stream: the one implementation of the stream coding
// (Elias-gamma integers, typed floats, big-endian UTF-8 lengths).  It never reads past its
// data; after its first failure every later read fails too and returns 0 or empty, and the
// failure keeps its kind and the offset of the item that failed.
#include <cstddef>
#include <cstdint>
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

    uint8_t readByte();
    bool readBool() { return readByte() != 0; }
    uint32_t readUInt();
    int32_t readSInt();
    float readFloat();
    // A string-cache entry: a 16-bit big-endian length and that many bytes.  The returned view
    // points into the data and ends at the first NUL byte; empty after a failure.
    std::string_view readUTF8();
    // An unsigned count that must not exceed the bytes left after it ("count" otherwise).
    uint32_t readCount();
    // Whether the next `n` bytes exist; "truncated" at `itemStart` otherwise.
    bool have(size_t n, size_t itemStart);

private:
    uint64_t readGamma();

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    Error error_;
};

}  // namespace ccbi
