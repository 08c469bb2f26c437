#pragma once
// A timed action that shakes its target: every frame the target stands at a random offset
// from where it stood when the shake started, the largest offset shrinking from the start
// radius to the end radius over the duration; the last update puts it back.  Stopping a shake
// early leaves the target where the last frame put it.
#include "engine/actions/CCActionInterval.h"

namespace engine {

class CCShake : public CCActionInterval {
public:
    // Duration d, start radius a (the outer bound), end radius b (also the inner bound at the
    // start).
    static CCShake* create(float d, float a, float b);

    CCObject* copyWithZone(CCZone* zone) override;
    ~CCShake() override = default;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;
    CCFiniteTimeAction* reverse() override;

    float getStartX() const { return m_startX; }
    float getStartY() const { return m_startY; }

protected:
    bool initWithDuration(float d, float a, float b);

    float m_startOuterRadius = 0;
    float m_startInnerRadius = 0;
    float m_endRadius = 0;
    float m_startX = 0;
    float m_startY = 0;
    int m_form = 0;
};

}  // namespace engine
