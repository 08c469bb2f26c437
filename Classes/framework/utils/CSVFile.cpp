#include "Classes/framework/utils/CSVFile.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/platform/CCFileUtils.h"

namespace {

// The white space that ends a word: the six ASCII bytes of the C locale, nothing else (bytes
// 0x80 to 0xFF are UTF-8 text and never count).
bool isWordSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The row parse looks at the text 64 bytes at a time: one bit per byte that ends or changes a
// cell (comma, quote, semicolon, carriage return, line feed) and one per blank that can stand
// inside a plain cell (blank, tab, vertical tab, form feed).
constexpr size_t kBlock = 64;

bool endsOrChangesCell(char c) {
    return c == ',' || c == '"' || c == ';' || c == '\r' || c == '\n';
}
bool isInnerBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

void byteMasks(const char* p, size_t width, uint64_t& special, uint64_t& blank) {
    special = 0;
    blank = 0;
    size_t k = 0;
#if defined(__SSE2__)
    if (width == kBlock) {
        for (; k < kBlock; k += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            const __m128i s = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')), _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))),
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(';')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                             _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
            const __m128i b = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\v')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\f'))));
            special |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(s)) & 0xFFFFu) << k;
            blank |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(b)) & 0xFFFFu) << k;
        }
        return;
    }
#endif
    for (; k < width; ++k) {
        if (endsOrChangesCell(p[k])) special |= uint64_t{1} << k;
        if (isInnerBlank(p[k])) blank |= uint64_t{1} << k;
    }
}

// Bits from..to-1 of a block mask (from <= to <= 63).
uint64_t bitRange(size_t from, size_t to) {
    return ((uint64_t{1} << to) - 1) & ~((uint64_t{1} << from) - 1);
}

// The length of the line that holds `from`: up to the next line feed, or the rest.
size_t lineLength(const char* line, size_t from, size_t rest) {
    const void* feed = std::memchr(line + from, '\n', rest - from);
    return feed == nullptr ? rest : static_cast<size_t>(static_cast<const char*>(feed) - line);
}

bool isByteOrderMarkByte(unsigned char c) {
    return c == 0xEF || c == 0xBB || c == 0xBF;
}

// The one-blank cell of a row whose carriage return follows a comma.
const char kBlank[] = " ";

}  // namespace

bool CSVFile::Open(bool headerFlag, const char* path) {
    m_opened = 0;
    if (path == nullptr) return false;
    unsigned long size = 0;
    unsigned char* data = engine::CCFileUtils::sharedFileUtils()->getFileData(path, "r", &size);
    // A missing or unreadable file gives no buffer; an empty file a buffer of no bytes, which
    // opens with an empty header and no rows.
    const bool ok = openFromMemory(reinterpret_cast<const char*>(data), size, headerFlag);
    delete[] data;
    return ok;
}

bool CSVFile::openFromMemory(const char* data, size_t size, bool headerFlag) {
    m_opened = 0;
    if (data == nullptr) return false;
    // The text ends at the first zero byte.
    const void* zero = std::memchr(data, 0, size);
    const size_t length = zero == nullptr ? size : static_cast<size_t>(static_cast<const char*>(zero) - data);
    // Until the first row of the new text the previous row stays the current one.
    keepRowCells();
    m_text.assign(data, length);
    m_cursor = 0;
    m_faults = ReadFaults();
    m_numberColumn.clear();
    ReadHeader();
    if (headerFlag) m_opened = 1;
    return true;
}

void CSVFile::keepRowCells() {
    size_t total = 0;
    for (size_t i = 0; i < m_cellCount; ++i) total += m_cells[i].size;
    std::string kept;
    kept.reserve(total);
    for (size_t i = 0; i < m_cellCount; ++i) kept.append(m_cells[i].data, m_cells[i].size);
    m_keptRow.swap(kept);
    size_t offset = 0;
    for (size_t i = 0; i < m_cellCount; ++i) {
        m_cells[i].data = m_keptRow.data() + offset;
        offset += m_cells[i].size;
    }
}

void CSVFile::ReadHeader() {
    const size_t feed = m_text.find('\n', m_cursor);
    const size_t end = feed == std::string::npos ? m_text.size() : feed;
    // A header line that is the whole text, or a line feed at the very start, leaves no rows.
    const size_t next = (feed == std::string::npos || feed == m_cursor) ? m_text.size() : feed + 1;
    const size_t start = m_cursor;
    m_cursor = next;
    m_readingHeader = true;
    RowParse(m_text.data() + start, end - start, m_header);

    m_columns.clear();
    m_columnIndex.clear();
    m_columns.reserve(m_header.size());
    m_columnIndex.reserve(m_header.size());
    for (size_t i = 0; i < m_header.size(); ++i) {
        const std::string_view name(m_header[i]);
        const bool first = m_columnIndex.emplace(name, static_cast<int>(i)).second;
        m_columns.push_back({name, first});
    }
    m_nextGuess = 0;
}

