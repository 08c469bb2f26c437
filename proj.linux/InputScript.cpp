/*
 * Turns the text of an input script into commands in frame order, and plays those commands back as
 * touch, text, key and accelerometer events. A Parser is fed one line at a time, by parse from a
 * string or by load from a file or pipe, and stops at its first refusal; the Script is handed over
 * only when no line was refused. Timeline then steps through the commands by frame and depends on
 * the frame order and step counts that the Parser enforces. format goes the other way, from
 * commands to text, and designToFrame converts design coordinates to frame coordinates.
 */
#include "proj.linux/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/platform/PathChecks.h"

namespace inputscript {
namespace {

// Shared by addLine and refuseLongLine, so that a long line gets the same reason whether it was
// collected whole or cut off while reading.
std::string longLineReason() {
    return "a line longer than " + std::to_string(kMaxLineBytes) + " bytes";
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut.
bool validUtf8(std::string_view text) {
    // Read as unsigned, since a plain char may be signed and bytes from 0x80 up would then compare
    // as negative.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned point = 0;
        // The lead ranges leave out 0xC0 and 0xC1, which could only begin overlong two-byte forms,
        // and 0xF5 upwards, which would pass U+10FFFF. That is why the check after the loop has no
        // case for length 2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, point = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, point = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, point = lead & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text. `i` is below `size` here, so the subtraction
        // cannot wrap.
        if (size - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned next = bytes[i + k];
            if ((next & 0xC0u) != 0x80u) return false;
            point = (point << 6) | (next & 0x3Fu);
        }
        // The lead byte alone does not rule these out. E0 80 AF decodes to 0x2F, below 0x800, so
        // it is an overlong form; F4 90 80 80 decodes to 0x110000, one past the last code point.
        if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
            (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The words of a line: blank-separated; a word starting with "#" ends the line.
class Words {
public:
    // Words handed out are views into the caller's bytes, so those must outlive them.
    explicit Words(std::string_view line) : m_line(line) {}

    // An empty view means the end of the line, as a real word has at least one character. A "#"
    // inside a word, as in "a#b", belongs to the word.
    std::string_view next() {
        skipBlanks();
        if (m_pos >= m_line.size() || m_line[m_pos] == '#') {
            // Moving to the end makes later calls answer empty too, so words inside a comment are
            // not read as arguments.
            m_pos = m_line.size();
            return std::string_view();
        }
        const size_t start = m_pos;
        while (m_pos < m_line.size() && !isBlank(m_line[m_pos])) ++m_pos;
        return m_line.substr(start, m_pos - start);
    }

    // Everything after the blanks that follow the last word, comment marks included.
    std::string_view rest() {
        // For "at 5 type a  # b" this gives "a  # b" after the word "type": inner and trailing
        // blanks are kept.
        skipBlanks();
        return m_line.substr(m_pos);
    }

private:
    void skipBlanks() {
        while (m_pos < m_line.size() && isBlank(m_line[m_pos])) ++m_pos;
    }

    std::string_view m_line;
    size_t m_pos = 0;
};

// An empty word is refused here, which is how a missing argument fails in parseCount and
// parseCoordinate.
bool allDigits(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A count of 1 to INT_MAX written in digits.
bool parseCount(std::string_view word, long long* value) {
    // True means no more than that the word is all digits. Zero and values too large also get
    // through, so that the caller can check the range and give a more precise reason.
    if (!allDigits(word)) return false;
    // Leading zeros are skipped so that the length test below counts significant digits:
    // "000000000012" is 12, not out of range.
    size_t first = word.find_first_not_of('0');
    if (first == std::string_view::npos) {
        *value = 0;
        return true;
    }
    // INT_MAX has ten digits, so anything longer is out of range. LLONG_MAX stands for it and
    // fails the callers' comparison with INT_MAX; ten digits or fewer cannot overflow the sum
    // below.
    if (word.size() - first > 10) {
        *value = LLONG_MAX;
        return true;
    }
    long long parsed = 0;
    for (size_t i = first; i < word.size(); ++i) parsed = parsed * 10 + (word[i] - '0');
    *value = parsed;
    return true;
}

// A design coordinate: -?DIGITS(.DIGITS)?, read the same in every locale.
bool parseCoordinate(std::string_view word, float* value) {
    // The form is checked by hand first because from_chars is more lenient: it would take "inf",
    // "nan", ".5" and "5.". Here "-0.5" passes and those four do not.
    std::string_view digits = word;
    if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
    const size_t dot = digits.find('.');
    // Without a point `dot` is npos, and substr then takes the whole word.
    if (!allDigits(digits.substr(0, dot))) return false;
    if (dot != std::string_view::npos && !allDigits(digits.substr(dot + 1))) return false;
    float parsed = 0.0f;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), parsed, std::chars_format::fixed);
    // An error code here means that the digits do not fit a float.
    if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return false;
    // Written as a negated comparison so that a NaN would fail it as well.
    if (!(std::fabs(parsed) <= kMaxCoordinate)) return false;
    *value = parsed;
    return true;
}

// An accelerometer component: a coordinate's form, finite, at most kMaxAcceleration either way.
bool parseAcceleration(std::string_view word, float* value) {
    // Parsed into a local first, so `value` stays untouched when the number is refused.
    float parsed = 0.0f;
    if (!parseCoordinate(word, &parsed) || !(std::fabs(parsed) <= kMaxAcceleration)) return false;
    *value = parsed;
    return true;
}

std::string quoted(std::string_view word) {
    return "\"" + std::string(word) + "\"";
}

void appendNumber(std::string* out, float value) {
    // Shortest fixed form that reads back to the same float (at most 1e6, so it fits).
    char buffer[128];
    // to_chars writes no terminating null, so the end of the text comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out->push_back(' ');
    out->append(buffer, result.ptr);
}

}  // namespace

// The two characters "\n" become one line feed and any other backslash stays as it is. The result
// therefore never holds a backslash directly followed by "n", which lets format write line feeds
// back as "\n" without ambiguity.
std::string typedText(std::string_view text) {
    std::string typed;
    typed.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            typed += '\n';
            ++i;
        } else {
            typed += text[i];
        }
    }
    return typed;
}

// The source line number is left out, so scripts that differ just in comments or blank lines
// compare equal. Exact float comparison works after a round trip because appendNumber writes a
// form that reads back to the same value.
bool sameCommand(const Command& a, const Command& b) {
    return a.frame == b.frame && a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
           a.y2 == b.y2 && a.steps == b.steps && a.text == b.text && a.ax == b.ax && a.ay == b.ay && a.az == b.az;
}

// A `frameLimit` of 0 turns off the checks against --frames, and an empty `pathProblem` turns off
// the check of screenshot paths.
Parser::Parser(int frameLimit, PathCheck pathProblem)
    : m_frameLimit(frameLimit), m_pathProblem(std::move(pathProblem)) {}

// Answers false so that addLine can return it directly. addLine and refuseLongLine do nothing once
// m_failed is set, so the first refusal is the one reported.
bool Parser::refuse(std::string reason) {
    m_failed = true;
    m_refusal.line = m_line;
    m_refusal.reason = std::move(reason);
    return false;
}

// For a line the reader gave up collecting. addLine is not called for it, so the line is counted
// here to keep the reported number right.
void Parser::refuseLongLine() {
    if (m_failed) return;
    ++m_line;
    refuse(longLineReason());
}

// `bytes` needs no terminating null and no line feed. False means that the parser has failed and
// takes no more lines.
bool Parser::addLine(const char* bytes, size_t length) {
    if (m_failed) return false;
    ++m_line;
    // Dropped before the length check, so a CRLF line of exactly kMaxLineBytes characters still
    // passes.
    if (length > 0 && bytes[length - 1] == '\r') --length;
    if (length > kMaxLineBytes) return refuse(longLineReason());
    const std::string_view line(bytes, length);
    // Only blanks and printable text: a control byte would be typed or named as it stands (a
    // carriage return inside a line, an escape sequence in a message).
    for (char c : line) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative as char and be refused as
        // control characters.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return refuse("a control character");
    }
    // Checked before the line is split, so that words quoted in a refusal are valid UTF-8.
    if (!validUtf8(line)) return refuse("not valid UTF-8");

