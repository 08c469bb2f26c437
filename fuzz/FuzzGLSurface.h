#pragma once
// For fuzz targets that draw: one off-screen GL surface for the whole process (never destroyed:
// the EGL layer's own statics may go first at exit), made as the GL tests make theirs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/CCConfiguration.h"
#include "engine/platform/GLSurface.h"

namespace fuzzsupport {

// Makes a 64 x 64 surface current and reads the GPU's limits.  Without one the process ends:
// with a failure on CI, as a skip elsewhere; `target` names the fuzz target in that line.
inline engine::platform::GLSurface* makeFuzzGLSurfaceOrExit(const char* target) {
    std::string error;
    engine::platform::GLSurface* surface = engine::platform::createOffscreenSurface(64, 64, &error).release();
    if (surface == nullptr) {
        const char* ci = std::getenv("CI");
        const bool onCI = ci != nullptr && std::strcmp(ci, "true") == 0;
        std::printf("%s: no GL surface (%s)%s\n", target, error.c_str(), onCI ? "" : ", skipped");
        std::exit(onCI ? 1 : 0);
    }
    engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    return surface;
}

}  // namespace fuzzsupport
