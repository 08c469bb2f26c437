/*
 * Runs two file writers, both of which replace their target through a rename, over the same table
 * of targets and compares the folder before and after. Missing files, regular files and links to
 * non-special targets must end up as a regular file holding the new text, while directories,
 * devices, fifos and links to fifos must be refused untouched. A second test checks the
 * permissions of the result under different umasks. The umask belongs to the whole process, so it
 * is changed only for a scope and then put back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/FileIO.h"
#include "engine/platform/PngWriter.h"
#include "tests/support/TestSupport.h"

namespace {

// fputs returns a negative value on failure, which becomes false and tells the writer that the
// content is incomplete.
bool fillWithNew(FILE* file, void*) { return std::fputs("new", file) >= 0; }

// The two writers that replace a file by renaming a temporary over it.
struct Writer {
    const char* name;
    std::function<bool(const std::string&)> write;
};
// Both entries put the same text "new" into the file, so one content check serves both. The order
// matters: the permissions test picks them by index, 0 for writeFileReplacing and 1 for
// writeFileAtomically.
const Writer kWriters[] = {
    {"writeFileReplacing",
     [](const std::string& path) { return engine::platform::writeFileReplacing(path, "PNG", fillWithNew, nullptr); }},
    {"writeFileAtomically",
     [](const std::string& path) { return engine::platform::writeFileAtomically(path, "new", 3, 0600); }},
};

// Sorted because directory order is unspecified and the listings from before and after a write are
// compared as whole vectors.
std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What lstat and stat say about a path, and the content when it is a regular file.
struct Snapshot {
    // A path that does not exist keeps all these defaults, so two snapshots of a missing path are
    // equal. Cases that make no victim rely on that.
    bool exists = false;
    mode_t linkMode = 0;
    dev_t rdev = 0;
    ino_t inode = 0;
    std::string linkTarget;
    std::string content;

    static Snapshot of(const std::string& path) {
        Snapshot s;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) return s;
        s.exists = true;
        s.linkMode = st.st_mode;
        s.rdev = st.st_rdev;
        s.inode = st.st_ino;
        if (S_ISLNK(st.st_mode)) {
            char buffer[4096];
            const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
            // readlink adds no terminator, so the length it returned sets the end of the string.
            if (n > 0) s.linkTarget.assign(buffer, static_cast<size_t>(n));
        } else if (S_ISREG(st.st_mode)) {
            // Only regular files are read: opening a fifo for reading would block until something
            // opened it for writing.
            s.content = enginetest::readFile(path);
        }
        return s;
    }
    // The inode is part of the comparison, so a file swapped for another with the same mode and
    // content still counts as changed.
    bool operator==(const Snapshot& o) const {
        return exists == o.exists && linkMode == o.linkMode && rdev == o.rdev && inode == o.inode &&
               linkTarget == o.linkTarget && content == o.content;
    }
};

// A symlink is judged by what it leads to: one to a fifo is refused, one to a regular file or to
// nothing is replaced by a regular file. In no case may the file behind the link change.
TEST(ReplacingWrite, RefusesDevicesFifosAndLinksToThemAndReplacesFilesAndLinks) {
    struct Case {
        const char* name;
        // Makes the target inside `dir`; false when this machine cannot (the reason in *skip).
        std::function<bool(const std::string& dir, const std::string& target, std::string* skip)> make;
        bool written;
    };
    const Case cases[] = {
        {"missing", [](const std::string&, const std::string&, std::string*) { return true; }, true},
        {"regular file",
         [](const std::string&, const std::string& t, std::string*) { return enginetest::writeFile(t, "old"); },
         true},
        {"directory",
         [](const std::string&, const std::string& t, std::string*) { return mkdir(t.c_str(), 0755) == 0; }, false},
        {"fifo", [](const std::string&, const std::string& t, std::string*) { return mkfifo(t.c_str(), 0644) == 0; },
         false},
        {"character device",
         [](const std::string&, const std::string& t, std::string* skip) {
             // The same numbers as /dev/null; mknod of a device needs root.
             if (geteuid() != 0) {
                 *skip = "making a character device with mknod needs root";
                 return false;
             }
             return mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         false},
        {"symlink to a regular file",
         [](const std::string& d, const std::string& t, std::string*) {
             return enginetest::writeFile(d + "/victim", "keep me") && symlink((d + "/victim").c_str(), t.c_str()) == 0;
         },
         true},
        {"dangling symlink",
         [](const std::string& d, const std::string& t, std::string*) {
             return symlink((d + "/nothing").c_str(), t.c_str()) == 0;
         },
         true},
        {"symlink to a fifo",
         [](const std::string& d, const std::string& t, std::string*) {
             return mkfifo((d + "/victim").c_str(), 0644) == 0 && symlink((d + "/victim").c_str(), t.c_str()) == 0;
         },
         false},
    };
    for (const Writer& writer : kWriters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << writer.name << ", target: " << c.name);
            enginetest::TempDir dir;
            const std::string target = dir.file("out.png");
            std::string skip;
            // A false with no reason given is a real failure and stops the test. With a reason,
            // the combination is printed as not checked and skipped, so the gap shows in the
            // output.
            if (!c.make(dir.path(), target, &skip)) {
                ASSERT_FALSE(skip.empty()) << "cannot make the target: " << std::strerror(errno);
                std::printf("not checked (%s, %s): %s\n", writer.name, c.name, skip.c_str());
                continue;
            }
            // These are taken after make has built the target and before the write, so they
            // describe exactly what the writer found.
            const std::vector<std::string> before = folderEntries(dir.path());
            const Snapshot targetBefore = Snapshot::of(target);
            const Snapshot victimBefore = Snapshot::of(dir.file("victim"));
            enginetest::LogCapture log;
            EXPECT_EQ(writer.write(target), c.written);
            // Only the missing case starts with an empty folder, and there out.png is the one new
            // name. Elsewhere the names must be the same as before, so a leftover temporary fails
            // the check for written and refused targets alike.
            EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>(before.empty() ? std::vector<std::string>{"out.png"}
                                                                                   : before));
            EXPECT_TRUE(Snapshot::of(dir.file("victim")) == victimBefore) << "the symlink was followed";
            if (c.written) {
                struct stat st;
                ASSERT_EQ(lstat(target.c_str(), &st), 0);
                EXPECT_TRUE(S_ISREG(st.st_mode));
                EXPECT_EQ(enginetest::readFile(target), "new");
            } else {
                EXPECT_TRUE(Snapshot::of(target) == targetBefore) << "the target was changed";
                // A refusal is logged once and names the target, so the caller's false does not
                // stay unexplained.
                EXPECT_EQ(log.count("write refused, " + target), 1u);
            }
        }
    }
}

// Sets the process umask for the scope.
class ScopedUmask {
public:
    // umask sets the new mask and returns the old one in the same call; there is no separate way
    // to ask for it here, so the old value is caught in the initializer.
    explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
    ~ScopedUmask() { umask(previous_); }

private:
    mode_t previous_;
};

mode_t permissions(const std::string& path) {
    struct stat st;
    // On failure this returns all permission bits set, which no case expects, so a missing file
    // fails the comparison.
    if (stat(path.c_str(), &st) != 0) return 07777;
    return st.st_mode & 07777;
}

TEST(ReplacingWrite, NewFilesFollowTheUmaskReplacedFilesKeepTheirModeSettingsStay0600) {
    struct Case {
        mode_t umask;
        int existingMode;  // -1: no file before the write
        mode_t replacingMode;
        mode_t atomicMode;  // writeFileAtomically is always given 0600 by its callers
    };
    // New files match 0666 with the mask's bits cleared: 022 gives 0644, 077 gives 0600, 002 gives
    // 0664. An existing mode is kept without applying the mask, so 0644 under 077 stays 0644. The
    // atomic column is 0600 throughout, even over a file that was 0644.
    const Case cases[] = {
        {022, -1, 0644, 0600}, {077, -1, 0600, 0600}, {002, -1, 0664, 0600},
        {022, 0600, 0600, 0600}, {077, 0644, 0644, 0600}, {0, 0640, 0640, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "umask 0" << c.umask << ", existing 0" << c.existingMode);
        enginetest::TempDir dir;
        const std::string a = dir.file("a.png");
        const std::string b = dir.file("b.xml");
        if (c.existingMode >= 0) {
            for (const std::string& path : {a, b}) {
                ASSERT_TRUE(enginetest::writeFile(path, "old"));
                // chmod is not filtered by the umask, unlike the mode given when a file is
                // created, so the starting mode is exact whatever mask the test runs under.
                ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.existingMode)), 0);
            }
        }
        // Set only after the folder and the old files exist, so the mask acts on the two writes
        // alone. It is restored at the end of each round, before the next case makes its files.
        ScopedUmask mask(c.umask);
        ASSERT_TRUE(kWriters[0].write(a));
        ASSERT_TRUE(kWriters[1].write(b));
        EXPECT_EQ(permissions(a), c.replacingMode);
        EXPECT_EQ(permissions(b), c.atomicMode);
    }
}

}  // namespace
