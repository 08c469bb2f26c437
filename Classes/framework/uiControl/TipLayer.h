#pragma once
// The base of every pop-up: an optional black full-screen dim layer behind its content, and
// once in the scene one targeted touch delegate at touchprio::kPopup that claims and swallows
// every touch, so nothing under the pop-up reacts while it is open.
//
// Entering the scene always registers at kPopup, whatever setLayerPriority stored before; a
// host that wants another priority calls setLayerPriority after the pop-up is in a running
// parent.  getLayerPriority answers the stored value, not the one in force.
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCLayerColor.h"

class TipLayer : public engine::CCLayer {
public:
    // Autoreleased, initialised with `opacity`; null when init fails.
    static TipLayer* create(int opacity);

    ~TipLayer() override = default;

    virtual int getTipState() { return m_nTipState; }
    virtual void setTipState(int state) { m_nTipState = state; }
    // Moves the layer's touch registration to `priority` and stores the value.
    virtual void setLayerPriority(int priority);
    virtual int getLayerPriority() { return m_nLayerPriority; }

    // CCLayer's init, then a dim layer of alpha `opacity` sized to the window (none for 0).
    virtual bool init(int opacity);
    using engine::CCLayer::init;
    engine::CCLayerColor* getDimLayer() const { return m_pDimLayer; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    int m_nTipState = 0;
    engine::CCLayerColor* m_pDimLayer = nullptr;
    int m_nLayerPriority = 0;
};
