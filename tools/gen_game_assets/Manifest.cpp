/*
 * Reads manifest texts into one sorted Manifest of sheets, images, sounds and armatures. Reader
 * goes line by line: splitLine() cuts a line into keyword, variables, options and words, then the
 * method for that keyword checks the options and calls expand(), which asks DataSources for each
 * variable's values and makes one name per combination. Expanded names are checked and claimed, so
 * a path or frame name used twice is refused across all texts. The first problem stops the reading
 * and is reported with its place. Reader::finish() must run last, because it reorders the sheets
 * that currentSheet_ indexes.
 */
#include "tools/gen_game_assets/Manifest.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include "Classes/framework/utils/CSVFile.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/support/ResourceName.h"

namespace assetgen {

std::string Error::text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

// ---- Line syntax -------------------------------------------------------------------------------

namespace {

// A carriage return is not a blank, which is why splitLine() takes it off the end of the line
// before cutting words.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// One word with its quotes already removed. The flags keep what the text alone no longer shows:
// "a=b" wholly in quotes is a plain word, while a=b is an option, and a quoted "=" does not bind a
// variable.
struct RawWord {
    std::string text;
    bool quoted = false;
    bool unquotedEquals = false;  // an "=" outside quotes
};

// Cuts `text` into words; false on an unterminated quote.
bool cutWords(std::string_view text, std::vector<RawWord>* words, std::string* error) {
    // Quotes may open in the middle of a word, so caption="two words" comes out as the single word
    // "caption=two words" with both flags set. Words cut before an error stay in the list, but
    // splitLine() returns without using them.
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        // A "#" starts a comment only where a word would start; inside a word, as in a#b, it is an
        // ordinary character.
        if (i >= text.size() || text[i] == '#') break;
        RawWord word;
        while (i < text.size() && !isBlank(text[i])) {
            char c = text[i];
            if (c == '"') {
                word.quoted = true;
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    char q = text[i];
                    if (q == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                        word.text += text[i + 1];
                        i += 2;
                        continue;
                    }
                    ++i;
                    if (q == '"') {
                        closed = true;
                        break;
                    }
                    word.text += q;
                }
                if (!closed) {
                    *error = "unterminated quote";
                    return false;
                }
                // Goes on with the same word, so text that follows the closing quote without a
                // blank is joined to it.
                continue;
            }
            if (c == '=') word.unquotedEquals = true;
            word.text += c;
            ++i;
        }
        words->push_back(std::move(word));
    }
    return true;
}

// Used both for the name left of "=" and for the name inside "{…}", so the two accept the same
// spellings. A digit may come first, and a dot is refused, which keeps "{NAME.COLUMN}" out of
// names and leaves it to captions.
bool isVariableName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The limit of 9 digits keeps the largest accepted number at 999,999,999, which fits in 32 bits,
// so the std::stol and std::stoi calls on checked text cannot overflow or throw. Signs and blanks
// are refused.
bool isDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

// Sorts the words after the keyword into variables, options and plain words, in that order of
// testing. A blank or comment line succeeds with an empty keyword, which the reader takes as
// nothing to do. On false the line may be partly filled.
bool splitLine(std::string_view text, int number, Line* line, std::string* error) {
    *line = Line();
    line->number = number;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line->indented = !text.empty() && isBlank(text[0]);
    std::vector<RawWord> words;
    if (!cutWords(text, &words, error)) return false;
    if (words.empty()) return true;
    if (words[0].quoted || words[0].unquotedEquals) {
        *error = "a line starts with a keyword, not \"" + words[0].text + "\"";
        return false;
    }
    line->keyword = words[0].text;
    for (size_t i = 1; i < words.size(); ++i) {
        const RawWord& word = words[i];
        // Binding needs "=" as a word of its own: "n = 1..3" binds a variable, while "n=1..3" is
        // an option with the key n.
        bool bindsNext = i + 1 < words.size() && words[i + 1].text == "=" && !words[i + 1].quoted;
        if (bindsNext) {
            if (word.quoted || !isVariableName(word.text)) {
                *error = "bad variable name \"" + word.text + "\"";
                return false;
            }
            if (i + 2 >= words.size()) {
                *error = "variable " + word.text + " has no source";
                return false;
            }
            Variable variable;
            variable.name = word.text;
            const std::string& source = words[i + 2].text;
            size_t next = i + 3;
            // These three words take the following word as their argument. In quotes they are
            // refused rather than read as a one-item list.
            if (source == "table" || source == "lang" || source == "cfg") {
                if (words[i + 2].quoted || next >= words.size()) {
                    *error = "variable " + word.text + ": \"" + source + "\" needs an argument";
                    return false;
                }
                variable.argument = words[next].text;
                ++next;
                if (source == "table") {
                    variable.kind = SourceKind::Table;
                    size_t colon = variable.argument.find(':');
                    if (colon == std::string::npos || colon == 0 || colon + 1 == variable.argument.size()) {
                        *error = "variable " + word.text + ": table source \"" + variable.argument +
                                 "\" is not FILE:COLUMN";
                        return false;
                    }
                } else if (source == "lang") {
                    variable.kind = SourceKind::Lang;
                    // Checked here so that the std::stoi in DataSources::values() always gets a
                    // number it can convert.
                    if (!isDigits(variable.argument)) {
                        *error = "variable " + word.text + ": language text id \"" + variable.argument +
                                 "\" is not a number";
                        return false;
                    }
                } else {
                    variable.kind = SourceKind::Cfg;
                }
            } else if (!words[i + 2].quoted && source.find("..") != std::string::npos) {
                variable.kind = SourceKind::Range;
                variable.argument = source;
                size_t dots = source.find("..");
                // Both ends must be plain digits: "1..3" passes, while "1..", "a..c" and "1...3"
                // fail, the last because ".3" is left after the first two dots. In quotes the same
                // text would be read as a list instead.
                if (!isDigits(std::string_view(source).substr(0, dots)) ||
                    !isDigits(std::string_view(source).substr(dots + 2))) {
                    *error = "variable " + word.text + ": bad range \"" + source + "\"";
                    return false;
                }
            } else {
                variable.kind = SourceKind::List;
                variable.argument = source;
            }
            for (const Variable& earlier : line->variables) {
                if (earlier.name == variable.name) {
                    *error = "variable " + variable.name + " is bound twice";
                    return false;
                }
            }
            line->variables.push_back(std::move(variable));
            // Steps to the last word used, since the loop adds one. For "n = 1..3" with n at index
            // 1, next is 4 and i becomes 3; a source with an argument takes one word more.
            i = next - 1;
            continue;
        }
        if (word.text == "=" && !word.quoted) {
            *error = "\"=\" without a variable name";
            return false;
        }
        if (word.unquotedEquals) {
            // The first "=" separates key and value, so the value may hold more of them:
            // caption=a=b gives the value a=b. An empty value is accepted here and left to the
            // reader of the key.
            size_t eq = word.text.find('=');
            if (eq == 0) {
                *error = "option without a key: \"" + word.text + "\"";
                return false;
            }
            line->options.emplace_back(word.text.substr(0, eq), word.text.substr(eq + 1));
            continue;
        }
        line->words.push_back(Token{word.text, word.quoted});
    }
    return true;
}