bool CSVFile::NextRow() {
    if (m_opened != 1) return false;
    if (m_cursor >= m_text.size()) return false;
    const size_t rest = m_text.size() - m_cursor;
    const size_t length = parseRow(m_text.data() + m_cursor, rest);
    m_cursor = length < rest ? m_cursor + length + 1 : m_text.size();
    return true;
}

void CSVFile::RowParse(const char* line, size_t length, std::vector<std::string>& target) {
    size_t cells = 0;
    auto slot = [&]() -> std::string* {
        if (cells == target.size()) target.emplace_back();
        std::string* cell = &target[cells];
        cell->clear();
        return cell;
    };

    std::string* cell = slot();
    bool quoting = false;
    bool dropping = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = line[i];
        if (c == '\r') {
            if (i > 0 && line[i - 1] == ',') cell->assign(1, ' ');
            break;
        }
        if (c == '"') {
            if (!quoting) {
                quoting = true;
                continue;
            }
            if (i + 1 < length && line[i + 1] == '"') {
                ++i;
                if (!dropping) cell->push_back('"');
                continue;
            }
            quoting = false;
            continue;
        }
        if (c == ';') {
            dropping = true;
            continue;
        }
        if (c == ',' && !quoting) {
            ++cells;  // stored, even when empty
            cell = slot();
            quoting = false;
            dropping = false;
            continue;
        }
        if (dropping) continue;
        if (m_readingHeader && isByteOrderMarkByte(static_cast<unsigned char>(c))) continue;
        cell->push_back(c);
    }
    m_readingHeader = false;
    // An empty last cell is not stored.
    if (!cell->empty()) ++cells;
    target.resize(cells);
}

inline void CSVFile::addCell(const char* data, size_t size, bool bare) {
    if (__builtin_expect(m_cellCount == m_cells.size(), 0)) {
        m_cells.emplace_back(data, size, bare);
    } else {
        Cell& cell = m_cells[m_cellCount];
        cell.data = data;
        cell.size = size;
        cell.bare = bare;
    }
    ++m_cellCount;
}

size_t CSVFile::parseRow(const char* line, size_t rest) {
    m_cellCount = 0;
    m_rewritten.clear();
    m_rowStringsMade = false;
    // Most cells are plain bytes up to a comma: they stay views into the line.
    size_t start = 0;     // the current cell's first byte
    bool blank = false;   // a blank in the current cell: CSVRead then looks for its first word
    size_t block = 0;
    while (block < rest) {
        const size_t width = rest - block < kBlock ? rest - block : kBlock;
        uint64_t special = 0;
        uint64_t blanks = 0;
        byteMasks(line + block, width, special, blanks);
        bool rewritten = false;
        while (special != 0) {
            const size_t at = block + static_cast<size_t>(__builtin_ctzll(special));
            special &= special - 1;
            if ((blanks & bitRange(start > block ? start - block : 0, at - block)) != 0) blank = true;
            const char c = line[at];
            if (c == ',') {
                addCell(line + start, at - start, !blank);  // stored, even when empty
                start = at + 1;
                blank = false;
                continue;
            }
            if (c == '\n') {
                if (at > start) addCell(line + start, at - start, !blank);  // an empty last cell is not stored
                return at;
            }
            if (c == '\r') {
                if (at > 0 && line[at - 1] == ',') {
                    addCell(kBlank, 1, false);
                } else if (at > start) {
                    addCell(line + start, at - start, !blank);
                }
                return lineLength(line, at, rest);
            }
            // A quote or a semicolon: the cell is rewritten.
            const size_t length = lineLength(line, at, rest);
            const size_t next = parseRewrittenCell(line, length, start, at);
            if (next > length) return length;
            start = next;
            blank = false;
            block = next;
            rewritten = true;
            break;
        }
        if (rewritten) continue;
        // Blanks after the last cell break of the block belong to the current cell.
        const size_t from = start > block ? start - block : 0;
        if (from < kBlock && (blanks >> from) != 0) blank = true;
        block += width;
    }
    // The last line, without a line feed.
    if (rest > start) addCell(line + start, rest - start, !blank);
    return rest;
}

