/*
 * Checks how the file utilities turn a resource name into a path and read it, from plain files and
 * from zip archives. A name is first checked for safety, then mapped by the lookup dictionary,
 * then tried against search paths and resolution directories, and a hit is cached under the
 * requested name. Much of the care goes to that cache, because tests that move files or change
 * lists see old answers until something empties it. The rest covers the per-user folders and the
 * bundle root, which depend on the process environment. Scoped helpers restore that environment,
 * and the shared instance is purged where a new one must read it.
 */
#include <fcntl.h>
#include <pwd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/Paths.h"
#include "engine/support/Limits.h"
#include "engine/support/ResourceName.h"
#include "engine/support/TypeInfo.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/PlistTexts.h"
#include "tests/support/writers/ZipWriter.h"

using engine::CCDictionary;
using engine::CCFileUtils;
using engine::CCFileUtilsLinux;
using engine::CCString;
using enginetest::BundleFixture;
using enginetest::LogCapture;
using enginetest::ScopedEnv;
using enginetest::TempDir;
using enginetest::ZipEntry;
using enginetest::ZipWriter;

namespace {

using Strings = std::vector<std::string>;

// Owns a getFileData buffer.
struct Data {
    unsigned char* p = nullptr;
    // Starts at a value no test expects, so a size of 0 after a failure shows that the call wrote
    // it.
    unsigned long size = 12345;
    // The buffers come from new[], so they need delete[]; for null this does nothing.
    ~Data() { delete[] p; }
    // Uses the size and not a terminator, so zero bytes inside the data survive. Only meaningful
    // once p is known not to be null.
    std::string text() const { return std::string(reinterpret_cast<const char*>(p), size); }
};

// Runs the body with the working directory set to `dir`, then restores it.
class ScopedCwd {
public:
    // The working directory belongs to the whole process, so the old one is remembered as a path
    // and restored when the scope ends.
    explicit ScopedCwd(const std::string& dir) {
        char buf[PATH_MAX];
        EXPECT_NE(getcwd(buf, sizeof buf), nullptr);
        old_ = buf;
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    ~ScopedCwd() { EXPECT_EQ(chdir(old_.c_str()), 0); }

private:
    std::string old_;
};

}  // namespace

// ---- names ----

TEST(ResourceName, SafeNamesAreRelativeWithoutParentSegmentsBackslashesOrNul) {
    // Only a whole segment of two dots is refused: "a..b/c" and "..a" pass, while "a/.." does not.
    // The last case needs its explicit length of 3, or the string would stop before the zero byte
    // and count as the harmless "a".
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"a.png", true},         {"ui/a.png", true},       {"a..b/c", true},   {"./a", true},
        {"..a", true},           {"", false},              {"/etc/passwd", false}, {"../a", false},
        {"a/../b", false},       {"a/..", false},          {"..", false},      {"a\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::isSafeResourceName(c.name), c.safe) << c.name;
    }
}

// ---- search paths and resolution directories ----

TEST_F(BundleFixture, InitSearchesTheBundleTopLevelOnly) {
    // The empty entry stands for the top level of the bundle in both lists.
    EXPECT_EQ(utils->getSearchPaths(), Strings{""});
    EXPECT_EQ(utils->getSearchResolutionsOrder(), Strings{""});
    EXPECT_EQ(utils->getClassTypeInfo(), static_cast<long>(engine::typeNameHash("CCFileUtilsLinux")));
}

// Setting the list adds a missing slash to entries that are not empty, and appends the empty entry
// for the bundle root unless it was given. An absolute folder is kept as it is.
TEST_F(BundleFixture, SearchPathListsFollowTheRootAndSlashRules) {
    struct Case {
        Strings given;
        Strings expected;
    };
    const Case cases[] = {
        {{"a", "b/"}, {"a/", "b/", ""}},
        {{"", "a"}, {"", "a/"}},
        {{"/abs/w"}, {"/abs/w/", ""}},
        {{}, {""}},
    };
    for (const auto& c : cases) {
        utils->setSearchPaths(c.given);
        EXPECT_EQ(utils->getSearchPaths(), c.expected);
    }
    utils->setSearchPaths({"a"});
    utils->addSearchPath("c");
    // An added path goes behind the root entry that setting the list has already appended, so here
    // the bundle root is searched before "c/".
    EXPECT_EQ(utils->getSearchPaths(), (Strings{"a/", "", "c/"}));
    utils->removeSearchPath("a/");
    utils->removeSearchPath("missing");
    EXPECT_EQ(utils->getSearchPaths(), (Strings{"", "c/"}));
}

