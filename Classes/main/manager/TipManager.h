#pragma once
// The pop-up host of the hub.  TipManager owns one AllInfoLayer, which the hub adds to itself
// at z-order 800 when it is built; the hub's pop-ups live in it as children.  After every
// addTip the hosted pop-ups get their touch priorities again, the one added last lowest
// (first served): -2048, -2148, -2248, ...  A pop-up already below the floor keeps its
// priority and the later ones go below it; priorities are never raised.
//
// While in the running scene the host opens the shared info, top-up and change-name pop-ups
// by notification (classes registered with ToolkitRegistry, filled through ToolkitPorts.h).
//
// Without a host (before the hub's first set-up, after releaseTipLayer) addTip refuses with
// one log line (the node is not added), getTipByTag and getTipLayerParent answer null and the
// removals do nothing.  Main thread only.
#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/CommonLayer.h"

namespace engine {
class CCNode;
class CCObject;
}  // namespace engine

class AllInfoLayer : public CommonLayer {
public:
    static constexpr int kRechargeTag = 9998;

    // Autoreleased; only TipManager makes one.
    static AllInfoLayer* create();
    ~AllInfoLayer() override;
    bool init() override;
    // The layer's enter, then the six notification observers; exit removes them first.
    void onEnter() override;
    void onExit() override;

private:
    AllInfoLayer() = default;
    void showHorseInfo(engine::CCObject* object);
    void showItemInfo(engine::CCObject* object);
    void showEquipInfo(engine::CCObject* object);
    void showMagicInfo(engine::CCObject* object);
    void showRecharge(engine::CCObject* object);
    void showChangeName(engine::CCObject* object);
};

class TipManager : public Singleton<TipManager> {
public:
    static constexpr float kFirstPriority = -2048;
    static constexpr float kPriorityStep = 100;

    // The host, made (and retained) on the first call after construction or releaseTipLayer.
    AllInfoLayer* getTipLayer();
    // Adds `tip` to the host with its own z-order and tag, then resetPriorities.
    void addTip(engine::CCNode* tip);
    // The same after giving `tip` the tag.
    void addTip(engine::CCNode* tip, int tag);
    void resetPriorities();
    engine::CCNode* getTipByTag(int tag);
    void removeTipByTag(int tag);
    void removeAllTips();
    // Removes every pop-up, releases the host and forgets it.
    void releaseTipLayer();
    // The node holding the host (the hub), or null.
    engine::CCNode* getTipLayerParent();

    bool hasTipLayer() const { return m_pHost != nullptr; }
    float getFloor() const { return m_fFloor; }

private:
    friend class Singleton<TipManager>;
    TipManager() = default;

    AllInfoLayer* m_pHost = nullptr;  // retained
    float m_fFloor = kFirstPriority;
};
