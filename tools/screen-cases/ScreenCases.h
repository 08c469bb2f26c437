#pragma once
// The screens whose frame cost is measured (bench/screen_bench.cpp) and whose captured frames
// are replayed in tests: each is a name and a function that builds the screen on a stage and
// advances it to the frame to measure.  A new screen adds one line to the list in
// ScreenCases.cpp.
#include <string>
#include <vector>

#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/math/CCGeometry.h"
#include "engine/platform/GLSurface.h"
#include "tools/scene-demo/Demos.h"

namespace screens {

// The client's frame: 640 × 960 pixels, the design size.
constexpr int kWidth = 640;
constexpr int kHeight = 960;

// The director over a surface, as the client sets it up: the surface resized to 640 × 960, a
// show-all design resolution of the same size, frames 1/30 s apart on a manual clock, the
// build's bundle (bin/resources) with its demo folder first in the search paths, the engine's
// random draws from a fixed seed, and the client's process-wide state of a new process
// (scenedemo::resetClientState), so a screen draws the same frame whatever was built before it.
// One stage at a time; it ends the director (and its purge) when it goes.
class ScreenStage {
public:
    explicit ScreenStage(engine::platform::GLSurface& surface);
    ~ScreenStage();
    ScreenStage(const ScreenStage&) = delete;
    ScreenStage& operator=(const ScreenStage&) = delete;

    // False when the surface could not take the size.
    bool ok() const { return ok_; }
    engine::CCSize design() const;
    // Runs `scene` (null: false) and draws its first frame.  On a stage that shows a scene
    // already, the new one takes the place of everything the running scene holds.
    bool show(engine::CCScene* scene);
    // One frame: the clock moves on 1/30 s, then the director's main loop (scheduler,
    // actions, visit, draw, present).
    void step();
    void steps(int frames);
    // `frames` frames of 1/30 s without their drawing (scheduler, actions, the end-of-frame
    // pool): the screen moves on as through steps(frames), at a fraction of the cost.  The
    // clock stays put, so the next drawn frame's delta is again one frame.
    void skip(int frames);
    // A tap at a design point (origin bottom left) through the view's touch entry, as the
    // window delivers one; the frame after it sees it.
    void tap(const engine::CCPoint& design);

private:
    class Application;
    engine::ManualClock clock_;
    engine::ScopedFrameClock scopedClock_{&clock_};
    Application* application_ = nullptr;
    bool ok_ = false;
};

struct ScreenCase {
    const char* name;
    // Builds the screen on the stage and advances it to the frame measured; false when the
    // screen cannot be built (its files are missing, say).
    bool (*build)(ScreenStage& stage);
    // How many frames, the measured one first, show what the case names (a line being typed, a
    // hurt number over a battle that moves on): a timing builds the screen again, untimed, on
    // the same stage after that many frames.  0: the screen holds (still, or looping).
    int heldFrames = 0;
};

// Every screen, in the order of the list.
const std::vector<ScreenCase>& screenCases();

// Builders for the list.
// The scene-demo demo `name`, advanced `frames` frames past its first; a screens-* demo on its
// page `page` (null: its first).
bool showDemo(ScreenStage& stage, const char* name, int frames, const char* page = nullptr);
// The same with the demo's options (seed, step, ...) given; the design size is the stage's.
bool showDemo(ScreenStage& stage, const char* name, scenedemo::DemoContext context, int frames);
// A compiled scene file of the bundle read as the game reads it at start-up (the common
// sheet loaded first, its game class `cls` read with the layer loader), placed at `at`,
// advanced `frames` frames past its first.
bool showSceneFile(ScreenStage& stage, const char* file, const char* cls, engine::CCPoint at, int frames);

// The game's own screens (GameScreens.cpp), each built as the client builds it over the game
// bundle with the registrations of wireGameServices():
// character creation, the female hero chosen and her picture's fade over;
bool showCreation(ScreenStage& stage);
// the opening story's first part, at the first frame of its dialogue's typing;
bool showStory(ScreenStage& stage);
// the tutorial battle of the battle demo (fixed step, seed 7) at the first frame with both
// sides, a hurt number and a skill's effect, or (`settled`) its settlement once shown;
bool showBattle(ScreenStage& stage, bool settled);
// the tutorial overlay at step 6 (the guide demo);
bool showGuideStep(ScreenStage& stage);
// the new-function pop-up (the temple's) the hub opens over the main screen of the home demo.
bool showNewFunction(ScreenStage& stage);

}  // namespace screens
