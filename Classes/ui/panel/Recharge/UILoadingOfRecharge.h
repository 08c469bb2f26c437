#pragma once
// The wait overlay of a top-up: a full-screen dim with one picture in the middle that takes
// every touch before anything else of the game (the loading priority, swallowing) for as long
// as it is in the scene.  It has no timer and no button: the flow that adds it removes it.
#include "engine/layers/CCLayer.h"

class UILoadingOfRecharge : public engine::CCLayer {
public:
    // The tag the overlay is added under, one at a time.
    static constexpr int kTag = 1001;
    static constexpr const char* kPicture = "image/ui/recharge/bg_suibian_001.jpg";

    static UILoadingOfRecharge* create();

    // Touch on; the dim (black at 125, the screen's size, z -1) and the picture at
    // (320, half the screen height).
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Every touch is claimed; moves and ends do nothing.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    // One targeted, swallowing registration at the loading priority.
    void registerWithTouchDispatcher() override;
};
