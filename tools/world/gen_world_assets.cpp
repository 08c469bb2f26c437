// gen_world_assets <folder>: writes the world demos' assets into <folder> (created when
// missing): the particle lists and their texture.  Run by the build; nothing binary is
// committed.
#include <cstdio>
#include <exception>

#include "tools/world/ParticleWriters.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_world_assets <folder>\n");
        return 2;
    }
    try {
        worldwriters::writeDemoParticleAssets(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_world_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
