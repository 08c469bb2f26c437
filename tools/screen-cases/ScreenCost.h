#pragma once
// One screen case as the screen-cost run measures it (bench/screen_bench.cpp): its frame
// captured once on a stage of its own, then a second stage showing the same screen beside the
// raw replay of that frame, the two sides taking turns.  The benchmark times the sides; the
// counting run of the tests (tests/gl/capture) runs them untimed, in the same order, and
// compares what a whole run draws with what each case draws in a process of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/GLCapture.h"
#include "engine/platform/GLSurface.h"
#include "tools/gl-replay/GLReplay.h"
#include "tools/screen-cases/ScreenCases.h"

namespace screens {

// A case's measured frame and what it asks of GL.
struct CaseCapture {
    std::shared_ptr<const engine::gl::CapturedFrame> frame;
    glreplay::FrameCounts counts;
    // Empty when the frame was captured whole.
    std::string error;
};

// Builds the case on a stage of its own and captures its measured frame.  The capture follows
// objects from their making, so it begins before the stage; it ends with the stage.
CaseCapture captureScreen(engine::platform::GLSurface& surface, const ScreenCase& screen);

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
void timedScreenFrame(ScreenStage& stage);
void timedReplayFrame(glreplay::Replay& replay);

// The screen on a new stage and the replay of its captured frame, ready to take turns:
// screenFrame, beforeReplay, replayFrame, afterReplay, and again.  Only screenFrame and
// replayFrame are a side's time; the work between them keeps the engine's GL state cache true
// (the context state is read before the replay and set again after it), puts the replay back
// at its start, and builds a screen that moves on from what its case names again once its held
// frames are over, so every frame of the screen's side is one of those.
class CostRun {
public:
    CostRun(engine::platform::GLSurface& surface, const ScreenCase& screen, const CaseCapture& capture, Timing timing);
    ~CostRun();
    CostRun(const CostRun&) = delete;
    CostRun& operator=(const CostRun&) = delete;

    // Empty when both sides are ready, and after the turns while the screen could be built
    // again each time its held frames were over.
    const std::string& error() const { return error_; }

    // Both sides `frames` times, untimed: the rasteriser compiles its code per program and
    // state on first use.
    void warmUp(int frames);

    void screenFrame();
    void beforeReplay();
    void replayFrame();
    void afterReplay();

    // The engine's draw calls of each frame of the screen's side so far (warm-up included):
    // the fewest and the most of one frame.  Both equal the capture's draws when every frame
    // measured is the one captured.
    uint32_t fewestDraws() const { return fewestDraws_; }
    uint32_t mostDraws() const { return mostDraws_; }
    // A message naming the frames' draws and the capture's when they differ; empty when every
    // frame of the screen's side drew as many as the captured frame.
    std::string drawsAgainstCapture() const;

private:
    void countDraws(uint32_t before);

    const ScreenCase& screen_;
    const CaseCapture& capture_;
    const bool frame_;
    std::unique_ptr<ScreenStage> stage_;
    std::unique_ptr<glreplay::Replay> replay_;
    std::optional<glreplay::ScopedContextState> keep_;
    std::string error_;
    int shown_ = 0;
    uint32_t fewestDraws_ = UINT32_MAX;
    uint32_t mostDraws_ = 0;
};

}  // namespace screens
