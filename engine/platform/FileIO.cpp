#include "engine/platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

int openReplacementBeside(const std::string& path, const char* what, int mode, std::string* tmpPath) {
    tmpPath->clear();
    // lstat first: a symlink itself is replaced, never followed, but only when what it names is
    // missing or a regular file.  Renaming over a device node, a FIFO or a socket (or a link to
    // one) would destroy it, and the caller meant to write to a file.
    struct stat link;
    struct stat target;
    bool existing = false;
    if (::lstat(path.c_str(), &link) == 0) {
        if (S_ISLNK(link.st_mode)) {
            if (::stat(path.c_str(), &target) == 0) {
                if (!S_ISREG(target.st_mode)) {
                    CCLog("engine: %s write refused, %s links to something that is not a regular file", what,
                          path.c_str());
                    return -1;
                }
                existing = true;
            }
        } else if (S_ISREG(link.st_mode)) {
            target = link;
            existing = true;
        } else {
            CCLog("engine: %s write refused, %s is %s", what, path.c_str(),
                  S_ISDIR(link.st_mode) ? "a directory" : "not a regular file");
            return -1;
        }
    }

    // Created with O_EXCL: the kernel filters 0666 through the umask, as for any new file.
    const mode_t createMode = mode >= 0 ? 0600 : 0666;
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    std::string name;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%u", static_cast<long>(::getpid()),
                      counter.fetch_add(1, std::memory_order_relaxed));
        name = path + suffix;
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, createMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        CCLog("engine: %s write failed, cannot create a temporary beside %s (%s)", what, path.c_str(),
              std::strerror(errno));
        return -1;
    }
    // An explicit mode wins; otherwise a replaced file keeps its permission bits.
    int chmodResult = 0;
    if (mode >= 0) {
        chmodResult = ::fchmod(fd, static_cast<mode_t>(mode));
    } else if (existing) {
        chmodResult = ::fchmod(fd, target.st_mode & 07777);
    }
    if (chmodResult != 0) {
        CCLog("engine: %s write failed, cannot set the mode of %s (%s)", what, name.c_str(), std::strerror(errno));
        ::close(fd);
        ::unlink(name.c_str());
        return -1;
    }
    *tmpPath = name;
    return fd;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode) {
    if (path.empty() || path[0] != '/' || path.back() == '/') return false;
    std::string name;
    const int fd = openReplacementBeside(path, "file", static_cast<int>(mode & 07777), &name);
    if (fd < 0) return false;

    bool ok = true;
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
    if (ok && ::rename(name.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(name.c_str());
    return ok;
}

}  // namespace platform
}  // namespace engine
