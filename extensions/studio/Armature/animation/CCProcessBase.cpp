#include "extensions/studio/Armature/animation/CCProcessBase.h"

#include <cmath>

#include "engine/support/Saturate.h"

namespace engine {
namespace extension {

CCProcessBase::~CCProcessBase() = default;

void CCProcessBase::update(float dt) {
    if (complete || paused) return;
    if (totalFrames <= 0 || dt > 1) return;
    if (phaseFrames <= 0) {
        currentPercent = 1;
        currentFrame = 0;
    } else {
        currentFrame += processScale * (dt / frameInterval);
        // The percent is taken before the wrap, so it may exceed 1 while currentFrame already
        // holds the remainder; the subclass carries the overshoot into its next phase.
        currentPercent = currentFrame / phaseFrames;
        currentFrame = wrapFrame(currentFrame, phaseFrames);
    }
    handleProgress();
}

void CCProcessBase::play(int durationTo, int /*durationTween*/, int /*loop*/, int easing) {
    complete = false;
    paused = false;
    playing = true;
    currentFrame = 0;
    phaseFrames = durationTo;
    tweenEasing = easing;
}

void CCProcessBase::pause() {
    paused = true;
    playing = false;
}

void CCProcessBase::resume() {
    paused = false;
    playing = true;
}

void CCProcessBase::stop() {
    complete = true;
    playing = false;
}

int CCProcessBase::getCurrentFrameIndex() {
    currentFrameIndex = engine::truncToInt(static_cast<float>(totalFrames - 1) * currentPercent);
    return currentFrameIndex;
}

void CCProcessBase::gotoFrame(int frameIndex) {
    if (loopType == LeadInThenOnce) {
        loopType = Once;
    } else if (loopType == LeadInThenLoop) {
        loopType = Looping;
    }
    currentFrameIndex = frameIndex;
    phaseFrames = durationTween;
}

void CCProcessBase::handleProgress() {}

}  // namespace extension
}  // namespace engine
