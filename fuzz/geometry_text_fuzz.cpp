// The three geometry text forms of sprite sheets ({x,y}, {w,h}, {{x,y},{w,h}}) on arbitrary
// text.  Each result is checked against a plain std::string re-statement of the rules.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/math/CCGeometry.h"
#include "engine/support/NumberParse.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace geometry_text_fuzz {

namespace {

// The defaults are also the expected result for refused text. The target compares only a and b, so
// the engine must answer positive zeros there.
struct Two {
    bool ok = false;
    float a = 0.0f;
    float b = 0.0f;
};

// Takes what lies between the first '{' and the first '}' and ignores text outside them, so
// "x{1,2}y" gives 1 and 2. "{{1,2}" is refused because its content, "{1,2", still holds a brace.
Two referenceTwo(const std::string& s) {
    Two r;
    if (s.empty()) return r;
    const size_t left = s.find('{');
    const size_t right = s.find('}');
    if (left == std::string::npos || right == std::string::npos || right < left) return r;
    const std::string content = s.substr(left + 1, right - left - 1);
    if (content.empty() || content.find_first_of("{}") != std::string::npos) return r;
    const size_t comma = content.find(',');
    // Exactly one comma is allowed: "{1}" and "{1,2,3}" are both refused.
    if (comma == std::string::npos || content.find(',', comma + 1) != std::string::npos) return r;
    const std::string first = content.substr(0, comma);
    const std::string second = content.substr(comma + 1);
    if (first.empty() || second.empty()) return r;
    r.ok = true;
    // The conversion is the engine's own, so only the brace and comma rules are restated
    // independently here.
    r.a = static_cast<float>(engine::c_atof(first.c_str()));
    r.b = static_cast<float>(engine::c_atof(second.c_str()));
    return r;
}

// Holds x, y, width, height in that order; all zeros when the text is refused.
struct Four {
    float v[4] = {0, 0, 0, 0};
};

// Spans the first '{' to the third '}', then splits at the comma between the pairs.
// "{{1,2},{3,4}}" has content "{1,2},{3,4}", whose halves "{1,2}" and "{3,4}" go through
// referenceTwo.
Four referenceRect(const std::string& s) {
    Four r;
    const size_t left = s.find('{');
    size_t right = s.find('}');
    // The npos test must stay in the loop: npos + 1 wraps to 0 and would restart the search at the
    // beginning.
    for (int i = 1; i < 3 && right != std::string::npos; ++i) right = s.find('}', right + 1);
    if (left == std::string::npos || right == std::string::npos || right <= left) return r;
    const std::string content = s.substr(left + 1, right - left - 1);
    const size_t pointEnd = content.find('}');
    if (pointEnd == std::string::npos) return r;
    // Searching from the point's '}' skips the comma inside the point.
    const size_t comma = content.find(',', pointEnd);
    if (comma == std::string::npos) return r;
    const Two point = referenceTwo(content.substr(0, comma));
    const Two size = referenceTwo(content.substr(comma + 1));
    // One refused half zeroes the whole rectangle, even if the other half is well formed.
    if (!point.ok || !size.ok) return r;
    r.v[0] = point.a;
    r.v[1] = point.b;
    r.v[2] = size.a;
    r.v[3] = size.b;
    return r;
}

// Bitwise, so that NaN read from "nan" compares equal to itself.
bool sameBits(float x, float y) {
    // This also tells 0.0 from -0.0, so the sign of a zero must match.
    return memcmp(&x, &y, sizeof(float)) == 0;
}

void check(bool condition, const char* what) {
    if (condition) return;
    fprintf(stderr, "geometry_text_fuzz: %s differs from the rules\n", what);
    abort();
}

}  // namespace

ENGINE_FUZZ_TARGET(geometry_text_fuzz)(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    // The parsers read C strings: the text ends at the first NUL.
    text.resize(strlen(text.c_str()));

    // Points and sizes share one form, so a single reference result serves both checks.
    const Two two = referenceTwo(text);
    const engine::CCPoint p = engine::CCPointFromString(text.c_str());
    check(sameBits(p.x, two.a) && sameBits(p.y, two.b), "CCPointFromString");
    const engine::CCSize s = engine::CCSizeFromString(text.c_str());
    check(sameBits(s.width, two.a) && sameBits(s.height, two.b), "CCSizeFromString");

    const Four four = referenceRect(text);
    const engine::CCRect r = engine::CCRectFromString(text.c_str());
    check(sameBits(r.origin.x, four.v[0]) && sameBits(r.origin.y, four.v[1]) &&
              sameBits(r.size.width, four.v[2]) && sameBits(r.size.height, four.v[3]),
          "CCRectFromString");
    return 0;
}

}  // namespace geometry_text_fuzz