    Words words(line);
    const std::string_view at = words.next();
    if (at.empty()) return true;  // blank or a comment
    const std::string_view frameWord = words.next();
    if (at != "at" || frameWord.empty()) return refuse("expected \"at FRAME COMMAND\"");
    long long frame = 0;
    // "-3" is read as 3 with a sign, so it is refused as being before frame 1. A lone "-" goes to
    // parseCount whole and is refused as not a number.
    const bool negative = frameWord.size() > 1 && frameWord[0] == '-';
    if (!parseCount(negative ? frameWord.substr(1) : frameWord, &frame)) {
        return refuse(quoted(frameWord) + " is not a frame number");
    }
    if (negative || frame < 1) return refuse("frame " + std::string(frameWord) + " is before frame 1");
    // Also catches the LLONG_MAX that parseCount gives for longer numbers, and must come before
    // the cast to int below.
    if (frame > INT_MAX) return refuse("frame " + std::string(frameWord) + " is out of range");

    const std::string_view kind = words.next();
    if (kind.empty()) return refuse("expected a command after \"at " + std::string(frameWord) + "\"");
    // Filled in step by step and added to the script after the last check, so a refused line
    // leaves no partial command behind.
    Command command;
    command.line = m_line;
    command.frame = static_cast<int>(frame);
    // Each kind reads its own words; a word too many is as wrong as one too few.
    auto coordinates = [&](std::initializer_list<float*> outs) {
        // The words are read in list order. A missing one arrives as an empty view, which
        // parseCoordinate refuses.
        for (float* out : outs) {
            if (!parseCoordinate(words.next(), out)) return false;
        }
        return true;
    };
    if (kind == "tap") {
        command.kind = CommandKind::Tap;
        if (!coordinates({&command.x1, &command.y1}) || !words.next().empty()) {
            return refuse("expected \"tap X Y\" (numbers of at most 1000000)");
        }
    } else if (kind == "drag") {
        command.kind = CommandKind::Drag;
        long long steps = 0;
        // The || operators run left to right and stop at the first failure, which keeps the words
        // in step with the arguments they fill.
        if (!coordinates({&command.x1, &command.y1, &command.x2, &command.y2}) ||
            !parseCount(words.next(), &steps) || !words.next().empty()) {
            return refuse("expected \"drag X1 Y1 X2 Y2 STEPS\" (numbers of at most 1000000)");
        }
        if (steps < 1 || steps > INT_MAX) return refuse("STEPS must be from 1 to " + std::to_string(INT_MAX));
        command.steps = static_cast<int>(steps);
    } else if (kind == "type") {
        command.kind = CommandKind::Type;
        // Typed text never appears in a message.
        const std::string_view text = words.rest();
        // rest() is used instead of next(), so the text keeps its blanks and any "#".
        if (text.empty()) return refuse("expected \"type TEXT\"");
        // Escapes are resolved after the control-character check, so this is the way to get a line
        // feed into typed text.
        command.text = typedText(text);
    } else if (kind == "key") {
        command.kind = CommandKind::Key;
        const std::string_view key = words.next();
        if (key.empty() || !words.next().empty()) return refuse("expected \"key Return\"");
        if (key != "Return") return refuse("unknown key " + quoted(key));
        command.text = std::string(key);
    } else if (kind == "accel") {
        command.kind = CommandKind::Accel;
        if (!parseAcceleration(words.next(), &command.ax) || !parseAcceleration(words.next(), &command.ay) ||
            !parseAcceleration(words.next(), &command.az) || !words.next().empty()) {
            return refuse("expected \"accel X Y Z\" (numbers of at most 16 g)");
        }
    } else if (kind == "screenshot") {
        command.kind = CommandKind::Screenshot;
        // The path is a single word, so it cannot contain blanks.
        const std::string_view path = words.next();
        if (path.empty() || !words.next().empty()) return refuse("expected \"screenshot FILE.png\"");
        command.text = std::string(path);
    } else if (kind == "memory") {
        command.kind = CommandKind::Memory;
        if (!words.next().empty()) return refuse("expected \"memory\"");
    } else {
        return refuse("unknown command " + quoted(kind));
    }

