/*
 * Runs CCUserDefault against a temporary folder and checks how values are stored, converted,
 * written to a property list and taken over from an older XML file. The fixture points the XDG
 * variables into that folder and purges the shared instance around each test. A purge writes
 * unsaved values and drops the loaded ones, so tests call it to make the next read come from disk.
 * Files placed by a test must therefore be there before the purge or first read that should notice
 * them. The last test uses the parse and write functions directly, without the shared instance.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/CCUserDefault.h"
#include "engine/support/Limits.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/PlistTexts.h"

using engine::CCUserDefault;
using enginetest::LogCapture;
using enginetest::ScopedEnv;
using enginetest::TempDir;

namespace {

// F_OK asks only whether something is there, so a folder counts as well as a file.
bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class UserDefaultTest : public ::testing::Test {
protected:
    // Purged first so that no values loaded under an earlier test's folder are still held when
    // this one starts.
    void SetUp() override {
        CCUserDefault::purgeSharedUserDefault();
        defaults = CCUserDefault::sharedUserDefault();
    }
    // Runs before the members are destroyed, so whatever the purge still writes goes into this
    // test's own folder.
    void TearDown() override { CCUserDefault::purgeSharedUserDefault(); }

    // create_directories returns true only when it made something, so this can be called once per
    // test, while the cache folder does not exist yet. A failed ASSERT leaves just this helper,
    // not the test that called it.
    void writeOldFile(const std::vector<std::pair<std::string, std::string>>& entries) {
        ASSERT_TRUE(std::filesystem::create_directories(cacheDir()));
        ASSERT_TRUE(enginetest::writeFile(oldFile(), enginetest::oldUserDefaultXml(entries)));
    }
    std::string cacheDir() const { return base.file("cache/game-client"); }
    std::string oldFile() const { return cacheDir() + "/UserDefault.xml"; }
    std::string settingsFile() const { return base.file("config/game-client/UserDefaults.plist"); }

    // Must stay declared before the two variables, whose initialisers ask it for paths. Members
    // are destroyed in reverse order, so the folder also goes last.
    TempDir base;
    ScopedEnv config{"XDG_CONFIG_HOME", base.file("config")};
    ScopedEnv cache{"XDG_CACHE_HOME", base.file("cache")};
    // Fetched once in SetUp and used again after purges, so the tests rely on the pointer staying
    // valid while the loaded values are dropped.
    CCUserDefault* defaults = nullptr;
};

}  // namespace

TEST_F(UserDefaultTest, PathsFollowTheXdgFolders) {
    EXPECT_EQ(CCUserDefault::getXMLFilePath(), oldFile());
    EXPECT_EQ(CCUserDefault::getSettingsFilePath(), settingsFile());
    EXPECT_EQ(CCUserDefault::sharedUserDefault(), defaults);
}

TEST_F(UserDefaultTest, OldFileIsMigratedOneKeyAtATimeAndThenDeleted) {
    writeOldFile({{"music", "true"}, {"shout", "TRUE"}, {"level", "abc"}, {"name", "hero"}});
    EXPECT_TRUE(CCUserDefault::isXMLFileExist());

    // Reading a key is what migrates it: the value enters the store, the settings file is written,
    // and the element leaves the old file.
    EXPECT_TRUE(defaults->getBoolForKey("music"));
    // Now in the store and written; gone from the old file, the other keys still there.
    EXPECT_NE(enginetest::readFile(settingsFile()).find("<key>music</key>"), std::string::npos);
    std::string old = enginetest::readFile(oldFile());
    EXPECT_EQ(old.find("music"), std::string::npos);
    EXPECT_NE(old.find("shout"), std::string::npos);

    // The default is the opposite of the expected answer, so a migrated false can be told from a
    // missing key. The rule is stricter than for strings in the store, where "TRUE" reads as true.
    EXPECT_FALSE(defaults->getBoolForKey("shout", true));  // only "true" is true there
    EXPECT_EQ(defaults->getIntegerForKey("level", 9), 0);  // "abc" migrates as 0
    // This takes the last element, but the file stays behind with an empty root.
    EXPECT_EQ(defaults->getStringForKey("name"), "hero");
    EXPECT_TRUE(exists(oldFile()));  // an empty root is deleted by the next look-up
    EXPECT_EQ(defaults->getStringForKey("other", "d"), "d");
    EXPECT_FALSE(exists(oldFile()));
    EXPECT_FALSE(CCUserDefault::isXMLFileExist());

    // The migrated values are the store's now.
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_TRUE(defaults->getBoolForKey("music"));
    EXPECT_EQ(defaults->getStringForKey("name"), "hero");
    EXPECT_EQ(defaults->getIntegerForKey("level", 9), 0);
}

TEST_F(UserDefaultTest, SettingAKeyRemovesItFromTheOldFile) {
    writeOldFile({{"s1", "3"}, {"keep", "x"}});
    // The old file is consulted even for keys the store already has, so an element left there
    // would bring the old 3 back over the new 7.
    defaults->setStringForKey("s1", "7");
    EXPECT_EQ(defaults->getStringForKey("s1"), "7");
    const std::string old = enginetest::readFile(oldFile());
    EXPECT_EQ(old.find("s1"), std::string::npos);
    EXPECT_NE(old.find("keep"), std::string::npos);
}

TEST_F(UserDefaultTest, OldFileKeysMatchCaseSensitively) {
    writeOldFile({{"Music", "true"}, {"other", "x"}});
    // Neither reading "music" nor setting "MUSIC" may touch the element "Music". Only the exact
    // spelling migrates and removes it.
    EXPECT_FALSE(defaults->getBoolForKey("music"));
    defaults->setStringForKey("MUSIC", "y");
    EXPECT_NE(enginetest::readFile(oldFile()).find("<Music>true</Music>"), std::string::npos);
    EXPECT_TRUE(defaults->getBoolForKey("Music"));
    EXPECT_EQ(enginetest::readFile(oldFile()).find("Music"), std::string::npos);
}

TEST_F(UserDefaultTest, AnElementWithoutTextIsDroppedAndTheStoreAnswers) {
    writeOldFile({{"flag", ""}});
    defaults->setBoolForKey("other", true);
    EXPECT_TRUE(defaults->getBoolForKey("flag", true));  // nothing stored: the default
    EXPECT_EQ(enginetest::readFile(oldFile()).find("flag"), std::string::npos);
}

TEST_F(UserDefaultTest, UnreadableOldFilesAreLoggedAndIgnored) {
    struct Case {
        std::string content;
        const char* line;
    };
    const Case cases[] = {{"not xml at all <", "read root node error"}, {"", "read root node error"}};
    // Stored while there is no old file, so the value is in place before any of the bad files
    // appears.
    defaults->setStringForKey("k", "stored");
    ASSERT_TRUE(std::filesystem::create_directories(cacheDir()));
    for (const auto& c : cases) {
        ASSERT_TRUE(enginetest::writeFile(oldFile(), c.content));
        // A fresh capture for each case, so the count covers a single look-up. The key is already
        // in the store, yet the old file is still tried and logged.
        LogCapture log;
        EXPECT_EQ(defaults->getStringForKey("k"), "stored");
        EXPECT_EQ(log.count(c.line), 1u);
    }
    // The path has to be free, because mkdir fails when something stands there.
    ASSERT_EQ(unlink(oldFile().c_str()), 0);
    ASSERT_EQ(mkdir(oldFile().c_str(), 0700), 0);  // opens, but is no file
    LogCapture log;
    EXPECT_EQ(defaults->getStringForKey("k"), "stored");
    EXPECT_EQ(log.count("can not read xml file"), 1u);
}

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaultAndChangeNothing) {
    EXPECT_FALSE(defaults->getBoolForKey("none"));
    EXPECT_TRUE(defaults->getBoolForKey("none", true));
    EXPECT_EQ(defaults->getIntegerForKey("none"), 0);
    EXPECT_EQ(defaults->getIntegerForKey("none", -4), -4);
    EXPECT_EQ(defaults->getStringForKey("none"), "");
    EXPECT_EQ(defaults->getStringForKey(nullptr, "d"), "d");
    // Nothing was set, so neither the flush nor the purge may create a settings file: a read that
    // falls back to its default is not a change.
    defaults->flush();
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_FALSE(exists(settingsFile()));
}

TEST_F(UserDefaultTest, ValuesAreReadableBeforeFlushAndWrittenPrivately) {
    defaults->setIntegerForKey("gold", 1234);
    defaults->setBoolForKey("musicCtrl", true);
    defaults->setStringForKey("GuestP", "pa<ss> & word");
    EXPECT_EQ(defaults->getIntegerForKey("gold"), 1234);
    // Setting a value changes memory only; the file appears with the flush.
    EXPECT_FALSE(exists(settingsFile()));

    defaults->flush();
    struct stat info;
    ASSERT_EQ(stat(settingsFile().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others. The folder below gets the same privacy, plus the search bit.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(base.file("config/game-client").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    defaults->setIntegerForKey("gold", 99);  // written by the purge
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(defaults->getIntegerForKey("gold"), 99);
    EXPECT_TRUE(defaults->getBoolForKey("musicCtrl"));
    EXPECT_EQ(defaults->getStringForKey("GuestP"), "pa<ss> & word");
}

TEST_F(UserDefaultTest, BlanksAndLineEndsSurviveFlushPurgeAndReload) {
    const std::vector<enginetest::ExactText> rows = enginetest::exactTexts();
    for (const auto& row : rows) {
        defaults->setStringForKey(row.name, row.text);
        // Each text is also used as a key, with the row's name as its value, because keys must
        // survive writing and parsing as exactly as values do. The empty text is left out as a
        // key.
        if (!row.text.empty()) defaults->setStringForKey(row.text.c_str(), row.name);
    }
    defaults->flush();
    CCUserDefault::purgeSharedUserDefault();
    for (const auto& row : rows) {
        // The default "<absent>" separates a key that was lost from one whose value came back
        // empty.
        EXPECT_EQ(defaults->getStringForKey(row.name, "<absent>"), row.text) << row.name;
        if (!row.text.empty()) {
            EXPECT_EQ(defaults->getStringForKey(row.text.c_str(), "<absent>"), row.name);
        }
    }

    // A settings file from elsewhere holding the texts literally.
    for (const auto& row : rows) {
        // The text is put in raw, without escaping, as a hand-made file might have it. The
        // expected result is therefore the row's handWritten form and not its text.
        const std::string text = enginetest::plistDocument("<dict><key>p</key><string>" + row.text + "</string></dict>");
        engine::userdefault::Store back;
        ASSERT_TRUE(engine::userdefault::parseSettings(text.data(), text.size(), back)) << row.name;
        EXPECT_EQ(back["p"].stringValue, row.handWritten) << row.name;
    }
}

TEST_F(UserDefaultTest, KeysReadAsAnotherKindAreConverted) {
    defaults->setBoolForKey("t", true);
    defaults->setBoolForKey("f", false);
    defaults->setIntegerForKey("i0", 0);
    defaults->setIntegerForKey("i", -42);
    struct Case {
        const char* stored;
        bool asBool;
        int asInt;
        const char* asString;
    };
    // A string is true for "yes" or "true" in the spellings listed, and for a number other than
    // zero. As an integer it gives its leading number after any blanks, so "12abc" is 12 and " -7"
    // is -7, while text without one gives 0. Numbers beyond the range of int stop at its limits:
    // "99999999999" becomes 2147483647.
    const Case strings[] = {
        {"yes", true, 0, "yes"},        {"TRUE", true, 0, "TRUE"},       {"True", true, 0, "True"},
        {"no", false, 0, "no"},         {"12abc", true, 12, "12abc"},    {" -7", true, -7, " -7"},
        {"0", false, 0, "0"},           {"", false, 0, ""},              {"99999999999", true, 2147483647, "99999999999"},
        {"-99999999999", true, -2147483647 - 1, "-99999999999"},
    };
    for (const auto& c : strings) {
        defaults->setStringForKey("s", c.stored);
        // The default is the opposite of the expected value, and the 5 below occurs nowhere in the
        // table, so an answer that merely returned the default would fail.
        EXPECT_EQ(defaults->getBoolForKey("s", !c.asBool), c.asBool) << c.stored;
        EXPECT_EQ(defaults->getIntegerForKey("s", 5), c.asInt) << c.stored;
    }
    EXPECT_EQ(defaults->getIntegerForKey("t"), 1);
    EXPECT_EQ(defaults->getIntegerForKey("f", 5), 0);
    // A bool reads as "1" or "0" and not as a word, in line with its integer value.
    EXPECT_EQ(defaults->getStringForKey("t"), "1");
    EXPECT_EQ(defaults->getStringForKey("f"), "0");
    EXPECT_FALSE(defaults->getBoolForKey("i0", true));
    EXPECT_TRUE(defaults->getBoolForKey("i"));
    EXPECT_EQ(defaults->getStringForKey("i"), "-42");
}

TEST_F(UserDefaultTest, ACorruptSettingsFileIsMovedAsideOnce) {
    ASSERT_TRUE(std::filesystem::create_directories(base.file("config/game-client")));
    // The key has no value and the plist element is never closed, so parsing fails.
    ASSERT_TRUE(enginetest::writeFile(settingsFile(), "<plist><dict><key>GuestP</key></dict>"));
    CCUserDefault::purgeSharedUserDefault();
    LogCapture log;
    EXPECT_EQ(defaults->getStringForKey("GuestP", "none"), "none");
    // The second read must not try the file again; the count of one log line below depends on it.
    EXPECT_EQ(defaults->getStringForKey("GuestP", "none"), "none");
    EXPECT_EQ(log.count("settings file could not be parsed"), 1u);
    EXPECT_TRUE(exists(settingsFile() + ".corrupt"));
    EXPECT_FALSE(exists(settingsFile()));
}

// What stands at a path, enough to tell that it survived unchanged: the kind, and for a
// regular file its size and first bytes, for a folder its "inside.txt".
static std::string settingsFingerprint(const std::string& path) {
    struct stat info;
    // lstat describes a symbolic link itself instead of following it, so a link would be reported
    // as "other".
    if (lstat(path.c_str(), &info) != 0) return "nothing";
    // Decided before any open, because opening a FIFO for reading waits until someone opens it for
    // writing.
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISDIR(info.st_mode)) return "folder holding " + enginetest::readFile(path + "/inside.txt");
    if (!S_ISREG(info.st_mode)) return "other";
    std::string head(512, '\0');
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return "unreadable file of " + std::to_string(info.st_size) + " bytes";
    // Cut to the bytes really read, so a short file is not padded with zeros in the result.
    head.resize(fread(head.data(), 1, head.size(), file));
    fclose(file);
    return "file of " + std::to_string(info.st_size) + " bytes: " + head;
}

// A settings file that is there but cannot be read may hold the only copy of the guest
// account: it is moved aside with one line naming why, and the run's own values are saved in
// its place; one that cannot be moved is left alone and nothing is written over it.
TEST_F(UserDefaultTest, ASettingsFileThatCannotBeReadSurvivesTheRun) {
    const std::string kept = "<?xml version=\"1.0\"?><plist><dict><key>GuestA</key><string>old-guest</string>"
                             "</dict></plist>";
    const auto overTheCap = [&](const std::string& path) {
        ASSERT_TRUE(enginetest::writeFile(path, kept));
        // Extends the file with zero bytes to one byte past the limit. The text stays at the
        // front, where the fingerprint picks it up.
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(engine::kMaxResourceBytes) + 1), 0);
    };
    const auto folder = [](const std::string& path) {
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        ASSERT_TRUE(enginetest::writeFile(path + "/inside.txt", "kept"));
    };
    const auto fifo = [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
    const auto noAccess = [&](const std::string& path) {
        // Written first and locked afterwards, as a file of mode 000 could no longer be opened for
        // writing by an ordinary user.
        ASSERT_TRUE(enginetest::writeFile(path, kept));
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
    };
    const std::string larger = "it is larger than " + std::to_string(engine::kMaxResourceBytes) + " bytes";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string reason;
        bool asideBlocked;  // a non-empty folder stands where it would be moved
    };
    const Case cases[] = {
        {"over the read cap", overTheCap, larger, false},
        {"a folder", folder, "it is a folder", false},
        {"a FIFO", fifo, "it is not a regular file", false},
        {"mode 000", noAccess, "Permission denied", false},
        {"over the read cap, nowhere to move it", overTheCap, larger, true},
        {"a FIFO, nowhere to move it", fifo, "it is not a regular file", true},
    };
    const std::string folderPath = base.file("config/game-client");
    const std::string aside = settingsFile() + ".corrupt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Permission bits do not stop root from reading, so the case would not produce its error
        // there.
        if (std::string(c.name) == "mode 000" && geteuid() == 0) {
            std::printf("[ note ] %s: skipped, root reads a file of mode 000\n", c.name);
            continue;
        }
        // Clears what the previous case left, including its moved file. It also lets
        // create_directories return true, which it does only when it creates a folder.
        std::filesystem::remove_all(folderPath);
        ASSERT_TRUE(std::filesystem::create_directories(folderPath));
        c.make(settingsFile());
        if (c.asideBlocked) {
            ASSERT_EQ(mkdir(aside.c_str(), 0700), 0);
            ASSERT_TRUE(enginetest::writeFile(aside + "/inside.txt", "earlier"));
        }
        // Taken before CCUserDefault sees the file, to compare with whatever stands at either path
        // afterwards.
        const std::string before = settingsFingerprint(settingsFile());
        CCUserDefault::purgeSharedUserDefault();
        LogCapture log;
        EXPECT_EQ(defaults->getStringForKey("GuestA", "none"), "none");
        defaults->setStringForKey("GuestA", "new-guest");
        defaults->flush();
        // Holds in the blocked cases too: the value is kept in memory even when it cannot be
        // saved.
        EXPECT_EQ(defaults->getStringForKey("GuestA"), "new-guest");
        // Purged before the checks, so that its own attempt to write is covered by them. The count
        // of one then means that reading, setting, flushing and purging together logged the reason
        // once.
        CCUserDefault::purgeSharedUserDefault();
        EXPECT_EQ(log.count("settings file could not be read (" + c.reason + "): " + settingsFile()), 1u);
        if (c.asideBlocked) {
            EXPECT_EQ(settingsFingerprint(settingsFile()), before);
            EXPECT_EQ(settingsFingerprint(aside), "folder holding earlier");
            EXPECT_EQ(log.count("it cannot be moved aside"), 1u);
        } else {
            EXPECT_EQ(settingsFingerprint(aside), before);
            EXPECT_EQ(log.count("moved aside to " + aside), 1u);
            // The run's values were saved in its place.
            const std::string saved = settingsFingerprint(settingsFile());
            // rfind with position 0 can match only at the start, so this asks whether the
            // fingerprint begins with "file of ", meaning a readable regular file.
            EXPECT_EQ(saved.rfind("file of ", 0), 0u) << saved;
            EXPECT_NE(saved.find("new-guest"), std::string::npos) << saved;
        }
        chmod(aside.c_str(), 0600);
        chmod(settingsFile().c_str(), 0600);
    }
}

TEST_F(UserDefaultTest, ValuesNeverReachTheLog) {
    // The settings folder cannot be made: a file stands where it should be.
    ASSERT_TRUE(enginetest::writeFile(base.file("config"), "in the way"));
    LogCapture log;
    defaults->setStringForKey("GuestP", "very-secret-password");
    defaults->flush();
    EXPECT_EQ(log.count("could not write the settings file"), 1u);
    EXPECT_EQ(log.count("very-secret-password"), 0u);
    EXPECT_EQ(defaults->getStringForKey("GuestP"), "very-secret-password");  // still held
    CCUserDefault::purgeSharedUserDefault();
    // Counted again because the purge also writes unsaved values, and a failure there must not
    // reveal them either.
    EXPECT_EQ(log.count("very-secret-password"), 0u);
}

TEST(UserDefaultSettings, ParseAndWriteRoundTrip) {
    engine::userdefault::Store store;
    store["b"].kind = engine::userdefault::Value::Bool;
    store["b"].boolValue = true;
    store["i"].kind = engine::userdefault::Value::Integer;
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int constant.
    store["i"].intValue = -2147483647 - 1;
    // No kind is set here, so the round trip relies on a new Value being a string by default.
    store["s"].stringValue = " spaced & <marked> ";
    const std::string text = engine::userdefault::writeSettings(store);
    engine::userdefault::Store back;
    ASSERT_TRUE(engine::userdefault::parseSettings(text.data(), text.size(), back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_TRUE(back["b"].boolValue);
    EXPECT_EQ(back["i"].intValue, -2147483647 - 1);
    EXPECT_EQ(back["s"].stringValue, " spaced & <marked> ");

    // One past the largest int and a date element are both left out without failing the parse, so
    // only "ok" remains.
    const std::string skipped = enginetest::plistDocument(
        "<dict><key>big</key><integer>2147483648</integer><key>d</key><date>x</date><key>ok</key><integer>1</integer></dict>");
    ASSERT_TRUE(engine::userdefault::parseSettings(skipped.data(), skipped.size(), back));
    // back held three entries from the round trip, so a size of 1 also shows that parsing replaces
    // the old contents instead of adding to them.
    EXPECT_EQ(back.size(), 1u);
    // 7 is the length of the text. A dict that is not inside a plist element is refused.
    EXPECT_FALSE(engine::userdefault::parseSettings("<dict/>", 7, back));
}