// Adding or removing a search path leaves cached answers alone, while setting either list drops
// them.
TEST_F(BundleFixture, OnlySettingAListEmptiesTheFullPathCache) {
    const std::string top = put("x.png");
    EXPECT_EQ(utils->fullPathForFilename("x.png"), top);
    const std::string inA = put("a/x.png");
    const std::string inAhd = put("a/hd/x.png");
    // The cached file is deleted, so an answer that still names it can only come from the cache.
    ASSERT_EQ(unlink(top.c_str()), 0);
    // From here a fresh search finds another file than the cached one.
    utils->addSearchPath("a");
    // Only "a/" is left in the list now, so a fresh search would find a/x.png. The next line still
    // gets the old path.
    utils->removeSearchPath("");
    EXPECT_EQ(utils->fullPathForFilename("x.png"), top);
    utils->setSearchPaths({"a"});
    EXPECT_EQ(utils->fullPathForFilename("x.png"), inA);
    utils->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(utils->fullPathForFilename("x.png"), inAhd);
}

TEST_F(BundleFixture, RemoveSearchPathRemovesTheFirstEqualEntryOnly) {
    utils->setSearchPaths({"a", "b", "a/"});
    // The argument gets its slash before the comparison, so "a" matches the stored "a/". The
    // second equal entry stays where it is.
    utils->removeSearchPath("a");
    EXPECT_EQ(utils->getSearchPaths(), (Strings{"b/", "a/", ""}));
}

// Setting the order adds the slash, but addSearchResolutionsOrder stores the text unchanged: "sd"
// stays without one, so a caller who means a folder has to write the slash.
TEST_F(BundleFixture, ResolutionOrdersGetASlashOnlyWhenSet) {
    utils->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(utils->getSearchResolutionsOrder(), (Strings{"hd/", ""}));
    utils->setSearchResolutionsOrder({"", "hd"});
    EXPECT_EQ(utils->getSearchResolutionsOrder(), (Strings{"", "hd/"}));
    utils->addSearchResolutionsOrder("sd");
    EXPECT_EQ(utils->getSearchResolutionsOrder(), (Strings{"", "hd/", "sd"}));
}

// For each search path, all the resolution directories are tried before the next path. In the
// second case a/x.png therefore wins over b/hd/x.png, although only the latter lies in a
// resolution directory.
TEST_F(BundleFixture, SearchPathsAreTheOuterLoop) {
    struct Case {
        Strings files;
        std::string expected;  // relative to the bundle
    };
    const Case cases[] = {
        {{"a/hd/x.png", "a/x.png", "b/hd/x.png"}, "a/hd/x.png"},
        {{"a/x.png", "b/hd/x.png"}, "a/x.png"},
        {{"b/hd/x.png", "b/x.png", "x.png"}, "b/hd/x.png"},
        {{"x.png"}, "x.png"},
    };
    for (const auto& c : cases) {
        TempDir root;
        CCFileUtilsLinux::setBundleRoot(root.path());
        // Setting the lists again also empties the cache, so the path found for the previous
        // case's root is not returned here.
        utils->setSearchPaths({"a", "b"});
        utils->setSearchResolutionsOrder({"hd"});
        for (const auto& f : c.files) putFile(root.path(), f, f);
        EXPECT_EQ(utils->fullPathForFilename("x.png"), root.file(c.expected));
    }
}

// The parts are joined as search path, folder from the name, resolution directory, file name: "a/"
// + "ccb/" + "hd/" + "scene.ccbi".
TEST_F(BundleFixture, AFolderInTheNameGoesBetweenSearchPathAndResolutionDirectory) {
    const std::string path = put("a/ccb/hd/scene.ccbi");
    utils->setSearchPaths({"a"});
    utils->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(utils->fullPathForFilename("ccb/scene.ccbi"), path);
}

TEST_F(BundleFixture, WritableCopyShadowsTheBundleAndStaysCachedAfterDeletion) {
    TempDir writable;
    const std::string mine = putFile(writable.path(), "cfg.csv", "new");
    const std::string shipped = put("cfg.csv", "old");
    // The absolute writable folder comes before the empty bundle entry, so its copy is found
    // first.
    utils->setSearchPaths({writable.path(), ""});
    EXPECT_EQ(utils->fullPathForFilename("cfg.csv"), mine);

    ASSERT_EQ(unlink(mine.c_str()), 0);
    // A cached hit is returned without checking that the file still exists.
    EXPECT_EQ(utils->fullPathForFilename("cfg.csv"), mine);  // stale until purged
    utils->purgeCachedEntries();
    EXPECT_EQ(utils->fullPathForFilename("cfg.csv"), shipped);
}

