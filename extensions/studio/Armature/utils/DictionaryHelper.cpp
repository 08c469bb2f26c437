/*
 * Looks up members and elements in parsed JSON and turns them into C++ values, falling back to the
 * caller's default. The getters share one path: member or element finds the value, a missing or
 * null one gives the default silently, and one of the wrong kind gives the default and is counted.
 * Counts go to the innermost live TypeReport through one global pointer, which each report saves
 * and restores. That pointer is not synchronised, so reports and the reads they count belong on
 * one thread.
 */
#include "extensions/studio/Armature/utils/DictionaryHelper.h"

#include <cfloat>
#include <cstdint>
#include <utility>

#include "engine/support/CCLog.h"

namespace engine {
namespace extension {

namespace {
// Not owned: it points at the innermost live report, or is null when none exists, and then nothing
// is counted.
DictionaryHelper::TypeReport* g_currentReport = nullptr;

// Converting a double beyond the float range is undefined in C++, so the limits are tested first:
// 1e300 becomes FLT_MAX.
float clampToFloat(double value) {
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}
}  // namespace

// previous_ takes the outer report before the body replaces the global, which links nested reports
// into a stack. They must therefore end in the reverse order of their creation.
DictionaryHelper::TypeReport::TypeReport(std::string fileName)
    : fileName_(std::move(fileName)), previous_(g_currentReport) {
    g_currentReport = this;
}

DictionaryHelper::TypeReport::~TypeReport() {
    // Counting returns to the outer report, which does not receive the inner report's count.
    g_currentReport = previous_;
    if (count_ > 0) {
        CCLog("armature reader: %s: %d members of unexpected type, first \"%s\"", fileName_.c_str(),
              count_, firstKey_.c_str());
    }
}

DictionaryHelper* DictionaryHelper::getInstance() {
    static DictionaryHelper* instance = new DictionaryHelper();
    return instance;
}

const rapidjson::Value& DictionaryHelper::nullValue() {
    static const rapidjson::Value value;
    return value;
}

bool DictionaryHelper::parse(rapidjson::Document& document, const char* text, size_t length) {
    // Null text is parsed as zero bytes, which is a parse error, so it takes the failure path
    // below.
    document.Parse<kParseFlags>(text ? text : "", text ? length : 0);
    if (document.HasParseError()) {
        // Reads on a null document give their defaults and count nothing, so a failed parse leaves
        // no half-read content behind.
        document.SetNull();
        return false;
    }
    return true;
}

void DictionaryHelper::noteUnexpected(const char* key) {
    if (g_currentReport == nullptr) return;
    // Only the first key is kept. A null key becomes an empty string because std::string cannot be
    // built from a null pointer.
    if (g_currentReport->count_ == 0) g_currentReport->firstKey_ = key ? key : "";
    // Stops at the maximum, since overflowing a signed int is undefined.
    if (g_currentReport->count_ < INT32_MAX) ++g_currentReport->count_;
}

const rapidjson::Value* DictionaryHelper::member(const rapidjson::Value& root, const char* key) {
    if (!root.IsObject() || key == nullptr) {
        // A null root is usually the result of an earlier failed lookup, so it is not counted.
        // This lets lookups be chained: one missing object does not add a count for each read
        // below it.
        if (!root.IsNull()) unexpected(key);
        return nullptr;
    }
    // FindMember is used because rapidjson's operator[] asserts when the key is missing.
    const auto it = root.FindMember(key);
    if (it == root.MemberEnd()) return nullptr;
    return &it->value;
}

const rapidjson::Value* DictionaryHelper::element(const rapidjson::Value& array, int index) {
    // IsArray must come first, as Size asserts on other kinds. An index past the end is treated as
    // absent and is not counted.
    if (!array.IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= array.Size()) {
        return nullptr;
    }
    return &array[static_cast<rapidjson::SizeType>(index)];
}

const rapidjson::Value& DictionaryHelper::getSubDictionary(const rapidjson::Value& root, const char* key) {
    const rapidjson::Value* value = member(root, key);
    return value ? *value : nullValue();
}

const rapidjson::Value& DictionaryHelper::getSubDictionaryAt(const rapidjson::Value& root, const char* key,
                                                             int index) {
    const rapidjson::Value* array = member(root, key);
    // A missing or null array is silent, while a member of another kind is counted under key.
    if (array == nullptr || array->IsNull()) return nullValue();
    if (!array->IsArray()) {
        unexpected(key);
        return nullValue();
    }
    const rapidjson::Value* value = element(*array, index);
    return value ? *value : nullValue();
}

const rapidjson::Value& DictionaryHelper::getDictionaryFromArray(const rapidjson::Value& root, const char* key,
                                                                 int index) {
    return getSubDictionaryAt(root, key, index);
}

const rapidjson::Value& DictionaryHelper::getSubDictionaryByIndex(const rapidjson::Value& root, int index) {
    const rapidjson::Value* value = element(root, index);
    return value ? *value : nullValue();
}

int DictionaryHelper::getIntValue(const rapidjson::Value& root, const char* key, int def) {
    const rapidjson::Value* value = member(root, key);
    if (value == nullptr || value->IsNull()) return def;
    // IsInt looks at how the number was parsed: 3.0 is a double and 2147483648 does not fit, so
    // both are counted and give the default.
    if (!value->IsInt()) {
        unexpected(key);
        return def;
    }
    return value->GetInt();
}

float DictionaryHelper::getFloatValue(const rapidjson::Value& root, const char* key, float def) {
    const rapidjson::Value* value = member(root, key);
    if (value == nullptr || value->IsNull()) return def;
    if (!value->IsNumber()) {
        unexpected(key);
        return def;
    }
    return clampToFloat(value->GetDouble());
}

bool DictionaryHelper::getBooleanValue(const rapidjson::Value& root, const char* key, bool def) {
    const rapidjson::Value* value = member(root, key);
    if (value == nullptr || value->IsNull()) return def;
    // The numbers 0 and 1 are not accepted as booleans. They are counted and give the default.
    if (!value->IsBool()) {
        unexpected(key);
        return def;
    }
    return value->GetBool();
}

const char* DictionaryHelper::getStringValue(const rapidjson::Value& root, const char* key, const char* def) {
    const rapidjson::Value* value = member(root, key);
    if (value == nullptr || value->IsNull()) return def;
    if (!value->IsString()) {
        unexpected(key);
        return def;
    }
    // The pointer lasts only as long as the document's value stays in place, so copy the text if
    // it must outlive the document.
    return value->GetString();
}

int DictionaryHelper::getArrayCount(const rapidjson::Value& root, const char* key, int def) {
    const rapidjson::Value* value = member(root, key);
    // An empty array gives 0 and not def, so a def such as -1 lets the caller tell a missing array
    // from an empty one.
    if (value == nullptr || value->IsNull()) return def;
    if (!value->IsArray()) {
        unexpected(key);
        return def;
    }
    // A document's array cannot come near INT_MAX elements within the 64 MiB file cap.
    return static_cast<int>(value->Size());
}

float DictionaryHelper::getFloatValueFromArray(const rapidjson::Value& root, const char* key, int index,
                                               float def) {
    const rapidjson::Value& item = getSubDictionaryAt(root, key, index);
    // If the member was not an array, getSubDictionaryAt has already counted it and answered null,
    // so returning here avoids counting it twice.
    if (item.IsNull()) return def;
    if (!item.IsNumber()) {
        unexpected(key);
        return def;
    }
    return clampToFloat(item.GetDouble());
}

const char* DictionaryHelper::getStringValueFromArray(const rapidjson::Value& root, const char* key, int index,
                                                      const char* def) {
    const rapidjson::Value& item = getSubDictionaryAt(root, key, index);
    // Covers a missing array, an index past the end and a null element alike, and def may itself
    // be null.
    if (item.IsNull()) return def;
    if (!item.IsString()) {
        unexpected(key);
        return def;
    }
    return item.GetString();
}

bool DictionaryHelper::checkValueExist(const rapidjson::Value& root) { return !root.IsNull(); }

bool DictionaryHelper::checkObjectExist(const rapidjson::Value& root, const char* key) {
    // Does its own test and does not call member, which would count a root of the wrong kind.
    // Asking whether a key exists leaves the report unchanged.
    if (!root.IsObject() || key == nullptr) return false;
    return root.FindMember(key) != root.MemberEnd();
}

bool DictionaryHelper::checkArrayIndex(const rapidjson::Value& root, int index) {
    return root.IsArray() && index >= 0 && static_cast<rapidjson::SizeType>(index) < root.Size();
}

}  // namespace extension
}  // namespace engine
