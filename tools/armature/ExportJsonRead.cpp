// ExportValue::fromJsonText: rapidjson's SAX reader with number texts kept.  A file of its
// own because rapidjson 1.1.0 offsets a null stack pointer on its first push, which UBSan
// reports as pointer overflow; the build lets only this file pass that check.
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <vector>

#include "tools/armature/ExportWriter.h"

namespace armaturewriters {

namespace {

// Assembles the tree from parse events. stack_ holds the containers still open and keys_ has one
// entry for each, arrays included, so the two must grow and shrink together; a finished container
// is moved into its parent.
class TreeBuilder {
public:
    bool Null() { return put(ExportValue::null()); }
    bool Bool(bool b) { return put(ExportValue::boolean(b)); }
    // The reader is set to deliver numbers as text through RawNumber, so these typed handlers only
    // complete the interface; returning false would stop the parse.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        return put(ExportValue::number(std::string(str, length)));
    }
    bool String(const char* str, rapidjson::SizeType length, bool) {
        return put(ExportValue::string(std::string(str, length)));
    }
    bool StartObject() {
        stack_.push_back(ExportValue::object());
        keys_.emplace_back();
        return true;
    }
    bool Key(const char* str, rapidjson::SizeType length, bool) {
        // Each open container has its own slot, so an inner object's keys leave the outer key
        // intact until its value is complete.
        keys_.back() = std::string(str, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        ExportValue done = std::move(stack_.back());
        // Popped before put runs, so that put sees the parent on top; the outermost container
        // finds an empty stack and becomes result.
        stack_.pop_back();
        keys_.pop_back();
        return put(std::move(done));
    }
    bool StartArray() {
        stack_.push_back(ExportValue::array());
        keys_.emplace_back();
        return true;
    }
    bool EndArray(rapidjson::SizeType) { return EndObject(0); }

    ExportValue result;

private:
    bool put(ExportValue v) {
        if (stack_.empty()) {
            result = std::move(v);
        } else if (stack_.back().kind == ExportValue::Kind::Object) {
            stack_.back().add(keys_.back(), std::move(v));
        } else {
            stack_.back().push(std::move(v));
        }
        return true;
    }
    std::vector<ExportValue> stack_;
    std::vector<std::string> keys_;
};

}  // namespace

ExportValue ExportValue::fromJsonText(const std::string& text, bool* ok) {
    TreeBuilder builder;
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    const bool parsed =
        !reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag>(stream, builder)
             .IsError();
    if (ok) *ok = parsed;
    // A failed parse drops the partial tree and returns a default value, so callers need ok to
    // recognise failure.
    return parsed ? std::move(builder.result) : ExportValue();
}

}  // namespace armaturewriters
