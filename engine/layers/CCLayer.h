#pragma once
// Layers: window-sized nodes that take touches, accelerometer readings and the keypad's back
// and menu keys, and the RGBA layer whose colour and opacity can cascade to its children.
//
// A layer's registrations with the dispatchers exist only while it is running: switches
// flipped while it is not running only store the flag, and the next onEnter acts on it.
#include <cstdint>

#include "engine/base/CCNode.h"
#include "engine/keypad/CCKeypadDelegate.h"
#include "engine/platform/CCAccelerometer.h"
#include "engine/touch/CCTouchDelegateProtocol.h"

namespace engine {

class CCTouchScriptHandlerEntry;
class CCScriptHandlerEntry;

// Touch modes.
enum ccTouchesMode {
    kCCTouchesAllAtOnce = 0,
    kCCTouchesOneByOne = 1,
};

class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    // Ignores the anchor for its position; anchor (0.5, 0.5).
    CCLayer();
    ~CCLayer() override;
    static CCLayer* create();

    // Window-sized; touch and accelerometer off (the keypad flag is left alone).  True.
    bool init() override;
    // Registers for touches before the children enter, then the accelerometer and keypad.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Touch hooks: ccTouchBegan claims every touch; the others do nothing.
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void ccTouchesBegan(CCSet* touches, CCEvent* event) override;
    void ccTouchesMoved(CCSet* touches, CCEvent* event) override;
    void ccTouchesEnded(CCSet* touches, CCEvent* event) override;
    void ccTouchesCancelled(CCSet* touches, CCEvent* event) override;
    void didAccelerate(CCAcceleration* acceleration) override;

    // All at once: a standard delegate at priority 0 (the touch priority is not used);
    // one by one: a targeted, swallowing delegate at the touch priority.  A script entry
    // decides instead when one is set.
    virtual void registerWithTouchDispatcher();
    virtual void registerScriptTouchHandler(int handler, bool isMultiTouches = false, int priority = 0,
                                            bool swallowsTouches = false);
    virtual void unregisterScriptTouchHandler();

    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool enabled);
    virtual void setTouchMode(int mode);
    virtual int getTouchMode();
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();
    virtual bool isAccelerometerEnabled();
    virtual void setAccelerometerEnabled(bool enabled);
    virtual void setAccelerometerInterval(double interval);
    virtual bool isKeypadEnabled();
    virtual void setKeypadEnabled(bool enabled);
    void keyBackClicked() override;
    void keyMenuClicked() override;

    CCTouchScriptHandlerEntry* getScriptTouchHandlerEntry() const { return m_pScriptTouchHandlerEntry; }

protected:
    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = false;
    bool m_bKeypadEnabled = false;
    CCTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry = nullptr;
    CCScriptHandlerEntry* m_pScriptKeypadHandlerEntry = nullptr;
    CCScriptHandlerEntry* m_pScriptAccelerateHandlerEntry = nullptr;
    int m_nTouchPriority = 0;
    int m_eTouchMode = kCCTouchesAllAtOnce;
};

// A layer with a colour and an opacity, real and displayed, that can cascade to children.
class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA();
    ~CCLayerRGBA() override;
    static CCLayerRGBA* create();

    // CCLayer::init, then white, opaque, no cascading.
    bool init() override;

    CCRGBAProtocol* getRGBAProtocol() override { return this; }

    uint8_t getOpacity() override;
    uint8_t getDisplayedOpacity() override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool enabled) override;

    const ccColor3B& getColor() override;
    const ccColor3B& getDisplayedColor() override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool enabled) override;

    // Does nothing; answers false.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

protected:
    uint8_t _displayedOpacity = 255;
    uint8_t _realOpacity = 255;
    ccColor3B _displayedColor;
    ccColor3B _realColor;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
};

}  // namespace engine
