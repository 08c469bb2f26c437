#pragma once
// UTF-8 to UTF-16 conversion and the UTF-16 helpers used by text layout.
// Conversion is strict: overlong forms, surrogates, values above U+10FFFF and truncated
// sequences are refused, never repaired.
#include <string>
#include <vector>

namespace engine {

// One UTF-16 code unit.
using Utf16Unit = unsigned short;

// Converts zero-terminated UTF-8 text to a new zero-terminated UTF-16 buffer, owned by the
// caller and freed with delete[].  Null text or invalid UTF-8 gives null (and leaves
// *outLength alone); otherwise *outLength (when given) receives the number of units before
// the terminating 0.
Utf16Unit* utf8ToUtf16(const char* text, int* outLength = nullptr);

// Converts the UTF-8 bytes of `source` into units of `unitWidth` bytes: 1 validates and copies
// the bytes, 2 writes UTF-16 (surrogate pairs above U+FFFF), 4 writes UTF-32.  Units are
// written at `cursor` in native byte order; the caller provides room for source.size() units.
// On success returns true with `cursor` just past the last unit written.  On illegal or
// truncated input (or an unknown width) returns false with `errorPosition` at the first byte
// of the offending sequence; units before it may have been written.
bool ConvertUTF8toWide(unsigned unitWidth, const std::string& source, char*& cursor,
                       const unsigned char*& errorPosition);

// Number of units before the 0 unit (0 for null).
int utf16Length(const Utf16Unit* text);

// The units before the 0 unit (empty for null).
std::vector<Utf16Unit> utf16ToVector(const Utf16Unit* text);

// Index of the last element different from `unit`; -1 when there is none.
int utf16FindLastNotChar(const std::vector<Utf16Unit>& text, Utf16Unit unit);

// Whether the unit is white space: 9-13, 32, 133, 160, 5760, 8192-8202, 8232, 8233, 8239,
// 8287 and 12288.
bool isUnicodeSpace(Utf16Unit unit);

// Removes the run of white-space units at the end of the vector.
void utf16TrimTrailingSpaces(std::vector<Utf16Unit>& text);

}  // namespace engine
