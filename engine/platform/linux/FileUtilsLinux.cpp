/*
 * Finds resource files under a bundle folder, provides the user's writable folder, and reads and
 * writes property lists. Relative names resolve against the bundle root, while names starting with
 * "/" are used as they are. The root is worked out when the shared instance is initialised and
 * again when setBundleRoot changes it, which also drops the cached lookups. One mutex covers
 * creating and deleting the shared instance and the root override; reading an existing instance
 * takes no lock.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/platform/CCPlist.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCLog.h"

namespace engine {

namespace {

// Atomic so that sharedFileUtils can return an existing instance without locking; changes to it
// are made under s_sharedMutex.
std::atomic<CCFileUtils*> s_sharedFileUtils{nullptr};
std::mutex s_sharedMutex;
// The folder given to setBundleRoot, absolute; empty when none.
std::string s_bundleRootOverride;

bool isRegularFile(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a file counts. Folders, devices and paths that
    // cannot be read give false.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Absolute, without a trailing "/" (except the root folder itself).
std::string absoluteFolder(std::string path) {
    if (path.empty()) return path;
    // A relative folder is fixed against the current directory now, so a later chdir does not move
    // it: "data//" in /srv/app becomes "/srv/app/data". If the current directory is unknown the
    // result is empty, the same as no folder.
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return std::string();
        path = std::string(cwd) + "/" + path;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string executableFolder() {
    char buffer[PATH_MAX];
    // readlink does not terminate the buffer, so the string is built from the returned length.
    // "/opt/game/bin/game" gives "/opt/game/bin".
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    std::string exe(buffer, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// Tries the override, then the environment variable, then "resources" beside the executable. It
// reads s_bundleRootOverride without locking: sharedFileUtils and setBundleRoot already hold
// s_sharedMutex on the way here, and locking it again would deadlock.
std::string findBundleRoot() {
    if (!s_bundleRootOverride.empty()) return s_bundleRootOverride;
    const char* env = std::getenv("ENGINE_RESOURCE_DIR");
    if (env != nullptr && env[0] != '\0') return absoluteFolder(env);
    const std::string exeFolder = executableFolder();
    return exeFolder.empty() ? std::string() : exeFolder + "/resources";
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
    CCFileUtils* utils = s_sharedFileUtils.load(std::memory_order_acquire);
    if (utils != nullptr) return utils;
    std::lock_guard<std::mutex> lock(s_sharedMutex);
    // Checked again under the lock, as another thread may have created the instance in between.
    // The pointer is published only after init(), so the unlocked path never returns a half-built
    // object.
    utils = s_sharedFileUtils.load(std::memory_order_relaxed);
    if (utils == nullptr) {
        utils = new CCFileUtilsLinux();
        utils->init();
        s_sharedFileUtils.store(utils, std::memory_order_release);
    }
    return utils;
}

void CCFileUtils::purgeFileUtils() {
    std::lock_guard<std::mutex> lock(s_sharedMutex);
    // The pointer is emptied before the delete, and the next sharedFileUtils call builds a new
    // instance. Pointers obtained earlier are dangling after this. The destructor runs under the
    // lock, so it must not call sharedFileUtils.
    delete s_sharedFileUtils.exchange(nullptr, std::memory_order_acq_rel);
}

void CCFileUtilsLinux::setBundleRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(s_sharedMutex);
    s_bundleRootOverride = absoluteFolder(path);
    // An existing instance gets the new root and loses its cached entries, which could still lead
    // to the old folder. Without one, init() picks the override up later. An empty path removes
    // the override.
    if (auto* utils = dynamic_cast<CCFileUtilsLinux*>(s_sharedFileUtils.load(std::memory_order_relaxed))) {
        utils->m_bundleRoot = findBundleRoot();
        utils->purgeCachedEntries();
    }
}

long CCFileUtilsLinux::getClassTypeInfo() { return static_cast<long>(typeNameHash(kTypeName)); }

bool CCFileUtilsLinux::init() {
    m_bundleRoot = findBundleRoot();
    return CCFileUtils::init();
}

std::string CCFileUtilsLinux::getWritablePath() {
    // Runs once per instance, and the outcome is kept even on failure: without a folder the path
    // stays empty for good. If only creating the folder fails, the path is still returned and
    // later writes will show the error.
    std::call_once(m_writableOnce, [this] {
        const std::string folder = platform::userDataDir();
        if (folder.empty()) {
            CCLog("no writable folder: XDG_DATA_HOME and HOME are unset and the account has no home folder");
            return;
        }
        if (!platform::makeDirectories(folder, 0700)) {
            CCLog("could not create the writable folder: %s", folder.c_str());
        }
        m_writablePath = folder + "/";
    });
    return m_writablePath;
}

// Only builds the path and does not check that anything is there. Empty means a relative name with
// no bundle root.
std::string CCFileUtilsLinux::placeOf(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return m_bundleRoot.empty() ? std::string() : m_bundleRoot + "/" + path;
}

bool CCFileUtilsLinux::isFileExist(const std::string& strFilePath) {
    if (strFilePath.empty()) return false;
    if (strFilePath[0] == '/') return isRegularFile(strFilePath);
    if (m_bundleRoot.empty()) return false;
    return isRegularFile(m_bundleRoot + "/" + strFilePath);
}

std::string CCFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename) {
    if (!strDirectory.empty() && strDirectory[0] == '/') {
        // The two parts are joined without a separator, so the directory must end in "/": "/data/"
        // and "a.png" give "/data/a.png".
        std::string path = strDirectory + strFilename;
        return isRegularFile(path) ? path : std::string();
    }
    if (m_bundleRoot.empty()) return std::string();
    std::string path = m_bundleRoot + "/" + strDirectory + strFilename;
    return isRegularFile(path) ? path : std::string();
}

CCObject* CCFileUtilsLinux::readPlistFile(const std::string& filename) {
    const std::string path = fullPathForFilename(filename.c_str());
    if (!isAbsolutePath(path)) return nullptr;  // not found
    unsigned long size = 0;
    unsigned char* data = platform::readRegularFile(path.c_str(), &size);
    if (data == nullptr) return nullptr;
    std::string error;
    CCObject* root = plist::read(reinterpret_cast<const char*>(data), size, &error);
    // The buffer belongs to this method and is freed whether or not parsing worked. The returned
    // root carries a reference that the caller has to release.
    delete[] data;
    if (root == nullptr) CCLog("could not read property list %s: %s", path.c_str(), error.c_str());
    return root;
}

CCDictionary* CCFileUtilsLinux::createCCDictionaryWithContentsOfFile(const std::string& filename) {
    CCObject* root = readPlistFile(filename);
    if (root == nullptr) return nullptr;
    if (auto* dict = dynamic_cast<CCDictionary*>(root)) return dict;
    CCLog("could not read property list %s: its root is not a dictionary", filename.c_str());
    // The reference from readPlistFile is still held here, so a root of the wrong type has to be
    // released before null is returned.
    root->release();
    return nullptr;
}

CCArray* CCFileUtilsLinux::createCCArrayWithContentsOfFile(const std::string& filename) {
    CCObject* root = readPlistFile(filename);
    // A null root also fails the cast and falls through, so a missing or unreadable file gives a
    // new empty array, where the dictionary version gives null. Either way the caller owns the
    // result.
    if (auto* array = dynamic_cast<CCArray*>(root)) return array;
    if (root != nullptr) {
        CCLog("could not read property list %s: its root is not an array", filename.c_str());
        root->release();
    }
    return new CCArray();
}

bool CCFileUtilsLinux::writeToFile(CCDictionary* dict, const std::string& fullPath) {
    // Relative paths are refused instead of being resolved against the bundle root or the current
    // directory.
    if (dict == nullptr || !isAbsolutePath(fullPath)) return false;
    const std::string text = plist::write(dict);
    return platform::writeFileAtomically(fullPath, text.data(), text.size(), 0600);
}

}  // namespace engine
