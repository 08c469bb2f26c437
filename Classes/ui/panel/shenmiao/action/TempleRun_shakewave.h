#pragma once
// The shake mini-game of a temple task of type "1": a prompt plays; two strong accelerometer
// samples (x² + y² + z² of at least 2 g²) within 0.6 s of the first, a touch while the
// start-up setting "GravitySensor" is on, or the prompt's second loop end the shaking; the
// task's own shake effect (the task row's shakeType) then plays, and at its first loop the
// layer goes and "CompleteNormalTempleTask <id>" is sent.
//
// A pop-up without a dim layer: while on the stage it takes every touch and swallows it.  The
// accelerometer is on from entering the stage to the second strong sample (or leaving the
// stage).  Samples come from the device, an "accel" line of an input script, or F9 in a window.
#include "Classes/ui/panel/shenmiao/action/TempleRun_action.h"

class TempleRun_shakewave : public TempleRun_action {
public:
    static constexpr double kStrongSample = 2.0;     // g², the least a shake counts
    static constexpr float kShakeWindow = 0.6f;      // seconds a first strong sample is kept

    static TempleRun_shakewave* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void didAccelerate(engine::CCAcceleration* acceleration) override;
    void onArmatureOver(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                        const char* movementId) override;

    // The one-shot timer: the first strong sample of a window is forgotten.
    void resetShakeCount(float elapsed);
    // The prompt (or an ending effect already running) gives way to the task's shake effect.
    void finishShake();

    int getShakeCount() const { return m_nShakeCount; }

private:
    int m_nShakeCount = 0;
};
