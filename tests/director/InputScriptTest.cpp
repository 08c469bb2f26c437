// Scripted input: the grammar, its refusals, the file reader, printing back, the events by
// frame, and the design-to-frame conversion against the view's own touch conversion.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/linux/AccelerometerLinux.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "proj.linux/InputScript.h"
#include "proj.linux/ScriptPlayer.h"
#include "tests/director/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using namespace inputscript;

namespace {

// Parses a one-line script with a frame limit of 0, which means no limit, and with no path check,
// so a screenshot path passes unexamined. The checks inside are EXPECTs because an ASSERT cannot
// be used in a function that returns a value. After a refusal the caller gets a default Command,
// so its own comparisons fail with a message instead of indexing an empty vector.
Command parseOne(const std::string& line) {
    Script script;
    Refusal refusal;
    EXPECT_TRUE(parse(line, 0, nullptr, &script, &refusal)) << line << ": " << refusal.reason;
    EXPECT_EQ(script.commands.size(), 1u) << line;
    return script.commands.empty() ? Command() : script.commands[0];
}

TEST(InputScript, EachCommandReadsAsWritten) {
    // The expected fields of one parsed command. Fields a command has no use for are expected to
    // be 0 or empty, so each row also checks that the parser leaves them at their defaults.
    struct Row {
        std::string line;
        int frame;
        CommandKind kind;
        float x1, y1, x2, y2;
        int steps;
        std::string text;
    };
    // The "\tat\t012" row shows that tabs separate words, that a leading zero still means decimal
    // 12 rather than octal 10, and that one trailing carriage return is dropped. The type row
    // written "\\\\n" here is two backslashes and an n in the script: the first backslash stands
    // for itself and the other joins the n, giving a backslash followed by a line feed. The
    // coordinates are exact in binary, which is why plain equality works below.
    const Row rows[] = {
        {"at 5 tap 10 20", 5, CommandKind::Tap, 10, 20, 0, 0, 0, ""},
        {"at 7 tap 320.5 -0.25  # a comment after the words", 7, CommandKind::Tap, 320.5f, -0.25f, 0, 0, 0, ""},
        {"\tat\t012  tap 0 959\r", 12, CommandKind::Tap, 0, 959, 0, 0, 0, ""},
        {"at 3 drag 150 600 150.5 530 4", 3, CommandKind::Drag, 150, 600, 150.5f, 530, 4, ""},
        {"at 2 type hello", 2, CommandKind::Type, 0, 0, 0, 0, 0, "hello"},
        // The text is the rest of the line: blanks inside and after it, "#" and backslashes
        // other than \n are typed as they stand.
        {"at 2 type   hi # there\\t ", 2, CommandKind::Type, 0, 0, 0, 0, 0, "hi # there\\t "},
        {"at 2 type 你好\\nnext\\n", 2, CommandKind::Type, 0, 0, 0, 0, 0, "你好\nnext\n"},
        {"at 2 type \\\\n", 2, CommandKind::Type, 0, 0, 0, 0, 0, "\\\n"},
        {"at 9 key Return", 9, CommandKind::Key, 0, 0, 0, 0, 0, "Return"},
        {"at 40 screenshot out/shot.png", 40, CommandKind::Screenshot, 0, 0, 0, 0, 0, "out/shot.png"},
        {"at 640 memory  # the main screen", 640, CommandKind::Memory, 0, 0, 0, 0, 0, ""},
        {"at 2147483647 key Return", INT_MAX, CommandKind::Key, 0, 0, 0, 0, 0, "Return"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const Command command = parseOne(row.line);
        EXPECT_EQ(command.line, 1);
        EXPECT_EQ(command.frame, row.frame);
        EXPECT_EQ(command.kind, row.kind);
        EXPECT_EQ(command.x1, row.x1);
        EXPECT_EQ(command.y1, row.y1);
        EXPECT_EQ(command.x2, row.x2);
        EXPECT_EQ(command.y2, row.y2);
        EXPECT_EQ(command.steps, row.steps);
        EXPECT_EQ(command.text, row.text);
    }
}

TEST(InputScript, AccelLinesReadTheirThreeComponents) {
    // The components land in ax, ay and az, apart from the x1 to y2 that taps and drags use. The
    // rows include -16 and 16 because the range check accepts both ends.
    struct Row {
        std::string line;
        float x, y, z;
    };
    const Row rows[] = {
        {"at 4 accel 3 0 0", 3, 0, 0},
        {"at 4 accel 1.0 1.0 0  # m = 2.0", 1, 1, 0},
        {"at 4 accel -16 16 -0.125", -16, 16, -0.125f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const Command command = parseOne(row.line);
        EXPECT_EQ(command.frame, 4);
        EXPECT_EQ(command.kind, CommandKind::Accel);
        EXPECT_EQ(command.ax, row.x);
        EXPECT_EQ(command.ay, row.y);
        EXPECT_EQ(command.az, row.z);
    }
    // A sample differing in one component is another command.
    Command a = parseOne("at 4 accel 3 0 0");
    Command b = parseOne("at 4 accel 3 0 0.5");
    EXPECT_FALSE(sameCommand(a, b));
    // The z component was the one difference, so making it equal must turn the answer around.
    b.az = 0;
    EXPECT_TRUE(sameCommand(a, b));
}

TEST(InputScript, CommentsAndBlankLinesCountAsLinesButHoldNothing) {
    Script script;
    Refusal refusal;
    ASSERT_TRUE(parse("# a script\n\n   \n  # indented\nat 1 tap 1 2\r\n#\nat 1 key Return", 0, nullptr, &script,
                      &refusal))
        << refusal.reason;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 5);
    EXPECT_EQ(script.commands[1].line, 7);
    // Equal frames keep their order.
    EXPECT_EQ(script.commands[1].kind, CommandKind::Key);
}

TEST(InputScript, RefusesEachMalformedLineWithItsNumber) {
    struct Row {
        // Handed over as raw bytes, so rows can carry broken UTF-8: a lead byte with nothing after
        // it (c3), an overlong slash (c0 af), a surrogate (ed a0 80), and a code point past
        // U+10FFFF (f4 90 80 80). The row holding a zero byte passes its length, 13, because a
        // plain literal would end at that byte.
        std::string script;
        // The value of --frames, or 0 for a run without a limit.
        int frameLimit;
        // The line the refusal must name, counted from 1 with comment lines included.
        int line;
        // The start of the expected message. A row may stop early, so several leave out the
        // "(numbers of at most ...)" ending that others spell out.
        std::string reason;
    };
    // The words before the text take 10 bytes, so this line is 4106 bytes long, 10 over the limit.
    const std::string longLine = "at 1 type " + std::string(kMaxLineBytes, 'a');
    // A drag's release frame is its press frame plus STEPS plus 1. Frame 25 with 100 steps gives
    // 126, and 25 with 5 steps gives 31, one past a limit of 30. Frame 30 with 2147483647 steps
    // gives 2147483678, which does not fit an int, so the sum has to be formed in a wider type to
    // be refused and printed correctly. Frames may repeat but not go back, hence the refusal of
    // frame 4 after frame 5.
    const Row rows[] = {
        {"tap 10 20", 0, 1, "expected \"at FRAME COMMAND\""},
        {"# fine\nat", 0, 2, "expected \"at FRAME COMMAND\""},
        {"at five tap 1 1", 0, 1, "\"five\" is not a frame number"},
        {"at 0 tap 1 1", 0, 1, "frame 0 is before frame 1"},
        {"at -2 type secret", 0, 1, "frame -2 is before frame 1"},
        {"at 2147483648 tap 1 1", 0, 1, "frame 2147483648 is out of range"},
        {"at 99999999999999999999 tap 1 1", 0, 1, "frame 99999999999999999999 is out of range"},
        {"at 3", 0, 1, "expected a command after \"at 3\""},
        {"at 3 # no command", 0, 1, "expected a command after \"at 3\""},
        {"at 3 click 1 1", 0, 1, "unknown command \"click\""},
        {"at 3 Tap 1 1", 0, 1, "unknown command \"Tap\""},
        {"at 5 tap 10", 0, 1, "expected \"tap X Y\""},
        {"at 5 tap 10 20 30", 0, 1, "expected \"tap X Y\""},
        {"at 5 tap 1e3 20", 0, 1, "expected \"tap X Y\""},
        {"at 5 tap +1 20", 0, 1, "expected \"tap X Y\""},
        {"at 5 tap 1. 20", 0, 1, "expected \"tap X Y\""},
        {"at 5 tap nan 20", 0, 1, "expected \"tap X Y\""},
        {"at 5 tap 1000000.5 20", 0, 1, "expected \"tap X Y\" (numbers of at most 1000000)"},
        {"at 5 drag 1 2 3 4", 0, 1, "expected \"drag X1 Y1 X2 Y2 STEPS\""},
        {"at 5 drag 1 2 3 4 1.5", 0, 1, "expected \"drag X1 Y1 X2 Y2 STEPS\""},
        {"at 5 drag 1 2 3 4 5 6", 0, 1, "expected \"drag X1 Y1 X2 Y2 STEPS\""},
        {"at 5 drag 1 2 3 4 0", 0, 1, "STEPS must be from 1 to 2147483647"},
        {"at 5 drag 1 2 3 4 2147483648", 0, 1, "STEPS must be from 1 to 2147483647"},
        {"at 5 type", 0, 1, "expected \"type TEXT\""},
        {"at 5 type  \t ", 0, 1, "expected \"type TEXT\""},
        {"at 5 key", 0, 1, "expected \"key Return\""},
        {"at 5 key Return now", 0, 1, "expected \"key Return\""},
        {"at 5 key Escape", 0, 1, "unknown key \"Escape\""},
        {"at 5 screenshot", 0, 1, "expected \"screenshot FILE.png\""},
        {"at 5 screenshot a b.png", 0, 1, "expected \"screenshot FILE.png\""},
        {"at 5 memory now", 0, 1, "expected \"memory\""},
        {"at 5 tap 1 1\nat 4 type secret", 0, 2, "frame 4 comes after frame 5"},
        {"at 40 tap 1 1\nat 41 type secret", 40, 2, "frame 41 is past --frames 40"},
        // A drag releases STEPS + 1 frames after its press.
        {"at 25 drag 0 0 10 10 100", 30, 1, "the drag's release at frame 126 is past --frames 30"},
        {"at 1 tap 1 1\nat 25 drag 0 0 10 10 5", 30, 2, "the drag's release at frame 31 is past --frames 30"},
        {"at 30 drag 0 0 10 10 2147483647", 30, 1, "the drag's release at frame 2147483678 is past --frames 30"},
        {"at 1 type caf\xc3", 0, 1, "not valid UTF-8"},
        {"at 1 type \xc0\xaf", 0, 1, "not valid UTF-8"},
        {"at 1 type \xed\xa0\x80", 0, 1, "not valid UTF-8"},
        {"at 1 type \xf4\x90\x80\x80", 0, 1, "not valid UTF-8"},
        {"# \xff in a comment", 0, 1, "not valid UTF-8"},
        {std::string("at 1 type a\0b", 13), 0, 1, "a control character"},
        {"at 1 screenshot a.png\r ", 0, 1, "a control character"},
        {"at 1 type a\r\r", 0, 1, "a control character"},
        {"at 1 \x1b[31m 1 1", 0, 1, "a control character"},
        {"at 1 type \x7f", 0, 1, "a control character"},
        {"at 1 tap 1 1\n" + longLine, 0, 2, "a line longer than 4096 bytes"},
        {"at 1 tap 1 1\nat 2 accel 17 0 0", 0, 2, "expected \"accel X Y Z\" (numbers of at most 16 g)"},
        {"at 2 accel 0 -16.5 0", 0, 1, "expected \"accel X Y Z\""},
        {"at 2 accel nan 0 0", 0, 1, "expected \"accel X Y Z\""},
        {"at 2 accel 0 inf 0", 0, 1, "expected \"accel X Y Z\""},
        {"at 2 accel 0 0 -inf", 0, 1, "expected \"accel X Y Z\""},
        {"at 2 accel 1e1 0 0", 0, 1, "expected \"accel X Y Z\""},
        {"at 2 accel 3 0", 0, 1, "expected \"accel X Y Z\""},
        {"at 2 accel 3 0 0 1", 0, 1, "expected \"accel X Y Z\""},
        {"at 2 accel", 0, 1, "expected \"accel X Y Z\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        Script script;
        // Starts with one command in the result, so a parser that cleared it or added to it before
        // refusing would be noticed by the size check at the end of the loop.
        script.commands.resize(1);
        Refusal refusal;
        EXPECT_FALSE(parse(row.script, row.frameLimit, nullptr, &script, &refusal));
        EXPECT_EQ(refusal.line, row.line);
        // Compares as much of the message as the row gives. A message shorter than the row still
        // fails, since substr then returns the shorter text.
        EXPECT_EQ(refusal.reason.substr(0, row.reason.size()), row.reason) << refusal.reason;
        // Typed text never reaches a message; a refused script leaves the result alone.
        EXPECT_EQ(refusal.reason.find("secret"), std::string::npos);
        EXPECT_EQ(script.commands.size(), 1u);
    }
}

TEST(InputScript, TheLimitsAreInclusive) {
    // 4096 bytes a line (a carriage return aside), --frames itself, and 100000 commands.
    const std::string longest = "at 1 type " + std::string(kMaxLineBytes - 10, 'a');
    // Guards the arithmetic above: 10 bytes of command words plus 4086 letters make exactly 4096.
    // If the prefix were edited without the count, the test would no longer sit on the limit.
    ASSERT_EQ(longest.size(), kMaxLineBytes);
    Script script;
    Refusal refusal;
    EXPECT_TRUE(parse(longest + "\r\nat 40 tap 1 1", 40, nullptr, &script, &refusal)) << refusal.reason;
    // A drag may release on the run's last frame.
    EXPECT_TRUE(parse("at 25 drag 0 0 10 10 4", 30, nullptr, &script, &refusal)) << refusal.reason;

    // Before this point the drag reached its limit exactly: 25 + 4 + 1 = 30. The command count is
    // tested next, with a leading comment line to show that comments do not use up the allowance.
    std::string many;
    for (size_t i = 0; i < kMaxCommands; ++i) many += "at 1 key Return\n";
    EXPECT_TRUE(parse("# first\n" + many, 0, nullptr, &script, &refusal)) << refusal.reason;
    EXPECT_EQ(script.commands.size(), kMaxCommands);
    EXPECT_FALSE(parse(many + "# a comment is no command\nat 1 tap 1 1", 0, nullptr, &script, &refusal));
    EXPECT_EQ(refusal.line, static_cast<int>(kMaxCommands) + 2);
    EXPECT_EQ(refusal.reason, "more than 100000 commands");
}

TEST(InputScript, ScreenshotPathsAreCheckedAsTheScreenshotOptionIs) {
    std::vector<std::string> asked;
    // Stands in for the real path check. It returns an empty string for a path it accepts and the
    // reason otherwise, and it records each path so the test can see which ones the parser asked
    // about.
    const PathCheck check = [&asked](const std::string& path) {
        asked.push_back(path);
        return path == "bad/x.png" ? std::string("its folder: No such file or directory") : std::string();
    };
    Script script;
    Refusal refusal;
    EXPECT_FALSE(parse("at 1 screenshot good.png\nat 2 tap 1 1\nat 3 screenshot bad/x.png", 0, check, &script,
                       &refusal));
    EXPECT_EQ(refusal.line, 3);
    EXPECT_EQ(refusal.reason, "the screenshot path \"bad/x.png\": its folder: No such file or directory");
    // Each screenshot path was asked about once, in script order, and the tap between them caused
    // no call.
    EXPECT_EQ(asked, (std::vector<std::string>{"good.png", "bad/x.png"}));

    // The shared check itself: what --screenshot refuses.
    enginetest::TempDir dir;
    // An ordinary file that is used below as if it were a folder, to reach the "is not a folder"
    // answer, which differs from the one for a missing folder.
    ASSERT_TRUE(enginetest::writeFile(dir.file("file"), "x"));
    EXPECT_EQ(screenshotPathProblem(dir.file("shot.png")), "");
    EXPECT_EQ(screenshotPathProblem(dir.path()), "is a directory");
    EXPECT_EQ(screenshotPathProblem(dir.file("missing/shot.png")), "its folder: No such file or directory");
    EXPECT_EQ(screenshotPathProblem(dir.file("file/shot.png")), "its folder is not a folder");
}

// The working folder for the scope: a script's screenshots are taken relative to it.
class ScopedWorkingFolder {
public:
    // getcwd with a null buffer allocates the string itself on Linux, so it is copied and then
    // freed; freeing null after a failure is harmless. The working folder belongs to the whole
    // process, so other threads see the change as well.
    explicit ScopedWorkingFolder(const std::string& folder) {
        char* old = getcwd(nullptr, 0);
        if (old != nullptr) old_ = old;
        std::free(old);
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    // Goes back to the folder noted at construction. The tests declare this object after their
    // TempDir, so it is destroyed first and the process has left the folder before the TempDir's
    // destructor runs.
    ~ScopedWorkingFolder() { EXPECT_EQ(chdir(old_.c_str()), 0); }

private:
    std::string old_;
};

TEST(InputScript, LoadReportsTheFileAndLine) {
    enginetest::TempDir dir;
    // The script below names "a.png" without a folder, and the check resolves that against the
    // working folder.
    ScopedWorkingFolder here(dir.path());
    const std::string good = dir.file("good.txt");
    // Mixes carriage-return line ends with a last line that has no line end. The screenshot is at
    // frame 3, equal to the limit passed to load, so it is accepted.
    ASSERT_TRUE(enginetest::writeFile(good, "# press\r\nat 2 tap 10 20\r\nat 3 screenshot a.png"));
    Script script;
    std::string message;
    ASSERT_TRUE(load(good, 3, &script, &message)) << message;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[1].text, "a.png");

    // 10 bytes of words and 12288 letters, about three times the limit, so the excess is far more
    // than a byte or two.
    const std::string huge = "at 1 type " + std::string(3 * kMaxLineBytes, 'z');
    // Each expected message is the part that follows "--input-script" and the file's path. A
    // failure to open or read has no line number; a refusal by the grammar adds ":LINE". In
    // drag.txt the release falls on 2 + 1 + 1 = 4, past the limit of 3.
    const struct {
        std::string name;
        std::string content;  // "" with no file written
        std::string message;
    } cases[] = {
        {"missing.txt", "", ": cannot read: No such file or directory"},
        {"bad.txt", "\nat 5 tap 10\n", ":2: expected \"tap X Y\" (numbers of at most 1000000)"},
        {"late.txt", "at 4 tap 1 1", ":1: frame 4 is past --frames 3"},
        {"shot.txt", "at 1 screenshot none/a.png\n",
         ":1: the screenshot path \"none/a.png\": its folder: No such file or directory"},
        {"drag.txt", "at 2 drag 0 0 5 5 1\n", ":1: the drag's release at frame 4 is past --frames 3"},
        // Cut while it is read, whether a line feed follows or not.
        {"long.txt", "at 1 tap 1 1\n" + huge + "\nat 2 tap 1 1\n", ":2: a line longer than 4096 bytes"},
        {"longlast.txt", "\n\n" + huge, ":3: a line longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.content.empty()) {
            ASSERT_TRUE(enginetest::writeFile(dir.file(c.name), c.content));
        }
        EXPECT_FALSE(load(dir.file(c.name), 3, &script, &message));
        EXPECT_EQ(message, "--input-script " + dir.file(c.name) + c.message);
    }
    // A directory gets the system's own wording, unlike the device at the end of the FIFO test,
    // which gets "not a regular file or a pipe".
    EXPECT_FALSE(load(dir.path(), 0, &script, &message));
    EXPECT_EQ(message, "--input-script " + dir.path() + ": cannot read: Is a directory");
}

// A script is data that others run: its screenshots go only to .png files under the folder
// the run starts in.  The command line's --screenshot is the user's own and is not held to it.
TEST(InputScript, AScriptsScreenshotsStayUnderTheFolderItRunsIn) {
    enginetest::TempDir dir;
    enginetest::TempDir elsewhere;
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0700), 0);
    // A link inside the folder that points outside it. The text of "away/shot.png" looks harmless,
    // so the check has to resolve links to refuse it.
    ASSERT_EQ(symlink(elsewhere.path().c_str(), dir.file("away").c_str()), 0);
    // A link that leads back to "sub" itself. It stays under the folder, so a path through it is
    // accepted: links are judged by where they end, not refused for being links.
    ASSERT_EQ(symlink(dir.file("sub").c_str(), dir.file("sub/again").c_str()), 0);
    ASSERT_TRUE(enginetest::writeFile(elsewhere.file("precious.png"), "keep me"));
    // Here the file name itself is the link and its folder is fine, so resolving the folder alone
    // would miss it.
    ASSERT_EQ(symlink(elsewhere.file("precious.png").c_str(), dir.file("link.png").c_str()), 0);
    ScopedWorkingFolder here(dir.path());
    // The ending shared by the refusals that come from the script rule. The "missing/shot.png" row
    // lacks it because that reason has the same wording as the check behind --screenshot.
    const std::string rule = " (a script writes only .png files under the folder it runs in)";
    const std::string outside = "leads out of the folder it runs in through a symbolic link" + rule;
    const struct {
        std::string path;
        std::string reason;  // "" when accepted
    } rows[] = {
        {"shot.png", ""},
        {"sub/shot.png", ""},
        {"./sub//shot.png", ""},
        {"sub/again/shot.png", ""},
        {elsewhere.file("shot.png"), "an absolute path" + rule},
        {"/etc/passwd", "an absolute path" + rule},
        {"../shot.png", "a \"..\" segment" + rule},
        {"sub/../shot.png", "a \"..\" segment" + rule},
        {"sub/..", "a \"..\" segment" + rule},
        {"shot.txt", "not a .png file name" + rule},
        {"shot", "not a .png file name" + rule},
        {".png", "not a .png file name" + rule},
        {"sub/", "not a .png file name" + rule},
        {"shot.png.sh", "not a .png file name" + rule},
        {"away/shot.png", outside},
        {"link.png", outside},
        {"missing/shot.png", "its folder: No such file or directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // Each path is tried twice, directly and through load, to show that load applies this
        // stricter rule and puts the file, line and path in front of the same reason.
        EXPECT_EQ(scriptScreenshotPathProblem(row.path), row.reason);
        ASSERT_TRUE(enginetest::writeFile(dir.file("script.txt"), "at 1 tap 1 1\nat 2 screenshot " + row.path + "\n"));
        Script script;
        std::string message;
        EXPECT_EQ(load(dir.file("script.txt"), 0, &script, &message), row.reason.empty()) << message;
        if (!row.reason.empty()) {
            EXPECT_EQ(message, "--input-script " + dir.file("script.txt") + ":2: the screenshot path \"" + row.path +
                                   "\": " + row.reason);
        }
    }
    // Neither checking nor loading a script that names link.png may change the file behind the
    // link.
    EXPECT_EQ(enginetest::readFile(elsewhere.file("precious.png")), "keep me");
    // The command line's own screenshot may name any writable place.
    EXPECT_EQ(screenshotPathProblem(elsewhere.file("shot.png")), "");
}

// The script is opened without waiting: a FIFO that nobody writes to is refused at once,
// while a pipe with a writer (what "--input-script <(…)" names) is read to its end.
TEST(InputScript, AFifoWithoutAWriterIsRefusedAndAPipeIsRead) {
    enginetest::TempDir dir;
    const std::string fifo = dir.file("script.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Script script;
    std::string message;
    // The load runs on another thread so that a blocking open can be noticed instead of hanging
    // the test. It writes script and message through references, so this thread leaves both alone
    // until the future is ready.
    auto loading = std::async(std::launch::async, [&] { return load(fifo, 0, &script, &message); });
    if (loading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the blocked open go (a writer comes and leaves), then fail.
        const int unblock = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing succeeds when a reader is there and fails with -1 when
        // none is. Closing it at once gives the blocked reader an end of file.
        if (unblock >= 0) close(unblock);
        loading.wait();
        FAIL() << "the load of a FIFO without a writer waited for one";
    }
    // get() waits for the load to finish, which makes message valid to read on the next line.
    EXPECT_FALSE(loading.get());
    EXPECT_EQ(message, "--input-script " + fifo + ": cannot read: a pipe with no writer");

    // A pipe whose writer is still at work, as process substitution makes one.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string text = "at 1 tap 1 2\n# more comes later\nat 2 key Return\n";
    std::thread writer([&] {
        // The first 10 bytes are "at 1 tap 1", which stops in the middle of a line. During the
        // pause the pipe is empty but still has a writer, so load must wait for more and must not
        // take the gap for the end or parse the half line.
        EXPECT_EQ(write(ends[1], text.data(), 10), 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(write(ends[1], text.data() + 10, text.size() - 10), static_cast<ssize_t>(text.size() - 10));
        // The end of file comes from this close; without it load would go on waiting for input.
        close(ends[1]);
    });
    const bool loaded = load("/dev/fd/" + std::to_string(ends[0]), 0, &script, &message);
    // Joined before anything that can leave the test, because destroying a running std::thread
    // ends the process. The read end is closed after the join, so the writer cannot be hit by a
    // broken pipe even if load gave up early.
    writer.join();
    close(ends[0]);
    ASSERT_TRUE(loaded) << message;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[1].kind, CommandKind::Key);

    // Neither a file nor a pipe: refused at once too.
    EXPECT_FALSE(load("/dev/null", 0, &script, &message));
    EXPECT_EQ(message, "--input-script /dev/null: cannot read: not a regular file or a pipe");
}

TEST(InputScript, APrintedScriptReadsBackTheSame) {
    const std::string text =
        "at 1 tap 0.1 -3.75\n"
        "at 1 drag 100 200.5 300 400 7\n"
        "at 2 type a b\\nc\\\\n 你好\n"
        "at 2 key Return\n"
        "at 9 screenshot shots/nine.png\n"
        "at 9 memory\n"
        "at 10 tap 999999.9375 0.000001\n"
        "at 11 accel 3 -0.25 16\n"
        "at 11 accel 0.1 -16 0.333\n";
    Script first;
    Refusal refusal;
    ASSERT_TRUE(parse(text, 0, nullptr, &first, &refusal)) << refusal.reason;
    // The numbers must be printed with enough digits to give the same float again: 0.1 and 0.333
    // have no exact binary form, and 999999.9375 is the largest float below 1000000.
    const std::string printed = format(first);
    Script second;
    ASSERT_TRUE(parse(printed, 0, nullptr, &second, &refusal)) << refusal.reason << "\n" << printed;
    ASSERT_EQ(second.commands.size(), first.commands.size());
    for (size_t i = 0; i < first.commands.size(); ++i) {
        EXPECT_TRUE(sameCommand(first.commands[i], second.commands[i])) << i << "\n" << printed;
    }
    // The lines before frame 10 must come back letter for letter, including "\n" in typed text
    // written as an escape again. From frame 10 on, the comparison by sameCommand suffices, so the
    // printed form of those numbers may differ from the input.
    EXPECT_EQ(printed.substr(0, printed.find("at 10")), text.substr(0, text.find("at 10")));
}

// Turns a list of events into one line that a test can compare, with a blank after each event. %g
// keeps six significant digits, which hides the rounding of interpolated drag points.
std::string describe(const std::vector<Event>& events) {
    std::string out;
    for (const Event& event : events) {
        switch (event.kind) {
            case EventKind::TouchBegan: out += "began"; break;
            case EventKind::TouchMoved: out += "moved"; break;
            case EventKind::TouchEnded: out += "ended"; break;
            case EventKind::Type: out += "type(" + event.text + ")"; break;
            case EventKind::Return: out += "return"; break;
            case EventKind::Accel: {
                char sample[64];
                snprintf(sample, sizeof sample, "accel(%g,%g,%g) ", event.x, event.y, event.z);
                out += sample;
                // Continues the for loop, not the switch: a sample has already written its own
                // blank and has no touch id to print.
                continue;
            }
        }
        if (event.kind != EventKind::Type && event.kind != EventKind::Return) {
            char point[64];
            snprintf(point, sizeof point, "#%d(%g,%g)", event.touchId, event.x, event.y);
            out += point;
        }
        out += " ";
    }
    return out;
}

TEST(InputScript, TheTimelineDeliversEachFramesInputInOrder) {
    Script script;
    Refusal refusal;
    ASSERT_TRUE(parse("at 2 tap 5 6\n"
                      "at 2 drag 0 0 30 -60 3\n"
                      "at 3 screenshot s.png\n"
                      "at 3 memory\n"
                      "at 4 type hi\\n\n"
                      "at 4 key Return\n"
                      "at 4 tap 7 8\n"
                      "at 5 drag 1 1 2 2 1\n",
                      0, nullptr, &script, &refusal))
        << refusal.reason;
    // Touch ids start at 100 and rise by one with each press, in delivery order: the tap takes
    // 100, the long drag 101, the second tap 102 and the short drag 103. The drag pressed at frame
    // 2 covers (30,-60) in 3 steps of (10,-20) at frames 3, 4 and 5, then releases at frame 6,
    // that is 2 + 3 + 1.
    Timeline timeline(script);
    const std::vector<std::string> expected = {
        "",
        "began#100(5,6) ended#100(5,6) began#101(0,0) ",
        "moved#101(10,-20) ",
        // The drag begun earlier moves before the frame's own commands.
        "moved#101(20,-40) type(hi\n) return began#102(7,8) ended#102(7,8) ",
        "moved#101(30,-60) began#103(1,1) ",
        "ended#101(30,-60) moved#103(2,2) ",
        "ended#103(2,2) ",
        "",
    };
    // Frames count from 1, so frame 1 matches the first entry. The screenshot and memory commands
    // at frame 3 yield no event; that frame shows the drag's move alone.
    for (size_t frame = 1; frame <= expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        std::vector<Event> events;
        timeline.take(static_cast<int64_t>(frame), &events);
        EXPECT_EQ(describe(events), expected[frame - 1]);
    }
    EXPECT_TRUE(timeline.finished());

    // Frames skipped are caught up in order; a long drag is expanded only as far as asked.
    ASSERT_TRUE(parse("at 3 drag 0 0 100 0 2000000000\nat 5 key Return", 0, nullptr, &script, &refusal));
    // One step is 100 / 2000000000 = 5e-08. Asking for frame 5 first must yield the press of frame
    // 3, the moves of frames 4 and 5, and then the key.
    Timeline late(script);
    std::vector<Event> events;
    late.take(5, &events);
    EXPECT_EQ(describe(events), "began#100(0,0) moved#100(5e-08,0) moved#100(1e-07,0) return ");
    // The release is due at frame 3 + 2000000000 + 1 = 2000000004, so the drag is still open.
    EXPECT_FALSE(late.finished());
}

TEST(InputScript, AnAccelSampleTakesItsPlaceAmongTheFramesTaps) {
    Script script;
    Refusal refusal;
    ASSERT_TRUE(parse("at 2 tap 5 6\n"
                      "at 2 accel 3 0 0\n"
                      "at 2 tap 7 8\n"
                      "at 3 accel 0 -2.5 1\n",
                      0, nullptr, &script, &refusal))
        << refusal.reason;
    Timeline timeline(script);
    std::vector<Event> events;
    timeline.take(2, &events);
    // The sample stays between the two taps as written, and it uses up no touch id: the second tap
    // gets 101.
    EXPECT_EQ(describe(events), "began#100(5,6) ended#100(5,6) accel(3,0,0) began#101(7,8) ended#101(7,8) ");
    events.clear();
    timeline.take(3, &events);
    EXPECT_EQ(describe(events), "accel(0,-2.5,1) ");
    EXPECT_TRUE(timeline.finished());
}

// Records what the accelerometer dispatcher hands on.
struct RecordingAccelerometer : engine::CCAccelerometerDelegate {
    // Copies the sample rather than keeping the pointer, so the tests can read it after the
    // dispatcher's call has returned.
    void didAccelerate(engine::CCAcceleration* value) override { samples.push_back(*value); }
    std::vector<engine::CCAcceleration> samples;
};

TEST(InputScript, AnAccelEventReachesTheDispatchersDelegateWithTheFrameClocksTime) {
    // The clock counts microseconds and the sample's timestamp is in seconds: 12500000 becomes the
    // 12.5 checked below.
    engine::ManualClock clock(12500000);
    engine::ScopedFrameClock scoped(&clock);
    engine::AccelerometerDispatcher* dispatcher = engine::AccelerometerDispatcher::sharedAccelerometerDispather();
    RecordingAccelerometer recorder;
    dispatcher->addDelegate(&recorder);
    Event sample;
    sample.kind = EventKind::Accel;
    sample.x = 1.5f;
    sample.y = -2.0f;
    sample.z = 0.25f;
    // Delivery is immediate: the recorder holds the sample as soon as this call returns.
    deliverInputEvents({sample});
    ASSERT_EQ(recorder.samples.size(), 1u);
    EXPECT_DOUBLE_EQ(recorder.samples[0].x, 1.5);
    EXPECT_DOUBLE_EQ(recorder.samples[0].y, -2.0);
    EXPECT_DOUBLE_EQ(recorder.samples[0].z, 0.25);
    EXPECT_DOUBLE_EQ(recorder.samples[0].timestamp, 12.5);

    // Without a delegate the sample reaches nobody.
    dispatcher->addDelegate(nullptr);
    deliverInputEvents({sample});
    EXPECT_EQ(recorder.samples.size(), 1u);
}

TEST(InputScript, TheShakeKeyDeliversOneStrongSampleOnPressOnly) {
    engine::AccelerometerDispatcher* dispatcher = engine::AccelerometerDispatcher::sharedAccelerometerDispather();
    RecordingAccelerometer recorder;
    dispatcher->addDelegate(&recorder);
    installShakeKey();
    const auto& hook = engine::EAGLView::keyEventHook();
    // Stops the test here if nothing was installed, before the hook is called.
    ASSERT_TRUE(static_cast<bool>(hook));
    engine::KeyEvent key;
    key.keysym = kShakeKeysym;
    key.pressed = true;
    hook(key);
    ASSERT_EQ(recorder.samples.size(), 1u);
    EXPECT_DOUBLE_EQ(recorder.samples[0].x, 3.0);
    EXPECT_DOUBLE_EQ(recorder.samples[0].y, 0.0);
    EXPECT_DOUBLE_EQ(recorder.samples[0].z, 0.0);
    key.pressed = false;  // the release
    hook(key);
    key.pressed = true;
    key.keysym = 0xFFC5;  // F8
    hook(key);
    // Still the single sample from the press: neither the release of the shake key nor the press
    // of another key added one.
    EXPECT_EQ(recorder.samples.size(), 1u);
    // The hook is shared through EAGLView, so it is taken down here rather than left for later
    // tests to meet.
    uninstallShakeKey();
    EXPECT_FALSE(static_cast<bool>(engine::EAGLView::keyEventHook()));
    // The dispatcher is shared as well, and the recorder is a local, so its address must be
    // withdrawn before the test returns.
    dispatcher->addDelegate(nullptr);
}

TEST(InputScript, WithoutAProjectionTheDesignIsTakenAsDrawnFlat) {
    // 768 × 1024 shows the 640 × 960 design at 16/15 with bars of 42.67 pixels beside it.
    ViewGeometry flat;
    // The width left over is 768 - 640 × 16/15 = 85.33 pixels, and half of it, 128/3, is the bar
    // on each side.
    flat.originX = 128.0f / 3;
    // The smaller of 768/640 = 1.2 and 1024/960 = 16/15, so the whole design fits.
    flat.scaleX = flat.scaleY = 16.0f / 15;
    flat.designWidth = 640;
    flat.designHeight = 960;
    // Design y runs up from the bottom and frame y runs down from the top. For (30, 15), x is
    // 42.67 + 30 × 16/15 = 74.67 and y is (960 - 15) × 16/15 = 1008.
    const struct {
        float x, y, frameX, frameY;
    } rows[] = {{0, 0, 42.6667f, 1024}, {640, 960, 725.3333f, 0}, {320, 480, 384, 512}, {30, 15, 74.6667f, 1008}};
    for (const auto& row : rows) {
        float x = 0.0f;
        float y = 0.0f;
        designToFrame(flat, row.x, row.y, &x, &y);
        EXPECT_NEAR(x, row.frameX, 1e-3) << row.x;
        EXPECT_NEAR(y, row.frameY, 1e-3) << row.y;
    }
}

// The design-to-frame conversion, checked against the view: a point converted, then handed
// to the platform view's touch entry, reaches a delegate at the same design point.
class Recorder : public engine::CCObject, public engine::CCTargetedTouchDelegate {
public:
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) override {
        // Keeps the design point that the view worked out from frame pixels, which is the value
        // the round trip is judged by.
        began.push_back(touch->getLocation());
        return true;
    }
    std::vector<engine::CCPoint> began;
};

using InputScriptView = directortest::DirectorTest;

TEST_F(InputScriptView, DesignPointsRoundTripThroughTheViewsTouchConversion) {
    // The sizes cover a frame equal to the design, a wider one that leaves bars at the sides, and
    // a taller one whose design grows with it to 1136 and so needs no bar.
    const struct {
        int width, height;
        float designHeight;  // the client's design: 640 points wide, at least 960 high
        float originX;       // the bar beside the design area
    } frames[] = {{640, 960, 960, 0}, {768, 1024, 960, 42.6667f}, {640, 1136, 1136, 0}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.height);
        engine::CCEGLViewProtocol* view = attachView(frame.width, frame.height);
        view->setDesignResolutionSize(640, frame.designHeight, engine::kResolutionShowAll);
        Recorder* recorder = new Recorder();
        director()->getTouchDispatcher()->addTargetedDelegate(recorder, 0, true);

        ViewGeometry geometry;
        // Read after the design size is set, since the geometry depends on it. The conversion
        // would have nothing valid to work with if this failed, hence the ASSERT.
        ASSERT_TRUE(currentViewGeometry(&geometry));
        EXPECT_NEAR(geometry.originX, frame.originX, 1e-3);

        // Both ends of the design area are included; the far one stays a point inside the edge, so
        // the touch still falls within it.
        const engine::CCPoint points[] = {{0, 0},       {320, 480},  {639, frame.designHeight - 1},
                                          {100.5f, 7.25f}, {12, 900}, {600, 40}};
        int id = 1;
        for (const engine::CCPoint& point : points) {
            float x = 0.0f;
            float y = 0.0f;
            designToFrame(geometry, point.x, point.y, &x, &y);
            // The view takes arrays of ids and coordinates, so a count of 1 goes with the
            // addresses of single variables. Each touch ends before the next begins, and each has
            // its own id.
            engine::EAGLView::sharedEGLView()->touchesBegan(1, &id, &x, &y);
            engine::EAGLView::sharedEGLView()->touchesEnded(1, &id, &x, &y);
            ++id;
        }
        // The counts must agree before the loop below pairs the two lists by index.
        ASSERT_EQ(recorder->began.size(), sizeof points / sizeof points[0]);
        for (size_t i = 0; i < recorder->began.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(recorder->began[i].x, points[i].x, 0.01);
            EXPECT_NEAR(recorder->began[i].y, points[i].y, 0.01);
        }
        // Withdrawn from the dispatcher before the test gives up the reference it got from new, so
        // the order of these two lines matters.
        director()->getTouchDispatcher()->removeDelegate(recorder);
        recorder->release();
        finish();
    }
}

}  // namespace
