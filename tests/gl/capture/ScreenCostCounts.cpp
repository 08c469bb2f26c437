// The screen-cost run's counts, whole and case by case.  Run without arguments, it runs every
// case of the screen list in one process as screen_bench runs them whole (every case in the
// whole-frame timing, then every case in the calls-only timing; each case's frame captured once,
// then the screen beside its replay, warmed up and taking turns, untimed here), and then each
// case again in a process of its own (this program with --case NAME).  It passes when every
// case draws in the whole run what it draws alone: the captured frame's calls, draws, runs,
// switches and vertices, and every frame of the screen's side as many draws as its capture.
// With --case NAME it runs that case only and prints its lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/GLSurface.h"
#include "engine/support/ScopedLogSink.h"
#include "tools/screen-cases/ScreenCases.h"
#include "tools/screen-cases/ScreenCost.h"

namespace {

// As the benchmark: the warm-up, then enough turns that a held case is built again once.
constexpr int kWarmUpFrames = 5;
constexpr int kTurns = 2;
// Cases counted alone at the same time.
constexpr size_t kAloneAtOnce = 3;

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

// A line's case: its first two words.
std::string keyOf(const std::string& line) {
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    return line.substr(0, second);
}

// The value of a line's `name=value` word; empty when it has none.
std::string field(const std::string& line, const std::string& name) {
    const std::string key = " " + name + "=";
    const size_t at = line.find(key);
    if (at == std::string::npos) return std::string();
    const size_t start = at + key.size();
    return line.substr(start, line.find(' ', start) - start);
}

struct Alone {
    std::string name;
    FILE* pipe = nullptr;
};

// Every case in a process of its own, kAloneAtOnce at a time: their lines by key, and a
// message for each process that did not end well.
std::map<std::string, std::string> countAlone(const std::string& self, std::vector<std::string>* failures) {
    std::map<std::string, std::string> lines;
    std::deque<Alone> running;
    auto finish = [&] {
        Alone alone = running.front();
        running.pop_front();
        std::string out;
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, alone.pipe)) > 0) out.append(buffer, got);
        const int status = pclose(alone.pipe);
        if (status != 0) failures->push_back(alone.name + " alone: the process ended with status " + std::to_string(status));
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty()) lines[keyOf(line)] = line;
        }
    };
    for (const screens::ScreenCase& c : screens::screenCases()) {
        if (running.size() == kAloneAtOnce) finish();
        const std::string command = "'" + self + "' --case " + c.name;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            failures->push_back(std::string(c.name) + " alone: could not be started");
            continue;
        }
        running.push_back({c.name, pipe});
    }
    while (!running.empty()) finish();
    return lines;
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

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> failures;
    const std::map<std::string, std::string> alone = countAlone(self, &failures);
    for (const std::string& line : whole) {
        std::printf("%s\n", line.c_str());
        if (line.find(" error: ") != std::string::npos) {
            failures.push_back("whole run: " + line);
            continue;
        }
        const std::string key = keyOf(line);
        // The screen's frames each drew what the capture counts.
        const std::string draws = field(line, "draws");
        if (draws.empty() || field(line, "frames") != draws + ".." + draws) {
            failures.push_back("whole run, frames drawn other than captured: " + line);
        }
        auto found = alone.find(key);
        if (found == alone.end()) {
            failures.push_back(key + ": no line alone");
        } else if (found->second != line) {
            failures.push_back(key + ":\n  whole run: " + line + "\n  alone:     " + found->second);
        }
    }
    for (const std::string& failure : failures) std::printf("FAILED %s\n", failure.c_str());
    if (!failures.empty()) return 1;
    std::printf("%zu lines: every case draws in the whole run what it draws alone\n", whole.size());
    return 0;
}
