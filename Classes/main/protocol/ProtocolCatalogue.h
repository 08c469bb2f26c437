#pragma once
// The catalogue of every protocol message in schema order (positions 1 to 310), with a
// factory for each message that is built into q7_protocol.  Generated from the manifest.
#include <cstddef>

#include <google/protobuf/message_lite.h>

namespace q7proto {

struct CatalogueEntry {
    int position;      // 1-based position in the catalogue
    const char* name;  // message name, e.g. "Login"
    // A new, empty message of that class (the caller owns it), or null when the message file
    // that defines it is not part of the build yet.
    google::protobuf::MessageLite* (*create)();
};

const CatalogueEntry* catalogueEntries();
size_t catalogueSize();

}  // namespace q7proto
