#pragma once
// Replays a battle on the battle screen without a window: the bundle's tables and language
// file, a seeded random source, a silent audio port, a view-less director on a manual clock
// under the counting GL recorder, and the trace of the battle's notifications, one line each:
// "FFFF NAME fields" (the frame, the name, the fields that identify the step), and at the end
// "end frame=F rounds=R finished=0|1".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/RefPtr.h"

namespace engine::platform {
class GLSurface;
}

namespace battlereplay {

// The tutorial's battle: the player 2^32 + 5 (template 10901) and companion 1000 (template
// 10200) against two monsters 1 and 2 (template 11270) under leader -1, named "e".
DT_BattleResult* tutorialRecord();
// 3 against 3 over two rounds (leader 100 with 1001-1003 against leader -1 with 1-3): every
// action kind, buffs before the rounds and around a turn, an unyielding revive of 1003 and a
// magic attack on two targets.
Q7::Protocol::BattleResult showcaseBattle();
DT_BattleResult* showcaseRecord();
// R rounds, N fighters a side; in each round every attacker hits the defender of its index for
// 1, and the defender strikes back for 1.
DT_BattleResult* syntheticRecord(int rounds, int perSide);

// Writes the fuzz seeds into `folder`: the tutorial body and one body per fault the replay
// mends (a stageless kind, an unknown fighter, an amount beyond an int, a depth and a round
// count over the limits).  False when a file cannot be written.
bool writeSeeds(const std::string& folder);

// The design size a drawn replay is laid out and drawn at.
constexpr int kDrawWidth = 640;
constexpr int kDrawHeight = 960;

class Harness {
public:
    // Loads the tables and language file of the current bundle (unless a caller has loaded them
    // once already); `seed` seeds the random source.  With a `surface` (kept by the caller,
    // alive until the harness is gone) every frame is drawn into it at the design size 640 x
    // 960; without one nothing is drawn (the counting recorder takes the GL calls).
    // With `touchable` and no surface, a 640 x 960 view without a surface of its own takes
    // the touches of a script (nothing is drawn; without a view a touch reaches nothing).
    explicit Harness(uint32_t seed, bool loadTables = true, engine::platform::GLSurface* surface = nullptr,
                     bool touchable = false);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Adds a battle screen for the record under the running scene, as the root layer does.
    FightLayer* show(DT_BattleResult* record);
    // One frame of `seconds`.  `beforeFrame`, when set, is called with the frame's number
    // before it runs (the input of that frame).
    void step(double seconds);
    void setBeforeFrame(std::function<void(int frame)> beforeFrame) { m_beforeFrame = std::move(beforeFrame); }
    // Steps frames until the result tip shows or `maxFrames` passed; true when it showed.
    bool runUntilFinished(int maxFrames, double seconds);
    // The trace so far, ending with the "end" line once runUntilFinished has returned.
    const std::vector<std::string>& trace() const { return m_trace; }
    // When a settlement screen has taken the battle's place (a tap on the result tip), adds
    // "settlement rows=R stars=S win=W" (its filled rows, lit stars and outcome) to the
    // trace; true when it did.
    bool addSettlementLine();
    int frame() const { return m_frame; }

private:
    class State;
    std::unique_ptr<State> m_state;
    std::vector<std::string> m_trace;
    int m_frame = 0;
    int m_rounds = 0;
    engine::RefPtr<FightLayer> m_layer;  // held: the settlement removes it from the scene
    std::function<void(int frame)> m_beforeFrame;
};

}  // namespace battlereplay
