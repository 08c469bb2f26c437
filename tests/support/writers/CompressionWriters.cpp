/*
 * Builds zlib, gzip and ccz byte strings in memory, then writes them out whole, so the same bytes
 * can be used with or without a file.
 */
#include "tests/support/writers/CompressionWriters.h"

#include <fstream>

namespace enginetest {

namespace {

void putBigEndian(std::string& out, uint32_t value, int bytes) {
    // Highest byte first: value 2 in 2 bytes gives 00 02.
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

std::string ZlibWriter::compress(const std::string& data, int level) { return deflateWith(data, level, 15); }

// In zlib's window-bits convention, 15 is the largest window with a zlib wrapper, and adding 16
// selects a gzip wrapper.
std::string GzipWriter::compress(const std::string& data, int level) {
    return deflateWith(data, level, 15 + 16);
}

bool GzipWriter::writeFile(const std::string& path, const std::string& data) {
    return writeWhole(path, compress(data));
}

std::string CczWriter::bytes() const {
    std::string out = signature.substr(0, 4);
    // A short signature such as "CC" gains two zero bytes, keeping later fields at fixed offsets.
    out.resize(4, '\0');
    putBigEndian(out, type, 2);
    putBigEndian(out, version, 2);
    putBigEndian(out, reserved, 4);
    putBigEndian(out, length ? *length : static_cast<uint32_t>(data.size()), 4);
    out += body ? *body : ZlibWriter::compress(data);
    return out;
}

bool CczWriter::writeFile(const std::string& path) const { return writeWhole(path, bytes()); }

}  // namespace enginetest
