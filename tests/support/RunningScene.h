#pragma once
// A director without a GL context for tests: a manual clock, the counting GL recorder (it
// stands in for GL, so nothing needs a context) and a test application.  finish(), which the
// destructor also runs, ends the director with one pass, so every test leaves through the
// real purge.
//
// RunningScene adds what code that puts things on "the running scene" needs: an empty scene
// that has already run for one frame.  step() then advances the clock and runs one more
// frame (scheduler, actions, drawing, the end-of-frame pool drain):
//
//   enginetest::RunningScene running;
//   UILoading::getInstance()->showLoading(true, false);
//   running.step(4.0);
#include <functional>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/GLRecorder.h"

namespace enginetest {

// The application object of director tests: launching answers `launch` (or `onLaunch`), and
// the background and foreground calls are counted.
class TestApp : public engine::CCApplication {
public:
    bool launch = true;
    std::function<bool()> onLaunch;
    int background = 0;
    int foreground = 0;
    bool applicationDidFinishLaunching() override { return onLaunch ? onLaunch() : launch; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

class HeadlessDirector {
public:
    HeadlessDirector() = default;
    virtual ~HeadlessDirector();
    HeadlessDirector(const HeadlessDirector&) = delete;
    HeadlessDirector& operator=(const HeadlessDirector&) = delete;

    engine::CCDirector* director() { return engine::CCDirector::sharedDirector(); }
    engine::ManualClock& clock() { return clock_; }
    // end + one main-loop pass (the real purge), then the views.  A second call does nothing.
    void finish();

protected:
    engine::ManualClock clock_;
    engine::ScopedFrameClock scopedClock_{&clock_};
    engine::gl::ScopedRecorder gl_{engine::gl::ScopedRecorder::Mode::Count};
    TestApp app_;
};

class RunningScene : public HeadlessDirector {
public:
    // Runs a new empty scene for one frame.
    RunningScene();

    engine::CCScene* scene() { return director()->getRunningScene(); }
    // Advances the clock by `seconds` and runs one frame.
    void step(double seconds);
    // Steps `seconds` in frames of at most `frame` seconds.
    void run(double seconds, double frame = 0.1);
};

}  // namespace enginetest
