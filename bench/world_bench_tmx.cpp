// world_bench_tmx: CCTMXTiledMap::create of a map with one zlib-compressed layer of N × N
// tiles over the generated tileset (reading, Base64, inflating, building the layer's quads),
// at N = 64 and 256.  The tileset's texture stays cached between runs, as a game's would.
// For 16 times the tiles, time(256) / time(64) should stay within 20.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchContext.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/GLSurface.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/tilemap/CCTMXTiledMap.h"
#include "tools/sprites/SpriteWriters.h"
#include "tools/world/TmxWriters.h"

namespace {

// The process's one context (shared with the particle cases) and the director the maps
// ask for their content scale.
bool haveContext(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return false;
    engine::CCDirector::sharedDirector();
    return true;
}

// A scratch folder with the tileset image and one map per size, removed at exit.
const std::string& mapFolder() {
    static std::string folder;
    if (folder.empty()) {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/world_bench_tmx-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr) abort();
        folder = buffer.data();
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        const worldwriters::TilesetSpec tileset = worldwriters::demoTileset();
        worldwriters::writeTilesetPng(folder + "/" + tileset.image, 4, 4, 32, 32, tileset.spacing, tileset.margin);
    }
    return folder;
}

std::string mapFile(int side) {
    const std::string path = mapFolder() + "/map" + std::to_string(side) + ".tmx";
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
    std::vector<uint32_t> gids(static_cast<size_t>(side) * static_cast<size_t>(side));
    for (size_t i = 0; i < gids.size(); ++i) gids[i] = static_cast<uint32_t>(i % 16) + 1;
    worldwriters::TmxText text;
    text.beginMap("orthogonal", side, side, 32, 32).tileset(worldwriters::demoTileset());
    text.layer("ground", side, side, gids, worldwriters::LayerCompression::Zlib);
    spritewriters::writeText(path, text.document());
    return path;
}

void BM_TMXLoad(benchmark::State& state) {
    if (!haveContext(state)) return;
    const std::string path = mapFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::CCPoolManager::sharedPoolManager()->push();
        engine::CCTMXTiledMap* map = engine::CCTMXTiledMap::create(path.c_str());
        benchmark::DoNotOptimize(map);
        if (map == nullptr) state.SkipWithError("the map did not load");
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["tiles"] = static_cast<double>(state.range(0) * state.range(0));
}
BENCHMARK(BM_TMXLoad)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
