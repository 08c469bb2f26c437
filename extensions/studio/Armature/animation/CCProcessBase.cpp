/*
 * Moves the frame clock and its state flags between playing, paused and complete; the arithmetic
 * sits in advance, and subclasses add their phase changes through handleProgress.
 */
#include "extensions/studio/Armature/animation/CCProcessBase.h"

#include <cmath>
#include <cstdint>

#include "engine/support/Saturate.h"

namespace engine {
namespace extension {

CCProcessBase::~CCProcessBase() = default;

void CCProcessBase::update(float dt) {
    if (advance(dt)) handleProgress();
}

void CCProcessBase::play(int durationTo, int /*durationTween*/, int /*loop*/, int easing) {
    complete = false;
    paused = false;
    playing = true;
    currentFrame = 0;
    // Neither totalFrames nor loopType is touched here; CCTween::play sets both after this call.
    phaseFrames = durationTo;
    tweenEasing = easing;
}

void CCProcessBase::pause() {
    paused = true;
    playing = false;
}

// Leaves complete as it is, so resuming after stop does not move the clock: advance still returns
// false.
void CCProcessBase::resume() {
    paused = false;
    playing = true;
}

void CCProcessBase::stop() {
    complete = true;
    playing = false;
}

int CCProcessBase::getCurrentFrameIndex() {
    // Widened first: a stored total of the most negative integer has no predecessor in int.
    currentFrameIndex = engine::truncToInt(static_cast<float>(int64_t{totalFrames} - 1) * currentPercent);
    return currentFrameIndex;
}

// Percent and clock position stay stale here; CCTween::gotoAndPlay then derives both from the
// stored index and phaseFrames.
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