// ---- Data sources ------------------------------------------------------------------------------

namespace {

// An empty file counts as success with empty text: writing no characters sets the fail bit of the
// buffer, not that of the input stream. `out` is left alone when the file cannot be opened.
bool readWholeFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    *out = buffer.str();
    return true;
}

// Trailing slashes are dropped first, or "data/tables/" would give itself back as its parent. It
// gives "data", a bare "tables" gives ".", and "/tables" gives "/".
std::string parentFolder(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return trimmed.substr(0, slash);
}

}  // namespace

// Each row is filled by going through the header, so a row has one cell per header name and an
// index found in the header is valid in every row.
struct DataSources::Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;  // first words of the cells
};

// The settings and language files are looked for beside the tables folder, not in it: tables in
// "data/tables" mean "data/game.cfg" and "data/lang/".
DataSources::DataSources(std::string tablesDir) : tablesDir_(std::move(tablesDir)) {
    dataRoot_ = parentFolder(tablesDir_);
}

// Defined here because the unique_ptrs in tables_ need the complete Table type to delete it.
DataSources::~DataSources() = default;

// Loads a table on first use and keeps it. The returned pointer stays valid as long as this
// object, because the cache holds each table by unique_ptr and nothing here removes one. A file
// that cannot be read is not remembered, so a later call tries it again.
const DataSources::Table* DataSources::table(const std::string& file, std::string* error) {
    if (!engine::isSafeResourceName(file)) {
        *error = "unsafe table name \"" + file + "\"";
        return nullptr;
    }
    auto found = tables_.find(file);
    if (found == tables_.end()) {
        std::string text;
        if (!readWholeFile(tablesDir_ + "/" + file, &text)) {
            *error = "cannot read table " + file;
            return nullptr;
        }
        auto table = std::make_unique<Table>();
        CSVFile csv;
        // Text that the CSV reader does not open leaves an empty table in the cache; both callers
        // then report the wanted column as missing.
        if (csv.openFromMemory(text.data(), text.size(), true)) {
            table->header = csv.header();
            while (csv.NextRow()) {
                std::vector<std::string> cells;
                for (const std::string& name : table->header) {
                    std::string cell;
                    csv.CSVRead(name, cell);
                    cells.push_back(std::move(cell));
                }
                table->rows.push_back(std::move(cells));
            }
        }
        found = tables_.emplace(file, std::move(table)).first;
    }
    return found->second.get();
}

// Looks up another column of the row that a table value came from. With argument "items.csv:Id",
// value "7" and column "Name", it finds the first row whose Id is 7 and gives its Name. Repeated
// values resolve to the first row, the same one that tableValues() names as the origin. An empty
// cell in the wanted column is a valid result.
bool DataSources::rowCell(const std::string& argument, const std::string& value, const std::string& column,
                          std::string* out, std::string* error) {
    // The argument needs a colon, which splitLine() has made sure of for each table variable it
    // produces.
    const size_t colon = argument.rfind(':');
    const std::string file = argument.substr(0, colon);
    const std::string key = argument.substr(colon + 1);
    const Table* found = table(file, error);
    if (found == nullptr) return false;
    const auto keyAt = std::find(found->header.begin(), found->header.end(), key);
    const auto columnAt = std::find(found->header.begin(), found->header.end(), column);
    if (keyAt == found->header.end() || columnAt == found->header.end()) {
        *error = "table " + file + " has no column " + (keyAt == found->header.end() ? key : column);
        return false;
    }
    const size_t keyIndex = static_cast<size_t>(keyAt - found->header.begin());
    const size_t columnIndex = static_cast<size_t>(columnAt - found->header.begin());
    for (const std::vector<std::string>& row : found->rows) {
        if (row[keyIndex] == value) {
            *out = row[columnIndex];
            return true;
        }
    }
    *error = "table " + file + " has no row with " + key + " " + value;
    return false;
}

// Gives the distinct values of one column that are not empty, sorted as text, so "10" comes before
// "9". The sorted map makes the result independent of the order of the rows.
bool DataSources::tableValues(const std::string& argument, std::vector<Value>* out, std::string* error) {
    size_t colon = argument.rfind(':');
    std::string file = argument.substr(0, colon);
    std::string column = argument.substr(colon + 1);
    const Table* found = table(file, error);
    if (found == nullptr) return false;
    const Table& rows = *found;
    auto at = std::find(rows.header.begin(), rows.header.end(), column);
    if (at == rows.header.end()) {
        *error = "table " + file + " has no column " + column;
        return false;
    }
    size_t index = static_cast<size_t>(at - rows.header.begin());
    std::map<std::string, size_t> firstRow;
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        const std::string& cell = rows.rows[r][index];
        // emplace() does not replace an entry, so a repeated value keeps the row where it first
        // appeared.
        if (!cell.empty()) firstRow.emplace(cell, r);
    }
    for (const auto& [text, row] : firstRow) {
        // Line 1 is the header.
        out->push_back(Value{text, file + " row " + std::to_string(row + 2) + " " + column});
    }
    return true;
}

bool DataSources::loadSettings(std::string* error) {
    if (settingsLoaded_) return true;
    std::string text;
    if (!readWholeFile(dataRoot_ + "/game.cfg", &text)) {
        *error = "cannot read game.cfg in " + dataRoot_;
        return false;
    }
    settings_ = GameCfg::parse(text);
    // Set only after a successful read, so a failed attempt is made again and reports its error
    // again.
    settingsLoaded_ = true;
    return true;
}

