#pragma once
// The rules tables as their loaders read them: each file under "config/" with the columns its
// loader reads, in the order it reads them, and what a cell of each column holds.  Start-up
// reports a table whose header lacks a column its loader asks for, or whose number cells do
// not read as whole numbers; the sample-data lint checks the shipped tables against the same
// lists.
#include <string>
#include <vector>

namespace configschema {

// The 38 table files in start-up load order, each with the columns its loader reads.
struct TableColumns {
    const char* file;
    std::vector<std::string> columns;
};
const std::vector<TableColumns>& tableColumns();
// The entry of `file` (a name such as "XItem.csv"), or null.
const TableColumns* findTable(const std::string& file);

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

// The columns of `file` whose cells are whole numbers (none for a file not listed).
std::vector<std::string> numberColumns(const std::string& file);

}  // namespace configschema
