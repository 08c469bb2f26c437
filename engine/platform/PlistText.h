#pragma once
// Text inside property-list files that reads back exactly.
//
// tinyxml2 drops a text made only of blanks, even when it keeps whitespace, so "<string>
// </string>" would read as "", and it folds "\r\n" and a lone "\r" to "\n" as XML requires.
// Character references survive both: the writer puts them where the parser would lose
// characters, and the reader turns the blank-only texts of files written elsewhere into them
// before parsing.
#include <tinyxml2.h>

#include <cstddef>
#include <string>

namespace engine {
namespace plist {

class TextPrinter : public tinyxml2::XMLPrinter {
public:
    TextPrinter() : tinyxml2::XMLPrinter(nullptr, false, 0) {}

    // PushText, with every carriage return, and every character of a text made only of
    // blanks, written as a character reference.
    void PushExactText(const char* text);
};

// `data` with the blank-only content of every <string> and <key> element written as
// character references, in `out`; false (and `out` untouched) when there is none.
bool keepBlankText(const char* data, size_t size, std::string& out);

}  // namespace plist
}  // namespace engine
