#pragma once
// Writes the document model as a ".ccbi" stream, in the canonical form: each distinct string
// once in the order the reader first meets it, the shortest float codes, minimal integers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/CCBReader/format/Document.h"

namespace ccbi {

// Bit-level output in the stream's coding: every integer starts and ends on a byte boundary.
class BitWriter {
public:
    void putUInt(uint32_t v) { putGamma(uint64_t{v} + 1); }
    void putSInt(int32_t v);
    // An Elias-gamma code of v (1 <= v < 2^64): the zero bits, the marker, the bits below it.
    void putGamma(uint64_t v);
    // The shortest encoding of f: 0, 1, -1 and 0.5 by their type bytes, whole numbers below
    // 2^24 in magnitude as type 4, everything else (-0, NaN and the infinities too) as type 5.
    void putFloat(float f);
    // f with the given type byte, whatever its value: 0 to 3 write the byte alone, 4 the value
    // as a signed integer, any other byte the four IEEE bytes.
    void putFloatAs(uint8_t typeByte, float f);
    void putByte(uint8_t b) { bytes_.push_back(b); }
    void putBool(bool b) { bytes_.push_back(b ? 1 : 0); }
    // A 16-bit big-endian length and the bytes (the caller keeps the text within 65535 bytes).
    void putUTF8(std::string_view text);
    void putRaw(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
    void putRaw(const std::vector<uint8_t>& data) { putRaw(data.data(), data.size()); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Writes `file`.  False, with a message in `error`, for anything the stream cannot carry or
// the decoder would refuse: a version above 5, a string above 65535 bytes or holding a NUL,
// a property type above 27, a value of the wrong layout, channels below version 5, a
// controller outside a deferred file, an easing option where the easing has none, more than
// 256 node levels or 100 000 nodes, an output above 16 MiB.  The test-only escape hatches of
// the model bypass these checks where they apply.
bool write(const File& file, std::vector<uint8_t>& bytes, std::string& error);

// Test helpers for malformed inputs.
std::vector<uint8_t> truncateBytes(const std::vector<uint8_t>& bytes, size_t size);
std::vector<uint8_t> flipBit(const std::vector<uint8_t>& bytes, size_t bitIndex);

}  // namespace ccbi
