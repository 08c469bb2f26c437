#pragma once
// Typed reads of JSON values with defaults, for the export readers and the editor UI readers.
// Every accessor checks the kind of what it reads before reading it, so no file content can
// stop the program: a missing or null member, a root that is not an object and an index past
// the end give the shared null value or the default.  A member of another kind than the one
// asked for also gives the default, and is counted for the file being read (TypeReport).
#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace engine {
namespace extension {

class DictionaryHelper {
public:
    // The flags every JSON export is parsed with: iterative (deep nesting cannot exhaust the
    // stack).  Not full precision: rapidjson's exact path breaks on long runs of zero digits
    // (a count of leading zeros of 0), and an export's numbers, read into floats, gain
    // nothing from it.
    static constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

    // Counts the members of unexpected kind met while it lives (the innermost report counts)
    // and, when there were any, logs one line naming the file at its end.
    class TypeReport {
    public:
        explicit TypeReport(std::string fileName);
        ~TypeReport();
        TypeReport(const TypeReport&) = delete;
        TypeReport& operator=(const TypeReport&) = delete;
        int count() const { return count_; }
        const std::string& firstKey() const { return firstKey_; }

    private:
        friend class DictionaryHelper;
        std::string fileName_;
        int count_ = 0;
        std::string firstKey_;
        TypeReport* previous_;
    };

    // The shared helper, made on first use and never freed.
    static DictionaryHelper* getInstance();
    // The one null value every failed lookup answers.
    static const rapidjson::Value& nullValue();
    // Parses `length` bytes of `text` into `document` with kParseFlags; false (and the
    // document null) when the text is not one JSON value.
    static bool parse(rapidjson::Document& document, const char* text, size_t length);

    // root[key]; the shared null when root is not an object or has no such member.
    const rapidjson::Value& getSubDictionary(const rapidjson::Value& root, const char* key);
    // Element `index` of the array member root[key]; the shared null otherwise.
    const rapidjson::Value& getSubDictionaryAt(const rapidjson::Value& root, const char* key, int index);
    const rapidjson::Value& getDictionaryFromArray(const rapidjson::Value& root, const char* key, int index);
    // Element `index` of the array root; the shared null otherwise.
    const rapidjson::Value& getSubDictionaryByIndex(const rapidjson::Value& root, int index);

    // The member as int: only a JSON integer that fits int.
    int getIntValue(const rapidjson::Value& root, const char* key, int def = 0);
    // The member as float: any JSON number, clamped to the float range.
    float getFloatValue(const rapidjson::Value& root, const char* key, float def = 0.0f);
    // The member as bool: only true or false.
    bool getBooleanValue(const rapidjson::Value& root, const char* key, bool def = false);
    // The member's text, owned by the document: only a string.
    const char* getStringValue(const rapidjson::Value& root, const char* key, const char* def = nullptr);
    // The length of the array member.
    int getArrayCount(const rapidjson::Value& root, const char* key, int def = 0);
    // Element `index` of the array member as float (any number) or text (a string).
    float getFloatValueFromArray(const rapidjson::Value& root, const char* key, int index, float def = 0.0f);
    const char* getStringValueFromArray(const rapidjson::Value& root, const char* key, int index,
                                        const char* def = nullptr);

    // True when root is not null.
    bool checkValueExist(const rapidjson::Value& root);
    // True when root is an object with the member key (a member holding null counts).
    bool checkObjectExist(const rapidjson::Value& root, const char* key);
    // The name the editor UI readers use for checkValueExist.
    bool checkObjectExist(const rapidjson::Value& root) { return checkValueExist(root); }
    // True when root is an array and 0 <= index < its size.
    bool checkArrayIndex(const rapidjson::Value& root, int index);

    // Counts a present, non-null value of the wrong kind under `key` for the current file.
    static void noteUnexpected(const char* key);

private:
    DictionaryHelper() = default;
    // The member, or null when root is not an object or lacks it (never the shared null).
    static const rapidjson::Value* member(const rapidjson::Value& root, const char* key);
    static const rapidjson::Value* element(const rapidjson::Value& array, int index);
    static void unexpected(const char* key) { noteUnexpected(key); }
};

}  // namespace extension
}  // namespace engine
