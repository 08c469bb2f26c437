#pragma once
// Byte-order helpers of the game-server frames, decimal text of integers and the numeric
// sort of sortable records.
#include <cstdint>
#include <string>

namespace engine {
class CCArray;
}

// Byte 0 is the most significant.  No alignment needed.
uint32_t readUInt32BE(const unsigned char* bytes);
// Byte 0 receives the least significant bits.
void writeUInt32LE(uint32_t value, unsigned char* bytes);
bool isBigEndian();

// The value as printf's "%ld" writes it.  Safe on any thread (no autorelease pool involved).
std::string longToString(long value);

// Sorts `array` in place by the integer value of each element's SortAble sort text:
// order 0 ascending, 1 descending, anything else leaves it alone.  Stable.  An element
// without the SortAble part sorts as 0.  Returns `array`.
engine::CCArray* sortNumericStringArray(engine::CCArray* array, int order);

// The C library's atoi, without its undefined overflow: leading blanks, an optional sign,
// digits up to the first other character, clamped to the int range; 0 without digits.
int sortTextValue(const char* text);