bool DataSources::loadLanguage(std::string* error) {
    if (languageLoaded_) return true;
    if (!loadSettings(error)) return false;
    // The file name comes from game.cfg and becomes part of a path, so it must pass the same name
    // check as a table name from a manifest.
    auto file = settings_.find("LangFile");
    if (file == settings_.end() || file->second.empty() || !engine::isSafeResourceName(file->second)) {
        *error = "game.cfg names no usable language file";
        return false;
    }
    std::string text;
    if (!readWholeFile(dataRoot_ + "/lang/" + file->second, &text)) {
        *error = "cannot read the language file lang/" + file->second;
        return false;
    }
    texts_ = LangMgr::parse(text.data(), text.size());
    languageLoaded_ = true;
    return true;
}

// Appends the values of one variable to `out`, which stays untouched on failure because they are
// gathered in `result` first. Success means at least one value; expand() relies on that when it
// reads the first value of each variable.
bool DataSources::values(const Variable& variable, std::vector<Value>* out, std::string* error) {
    std::vector<Value> result;
    switch (variable.kind) {
    case SourceKind::Range: {
        const std::string& argument = variable.argument;
        size_t dots = argument.find("..");
        std::string first = argument.substr(0, dots);
        long from = std::stol(first);
        long to = std::stol(argument.substr(dots + 2));
        // A leading zero in the first number sets a fixed width: "08..11" gives 08, 09, 10, 11,
        // while "8..11" gives 8, 9, 10, 11. A lone "0" does not count as a leading zero.
        size_t width = (first.size() > 1 && first[0] == '0') ? first.size() : 0;
        // Tested before the loop, so an oversized range is refused without building its values.
        // The range holds to - from + 1 numbers, hence >= for exactly kMaxExpansion as the largest
        // count. A reversed range passes this test, yields nothing and is refused at the end.
        if (to >= from && static_cast<size_t>(to - from) >= kMaxExpansion) {
            *error = "variable " + variable.name + ": range " + argument + " is too long";
            return false;
        }
        for (long n = from; n <= to; ++n) {
            std::string text = std::to_string(n);
            if (text.size() < width) text.insert(0, width - text.size(), '0');
            result.push_back(Value{text, ""});
        }
        break;
    }
    case SourceKind::List: {
        size_t start = 0;
        const std::string& argument = variable.argument;
        // The <= lets the loop look once more after a final comma, so "a,b," fails with an empty
        // item. For "a,b" the start moves to 4, past the size 3, and the loop ends. An empty
        // argument fails in the same way.
        while (start <= argument.size()) {
            size_t comma = argument.find(',', start);
            if (comma == std::string::npos) comma = argument.size();
            std::string item = argument.substr(start, comma - start);
            if (item.empty()) {
                *error = "variable " + variable.name + ": empty item in list \"" + argument + "\"";
                return false;
            }
            result.push_back(Value{item, ""});
            start = comma + 1;
        }
        break;
    }
    case SourceKind::Table:
        if (!tableValues(variable.argument, &result, error)) return false;
        break;
    case SourceKind::Lang: {
        if (!loadLanguage(error)) return false;
        auto text = texts_.find(std::stoi(variable.argument));
        // A text id that is missing or has an empty text adds nothing, and the check after the
        // switch turns that into an error. Settings keys are treated alike.
        if (text != texts_.end() && !text->second.empty()) {
            result.push_back(Value{text->second, "lang " + variable.argument});
        }
        break;
    }
    case SourceKind::Cfg: {
        if (!loadSettings(error)) return false;
        auto value = settings_.find(variable.argument);
        if (value != settings_.end() && !value->second.empty()) {
            result.push_back(Value{value->second, "game.cfg " + variable.argument});
        }
        break;
    }
    }
    if (result.empty()) {
        *error = "variable " + variable.name + " yields no value";
        return false;
    }
    out->insert(out->end(), result.begin(), result.end());
    return true;
}

// ---- Expansion ---------------------------------------------------------------------------------

namespace {

// The names inside "{…}" in `pattern`, in order; false on an unclosed or empty brace.
bool placeholders(const std::string& pattern, std::vector<std::string>* names, std::string* error) {
    // A name that occurs twice is listed twice, which does no harm as expand() only searches the
    // list. A "}" without an opening brace is ordinary text.
    size_t at = 0;
    while ((at = pattern.find('{', at)) != std::string::npos) {
        size_t close = pattern.find('}', at);
        if (close == std::string::npos) {
            *error = "unclosed \"{\" in " + pattern;
            return false;
        }
        std::string name = pattern.substr(at + 1, close - at - 1);
        if (!isVariableName(name)) {
            *error = "bad placeholder \"{" + name + "}\" in " + pattern;
            return false;
        }
        names->push_back(name);
        at = close + 1;
    }
    return true;
}

}  // namespace

// Replaces each bound "{NAME}" in a single pass and leaves an unbound one as written. Inserted
// values are not scanned again, so braces inside a value stay as they are. When a name is bound
// twice, the later binding is used.
std::string substitute(const std::string& pattern,
                       const std::vector<std::pair<std::string, std::string>>& bindings) {
    std::string out;
    size_t at = 0;
    while (at < pattern.size()) {
        size_t open = pattern.find('{', at);
        if (open == std::string::npos) break;
        size_t close = pattern.find('}', open);
        if (close == std::string::npos) break;
        out.append(pattern, at, open - at);
        std::string name = pattern.substr(open + 1, close - open - 1);
        const std::string* value = nullptr;
        for (const auto& binding : bindings) {
            if (binding.first == name) value = &binding.second;
        }
        if (value != nullptr) {
            out += *value;
        } else {
            out.append(pattern, open, close - open + 1);
        }
        at = close + 1;
    }
    out.append(pattern, at, std::string::npos);
    return out;
}

