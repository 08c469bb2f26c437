#pragma once
// Guard for printf formats that come from outside the program (language files, the server).
// Such a text is only used as a format when its conversions are exactly the kinds of the
// arguments the caller passes; otherwise it is shown as plain text.
#include <cstdarg>
#include <cstddef>
#include <string>

namespace engine {

// Whether `fmt` has exactly one conversion per letter of `kinds`, in order, each of the
// letter's kind:
//   d  int            %d %i
//   u  unsigned int   %u %x %X %o
//   l  long long      %lld %lli
//   f  double         %f %F %e %E %g %G %a %A (also with the no-op "l": %lf)
//   s  C string       %s
//   c  char (as int)  %c
// "%%" is a literal percent sign.  Flags (- + space # 0), a width and a precision are
// allowed, each number at most kFormatFieldLimit.  "*", positional arguments ("%1$d"),
// "%n", any other length modifier or conversion, and a lone "%" at the end are refused.
// A null `fmt` never matches; a null `kinds` means no conversions.
bool formatMatches(const char* fmt, const char* kinds);

// The largest width or precision a checked format may ask for.
constexpr unsigned kFormatFieldLimit = 1024;

// The longest text formatChecked produces, in bytes; longer output is cut.
constexpr size_t kFormatCheckedLimit = 102399;

// Formats `untrustedFmt` with the arguments when it matches `kinds` (see formatMatches).
// Otherwise returns the text itself, unformatted, and logs one line.  A null format gives "".
// The arguments must be of the kinds that `kinds` names.
std::string formatChecked(const char* untrustedFmt, const char* kinds, ...);
std::string formatCheckedV(const char* untrustedFmt, const char* kinds, va_list args);

}  // namespace engine
