#pragma once
// The slash game's blade: a layer that takes every touch (one by one, priority -951,
// swallowing), keeps the finger's trail in its parent's coordinates and draws it fading, and
// tells its game (the parent's parent) when the blade first enters the target's hit rectangle
// and on every third move inside it after that.
//
// The trail keeps at most kMaxTrail points and drops the kDropPerFrame oldest every frame, so
// it fades within a few frames of the finger's lift.  It is drawn thickest and most opaque in
// its middle, white and blue on alternate frames, as one batch of points per frame (one draw
// call, each dot with its own colour and size).
#include <deque>
#include <vector>

#include "engine/layers/CCLayer.h"

class DrawLines : public engine::CCLayer {
public:
    static constexpr size_t kMaxTrail = 300;
    static constexpr size_t kDropPerFrame = 10;
    static constexpr int kTouchPriority = -951;

    // Only answers true: the game creates the blade with new, then calls init and setHitRect.
    bool init() override { return true; }
    void draw() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;

    void setHitRect(const engine::CCRect& rect) { m_hitRect = rect; }
    const engine::CCRect& getHitRect() const { return m_hitRect; }
    const std::deque<engine::CCPoint>& getTrail() const { return m_trail; }
    bool hasEntered() const { return m_bEntered; }
    int getMoveCount() const { return m_nMoveCount; }

    // One dot of the trail as the frame draws it.
    struct Dot {
        engine::CCPoint point;
        float size;  // points
        uint8_t r, g, b, a;
    };
    // The frame's bookkeeping without drawing (what draw does before it draws): the oldest
    // points dropped, the colour turned; then the dots of what remains.
    void advanceTrail(std::vector<Dot>* dots);

private:
    engine::CCPoint toParent(engine::CCTouch* touch);

    bool m_bEntered = false;
    std::deque<engine::CCPoint> m_trail;
    int m_nBlink = 0;
    engine::CCRect m_hitRect;
    int m_nMoveCount = 0;
    std::vector<Dot> m_dots;
};
