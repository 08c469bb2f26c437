#pragma once
// Frames on the process's GL surface under a manual clock: the director, the engine view and
// the platform view over the test surface, a design resolution, one doCaller per step, and
// the frame read back before its present.
//
//   FrameHarness harness;
//   harness.begin(768, 1024, 640, 960);          // frame size, design size (show all)
//   CCDirector::sharedDirector()->runWithScene(scene);
//   harness.step(1.0 / 30);                      // one frame, 1/30 s later
//   expectPixelNear(harness.frame(), x, y, colour);
//
// Use it inside a GLTest (the context must exist).  end (or the destructor) ends the
// director with one pass, so every test leaves through the real purge.
#include <memory>

#include "engine/base/FrameClock.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "tests/support/GLTestSupport.h"

namespace enginetest {

class FrameHarness {
public:
    FrameHarness();
    ~FrameHarness();
    FrameHarness(const FrameHarness&) = delete;
    FrameHarness& operator=(const FrameHarness&) = delete;

    // Resizes the surface to the frame, attaches the views to the director and, when both
    // design sides are positive, sets the design resolution.  The animation runs from the
    // clock's current time.  False when the surface cannot take the size.
    bool begin(int frameWidth, int frameHeight, float designWidth = 0, float designHeight = 0,
               engine::ResolutionPolicy policy = engine::kResolutionShowAll);
    // Advances the clock by `dt` seconds and runs one frame (one doCaller).
    void step(double dt);
    // The last presented frame, read just before its present (RGBA, rows top first).
    const Image& frame() const { return frame_; }
    // Whether frames are read back (on by default).  Off, frame() keeps the last frame read:
    // a long run that looks at a few frames only skips the cost of the others.
    void setReadBack(bool on) { readBack_ = on; }
    // Whether frames that are not read back still rasterise (on by default).  Off, such a frame
    // runs as ever (the scheduler, every node's visit and draw, every GL call) under an empty
    // scissor box, so the driver's fragment work, most of a software frame, is skipped.  Only
    // for scenes whose picture is redrawn whole each frame (no render texture kept across
    // frames): a frame read back is always drawn in full.
    void setRasteriseUnread(bool on) { rasteriseUnread_ = on; }
    engine::ManualClock& clock() { return clock_; }
    // end + one main-loop pass, then the views go.  Nothing when not begun.
    void end();

private:
    class Application;
    engine::ManualClock clock_;
    engine::ScopedFrameClock scopedClock_{&clock_};
    std::unique_ptr<Application> application_;
    Image frame_;
    bool begun_ = false;
    bool readBack_ = true;
    bool rasteriseUnread_ = true;
};

}  // namespace enginetest
