/*
 * Builds JSON values, prints a finished tree as text and checks bytes for well-formed UTF-8. The
 * factories give a value its kind; containers start empty and grow through add and push, which
 * hand back the stored child so that nested values can be filled in place. printJson starts one
 * recursive walk that appends to a single string, with member keys and string values sharing one
 * escape step.
 */
#include "tools/ccbi/JsonTree.h"

namespace ccbi {

JValue JValue::of(bool b) {
    JValue v;
    v.kind = kBool;
    v.boolean = b;
    return v;
}
// The text is printed back verbatim, so 1.50 stays 1.50; the caller must pass a valid JSON number.
JValue JValue::number(std::string text) {
    JValue v;
    v.kind = kNumber;
    v.text = std::move(text);
    return v;
}
JValue JValue::string(std::string text) {
    JValue v;
    v.kind = kString;
    v.text = std::move(text);
    return v;
}
JValue JValue::array() {
    JValue v;
    v.kind = kArray;
    return v;
}
JValue JValue::object() {
    JValue v;
    v.kind = kObject;
    return v;
}
// The key is not looked up first, so a repeated key becomes a second member. The returned
// reference points into the vector and can dangle after the next add to the same object.
JValue& JValue::add(std::string key, JValue value) {
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}
JValue& JValue::push(JValue value) {
    items.push_back(std::move(value));
    return items.back();
}

namespace {

void escape(std::string& out, const std::string& s) {
    out += '"';
    for (char ch : s) {
        // char may be signed: without the cast a byte such as 0xC3 could be negative and pass the
        // test for control characters.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char digits[] = "0123456789ABCDEF";
                    out += "\\u00";
                    out += digits[c >> 4];
                    out += digits[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

bool isScalar(const JValue& v) { return v.kind != JValue::kArray && v.kind != JValue::kObject; }

// The caller has already indented the line on which v begins; indent is that line's depth in
// spaces, used again for the closing bracket.
void print(std::string& out, const JValue& v, int indent) {
    switch (v.kind) {
        case JValue::kNull: out += "null"; return;
        case JValue::kBool: out += v.boolean ? "true" : "false"; return;
        case JValue::kNumber: out += v.text; return;
        case JValue::kString: escape(out, v.text); return;
        case JValue::kArray: {
            if (v.items.empty()) {
                out += "[]";
                return;
            }
            // One container among the items, even an empty one, puts each item on its own line:
            // [1, 2] stays flat, [1, []] does not.
            bool scalars = true;
            for (const JValue& item : v.items) scalars = scalars && isScalar(item);
            if (scalars) {
                out += '[';
                for (size_t i = 0; i < v.items.size(); ++i) {
                    if (i != 0) out += ", ";
                    print(out, v.items[i], indent);
                }
                out += ']';
                return;
            }
            out += "[\n";
            for (size_t i = 0; i < v.items.size(); ++i) {
                out.append(static_cast<size_t>(indent + 2), ' ');
                print(out, v.items[i], indent + 2);
                out += i + 1 < v.items.size() ? ",\n" : "\n";
            }
            out.append(static_cast<size_t>(indent), ' ');
            out += ']';
            return;
        }
        case JValue::kObject: {
            if (v.members.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            for (size_t i = 0; i < v.members.size(); ++i) {
                out.append(static_cast<size_t>(indent + 2), ' ');
                escape(out, v.members[i].first);
                out += ": ";
                print(out, v.members[i].second, indent + 2);
                out += i + 1 < v.members.size() ? ",\n" : "\n";
            }
            out.append(static_cast<size_t>(indent), ' ');
            out += '}';
            return;
        }
    }
}

}  // namespace

std::string printJson(const JValue& value) {
    std::string out;
    print(out, value, 0);
    out += '\n';
    return out;
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards would pass U+10FFFF, so
        // neither is taken as a lead byte.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // n - i counts the lead byte too, so an equal count is one byte short; this keeps the
        // reads below in range.
        if (n - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // E0 80 80 decodes to 0 and is overlong; ED A0 80 decodes to 0xD800, a surrogate. Two-byte
        // forms cannot be overlong here, as 0xC2 already starts at 0x80.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

}  // namespace ccbi
