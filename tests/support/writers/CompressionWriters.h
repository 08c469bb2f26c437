#pragma once
// Test-only writers of compressed data: zlib and gzip wrappings, and ".ccz" containers whose
// every header field can be set to a wrong value.
#include <cstdint>
#include <optional>
#include <string>

#include "tools/world/DeflateWriters.h"

namespace enginetest {

// The project's one deflate function (world_writers).
using worldwriters::deflateWith;

// A zlib-wrapped deflate stream.
struct ZlibWriter {
    static std::string compress(const std::string& data, int level = 6);
};

// A gzip-wrapped deflate stream (one member).
struct GzipWriter {
    static std::string compress(const std::string& data, int level = 6);
    // Writes compress(data) to `path`; false on failure.
    static bool writeFile(const std::string& path, const std::string& data);
};

// A ".ccz" container: signature, big-endian type, version, reserved and length, then the
// body.  By default the body is the zlib stream of `data` and the length its true size.
struct CczWriter {
    std::string data;
    std::string signature = "CCZ!";  // written as its first 4 bytes, zero-padded
    uint16_t type = 0;
    uint16_t version = 2;
    uint32_t reserved = 0;
    std::optional<uint32_t> length;   // default: data.size()
    std::optional<std::string> body;  // default: ZlibWriter::compress(data)

    std::string bytes() const;
    bool writeFile(const std::string& path) const;
};

}  // namespace enginetest
