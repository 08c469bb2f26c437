#pragma once
// Base64 decoding for tile data and embedded texture data.
#include <cstddef>
#include <cstdint>

namespace engine {

// Size of the buffer base64Decode allocates for `inputLength` input bytes:
// floor(3 * inputLength / 4) + 1, computed without overflow.  Every successful decode writes
// at most this many bytes minus one.
uint64_t base64DecodedCapacity(uint64_t inputLength);

// Decodes `inputLength` bytes up to the first "=" (or the end).  Bytes outside the alphabet
// (line breaks, blanks) are skipped.  At "=", 2 pending digits give 1 more byte, 3 give 2,
// and 1 is an error; at the end of input without "=", 1 to 3 pending digits are dropped.
// On success *out holds a new buffer of base64DecodedCapacity(inputLength) bytes (owned by
// the caller, freed with delete[]) and the decoded length is returned; empty input gives
// length 0 and a 1-byte buffer.  On error (or when the buffer cannot be allocated) *out is
// null and 0 is returned.
size_t base64Decode(const unsigned char* input, size_t inputLength, unsigned char** out);

}  // namespace engine
