#pragma once
// Whether bytes are well-formed UTF-8, for the text-field tests and fuzz target: lead bytes
// C2-F4 with their continuation bytes all present (overlong forms and surrogates need no
// check here: the fields only ever cut text, they never make lead bytes).
#include <cstddef>
#include <string>

namespace widgetstest {

inline bool validUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                              : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace widgetstest
