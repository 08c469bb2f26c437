#include "engine/platform/Paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace engine {
namespace platform {

namespace {

// The base directory from `variable`, or $HOME + `fallback`.
std::string baseDir(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    std::string base = (home != nullptr && home[0] == '/') ? home : "";
    return base + fallback;
}

std::string withAppFolder(std::string base) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base != "/") base += '/';
    return base + kAppFolderName;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string userDataDir() { return withAppFolder(baseDir("XDG_DATA_HOME", "/.local/share")); }
std::string userConfigDir() { return withAppFolder(baseDir("XDG_CONFIG_HOME", "/.config")); }
std::string userCacheDir() { return withAppFolder(baseDir("XDG_CACHE_HOME", "/.cache")); }

bool makeDirectories(const std::string& path, mode_t mode) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    // Every prefix ending before a "/", then the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return isDirectory(path);
}

}  // namespace platform
}  // namespace engine
