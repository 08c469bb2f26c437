/*
 * Creates zip archives through minizip, with entries whose recorded checksum or size may differ
 * from their data. Ordinary entries let minizip compress and compute those values, while entries
 * with an override are compressed here and closed in raw mode. An archive can be left at a path or
 * returned as bytes by way of a temporary file.
 */
#include "tests/support/writers/ZipWriter.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/writers/CompressionWriters.h"

namespace enginetest {

namespace {


bool writeEntry(zipFile zip, const ZipEntry& entry) {
    zip_fileinfo info;
    // Zeroed so that no field passed to minizip is indeterminate.
    std::memset(&info, 0, sizeof info);
    const int method = entry.deflated ? Z_DEFLATED : 0;
    // Either override is enough to select raw mode; the value not overridden is then filled in
    // with the true one.
    const bool lies = entry.crc.has_value() || entry.uncompressedSize.has_value();
    if (!lies) {
        if (zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK)
            return false;
        if (!entry.data.empty() &&
            zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) != ZIP_OK)
            return false;
        return zipCloseFileInZip(zip) == ZIP_OK;
    }
    // Raw mode: the body is written as given and the recorded values are ours to choose.
    const std::string body = entry.deflated ? deflateWith(entry.data, 6, -15) : entry.data;
    if (zipOpenNewFileInZip2(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                             Z_DEFAULT_COMPRESSION, 1) != ZIP_OK)
        return false;
    if (!body.empty() && zipWriteInFileInZip(zip, body.data(), static_cast<unsigned>(body.size())) != ZIP_OK)
        return false;
    // A zip checksum covers the uncompressed data, so this uses entry.data and not `body`.
    const uLong trueCrc =
        crc32(0L, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()));
    const uLong size = entry.uncompressedSize.value_or(static_cast<uint32_t>(entry.data.size()));
    return zipCloseFileInZipRaw(zip, size, entry.crc.value_or(static_cast<uint32_t>(trueCrc))) == ZIP_OK;
}

}  // namespace

bool ZipWriter::write(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        // The first failure ends the loop, but the archive is still closed below to release the
        // handle.
        if (!writeEntry(zip, entry)) {
            ok = false;
            break;
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
    return ok;
}

std::string ZipWriter::bytes(const std::string& scratchPath, const std::vector<ZipEntry>& entries) {
    // The suffix keeps the temporary archive from overwriting a file at scratchPath itself.
    const std::string path = scratchPath + ".zip-writer";
    // There is no result to report failure with here, so it throws.
    if (!write(path, entries)) throw std::runtime_error("zip writer failed");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::remove(path.c_str());
    return ss.str();
}

}  // namespace enginetest
