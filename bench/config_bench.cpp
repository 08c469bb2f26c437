// The rules-table reader on a generated file shaped like the companion table (5,000 rows of 95
// columns, short numbers and words, a few quoted cells, CR LF line ends): open it and read
// every cell by column name, against a plain loop that cuts the same bytes at line feeds and
// commas into std::string cells.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Classes/framework/utils/CSVFile.h"
#include "bench/BenchRatio.h"

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 95;

std::vector<std::string> columnNames() {
    std::vector<std::string> names = {"id", "name", "code", "description", "gender", "quality"};
    for (int i = static_cast<int>(names.size()); i < kColumns; ++i) names.push_back("column" + std::to_string(i));
    return names;
}

std::string npcShapedFile(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ",") + names[i];
    text += "\r\n";
    for (int row = 0; row < kRows; ++row) {
        text += std::to_string(10001 + row);
        text += ",\xE8\x8B\xB1\xE9\x9B\x84" + std::to_string(row);  // a Chinese name
        text += ",c" + std::to_string(row % 300);
        text += ",\"a description, quoted\"";
        for (int column = 4; column < kColumns; ++column) text += "," + std::to_string((row * 31 + column * 7) % 1000);
        text += "\r\n";
    }
    return text;
}

void BM_ReadNpcShapedTable(benchmark::State& state) {
    const std::vector<std::string> names = columnNames();
    const std::string text = npcShapedFile(names);
    std::vector<std::string> fields(names.size());
    size_t cells = 0;
    runAgainstBaseline(
        state,
        [&] {
            CSVFile file;
            file.openFromMemory(text.data(), text.size(), true);
            while (file.NextRow()) {
                for (size_t i = 0; i < names.size(); ++i) file.CSVRead(names[i], fields[i]);
            }
            benchmark::DoNotOptimize(fields.data());
        },
        [&] {
            // One row's cells at a time, as the reader keeps them.
            std::vector<std::string> row;
            size_t count = 0;
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                row.clear();
                size_t cell = start;
                for (size_t i = start; i <= end; ++i) {
                    if (i == end || text[i] == ',') {
                        row.emplace_back(text, cell, i - cell);
                        cell = i + 1;
                    }
                }
                count += row.size();
                benchmark::DoNotOptimize(row.data());
                start = end + 1;
            }
            cells = count;
        });
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_ReadNpcShapedTable)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
