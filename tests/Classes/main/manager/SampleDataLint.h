#pragma once
// The format rules of the shipped rules tables, checked byte by byte.  Each problem names the
// file and the line ("XNpc.csv:3: ...").
#include <map>
#include <string>
#include <vector>

namespace configtest {

// The 38 table files in start-up load order, each with the columns its loader reads, in the
// order it reads them.
struct TableColumns {
    const char* file;
    std::vector<std::string> columns;
};
const std::vector<TableColumns>& sampleTableColumns();

// What a cell of a column must look like.
enum class CellKind {
    Integer,    // a decimal integer, optionally negative
    Word,       // a short text: UTF-8 letters, ASCII letters, digits, "_", "." or "-"
    AwardList,  // award strings "type:id:count" joined by "|"
    IdGroups,   // companion id groups: ids joined by ":", groups by the full-width comma
    WordList,   // short texts joined by "|" (a VIP level's privileges; runs of "|" allowed)
};
CellKind cellKindOf(const std::string& column);
// The kind of a column in one table, where a table reads a column otherwise than its name says.
CellKind cellKindOf(const std::string& file, const std::string& column);

// The problems of one table file's bytes; `expectedColumns` is its header.
std::vector<std::string> lintTable(const std::string& file, const std::string& bytes,
                                   const std::vector<std::string>& expectedColumns);

// Whether `bytes` is well-formed UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF).
bool isUtf8(const std::string& bytes);

// Whether a text or a table cell is one of the numbered stand-ins that sample data once held
// in place of real words: "文本" followed by digits anywhere, "道具" or "描述" followed by
// digits at the start, or a whole cell of a table's own stem and its number ("伙伴10001",
// "缘10001_1", "命述甲3" ...).
bool isPlaceholder(const std::string& text);

// Whether a language text says something: at least one character that is neither a digit, a
// printf conversion, a blank nor punctuation (ASCII, Latin-1, general or CJK and full-width);
// a sign such as "×" counts as a word.
bool hasWords(const std::string& text);

// The problems of the language file's texts, by id ("zh.xml: text 63: ...").
std::vector<std::string> lintLanguageTexts(const std::map<int, std::string>& texts);

}  // namespace configtest
