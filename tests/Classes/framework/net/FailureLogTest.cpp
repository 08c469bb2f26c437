// The failure-log files of the connection: private, never written through a symlink, and
// rotated to ".old" once past 1 MiB.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "Classes/framework/net/Socket.h"
#include "tests/support/TestSupport.h"
#include "tests/support/net/NetTestSupport.h"

namespace {

// The exact text one append() adds. The tests compare whole files with it, so the prefix before
// the tag must come out the same in each run.
const char kLine[] = "7  9:5:3 SocketException : boom\n";

class FailureLog : public testing::Test {
protected:
    nettest::NetEnvironment env;
    std::string path() const { return env.logFile(Socket::kReceiveLogFile); }
    static void append() { appendExceptionLine(Socket::kReceiveLogFile, "SocketException : ", "boom"); }
};

TEST_F(FailureLog, IsCreatedPrivateWhateverTheUmask) {
    // With a umask of 0 the system masks nothing, so the 0600 checked below can only come from the
    // code that creates the file. The umask belongs to the whole process, so it is put back before
    // the first ASSERT could leave the test early.
    const mode_t previous = umask(0);
    append();
    append();
    umask(previous);
    struct stat info;
    ASSERT_EQ(lstat(path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(enginetest::readFile(path()), std::string(kLine) + kLine);
}

TEST_F(FailureLog, IsNeverWrittenThroughASymlink) {
    const std::string victim = env.folder() + "/victim";
    ASSERT_TRUE(enginetest::writeFile(victim, std::string(2 << 20, 'v')));  // past the rotation size too
    ASSERT_EQ(symlink(victim.c_str(), path().c_str()), 0);
    append();
    EXPECT_EQ(enginetest::readFile(victim), std::string(2 << 20, 'v'));
    struct stat info;
    ASSERT_EQ(lstat(path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // The link itself must not be renamed to ".old" either, although its target is past the limit.
    EXPECT_NE(access((path() + ".old").c_str(), F_OK), 0);
}

TEST_F(FailureLog, RotatesToOldOncePastOneMebibyte) {
    const struct {
        // The size counts before the new line is added: 1048576 bytes still take the line and grow
        // past the limit, while 1048577 bytes move away first.
        size_t size;
        bool rotates;
    } rows[] = {{1 << 20, false}, {(1 << 20) + 1, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        // Removes what an earlier row may have left, so each row sees only its own rotation. A
        // missing file is fine here.
        unlink((path() + ".old").c_str());
        const std::string before(row.size, 'a');
        ASSERT_TRUE(enginetest::writeFile(path(), before));
        append();
        if (row.rotates) {
            EXPECT_EQ(enginetest::readFile(path() + ".old"), before);
            EXPECT_EQ(enginetest::readFile(path()), kLine);
        } else {
            EXPECT_NE(access((path() + ".old").c_str(), F_OK), 0);
            EXPECT_EQ(enginetest::readFile(path()), before + kLine);
        }
    }
}

}  // namespace
