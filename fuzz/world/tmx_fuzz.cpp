// Bytes become a TMX map file (map.tmx in a scratch folder that also holds a valid tileset
// file tiles.tsx and its image tiles.png), which CCTMXTiledMap::create reads and builds,
// layers included, on a real offscreen GL context.  Nothing may crash, hang or leak.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/GLSurface.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "engine/tilemap/CCTMXTiledMap.h"
#include "engine/textures/CCTextureCache.h"
#include "fuzz/FuzzScratch.h"
#include "tools/world/TmxWriters.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace tmx_fuzz {

namespace {

std::string g_mapPath;
// Lives for the whole process: destroyed at exit it would outlive the EGL display records.
engine::platform::GLSurface* g_surface = nullptr;

}  // namespace

ENGINE_FUZZ_INITIALIZE(tmx_fuzz)(int*, char***) {
    static engine::DiscardLogSink* discard = new engine::DiscardLogSink();
    engine::setLogSink(discard);
    engine::markMainThread();
    std::string error;
    g_surface = engine::platform::createOffscreenSurface(64, 64, &error).release();
    if (g_surface == nullptr) {
        // As the GL tests do: a CI run fails without a context, a local one skips.
        const char* ci = getenv("CI");
        const bool failing = ci != nullptr && strcmp(ci, "true") == 0;
        std::fprintf(stderr, "tmx_fuzz: no offscreen GL surface: %s\n", error.c_str());
        std::exit(failing ? 1 : 0);
    }
    engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    const std::string& folder = fuzzsupport::makeScratchDir("tmx_fuzz");
    const worldwriters::TilesetSpec tileset = worldwriters::demoTileset();
    std::ofstream(folder + "/tiles.tsx") << worldwriters::tsxDocument(tileset);
    if (!worldwriters::writeTilesetPng(folder + "/tiles.png", 4, 4, 32, 32, tileset.spacing, tileset.margin)) {
        std::fprintf(stderr, "tmx_fuzz: cannot write the tileset image\n");
        std::exit(1);
    }
    g_mapPath = folder + "/map.tmx";
    return 0;
}

ENGINE_FUZZ_TARGET(tmx_fuzz)(const uint8_t* data, size_t size) {
    {
        std::ofstream out(g_mapPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::CCDirector::sharedDirector();
    engine::CCPoolManager::sharedPoolManager()->push();
    if (engine::CCTMXTiledMap* map = engine::CCTMXTiledMap::create(g_mapPath.c_str())) {
        map->getChildrenCount();
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}

}  // namespace tmx_fuzz