    // Equal frames are allowed and keep their script order. Timeline::take looks just at the next
    // command, so one with an earlier frame would be played late.
    if (!m_script.commands.empty() && command.frame < m_script.commands.back().frame) {
        return refuse("frame " + std::to_string(command.frame) + " comes after frame " +
                      std::to_string(m_script.commands.back().frame));
    }
    if (m_frameLimit > 0 && command.frame > m_frameLimit) {
        return refuse("frame " + std::to_string(command.frame) + " is past --frames " + std::to_string(m_frameLimit));
    }
    // A drag's release comes STEPS + 1 frames after its press: a run that ends first would
    // leave the press held.
    if (m_frameLimit > 0 && command.kind == CommandKind::Drag &&
        static_cast<long long>(command.frame) + command.steps + 1 > m_frameLimit) {
        // For "at 10 drag 0 0 100 50 5" the release falls at 10 + 5 + 1 = 16, so --frames 15
        // refuses it and --frames 16 takes it. The sum is a long long because both parts may be as
        // large as INT_MAX.
        return refuse("the drag's release at frame " +
                      std::to_string(static_cast<long long>(command.frame) + command.steps + 1) +
                      " is past --frames " + std::to_string(m_frameLimit));
    }
    // Done after the form and the frame have been accepted, as the check may have to look at the
    // file system.
    if (command.kind == CommandKind::Screenshot && m_pathProblem) {
        const std::string problem = m_pathProblem(command.text);
        if (!problem.empty()) return refuse("the screenshot path " + quoted(command.text) + ": " + problem);
    }
    // Blank lines and comments return earlier and do not count towards the bound.
    if (m_script.commands.size() >= kMaxCommands) {
        return refuse("more than " + std::to_string(kMaxCommands) + " commands");
    }
    m_script.commands.push_back(std::move(command));
    return true;
}

