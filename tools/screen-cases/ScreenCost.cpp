/*
 * Captures a screen's measured frame, then lets a live stage and a raw replay of that frame take
 * turns so that their costs can be compared. The capture ends with its own stage, and CostRun
 * builds the case again on a second one. Both sides share one GL context, so each turn saves the
 * context state before the replay and puts it back afterwards. Failures are kept as text, and the
 * text must be empty before a turn is run.
 */
#include "tools/screen-cases/ScreenCost.h"

#include "engine/base/CCDirector.h"
#include "engine/platform/GL.h"

namespace screens {

CaseCapture captureScreen(engine::platform::GLSurface& surface, const ScreenCase& screen) {
    CaseCapture captured;
    // Locals are destroyed in reverse order, so the capture outlives the stage on each return
    // path.
    engine::gl::ScopedCapture capture;
    ScreenStage stage(surface);
    if (!stage.ok()) {
        captured.error = "the surface could not take the screen's size";
        return captured;
    }
    if (!screen.build(stage)) {
        captured.error = std::string("the screen \"") + screen.name + "\" could not be built";
        return captured;
    }
    // The build stops one frame short of the measured one. A scene file advanced 10 frames has
    // drawn 11, the first inside show(), so this step captures the twelfth.
    capture.beginFrame();
    stage.step();
    auto frame = std::make_shared<engine::gl::CapturedFrame>(capture.endFrame());
    captured.error = frame->error;
    captured.counts = glreplay::countFrame(*frame);
    captured.frame = frame;
    return captured;
}

__attribute__((noinline)) void timedScreenFrame(ScreenStage& stage) {
    stage.step();
}

__attribute__((noinline)) void timedReplayFrame(glreplay::Replay& replay) {
    replay.run();
}

// Keeps references to the case and its capture, so both must outlive the run. An early return
// leaves the stage or the replay null.
CostRun::CostRun(engine::platform::GLSurface& surface, const ScreenCase& screen, const CaseCapture& capture,
                 Timing timing)
    : screen_(screen), capture_(capture), frame_(timing == Timing::Frame) {
    if (!capture.error.empty() || !capture.frame) {
        error_ = capture.error.empty() ? "no captured frame" : capture.error;
        return;
    }
    stage_ = std::make_unique<ScreenStage>(surface);
    if (!stage_->ok() || !screen.build(*stage_)) {
        error_ = std::string("the screen \"") + screen.name + "\" could not be built";
        return;
    }
    replay_ = std::make_unique<glreplay::Replay>(capture.frame);
    // The engine's state cache must find GL as its frames left it.
    glreplay::ScopedContextState keep;
    std::string error;
    if (!replay_->setUp(&error)) error_ = error.empty() ? "the replay could not be set up" : error;
}

CostRun::~CostRun() {
    keep_.reset();
    replay_.reset();
    stage_.reset();
}

// Widens the range by one frame's draws. The starting values, UINT32_MAX and 0, make a first frame
// of 42 draws set both ends to 42.
void CostRun::countDraws(uint32_t before) {
    const uint32_t drawn = engine::drawCallCount() - before;
    if (drawn < fewestDraws_) fewestDraws_ = drawn;
    if (drawn > mostDraws_) mostDraws_ = drawn;
}

void CostRun::screenFrame() {
    const uint32_t before = engine::drawCallCount();
    timedScreenFrame(*stage_);
    if (frame_) engine::gl::baseTable().glFinish();
    countDraws(before);
}

void CostRun::beforeReplay() {
    // Drains the screen frame's work before the replay; with Timing::Frame, screenFrame has
    // already done so.
    if (!frame_) engine::gl::baseTable().glFinish();
    keep_.emplace();
    replay_->restore();
}

void CostRun::replayFrame() {
    timedReplayFrame(*replay_);
    if (frame_) engine::gl::baseTable().glFinish();
}

void CostRun::afterReplay() {
    const engine::gl::Api& gl = engine::gl::baseTable();
    if (!frame_) gl.glFinish();
    keep_.reset();
    // With 6 held frames the sixth turn builds the screen again and the count restarts at 0. After
    // an error no further build is tried.
    if (screen_.heldFrames > 0 && ++shown_ >= screen_.heldFrames) {
        shown_ = 0;
        if (error_.empty() && !screen_.build(*stage_)) {
            error_ = std::string("the screen \"") + screen_.name + "\" could not be built again";
        }
        // Finishes the build's own drawing here, so it does not run into the next timed frame.
        gl.glFinish();
    }
}

// These turns use up held frames too: 4 warm-up turns of 6 held frames leave 2 before the next
// build.
void CostRun::warmUp(int frames) {
    const engine::gl::Api& gl = engine::gl::baseTable();
    for (int i = 0; i < frames; ++i) {
        const uint32_t before = engine::drawCallCount();
        stage_->step();
        gl.glFinish();
        countDraws(before);
        beforeReplay();
        replay_->run();
        gl.glFinish();
        afterReplay();
    }
}

std::string CostRun::drawsAgainstCapture() const {
    // Both starting values still in place mean no frame has been counted, so there is nothing to
    // compare.
    if (mostDraws_ == 0 && fewestDraws_ == UINT32_MAX) return std::string();
    const size_t captured = capture_.counts.draws;
    if (fewestDraws_ == captured && mostDraws_ == captured) return std::string();
    std::string drawn = std::to_string(fewestDraws_);
    if (mostDraws_ != fewestDraws_) drawn += " to " + std::to_string(mostDraws_);
    return std::string("the screen's frames drew ") + drawn + " draws, its captured frame " + std::to_string(captured);
}

}  // namespace screens
