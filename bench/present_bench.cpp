// present_bench: one 640x960 headless frame through the director's view (clear plus
// present, with the driver finishing the frame) against a bare glClear plus glFinish.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchRatio.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"

namespace {

void BM_ClearAndPresent(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::platform::GLSurface> surface = engine::platform::createOffscreenSurface(640, 960, &error);
    if (!surface) {
        state.SkipWithError(("no surfaceless context: " + error).c_str());
        return;
    }
    engine::EAGLView* view = engine::EAGLView::createOverSurface(surface.get());
    const engine::gl::Api& gl = engine::gl::api();
    runAgainstBaseline(
        state,
        [&]() {
            gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            engine::CCEGLView::sharedOpenGLView()->swapBuffers();
            gl.glFinish();
        },
        [&]() {
            gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            gl.glFinish();
        });
    engine::CCEGLView::purgeSharedOpenGLView();
    delete view;
}
BENCHMARK(BM_ClearAndPresent)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
