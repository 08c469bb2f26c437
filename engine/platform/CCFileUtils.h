#pragma once
// File lookup and whole-file reads.  A relative resource name is turned into a full path by
// trying every search path (outer loop) with every resolution directory (inner loop); the
// first existing file wins and is remembered in a cache.  The platform half (CCFileUtilsLinux)
// supplies the bundle lookup, existence tests, the writable folder and property lists.
//
// Everything here belongs to the main thread, except getWritablePath, which network threads
// call too, and sharedFileUtils, whose first call may come from any thread.
//
// Resource names that are relative must be safe (engine::isSafeResourceName): an unsafe one
// is refused with one log line, "refused resource name: <name>", and comes back unchanged
// and uncached, so every reader then fails.  Absolute names pass through unchanged.  Nothing
// is ever opened relative to the working directory.
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/OrderedHashMap.h"
#include "engine/support/TypeInfo.h"

namespace engine {

class CCArray;
class CCDictionary;

class CCFileUtils : public TypeInfo {
public:
    static constexpr const char kTypeName[] = "CCFileUtils";

    // The platform instance, created and initialised on first use.
    static CCFileUtils* sharedFileUtils();
    // Deletes the instance; the next sharedFileUtils() makes a fresh one.
    static void purgeFileUtils();

    long getClassTypeInfo() override;
    ~CCFileUtils() override;

    // Empties the full-path cache.
    virtual void purgeCachedEntries();

    // The whole file named `pszFileName` (resolved by fullPathForFilename) in a new[] buffer
    // (free with delete[]; no terminating zero) with its size in *pSize; null and size 0
    // when it is not found or cannot be read.  `pszMode` is an fopen reading mode ("r",
    // "rb", "rt"); a mode that would write is refused.  Regular files only, at most
    // kMaxResourceBytes (a larger file is refused with a log line).  A 0-byte file gives a
    // non-null buffer and size 0.  A missing file logs nothing.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);

    // The uncompressed bytes of entry `pszFileName` (exact, case-sensitive name) of the zip
    // archive at the absolute path `pszZipFilePath` (used as given, not looked up), in a new[]
    // buffer, with the size; null and size 0 on any failure: a relative path, a missing
    // archive or entry, an entry larger than kMaxResourceBytes, an entry whose data is
    // shorter or longer than its header says, or a CRC mismatch.
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);

    // The full path of a file name, or the name itself when nothing is found (not cached, so
    // a file created later is found by the next call).
    virtual std::string fullPathForFilename(const char* pszFileName);
    // The same under the name other code knows it by.
    std::string getFullPath(const char* pszFileName) { return fullPathForFilename(pszFileName); }
    // The full path fullPathForFilename would return from its cache for `pszFileName`, or
    // null when the name is not cached; nothing is looked up on disk.  The text stays valid
    // until the cache next changes.  For hot callers that only need to read the path: no
    // copy is made.  A class that overrides fullPathForFilename overrides this too.
    virtual const std::string* cachedFullPathForFilename(const char* pszFileName) const;

    // Reads a lookup file: when its "metadata" dictionary has "version" 1, its "filenames"
    // dictionary becomes the lookup dictionary.  Anything else leaves it unchanged.
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    // Empties the cache and keeps (retains) `pFilenameLookupDict`; null clears it.
    virtual void setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict);

    // The folder part of `pszRelativeFile` (up to its last "/") followed by the looked-up
    // name of `pszFilename`; no existence test.  The text belongs to an autoreleased string.
    virtual const char* fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile);

    // Empties the cache; keeps each entry with a "/" added to a non-empty one; the empty
    // directory is appended last unless listed.
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    // Appended as given (no "/" added); the cache stays.
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();

    // Empties the cache; each entry gets the root prefixed when relative and a "/" appended
    // when non-empty; the root is appended last unless listed.
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    // The same rule, appended; the cache stays.
    virtual void addSearchPath(const char* path);
    // The same rule; the first equal entry is removed.  The cache stays.
    virtual void removeSearchPath(const char* path);
    virtual const std::vector<std::string>& getSearchPaths();

    // The writable folder, ending in "/"; empty when there is none (no home folder).
    virtual std::string getWritablePath() = 0;
    // Whether a regular file exists at the path (a relative path is looked up in the bundle).
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    // Here: the first character is "/".
    virtual bool isAbsolutePath(const std::string& strPath);

    // The pop-up notice switch (initially on).  Stored and read only; nothing acts on it.
    virtual void setPopupNotify(bool bNotify);
    virtual bool isPopupNotify();

    // searchPaths = [root], resolution directories = [""].
    virtual bool init();

    // The file-name lookup: the non-empty, safe text the lookup dictionary maps the name to,
    // otherwise the name.
    virtual std::string getNewFilename(const char* pszFileName);
    // getFullPathForDirectoryAndFilename(searchPath + the name's folder + resolution
    // directory, the name's file part).
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    // directory + file when isFileExist says so, else "".
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

    // For a message about a name that gives no data: the first place its lookup passes over
    // because something other than a regular file is there (a folder, a FIFO), or "" when the
    // lookup meets nothing of that name.
    std::string irregularEntryFor(const char* pszFileName);

    // Property lists (see CCPlist.h); the base versions give null, false and null.
    // A dictionary with one reference owned by the caller, or null.
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    // Writes `dict` to the absolute `fullPath`; the real outcome.
    virtual bool writeToFile(CCDictionary* dict, const std::string& fullPath);
    // An array with one reference owned by the caller.
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

protected:
    CCFileUtils();
    CCFileUtils(const CCFileUtils&) = delete;
    CCFileUtils& operator=(const CCFileUtils&) = delete;

    // The search-path rule: root prefixed to a relative entry, "/" appended when non-empty.
    std::string normalisedSearchPath(const std::string& path);
    // The absolute place isFileExist looks at for `path`, or "" when there is none; the base
    // takes the path as it stands.
    virtual std::string placeOf(const std::string& path);

    struct TextHash {
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct TextEq {
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    CCDictionary* m_pFilenameLookupDict = nullptr;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_strDefaultResRootPath;
    OrderedHashMap<std::string, std::string, TextHash, TextEq> m_fullPathCache;
};

}  // namespace engine
