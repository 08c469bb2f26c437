#pragma once
// The controller component: a per-frame update for its owner and, through its input delegate,
// touches, accelerometer readings and keypad keys switched on and off at run time.  Its
// handlers do nothing here.  Registered as "CCComController".
#include "engine/base/CCComponent.h"
#include "engine/keypad/CCKeypadDelegate.h"
#include "engine/platform/CCAccelerometer.h"
#include "engine/touch/CCTouchDelegateProtocol.h"

namespace engine {
namespace extension {

// Registrations go to the shared director's dispatchers at the moment of the call, whether or
// not the owner runs.
class CCInputDelegate : public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    CCInputDelegate();
    ~CCInputDelegate() override;

    // Claims the touch.
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void ccTouchesBegan(CCSet* touches, CCEvent* event) override;
    void ccTouchesMoved(CCSet* touches, CCEvent* event) override;
    void ccTouchesEnded(CCSet* touches, CCEvent* event) override;
    void ccTouchesCancelled(CCSet* touches, CCEvent* event) override;
    void didAccelerate(CCAcceleration* acceleration) override;

    virtual bool isTouchEnabled() const { return m_bTouchEnabled; }
    // Mode 0: a standard delegate at priority 0; any other mode: a targeted, swallowing one at
    // the stored priority.
    virtual void setTouchEnabled(bool enabled);
    virtual bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual bool isKeypadEnabled() const { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool enabled);
    // Both re-register an enabled delegate so the new value takes effect.
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() const { return m_nTouchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return m_nTouchPriority; }

private:
    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = false;
    bool m_bKeypadEnabled = false;
    int m_nTouchPriority = 0;
    int m_nTouchMode = 0;
};

class CCComController : public CCComponent, public CCInputDelegate {
public:
    CCComController();
    ~CCComController() override;
    static CCComController* create();
    static CCObject* createInstance();

    bool init() override;
    // Schedules the owner's update, which updates its components each frame.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
};

}  // namespace extension
}  // namespace engine
