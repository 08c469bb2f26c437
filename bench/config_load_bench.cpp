// Start-up table loading at scale: a synthetic bundle shaped like the sample data (same files,
// same headers, the sample rows repeated) with 5,000 rows per table, every keyed table with
// 5,000 distinct keys (companions and monsters, which share one dictionary, have none in
// common, as in the sample data), loaded by loadAllConfigTables, against the CSV pass alone
// over the same files (each cell read by column name, no records).  The managers are never
// freed and a second load appends, so the case runs once per process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"

namespace {

constexpr int kRows = 5000;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
    return out;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The column that keys a table, rewritten to a distinct value per row; lists keep their cells.
std::string keyColumn(const std::string& file) {
    if (file == "XVip.csv" || file == "XTempleExp.csv") return "level";
    if (file == "DRward.csv") return "reward";
    if (file == "SectTitle.csv" || file == "SectMap.csv") return "ID";
    if (file == "XNpcStrengthen.csv") return "diyerLv";
    if (file == "XLevelTalk.csv") return "levelId";
    return "id";
}

// Writes the synthetic bundle under `root`; returns the table files.
std::vector<std::string> writeBundle(const std::string& root) {
    const std::string source = GAME_RESOURCE_SOURCE_DIR;
    std::filesystem::create_directories(root + "/config");
    std::vector<std::string> files;
    for (const LoadedTable& table : loadedTables()) {
        const auto sample = lines(readAll(source + "/config/" + table.file));
        const auto header = cells(sample.at(0));
        int key = -1;
        int scene = -1;  // stages name the scenes, which get new keys too
        for (size_t i = 0; i < header.size(); ++i) {
            if (header[i] == keyColumn(table.file)) key = static_cast<int>(i);
            if (std::string(table.file) == "XLevel.csv" && header[i] == "groupID") scene = static_cast<int>(i);
        }
        // Companions and monsters share one dictionary and, as in the sample data, never an
        // id: monsters get keys of their own.
        const int firstKey = std::string(table.file) == "XMonster.csv" ? 200000 : 100000;
        std::string text = sample[0] + "\n";
        for (int row = 0; row < kRows; ++row) {
            auto values = cells(sample[1 + row % (sample.size() - 1)]);
            if (key >= 0) values[static_cast<size_t>(key)] = std::to_string(firstKey + row);
            if (scene >= 0) values[static_cast<size_t>(scene)] = std::to_string(100000 + row % 100);
            for (size_t i = 0; i < values.size(); ++i) text += (i == 0 ? "" : ",") + values[i];
            text += "\n";
        }
        std::ofstream(root + "/config/" + table.file, std::ios::binary) << text;
        files.push_back(table.file);
    }
    return files;
}

void BM_LoadAllConfigTables(benchmark::State& state) {
    char pattern[] = "/tmp/config-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string root = made;
    const std::vector<std::string> files = writeBundle(root);
    engine::CCFileUtilsLinux::setBundleRoot(root);
    engine::CCFileUtils::purgeFileUtils();
    engine::CCPoolManager::sharedPoolManager()->push();

    ConfigHelper reader;
    ConfigHelper scan;
    std::vector<std::vector<std::string>> headers;
    for (const std::string& file : files) headers.push_back(cells(lines(readAll(root + "/config/" + file)).at(0)));
    std::string cell;
    size_t cellsRead = 0;
    runAgainstBaseline(
        state, [&] { loadAllConfigTables(&reader); },
        [&] {
            for (size_t f = 0; f < files.size(); ++f) {
                CSVFile* csv = scan.openFile(("config/" + files[f]).c_str());
                if (csv == nullptr) continue;
                while (csv->NextRow()) {
                    for (const auto& column : headers[f]) {
                        csv->CSVRead(column, cell);
                        ++cellsRead;
                    }
                }
                csv->Close();
            }
            benchmark::DoNotOptimize(cell.data());
        });
    int rows = 0;
    for (const LoadedTable& table : loadedTables()) rows += table.rows();
    state.counters["tables"] = static_cast<double>(files.size());
    state.counters["rows_held"] = static_cast<double>(rows);
    state.counters["cells"] = static_cast<double>(cellsRead);

    engine::CCPoolManager::sharedPoolManager()->pop();
    engine::CCFileUtils::purgeFileUtils();
    engine::CCFileUtilsLinux::setBundleRoot("");
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadAllConfigTables)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
