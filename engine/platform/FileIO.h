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

// Checks the target of a write that replaces `path` by renaming a temporary file over it, and
// creates that temporary beside it (O_EXCL).  A target that exists and is neither a regular
// file nor a symlink (a directory, a device node, a FIFO, a socket) is refused, and so is a
// symlink to something that exists and is not a regular file: one log line naming `what`, -1,
// nothing created.  A symlink to a regular file (or to nothing) is replaced, not followed.
// The temporary gets `mode` when it is 0 or more; with -1 a new file gets 0666 filtered by the
// process umask and a replaced regular file keeps its permission bits.  Returns the open
// descriptor and sets *tmpPath to the temporary's name.
int openReplacementBeside(const std::string& path, const char* what, int mode, std::string* tmpPath);

// Writes `size` bytes to the absolute `path` through a temporary file in the same folder
// (openReplacementBeside with `mode`): written, fsynced and renamed over `path`.  False (the
// temporary file removed, `path` untouched) on a refused target or any failure.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode);

}  // namespace platform
}  // namespace engine
