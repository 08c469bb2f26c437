/*
 * Turns resource names into full paths and reads whole files or zip entries into new[] buffers. A
 * relative name is sought in the cache, checked for safety, mapped through the lookup dictionary,
 * then tried under the search paths and resolution directories until isFileExist accepts a place.
 * init seeds both lists, without which the search has nothing to try. Replacing a list or the
 * dictionary empties the cache, because remembered paths may no longer be the right answer.
 */
#include "engine/platform/CCFileUtils.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <new>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/FileIO.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/Limits.h"
#include "engine/support/ResourceName.h"

namespace engine {

namespace {

// Relaxed order is enough because the flag stands alone: no other data is published through it.
std::atomic<bool> s_popupNotify{true};

// Splits at the last "/": the folder part keeps the "/".
void splitAtLastSlash(const std::string& name, std::string& folder, std::string& file) {
    // "a/b/c.png" splits into "a/b/" and "c.png", and "c.png" into "" and "c.png", so joining the
    // parts gives the name back.
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        file = name;
    } else {
        folder = name.substr(0, slash + 1);
        file = name.substr(slash + 1);
    }
}

// An fopen mode that only reads.
bool isReadingMode(const char* mode) {
    // Modes such as "r+" and "rb+" start with 'r' but also write, hence the search for '+'.
    return mode != nullptr && mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
}

}  // namespace

CCFileUtils::CCFileUtils() = default;

CCFileUtils::~CCFileUtils() {
    // Balances the retain taken in setFilenameLookupDictionary.
    if (m_pFilenameLookupDict != nullptr) m_pFilenameLookupDict->release();
}

long CCFileUtils::getClassTypeInfo() { return static_cast<long>(typeNameHash(kTypeName)); }

bool CCFileUtils::init() {
    m_searchPathArray.assign(1, m_strDefaultResRootPath);
    // The single empty entry makes the inner search loop run once with no directory inserted; with
    // an empty list it would not run at all.
    m_searchResolutionsOrderArray.assign(1, std::string());
    return true;
}

void CCFileUtils::purgeCachedEntries() { m_fullPathCache.clear(); }

unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize) {
    // Zeroed first, so the early returns below report size 0 along with null.
    if (pSize != nullptr) *pSize = 0;
    if (pszFileName == nullptr) return nullptr;
    CC_REFUSE_IF_RET(!isReadingMode(pszMode), "getFileData reads only", nullptr);
    const std::string path = fullPathForFilename(pszFileName);
    // A name still relative was not found: it is never opened from the working directory.
    if (!isAbsolutePath(path)) return nullptr;
    return platform::readRegularFile(path.c_str(), pSize);
}

unsigned char* CCFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize) {
    if (pSize != nullptr) *pSize = 0;
    if (pszZipFilePath == nullptr || pszFileName == nullptr || pszZipFilePath[0] != '/') return nullptr;
    // Regular files only: minizip's fopen of a FIFO would wait for a writer.
    struct stat info;
    if (::stat(pszZipFilePath, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;

    unzFile zip = unzOpen(pszZipFilePath);
    if (zip == nullptr) return nullptr;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = false;
    // The body runs once. Each break leads to the shared unzClose and buffer cleanup below, so no
    // failure after the open leaks the handle.
    do {
        // The 1 asks minizip for a case-sensitive comparison.
        if (unzLocateFile(zip, pszFileName, 1) != UNZ_OK) break;
        char entryName[260];
        unz_file_info entry;
        if (unzGetCurrentFileInfo(zip, &entry, entryName, sizeof entryName, nullptr, 0, nullptr, 0) != UNZ_OK) {
            break;
        }
        // The size claimed by the header is checked before allocating, so an oversized entry costs
        // no memory.
        if (entry.uncompressed_size > kMaxResourceBytes) {
            CCLog("refused zip entry larger than %zu bytes: %s", kMaxResourceBytes, pszFileName);
            break;
        }
        if (unzOpenCurrentFile(zip) != UNZ_OK) break;
        size = entry.uncompressed_size;
        // A failed allocation gives null instead of throwing, and readOk carries that on so the
        // entry and archive are still closed. A 0-byte entry gets a non-null array of length zero,
        // skips the loop and can still succeed.
        buffer = new (std::nothrow) unsigned char[size];
        bool readOk = buffer != nullptr;
        unsigned long total = 0;
        while (readOk && total < size) {
            // One call may deliver fewer bytes than asked for, so reading resumes at total until
            // the stated size is reached.
            const int got = unzReadCurrentFile(zip, buffer + total, static_cast<unsigned>(size - total));
            if (got <= 0) {
                readOk = false;  // an error, or data shorter than the header says
                break;
            }
            total += static_cast<unsigned long>(got);
        }
        // The CRC is checked when the whole entry has been read; a mismatch (data changed,
        // or longer than the header says) is a failure.
        const int closed = unzCloseCurrentFile(zip);
        ok = readOk && total == size && closed == UNZ_OK;
    } while (false);
    unzClose(zip);
    if (!ok) {
        // The buffer is still null when the failure came before the allocation; delete[] accepts
        // that.
        delete[] buffer;
        return nullptr;
    }
    // Set on success alone; on failure the 0 stored at the start stands.
    if (pSize != nullptr) *pSize = size;
    return buffer;
}

std::string CCFileUtils::fullPathForFilename(const char* pszFileName) {
    if (pszFileName == nullptr) return std::string();
    const std::string_view name(pszFileName);
    // An empty name finds nothing; it is not worth a log line.
    if (name.empty()) return std::string();
    // Only relative names are ever cached, so the cache can be asked first (without building
    // a string of the name).
    if (const std::string* cached = m_fullPathCache.find(name)) return *cached;
    if (isAbsolutePath(pszFileName)) return std::string(name);

    // Checked after the cache lookup without loss, because a name is inserted only after it has
    // passed this test.
    if (!isSafeResourceName(name)) {
        CCLog("refused resource name: %s", pszFileName);
        return std::string(name);
    }

    // The mapped name is used for the search, while the cache entry and the fallback result keep
    // the name the caller gave.
    const std::string newName = getNewFilename(pszFileName);
    // With search paths "/p/" and "/q/" and resolutions "hd/" and "", "ui/a.png" is tried as
    // "/p/ui/hd/a.png", "/p/ui/a.png", "/q/ui/hd/a.png" and "/q/ui/a.png". An earlier search path
    // therefore outranks a better resolution match in a later one.
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string found = getPathForFilename(newName, resolution, searchPath);
            if (!found.empty()) {
                m_fullPathCache.insert(std::string(name), found);
                return found;
            }
        }
    }
    // The name comes back still relative, which is how getFileData recognises that nothing was
    // found.
    return std::string(name);
}

