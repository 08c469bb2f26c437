// UTF-8 to UTF-16 conversion of arbitrary bytes.  A text is taken up to its first NUL, as the
// converter sees it.  The result must agree with a separate strict validator written here
// from the Unicode well-formed byte table, and a non-null result must re-encode to the text.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/support/Utf8.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace utf8_fuzz {

namespace {

// Well-formed UTF-8 by ranges of each byte position (Unicode table 3-7).
bool wellFormed(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    auto in = [&](size_t k, unsigned lo, unsigned hi) {
        if (k >= n) return false;
        const unsigned b = static_cast<unsigned char>(s[k]);
        return b >= lo && b <= hi;
    };
    while (i < n) {
        const unsigned b = static_cast<unsigned char>(s[i]);
        if (b <= 0x7F) {
            i += 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (!in(i + 1, 0x80, 0xBF)) return false;
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            const unsigned lo = b == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = b == 0xED ? 0x9F : 0xBF;
            if (!in(i + 1, lo, hi) || !in(i + 2, 0x80, 0xBF)) return false;
            i += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            const unsigned lo = b == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = b == 0xF4 ? 0x8F : 0xBF;
            if (!in(i + 1, lo, hi) || !in(i + 2, 0x80, 0xBF) || !in(i + 3, 0x80, 0xBF)) {
                return false;
            }
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Encodes UTF-16 units back to UTF-8; false on an unpaired surrogate.
bool toUtf8(const engine::Utf16Unit* units, int length, std::string& out) {
    for (int i = 0; i < length; ++i) {
        uint32_t v = units[i];
        if (v >= 0xDC00 && v <= 0xDFFF) return false;
        if (v >= 0xD800 && v <= 0xDBFF) {
            if (i + 1 >= length || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
            v = 0x10000 + ((v - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        }
        if (v < 0x80) {
            out.push_back(static_cast<char>(v));
        } else if (v < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (v >> 6)));
            out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        } else if (v < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (v >> 12)));
            out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (v >> 18)));
            out.push_back(static_cast<char>(0x80 | ((v >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        }
    }
    return true;
}

}  // namespace

ENGINE_FUZZ_TARGET(utf8_fuzz)(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string untilNul = text.substr(0, text.find('\0'));

    int length = -1;
    std::unique_ptr<engine::Utf16Unit[]> units(engine::utf8ToUtf16(untilNul.c_str(), &length));
    const bool valid = wellFormed(untilNul);
    if ((units != nullptr) != valid) abort();
    if (units == nullptr) return 0;

    if (length < 0 || static_cast<size_t>(length) > untilNul.size()) abort();
    if (units[length] != 0) abort();
    std::string back;
    if (!toUtf8(units.get(), length, back) || back != untilNul) abort();
    return 0;
}

}  // namespace utf8_fuzz
