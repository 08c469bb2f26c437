#pragma once
// Test-only zip archives on minizip's zip.h: stored and deflated entries, and entries whose
// recorded CRC or uncompressed size lies.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

struct ZipEntry {
    ZipEntry(std::string entryName, std::string bytes, bool deflate = true, std::optional<uint32_t> recordedCrc = {},
             std::optional<uint32_t> recordedSize = {})
        : name(std::move(entryName)),
          data(std::move(bytes)),
          deflated(deflate),
          crc(recordedCrc),
          uncompressedSize(recordedSize) {}

    std::string name;
    std::string data;
    bool deflated = true;
    // Recorded instead of the true values when set.
    std::optional<uint32_t> crc;
    std::optional<uint32_t> uncompressedSize;
};

struct ZipWriter {
    // Writes the entries, in order, to a new archive at `path`; false on failure.
    static bool write(const std::string& path, const std::vector<ZipEntry>& entries);
    // The archive's bytes (written through a temporary file beside `scratchPath`).
    static std::string bytes(const std::string& scratchPath, const std::vector<ZipEntry>& entries);
};

}  // namespace enginetest
