/*
 * Turns a shake, a touch or the prompt running out into the end of a temple step. All three inputs
 * meet in finishShake, which swaps whatever is playing for an effect tagged kEffectStepEnd; when
 * that effect loops, onArmatureOver completes the task. An armature's tag is the state here: it
 * tells which effect has looped and how many loops are left.
 */
#include "Classes/ui/panel/shenmiao/action/TempleRun_shakewave.h"

#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "extensions/studio/Armature/CCArmature.h"

using engine::extension::CCArmature;

TempleRun_shakewave* TempleRun_shakewave::create() {
    auto* layer = new TempleRun_shakewave();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TempleRun_shakewave::init() { return TempleRun_action::init(); }

void TempleRun_shakewave::onEnter() {
    TempleRun_action::onEnter();
    setAccelerometerEnabled(true);
    playStepEffect(this, 1);
}

void TempleRun_shakewave::onExit() {
    // The layer's own exit hands the accelerometer back: no sample reaches a layer off stage.
    TempleRun_action::onExit();
}

bool TempleRun_shakewave::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    if (GameCfg::getInstance()->getBool("GravitySensor")) finishShake();
    return true;
}

void TempleRun_shakewave::didAccelerate(engine::CCAcceleration* acceleration) {
    if (acceleration == nullptr) return;
    const double m = acceleration->x * acceleration->x + acceleration->y * acceleration->y +
                     acceleration->z * acceleration->z;
    // A device at rest reads about 1 and is ignored; x = 1, y = 1, z = 0.2 gives 2.04 and counts.
    if (m < kStrongSample) return;
    ++m_nShakeCount;
    // Strong samples at 0 s and 0.5 s finish the shake; with the second at 0.7 s the timer has
    // already cleared the count, so it starts a new window as the first.
    if (m_nShakeCount == 2) {
        setAccelerometerEnabled(false);
        finishShake();
    } else {
        scheduleOnce(schedule_selector(TempleRun_shakewave::resetShakeCount), kShakeWindow);
    }
}

void TempleRun_shakewave::resetShakeCount(float) { m_nShakeCount = 0; }

void TempleRun_shakewave::finishShake() {
    removeAllChildrenWithCleanup(true);
    TempleManager* temple = TempleManager::getInstance();
    TempleTaskData* row = temple->getTempleTaskData(temple->getCurrentTaskId());
    // Without a row the effect is missing, which still ends the step a frame later.
    playEffect(this, row != nullptr ? row->shakeType : std::string(), templetag::kEffectStepEnd);
}

void TempleRun_shakewave::onArmatureOver(CCArmature* armature, engine::extension::MovementEventType type,
                                         const char*) {
    if (type != engine::extension::MovementLoopComplete || armature == nullptr) return;
    const int tag = armature->getTag();
    if (tag == templetag::kEffectStepEnd) {
        // Completing the task takes the layer away, so this reference keeps it alive until the
        // call has returned.
        retain();
        armature->removeFromParentAndCleanup(true);
        completeNormalTask();
        release();
    } else if (tag == templetag::kEffectShakeLast) {
        armature->removeFromParentAndCleanup(true);
        finishShake();
    } else if (tag > templetag::kEffectShakeLast) {
        // The tag counts loops down: one above kEffectShakeLast, the first loop only lowers it and
        // the second finishes the shake.
        armature->setTag(tag - 1);
    }
}
