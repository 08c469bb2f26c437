// The JSON parser: rapidjson's SAX reader feeding our own tree.  Kept in a file of its own
// because rapidjson 1.1.0 offsets a null stack pointer on its first push, which the build
// tells UBSan to let pass here (see CMakeLists.txt) and nowhere else.
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "tools/ccbi/JsonTree.h"

namespace ccbi {
namespace {

// Builds the tree from SAX events.  The stack holds the open containers; a container's
// pointer stays valid because nothing is added to its parent while it is open.
class TreeBuilder {
public:
    explicit TreeBuilder(JValue& root) : root_(root) {}

    bool Null() { return put(JValue()); }
    bool Bool(bool b) { return put(JValue::of(b)); }
    // With numbers parsed as strings only RawNumber is called; the others are never used.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        return put(JValue::number(std::string(str, length)));
    }
    bool String(const char* str, rapidjson::SizeType length, bool) {
        return put(JValue::string(std::string(str, length)));
    }
    bool StartObject() { return open(JValue::object()); }
    bool Key(const char* str, rapidjson::SizeType length, bool) {
        stack_.back()->members.emplace_back(std::string(str, length), JValue());
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        stack_.pop_back();
        return true;
    }
    bool StartArray() { return open(JValue::array()); }
    bool EndArray(rapidjson::SizeType) {
        stack_.pop_back();
        return true;
    }

    bool tooDeep() const { return tooDeep_; }

private:
    JValue* place(JValue v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        JValue* top = stack_.back();
        if (top->kind == JValue::kArray) return &top->push(std::move(v));
        top->members.back().second = std::move(v);
        return &top->members.back().second;
    }
    bool put(JValue v) {
        place(std::move(v));
        return true;
    }
    bool open(JValue v) {
        if (stack_.size() >= kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back(place(std::move(v)));
        return true;
    }

    JValue& root_;
    std::vector<JValue*> stack_;
    bool tooDeep_ = false;
};

std::string where(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool parseJson(std::string_view text, JValue& out, std::string& error) {
    if (text.size() > kMaxJsonSize) {
        error = "the input is larger than 16 MiB";
        return false;
    }
    out = JValue();
    TreeBuilder builder(out);
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag |
                                rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
    if (builder.tooDeep()) {
        error = where(text, result.Offset()) + ": arrays and objects nested deeper than " +
                std::to_string(kMaxJsonDepth);
        return false;
    }
    if (result.IsError()) {
        error = where(text, result.Offset()) + ": " + rapidjson::GetParseError_En(result.Code());
        return false;
    }
    // The stream reads a NUL byte as the end of the input: anything after one is an error.
    if (stream.Tell() != text.size()) {
        error = where(text, stream.Tell()) + ": a NUL byte in the input";
        return false;
    }
    return true;
}

}  // namespace ccbi
