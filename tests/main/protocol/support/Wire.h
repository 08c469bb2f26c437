#pragma once
// Small helpers to write protocol bodies by hand in tests.
#include <cstdint>
#include <string>

namespace q7prototest {

// "08 01 A0 05" -> those bytes (blanks ignored).
std::string H(const char* hexText);
// A varint of the 64-bit two's complement value.
std::string varint(uint64_t value);
// The key of field `number` with wire type `wire`.
std::string key(int number, int wire);
// A length-delimited field: key, length, body.
std::string lengthField(int number, const std::string& body);
// A varint field.
std::string varintField(int number, uint64_t value);

}  // namespace q7prototest
