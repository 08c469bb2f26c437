#pragma once
// printf-style attributes for our formatting functions.
// CC_FORMAT_PRINTF(f, a): argument f is the format and the variadic arguments start at a
// (0 for functions taking a va_list).  Counting includes `this` for member functions.
#define CC_FORMAT_PRINTF(formatPos, argPos) __attribute__((format(printf, formatPos, argPos)))
