#pragma once
// The fields of every protocol message as the schema declares them, for code that walks a
// body's wire form: the message classes are built for the lite runtime, which has no
// reflection.  The rows are generated from the reviewed manifest by
// tools/protoschema/gen_tests.py --fields, so they follow every schema change.
#include <cstddef>
#include <cstdint>

namespace messagelies {

enum class FieldKind : uint8_t { Int32, Int64, Bool, Double, String, Enum, Message };

struct FieldRow {
    int number;
    const char* name;
    FieldKind kind;
    int message;  // for FieldKind::Message, the record's index in kMessageRows; else -1
    bool repeated;
};

struct MessageRow {
    const char* name;  // the schema's name without its package, e.g. "GetMails"
    const FieldRow* fields;  // by ascending number; null when the message has none
    size_t fieldCount;
};

// Every message of every message file, in schema order.
extern const MessageRow kMessageRows[];
extern const size_t kMessageRowCount;

}  // namespace messagelies