size_t CSVFile::parseRewrittenCell(const char* line, size_t length, size_t start, size_t special) {
    // What a row writes is never longer than the row, so this one reservation keeps every
    // cell written into the buffer where it is.
    if (m_rewritten.capacity() < length) m_rewritten.reserve(length);
    const size_t cellStart = m_rewritten.size();
    m_rewritten.append(line + start, special - start);
    auto finish = [&](bool store) {
        const size_t size = m_rewritten.size() - cellStart;
        if (store) addCell(m_rewritten.data() + cellStart, size, false);
    };

    bool quoting = false;
    bool dropping = false;
    for (size_t i = special; i < length; ++i) {
        const char c = line[i];
        if (c == '\r') {
            if (i > 0 && line[i - 1] == ',') {
                addCell(kBlank, 1, false);
            } else {
                finish(m_rewritten.size() > cellStart);
            }
            return length + 1;
        }
        if (c == '"') {
            if (!quoting) {
                quoting = true;
                continue;
            }
            if (i + 1 < length && line[i + 1] == '"') {
                ++i;
                if (!dropping) m_rewritten.push_back('"');
                continue;
            }
            quoting = false;
            continue;
        }
        if (c == ';') {
            dropping = true;
            continue;
        }
        if (c == ',' && !quoting) {
            finish(true);  // stored, even when empty
            return i + 1;
        }
        if (dropping) continue;
        m_rewritten.push_back(c);
    }
    // An empty last cell is not stored.
    finish(m_rewritten.size() > cellStart);
    return length + 1;
}

const std::vector<std::string>& CSVFile::row() const {
    if (!m_rowStringsMade) {
        m_rowStrings.resize(m_cellCount);
        for (size_t i = 0; i < m_cellCount; ++i) m_rowStrings[i].assign(m_cells[i].data, m_cells[i].size);
        m_rowStringsMade = true;
    }
    return m_rowStrings;
}

int CSVFile::findColumn(std::string_view name) const {
    const size_t columns = m_columns.size();
    // The same name asked before (loaders pass the same texts row after row); the answer is
    // checked against the header, so a reused address never gives a wrong column.
    NameSlot& slot = m_nameSlots[((reinterpret_cast<uintptr_t>(name.data()) >> 3) ^ name.size()) % kNameSlots];
    if (slot.data == name.data() && slot.size == name.size() && slot.index >= 0 &&
        static_cast<size_t>(slot.index) < columns) {
        const Column& column = m_columns[static_cast<size_t>(slot.index)];
        if (column.firstOfName && column.name.size() == name.size() &&
            sameBytes(column.name.data(), name.data(), name.size())) {
            m_nextGuess = static_cast<size_t>(slot.index) + 1;
            return slot.index;
        }
    }
    const auto found = m_columnIndex.find(name);
    if (found == m_columnIndex.end()) return -1;
    slot = {name.data(), name.size(), found->second};
    m_nextGuess = static_cast<size_t>(found->second) + 1;
    return found->second;
}

void CSVFile::readFirstWord(const Cell& cell, std::string& target) {
    size_t begin = 0;
    while (begin < cell.size && isWordSpace(cell.data[begin])) ++begin;
    if (begin == cell.size) return;  // no word: the target keeps its value
    size_t end = begin;
    while (end < cell.size && !isWordSpace(cell.data[end])) ++end;
    target.assign(cell.data + begin, end - begin);
}

bool CSVFile::hasRowsLeft() const {
    for (size_t at = m_cursor; at < m_text.size(); ++at) {
        if (m_text[at] != '\n' && m_text[at] != '\r') return true;
    }
    return false;
}

void CSVFile::setNumberColumns(const std::vector<std::string>& names) {
    m_numberColumn.assign(m_header.size(), 0);
    for (const std::string& name : names) {
        // Every column of the name: a read finds the first, and a later one is as wrong.
        for (size_t i = 0; i < m_header.size(); ++i) {
            if (m_header[i] == name) m_numberColumn[i] = 1;
        }
    }
}

bool CSVFile::isWholeNumber(const char* text, size_t length) {
    size_t at = length > 1 && text[0] == '-' ? 1 : 0;
    if (at == length) return false;
    for (; at < length; ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
    }
    return true;
}

void CSVFile::noteAbsentColumn(std::string_view name) {
    std::vector<std::string>& absent = m_faults.absentColumns;
    if (absent.size() >= kMostNamedColumns) return;
    for (const std::string& known : absent) {
        if (known == name) return;
    }
    absent.emplace_back(name);
}

void CSVFile::checkNumberCell(size_t index, const Cell& cell) {
    size_t begin = 0;
    while (begin < cell.size && isWordSpace(cell.data[begin])) ++begin;
    if (begin == cell.size) return;  // empty or blank: the target keeps its value
    size_t end = begin;
    while (end < cell.size && !isWordSpace(cell.data[end])) ++end;
    if (isWholeNumber(cell.data + begin, end - begin)) return;
    ++m_faults.notNumbers;
    std::vector<std::string>& columns = m_faults.notNumberColumns;
    if (columns.size() >= kMostNamedColumns) return;
    for (const std::string& known : columns) {
        if (known == m_header[index]) return;
    }
    columns.push_back(m_header[index]);
}

void CSVFile::Close() {
    // The text stays while the current row's cells point into it; the next open replaces it.
    m_cursor = m_text.size();
}
