#pragma once
// The slash mini-game of a temple task of type "2": the task's target effect (the task row's
// cutType) plays over a base effect with a slash prompt; the blade (DrawLines) hits the target
// on every third move inside its rectangle after the first entry, each hit taking a quarter of
// the blood bar and shaking the target; the fourth hit plays the finishing effect and throws
// the target away spinning, and half a second later the layer goes and
// "CompleteNormalTempleTask <id>" is sent once.
//
// It never acts as a pop-up and takes no touches itself: the blade takes them all.  Leaving
// the stage early empties the holders and sends nothing.
#include "Classes/ui/panel/shenmiao/action/TempleRun_action.h"

class DrawLines;

class TempleRun_fruitNinja : public TempleRun_action {
public:
    enum Holder { kBase = 0, kTarget = 1, kPrompt = 2, kBlade = 3, kBar = 4, kHolderCount = 5 };
    static constexpr int kBladeTag = 1;
    static constexpr int kBarBackgroundTag = 0;
    static constexpr float kBarY = 320.0f;

    static TempleRun_fruitNinja* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onArmatureOver(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                        const char* movementId) override;

    void updateBloodBar(float fraction);
    void hitTarget();
    void removeSlashPrompt();
    void shakeTarget();
    void throwTarget();
    void onTargetGone();

    engine::CCNode* getHolder(int index) const {
        return index >= 0 && index < kHolderCount ? m_pHolders[index] : nullptr;
    }
    DrawLines* getBlade() const;
    float getBlood() const { return m_fBlood; }
    bool isThrown() const { return m_bThrown; }

private:
    void throwAfterDelay(engine::CCNode*) { throwTarget(); }

    engine::CCNode* m_pHolders[kHolderCount] = {};
    float m_fBlood = 1.0f;
    bool m_bThrown = false;
};
