#pragma once
// The saturating atoi reading as one table: engine::c_atoi and every function that forwards
// to it are checked against the same rows.
#include <climits>
#include <cstdint>

namespace enginetest {

struct AtoiCase {
    const char* text;  // null stands for a null pointer
    int asInt;
    int64_t asLong;
};

inline constexpr AtoiCase kAtoiCases[] = {
    {nullptr, 0, 0},
    {"", 0, 0},
    {"abc", 0, 0},
    {"12abc", 12, 12},
    {"42", 42, 42},
    {" \t\n\v\f\r-7", -7, -7},
    {"+3", 3, 3},
    {"-0", 0, 0},
    {"1.9", 1, 1},
    {"- 5", 0, 0},
    {"+-5", 0, 0},
    {"0x10", 0, 0},
    {"\xC2\xA0" "5", 0, 0},  // a no-break space is no C-locale blank
    {"007", 7, 7},
    {"2147483647", INT_MAX, 2147483647LL},
    {"2147483648", INT_MAX, 2147483648LL},
    {"-2147483648", INT_MIN, -2147483648LL},
    {"-2147483649", INT_MIN, -2147483649LL},
    {"9223372036854775807", INT_MAX, INT64_MAX},
    {"9223372036854775808", INT_MAX, INT64_MAX},
    {"-9223372036854775808", INT_MIN, INT64_MIN},
    {"-9223372036854775809", INT_MIN, INT64_MIN},
    {"99999999999999999999999", INT_MAX, INT64_MAX},
    {"-99999999999999999999999", INT_MIN, INT64_MIN},
};

}  // namespace enginetest
