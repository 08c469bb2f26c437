// gl-info: makes a headless GL context, gathers the GPU facts, prints the configuration's
// values and whether each of the nine built-in shader programs compiles and links.  Exits 0
// when every program is ready, 1 when one is not, 2 without a context or with an argument.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/base/CCConfiguration.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLSurface.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/support/ScopedLogSink.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
    static const char kUsage[] = "usage: gl-info (no arguments)\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "gl-info: unknown argument \"%s\"\n%s", argv[1], kUsage);
        return 2;
    }
    engine::ScopedLogSink quiet;

    std::string error;
    std::unique_ptr<engine::platform::GLSurface> surface = engine::platform::createOffscreenSurface(16, 16, &error);
    if (!surface) {
        fprintf(stderr, "gl-info: no GL context: %s\n", error.c_str());
        return 2;
    }

    int status = 0;
    {
        engine::CCConfiguration* config = engine::CCConfiguration::sharedConfiguration();
        config->gatherGPUInfo();
        printf("%s\n", config->dumpInfo().c_str());

        printf("built-in shader programs:\n");
        for (int type = 0; type < engine::kCCShaderType_MAX; ++type) {
            auto program = engine::RefPtr<engine::CCGLProgram>::adopt(new engine::CCGLProgram());
            const char* step = nullptr;
            const bool ready = engine::CCShaderCache::buildDefaultShader(program.get(), type, &step);
            if (ready) {
                printf("  %-38s ok\n", engine::CCShaderCache::keyForType(type));
            } else {
                status = 1;
                printf("  %-38s FAILED to %s: %s\n", engine::CCShaderCache::keyForType(type), step,
                       program->getLastErrorLog().c_str());
            }
        }
        engine::CCConfiguration::purgeConfiguration();
    }
    surface.reset();
    return status;
}
