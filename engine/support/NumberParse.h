#pragma once
// Number parsing in the "C" locale, whatever the process locale: data files always use '.'.
#include <cstdint>

namespace engine {

// strtod in the C locale; `end` (optional) receives the first unparsed character.
double c_strtod(const char* text, char** end = nullptr);
// atof in the C locale: 0 for null or unparsable text.
double c_atof(const char* text);

// The C library's atol reading without its undefined overflow: leading C-locale blanks
// (space, \t, \n, \v, \f, \r), an optional sign, decimal digits up to the first other
// character, clamped to the 64-bit range.  0 for null or when no digit comes first.
int64_t c_atol(const char* text);
// The same reading clamped to the int range: atoi for data files and settings.
int c_atoi(const char* text);

}  // namespace engine
