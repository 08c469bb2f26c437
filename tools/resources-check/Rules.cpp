// rules.txt: blocks of "rule NAME" ... "end" holding "explains", "file" and "frame" lines, cut
// and expanded by the manifests' own line syntax.
#include <set>

#include "tools/gen_game_assets/Manifest.h"
#include "tools/resources-check/Rules.h"

namespace rescheck {

// Rules are gathered in a local list and reach `out` only if the whole text added no error.
// Parsing goes on after a bad line, so one run reports the problems of all lines.
bool parseRules(const std::string& text, const std::string& label, const std::string& tablesDir,
                std::vector<Rule>& out, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    assetgen::DataSources data(tablesDir);
    std::vector<Rule> rules;
    std::set<std::string> ruleNames;
    bool open = false;
    bool ruleFailed = false;  // a line of the open rule had an error: no follow-on "names nothing"
    int lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view raw(text.data() + start, end - start);
        start = end + 1;
        ++lineNo;
        auto fail = [&](const std::string& message) {
            errors.push_back(label + ":" + std::to_string(lineNo) + ": " + message);
            ruleFailed = true;
        };
        assetgen::Line line;
        std::string error;
        if (!assetgen::splitLine(raw, lineNo, &line, &error)) {
            fail(error);
            continue;
        }
        if (line.keyword.empty()) continue;
        // This list uses the manifests' line splitter but has no options of its own, so any option
        // is an error.
        if (!line.options.empty()) {
            fail("unknown key " + line.options.front().first);
            continue;
        }
        const std::string& key = line.keyword;
        if (key == "rule") {
            // The missing end is noticed, and reported, at the line of the next rule, which then
            // opens as usual.
            if (open) fail("rule " + rules.back().name + " has no end");
            if (line.words.size() != 1 || !line.variables.empty()) {
                fail("rule takes one name");
                // With no usable name there is no rule to fill, so the lines up to the next good
                // "rule" are reported as outside a rule.
                open = false;
                continue;
            }
            // A duplicate is still opened, so that its lines are checked too; the error keeps it
            // out of the result.
            if (!ruleNames.insert(line.words[0].text).second) fail("duplicate rule " + line.words[0].text);
            rules.push_back(Rule{line.words[0].text, lineNo, {}, {}});
            open = true;
            ruleFailed = false;
            continue;
        }
        if (key == "end") {
            if (!open) {
                fail("end without a rule");
            } else if (!line.words.empty() || !line.variables.empty()) {
                fail("end takes nothing");
            } else if (rules.back().explains.empty() && rules.back().names.empty() && !ruleFailed) {
                fail("rule " + rules.back().name + " names nothing");
            }
            open = false;
            continue;
        }
        if (key != "explains" && key != "file" && key != "frame") {
            fail("unknown key " + key);
            continue;
        }
        if (!open) {
            fail(key + " outside a rule");
            continue;
        }
        // The reference holds for the rest of this pass, as `rules` grows only in the "rule"
        // branch above.
        Rule& rule = rules.back();
        if (key == "explains") {
            // The text has to be quoted and "in" must not be, so a quoted "in" is not taken for
            // the keyword.
            if (line.words.size() != 3 || !line.words[0].quoted || line.words[1].text != "in" ||
                line.words[1].quoted || !line.variables.empty()) {
                fail("expected explains \"TEXT\" in GLOB");
                continue;
            }
            if (line.words[0].text.empty()) {
                fail("explains an empty text");
                continue;
            }
            rule.explains.push_back(Explains{line.words[0].text, line.words[2].text, lineNo});
            continue;
        }
        // file TEMPLATE [vars] | frame TEMPLATE [in SHEET] [vars]
        std::string sheet;
        // Only a frame may name a sheet; a "file" line with three words falls through to the error
        // below.
        if (key == "frame" && line.words.size() == 3 && line.words[1].text == "in" && !line.words[1].quoted) {
            sheet = line.words[2].text;
        } else if (line.words.size() != 1) {
            fail(key == "frame" ? "expected frame NAME [in SHEET]" : "expected file NAME");
            continue;
        }
        std::vector<assetgen::Expanded> names;
        if (!assetgen::expand(line.words[0].text, line.variables, data, &names, &error)) {
            fail(error);
            continue;
        }
        // One template can yield many names, all with this line's number. The sheet is filled from
        // the same bindings as the name, so a variable used in both has the same value in each
        // pair.
        for (const assetgen::Expanded& e : names) {
            rule.names.push_back(RuleName{key, e.name, sheet.empty() ? "" : assetgen::substitute(sheet, e.bindings),
                                          lineNo, e.origin});
        }
    }
    // No later line is left to blame, so this error carries the line where the rule began.
    if (open) errors.push_back(label + ":" + std::to_string(rules.back().line) + ": rule " + rules.back().name +
                               " has no end");
    if (errors.size() == before) {
        out.insert(out.end(), rules.begin(), rules.end());
        return true;
    }
    return false;
}

}  // namespace rescheck