// The cache read in place answers exactly what a cached lookup would return, and nothing
// for names it never resolved, misses, absolute names, or after a purge.
TEST_F(BundleFixture, CachedFullPathIsTheCachedLookupOnly) {
    const std::string path = put("ui/hit.png");
    const std::string absolute = put("abs.png");
    EXPECT_EQ(utils->cachedFullPathForFilename("ui/hit.png"), nullptr) << "not looked up yet";
    EXPECT_EQ(utils->fullPathForFilename("ui/hit.png"), path);
    const std::string* cached = utils->cachedFullPathForFilename("ui/hit.png");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(*cached, path);
    EXPECT_EQ(utils->fullPathForFilename("gone.png"), "gone.png");
    EXPECT_EQ(utils->fullPathForFilename(absolute.c_str()), absolute);
    // Covers null, the empty name, a miss, an absolute path and a folder that is merely the start
    // of a cached name. The last shows that the key has to match as a whole.
    const char* none[] = {nullptr, "", "gone.png", absolute.c_str(), "ui"};
    for (const char* name : none) {
        EXPECT_EQ(utils->cachedFullPathForFilename(name), nullptr) << (name != nullptr ? name : "(null)");
    }
    utils->purgeCachedEntries();
    EXPECT_EQ(utils->cachedFullPathForFilename("ui/hit.png"), nullptr);
}

// A miss returns the requested name itself. As it is not remembered, a file created later is found
// without a purge.
TEST_F(BundleFixture, MissesAreNotCached) {
    EXPECT_EQ(utils->fullPathForFilename("late.png"), "late.png");
    const std::string path = put("late.png");
    EXPECT_EQ(utils->fullPathForFilename("late.png"), path);
}

