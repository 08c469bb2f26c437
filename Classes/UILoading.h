#pragma once
// The two overlays that keep the player from touching the game while it waits.  Both sit on
// the running scene at z-order 48000 (above message boxes and the guide) and, while up,
// swallow every touch at priority -48000.
//
// UILoading, the network-wait indicator: a spinner at the screen centre while a request to
// the game server is outstanding.  The dispatcher hides it when an awaited reply arrives and
// resets its time-out count.  A plain wait times out after 4 s with a toast; a second plain
// time-out with no awaited reply in between clears the login marks and reconnects, without a
// toast.  A connecting wait times out after 8 s with its own toast and never reconnects.
//
// UILoadingOfLocal holds UILoadingTouchLayer, an invisible blocker for local waits that lifts
// itself about 5 to 6 s after it was shown with its timer.
//
// The overlays sit below the game manager and the message-box service, so they reach them
// only through hooks (UILoading::setHooks), which the game manager installs.  With a hook
// missing, the step logs one line and does the rest of its work.
//
// Both refuse to show (one log line) while there is no running scene.  Both live for the whole
// process: shown under a director other than the one they last ran on (that one has ended),
// they move to it, as at their first show.  Main thread only.
#include <functional>

#include "Classes/Singleton.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "engine/layers/CCLayer.h"

// What the overlays call above them.
struct UILoadingHooks {
    // Drops the connection and connects again (the game manager's reconnect).
    std::function<void()> reconnect;
    // Shows a toast (the message-box service's toast).
    std::function<void(const char* text)> toast;
};

class UILoading : public engine::CCLayer, public Singleton<UILoading>, public MessageBoxCallBack {
public:
    static constexpr int kTag = 238;
    static constexpr int kSpinnerTag = 1;
    static constexpr int kZOrder = 48000;
    static constexpr int kTouchPriority = -48000;
    static constexpr float kPlainTimeout = 4.0f;
    static constexpr float kConnectingTimeout = 8.0f;

    static void setHooks(UILoadingHooks hooks);
    static const UILoadingHooks& hooks();

    // Puts the indicator on the running scene, spinning, with a time-out when asked (8 s when
    // connecting, else 4 s).  Nothing changes while it is up, not even the kind of time-out.
    void showLoading(bool withTimeout, bool connecting);
    // Takes it off the scene and cancels its time-out; nothing when it is not up.
    void hideLoading();
    // The scheduled time-out.
    void onTimeout(float dt);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // Plain time-outs since the last awaited reply (the dispatcher writes 0).
    int m_nTimeoutCount = 0;
    // The current wait is a connect to the game server.
    bool m_bConnecting = false;

private:
    friend class Singleton<UILoading>;
    UILoading() = default;
};

// The invisible blocker of local waits.  Made by create (null when init fails).
class UILoadingTouchLayer : public engine::CCLayer {
public:
    static UILoadingTouchLayer* create();

    // The layer's init, touch on, timer values reset (time limit 5 s).
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // Touch and visibility follow `show`; unless `noTimeout`, the timer restarts (shown) or
    // stops (hidden).  With `noTimeout` a running timer goes on.
    void setLoading(bool show, bool noTimeout);
    // The timer: lifts the blocker at the first tick after its time limit.
    void onTick(float dt);

    float m_fTimeout = 0.0f;
    float m_fElapsed = 0.0f;
};

class UILoadingOfLocal : public Singleton<UILoadingOfLocal> {
public:
    // Makes the blocker on first use and puts it on the running scene, then shows or hides it.
    void showLoading(bool show, bool noTimeout);

    // The blocker, or null before the first show.
    UILoadingTouchLayer* getLayer() const { return m_pLayer; }

    // Tests only: forgets the blocker, as before the first show of the process.
    void resetForTesting();

private:
    friend class Singleton<UILoadingOfLocal>;
    UILoadingOfLocal() = default;
    void dropLayer();

    // Held with a reference of its own, so a scene that goes never leaves it dangling.
    UILoadingTouchLayer* m_pLayer = nullptr;
};
