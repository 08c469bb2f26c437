#pragma once
// Actions that run over a duration.  The first step counts no time, so an action started in
// one frame receives update(0) on its first step; the progress reaches exactly 1 once the
// later frame times add up to the duration.
#include <cfloat>

#include "engine/actions/CCAction.h"
#include "engine/actions/FloatSelect.h"

namespace engine {

class CCActionInterval : public CCFiniteTimeAction {
public:
    CCActionInterval();

    // A duration of exactly 0 becomes the float epsilon, so the progress never divides by
    // zero.  Elapsed 0, first tick pending.
    bool initWithDuration(float d);

    float getElapsed() const { return m_fElapsed; }
    bool isFirstTick() const { return m_bFirstTick; }

    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    void startWithTarget(CCNode* target) override;
    void step(float dt) override;
    CCFiniteTimeAction* reverse() override;

protected:
    friend class CCActionManager;
    // The interval step and done check; step and isDone are these.  Inline so that the
    // action manager can run them in its loop for the engine's own interval classes.
    void stepInterval(float dt) {
        // The first frame's time is not counted: the action shows its start state once.
        if (m_bFirstTick) {
            m_bFirstTick = false;
            m_fElapsed = 0.0f;
        } else {
            m_fElapsed += dt;
        }
        update(clampedProgress(m_fElapsed / atLeastEpsilon(m_fDuration)));
    }
    bool intervalDone() const { return m_fElapsed >= m_fDuration; }

    // d > FLT_EPSILON ? d : FLT_EPSILON (NaN gives the epsilon).
    static float atLeastEpsilon(float d) { return selectAbove(d, FLT_EPSILON); }
    // t held to [0, 1]: NaN and anything from 1 up give 1, zero and below (-0 included) +0.
    static float clampedProgress(float t) { return selectAbove(selectBelow(t, 1.0f), 0.0f); }

    float m_fElapsed;
    bool m_bFirstTick;
};

}  // namespace engine