TEST_F(BundleFixture, AbsoluteNamesComeBackUnchanged) {
    const std::string existing = put("abs.png");
    EXPECT_EQ(utils->fullPathForFilename(existing.c_str()), existing);
    // An absolute name is returned even when nothing exists there, so the result alone does not
    // prove that the file exists.
    EXPECT_EQ(utils->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_EQ(utils->getFullPath("/no/such/file.png"), "/no/such/file.png");
    EXPECT_TRUE(utils->isAbsolutePath("/x"));
    EXPECT_FALSE(utils->isAbsolutePath("~/x"));
    EXPECT_FALSE(utils->isAbsolutePath(""));
}

TEST_F(BundleFixture, GetFullPathForwardsToTheLookup) {
    const std::string path = put("ui/ok.png");
    EXPECT_EQ(utils->getFullPath("ui/ok.png"), path);
}

// A folder does not count as existing, whether named by its absolute path or relative to the
// bundle, and looking it up is a miss that returns the name.
TEST_F(BundleFixture, ExistenceCountsRegularFilesOnly) {
    const std::string file = put("d/f.txt");
    EXPECT_TRUE(utils->isFileExist(file));
    EXPECT_TRUE(utils->isFileExist("d/f.txt"));  // in the bundle
    EXPECT_FALSE(utils->isFileExist(bundle.file("d")));
    EXPECT_FALSE(utils->isFileExist("d"));
    EXPECT_FALSE(utils->isFileExist(""));
    EXPECT_EQ(utils->fullPathForFilename("d"), "d");
}

// ---- lookup dictionary ----

TEST_F(BundleFixture, LookupDictionaryMapsANameAndCachesTheResultUnderIt) {
    const std::string b = put("B.png");
    put("A.png");
    CCDictionary* table = new CCDictionary();
    CCString* to = new CCString("B.png");
    // The value comes first and the key second: requests for "A.png" are sent to "B.png". After
    // the two releases only the table holds the string and only the utilities hold the table.
    table->setObject(to, "A.png");
    to->release();
    utils->setFilenameLookupDictionary(table);
    table->release();

    EXPECT_EQ(utils->fullPathForFilename("A.png"), b);
    // Without emptying the cache, the path of B.png would still be returned for "A.png" after the
    // mapping is gone.
    utils->setFilenameLookupDictionary(nullptr);  // empties the cache too
    EXPECT_EQ(utils->fullPathForFilename("A.png"), bundle.file("A.png"));
}

// The value of a mapping is checked as well as the requested name, so a table cannot lead a lookup
// out of the bundle. The request then goes on under its own name.
TEST_F(BundleFixture, UnsafeLookupValuesAreIgnored) {
    const std::string a = put("A.png");
    CCDictionary* table = new CCDictionary();
    CCString* to = new CCString("../outside.png");
    table->setObject(to, "A.png");
    to->release();
    utils->setFilenameLookupDictionary(table);
    table->release();
    EXPECT_EQ(utils->getNewFilename("A.png"), "A.png");
    EXPECT_EQ(utils->fullPathForFilename("A.png"), a);
}

// A lookup file takes effect only if its metadata gives version 1. Another version or no metadata
// at all leaves the current table as it was.
TEST_F(BundleFixture, LookupFileIsUsedOnlyWithVersionOne) {
    const std::string b = put("B.png");
    put("A.png");
    struct Case {
        std::string text;
        bool applies;
    };
    const Case cases[] = {
        {enginetest::lookupPlist("1", "A.png", "B.png"), true},
        {enginetest::lookupPlist("2", "A.png", "B.png"), false},
        {enginetest::plistDocument("<dict><key>filenames</key><dict><key>A.png</key><string>B.png</string>"
                                   "</dict></dict>"),
         false},
    };
    for (const auto& c : cases) {
        // Drops the table and the cached answer of the previous case; otherwise a case that should
        // not apply could still see B.png.
        utils->setFilenameLookupDictionary(nullptr);
        put("lookup.plist", c.text);
        utils->loadFilenameLookupDictionaryFromFile("lookup.plist");
        EXPECT_EQ(utils->fullPathForFilename("A.png"), c.applies ? b : bundle.file("A.png")) << c.text;
    }
    // A later file without metadata leaves the table in place.
    utils->setFilenameLookupDictionary(nullptr);
    put("v1.plist", enginetest::lookupPlist("1", "A.png", "B.png"));
    put("bare.plist", enginetest::plistDocument("<dict/>"));
    utils->loadFilenameLookupDictionaryFromFile("v1.plist");
    utils->loadFilenameLookupDictionaryFromFile("bare.plist");
    utils->loadFilenameLookupDictionaryFromFile("missing.plist");
    // Still B.png after a file without metadata and a missing file, so a failed load does not
    // clear a good table.
    EXPECT_EQ(utils->fullPathForFilename("A.png"), b);
    // Nor does a file of another version.
    put("C.png");
    // C.png exists and differs from the current target, so a wrongly applied version 2 file would
    // show up as that path.
    put("v2.plist", enginetest::lookupPlist("2", "A.png", "C.png"));
    utils->loadFilenameLookupDictionaryFromFile("v2.plist");
    EXPECT_EQ(utils->fullPathForFilename("A.png"), b);
    // Version 1 without "filenames" clears it.
    put("v1-bare.plist",
        enginetest::plistDocument("<dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict></dict>"));
    utils->loadFilenameLookupDictionaryFromFile("v1-bare.plist");
    EXPECT_EQ(utils->fullPathForFilename("A.png"), bundle.file("A.png"));
}

TEST_F(BundleFixture, AnEmptyLookupValueFallsBackToTheRequestedName) {
    const std::string a = put("A.png");
    put("lookup.plist", enginetest::lookupPlist("1", "A.png", ""));
    utils->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(utils->getNewFilename("A.png"), "A.png");
    EXPECT_EQ(utils->fullPathForFilename("A.png"), a);
}

// None of these files exist. The result is built from the text alone: everything up to the last
// slash of the second name, then the first name. Without a slash the first name comes back bare.
TEST_F(BundleFixture, FullPathFromRelativeFileTakesTheFolderOfTheOtherFile) {
    enginetest::drainPool();
    EXPECT_STREQ(utils->fullPathFromRelativeFile("x.png", "ui/panel.ccbi"), "ui/x.png");
    EXPECT_STREQ(utils->fullPathFromRelativeFile("x.png", "panel.ccbi"), "x.png");
    EXPECT_STREQ(utils->fullPathFromRelativeFile("x.png", "/abs/ui/panel.ccbi"), "/abs/ui/x.png");
    enginetest::drainPool();
}

// ---- unsafe names and the working directory ----

TEST_F(BundleFixture, UnsafeNamesAreRefusedWithOneLineAndNotCached) {
    put("a/b.png");
    utils->setSearchPaths({"a"});
    const char* names[] = {"../etc/passwd", "a/../../b.png", "a\\b.png", "x/.."};
    for (const char* name : names) {
        LogCapture log;
        EXPECT_EQ(utils->fullPathForFilename(name), name);
        // Counted before the read below, so the single line belongs to the lookup alone.
        EXPECT_EQ(log.count(std::string("refused resource name: ") + name), 1u) << name;
        // The read has to refuse the name on its own account, because the lookup returns a refused
        // name unchanged.
        Data d;
        d.p = utils->getFileData(name, "rb", &d.size);
        EXPECT_EQ(d.p, nullptr);
        EXPECT_EQ(d.size, 0u);
    }
}

// A failed lookup returns the name itself, and opening that relative name would reach the working
// directory. The file is placed exactly there to show that the read does not do so.
TEST_F(BundleFixture, AMissingNameIsNeverOpenedFromTheWorkingDirectory) {
    TempDir cwd;
    putFile(cwd.path(), "cwdonly.txt", "from the working directory");
    // Declared after the temporary folder, so the old directory is restored before the folder is
    // removed.
    ScopedCwd here(cwd.path());
    LogCapture log;
    Data d;
    d.p = utils->getFileData("cwdonly.txt", "rb", &d.size);
    EXPECT_EQ(d.p, nullptr);
    EXPECT_EQ(d.size, 0u);
    EXPECT_TRUE(enginetest::messageLines(log).empty());  // a missing file reports nothing
}

// ---- whole-file reads ----

TEST_F(BundleFixture, GetFileDataReadsTheWholeFileThroughTheSearchPaths) {
    std::string content = "line 1\nline 2\n";
    // The length of 8 keeps the leading zero byte. Together with the newlines and the 0xff byte it
    // would reveal a read that stops at a terminator or translates text.
    content += std::string("\0binary\xff", 8);
    put("res/data.bin", content);
    utils->setSearchPaths({"res"});
    // Text modes return the same bytes as binary ones.
    for (const char* mode : {"rb", "r", "rt"}) {
        Data d;
        d.p = utils->getFileData("data.bin", mode, &d.size);
        ASSERT_NE(d.p, nullptr) << mode;
        EXPECT_EQ(d.text(), content);
    }
}

// Callers tell an empty file from a failed read by the pointer, since the size is 0 in both cases.
TEST_F(BundleFixture, GetFileDataOfEmptyFileIsANonNullBufferOfSizeZero) {
    put("empty.txt", "");
    Data d;
    d.p = utils->getFileData("empty.txt", "rb", &d.size);
    EXPECT_NE(d.p, nullptr);
    EXPECT_EQ(d.size, 0u);
}

TEST_F(BundleFixture, GetFileDataRefusesWhatIsNotARegularFile) {
    ASSERT_EQ(mkdir(bundle.file("folder").c_str(), 0700), 0);
    // Opening a FIFO for reading normally waits for a writer. There is none here, so a plain open
    // would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(bundle.file("pipe").c_str(), 0600), 0);
    for (const std::string& path : {bundle.file("folder"), bundle.file("pipe"), std::string("/no/such")}) {
        Data d;
        d.p = utils->getFileData(path.c_str(), "rb", &d.size);  // a FIFO must not block
        EXPECT_EQ(d.p, nullptr) << path;
        EXPECT_EQ(d.size, 0u);
    }
}

TEST_F(BundleFixture, GetFileDataRefusesFilesAboveTheCap) {
    const std::string path = put("big.bin", "");
    // One byte above the limit is the smallest size that must be refused. Extending the file by
    // truncation sets its length without writing the content.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(engine::kMaxResourceBytes) + 1), 0);  // sparse
    LogCapture log;
    Data d;
    d.p = utils->getFileData("big.bin", "rb", &d.size);
    EXPECT_EQ(d.p, nullptr);
    EXPECT_EQ(d.size, 0u);
    EXPECT_EQ(log.count("refused file larger than"), 1u);
}

// "r+" is in the list because it allows writing although it starts like a read mode, and the empty
// mode is refused too.
TEST_F(BundleFixture, GetFileDataRefusesModesThatWrite) {
    const std::string path = put("keep.txt", "keep");
    for (const char* mode : {"wb", "r+", "a", ""}) {
        Data d;
        d.p = utils->getFileData("keep.txt", mode, &d.size);
        EXPECT_EQ(d.p, nullptr) << mode;
    }
    // The content is checked at the end because "wb" would have emptied the file at the moment of
    // opening, whatever the call returned.
    EXPECT_EQ(enginetest::readFile(path), "keep");
}

// ---- zip entries ----

class ZipFixture : public BundleFixture {
protected:
    // The path is the same on each call within a test, so a new archive takes the place of the one
    // before.
    std::string zip(const std::vector<ZipEntry>& entries) {
        const std::string path = bundle.file("archive.zip");
        EXPECT_TRUE(ZipWriter::write(path, entries));
        return path;
    }
    // Reports success through found, since an empty entry and a failure both give an empty string.
    // The text is copied out before the buffer is freed, and a failure must also have set the size
    // to 0.
    std::string read(const std::string& archive, const char* entry, bool* found) {
        Data d;
        d.p = utils->getFileDataFromZip(archive.c_str(), entry, &d.size);
        *found = d.p != nullptr;
        if (d.p == nullptr) {
            EXPECT_EQ(d.size, 0u);
        }
        return *found ? d.text() : std::string();
    }
};

// Covers both storage methods. The empty entry must be found, with a buffer that is not null.
TEST_F(ZipFixture, StoredAndDeflatedEntriesReadBack) {
    const std::string big(100000, 'q');
    const std::string path = zip({{"a", "stored bytes", false}, {"dir/b.txt", big, true}, {"empty", "", true}});
    bool found = false;
    EXPECT_EQ(read(path, "a", &found), "stored bytes");
    EXPECT_TRUE(found);
    EXPECT_EQ(read(path, "dir/b.txt", &found), big);
    EXPECT_TRUE(found);
    EXPECT_EQ(read(path, "empty", &found), "");
    EXPECT_TRUE(found);
}

TEST_F(ZipFixture, FailuresGiveNullAndSizeZero) {
    const std::string path = zip({{"a", "data", true}});
    struct Case {
        std::string archive;
        const char* entry;
    };
    // Starts with the signature of a zip entry but has no directory behind it, so looking at the
    // first bytes alone would accept it.
    put("notzip.zip", "PK\x03\x04 but not really a zip archive");
    const Case cases[] = {
        {path, "A"},          // names are case-sensitive
        {path, "missing"},    //
        {"archive.zip", "a"}, // a relative archive path is refused
        {bundle.file("nothing.zip"), "a"},
        {bundle.file("notzip.zip"), "a"},
        {bundle.path(), "a"},  // a folder
        {"", "a"},
    };
    for (const auto& c : cases) {
        bool found = true;
        read(c.archive, c.entry, &found);
        EXPECT_FALSE(found) << c.archive << " " << c.entry;
    }
    Data d;
    EXPECT_EQ(utils->getFileDataFromZip(nullptr, "a", &d.size), nullptr);
    EXPECT_EQ(utils->getFileDataFromZip(path.c_str(), nullptr, &d.size), nullptr);
}

// An entry counts as read only if its real content agrees with both the recorded size and the
// recorded checksum, stored or deflated alike.
TEST_F(ZipFixture, LyingSizesAndBadChecksumsAreFailures) {
    const std::string data = "the entry's true bytes, long enough to deflate a little";
    struct Case {
        const char* what;
        ZipEntry entry;
    };
    // Writes the true data under a header that may be false: a given checksum or size replaces the
    // real one, and nullopt leaves it honest. Each case falsifies one value only, so its failure
    // has one cause.
    auto lie = [&](bool deflated, std::optional<uint32_t> crc, std::optional<uint32_t> size) {
        return ZipEntry("a", data, deflated, crc, size);
    };
    const uint32_t n = static_cast<uint32_t>(data.size());
    const Case cases[] = {
        {"deflated, crc wrong", lie(true, 0x12345678u, std::nullopt)},
        {"stored, crc wrong", lie(false, 0x12345678u, std::nullopt)},
        {"deflated, size larger", lie(true, std::nullopt, n + 10)},
        {"deflated, size smaller", lie(true, std::nullopt, n - 10)},
        {"stored, size larger", lie(false, std::nullopt, n + 10)},
        {"stored, size smaller", lie(false, std::nullopt, n - 10)},
    };
    for (const auto& c : cases) {
        const std::string path = zip({c.entry});
        bool found = true;
        read(path, "a", &found);
        EXPECT_FALSE(found) << c.what;
    }
    // The same entry with honest raw values reads back, so the cases above fail for the lie.
    bool found = false;
    EXPECT_EQ(read(zip({lie(true, std::nullopt, n)}), "a", &found), data);
    EXPECT_TRUE(found);
}

TEST_F(ZipFixture, EntriesAboveTheCapAreRefusedBeforeAllocation) {
    // The entry really holds 5 bytes and only its recorded size is one above the limit, so the
    // refusal has to come from that number and not from the data.
    const std::string path = zip({{"a", "small", false, std::nullopt, static_cast<uint32_t>(engine::kMaxResourceBytes + 1)}});
    LogCapture log;
    bool found = true;
    read(path, "a", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(log.count("refused zip entry larger than"), 1u);
}

// ---- platform folders ----

TEST_F(BundleFixture, WritablePathIsTheDataFolderCreatedPrivate) {
    TempDir base;
    ScopedEnv data("XDG_DATA_HOME", base.file("share"));
    // The purge destroys the instance that the fixture's pointer refers to, so the pointer is
    // taken anew on the next line. The new instance is made while the changed variable is in
    // force.
    CCFileUtils::purgeFileUtils();
    utils = CCFileUtils::sharedFileUtils();
    const std::string writable = utils->getWritablePath();
    // The folder "share" did not exist in the temporary folder, so its creation along with the
    // last part is checked too.
    EXPECT_EQ(writable, base.file("share") + "/game-client/");
    EXPECT_EQ(writable, engine::platform::userDataDir() + "/");
    struct stat info;
    ASSERT_EQ(stat(writable.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Only the owner has access, since players' data may be private on a shared machine.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(PlatformPaths, FollowXdgWithHomeFallbacks) {
    {
        // The trailing slash is there to show that it is not doubled in the result.
        ScopedEnv data("XDG_DATA_HOME", "/x/data/");
        ScopedEnv config("XDG_CONFIG_HOME", "/x/config");
        ScopedEnv cache("XDG_CACHE_HOME", "/x/cache");
        EXPECT_EQ(engine::platform::userDataDir(), "/x/data/game-client");
        EXPECT_EQ(engine::platform::userConfigDir(), "/x/config/game-client");
        EXPECT_EQ(engine::platform::userCacheDir(), "/x/cache/game-client");
    }
    ScopedEnv home("HOME", "/home/player");
    // The three ways to have no usable value are spread over the variables: unset, empty and
    // relative. Each falls back to its usual folder below HOME.
    auto data = ScopedEnv::unset("XDG_DATA_HOME");
    ScopedEnv config("XDG_CONFIG_HOME", "");
    ScopedEnv cache("XDG_CACHE_HOME", "relative/ignored");
    EXPECT_EQ(engine::platform::userDataDir(), "/home/player/.local/share/game-client");
    EXPECT_EQ(engine::platform::userConfigDir(), "/home/player/.config/game-client");
    EXPECT_EQ(engine::platform::userCacheDir(), "/home/player/.cache/game-client");
}

// Installs a replacement for the password database's home folder for the scope.
class ScopedHomeLookup {
public:
    // Installing a lookup returns the one before it, and the destructor puts that back, so nested
    // scopes undo themselves in the right order.
    explicit ScopedHomeLookup(engine::platform::HomeLookup lookup)
        : previous_(engine::platform::setAccountHomeLookup(lookup)) {}
    ~ScopedHomeLookup() { engine::platform::setAccountHomeLookup(previous_); }

private:
    engine::platform::HomeLookup previous_;
};

// The steps are taken in order: the XDG variables, HOME, then the account's home folder. All four
// variables are unset so that the last step is the one under test.
TEST(PlatformPaths, WithoutHomeTheAccountsHomeFolderAndWithoutThatNoFolder) {
    auto home = ScopedEnv::unset("HOME");
    auto data = ScopedEnv::unset("XDG_DATA_HOME");
    auto config = ScopedEnv::unset("XDG_CONFIG_HOME");
    auto cache = ScopedEnv::unset("XDG_CACHE_HOME");
    {
        ScopedHomeLookup lookup([] { return std::string("/home/from-passwd/"); });
        EXPECT_EQ(engine::platform::userDataDir(), "/home/from-passwd/.local/share/game-client");
        EXPECT_EQ(engine::platform::userConfigDir(), "/home/from-passwd/.config/game-client");
    }
    // The default lookup is the password database's entry of this account.
    const struct passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    // Copied at once, because getpwuid returns storage that a later call, such as the one inside
    // the default lookup, may overwrite.
    const std::string passwdHome = entry->pw_dir;
    // An account whose home is empty or "/" counts as having none, so there is no path to compare
    // on such a machine.
    if (!passwdHome.empty() && passwdHome != "/") {
        EXPECT_EQ(engine::platform::userCacheDir(), passwdHome + "/.cache/game-client");
    }
    // The unary plus turns each lambda into a plain function pointer. Their own types differ, and
    // the list needs a single one.
    for (engine::platform::HomeLookup none : {+[] { return std::string(); }, +[] { return std::string("/"); },
                                              +[] { return std::string("relative"); }}) {
        ScopedHomeLookup lookup(none);
        SCOPED_TRACE("account home: \"" + none() + "\"");
        // An empty string means that there is no folder. It must not be joined with a file name,
        // which is why the settings paths below are empty as well and do not point at the root.
        EXPECT_EQ(engine::platform::userDataDir(), "");
        EXPECT_EQ(engine::platform::userConfigDir(), "");
        EXPECT_EQ(engine::platform::userCacheDir(), "");
        EXPECT_EQ(engine::CCUserDefault::getSettingsFilePath(), "");
        EXPECT_EQ(engine::CCUserDefault::getXMLFilePath(), "");
    }
}

TEST(PlatformPaths, WithoutAnyHomeTheWritableFolderIsRefusedAndNothingIsMade) {
    auto home = ScopedEnv::unset("HOME");
    auto data = ScopedEnv::unset("XDG_DATA_HOME");
    ScopedHomeLookup lookup([] { return std::string(); });
    struct stat before;
    // Appending the default folder to an empty home would give "/.local". It may already exist on
    // the machine, so the state before and after is compared instead of expecting it to be absent.
    const bool rootHadLocal = stat("/.local", &before) == 0;
    CCFileUtils::purgeFileUtils();
    LogCapture log;
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getWritablePath(), "");
    // The second call shows that the refusal repeats while its message is logged only once.
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getWritablePath(), "");
    EXPECT_EQ(log.count("no writable folder: XDG_DATA_HOME and HOME are unset and the account has no home folder"),
              1u);
    struct stat after;
    EXPECT_EQ(stat("/.local", &after) == 0, rootHadLocal);
    // Removes the instance made without a home, so that later tests do not inherit its missing
    // folder.
    CCFileUtils::purgeFileUtils();
}

// A root set by the program wins over the environment variable, and that wins over the "resources"
// folder next to the executable.
TEST(BundleRoot, SetBundleRootThenEnvironmentThenBesideTheExecutable) {
    CCFileUtils::purgeFileUtils();
    CCFileUtilsLinux::setBundleRoot("");
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    // readlink does not add a terminating zero, so the string is built from the returned length.
    // Cutting at the last slash then leaves the folder.
    std::string exeDir(exe, static_cast<size_t>(n));
    exeDir.resize(exeDir.rfind('/'));

    // Makes a new instance each time, so the root is worked out again from the settings in force
    // at that moment.
    auto rootOf = [] {
        CCFileUtils::purgeFileUtils();
        return static_cast<CCFileUtilsLinux*>(CCFileUtils::sharedFileUtils())->getBundleRoot();
    };
    {
        auto env = ScopedEnv::unset("ENGINE_RESOURCE_DIR");
        EXPECT_EQ(rootOf(), exeDir + "/resources");
    }
    {
        ScopedEnv env("ENGINE_RESOURCE_DIR", "/opt/game/res/");
        EXPECT_EQ(rootOf(), "/opt/game/res");
        CCFileUtilsLinux::setBundleRoot("/from/command/line");
        EXPECT_EQ(rootOf(), "/from/command/line");
        // Applied to the live instance as well.
        CCFileUtilsLinux::setBundleRoot("/changed");
        EXPECT_EQ(static_cast<CCFileUtilsLinux*>(CCFileUtils::sharedFileUtils())->getBundleRoot(), "/changed");
        // An empty root takes back the one set before, so the next instance uses the environment
        // variable again.
        CCFileUtilsLinux::setBundleRoot("");
        EXPECT_EQ(rootOf(), "/opt/game/res");
    }
    CCFileUtils::purgeFileUtils();
}

// Turning the notice on or off changes only what the getter returns: a missing file stays silent
// in both states.
TEST_F(BundleFixture, PopupNoticeSwitchIsStoredOnly) {
    const bool before = utils->isPopupNotify();
    EXPECT_TRUE(before);  // on by default, and every test puts it back
    utils->setPopupNotify(false);
    EXPECT_FALSE(utils->isPopupNotify());
    LogCapture log;
    Data d;
    d.p = utils->getFileData("missing.png", "rb", &d.size);
    utils->setPopupNotify(true);
    // The first read failed and left the pointer null, so assigning to it again loses no buffer.
    d.p = utils->getFileData("missing.png", "rb", &d.size);
    EXPECT_TRUE(utils->isPopupNotify());
    EXPECT_TRUE(enginetest::messageLines(log).empty());
    // The instance may be shared with later tests, and the check above relies on finding the
    // default.
    utils->setPopupNotify(before);
}
