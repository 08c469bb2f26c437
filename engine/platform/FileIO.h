#pragma once
// Whole-file reads and atomic whole-file writes on absolute paths.
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "engine/support/Limits.h"

namespace engine {
namespace platform {

// Reads the regular file at the absolute `path` into a new[] buffer (free with delete[]) and
// sets *size (when given) to the bytes read.  The file is checked with stat before it is
// opened (so a FIFO is never opened) and with fstat once open.  A 0-byte file gives a
// non-null buffer and size 0.  Null and size 0 for a relative path, anything but a regular
// file, a file larger than `cap` (logged: "refused file larger than <cap> bytes: <path>") or a
// read error.
unsigned char* readRegularFile(const char* path, unsigned long* size, size_t cap = kMaxResourceBytes);

// Writes `size` bytes to the absolute `path` through a temporary file in the same folder:
// created with O_EXCL and mode 0600, then given `mode`, written, fsynced and renamed over
// `path`.  False (the temporary file removed, `path` untouched) on any failure.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode);

}  // namespace platform
}  // namespace engine
