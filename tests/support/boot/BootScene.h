#pragma once
// The boot scene: a placeholder screen that shows the frame loop working before any shader
// exists.  Every shape is a FillNode, which paints its world-space box with a scissored
// clear.  A background covers the design area; one square moves back and forth and one
// changes its tint, both by actions that repeat for ever; one blinks every half second; a
// touch delegate logs where each touch begins.
#include "engine/base/CCNode.h"
#include "engine/base/CCScene.h"
#include "engine/touch/CCTouchDelegateProtocol.h"

namespace boot {

// Where things are, for tests that check the frames.
struct Layout {
    static constexpr float kSquareSize = 80.0f;
    // The moving square starts here (its lower left corner, design points) and travels
    // kTravel to the right in kLegSeconds, then back, for ever.
    static constexpr float kMoverStartX = 120.0f;
    static constexpr float kMoverY = 600.0f;
    static constexpr float kTravel = 400.0f;
    static constexpr float kLegSeconds = 2.0f;
    // The tinted square goes from white to red in kTintSeconds, then back, for ever.
    static constexpr float kTintSeconds = 2.0f;
    static constexpr float kBlinkSeconds = 0.5f;
};

// Paints its box (content size from its origin, in world space) with its colour and
// opacity.  Axis-aligned transforms only: the box is the transformed corners' bounds.
class FillNode : public engine::CCNodeRGBA {
public:
    static FillNode* create(const engine::ccColor3B& color, const engine::CCSize& size);
    void draw() override;
};

// Logs "boot: touch began at (x, y)" with each touch's GL location.
class TouchLogger : public engine::CCNode, public engine::CCTargetedTouchDelegate {
public:
    static TouchLogger* create();
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    unsigned int beganCount() const { return began_; }

private:
    unsigned int began_ = 0;
};

class BootScene : public engine::CCScene {
public:
    // Tags of the children.
    enum { kTagBackground = 1, kTagMover = 2, kTagTinted = 3, kTagBlinker = 4, kTagTouches = 5 };

    static engine::CCScene* scene();
    static BootScene* create();
    bool init() override;
    void onEnter() override;

    // The moving square's motion: a CCRepeatForever of a CCSequence of two CCMoveBy, out by
    // kTravel to the right and back, each leg kLegSeconds.  Autoreleased.
    static engine::CCAction* moverAction();
    // The tinted square's: a CCRepeatForever of CCTintTo red, then CCTintTo white.
    static engine::CCAction* tintAction();

    // Where the moving square's lower left corner is after `seconds` of its motion (the
    // closed form of moverAction, in double precision).
    static engine::CCPoint moverPositionAt(double seconds);
    // Where moverAction puts the square after it has been stepped once per frame with these
    // frame times, computed by the action itself on a detached node: the exact value a
    // frame shows.  The first step counts no time, as for every interval action.
    static engine::CCPoint moverPositionAfterSteps(int steps, float dt);

    void toggleBlinker(float dt);
};

}  // namespace boot

using boot::BootScene;
