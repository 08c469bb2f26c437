#pragma once
// What both screen fixtures set up on a running director: the sample tables loaded through
// the real loaders, a fresh player seeded as controllerprobe::ModelSeed::standard() makes it,
// the run flags at their start and the tutorial off, a game connection whose thread never
// starts (so what the game manager sends reaches the send observer only, as after a login),
// the recorders of commands and boxes, the game clock fixed, the common sheet loaded, the
// client's services wired as the launch wires them (hubtest::wireClient) and the real hub on
// the scene with its pop-up host, showing its first panel.
//
// The fixtures (ScreenFixture.h, ScreenGLFixture.h) own one through ScreenWorldFixture below;
// screen tests use the fixtures.
#include <memory>

#include "Classes/framework/utils/ConfigHelper.h"
#include "tests/support/model/ScopedGameClock.h"
#include "tests/support/screens/Recorders.h"
#include "tests/support/screens/ScreenHelpers.h"
#include "tools/controller-replay/ModelSeed.h"

namespace engine {
class CCScene;
}  // namespace engine
namespace nettest {
class NetEnvironment;
}  // namespace nettest
class HelpPage;

namespace screenstest {

// The wait indicator a command puts up (over every touch, until the command's reply or its
// time-out) taken down, as the reply would; the connection's own goes when the world is set up,
// as after the login reply.  A test that taps again after a command without a reply script
// calls it.
void hideWaitIndicator();

// The game clock of every screen case at its start (tests move it through clock()).
constexpr int64_t kScreenClockStart = 1700000000;

class ScreenWorld {
public:
    ScreenWorld();
    ~ScreenWorld();
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    // Called once the shared state was put back (gametest::resetSharedState) and `scene` runs.
    void setUp(engine::CCScene* scene);
    // Takes down what setUp made; the director is still running.  A second call does nothing.
    void tearDown();

    HelpPage* hub() const { return hub_; }
    Commands& commands() { return *commands_; }
    Boxes& boxes() { return *boxes_; }
    modeltest::ScopedGameClock& clock() { return *clock_; }

private:
    ConfigHelper reader_;
    std::unique_ptr<nettest::NetEnvironment> net_;
    std::unique_ptr<Commands> commands_;
    std::unique_ptr<Boxes> boxes_;
    std::unique_ptr<modeltest::ScopedGameClock> clock_;
    HelpPage* hub_ = nullptr;
    bool up_ = false;
};

// What both fixtures offer on top of their stage (`Stage`: the controller fixture or the GL
// toolkit stage): the world's hub, recorders, clock and player, and a drag with a frame after
// each move.
template <class Stage>
class ScreenWorldFixture : public Stage {
protected:
    HelpPage* hub() { return world_.hub(); }
    Commands& commands() { return world_.commands(); }
    // In the GL-free fixture this hides the controller fixture's plain recorder: the screen
    // tests' one takes its place.
    Boxes& boxes() { return world_.boxes(); }
    modeltest::ScopedGameClock& clock() { return world_.clock(); }
    // More of the player, on the one the fixture seeded.
    static controllerprobe::ModelSeed seed() { return controllerprobe::ModelSeed(); }
    void dragList(CCTableViewLayer* host, float dy, int steps) {
        screenstest::dragList(host, dy, steps, [this] { oneFrame(); });
    }

    // One frame of 1/30 s.
    virtual void oneFrame() = 0;
    ScreenWorld& world() { return world_; }

private:
    ScreenWorld world_;
};

}  // namespace screenstest
