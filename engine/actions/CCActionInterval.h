#pragma once
// Actions that run over a duration.  The first step counts no time, so an action started in
// one frame receives update(0) on its first step; the progress reaches exactly 1 once the
// later frame times add up to the duration.
#include "engine/actions/CCAction.h"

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
    float m_fElapsed;
    bool m_bFirstTick;
};

}  // namespace engine
