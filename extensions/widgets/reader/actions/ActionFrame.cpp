/*
 * Turns one timeline keyframe into an engine action. Each frame kind builds the plain tween to its
 * stored value and passes it through applyEasing, which wraps it according to the frame's easing
 * type. Callers can use the two-argument getAction for every kind: the default drops the source
 * frame and lands in the kind's own one-argument version, while rotation overrides it to turn by a
 * difference. Building an action leaves the frame unchanged, so one frame can build many.
 */
#include "extensions/widgets/reader/actions/ActionFrame.h"

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/support/CCLog.h"
#include "extensions/widgets/reader/WidgetReader.h"
#include "extensions/widgets/reader/actions/CCActionEaseEx.h"

namespace engine {
namespace extension {

CCActionInterval* ActionFrame::getAction(float) {
    CCLog("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

CCActionInterval* ActionFrame::getAction(float duration, ActionFrame*) { return getAction(duration); }

void ActionFrame::setEasingParameters(const std::vector<float>& parameters) { m_easingParameters = parameters; }

// Type 0, the default, and numbers other than -1 and 1 to 30 return the action as it came, without
// a wrapper. Types 1 to 30 run in threes, in, out and in-out, for ten curves: type 20 lies in the
// circle group 19 to 21 and is its out form. The numbers are read from widget files, so a case
// must keep its number.
CCActionInterval* ActionFrame::applyEasing(CCActionInterval* action) {
    if (action == nullptr) return nullptr;
    switch (m_easingType) {
    case -1: {
        CCEaseBezierAction* bezier = CCEaseBezierAction::create(action);
        // Missing parameters read as 0.
        float p[4] = {0, 0, 0, 0};
        // Stored values 0.25 and 0.5 give p = 0.25, 0.5, 0, 0; a fifth value and later ones are
        // ignored.
        for (size_t i = 0; i < 4 && i < m_easingParameters.size(); ++i) p[i] = m_easingParameters[i];
        bezier->setBezierParameters(p[0], p[1], p[2], p[3]);
        return bezier;
    }
    case 1: return CCEaseSineIn::create(action);
    case 2: return CCEaseSineOut::create(action);
    case 3: return CCEaseSineInOut::create(action);
    case 4: return CCEaseQuadraticActionIn::create(action);
    case 5: return CCEaseQuadraticActionOut::create(action);
    case 6: return CCEaseQuadraticActionInOut::create(action);
    case 7: return CCEaseCubicActionIn::create(action);
    case 8: return CCEaseCubicActionOut::create(action);
    case 9: return CCEaseCubicActionInOut::create(action);
    case 10: return CCEaseQuarticActionIn::create(action);
    case 11: return CCEaseQuarticActionOut::create(action);
    case 12: return CCEaseQuarticActionInOut::create(action);
    case 13: return CCEaseQuinticActionIn::create(action);
    case 14: return CCEaseQuinticActionOut::create(action);
    case 15: return CCEaseQuinticActionInOut::create(action);
    case 16: return CCEaseExponentialIn::create(action);
    case 17: return CCEaseExponentialOut::create(action);
    case 18: return CCEaseExponentialInOut::create(action);
    case 19: return CCEaseCircleActionIn::create(action);
    case 20: return CCEaseCircleActionOut::create(action);
    case 21: return CCEaseCircleActionInOut::create(action);
    case 22: return CCEaseElasticIn::create(action);
    case 23: return CCEaseElasticOut::create(action);
    case 24: return CCEaseElasticInOut::create(action);
    case 25: return CCEaseBackIn::create(action);
    case 26: return CCEaseBackOut::create(action);
    case 27: return CCEaseBackInOut::create(action);
    case 28: return CCEaseBounceIn::create(action);
    case 29: return CCEaseBounceOut::create(action);
    case 30: return CCEaseBounceInOut::create(action);
    default: return action;
    }
}

CCActionInterval* ActionMoveFrame::getAction(float duration) {
    return applyEasing(CCMoveTo::create(duration, m_position));
}

CCActionInterval* ActionScaleFrame::getAction(float duration) {
    return applyEasing(CCScaleTo::createXY(duration, m_scaleX, m_scaleY));
}

CCActionInterval* ActionRotationFrame::getAction(float duration) {
    return applyEasing(CCRotateTo::create(duration, m_rotation));
}

// Turning by the difference keeps the direction and full turns: 90 to 450 gives a turn of 360. It
// ends on this frame's value if the node starts at the source's rotation. A null source, or one of
// another kind, falls back to the rotate-to.
CCActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* source) {
    ActionRotationFrame* from = dynamic_cast<ActionRotationFrame*>(source);
    if (from == nullptr) return getAction(duration);
    return applyEasing(CCRotateBy::create(duration, m_rotation - from->m_rotation));
}

CCActionInterval* ActionTintFrame::getAction(float duration) {
    return applyEasing(CCTintTo::create(duration, m_color.r, m_color.g, m_color.b));
}

CCActionInterval* ActionFadeFrame::getAction(float duration) {
    // floatToInt saturates, which keeps the conversion defined for every float; the cast then
    // keeps the low 8 bits, so 0 to 255 pass unchanged.
    const int opacity = WidgetReader::floatToInt(m_opacity);
    return applyEasing(CCFadeTo::create(duration, static_cast<uint8_t>(opacity)));
}

}  // namespace extension
}  // namespace engine
