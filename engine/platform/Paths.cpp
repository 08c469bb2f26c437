/*
 * Works out the per-user data, config and cache folders and creates folder chains on request. Each
 * folder call takes a base directory from the environment or, failing that, from a home folder,
 * then appends the application folder; an empty string passes through both steps as the failure
 * value. The home lookup is a replaceable function pointer shared by the three calls and used only
 * when HOME gives no absolute path.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace engine {
namespace platform {

namespace {

std::string passwordHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry;
    struct passwd* found = nullptr;
    // ERANGE means the entry's strings did not fit, so the buffer doubles and the call repeats;
    // from 16384 bytes that is at most six doublings, to 1 MiB.
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    // pw_dir points into the local buffer, so it is copied into the returned string here.
    return found != nullptr && found->pw_dir != nullptr ? found->pw_dir : "";
}

HomeLookup g_homeLookup = passwordHome;

// The base directory from `variable`, or the home folder + `fallback`; empty without a home.
// The root folder is no home: folders made there would be shared by every account.
std::string baseDir(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    const char* variableHome = std::getenv("HOME");
    std::string home = variableHome != nullptr && variableHome[0] == '/' ? variableHome : g_homeLookup();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home.empty() || home[0] != '/' || home == "/") return std::string();
    return home + fallback;
}

std::string withAppFolder(std::string base) {
    if (base.empty()) return base;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base != "/") base += '/';
    return base + kAppFolderName;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

HomeLookup setAccountHomeLookup(HomeLookup lookup) {
    HomeLookup previous = g_homeLookup;
    g_homeLookup = lookup != nullptr ? lookup : passwordHome;
    return previous;
}

std::string userDataDir() { return withAppFolder(baseDir("XDG_DATA_HOME", "/.local/share")); }
std::string userConfigDir() { return withAppFolder(baseDir("XDG_CONFIG_HOME", "/.config")); }
std::string userCacheDir() { return withAppFolder(baseDir("XDG_CACHE_HOME", "/.cache")); }

bool makeDirectories(const std::string& path, mode_t mode) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    // Every prefix ending before a "/", then the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
        // A folder that already exists is no failure. For "/a/b" this makes "/a", then "/a/b".
        if (!prefix.empty() && ::mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // EEXIST is also the answer for a plain file of that name, so the end result is checked.
    return isDirectory(path);
}

}  // namespace platform
}  // namespace engine
