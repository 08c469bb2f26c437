#pragma once
// The ease actions the editor's action timelines use beside the engine's own: quadratic,
// quartic, quintic, circular and cubic curves and a four-value cubic Bezier.  Each drives its
// inner action with the eased time; none clamps t or its result.
#include "engine/actions/CCActionEase.h"

namespace engine {
namespace extension {

class CCEaseBezierAction : public CCActionEase {
public:
    static CCEaseBezierAction* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
    virtual void setBezierParameters(float p0, float p1, float p2, float p3);
    static float bezierAt(float p0, float p1, float p2, float p3, float t);
    float parameter(int index) const { return m_p[index]; }

private:
    float m_p[4] = {0, 0, 0, 0};
};

#define ENGINE_DECLARE_EXTRA_EASE(NAME)                   \
    class NAME : public CCActionEase {                    \
    public:                                               \
        static NAME* create(CCActionInterval* inner);     \
        CCObject* copyWithZone(CCZone* zone) override;    \
        void update(float t) override;                    \
        CCFiniteTimeAction* reverse() override;           \
        static float ease(float t);                       \
    };

ENGINE_DECLARE_EXTRA_EASE(CCEaseQuadraticActionIn)
ENGINE_DECLARE_EXTRA_EASE(CCEaseQuadraticActionOut)
ENGINE_DECLARE_EXTRA_EASE(CCEaseQuadraticActionInOut)
ENGINE_DECLARE_EXTRA_EASE(CCEaseQuarticActionIn)
// 1 - (1 - t)^4: the quartic family's ease-out, for the timelines' easing type 11.
ENGINE_DECLARE_EXTRA_EASE(CCEaseQuarticActionOut)
ENGINE_DECLARE_EXTRA_EASE(CCEaseQuarticActionInOut)
ENGINE_DECLARE_EXTRA_EASE(CCEaseQuinticActionIn)
ENGINE_DECLARE_EXTRA_EASE(CCEaseQuinticActionOut)
ENGINE_DECLARE_EXTRA_EASE(CCEaseQuinticActionInOut)
ENGINE_DECLARE_EXTRA_EASE(CCEaseCircleActionIn)
ENGINE_DECLARE_EXTRA_EASE(CCEaseCircleActionOut)
ENGINE_DECLARE_EXTRA_EASE(CCEaseCircleActionInOut)
ENGINE_DECLARE_EXTRA_EASE(CCEaseCubicActionIn)
ENGINE_DECLARE_EXTRA_EASE(CCEaseCubicActionOut)
ENGINE_DECLARE_EXTRA_EASE(CCEaseCubicActionInOut)

#undef ENGINE_DECLARE_EXTRA_EASE

}  // namespace extension
}  // namespace engine
