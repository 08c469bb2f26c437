// The screen-cost run's counts, whole.  It runs every case of the screen list in one process as
// screen_bench runs them whole (every case in the whole-frame timing, then every case in the
// calls-only timing; each case's frame captured once, then the screen beside its replay, warmed
// up and taking turns, untimed here), and passes when every case's screen frames each draw what
// its captured frame draws.  That a case's capture counts the same whatever ran before it is the
// capture tests' check (the list forwards and backwards); with --case NAME this program runs
// that case alone and prints its lines, to compare by hand with a line of the whole run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/GLSurface.h"
#include "engine/platform/ScissorClip.h"
#include "engine/support/ScopedLogSink.h"
#include "tools/screen-cases/ScreenCases.h"
#include "tools/screen-cases/ScreenCost.h"

namespace {

// As the benchmark: the warm-up, then enough turns that a held case is built again once.
constexpr int kWarmUpFrames = 5;
constexpr int kTurns = 2;

const char* timingName(screens::Timing timing) {
    return timing == screens::Timing::Frame ? "frame" : "submit";
}

// One line per case and timing: what its captured frame asks of GL and what the screen's
// frames drew.
std::string countLine(screens::Timing timing, const screens::ScreenCase& screen, const screens::CaseCapture& capture,
                      const screens::CostRun* run) {
    std::ostringstream line;
    line << timingName(timing) << ' ' << screen.name;
    if (!capture.error.empty()) {
        line << " error: " << capture.error;
        return line.str();
    }
    const glreplay::FrameCounts& n = capture.counts;
    line << " calls=" << n.calls << " draws=" << n.draws << " runs=" << n.runs << " programs=" << n.programSwitches
         << " textures=" << n.textureSwitches << " blends=" << n.blendSwitches << " vertices=" << n.vertices;
    if (run != nullptr) {
        if (!run->error().empty()) {
            line << " error: " << run->error();
        } else {
            line << " frames=" << run->fewestDraws() << ".." << run->mostDraws();
        }
    }
    return line.str();
}

// The cases named (all when `only` is empty) in both timings, in the benchmark's order.
std::vector<std::string> countCases(engine::platform::GLSurface& surface, const std::string& only) {
    const std::vector<screens::ScreenCase>& cases = screens::screenCases();
    std::vector<std::optional<screens::CaseCapture>> captures(cases.size());
    std::vector<std::string> lines;
    for (screens::Timing timing : {screens::Timing::Frame, screens::Timing::Submit}) {
        for (size_t i = 0; i < cases.size(); ++i) {
            if (!only.empty() && only != cases[i].name) continue;
            if (!captures[i]) captures[i] = screens::captureScreen(surface, cases[i]);
            const screens::CaseCapture& capture = *captures[i];
            if (!capture.error.empty()) {
                lines.push_back(countLine(timing, cases[i], capture, nullptr));
                continue;
            }
            screens::CostRun run(surface, cases[i], capture, timing);
            if (run.error().empty()) {
                run.warmUp(kWarmUpFrames);
                for (int t = 0; t < kTurns; ++t) {
                    run.screenFrame();
                    run.beforeReplay();
                    run.replayFrame();
                    run.afterReplay();
                }
            }
            lines.push_back(countLine(timing, cases[i], capture, &run));
        }
    }
    return lines;
}

// The value of a line's `name=value` word; empty when it has none.
std::string field(const std::string& line, const std::string& name) {
    const std::string key = " " + name + "=";
    const size_t at = line.find(key);
    if (at == std::string::npos) return std::string();
    const size_t start = at + key.size();
    return line.substr(start, line.find(' ', start) - start);
}

}  // namespace

int main(int argc, char** argv) {
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--case NAME]\n", argv[0]);
            return 2;
        }
    }
    std::string reason;
    std::unique_ptr<engine::platform::GLSurface> surface =
        engine::platform::createOffscreenSurface(screens::kWidth, screens::kHeight, &reason);
    if (!surface) {
        std::fprintf(stderr, "no surfaceless context: %s\n", reason.c_str());
        return 1;
    }
    // Nothing here reads a pixel: every frame, the captures' and the replays' too, runs under an
    // empty scissor box (a clip inside cuts its box to it), so the software renderer skips the
    // fragment work and the draws counted are the same.
    engine::rasteriseDrawing(false);
    std::vector<std::string> whole;
    {
        engine::ScopedLogSink quiet;
        whole = countCases(*surface, only);
    }
    if (!only.empty()) {
        if (whole.empty()) {
            std::fprintf(stderr, "no case named %s\n", only.c_str());
            return 1;
        }
        for (const std::string& line : whole) std::printf("%s\n", line.c_str());
        return 0;
    }

    std::vector<std::string> failures;
    for (const std::string& line : whole) {
        std::printf("%s\n", line.c_str());
        if (line.find(" error: ") != std::string::npos) {
            failures.push_back("whole run: " + line);
            continue;
        }
        // The screen's frames each drew what the capture counts.
        const std::string draws = field(line, "draws");
        if (draws.empty() || field(line, "frames") != draws + ".." + draws) {
            failures.push_back("whole run, frames drawn other than captured: " + line);
        }
    }
    for (const std::string& failure : failures) std::printf("FAILED %s\n", failure.c_str());
    if (!failures.empty()) return 1;
    std::printf("%zu lines: every case's frames in the whole run draw what its capture draws\n", whole.size());
    return 0;
}
