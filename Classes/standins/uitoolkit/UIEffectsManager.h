#pragma once
// Stand-in for the UI toolkit's effects manager: only what the shell and the hub call before
// the toolkit lands.  It plays nothing; it records each request (and logs once at first use)
// so the callers can be tested.  The real class replaces this header and target.
//
// An effect with a movement callback still behaves as one that finished at once: a blank
// armature tagged with the type stands on the parent at z 810, and on the next frame the
// callback receives its completion (or, without a callback, the armature is removed), with
// the line "UI effect stand-in: effect %d completed without playing".
#include <vector>

#include "engine/base/CCObject.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

namespace engine {
class CCNode;
namespace extension {
class CCArmature;
}  // namespace extension
}  // namespace engine

class UIEffectsManager : public engine::CCObject {
public:
    struct Call {
        int type;
        engine::CCNode* parent;
        bool loop;
    };
    static constexpr int kEffectZOrder = 810;
    static constexpr int kBlockLayerTag = 211;

    // Main thread: made on first use, never destroyed.
    static UIEffectsManager* getInstance();

    // Records the request to play effect `type` under `parent`.
    void playEffect(int type, engine::CCNode* parent, bool loop);
    // The same, with the movement callback of the effect on `target` (a null selector leaves
    // the end to the manager, which removes the armature).
    void playEffect(int type, engine::CCNode* parent, engine::CCObject* target,
                    engine::extension::SEL_MovementEventCallFunc selector, bool loop);

    // A dimming layer that takes the touches, tag 211 on the pop-up host (one at a time).
    void showBlockLayer();
    void removeBlockLayer();

    // The layer effects are shown over (the root layer); not retained.
    void setUIMain(engine::CCNode* layer) { m_uiMain = layer; }
    engine::CCNode* getUIMain() const { return m_uiMain; }

    // Stand-in only: the requests so far, in order.
    const std::vector<Call>& standinCalls() const { return m_calls; }
    // Stand-in only: off, effects wait for standinComplete instead of the next frame.
    void standinSetAutoComplete(bool on) { m_autoComplete = on; }
    // Stand-in only: completes the oldest waiting effect of `type`; false when none waits.
    bool standinComplete(int type);
    // Stand-in only: how many effects wait for their completion.
    size_t standinPendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        int type;
        engine::extension::CCArmature* armature;  // retained until completed
        engine::CCObject* target;                 // retained until completed (may be null)
        engine::extension::SEL_MovementEventCallFunc selector;
    };

    UIEffectsManager() = default;
    void record(int type, engine::CCNode* parent, bool loop);
    // The frame after an effect started: completes every effect still waiting.
    void update(float dt) override;
    void complete(const Pending& pending);

    std::vector<Call> m_calls;
    std::vector<Pending> m_pending;
    engine::CCNode* m_uiMain = nullptr;
    bool m_autoComplete = true;
};
