// gen_world_assets: writes the demo assets of the world demos (tile maps and particle
// systems) into the given folder, which is created when missing.
// usage: gen_world_assets OUTPUT_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/world/ParticleWriters.h"
#include "tools/world/TmxWriters.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_world_assets OUTPUT_DIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "gen_world_assets: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    try {
        worldwriters::writeDemoParticleAssets(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_world_assets: %s\n", e.what());
        return 1;
    }
    if (!worldwriters::writeDemoTileMapAssets(folder)) {
        std::fprintf(stderr, "gen_world_assets: cannot write the assets into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
