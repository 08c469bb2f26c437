#include "Classes/framework/utils/CSVFile.h"

#include <cstring>

#include "engine/platform/CCFileUtils.h"

namespace {

// The white space that ends a word: the six ASCII bytes of the C locale, nothing else (bytes
// 0x80 to 0xFF are UTF-8 text and never count).
bool isWordSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isByteOrderMarkByte(unsigned char c) {
    return c == 0xEF || c == 0xBB || c == 0xBF;
}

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
    m_text.assign(data, length);
    m_cursor = 0;
    ReadHeader();
    if (headerFlag) m_opened = 1;
    return true;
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

    m_columnIndex.clear();
    m_firstOfName.assign(m_header.size(), false);
    for (size_t i = 0; i < m_header.size(); ++i) {
        if (m_columnIndex.emplace(std::string_view(m_header[i]), static_cast<int>(i)).second) {
            m_firstOfName[i] = true;
        }
    }
    m_nextGuess = 0;
}

std::string_view CSVFile::cutLine() {
    const size_t feed = m_text.find('\n', m_cursor);
    const size_t end = feed == std::string::npos ? m_text.size() : feed;
    std::string_view line(m_text.data() + m_cursor, end - m_cursor);
    m_cursor = feed == std::string::npos ? m_text.size() : feed + 1;
    return line;
}

bool CSVFile::NextRow() {
    if (m_opened != 1) return false;
    if (m_cursor >= m_text.size()) return false;
    const std::string_view line = cutLine();
    RowParse(line.data(), line.size(), m_row);
    return true;
}

namespace {

// The bytes with a meaning of their own in a row; runs of other bytes are copied whole.
struct SpecialBytes {
    bool table[256] = {};
    SpecialBytes() {
        for (unsigned char c : {'\r', '"', ';', ','}) table[c] = true;
    }
};
const SpecialBytes kSpecial;

}  // namespace

void CSVFile::RowParse(const char* line, size_t length, std::vector<std::string>& target) {
    // The cells are built in the strings already in `target`, so a table read row after row
    // reuses their storage.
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
        if (!dropping && !m_readingHeader && !kSpecial.table[static_cast<unsigned char>(c)]) {
            size_t end = i + 1;
            while (end < length && !kSpecial.table[static_cast<unsigned char>(line[end])]) ++end;
            cell->append(line + i, end - i);
            i = end - 1;
            continue;
        }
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

int CSVFile::GetColumnIndex(std::string_view name) const {
    if (m_opened == 0) return -1;
    if (m_nextGuess < m_header.size() && m_firstOfName[m_nextGuess] && m_header[m_nextGuess] == name) {
        return static_cast<int>(m_nextGuess++);
    }
    const auto found = m_columnIndex.find(name);
    if (found == m_columnIndex.end()) return -1;
    m_nextGuess = static_cast<size_t>(found->second) + 1;
    return found->second;
}

template <>
bool CSVFile::CSVRead<std::string>(std::string_view name, std::string& target) {
    if (m_opened != 1) return false;
    const int index = GetColumnIndex(name);
    if (index == -1) return false;
    if (static_cast<size_t>(index) >= m_row.size()) return false;
    const std::string& cell = m_row[static_cast<size_t>(index)];
    size_t begin = 0;
    while (begin < cell.size() && isWordSpace(cell[begin])) ++begin;
    if (begin == cell.size()) return true;  // no word: the target keeps its value
    size_t end = begin;
    while (end < cell.size() && !isWordSpace(cell[end])) ++end;
    target.assign(cell, begin, end - begin);
    return true;
}

void CSVFile::Close() {
    m_text.clear();
    m_cursor = 0;
}