// Builds every combination of the variables' values. Each placeholder must have a variable and
// each variable must occur in the pattern. With no variables the total stays 1 and the pattern
// itself is the only name. `out` receives the names only after all of them were built.
bool expand(const std::string& pattern, const std::vector<Variable>& variables, DataSources& data,
            std::vector<Expanded>* out, std::string* error) {
    std::vector<std::string> used;
    if (!placeholders(pattern, &used, error)) return false;
    for (const std::string& name : used) {
        bool bound = std::any_of(variables.begin(), variables.end(),
                                 [&](const Variable& v) { return v.name == name; });
        if (!bound) {
            *error = "no variable " + name + " for {" + name + "}";
            return false;
        }
    }
    std::vector<std::vector<Value>> values;
    size_t total = 1;
    for (const Variable& variable : variables) {
        // A variable used only in a caption is refused too: it would multiply the entries without
        // changing their names, and those names would then clash.
        if (std::find(used.begin(), used.end(), variable.name) == used.end()) {
            *error = "variable " + variable.name + " is not used in " + pattern;
            return false;
        }
        std::vector<Value> these;
        if (!data.values(variable, &these, error)) return false;
        // Checked after each variable, before the values of the next one are fetched. Three
        // variables of 10, 20 and 5 values take the total through 10, 200 and 1000.
        total *= these.size();
        if (total > kMaxExpansion) {
            *error = pattern + " expands to more than " + std::to_string(kMaxExpansion) + " names";
            return false;
        }
        values.push_back(std::move(these));
    }
    std::vector<Expanded> result;
    std::vector<size_t> index(variables.size(), 0);
    for (size_t n = 0; n < total; ++n) {
        Expanded expanded;
        for (size_t v = 0; v < variables.size(); ++v) {
            const Value& value = values[v][index[v]];
            expanded.bindings.emplace_back(variables[v].name, value.text);
            // Range and list values have no origin, so the joined text names just the tables,
            // language texts and settings that took part.
            if (!value.origin.empty()) {
                if (!expanded.origin.empty()) expanded.origin += ", ";
                expanded.origin += value.origin;
            }
        }
        expanded.name = substitute(pattern, expanded.bindings);
        result.push_back(std::move(expanded));
        // The last variable varies fastest.
        for (size_t v = variables.size(); v-- > 0;) {
            // Works like an odometer: a variable that runs past its last value goes back to 0 and
            // the one before it moves on. With a = 1..2 and b = x,y the pattern "{a}{b}" gives 1x,
            // 1y, 2x, 2y.
            if (++index[v] < values[v].size()) break;
            index[v] = 0;
        }
    }
    out->insert(out->end(), std::make_move_iterator(result.begin()), std::make_move_iterator(result.end()));
    return true;
}

// ---- Manifests ---------------------------------------------------------------------------------

const char* styleName(Style style) {
    switch (style) {
    case Style::Plain: return "plain";
    case Style::Edge: return "edge";
    case Style::Spinner: return "spinner";
    case Style::Nine: return "nine";
    case Style::Strip: return "strip";
    case Style::Disc: return "disc";
    case Style::Pointer: return "pointer";
    case Style::Cutout: return "cutout";
    }
    return "plain";
}

// parseRole() compares against these names, so the spelling of a role is kept only here. A new
// role must also be added to the list in parseRole(), or manifests cannot use it.
const char* roleName(Role role) {
    switch (role) {
    case Role::None: return "";
    case Role::Background: return "background";
    case Role::Plate: return "plate";
    case Role::Bar: return "bar";
    case Role::Frame: return "frame";
    case Role::Effect: return "effect";
    case Role::Figure: return "figure";
    case Role::Icon: return "icon";
    case Role::Button: return "button";
    case Role::Tab: return "tab";
    case Role::Title: return "title";
    case Role::Label: return "label";
    case Role::Digit: return "digit";
    }
    return "";
}

// Tells whether a caption is allowed at all; the reader refuses caption text on any other role. An
// icon may have one but is not among the roles that need it.
bool roleDrawsText(Role role) {
    return role == Role::Icon || roleNeedsCaption(role);
}

bool roleNeedsCaption(Role role) {
    return role == Role::Button || role == Role::Tab || role == Role::Title || role == Role::Label ||
           role == Role::Digit;
}

// As with roles, these are the spellings that parseGlyph() accepts. None has an empty name and is
// missing from that list, so an empty "glyph=" is an error.
const char* glyphName(Glyph glyph) {
    switch (glyph) {
    case Glyph::None: return "";
    case Glyph::Coin: return "coin";
    case Glyph::Ingot: return "ingot";
    case Glyph::Stamina: return "stamina";
    case Glyph::Qi: return "qi";
    case Glyph::Merit: return "merit";
    case Glyph::Star: return "star";
    case Glyph::StarOff: return "star-off";
    case Glyph::Key: return "key";
    case Glyph::Dot: return "dot";
    case Glyph::Check: return "check";
    case Glyph::Lock: return "lock";
    }
    return "";
}

// Accepts well-formed UTF-8 without control characters, up to kMaxCaptionBytes; the limit counts
// bytes, not characters. Empty text passes, which the reader needs for pictures without a caption.
bool isCaptionText(const std::string& text) {
    if (text.size() > kMaxCaptionBytes) return false;
    size_t i = 0;
    while (i < text.size()) {
        // The conversion matters where char is signed: the byte 0xE4 would be negative there and
        // pass for ASCII in the test below.
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            length = 1;
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07u;
        } else {
            // Reached by a byte that cannot start a character: a continuation byte 0x80 to 0xBF,
            // or 0xF8 and above.
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past the last plane are not UTF-8.
        static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The length is 1 to 4 here, so it is a valid index. C0 80 decodes to 0, below the 0x80
        // that two bytes must reach, and is refused.
        if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        // Refuses control characters, tab and line feed among them, so a caption is always a
        // single line.
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) return false;
        i += length;
    }
    return true;
}

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Reads "WIDTHxHEIGHT" such as "64x32", each side from 1 to kMaxPictureSide. The outputs are
// written only on success, so a bad size leaves the defaults alone.
bool parseSize(const std::string& text, int* width, int* height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    std::string w = text.substr(0, x);
    std::string h = text.substr(x + 1);
    if (!isDigits(w) || !isDigits(h)) return false;
    long wv = std::stol(w);
    long hv = std::stol(h);
    if (wv < 1 || hv < 1 || wv > kMaxPictureSide || hv > kMaxPictureSide) return false;
    *width = static_cast<int>(wv);
    *height = static_cast<int>(hv);
    return true;
}