bool parse(const std::string& text, int frameLimit, const PathCheck& pathProblem, Script* script,
           Refusal* refusal) {
    // Writes `script` on success and `refusal` on failure, and leaves the other one alone.
    Parser parser(frameLimit, pathProblem);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line feed. If there is one, `start` ends up equal to the size
        // and no extra empty line is parsed.
        if (end == std::string::npos) end = text.size();
        if (!parser.addLine(text.data() + start, end - start)) break;
        start = end + 1;
    }
    if (parser.failed()) {
        *refusal = parser.refusal();
        return false;
    }
    *script = std::move(parser.script());
    return true;
}

namespace {

// Opens a script without waiting: a regular file, or a pipe that has a writer (what
// "--input-script <(…)" names).  A FIFO nobody writes to would block the run before its
// first frame, so it is refused at once, as is anything else that is not a file.  Bytes the
// check read already are handed back in `first`.
int openScript(const std::string& path, std::string* first, std::string* problem) {
    // O_NONBLOCK lets the open return at once for a pipe without a writer, where a plain open
    // would wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *problem = std::strerror(errno);
        return -1;
    }
    // Asks about the open descriptor instead of the path, so the answer is about the very file
    // that will be read.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        *problem = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        *problem = std::strerror(EISDIR);
    } else if (S_ISFIFO(info.st_mode)) {
        // One read tells the cases apart. Bytes mean a writer has sent something, 0 means there is
        // no writer, and EAGAIN means that a writer has the pipe open but has sent nothing yet.
        // The last case leaves `problem` empty and is accepted.
        char chunk[4096];
        ssize_t got = -1;
        do {
            got = ::read(fd, chunk, sizeof chunk);
        } while (got < 0 && errno == EINTR);
        if (got > 0) {
            // These bytes have left the pipe and cannot be read again, so load must parse them
            // before it reads on.
            first->assign(chunk, static_cast<size_t>(got));
        } else if (got == 0) {
            // The end at once: no writer holds the pipe (or one left it empty).
            *problem = "a pipe with no writer";
        } else if (errno != EAGAIN) {
            *problem = std::strerror(errno);
        }
    } else if (!S_ISREG(info.st_mode)) {
        *problem = "not a regular file or a pipe";
    }
    if (problem->empty()) {
        // The rest is read as a writer sends it.
        const int flags = ::fcntl(fd, F_GETFL);
        // An empty `problem` is the sign of success here, so the caller has to pass it in empty.
        // With the flag cleared, later reads wait for data instead of failing with EAGAIN.
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) *problem = std::strerror(errno);
    }
    if (!problem->empty()) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor from here and closes it; on failure it has been closed
    // already.
    return fd;
}

}  // namespace

