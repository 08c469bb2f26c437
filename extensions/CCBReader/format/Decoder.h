#pragma once
// Structural decoding of a whole scene file into the document model, and the validate-only
// pass that walks the same records without building anything.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extensions/CCBReader/format/Cursor.h"
#include "extensions/CCBReader/format/Document.h"

namespace ccbi {

// One node record: its first byte, the byte after its last child, and its level (root 1).
struct NodeExtent {
    size_t start = 0;
    size_t end = 0;
    int depth = 0;
};

// One string-cache entry as read: where it starts and its text (cut at its first NUL).
struct CacheEntry {
    size_t offset = 0;
    std::string text;
};

// Decodes `size` bytes into `file`.  False with `error` set on the first limit broken; `file`
// is then unspecified.  Bytes after the root record are ignored.  `cache`, when given,
// receives the string cache.
bool decode(const uint8_t* data, size_t size, File& file, Error& error, std::vector<CacheEntry>* cache = nullptr);

// The same checks as decode, building nothing but the node extents, in stream order.
bool validate(const uint8_t* data, size_t size, std::vector<NodeExtent>& extents, Error& error);

}  // namespace ccbi
