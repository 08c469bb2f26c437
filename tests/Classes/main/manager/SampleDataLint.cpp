/*
 * Checks the raw bytes of comma-separated tables and the texts of a language file, and returns
 * each breach as a message. lintTable narrows its view from the whole file to the line and then
 * the cell; a line that fails one step skips the later ones, which depend on its being sound. The
 * kind looked up for a column picks both the check in cellFits and the wording from kindName.
 * lintLanguageTexts puts each text through isPlaceholder and hasWords, and lintTable shares the
 * former for its word cells.
 */
#include "tests/Classes/main/manager/SampleDataLint.h"

#include <algorithm>
#include <regex>
#include <set>

namespace configtest {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the form only, not the range. A minus is skipped only when something follows it, so "-5"
// passes while "-" is tested as a digit and refused.
bool isInteger(const std::string& cell) {
    size_t i = cell.size() > 1 && cell[0] == '-' ? 1 : 0;
    if (i == cell.size()) return false;
    for (; i < cell.size(); ++i) {
        if (!isDigit(cell[i])) return false;
    }
    return true;
}

// isInteger lets a leading minus through, so the sign is refused here.
bool isUnsigned(const std::string& text) { return !text.empty() && text[0] != '-' && isInteger(text); }

// Cuts `text` at every `separator`, keeping empty pieces.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    // n separators give n + 1 pieces, and "" gives one empty piece; the callers rely on this to
    // notice missing parts. The separator must not be empty, or the search would find it at the
    // same place forever.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + separator.size();
    }
}

bool isAwardList(const std::string& cell) {
    // "0" stands for no award at all (an item without contents, as the game reads it).
    if (cell == "0") return true;
    for (const std::string& award : split(cell, "|")) {
        const auto fields = split(award, ":");
        // The empty award in "7:1:1||7:1:1" splits into a single empty field and fails here.
        if (fields.size() != 3) return false;
        for (const auto& field : fields) {
            if (!isUnsigned(field)) return false;
        }
    }
    return true;
}

bool isIdGroups(const std::string& cell) {
    // The separator is the UTF-8 form of the full-width comma U+FF0C, since an ASCII comma already
    // ends the cell. "1:2:" fails because the split leaves an empty last id.
    for (const std::string& group : split(cell, "\xEF\xBC\x8C")) {
        for (const std::string& id : split(group, ":")) {
            if (!isUnsigned(id)) return false;
        }
    }
    return true;
}

// Counted in bytes, not characters: 48 bytes hold 16 Chinese characters of three bytes each.
constexpr size_t kWordLimit = 48;

// Bytes from 0x80 up pass here, as lintTable has already checked the line for UTF-8. They are read
// as unsigned because a signed char would be negative and fail the test against 0x80. An empty
// string passes too, so lintTable looks for empty cells first.
bool isWord(const std::string& cell) {
    if (cell.size() > kWordLimit) return false;
    for (unsigned char c : cell) {
        const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(static_cast<char>(c)) ||
                           c == '_' || c == '.' || c == '-';
        if (!ascii && c < 0x80) return false;
    }
    return true;
}

bool cellFits(CellKind kind, const std::string& cell) {
    switch (kind) {
        case CellKind::Integer: return isInteger(cell);
        case CellKind::Word: return isWord(cell);
        case CellKind::WordList: {
            // The whole list may take 48 * 8 = 384 bytes, and each part must still keep the limit
            // of a single word.
            if (cell.size() > kWordLimit * 8) return false;
            for (const std::string& part : split(cell, "|")) {
                if (!isWord(part)) return false;
            }
            return true;
        }
        case CellKind::AwardList: return isAwardList(cell);
        case CellKind::IdGroups: return isIdGroups(cell);
    }
    return false;
}

const char* kindName(CellKind kind) {
    switch (kind) {
        case CellKind::Integer: return "a decimal integer";
        case CellKind::Word: return "a short word";
        case CellKind::WordList: return "short words joined by \"|\"";
        case CellKind::AwardList: return "an award list";
        case CellKind::IdGroups: return "id groups";
    }
    return "?";
}

std::string joined(const std::vector<std::string>& cells) {
    std::string out;
    for (const auto& cell : cells) out += (out.empty() ? "" : ",") + cell;
    return out;
}

}  // namespace

