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
//
// Start-up reads a few hundred thousand cells, so a row is not cut into strings: its cells are
// views into the file text, and only a cell with quotes or a semicolon is rewritten, into one
// buffer per row.  Strings are made when a caller asks for them (CSVRead, row()).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CSVFile {
public:
    CSVFile() = default;
    // The cells point into the reader's own buffers, so a reader is not copied.
    CSVFile(const CSVFile&) = delete;
    CSVFile& operator=(const CSVFile&) = delete;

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
    // Drops the rest of the text: NextRow then returns false.  The header and the current
    // row stay readable.
    void Close();

    const std::vector<std::string>& header() const { return m_header; }
    // The current row's cells as strings, made on the first call after each row.
    const std::vector<std::string>& row() const;
    // Whether a row with more than line ends is left to read.
    bool hasRowsLeft() const;

    // What the reads of the current file found wrong (each open starts afresh): the columns
    // asked for that its header lacks, in the order first asked, and how many cells read from
    // its number columns (setNumberColumns) are not whole numbers, with those columns.  At most
    // kMostNamedColumns names of each kind are kept.
    struct ReadFaults {
        std::vector<std::string> absentColumns;
        size_t notNumbers = 0;
        std::vector<std::string> notNumberColumns;
    };
    static constexpr size_t kMostNamedColumns = 16;
    const ReadFaults& readFaults() const { return m_faults; }
    // Marks the header columns named in `names` as number columns: a cell read from one must
    // hold, as its first word, an optional "-" and decimal digits (an empty or blank cell,
    // which leaves the target as it was, is not counted).  Each open clears the marks.
    void setNumberColumns(const std::vector<std::string>& names);
    // Whether `length` bytes at `text` are an optional "-" and at least one decimal digit.
    static bool isWholeNumber(const char* text, size_t length);

protected:
    // The general parse, byte by byte; the header line goes through it (it alone drops the
    // byte-order mark bytes).
    void RowParse(const char* line, size_t length, std::vector<std::string>& target);

private:
    // One cell of the current row: its bytes, and whether none of them is white space (its
    // first word is then the whole cell).
    struct Cell {
        Cell(const char* bytes, size_t length, bool noSpace) : data(bytes), size(length), bare(noSpace) {}
        const char* data;
        size_t size;
        bool bare;
    };
    // A header column as lookups compare it.
    struct Column {
        std::string_view name;
        bool firstOfName;
    };
    // A remembered lookup: the name's address and length, and the column it found.
    struct NameSlot {
        const char* data = nullptr;
        size_t size = 0;
        int index = -1;
    };
    static constexpr size_t kNameSlots = 256;

    void ReadHeader();
    // The row parse: the same cells as RowParse for the line that starts at `line` (`rest`
    // bytes of text are left), as views into the text or into m_rewritten; returns the
    // line's length, without its line feed.
    size_t parseRow(const char* line, size_t rest);
    // Parses a cell from `start`, where the plain bytes before `special` (a quote or a
    // semicolon) are already known; returns the position after the cell's comma, or
    // `length` + 1 when the row ended with this cell.
    size_t parseRewrittenCell(const char* line, size_t length, size_t start, size_t special);
    // Moves the current row's cells into a buffer of their own, before the text they point
    // into is replaced.
    void keepRowCells();
    void addCell(const char* data, size_t size, bool bare);
    // The header position of `name` when it is the column after the last one read (wrapping
    // to the first), or -1: the inline first step of every lookup.
    int guessColumn(std::string_view name) const;
    // The rest of the lookup: remembered names, then the header's index.
    int findColumn(std::string_view name) const;
    // The first word of a cell that holds white space into `target`.
    static void readFirstWord(const Cell& cell, std::string& target);
    // The fault notes of CSVRead, out of line: they run only for an absent column or a
    // number column's cell.
    void noteAbsentColumn(std::string_view name);
    void checkNumberCell(size_t index, const Cell& cell);
    static bool sameBytes(const char* a, const char* b, size_t n);

    bool m_readingHeader = false;
    int m_opened = 0;
    // The whole file text; the rows not yet cut start at m_cursor.
    std::string m_text;
    size_t m_cursor = 0;
    std::vector<std::string> m_header;

    // The current row: the first m_cellCount of m_cells (the vector only grows, so rows after
    // the first reuse it).  m_rewritten holds the cells that needed rewriting; it is reserved to
    // the line's length before the first is written, so the views into it stay put.
    std::vector<Cell> m_cells;
    size_t m_cellCount = 0;
    std::string m_rewritten;
    std::string m_keptRow;
    mutable std::vector<std::string> m_rowStrings;
    mutable bool m_rowStringsMade = false;

    // Column lookups: the first position of every header name; the position after the last
    // lookup (loaders read the columns of a row in header order, so that is tried first);
    // and the column each recently asked name found (checked against the header on use).
    std::vector<Column> m_columns;
    std::unordered_map<std::string_view, int> m_columnIndex;
    mutable size_t m_nextGuess = 0;
    mutable NameSlot m_nameSlots[kNameSlots];

    ReadFaults m_faults;
    // By header position: whether the column holds numbers (empty when none does).
    std::vector<char> m_numberColumn;
};

inline bool CSVFile::sameBytes(const char* a, const char* b, size_t n) {
    // Column names are short: a few word loads instead of a call.
    if (n >= 8) {
        if (n > 16) return std::memcmp(a, b, n) == 0;
        uint64_t x, y, u, v;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        std::memcpy(&u, a + n - 8, 8);
        std::memcpy(&v, b + n - 8, 8);
        return x == y && u == v;
    }
    if (n >= 4) {
        uint32_t x, y, u, v;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        std::memcpy(&u, a + n - 4, 4);
        std::memcpy(&v, b + n - 4, 4);
        return x == y && u == v;
    }
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

inline int CSVFile::guessColumn(std::string_view name) const {
    const size_t columns = m_columns.size();
    const size_t guess = m_nextGuess < columns ? m_nextGuess : 0;
    if (guess >= columns) return -1;
    const Column& column = m_columns[guess];
    if (!column.firstOfName || column.name.size() != name.size() ||
        !sameBytes(column.name.data(), name.data(), name.size())) {
        return -1;
    }
    m_nextGuess = guess + 1;
    return static_cast<int>(guess);
}

inline int CSVFile::GetColumnIndex(std::string_view name) const {
    if (m_opened == 0) return -1;
    const int guessed = guessColumn(name);
    return guessed >= 0 ? guessed : findColumn(name);
}

// Inline: start-up calls it for every cell of every table.
template <>
inline bool CSVFile::CSVRead<std::string>(std::string_view name, std::string& target) {
    if (m_opened != 1) return false;
    const int index = GetColumnIndex(name);
    if (index < 0) {
        noteAbsentColumn(name);
        return false;
    }
    if (static_cast<size_t>(index) >= m_cellCount) return false;
    const Cell& cell = m_cells[static_cast<size_t>(index)];
    if (static_cast<size_t>(index) < m_numberColumn.size() && m_numberColumn[static_cast<size_t>(index)]) {
        checkNumberCell(static_cast<size_t>(index), cell);
    }
    if (!cell.bare) {
        readFirstWord(cell, target);
    } else if (cell.size != 0) {
        target.assign(cell.data, cell.size);
    }
    // An empty or blank cell leaves the target as it was.
    return true;
}
