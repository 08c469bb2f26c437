#pragma once
// The interface's skeletal-animation effects, played by effect type on any node, and the dimmed
// touch-blocking layer a screen shows while one plays; and AllEffectLayer, the hub's layer that
// shows the battle-power change pop-up.
//
// An effect type names an effect kind (one export "image/effects/NAME/NAME.ExportJson" whose
// armature has the same name), a position, a sound and a speed.  A kind's data is loaded once.
// With the service's own end handling a once-through effect is removed when its movement
// completes (types 7 and 12 with their container pop-up); a looping effect stays until its
// parent goes.  A caller that passes its own movement callback owns the end.
//
// Refused with one log line, playing nothing: types 5, 6, below 0 and above 19, and a null
// parent.  A kind whose export is missing (no armature of its name after loading) logs once
// per kind, adds nothing and is not marked loaded, so a later bundle fix takes effect.
// Sounds go through ToolkitHooks::playSound; the battle-power pop-up comes from the
// ToolkitRegistry.  Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/CommonLayer.h"
#include "engine/base/CCObject.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

class UIMain;

namespace engine {
class CCNode;
namespace extension {
class CCArmature;
}  // namespace extension
}  // namespace engine

class UIEffectsManager : public engine::CCObject {
public:
    static constexpr int kEffectZOrder = 810;
    static constexpr int kBlockLayerTag = 211;
    static constexpr int kBlockOpacity = 120;
    static constexpr int kKindCount = 17;
    static constexpr int kLastType = 19;

    // Made on first use, never destroyed.
    static UIEffectsManager* getInstance();
    ~UIEffectsManager() override;

    // Plays effect `type` on `parent` with the service's own end handling; `loop` plays the
    // movement as exported (looping kinds loop), otherwise once.
    void playEffect(int type, engine::CCNode* parent, bool loop);
    // The same with `selector` on `target` receiving every movement event of the armature (a
    // null target or selector selects the service's own end handling).
    void playEffect(int type, engine::CCNode* parent, engine::CCObject* target,
                    engine::extension::SEL_MovementEventCallFunc selector, bool loop);

    // A pop-up with dim opacity 120, tag 211, on the pop-up host.
    void showBlockLayer();
    // Removes the host's pop-up of tag 211; nothing when there is none.
    void removeBlockLayer();

    // The root layer, handed over at start-up; never read.
    void setUIMain(UIMain* layer) { m_uiMain = layer; }
    UIMain* getUIMain() const { return m_uiMain; }

    // "image/effects/NAME/NAME.ExportJson".
    static std::string getEffectPath(const char* name);
    // The kind's name; "" outside 0–16.
    static const char* kindName(int kind);
    // The kind a type plays; -1 for a type that is not valid.
    static int kindOfType(int type);
    // Whether the kind's data was handed to the armature data manager.
    bool isKindLoaded(int kind) const;
    // Removes every loaded kind's data from the armature data manager.
    void unloadAllEffects();

    // Tests only: sees (type, parent, loop) of every request as it arrives, before any
    // refusal.  Empty in production.
    using PlayObserver = std::function<void(int type, engine::CCNode* parent, bool loop)>;
    static void setPlayObserver(PlayObserver observer);

private:
    UIEffectsManager() = default;
    // False (logged once per kind) when the kind's armature is not there after loading.
    bool loadEffectKind(int kind);
    void onEffectMovement(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                          const char* name);

    UIMain* m_uiMain = nullptr;
    std::vector<int> m_loadedKinds;
    std::vector<int> m_missingLogged;
};

// The hub's transparent layer that shows the battle-power change pop-up (tag 10086, z-order
// 100001) on "UIUpdateBattlePower" and "UIUpdateFightResult" while it is in the scene.
class AllEffectLayer : public CommonLayer {
public:
    static constexpr int kPopupTag = 10086;
    static constexpr int kPopupZOrder = 100001;

    static AllEffectLayer* create();
    ~AllEffectLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Nothing in a battle, with the story skipped, with the notice switched off, or when the
    // previous and latest battle power are equal; otherwise a new pop-up replaces the shown
    // one, and the latest value becomes the previous one.
    void onBattlePowerChange(engine::CCObject* object);
};
