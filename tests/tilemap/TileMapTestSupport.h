#pragma once
// Shared pieces of the tile-map tests: map files written into a temporary folder.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tools/world/TmxWriters.h"

namespace tilemaptest {

// Writes `text` as <dir>/<name> and answers the full path.
inline std::string writeMapFile(const enginetest::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(enginetest::writeFile(path, text)) << path;
    return path;
}

// gids 1, 2, 3, ... for a width × height layer.
inline std::vector<uint32_t> countingGids(int width, int height, uint32_t first = 1) {
    std::vector<uint32_t> gids(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < gids.size(); ++i) gids[i] = first + static_cast<uint32_t>(i);
    return gids;
}

}  // namespace tilemaptest
