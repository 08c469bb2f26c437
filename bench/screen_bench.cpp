// screen_bench: what each screen's frame costs against the GL work of that frame alone.  Per
// screen of tools/screen-cases (one line each there), the case is the screen's full frame
// (scheduler step, actions, visit, draw, present) and the baseline the raw replay of the same
// frame, captured once (tools/gl-replay).  Both end with glFinish, so the rasteriser's work is
// inside each side's time.  The counters say what the frame asks of GL: draw calls, the runs
// of equal program, texture and blending that batching could merge them into, program,
// texture and blend switches, and vertices.  Off-screen at 640 × 960, frames after the first.
// Every frame the screen's side draws must draw as many draws as its capture (the case is
// reported as an error otherwise), so a whole run counts each case as it counts alone; the
// two sides' turns are tools/screen-cases/ScreenCost.h, which the capture tests' counting run
// shares.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/platform/GLSurface.h"
#include "tools/gl-replay/GLReplay.h"
#include "tools/screen-cases/ScreenCases.h"
#include "tools/screen-cases/ScreenCost.h"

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

// A screen's frame, captured once, when the screen is first timed (a filtered run builds
// only the screens it times).
const screens::CaseCapture& captureOf(size_t index) {
    static std::vector<std::optional<screens::CaseCapture>> all(screens::screenCases().size());
    std::optional<screens::CaseCapture>& slot = all[index];
    if (slot) return *slot;
    if (surface().surface == nullptr) {
        screens::CaseCapture none;
        none.error = "no surfaceless context: " + surface().reason;
        slot = none;
    } else {
        slot = screens::captureScreen(*surface().surface, screens::screenCases()[index]);
    }
    return *slot;
}

void runScreen(benchmark::State& state, size_t index, screens::Timing timing) {
    if (!g_pinnedFonts) {
        state.SkipWithError("FONTCONFIG_FILE could not be set");
        return;
    }
    const screens::CaseCapture& captured = captureOf(index);
    if (!captured.error.empty()) {
        state.SkipWithError(captured.error.c_str());
        return;
    }
    screens::CostRun run(*surface().surface, screens::screenCases()[index], captured, timing);
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    run.warmUp(kWarmUpFrames);
    runAgainstBaselineBetween(
        state, [&] { run.screenFrame(); }, [&] { run.beforeReplay(); }, [&] { run.replayFrame(); },
        [&] { run.afterReplay(); });
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    // Every frame timed is the frame counted: a screen that draws another frame here than
    // captured (something an earlier case of the process left behind, say) is not measured.
    const std::string draws = run.drawsAgainstCapture();
    if (!draws.empty()) {
        state.SkipWithError(draws.c_str());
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
                                     [i](benchmark::State& state) { runScreen(state, i, screens::Timing::Frame); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        benchmark::RegisterBenchmark((std::string("BM_ScreenSubmit/") + cases[i].name).c_str(),
                                     [i](benchmark::State& state) { runScreen(state, i, screens::Timing::Submit); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