// None is left out of the list, so a manifest cannot ask for it; readPictureWords() then knows
// that None means no role was given.
bool parseRole(const std::string& text, Role* role) {
    for (Role r : {Role::Background, Role::Plate, Role::Bar, Role::Frame, Role::Effect, Role::Figure, Role::Icon,
                   Role::Button, Role::Tab, Role::Title, Role::Label, Role::Digit}) {
        if (text == roleName(r)) {
            *role = r;
            return true;
        }
    }
    return false;
}

bool parseGlyph(const std::string& text, Glyph* glyph) {
    for (Glyph g : {Glyph::Coin, Glyph::Ingot, Glyph::Stamina, Glyph::Qi, Glyph::Merit, Glyph::Star, Glyph::StarOff,
                    Glyph::Key, Glyph::Dot, Glyph::Check, Glyph::Lock}) {
        if (text == glyphName(g)) {
            *glyph = g;
            return true;
        }
    }
    return false;
}

// A path that ends in a slash gives an empty name, which readArmatures() depends on to refuse
// "anim/.ExportJson".
std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Holds the state of one whole reading. A single Reader must take all the texts, since the maps of
// used paths and frame names find duplicates between manifests, and finish() comes once after the
// last text. Each method returns false once the error is set, and the callers pass that straight
// up, so the first error is the one reported.
class Reader {
public:
    Reader(DataSources& data, Manifest* manifest, Error* error) : data_(data), manifest_(manifest), error_(error) {}

    bool readText(const std::string& label, const std::string& text) {
        // A sheet stays open only within its text; otherwise a frame line at the top of the next
        // manifest would join the last sheet of this one.
        currentSheet_ = -1;
        size_t start = 0;
        int number = 0;
        // Lines count from 1. A line feed at the very end does not start another line, and a last
        // line without one is still read.
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ++number;
            if (!readLine(label, number, std::string_view(text).substr(start, end - start))) return false;
            start = end + 1;
        }
        return true;
    }

    bool finish() {
        // Possible only after all texts, since a later manifest may reopen a sheet and add its
        // frames. It runs before the sorting, so the sheet reported is the first one in reading
        // order.
        for (const Sheet& sheet : manifest_->sheets) {
            if (sheet.frames.empty()) {
                return fail(sheet.place, "sheet " + sheet.path + " has no frames");
            }
        }
        auto byPath = [](const auto& a, const auto& b) { return a.path < b.path; };
        // Paths and frame names are unique by now, so no two elements compare equal and the sorted
        // order does not depend on the order of the manifests.
        for (Sheet& sheet : manifest_->sheets) {
            std::sort(sheet.frames.begin(), sheet.frames.end(),
                      [](const Picture& a, const Picture& b) { return a.name < b.name; });
        }
        std::sort(manifest_->sheets.begin(), manifest_->sheets.end(), byPath);
        std::sort(manifest_->images.begin(), manifest_->images.end(),
                  [](const Picture& a, const Picture& b) { return a.name < b.name; });
        std::sort(manifest_->sounds.begin(), manifest_->sounds.end(), byPath);
        std::sort(manifest_->armatures.begin(), manifest_->armatures.end(), byPath);
        return true;
    }