std::string scriptScreenshotPathProblem(const std::string& path) {
    // A script is data that is committed, shared and run by others: its pictures go only to
    // ".png" files under the folder the run started in.
    const std::string rule = " (a script writes only .png files under the folder it runs in)";
    if (path.empty() || path[0] == '/') return "an absolute path" + rule;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // Whole segments are compared, so "a/../b.png" is refused while "a..b.png" is not.
        if (path.substr(start, slash - start) == "..") return "a \"..\" segment" + rule;
        start = slash + 1;
    }
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    const std::string png = ".png";
    // The "<=" refuses a name that is nothing but ".png". The comparison is case-sensitive, so
    // "A.PNG" is refused too.
    if (name.size() <= png.size() || name.compare(name.size() - png.size(), png.size(), png) != 0) {
        return "not a .png file name" + rule;
    }
    // A symbolic link on the way (a folder, or the file itself) must not lead elsewhere.
    char* here = ::realpath(".", nullptr);
    if (here != nullptr) {
        const std::string base = here;
        // realpath allocates the result when given a null buffer, so it is freed once copied.
        std::free(here);
        const auto inside = [&base](const std::string& candidate) {
            char* resolved = ::realpath(candidate.c_str(), nullptr);
            if (resolved == nullptr) return true;  // nothing there yet: the checks below say
            const std::string real = resolved;
            std::free(resolved);
            // The slash is part of the comparison so that a sibling folder does not match: with
            // base "/run/a", the path "/run/ab/x.png" differs at the seventh character. The root
            // is a case of its own because base + "/" would be "//".
            return base == "/" || real == base || real.compare(0, base.size() + 1, base + "/") == 0;
        };
        const size_t slash = path.rfind('/');
        // The folder is tested separately because the picture often does not exist yet. realpath
        // then fails for the full path, and a link among its folders would go unnoticed.
        if (!inside(slash == std::string::npos ? std::string(".") : path.substr(0, slash)) || !inside(path)) {
            return "leads out of the folder it runs in through a symbolic link" + rule;
        }
    }
    return screenshotPathProblem(path);
}

