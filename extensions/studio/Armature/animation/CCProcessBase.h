#pragma once
// The frame clock shared by an armature's animation player and by each bone's tween: it turns
// elapsed seconds into elapsed frames of 1/60 s (whatever the display rate), tracks progress
// through the current phase (a lead-in blend, then the main pass) and hands every effective
// step to the subclass through handleProgress.
#include <cmath>

#include "engine/base/CCObject.h"

namespace engine {
namespace extension {

// Phase and loop state held in CCProcessBase::loopType.  Negative values are lead-in phases
// (and SingleFrame); play never produces 1 or -1, and the progress handlers treat both like
// Looping.
enum LoopType {
    SingleFrame = -4,
    LeadInThenOnce = -3,
    LeadInThenLoop = -2,
    Looping = 0,
    Once = 2,
};

class CCProcessBase : public engine::CCObject {
public:
    CCProcessBase() = default;
    ~CCProcessBase() override;

    // Advances the clock by dt seconds; a step over one second (a stalled device) is dropped.
    void update(float dt) override;
    // Starts a phase of durationTo frames; durationTween and loop are for the subclasses.
    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    // (totalFrames - 1) x currentPercent truncated toward zero; also stored.
    virtual int getCurrentFrameIndex();
    // Leaves the lead-in and starts the main pass at the index.
    virtual void gotoFrame(int frameIndex);
    // Called at the end of every effective update; nothing here.
    virtual void handleProgress();

    virtual float getProcessScale() const { return processScale; }
    virtual void setProcessScale(float scale) { processScale = scale; }
    virtual bool isPause() const { return paused; }
    virtual void setIsPause(bool value) { paused = value; }
    virtual bool isComplete() const { return complete; }
    virtual void setIsComplete(bool value) { complete = value; }
    virtual bool isPlaying() const { return playing; }
    virtual void setIsPlaying(bool value) { playing = value; }
    virtual float getCurrentPercent() const { return currentPercent; }
    virtual void setCurrentPercent(float value) { currentPercent = value; }
    virtual int getTotalFrames() const { return totalFrames; }
    virtual void setTotalFrames(int value) { totalFrames = value; }
    virtual int getLoopType() const { return loopType; }
    virtual void setLoopType(int value) { loopType = value; }
    virtual int getTweenEasing() const { return tweenEasing; }
    virtual void setTweenEasing(int value) { tweenEasing = value; }

    // Read by subclasses and tests.
    float getCurrentFrame() const { return currentFrame; }
    int getPhaseFrames() const { return phaseFrames; }
    int getDurationTween() const { return durationTween; }
    float getFrameInterval() const { return frameInterval; }

protected:
    // The clock step of update; true when handleProgress is due.  Inline so a subclass's own
    // update can take it without a call.
    bool advance(float dt) {
        if (complete || paused) return false;
        if (totalFrames <= 0 || dt > 1) return false;
        if (phaseFrames <= 0) {
            currentPercent = 1;
            currentFrame = 0;
        } else {
            currentFrame += processScale * (dt / frameInterval);
            // The percent is taken before the wrap, so it may exceed 1 while currentFrame
            // already holds the remainder; the subclass carries the overshoot into its next
            // phase.
            currentPercent = currentFrame / static_cast<float>(phaseFrames);
            currentFrame = wrapFrame(currentFrame, phaseFrames);
        }
        return true;
    }

    // fmod(frame, phaseFrames) for phaseFrames > 0.  A frame already inside the phase is
    // its own remainder (fmod gives it back exactly), which spares the library call in
    // nearly every update.
    static float wrapFrame(float frame, int phaseFrames) {
        const float phase = static_cast<float>(phaseFrames);
        return std::fabs(frame) < phase ? frame : std::fmod(frame, phase);
    }

    float processScale = 1;
    bool paused = true;
    bool complete = true;
    bool playing = false;
    float currentPercent = 0;
    int totalFrames = 0;
    int loopType = 1;
    int tweenEasing = 0;
    int durationTween = 0;
    float currentFrame = 0;
    int currentFrameIndex = 0;
    // Written by play before it is read; zero until then so a stray update stays defined.
    int phaseFrames = 0;
    // 1/60 as a float; fixed.
    const float frameInterval = 1.0f / 60.0f;
};

}  // namespace extension
}  // namespace engine
