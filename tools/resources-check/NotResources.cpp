// not-resources.txt and the glob of both lists.
#include <fnmatch.h>

#include "tools/resources-check/Rules.h"

namespace rescheck {
namespace {

void skipBlanks(const std::string& s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

}  // namespace

bool globMatches(const std::string& glob, const std::string& path) {
    return fnmatch(glob.c_str(), path.c_str(), 0) == 0;
}

// A bad line adds one error and is skipped, while the entries of good lines are appended even when
// the result is false. Callers therefore have to look at the result before relying on `out`.
bool parseNotResources(const std::string& text, const std::string& label, std::vector<NotResource>& out,
                       std::vector<std::string>& errors) {
    const size_t before = errors.size();
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Without this, a blank line of a CRLF file would not count as blank, and reasons would
        // end in '\r'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto fail = [&](const std::string& message) {
            errors.push_back(label + ":" + std::to_string(lineNo) + ": " + message);
        };
        size_t i = 0;
        skipBlanks(line, i);
        if (i == line.size() || line[i] == '#') {
            if (end == text.size()) break;
            continue;
        }
        if (line[i] != '"') {
            fail("expected a quoted text");
            continue;
        }
        NotResource entry;
        entry.line = lineNo;
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            // A backslash takes the next character as it stands: \" gives a quote, but \n gives
            // the letter n, not a line break.
            if (line[i] == '\\' && i + 1 < line.size()) {
                entry.text += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                ++i;
                break;
            } else {
                entry.text += line[i];
            }
        }
        if (!closed) {
            fail("unterminated quoted text");
            continue;
        }
        skipBlanks(line, i);
        // The length test guards the read of line[i + 2]; the blank required there keeps a word
        // such as "inside" from passing as "in".
        if (line.compare(i, 2, "in") != 0 || i + 2 >= line.size() || (line[i + 2] != ' ' && line[i + 2] != '\t')) {
            fail("expected \"in GLOB\" after the text");
            continue;
        }
        i += 2;
        skipBlanks(line, i);
        // The quoted text is already behind `i`, so it may contain '#', but a glob cannot.
        const size_t hash = line.find('#', i);
        std::string glob = line.substr(i, hash == std::string::npos ? std::string::npos : hash - i);
        while (!glob.empty() && (glob.back() == ' ' || glob.back() == '\t')) glob.pop_back();
        if (glob.empty() || glob.find_first_of(" \t") != std::string::npos) {
            fail("expected one glob after \"in\"");
            continue;
        }
        std::string reason = hash == std::string::npos ? std::string() : line.substr(hash + 1);
        size_t r = 0;
        skipBlanks(reason, r);
        reason.erase(0, r);
        if (reason.empty()) {
            fail("an entry needs its reason after \"#\"");
            continue;
        }
        entry.glob = glob;
        entry.reason = reason;
        out.push_back(std::move(entry));
        if (end == text.size()) break;
    }
    // `errors` may already hold messages on entry, so only growth counts as failure.
    return errors.size() == before;
}

}  // namespace rescheck
