#pragma once
// The format rules of the shipped rules tables, checked byte by byte.  Each problem names the
// file and the line ("XNpc.csv:3: ...").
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
};
CellKind cellKindOf(const std::string& column);

// The problems of one table file's bytes; `expectedColumns` is its header.
std::vector<std::string> lintTable(const std::string& file, const std::string& bytes,
                                   const std::vector<std::string>& expectedColumns);

// Whether `bytes` is well-formed UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF).
bool isUtf8(const std::string& bytes);

}  // namespace configtest