bool load(const std::string& path, int frameLimit, Script* script, std::string* message) {
    const std::string name = "--input-script " + path;
    std::string first;
    std::string problem;
    const int fd = openScript(path, &first, &problem);
    if (fd < 0) {
        *message = name + ": cannot read: " + problem;
        return false;
    }
    // Screenshot lines in a script get the stricter path rule, while the --screenshot option is
    // checked by screenshotPathProblem alone.
    Parser parser(frameLimit, &scriptScreenshotPathProblem);
    // Lines are collected up to the bound only, whatever the file holds.
    std::string line;
    bool tooLong = false;
    // A line may be spread over several reads, so `line` keeps its beginning from one call to the
    // next.
    const auto take = [&](const char* bytes, size_t got) {
        for (size_t i = 0; i < got && !parser.failed(); ++i) {
            if (bytes[i] == '\n') {
                if (!tooLong) parser.addLine(line.data(), line.size());
                line.clear();
                tooLong = false;
            } else if (!tooLong) {
                line.push_back(bytes[i]);
                // One more byte than the bound may still be the carriage return of a CRLF.
                if (line.size() > kMaxLineBytes + 1) {
                    parser.refuseLongLine();
                    tooLong = true;
                }
            }
        }
    };
    // What openScript took from a pipe is the start of the script and has to come first.
    take(first.data(), first.size());
    char chunk[8192];
    int readErrno = 0;
    // A refusal ends the reading at once, even if a pipe would deliver more.
    while (!parser.failed()) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // Saved because the close below may change errno.
        if (got < 0) readErrno = errno;
        if (got <= 0) break;
        take(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    // A line refused before the read failed takes precedence, since its message names the place.
    // After a read error the unfinished last line is not parsed.
    if (readErrno != 0 && !parser.failed()) {
        *message = name + ": cannot read: " + strerror(readErrno);
        return false;
    }
    // The last line has no line feed to hand it over, so it is added here.
    if (!parser.failed() && !line.empty() && !tooLong) parser.addLine(line.data(), line.size());
    if (parser.failed()) {
        *message = name + ":" + std::to_string(parser.refusal().line) + ": " + parser.refusal().reason;
        return false;
    }
    *script = std::move(parser.script());
    return true;
}

// Writes one line per command in a form addLine accepts. Comments, blank lines and the original
// line numbers are not kept.
std::string format(const Script& script) {
    std::string out;
    for (const Command& command : script.commands) {
        out += "at " + std::to_string(command.frame);
        switch (command.kind) {
            case CommandKind::Tap:
                out += " tap";
                appendNumber(&out, command.x1);
                appendNumber(&out, command.y1);
                break;
            case CommandKind::Drag:
                out += " drag";
                appendNumber(&out, command.x1);
                appendNumber(&out, command.y1);
                appendNumber(&out, command.x2);
                appendNumber(&out, command.y2);
                out += " " + std::to_string(command.steps);
                break;
            case CommandKind::Type:
                out += " type ";
                // The reverse of typedText: a raw line feed would split the command into two
                // lines.
                for (char c : command.text) {
                    if (c == '\n') {
                        out += "\\n";
                    } else {
                        out += c;
                    }
                }
                break;
            case CommandKind::Key:
                out += " key " + command.text;
                break;
            case CommandKind::Screenshot:
                out += " screenshot " + command.text;
                break;
            case CommandKind::Memory:
                out += " memory";
                break;
            case CommandKind::Accel:
                out += " accel";
                appendNumber(&out, command.ax);
                appendNumber(&out, command.ay);
                appendNumber(&out, command.az);
                break;
        }
        out += '\n';
    }
    return out;
}

// An empty answer means no problem. It does not hold the path to the folder or the .png name;
// scriptScreenshotPathProblem adds those rules for scripts.
std::string screenshotPathProblem(const std::string& path) {
    // The PNG is written to a temporary beside it, then renamed.
    return engine::platform::outputFileProblem(path);
}

Timeline::Timeline(const Script& script) : m_script(script) {}

// Appends what is due up to and including `frame`, one frame after another, and resumes where the
// last call stopped. Going from frame 3 straight to frame 8 gives the events of frames 4 to 8 in
// order.
void Timeline::take(int64_t frame, std::vector<Event>* events) {
    const std::vector<Command>& commands = m_script.commands;
    for (;;) {
        // The earliest frame with something due.
        int64_t due = INT64_MAX;
        if (m_next < commands.size()) due = commands[m_next].frame;
        for (const Drag& drag : m_drags) due = std::min(due, drag.due);
        // INT64_MAX means that neither a command nor a drag is left. It is tested by itself
        // because `frame` could have that value too.
        if (due == INT64_MAX || due > frame) return;

        // Drags begun earlier move or end first.
        for (size_t i = 0; i < m_drags.size();) {
            Drag& drag = m_drags[i];
            if (drag.due != due) {
                ++i;
                continue;
            }
            const Command& command = commands[drag.command];
            Event event;
            event.touchId = drag.touchId;
            // Steps 1 to STEPS are moves and the one after is the release. "at 10 drag 0 0 100 50
            // 4" presses at (0, 0) in frame 10, moves to (25, 12.5), (50, 25), (75, 37.5) and
            // (100, 50) in frames 11 to 14, and releases in frame 15.
            if (drag.step > command.steps) {
                event.kind = EventKind::TouchEnded;
                event.x = command.x2;
                event.y = command.y2;
                events->push_back(event);
                // The next drag slides into index i, so i is not advanced. `drag` must not be used
                // after this.
                m_drags.erase(m_drags.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            event.kind = EventKind::TouchMoved;
            // The last move takes the end point directly, so rounding in the interpolation cannot
            // make it miss.
            if (drag.step == command.steps) {
                event.x = command.x2;
                event.y = command.y2;
            } else {
                // Divided as doubles, since a float cannot hold every int above 2^24 exactly.
                const float t = static_cast<float>(static_cast<double>(drag.step) / command.steps);
                event.x = command.x1 + (command.x2 - command.x1) * t;
                event.y = command.y1 + (command.y2 - command.y1) * t;
            }
            events->push_back(event);
            ++drag.step;
            ++drag.due;
            ++i;
        }

        // Then the frame's own commands, in script order.
        while (m_next < commands.size() && commands[m_next].frame == due) {
            const Command& command = commands[m_next];
            Event event;
            switch (command.kind) {
                case CommandKind::Tap:
                case CommandKind::Drag:
                    // Each press gets a new id, so drags that overlap in time stay separate
                    // touches.
                    event.touchId = m_nextTouchId++;
                    event.x = command.x1;
                    event.y = command.y1;
                    event.kind = EventKind::TouchBegan;
                    events->push_back(event);
                    if (command.kind == CommandKind::Tap) {
                        // A tap presses and releases within the same frame at the same point.
                        event.kind = EventKind::TouchEnded;
                        events->push_back(event);
                    } else {
                        // Stores the command's index, from which later frames look up the end
                        // point and the step count. The first move is due in the next frame.
                        m_drags.push_back(Drag{m_next, event.touchId, 1, due + 1});
                    }
                    break;
                case CommandKind::Type:
                    event.kind = EventKind::Type;
                    event.text = command.text;
                    events->push_back(std::move(event));
                    break;
                case CommandKind::Key:
                    event.kind = EventKind::Return;
                    events->push_back(event);
                    break;
                case CommandKind::Accel:
                    event.kind = EventKind::Accel;
                    event.x = command.ax;
                    event.y = command.ay;
                    event.z = command.az;
                    events->push_back(event);
                    break;
                case CommandKind::Screenshot:
                case CommandKind::Memory:
                    break;  // taken by the runner before the frame is presented
            }
            // Advances past screenshot and memory commands too, although they add no event;
            // otherwise the loop would not end.
            ++m_next;
        }
    }
}

void designToFrame(const ViewGeometry& view, float x, float y, float* frameX, float* frameY) {
    // The view point: design points from the top left, as the touch entry hands them on.
    double viewX = x;
    // Design y grows upwards and view y downwards: with a design height of 960, y = 200 becomes
    // 760.
    double viewY = static_cast<double>(view.designHeight) - y;
    if (view.projected) {
        const double* m = view.transform;
        // The matrix is stored column by column and the point lies at z = 0, so m[8] to m[11] play
        // no part.
        const double clipX = m[0] * x + m[4] * y + m[12];
        const double clipY = m[1] * x + m[5] * y + m[13];
        const double clipW = m[3] * x + m[7] * y + m[15];
        // If the division by w gives no finite point, the unprojected position from above is kept.
        if (clipW != 0.0 && std::isfinite(clipX / clipW) && std::isfinite(clipY / clipW)) {
            // Maps -1..1 to the design size. With width 640 a clipX / clipW of 0.5 gives 1.5 / 2 *
            // 640 = 480; y is flipped, so the same ratio with height 960 gives 0.5 / 2 * 960 =
            // 240.
            viewX = (clipX / clipW + 1.0) / 2.0 * view.designWidth;
            viewY = (1.0 - clipY / clipW) / 2.0 * view.designHeight;
        }
    }
    *frameX = static_cast<float>(view.originX + viewX * view.scaleX);
    *frameY = static_cast<float>(view.originY + viewY * view.scaleY);
}

}  // namespace inputscript
