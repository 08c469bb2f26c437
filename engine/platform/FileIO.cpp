#include "engine/platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/support/CCLog.h"

namespace engine {
namespace platform {

unsigned char* readRegularFile(const char* path, unsigned long* size, size_t cap) {
    if (size != nullptr) *size = 0;
    if (path == nullptr || path[0] != '/') return nullptr;

    // stat first: opening a FIFO would wait for a writer.
    struct stat info;
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    if (static_cast<unsigned long long>(info.st_size) > cap) {
        CCLog("refused file larger than %zu bytes: %s", cap, path);
        return nullptr;
    }

    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    // The path may have been replaced between stat and open: check what was opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return nullptr;
    }
    if (static_cast<unsigned long long>(info.st_size) > cap) {
        CCLog("refused file larger than %zu bytes: %s", cap, path);
        ::close(fd);
        return nullptr;
    }

    const size_t expected = static_cast<size_t>(info.st_size);
    unsigned char* buffer = new (std::nothrow) unsigned char[expected];
    if (buffer == nullptr) {
        ::close(fd);
        return nullptr;
    }
    // Up to the size seen by fstat, or the end of the file if it shrank meanwhile.
    size_t total = 0;
    while (total < expected) {
        const ssize_t got = ::read(fd, buffer + total, expected - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            delete[] buffer;
            ::close(fd);
            return nullptr;
        }
        if (got == 0) break;
        total += static_cast<size_t>(got);
    }
    ::close(fd);
    if (size != nullptr) *size = static_cast<unsigned long>(total);
    return buffer;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode) {
    if (path.empty() || path[0] != '/' || path.back() == '/') return false;
    std::string pattern = path + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp creates the file with O_EXCL and mode 0600.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;

    bool ok = ::fchmod(fd, mode) == 0;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (ok && left > 0) {
        const ssize_t wrote = ::write(fd, p, left);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += wrote;
        left -= static_cast<size_t>(wrote);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(name.data());
    return ok;
}

}  // namespace platform
}  // namespace engine