// The lead byte ranges already shut out C0 and C1, which could only start overlong two-byte forms,
// so the value test further down needs to look for overlong forms only at lengths 3 and 4.
bool isUtf8(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t length;
        unsigned long code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string is refused before its missing bytes are
        // read.
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Lead bytes alone cannot decide these: E0 80 80 decodes to 0, ED A0 80 to the surrogate
        // 0xD800 and F4 90 80 80 to 0x110000.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

namespace {

// The code point at `i` and its length in bytes (a stray byte counts as itself, length 1).
unsigned long codePointAt(const std::string& text, size_t i, size_t* length) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + n > text.size()) n = 1;
    // The mask keeps the payload bits of the lead byte: 0x1F for n = 2, 0x0F for 3, 0x07 for 4.
    // "×" is C3 97, so 3 * 64 + 0x17 = 0xD7.
    unsigned long code = n == 1 ? c : c & (0xFFu >> (n + 1));
    for (size_t k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    *length = n;
    return code;
}

// Digits, blanks and punctuation: ASCII ones, Latin-1 ones, the general punctuation block, the
// CJK symbols and punctuation block and the full-width forms of both.  A sign such as "×" or
// "万" says something ("×3" is a count), so only punctuation is left out.
bool isDigitBlankOrPunctuation(unsigned long code) {
    if (code < 0x80) return !((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'));
    // The gaps between the full-width ranges are the full-width letters, which count as words.
    return (code >= 0xA0 && code <= 0xBF && code != 0xB0) || (code >= 0x2000 && code <= 0x206F) ||
           (code >= 0x3000 && code <= 0x303F) || (code >= 0xFF01 && code <= 0xFF20) ||
           (code >= 0xFF3B && code <= 0xFF40) || (code >= 0xFF5B && code <= 0xFF65);
}

}  // namespace

// std::regex over char compares single bytes and a Chinese character is several of them, so the
// stems must stay alternatives in a group; a bracket class would match stray bytes.
bool isPlaceholder(const std::string& text) {
    static const std::regex numbered("文本[0-9]");
    static const std::regex leading("^(道具|描述)[0-9]");
    static const std::regex stem(
        "^(道具|描述|装备|法宝|伙伴|坐骑|妖|场景|关卡|秘法|天赋|缘|缘述|庙事|请求|回应甲|回应乙|庙|命|命述甲|命述乙|"
        "收集|称号|简介|天缘|贵宾|地图|称谓|六道)[0-9]+(_[0-9]+)?$");
    // The stem pattern must cover the whole text: "伙伴7" is caught, while "贵宾3级" and "青丘天缘3" are
    // not.
    return std::regex_search(text, numbered) || std::regex_search(text, leading) || std::regex_match(text, stem);
}

bool hasWords(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '%') {
            // A conversion: flags, width, precision and length up to its letter, or "%%".
            size_t k = i + 1;
            while (k < text.size() && std::string("-+ #0123456789.lhjztL").find(text[k]) != std::string::npos) ++k;
            // Steps over the conversion letter too, so that the "d" of "%d" is not taken for a
            // word.
            i = k < text.size() ? k + 1 : k;
            continue;
        }
        size_t length = 1;
        const unsigned long code = codePointAt(text, i, &length);
        if (!isDigitBlankOrPunctuation(code)) return true;
        i += length;
    }
    return false;
}

std::vector<std::string> lintLanguageTexts(const std::map<int, std::string>& texts) {
    std::vector<std::string> problems;
    for (const auto& [id, text] : texts) {
        const std::string where = "zh.xml: text " + std::to_string(id) + " \"" + text + "\" ";
        // Tested first because "文本2" contains real characters, which hasWords would accept.
        if (isPlaceholder(text)) {
            problems.push_back(where + "is a placeholder");
        } else if (!hasWords(text)) {
            problems.push_back(where + "has no word");
        }
    }
    return problems;
}

std::vector<std::string> lintTable(const std::string& file, const std::string& bytes,
                                   const std::vector<std::string>& expectedColumns) {
    std::vector<std::string> problems;
    auto report = [&](size_t line, const std::string& what) {
        problems.push_back(file + ":" + std::to_string(line) + ": " + what);
    };
    // Must come before bytes.back(), which is undefined for an empty string.
    if (bytes.empty()) {
        report(1, "empty file");
        return problems;
    }
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (bom) report(1, "byte-order mark");
    if (bytes.back() != '\n') report(1 + std::count(bytes.begin(), bytes.end(), '\n'), "no line feed at the end");

    // The rest is checked as if the mark were not there, so it is reported once.
    std::vector<std::string> lines = split(bom ? bytes.substr(3) : bytes, "\n");
    // The final line feed leaves an empty last piece, which would otherwise be reported as a blank
    // line.
    if (bytes.back() == '\n') lines.pop_back();
    // Runs parallel to expectedColumns, so one index serves both.
    std::vector<CellKind> kinds;
    for (const auto& column : expectedColumns) kinds.push_back(cellKindOf(file, column));

    for (size_t index = 0; index < lines.size(); ++index) {
        const size_t number = index + 1;
        const std::string& line = lines[index];
        if (line.empty()) {
            report(number, "blank line");
            continue;
        }
        if (!isUtf8(line)) {
            report(number, "not UTF-8");
            continue;
        }
        bool badByte = false;
        for (unsigned char c : line) {
            if (c == '\r') {
                report(number, "carriage return");
            } else if (c == '"') {
                report(number, "double quote");
            } else if (c == ';') {
                report(number, "semicolon");
            } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
                report(number, "blank inside a cell");
            } else if (c < 0x20 || c == 0x7F) {
                report(number, "control byte");
            } else {
                continue;
            }
            badByte = true;
            break;
        }
        // Only the first bad byte is reported; "0\r" would otherwise fail again as a cell.
        if (badByte) continue;
        const std::vector<std::string> cells = split(line, ",");
        if (index == 0) {
            if (cells != expectedColumns) {
                report(number, "header \"" + line + "\" is not \"" + joined(expectedColumns) + "\"");
                // With a wrong header the columns cannot be matched to their kinds, so the rows
                // are not checked at all.
                return problems;
            }
            continue;
        }
        // Equal counts also keep the indexes into kinds and expectedColumns in range below.
        if (cells.size() != expectedColumns.size()) {
            report(number, std::to_string(cells.size()) + " cells for " + std::to_string(expectedColumns.size()) +
                               " columns");
            continue;
        }
        for (size_t column = 0; column < cells.size(); ++column) {
            if (cells[column].empty()) {
                report(number, "empty cell in column " + expectedColumns[column]);
            } else if (!cellFits(kinds[column], cells[column])) {
                report(number, "column " + expectedColumns[column] + " \"" + cells[column] + "\" is not " +
                                   kindName(kinds[column]));
            } else if (kinds[column] == CellKind::Word && isPlaceholder(cells[column])) {
                report(number, "column " + expectedColumns[column] + " \"" + cells[column] + "\" is a placeholder");
            }
        }
    }
    if (lines.size() < 2) report(lines.size(), "no data row");
    return problems;
}

}  // namespace configtest
