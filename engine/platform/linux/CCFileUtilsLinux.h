#pragma once
// The Linux half of the file utilities.
//
// The bundle (the read-only resources shipped with the program) is a folder, the first of:
//   1. the folder given to setBundleRoot (the client's command line);
//   2. $ENGINE_RESOURCE_DIR;
//   3. <folder of the executable>/resources.
// A relative folder is taken relative to the working directory at the moment it is set or
// read, and kept absolute.  A bundle lookup of folder X and file B is <root>/X/B when that is
// a regular file; names are case-sensitive.
//
// The writable folder is userDataDir() + "/", created with mode 0700 on first use.
#include <mutex>
#include <string>

#include "engine/platform/CCFileUtils.h"

namespace engine {

class CCObject;

class CCFileUtilsLinux : public CCFileUtils {
public:
    static constexpr const char kTypeName[] = "CCFileUtilsLinux";

    // Sets the bundle folder for the current instance (emptying its cache) and for every
    // later one; the empty text goes back to the other sources.  Main thread.
    static void setBundleRoot(const std::string& path);
    // The bundle folder in use, without a trailing "/".
    const std::string& getBundleRoot() const { return m_bundleRoot; }

    long getClassTypeInfo() override;
    bool init() override;

    // userDataDir() + "/".  The folder is created (mode 0700) by the first call only, even
    // when several threads make it at once; the path is returned even when creation fails.
    std::string getWritablePath() override;
    // stat with S_ISREG: folders do not count.  A relative path is looked up in the bundle.
    bool isFileExist(const std::string& strFilePath) override;
    // An absolute folder: folder + file when it exists.  Otherwise the bundle's file.
    std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                   const std::string& strFilename) override;

    // The file name is looked up with fullPathForFilename.  A missing file gives null (an
    // empty array) silently; a file that is not an XML property list with the right root
    // gives null (an empty array) and one log line naming the file.
    CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename) override;
    // Written to a temporary file beside `fullPath` and renamed over it (mode 0600).  False
    // when `fullPath` is relative or the file cannot be written or renamed.
    bool writeToFile(CCDictionary* dict, const std::string& fullPath) override;
    CCArray* createCCArrayWithContentsOfFile(const std::string& filename) override;

protected:
    // An absolute path as it is; a relative one in the bundle.
    std::string placeOf(const std::string& path) override;

private:
    friend class CCFileUtils;
    CCFileUtilsLinux() = default;

    // The root of the property list named `filename`, or null (logged unless missing).
    CCObject* readPlistFile(const std::string& filename);

    std::string m_bundleRoot;
    std::once_flag m_writableOnce;
    std::string m_writablePath;
};

}  // namespace engine