const std::string* CCFileUtils::cachedFullPathForFilename(const char* pszFileName) const {
    if (pszFileName == nullptr || pszFileName[0] == '\0') return nullptr;
    return m_fullPathCache.find(std::string_view(pszFileName));
}

void CCFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename) {
    if (filename == nullptr) return;
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) return;
    CCDictionary* dict = createCCDictionaryWithContentsOfFile(fullPath);
    if (dict == nullptr) return;
    // dynamic_cast gives null for an object of another type, so a "metadata" or "version" entry of
    // the wrong kind leads to the release below without installing anything.
    if (auto* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("metadata")))) {
        auto* version = dynamic_cast<CCString*>(metadata->objectForKey(std::string("version")));
        if (version != nullptr && version->intValue() == 1) {
            setFilenameLookupDictionary(dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("filenames"))));
        }
    }
    // Gives up the reference that came with the created dictionary. The nested "filenames"
    // dictionary outlives it through the retain in setFilenameLookupDictionary.
    dict->release();
}

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict) {
    m_fullPathCache.clear();
    // The new dictionary is retained before the old one is released, so passing the one already
    // held cannot destroy it in between.
    if (pFilenameLookupDict != nullptr) pFilenameLookupDict->retain();
    if (m_pFilenameLookupDict != nullptr) m_pFilenameLookupDict->release();
    m_pFilenameLookupDict = pFilenameLookupDict;
}

const char* CCFileUtils::fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile) {
    std::string relative = pszRelativeFile != nullptr ? pszRelativeFile : "";
    const size_t slash = relative.rfind('/');
    // "ui/menu.plist" is cut to "ui/", so "a.png" becomes "ui/a.png" when no lookup entry renames
    // it; without a slash nothing is left in front of the name.
    relative.resize(slash == std::string::npos ? 0 : slash + 1);
    CCString* result = CCString::create(relative + getNewFilename(pszFilename));
    return result->getCString();
}

void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    m_fullPathCache.clear();
    m_searchResolutionsOrderArray.clear();
    bool hasEmpty = false;
    // Each entry is taken by value because the loop may add a slash to it: "hd" is stored as
    // "hd/".
    for (std::string order : searchResolutionsOrder) {
        if (order.empty()) {
            hasEmpty = true;
        } else if (order.back() != '/') {
            order += '/';
        }
        m_searchResolutionsOrderArray.push_back(order);
    }
    // The empty directory goes last, so files lying directly in the name's folder are found after
    // the listed directories have been tried.
    if (!hasEmpty) m_searchResolutionsOrderArray.emplace_back();
}

void CCFileUtils::addSearchResolutionsOrder(const char* order) {
    m_searchResolutionsOrderArray.emplace_back(order != nullptr ? order : "");
}

