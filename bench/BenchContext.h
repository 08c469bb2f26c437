#pragma once
// The one surfaceless GL context of a benchmark process, for the benchmarks that draw or
// upload.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/CCConfiguration.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/platform/GLSurface.h"
#include "engine/shaders/CCShaderCache.h"

namespace benchgl {

// Makes the context at the first call: `beforeSetup` (when given) runs once the context is
// current, then the GPU facts are gathered (the maximum texture size comes from them) and the
// shader cache is loaded.  False, with the benchmark skipped and the reason given, when there
// is none.
inline bool haveContext(benchmark::State& state, void (*beforeSetup)() = nullptr) {
    static std::unique_ptr<engine::platform::GLSurface> surface;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        surface = engine::platform::createOffscreenSurface(64, 64, &reason);
        if (surface) {
            if (beforeSetup != nullptr) beforeSetup();
            engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
            engine::CCShaderCache::sharedShaderCache();
        }
    }
    if (!surface) state.SkipWithError(("no surfaceless context: " + reason).c_str());
    return surface != nullptr;
}

// An orthographic projection over the 64 x 64 surface (points equal to pixels) and an
// identity model-view matrix, for benchmarks that visit nodes without a director.
inline void useSurfaceProjection() {
    engine::kmGLMatrixMode(engine::KM_GL_PROJECTION);
    engine::kmGLLoadIdentity();
    engine::kmMat4 ortho;
    engine::kmMat4OrthographicProjection(&ortho, 0, 64, 0, 64, -1024, 1024);
    engine::kmGLMultMatrix(&ortho);
    engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
    engine::kmGLLoadIdentity();
}

}  // namespace benchgl
