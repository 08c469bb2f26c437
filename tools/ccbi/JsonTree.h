#pragma once
// A small JSON tree that keeps member order, sees duplicate keys and holds each number as its
// text.  Parsing goes through rapidjson's iterative SAX reader (comments allowed, UTF-8
// checked); printing uses the dump layout of the scene compiler's JSON form.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ccbi {

struct JValue {
    enum Kind { kNull, kBool, kNumber, kString, kArray, kObject };
    Kind kind = kNull;
    bool boolean = false;
    std::string text;  // a number's text, or a string
    std::vector<JValue> items;
    std::vector<std::pair<std::string, JValue>> members;

    static JValue null() { return JValue(); }
    static JValue of(bool b);
    static JValue number(std::string text);
    static JValue string(std::string text);
    static JValue array();
    static JValue object();
    JValue& add(std::string key, JValue value);  // object member, returns the value
    JValue& push(JValue value);                  // array item
};

// The deepest nesting of arrays and objects the parser accepts: enough for 256 node levels
// with their properties and timelines, so that the node-level limit is what a user meets.
constexpr size_t kMaxJsonDepth = 600;
// The largest JSON input.
constexpr size_t kMaxJsonSize = 16u * 1024 * 1024;

// Parses `text`.  False with a message ("line L, column C: ...") in `error`.
bool parseJson(std::string_view text, JValue& out, std::string& error);

// The dump layout: one member per line, two spaces per level, arrays of scalars on one line,
// a final newline.  Strings are written as UTF-8 with only '"', '\' and control characters
// escaped.
std::string printJson(const JValue& value);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool isValidUtf8(std::string_view text);

}  // namespace ccbi