const std::vector<std::string>& CCFileUtils::getSearchResolutionsOrder() { return m_searchResolutionsOrderArray; }

std::string CCFileUtils::normalisedSearchPath(const std::string& path) {
    // With the root "/res/", "ui" becomes "/res/ui/", "" becomes "/res/" and "/data" becomes
    // "/data/".
    std::string full = isAbsolutePath(path) ? path : m_strDefaultResRootPath + path;
    if (!full.empty() && full.back() != '/') full += '/';
    return full;
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    m_fullPathCache.clear();
    m_searchPathArray.clear();
    bool hasRoot = false;
    for (const std::string& path : searchPaths) {
        std::string full = normalisedSearchPath(path);
        // Compared after normalising, so with the root "/res/" an empty entry also counts as the
        // root. The test must come before the move below, which gives up the text.
        if (full == m_strDefaultResRootPath) hasRoot = true;
        m_searchPathArray.push_back(std::move(full));
    }
    if (!hasRoot) m_searchPathArray.push_back(m_strDefaultResRootPath);
}

void CCFileUtils::addSearchPath(const char* path) {
    m_searchPathArray.push_back(normalisedSearchPath(path != nullptr ? path : ""));
}

void CCFileUtils::removeSearchPath(const char* path) {
    // Normalised as on insertion, so "ui" and "ui/" both match a stored "/res/ui/".
    const std::string full = normalisedSearchPath(path != nullptr ? path : "");
    for (auto it = m_searchPathArray.begin(); it != m_searchPathArray.end(); ++it) {
        if (*it == full) {
            m_searchPathArray.erase(it);
            // Leaves at once because erase has invalidated the iterator; later duplicates stay in
            // the list.
            return;
        }
    }
}

const std::vector<std::string>& CCFileUtils::getSearchPaths() { return m_searchPathArray; }

bool CCFileUtils::isAbsolutePath(const std::string& strPath) { return !strPath.empty() && strPath[0] == '/'; }

void CCFileUtils::setPopupNotify(bool bNotify) { s_popupNotify.store(bNotify, std::memory_order_relaxed); }

bool CCFileUtils::isPopupNotify() { return s_popupNotify.load(std::memory_order_relaxed); }

std::string CCFileUtils::getNewFilename(const char* pszFileName) {
    const std::string name = pszFileName != nullptr ? pszFileName : "";
    if (m_pFilenameLookupDict == nullptr || name.empty()) return name;
    auto* mapped = dynamic_cast<CCString*>(m_pFilenameLookupDict->objectForKey(name));
    // An entry that is not a string, or is an empty one, counts as no mapping.
    if (mapped == nullptr || mapped->length() == 0) return name;
    // The table comes from a data file: a value that would leave the resource folders is
    // ignored.
    if (!isSafeResourceName(mapped->m_sString)) return name;
    return mapped->m_sString;
}

std::string CCFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath) {
    std::string folder, file;
    splitAtLastSlash(filename, folder, file);
    // The resolution directory goes between the name's own folder and its file part, not in front
    // of the whole name.
    return getFullPathForDirectoryAndFilename(searchPath + folder + resolutionDirectory, file);
}

std::string CCFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename) {
    std::string path = strDirectory + strFilename;
    return isFileExist(path) ? path : std::string();
}

std::string CCFileUtils::placeOf(const std::string& path) { return path; }

std::string CCFileUtils::irregularEntryFor(const char* pszFileName) {
    if (pszFileName == nullptr || pszFileName[0] == '\0') return std::string();
    if (isAbsolutePath(pszFileName)) {
        struct stat info;
        // stat follows symbolic links, so a link to a regular file counts as regular. A path that
        // cannot be examined yields "", the same as a regular file.
        const bool irregular = ::stat(pszFileName, &info) == 0 && !S_ISREG(info.st_mode);
        return irregular ? std::string(pszFileName) : std::string();
    }
    // fullPathForFilename refuses such a name before searching, so there is no place to report.
    if (!isSafeResourceName(pszFileName)) return std::string();
    std::string folder, file;
    splitAtLastSlash(getNewFilename(pszFileName), folder, file);
    // Visits places in the same order as fullPathForFilename but calls stat itself, because the
    // yes-or-no answer of isFileExist does not tell a missing file from a folder or FIFO.
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            const std::string place = placeOf(searchPath + folder + resolution + file);
            struct stat info;
            if (!place.empty() && ::stat(place.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return place;
        }
    }
    return std::string();
}

// With this base version loadFilenameLookupDictionaryFromFile stops at its null check and keeps
// the current dictionary; a platform class has to override it for lookup files to take effect.
CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string&) { return nullptr; }

bool CCFileUtils::writeToFile(CCDictionary*, const std::string&) { return false; }

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string&) { return nullptr; }

}  // namespace engine
