// screen_bench: what each screen's frame costs against the GL work of that frame alone.  Per
// screen of tools/screen-cases (one line each there), the case is the screen's full frame
// (scheduler step, actions, visit, draw, present) and the baseline the raw replay of the same
// frame, captured once (tools/gl-replay).  Both end with glFinish, so the rasteriser's work is
// inside each side's time.  The counters say what the frame asks of GL: draw calls, the runs
// of equal program, texture and blending that batching could merge them into, program,
// texture and blend switches, and vertices.  Off-screen at 640 × 960, frames after the first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLCapture.h"
#include "engine/platform/GLSurface.h"
#include "tools/gl-replay/GLReplay.h"
#include "tools/screen-cases/ScreenCases.h"

namespace {

constexpr int kWarmUpFrames = 5;

// Labels render with the pinned fonts of the tests.
const bool g_pinnedFonts = setenv("FONTCONFIG_FILE", ENGINE_BENCH_FONTS_CONF, 1) == 0;

struct Surface {
    std::unique_ptr<engine::platform::GLSurface> surface;
    std::string reason;
};

Surface& surface() {
    static Surface s = [] {
        Surface made;
        made.surface = engine::platform::createOffscreenSurface(screens::kWidth, screens::kHeight, &made.reason);
        return made;
    }();
    return s;
}

struct Captured {
    std::shared_ptr<const engine::gl::CapturedFrame> frame;
    glreplay::FrameCounts counts;
    std::string error;
};

// A screen's frame, captured once, when the screen is first timed (a filtered run builds
// only the screens it times).  The capture follows objects from their making, so it begins
// before the screen's stage, and ends before the timing.
const Captured& captureOf(size_t index) {
    static std::vector<std::optional<Captured>> all(screens::screenCases().size());
    std::optional<Captured>& slot = all[index];
    if (slot) return *slot;
    Captured captured;
    engine::platform::GLSurface* s = surface().surface.get();
    const screens::ScreenCase& c = screens::screenCases()[index];
    if (s == nullptr) {
        captured.error = "no surfaceless context: " + surface().reason;
    } else {
        engine::gl::ScopedCapture capture;
        screens::ScreenStage stage(*s);
        if (!c.build(stage)) {
            captured.error = std::string("the screen \"") + c.name + "\" could not be built";
        } else {
            capture.beginFrame();
            stage.step();
            auto frame = std::make_shared<engine::gl::CapturedFrame>(capture.endFrame());
            captured.error = frame->error;
            captured.counts = glreplay::countFrame(*frame);
            captured.frame = frame;
        }
    }
    slot = captured;
    return *slot;
}

// What a timed side covers.
enum class Timing {
    // The whole frame: the calls, then glFinish, so the rasteriser's work is inside.
    Frame,
    // The calls only: the rasteriser's work of the frame before is finished untimed first, and
    // this frame's untimed after.
    Submit,
};

// The two timed sides, as functions of their own so a profiler can single them out
// (valgrind --tool=callgrind --toggle-collect='*timedScreenFrame*' ...).
__attribute__((noinline)) void timedScreenFrame(screens::ScreenStage& stage) {
    stage.step();
}
__attribute__((noinline)) void timedReplayFrame(glreplay::Replay& replay) {
    replay.run();
}

void runScreen(benchmark::State& state, size_t index, Timing timing) {
    if (!g_pinnedFonts) {
        state.SkipWithError("FONTCONFIG_FILE could not be set");
        return;
    }
    const Captured& captured = captureOf(index);
    if (!captured.error.empty()) {
        state.SkipWithError(captured.error.c_str());
        return;
    }
    const screens::ScreenCase& screen = screens::screenCases()[index];
    screens::ScreenStage stage(*surface().surface);
    if (!screen.build(stage)) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    glreplay::Replay replay(captured.frame);
    std::string error;
    {
        // The engine's state cache must find GL as its frames left it.
        glreplay::ScopedContextState keep;
        if (!replay.setUp(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const engine::gl::Api& gl = engine::gl::baseTable();
    const bool frame = timing == Timing::Frame;
    std::optional<glreplay::ScopedContextState> keep;
    auto screenFrame = [&] {
        timedScreenFrame(stage);
        if (frame) gl.glFinish();
    };
    auto beforeReplay = [&] {
        if (!frame) gl.glFinish();
        keep.emplace();
        replay.restore();
    };
    auto replayFrame = [&] {
        timedReplayFrame(replay);
        if (frame) gl.glFinish();
    };
    // A screen that moves on from what its case names is built again, untimed, once its held
    // frames are over, so every timed frame is one of those.
    int shown = 0;
    bool rebuilt = true;
    auto afterReplay = [&] {
        if (!frame) gl.glFinish();
        keep.reset();
        if (screen.heldFrames > 0 && ++shown >= screen.heldFrames) {
            shown = 0;
            rebuilt = rebuilt && screen.build(stage);
            gl.glFinish();
        }
    };
    // The rasteriser compiles its code per program and state on first use: both sides run a
    // few frames before the timing.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        stage.step();
        gl.glFinish();
        beforeReplay();
        replay.run();
        gl.glFinish();
        afterReplay();
    }
    runAgainstBaselineBetween(state, screenFrame, beforeReplay, replayFrame, afterReplay);
    if (!rebuilt) {
        state.SkipWithError("the screen could not be built again");
        return;
    }
    const glreplay::FrameCounts& n = captured.counts;
    state.counters["draws"] = benchmark::Counter(static_cast<double>(n.draws));
    state.counters["runs"] = benchmark::Counter(static_cast<double>(n.runs));
    state.counters["programs"] = benchmark::Counter(static_cast<double>(n.programSwitches));
    state.counters["textures"] = benchmark::Counter(static_cast<double>(n.textureSwitches));
    state.counters["blends"] = benchmark::Counter(static_cast<double>(n.blendSwitches));
    state.counters["vertices"] = benchmark::Counter(static_cast<double>(n.vertices));
    state.counters["calls"] = benchmark::Counter(static_cast<double>(n.calls));
}

const bool g_registered = [] {
    const std::vector<screens::ScreenCase>& cases = screens::screenCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        benchmark::RegisterBenchmark((std::string("BM_Screen/") + cases[i].name).c_str(),
                                     [i](benchmark::State& state) { runScreen(state, i, Timing::Frame); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        benchmark::RegisterBenchmark((std::string("BM_ScreenSubmit/") + cases[i].name).c_str(),
                                     [i](benchmark::State& state) { runScreen(state, i, Timing::Submit); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
