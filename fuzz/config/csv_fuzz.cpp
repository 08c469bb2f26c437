// The table reader against a plain, slow model of its dialect written here: the same header,
// the same rows and the same cell reads (every header name and three names no header can
// hold) for any bytes.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/framework/utils/CSVFile.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace csv_fuzz {

namespace {

using Cells = std::vector<std::string>;

// One row, byte by byte, as the dialect describes it.
Cells modelRow(const std::string& line, bool header) {
    Cells cells;
    std::string cell;
    bool quoting = false;
    bool dropping = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == 13) {
            if (i != 0 && line[i - 1] == ',') cell = " ";
            break;
        }
        if (c == '"') {
            if (!quoting) {
                quoting = true;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                ++i;
                if (!dropping) cell += '"';
            } else {
                quoting = false;
            }
        } else if (c == ';') {
            dropping = true;
        } else if (c == ',' && !quoting) {
            cells.push_back(cell);
            cell = "";
            quoting = false;
            dropping = false;
        } else if (!dropping && !(header && (c == 0xEF || c == 0xBB || c == 0xBF))) {
            cell += static_cast<char>(c);
        }
    }
    if (!cell.empty()) cells.push_back(cell);
    return cells;
}

struct Model {
    Cells header;
    std::vector<Cells> rows;
};

Model model(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    Model m;
    const size_t feed = text.find('\n');
    m.header = modelRow(text.substr(0, feed), true);
    std::string rest = (feed == std::string::npos || feed == 0) ? "" : text.substr(feed + 1);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        m.rows.push_back(modelRow(rest.substr(0, end), false));
        rest = end == std::string::npos ? "" : rest.substr(end + 1);
    }
    return m;
}

// A cell read through a string stream in the classic locale.
bool modelRead(const Model& m, const Cells& row, const std::string& name, std::string& target) {
    int index = -1;
    for (size_t i = 0; i < m.header.size(); ++i) {
        if (m.header[i] == name) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index == -1 || static_cast<size_t>(index) >= row.size()) return false;
    std::istringstream stream(row[static_cast<size_t>(index)]);
    stream.imbue(std::locale::classic());
    std::string word;
    if (stream >> word) target = word;
    return true;
}

}  // namespace

ENGINE_FUZZ_TARGET(csv_fuzz)(const uint8_t* data, size_t size) {
    const Model expected = model(data, size);
    CSVFile file;
    if (!file.openFromMemory(reinterpret_cast<const char*>(data), size, true)) abort();
    if (file.header() != expected.header) abort();

    Cells names = expected.header;
    // A line feed ends the header line, so no column can hold one.
    names.insert(names.end(), {"\n", "absent\n", "\n;x"});
    size_t rowIndex = 0;
    while (file.NextRow()) {
        if (rowIndex >= expected.rows.size() || file.row() != expected.rows[rowIndex]) abort();
        for (const auto& name : names) {
            std::string got = "old";
            std::string want = "old";
            const bool gotResult = file.CSVRead(name, got);
            const bool wantResult = modelRead(expected, expected.rows[rowIndex], name, want);
            if (gotResult != wantResult || got != want) abort();
        }
        ++rowIndex;
    }
    if (rowIndex != expected.rows.size()) abort();
    return 0;
}

}  // namespace csv_fuzz
