#pragma once
// One keyframe of an editor action timeline: at a frame index, one property of the target
// widget has a value, reached by a tween with an easing.  The frame builds the engine action
// that brings a node to its value over a duration, wrapped in its easing.
#include <vector>

#include "engine/actions/CCActionInterval.h"
#include "engine/base/CCObject.h"
#include "engine/base/ccTypes.h"
#include "engine/math/CCGeometry.h"

namespace engine {
namespace extension {

enum FrameType : int {
    kKeyframeMove = 0,
    kKeyframeScale = 1,
    kKeyframeRotate = 2,
    kKeyframeTint = 3,
    kKeyframeFade = 4,
    kKeyframeMax = 5,
};

class ActionFrame : public CCObject {
public:
    ActionFrame() = default;

    // The frame's action over `duration`, eased; null for the base class (with a log line).
    virtual CCActionInterval* getAction(float duration);
    // The action when `source` is the frame before this one in its list; only rotation uses
    // the source.
    virtual CCActionInterval* getAction(float duration, ActionFrame* source);
    // Replaces the easing parameters.
    virtual void setEasingParameters(const std::vector<float>& parameters);
    // Wraps `action` in the ease action of the easing type (null stays null).
    virtual CCActionInterval* applyEasing(CCActionInterval* action);

    int getFrameType() const { return m_frameType; }
    void setFrameIndex(int index) { m_frameIndex = index; }
    int getFrameIndex() const { return m_frameIndex; }
    void setEasingType(int type) { m_easingType = type; }
    int getEasingType() const { return m_easingType; }
    const std::vector<float>& getEasingParameters() const { return m_easingParameters; }

protected:
    int m_frameType = kKeyframeMove;
    int m_frameIndex = 0;
    int m_easingType = 0;
    std::vector<float> m_easingParameters;
};

class ActionMoveFrame : public ActionFrame {
public:
    ActionMoveFrame() { m_frameType = kKeyframeMove; }
    void setPosition(const CCPoint& position) { m_position = position; }
    const CCPoint& getPosition() const { return m_position; }
    using ActionFrame::getAction;
    CCActionInterval* getAction(float duration) override;

private:
    CCPoint m_position;
};

class ActionScaleFrame : public ActionFrame {
public:
    ActionScaleFrame() { m_frameType = kKeyframeScale; }
    void setScaleX(float scale) { m_scaleX = scale; }
    void setScaleY(float scale) { m_scaleY = scale; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    using ActionFrame::getAction;
    CCActionInterval* getAction(float duration) override;

private:
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};

class ActionRotationFrame : public ActionFrame {
public:
    ActionRotationFrame() { m_frameType = kKeyframeRotate; }
    void setRotation(float rotation) { m_rotation = rotation; }
    float getRotation() const { return m_rotation; }
    CCActionInterval* getAction(float duration) override;
    // A rotate-by of the difference to the source frame's rotation.
    CCActionInterval* getAction(float duration, ActionFrame* source) override;

private:
    float m_rotation = 0.0f;
};

class ActionTintFrame : public ActionFrame {
public:
    ActionTintFrame() { m_frameType = kKeyframeTint; }
    void setColor(const ccColor3B& color) { m_color = color; }
    const ccColor3B& getColor() const { return m_color; }
    using ActionFrame::getAction;
    CCActionInterval* getAction(float duration) override;

private:
    ccColor3B m_color = {255, 255, 255};
};

class ActionFadeFrame : public ActionFrame {
public:
    ActionFadeFrame() { m_frameType = kKeyframeFade; }
    void setOpacity(int opacity) { m_opacity = static_cast<float>(opacity); }
    float getOpacity() const { return m_opacity; }
    using ActionFrame::getAction;
    CCActionInterval* getAction(float duration) override;

private:
    float m_opacity = 255.0f;
};

}  // namespace extension
}  // namespace engine
