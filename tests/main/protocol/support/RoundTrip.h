#pragma once
// The shape of the generated protocol test tables (one per message file) and their runner.
#include <cstddef>
#include <string>

#include <google/protobuf/message_lite.h>

namespace q7prototest {

// Clears one required field, directly or inside a sub-message; a null name ends a list.
struct RequiredClear {
    const char* name;
    void (*clear)(google::protobuf::MessageLite*);
};

struct RoundTripRow {
    int position;                  // catalogue position
    const char* name;              // message name
    const unsigned char* literal;  // the independent encoder's bytes of the built message
    size_t literalSize;
    bool ownRequired;              // the message itself has a required field
    google::protobuf::MessageLite* (*create)();
    void (*build)(google::protobuf::MessageLite*);  // sets every field
    const std::string& (*unknownFields)(const google::protobuf::MessageLite&);
    const google::protobuf::MessageLite& (*defaultInstance)();
    const RequiredClear* required;  // each required field of the message
    const RequiredClear* nested;    // a required field inside each sub-message field
    void (*checkDefaults)();        // gtest checks of the default instance
};

struct RoundTripTable {
    const char* file;
    const RoundTripRow* rows;
    size_t count;
};

struct EnumRow {
    const char* name;
    bool (*isValid)(int);
    const int* values;
    size_t count;
    int min;
    int max;
};

// Runs checks (a) to (f) over every row, with SCOPED_TRACE of the message name.
void runRoundTripTable(const RoundTripTable& table);

// Bytes of a literal as a string.
inline std::string literalBytes(const RoundTripRow& row) {
    return std::string(reinterpret_cast<const char*>(row.literal), row.literalSize);
}

// "0A 01 FF" form of a byte string, for failure messages.
std::string hex(const std::string& bytes);

namespace gen {
extern const EnumRow kEnumRows[];
extern const size_t kEnumRowCount;
}  // namespace gen

}  // namespace q7prototest