private:
    bool fail(const Place& place, const std::string& message) {
        error_->file = place.file;
        error_->line = place.line;
        error_->message = message;
        return false;
    }

    static std::string where(const Place& place) {
        return place.file + ":" + std::to_string(place.line);
    }

    // Claims a bundle path for the whole bundle; false (with the error set) when taken.
    bool claimPath(const std::string& path, const Place& place) {
        // Sheets, their textures, images, sounds and armature files share this one map. emplace()
        // keeps the earlier entry, so the message can point to the first claim.
        auto [at, fresh] = paths_.emplace(path, place);
        if (!fresh) return fail(place, "duplicate bundle path " + path + " (first at " + where(at->second) + ")");
        return true;
    }

    // Meant for names after expansion, because values from tables, language texts and settings
    // become part of them.
    bool checkName(const std::string& name, const Place& place) {
        if (!engine::isSafeResourceName(name)) return fail(place, "unsafe name \"" + name + "\"");
        return true;
    }

    bool readLine(const std::string& file, int number, std::string_view text) {
        Place place{file, number};
        Line line;
        std::string message;
        if (!splitLine(text, number, &line, &message)) return fail(place, message);
        // Returns before the current sheet is closed, so blank and comment lines may stand between
        // the frames of a sheet.
        if (line.keyword.empty()) return true;
        if (line.keyword == "frame") {
            // Needs both the indent and an open sheet. The test also guards the cast of
            // currentSheet_ to an index in readPictures(), which would be wrong for -1.
            if (!line.indented || currentSheet_ < 0) return fail(place, "frame outside a sheet");
            return readPictures(line, place, true);
        }
        if (line.indented) return fail(place, "only frame lines are indented (found " + line.keyword + ")");
        // Any line that is not indented ends the sheet before it; readSheet() then opens the next
        // one.
        currentSheet_ = -1;
        if (line.keyword == "sheet") return readSheet(line, place);
        if (line.keyword == "image") return readPictures(line, place, false);
        if (line.keyword == "sound") return readSounds(line, place);
        if (line.keyword == "armature") return readArmatures(line, place);
        return fail(place, "unknown key " + line.keyword);
    }

    // Opens a new sheet or goes back to a known one. The path is taken literally, without
    // expansion, so a sheet line cannot bind variables.
    bool readSheet(const Line& line, const Place& place) {
        if (line.words.size() != 1 || !line.options.empty() || !line.variables.empty()) {
            return fail(place, "sheet takes one path and nothing else");
        }
        const std::string& path = line.words[0].text;
        if (!checkName(path, place)) return false;
        if (!endsWith(path, ".plist")) return fail(place, "sheet " + path + " does not end in .plist");
        // The same sheet may be listed again, in this manifest or another, and its frames are
        // added to the first entry. Its paths are already claimed, so claiming them again would
        // fail.
        for (size_t i = 0; i < manifest_->sheets.size(); ++i) {
            if (manifest_->sheets[i].path == path) {
                currentSheet_ = static_cast<int>(i);
                return true;
            }
        }
        Sheet sheet;
        sheet.path = path;
        // The 6 characters cut off are ".plist", which the check above has found: "ui/a.plist"
        // gives "ui/a.png". The texture is claimed as well, so an image entry cannot use the same
        // path.
        sheet.texturePath = path.substr(0, path.size() - 6) + ".png";
        sheet.place = place;
        if (!claimPath(sheet.path, place) || !claimPath(sheet.texturePath, place)) return false;
        manifest_->sheets.push_back(std::move(sheet));
        currentSheet_ = static_cast<int>(manifest_->sheets.size()) - 1;
        return true;
    }

    // The size word after the name and the picture options "style", "role", "glyph", "colour"
    // and "caption" of a frame, image or armature line; the options in `also` are left for the
    // caller.
    bool readPictureWords(const Line& line, const Place& place, std::initializer_list<const char*> also,
                          Picture* base, std::string* captionPattern, bool* captioned) {
        base->place = place;
        // The choices belong to one line. Left over from an earlier line, they would change the
        // glyphs of this one in finishCaption().
        glyphChoices_.clear();
        bool sized = false;
        for (size_t i = 1; i < line.words.size(); ++i) {
            // Word 0 is the name pattern. One size is allowed after it, so a second one is
            // reported as bad even when it is well formed.
            if (sized || !parseSize(line.words[i].text, &base->width, &base->height)) {
                return fail(place, "bad size \"" + line.words[i].text + "\"");
            }
            sized = true;
        }
        for (const auto& [key, value] : line.options) {
            if (key == "style") {
                if (value == "plain") base->style = Style::Plain;
                else if (value == "edge") base->style = Style::Edge;
                else if (value == "spinner") base->style = Style::Spinner;
                else if (value == "nine") base->style = Style::Nine;
                else if (value == "strip") base->style = Style::Strip;
                else if (value == "disc") base->style = Style::Disc;
                else if (value == "pointer") base->style = Style::Pointer;
                else if (value == "cutout") base->style = Style::Cutout;
                else return fail(place, "unknown style \"" + value + "\"");
            } else if (key == "role") {
                if (!parseRole(value, &base->role)) return fail(place, "unknown role \"" + value + "\"");
            } else if (key == "glyph" && value.find(':') != std::string::npos) {
                // TEXT:GLYPH,…: the first pair whose text the caption holds.
                size_t start = 0;
                // The <= makes a final comma show up as an empty pair, which is refused. The last
                // colon splits a pair, so the text before it may hold colons but no comma:
                // "a:b:coin" means the text "a:b" with the glyph coin.
                while (start <= value.size()) {
                    size_t comma = value.find(',', start);
                    if (comma == std::string::npos) comma = value.size();
                    const std::string pair = value.substr(start, comma - start);
                    const size_t colon = pair.rfind(':');
                    Glyph glyph = Glyph::None;
                    if (colon == std::string::npos || colon == 0 || !parseGlyph(pair.substr(colon + 1), &glyph)) {
                        return fail(place, "bad glyph choice \"" + pair + "\"");
                    }
                    glyphChoices_.emplace_back(pair.substr(0, colon), glyph);
                    start = comma + 1;
                }
                // Only a placeholder, so that the check below refuses glyph choices on any role
                // but an icon. finishCaption() sets the real glyph for each picture.
                base->glyph = glyphChoices_.front().second;
            } else if (key == "glyph") {
                if (!parseGlyph(value, &base->glyph)) return fail(place, "unknown glyph \"" + value + "\"");
            } else if (key == "colour") {
                if (value.empty()) return fail(place, "colour needs a name");
                base->colour = value;
            } else if (key == "ring") {
                // The insets the scene files and the code stretch the picture with: its ring
                // stays within them, so no part of it is stretched.
                if (!numberOption(key, value, 1, 256, &base->ring, place)) return false;
            } else if (key == "caption") {
                *captionPattern = value;
                *captioned = true;
            } else if (std::find_if(also.begin(), also.end(), [&name = key](const char* k) { return name == k; }) ==
                       also.end()) {
                return fail(place, "unknown key " + key);
            }
        }
        // The rules that join several options wait until all are read, since a line may give them
        // in any order, such as a glyph before its role.
        if (base->role == Role::None) return fail(place, "a picture needs a role (role=…)");
        if (base->ring != 0 && base->style != Style::Nine) return fail(place, "only style nine takes a ring");
        if (base->style == Style::Cutout && base->role != Role::Figure) {
            return fail(place, std::string("only a figure takes style cutout, not role ") + roleName(base->role));
        }
        // The ring takes room on both sides of the picture: at 64x32 a ring of 16 just fits and 17
        // is refused. Without a ring the value is 0 and the test passes.
        if (base->ring * 2 > std::min(base->width, base->height)) {
            return fail(place, "ring " + std::to_string(base->ring) + " wider than half the picture");
        }
        if (base->glyph != Glyph::None && base->role != Role::Icon) {
            return fail(place, std::string("only an icon takes a glyph, not role ") + roleName(base->role));
        }
        // An empty caption is accepted for any role, as it leaves nothing to draw.
        if (*captioned && !captionPattern->empty() && !roleDrawsText(base->role)) {
            return fail(place, std::string("role ") + roleName(base->role) + " draws no caption");
        }
        return true;
    }

    // `pattern` with each "{NAME.COLUMN}" of a table variable replaced by that column of the row
    // its value came from; false (with the error set) for another variable or a missing cell.
    bool substituteColumns(const std::string& pattern, const std::vector<Variable>& variables,
                           const Expanded& expanded, std::string* out, const Place& place) {
        // For a variable id bound to 7 from "items.csv:Id", "{id.Name}" becomes the Name cell of
        // the row whose Id is 7. The output is built from the start, and is incomplete when the
        // method fails.
        out->clear();
        size_t at = 0;
        while (at < pattern.size()) {
            const size_t open = pattern.find('{', at);
            const size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open);
            // Covers both a missing "{" and one that is never closed; the rest of the pattern is
            // then copied unchanged after the loop.
            if (close == std::string::npos) break;
            const std::string inside = pattern.substr(open + 1, close - open - 1);
            const size_t dot = inside.find('.');
            out->append(pattern, at, open - at);
            at = close + 1;
            if (dot == std::string::npos) {
                // Without a dot it is a plain "{NAME}", copied as it stands for substitute() to
                // fill in afterwards.
                out->append(pattern, open, close - open + 1);
                continue;
            }
            const std::string name = inside.substr(0, dot);
            const std::string column = inside.substr(dot + 1);
            const Variable* variable = nullptr;
            for (const Variable& v : variables) {
                if (v.name == name) variable = &v;
            }
            const std::string* value = nullptr;
            for (const auto& binding : expanded.bindings) {
                if (binding.first == name) value = &binding.second;
            }
            // Only a table value belongs to a row that can be searched again. A name with no
            // variable ends here too, unlike in substitute(), which leaves an unknown name in the
            // text.
            if (variable == nullptr || value == nullptr || variable->kind != SourceKind::Table) {
                return fail(place, "{" + inside + "} names no table variable");
            }
            std::string cell, message;
            if (!data_.rowCell(variable->argument, *value, column, &cell, &message)) return fail(place, message);
            out->append(cell);
        }
        out->append(pattern, at, std::string::npos);
        return true;
    }

    // The caption of one expanded picture; false (with the error set) when it is no caption text.
    bool finishCaption(const std::string& pattern, bool captioned, const std::vector<Variable>& variables,
                       const Expanded& expanded, Picture* picture, const Place& place) {
        // Columns are filled in first and plain names second. Both use the bindings of this one
        // expanded name, so each picture of a line gets its own caption.
        std::string columns;
        if (captioned && !substituteColumns(pattern, variables, expanded, &columns, place)) return false;
        picture->caption = captioned ? substitute(columns, expanded.bindings) : std::string();
        // Tested after substitution, since the inserted cells and texts can break the rules even
        // when the pattern does not. A picture without a caption passes with the empty string.
        if (!isCaptionText(picture->caption)) {
            return fail(place, "caption \"" + picture->caption + "\" is not UTF-8 text of at most " +
                                   std::to_string(kMaxCaptionBytes) + " bytes");
        }
        // A colour may contain plain "{NAME}" placeholders, but not "{NAME.COLUMN}", because
        // substituteColumns() is not applied to it.
        if (!picture->colour.empty()) picture->colour = substitute(picture->colour, expanded.bindings);
        // The order of the choices decides when several texts occur in the caption: the first
        // match is used. When none occurs, the picture has no glyph.
        if (!glyphChoices_.empty()) {
            picture->glyph = Glyph::None;
            for (const auto& [text, glyph] : glyphChoices_) {
                if (picture->caption.find(text) != std::string::npos) {
                    picture->glyph = glyph;
                    break;
                }
            }
        }
        return true;
    }

    // A whole number option within [low, high].
    bool numberOption(const std::string& key, const std::string& value, int low, int high, int* target,
                      const Place& place) {
        // isDigits() comes first, so std::stol gets only short, unsigned digits and cannot throw.
        // The target keeps its value when the option is refused.
        if (!isDigits(value) || std::stol(value) < low || std::stol(value) > high) {
            return fail(place, "bad " + key + " \"" + value + "\"");
        }
        *target = static_cast<int>(std::stol(value));
        return true;
    }

    // "X,Y": two whole numbers of points, each within a picture's largest side either way.
    bool offsetOption(const std::string& value, int* x, int* y, const Place& place) {
        const size_t comma = value.find(',');
        auto whole = [](const std::string& text, int* out) {
            // The sign is taken off first because isDigits() refuses it, and put back when the
            // number is stored: "-12,8" gives x = -12 and y = 8. Empty text fails in isDigits(),
            // before its first character is looked at again.
            const std::string digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
            if (!isDigits(digits) || digits.size() > 4 || std::stol(digits) > kMaxPictureSide) return false;
            *out = static_cast<int>(text[0] == '-' ? -std::stol(digits) : std::stol(digits));
            return true;
        };
        if (comma == std::string::npos || !whole(value.substr(0, comma), x) || !whole(value.substr(comma + 1), y)) {
            return fail(place, "bad offset \"" + value + "\"");
        }
        return true;
    }

    // Serves both frame and image lines. The options are read once into `base`, and each expanded
    // name gets a copy with its own name, origin and caption. The two kinds differ at the end: a
    // frame goes into the open sheet, an image claims a bundle path.
    bool readPictures(const Line& line, const Place& place, bool frame) {
        const char* what = frame ? "frame" : "image";
        if (line.words.empty()) return fail(place, std::string(what) + " needs a name");
        Picture base;
        std::string captionPattern;
        bool captioned = false;
        if (!readPictureWords(line, place, {}, &base, &captionPattern, &captioned)) return false;
        std::vector<Expanded> names;
        std::string message;
        if (!expand(line.words[0].text, line.variables, data_, &names, &message)) return fail(place, message);
        for (const Expanded& expanded : names) {
            Picture picture = base;
            picture.name = expanded.name;
            picture.origin = expanded.origin;
            if (!checkName(picture.name, place)) return false;
            if (!finishCaption(captionPattern, captioned, line.variables, expanded, &picture, place)) return false;
            if (frame) {
                // Frame names are unique over all sheets and armatures, not just within one sheet.
                // They are kept apart from bundle paths, so a frame and an image may have the same
                // name.
                auto [at, fresh] = frames_.emplace(picture.name, place);
                if (!fresh) {
                    return fail(place, "duplicate frame name " + picture.name + " (first at " + where(at->second) + ")");
                }
                manifest_->sheets[static_cast<size_t>(currentSheet_)].frames.push_back(std::move(picture));
            } else {
                if (!endsWith(picture.name, ".png") && !endsWith(picture.name, ".jpg")) {
                    return fail(place, "image " + picture.name + " is neither .png nor .jpg");
                }
                if (!claimPath(picture.name, place)) return false;
                manifest_->images.push_back(std::move(picture));
            }
        }
        return true;
    }

    bool readSounds(const Line& line, const Place& place) {
        if (line.words.size() != 1) return fail(place, "sound takes one name and options");
        Sound base;
        base.place = place;
        for (const auto& [key, value] : line.options) {
            // Each key picks the field to fill and its limits, and one call after the chain does
            // the checking, so a new option needs only its own branch.
            int* target = nullptr;
            int low = 0;
            int high = 0;
            if (key == "ms") {
                target = &base.ms;
                low = 1;
                high = kMaxSoundMs;
            } else if (key == "hz") {
                target = &base.hz;
                low = 20;
                // Half of the 22,050 Hz sample rate in Generator.h, the highest frequency that
                // such a rate can represent.
                high = 11025;
            } else {
                return fail(place, "unknown key " + key);
            }
            if (!numberOption(key, value, low, high, target, place)) return false;
        }
        std::vector<Expanded> names;
        std::string message;
        if (!expand(line.words[0].text, line.variables, data_, &names, &message)) return fail(place, message);
        for (const Expanded& expanded : names) {
            Sound sound = base;
            sound.path = expanded.name;
            sound.origin = expanded.origin;
            if (!checkName(sound.path, place)) return false;
            // The ending is checked on the expanded name, so it may come from a variable's value.
            if (!endsWith(sound.path, ".mp3")) return fail(place, "sound " + sound.path + " does not end in .mp3");
            if (!claimPath(sound.path, place)) return false;
            manifest_->sounds.push_back(std::move(sound));
        }
        return true;
    }

    bool readArmatures(const Line& line, const Place& place) {
        if (line.words.empty()) return fail(place, "armature needs a path");
        Armature base;
        base.place = place;
        // The size of an armature's frame when the line gives none; a size word replaces both
        // values.
        base.frame.width = 128;
        base.frame.height = 128;
        std::string captionPattern;
        bool captioned = false;
        // The four names are the options that belong to the armature itself. readPictureWords()
        // passes over them and refuses any other unknown key, so the loop below needs no branch
        // for those.
        if (!readPictureWords(line, place, {"frames", "fps", "loop", "offset"}, &base.frame, &captionPattern,
                              &captioned)) {
            return false;
        }
        for (const auto& [key, value] : line.options) {
            if (key == "frames") {
                if (!numberOption(key, value, 1, kMaxArmatureFrames, &base.frames, place)) return false;
            } else if (key == "fps") {
                if (!numberOption(key, value, 1, kMaxArmatureFps, &base.fps, place)) return false;
            } else if (key == "loop") {
                if (value != "0" && value != "1") return fail(place, "bad loop \"" + value + "\"");
                base.loop = value == "1";
            } else if (key == "offset") {
                if (!offsetOption(value, &base.offsetX, &base.offsetY, place)) return false;
            }
        }
        std::vector<Expanded> names;
        std::string message;
        if (!expand(line.words[0].text, line.variables, data_, &names, &message)) return fail(place, message);
        for (const Expanded& expanded : names) {
            Armature armature = base;
            armature.path = expanded.name;
            armature.origin = expanded.origin;
            if (!checkName(armature.path, place)) return false;
            if (!endsWith(armature.path, ".ExportJson")) {
                return fail(place, "armature " + armature.path + " does not end in .ExportJson");
            }
            // The 11 characters cut off are ".ExportJson". "anim/hero.ExportJson" gives the stem
            // "anim/hero", the name "hero", the sheet "anim/hero0.plist", the texture
            // "anim/hero0.png" and the frame "hero.png".
            std::string stem = armature.path.substr(0, armature.path.size() - 11);
            armature.name = baseName(stem);
            if (armature.name.empty()) return fail(place, "armature " + armature.path + " has no name");
            armature.sheetPath = stem + "0.plist";
            armature.texturePath = stem + "0.png";
            armature.frame.name = armature.name + ".png";
            armature.frame.origin = expanded.origin;
            if (!finishCaption(captionPattern, captioned, line.variables, expanded, &armature.frame, place)) {
                return false;
            }
            if (!checkName(armature.frame.name, place)) return false;
            // The frame name has no folder in it, so "a/hero.ExportJson" and "b/hero.ExportJson"
            // clash here although their paths differ.
            auto [at, fresh] = frames_.emplace(armature.frame.name, place);
            if (!fresh) {
                return fail(place, "duplicate frame name " + armature.frame.name + " (first at " + where(at->second) + ")");
            }
            // An armature takes three bundle paths, so a sheet or image entry that already uses
            // one of the derived names is reported as a duplicate.
            if (!claimPath(armature.path, place) || !claimPath(armature.sheetPath, place) ||
                !claimPath(armature.texturePath, place)) {
                return false;
            }
            manifest_->armatures.push_back(std::move(armature));
        }
        return true;
    }

    DataSources& data_;
    Manifest* manifest_;
    Error* error_;
    // Index of the open sheet in the manifest, or -1 for none. An index stays right when the
    // vector of sheets grows, where a pointer would not.
    int currentSheet_ = -1;
    // Where each frame name and each bundle path was first used, for the duplicate messages.
    std::map<std::string, Place> frames_;
    std::map<std::string, Place> paths_;
    // The line's "glyph=TEXT:GLYPH,…" choices, in order.
    std::vector<std::pair<std::string, Glyph>> glyphChoices_;
};

}  // namespace

