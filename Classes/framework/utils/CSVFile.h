#pragma once
// The reader of the rules tables: comma-separated text with a header line, read whole and cut
// into rows one at a time; cells are read by column name.
//
// The dialect (every table file is written in it):
// - a line ends at a line feed; a carriage return ends the row (inside quotes too), and a row
//   whose carriage return follows a comma keeps a last cell of one blank;
// - double quotes open and close quoting anywhere in a cell; a doubled quote inside quotes is
//   one quote; a comma inside quotes is data;
// - a semicolon drops the rest of its cell (inside quotes too);
// - an empty last cell is not stored;
// - the bytes EF BB BF are dropped from the header line wherever they stand (a byte-order
//   mark), and kept in data rows;
// - the text stops at the first zero byte.
// Header names are compared byte for byte as they stand; a cell is read as its first word.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CSVFile {
public:
    CSVFile() = default;

    // Reads the whole file `path` through the file layer (search paths, size cap, regular
    // files only) and consumes its header line; the rows stay pending.  With `headerFlag`
    // false nothing can be read afterwards.  False, with everything unchanged but the open
    // mark, when the file gives no data.
    bool Open(bool headerFlag, const char* path);
    // The same on bytes in memory: what Open does once it has read the file.  Null data
    // fails like a missing file.
    bool openFromMemory(const char* data, size_t size, bool headerFlag);

    // Cuts the next line off the text and parses it as the current row; false when the file
    // is not open or no text is left.
    bool NextRow();
    // The position of the first header column named `name`; -1 when there is none or the
    // file is not open.
    int GetColumnIndex(std::string_view name) const;
    // Copies the first word of the current row's cell in column `name` into `target`: true
    // when the cell exists (an empty or blank cell then leaves `target` as it was), false
    // with `target` untouched when the file is not open, the header has no such column or
    // the row has no such cell.  The std::string form is the only one.
    template <typename T>
    bool CSVRead(std::string_view name, T& target);
    // Drops the rest of the text: NextRow then returns false.
    void Close();

    const std::vector<std::string>& header() const { return m_header; }
    const std::vector<std::string>& row() const { return m_row; }

protected:
    void ReadHeader();
    void RowParse(const char* line, size_t length, std::vector<std::string>& target);

private:
    // The line at the cursor (up to the next line feed, or the rest); the cursor moves past it.
    std::string_view cutLine();

    bool m_readingHeader = false;
    int m_opened = 0;
    // The whole file text; the rows not yet cut start at m_cursor.
    std::string m_text;
    size_t m_cursor = 0;
    std::vector<std::string> m_header;
    std::vector<std::string> m_row;

    // Column lookups: the first position of every header name, and the position after the
    // last lookup (loaders read the columns of a row in header order, so that is tried first).
    std::unordered_map<std::string_view, int> m_columnIndex;
    std::vector<bool> m_firstOfName;
    mutable size_t m_nextGuess = 0;
};

template <>
bool CSVFile::CSVRead<std::string>(std::string_view name, std::string& target);
