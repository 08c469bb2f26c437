#pragma once
// The layer the temple's animated steps are built on: it plays the temple's skeletal effects
// (each from its own export "image/ui/shenmiao/eft/NAME/NAME.ExportJson") with the sound that
// belongs to the effect, reacts when an effect's looping movement completes a loop, and sends
// the completion of an ordinary (non-battle) temple task.  The mini-games derive from it; the
// temple screen uses plain ones for the guide effect, the fire and the gratitude effect.
//
// Every effect goes under a tag that tells its role (templetag::kEffect…).  The movement
// handler of the layer that plays it is attached to every effect except the decoration, the
// guide and the fire (250, 252, 254), which run on until their parent removes them.  A step
// ends at its effect's first completed loop (movement event 2), so the step effects are
// exported looping.
//
// An effect whose export is missing plays nothing and is logged once per name; when it would
// have ended a step (a handler attached), the step ends one frame later as if its loop had
// completed, so no task hangs on a missing file.
//
// Main thread only.
#include <string>
#include <vector>

#include "Classes/framework/uiControl/TipLayer.h"
#include "engine/actions/CCActionInstant.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

namespace engine {
namespace extension {
class CCArmature;
}  // namespace extension
}  // namespace engine

class TempleRun_action : public TipLayer {
public:
    // Where the plain layers and the mini-games stand in the pop-up host.
    static TempleRun_action* create();

    TempleRun_action() = default;
    ~TempleRun_action() override;

    // The call run when the gratitude effect has played (retained; null at first).
    virtual engine::CCCallFunc* getFinishAction() { return m_pFinishAction; }
    virtual void setFinishAction(engine::CCCallFunc* action);
    // True (at construction): enters as a pop-up (priority -2038, every touch swallowed);
    // false: as a plain layer that lets touches pass.  Set before the layer enters.
    virtual bool isPopupMode() { return m_bPopupMode; }
    virtual void setPopupMode(bool popup) { m_bPopupMode = popup; }
    // The movement handler: loop completions (type 2) of the gratitude effect (253) end the
    // gratitude (the finish action, then the layer goes) and of a step's ending effect (251)
    // complete the task; everything else is ignored.
    virtual void onArmatureOver(engine::extension::CCArmature* armature,
                                engine::extension::MovementEventType type, const char* movementId);

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;

    // The loaded effects: one list for the run, each export added to the armature data once
    // per temple visit; unloadEffects (the temple screen's destruction) forgets them all.
    // loadEffect answers whether the effect is there.
    static bool loadEffect(const std::string& name);
    static std::string getEffectPath(const std::string& name);
    static void unloadEffects();
    static const std::vector<std::string>& loadedEffects();
    // The sound index of an effect of the temple's effect table, -1 for a silent one or a name
    // the table lacks.
    static int effectSound(const std::string& name);

    // Plays `name` under `tag` on `parent` (replacing the parent's child of that tag), with
    // this layer's handler unless the tag is 250, 252 or 254, and its sound.
    void playEffect(engine::CCNode* parent, const std::string& name, int tag);
    // The mini-games' step effects: 1 the shake prompt (1001), 2 the slash prompt (250), 3 the
    // slash base (250), 4 the slash finish (251); another kind plays nothing.
    void playStepEffect(engine::CCNode* parent, int kind);
    void playTempleFire(engine::CCNode* parent);
    void playGratitude();
    void playGuideEffect();
    // The layer leaves its parent, then "CompleteNormalTempleTask <current task id>" is sent.
    void completeNormalTask();

protected:
    // The step of a missing effect ends as its first loop would have.
    void onMissingEffectOver(engine::CCNode* node);
    bool m_bPopupMode = true;

private:
    engine::CCCallFunc* m_pFinishAction = nullptr;
};