bool readManifestTexts(const std::vector<std::pair<std::string, std::string>>& texts, DataSources& data,
                       Manifest* manifest, Error* error) {
    *manifest = Manifest();
    // One reader for all texts, so duplicates are found between them. On false the manifest may
    // hold the entries read so far, not yet sorted.
    Reader reader(data, manifest, error);
    for (const auto& [label, text] : texts) {
        if (!reader.readText(label, text)) return false;
    }
    return reader.finish();
}

bool readManifestFiles(const std::vector<std::string>& paths, DataSources& data, Manifest* manifest,
                       Error* error) {
    std::vector<std::string> sorted = paths;
    // Sorted by base name and then by whole path, so the caller's order does not matter. The order
    // decides which entry counts as the first in a duplicate message and which error is met first.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        std::string na = baseName(a);
        std::string nb = baseName(b);
        return na != nb ? na < nb : a < b;
    });
    std::vector<std::pair<std::string, std::string>> texts;
    // All files are read before any is parsed, so a missing manifest is reported ahead of mistakes
    // in the others.
    for (const std::string& path : sorted) {
        std::string text;
        if (!readWholeFile(path, &text)) {
            error->file = path;
            error->line = 0;
            error->message = "cannot read the manifest";
            return false;
        }
        // Places carry the base name alone, so messages about lines are the same wherever the
        // folder is; only a failed read reports the whole path.
        texts.emplace_back(baseName(path), std::move(text));
    }
    return readManifestTexts(texts, data, manifest, error);
}

}  // namespace assetgen
