#pragma once
// Checks of record defaults and copies driven by the records' own X-macro field lists.
#include <cstring>
#include <set>
#include <string>

#include "Classes/main/model/Horse.h"

namespace recordtest {

// A value different from the default, for every field type the records use.
inline std::string distinctValue(const std::string&, const char* name) {
    return std::string("v_") + name;
}
inline bool distinctValue(bool value, const char*) {
    return !value;
}
inline int distinctValue(int value, const char* name) {
    return value + 100 + static_cast<int>(std::strlen(name));
}
inline GeniusIds distinctValue(const GeniusIds&, const char* name) {
    GeniusIds ids;
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = std::string(name) + std::to_string(i);
    return ids;
}

// A new record released at the end of the scope.
template <typename T>
struct Owned {
    T* record = new T();
    ~Owned() { record->release(); }
};

}  // namespace recordtest

// Every field of `record` holds its default.
#define RECORDTEST_EXPECT_DEFAULT(type, name, init) EXPECT_EQ(record->name, static_cast<type>(init)) << #name;
// Every field of `source` gets a value different from its default.
#define RECORDTEST_SET_DISTINCT(type, name, init) source->name = recordtest::distinctValue(static_cast<type>(init), #name);
// `cloned` collects the names a copy list holds.
#define RECORDTEST_NOTE_CLONED(name) cloned.insert(#name);
// Every field of `copy` holds the source's value when the copy list names it, else its default.
#define RECORDTEST_EXPECT_COPIED(type, name, init) \
    EXPECT_EQ(copy->name, cloned.count(#name) ? source->name : static_cast<type>(init)) << #name;
// Every field a fresh Class lists in FIELDS holds its default.
#define RECORDTEST_CHECK_DEFAULTS(Class, FIELDS) \
    {                                            \
        SCOPED_TRACE(#Class);                    \
        recordtest::Owned<Class> owned;          \
        Class* record = owned.record;            \
        FIELDS(RECORDTEST_EXPECT_DEFAULT)        \
    }
// The same as a statement that takes a semicolon.
#define RECORDTEST_CHECK_NEW_DEFAULTS(Class, FIELDS) do RECORDTEST_CHECK_DEFAULTS(Class, FIELDS) while (0)
