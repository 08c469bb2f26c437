#pragma once
// The two lists that tell the resource check about names it cannot see as whole literals:
// rules.txt (names that code composes or that tables and the language file supply) and
// not-resources.txt (literals that look like resource names but are not).
#include <string>
#include <vector>

namespace rescheck {

// One name a rule promises: a bundle path ("file") or a frame, of any sheet or of `sheet`.
struct RuleName {
    std::string kind;   // "file" or "frame"
    std::string name;
    std::string sheet;  // frame only, may be empty
    int line = 0;
    std::string detail;  // where an expanded value came from ("XNpc.csv row 7 code"), or empty
};

// `explains "TEXT" in GLOB`: occurrences of the fragment TEXT in source files matching GLOB
// (relative to the source root; "*" also matches "/").
struct Explains {
    std::string text;
    std::string glob;
    int line = 0;
};

struct Rule {
    std::string name;
    int line = 0;
    std::vector<Explains> explains;
    std::vector<RuleName> names;
};

// `"TEXT" in GLOB  # reason`.
struct NotResource {
    std::string text;
    std::string glob;
    std::string reason;
    int line = 0;
};

// Parses not-resources.txt; errors are "<label>:<line>: message".  True without errors.
bool parseNotResources(const std::string& text, const std::string& label, std::vector<NotResource>& out,
                       std::vector<std::string>& errors);

// Parses rules.txt and expands its templates; `tablesDir` is the folder of the tables that
// `table FILE:COLUMN` reads, its parent the data root of `lang ID` and `cfg KEY`.  Errors are
// "<label>:<line>: message".  True without errors.
bool parseRules(const std::string& text, const std::string& label, const std::string& tablesDir,
                std::vector<Rule>& out, std::vector<std::string>& errors);

// True when `path` matches `glob` ("*" and "?" match any byte, "/" included).
bool globMatches(const std::string& glob, const std::string& path);

}  // namespace rescheck
