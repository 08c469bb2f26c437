#pragma once
// Per-widget placement data read by the layout container: a margin for every kind of layout,
// a gravity for linear layouts, and for relative layouts an alignment with two names (the
// widget's own relative name and the one of the sibling it is placed against).  A widget keeps
// at most one parameter per kind; parameters are cloned with the widget.
#include <string>

#include "engine/base/CCObject.h"

namespace engine {
namespace ui {

// Space around a widget, in points.
struct Margin {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    void setMargin(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    bool equals(const Margin& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

enum LayoutParameterType : int {
    kLayoutParameterNone = 0,
    kLayoutParameterLinear = 1,
    kLayoutParameterRelative = 2,
};

// A vertical layout reads only Right and CenterHorizontal (anything else keeps the left
// edge); a horizontal layout only Bottom and CenterVertical (anything else keeps the top).
enum LinearGravity : int {
    kLinearGravityNone = 0,
    kLinearGravityLeft = 1,
    kLinearGravityTop = 2,
    kLinearGravityRight = 3,
    kLinearGravityBottom = 4,
    kLinearGravityCenterVertical = 5,
    kLinearGravityCenterHorizontal = 6,
};

// Where a relative layout puts a widget: against the layout itself (1 to 9) or against the
// sibling named by the parameter (10 to 21).
enum RelativeAlign : int {
    kRelativeAlignNone = 0,
    kRelativeAlignParentTopLeft = 1,
    kRelativeAlignParentTopCenterHorizontal = 2,
    kRelativeAlignParentTopRight = 3,
    kRelativeAlignParentLeftCenterVertical = 4,
    kRelativeAlignParentCenter = 5,
    kRelativeAlignParentRightCenterVertical = 6,
    kRelativeAlignParentLeftBottom = 7,
    kRelativeAlignParentBottomCenterHorizontal = 8,
    kRelativeAlignParentRightBottom = 9,
    kRelativeAlignAboveLeft = 10,
    kRelativeAlignAboveCenter = 11,
    kRelativeAlignAboveRight = 12,
    kRelativeAlignLeftOfTop = 13,
    kRelativeAlignLeftOfCenter = 14,
    kRelativeAlignLeftOfBottom = 15,
    kRelativeAlignRightOfTop = 16,
    kRelativeAlignRightOfCenter = 17,
    kRelativeAlignRightOfBottom = 18,
    kRelativeAlignBelowLeft = 19,
    kRelativeAlignBelowCenter = 20,
    kRelativeAlignBelowRight = 21,
};

class LayoutParameter : public CCObject {
public:
    LayoutParameter() = default;
    // Autoreleased.
    static LayoutParameter* create();

    void setMargin(const Margin& margin) { m_margin = margin; }
    const Margin& getMargin() const { return m_margin; }
    LayoutParameterType getLayoutType() const { return m_layoutParameterType; }

    // A new parameter of the same class with the same values (never the placed mark),
    // autoreleased.
    LayoutParameter* clone();
    virtual LayoutParameter* createCloneInstance();
    // The margin; subclasses add their own values when the model is of their class.
    virtual void copyProperties(LayoutParameter* model);

protected:
    Margin m_margin;
    LayoutParameterType m_layoutParameterType = kLayoutParameterNone;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    LinearLayoutParameter() { m_layoutParameterType = kLayoutParameterLinear; }
    static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity) { m_gravity = gravity; }
    LinearGravity getGravity() const { return m_gravity; }

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

private:
    LinearGravity m_gravity = kLinearGravityNone;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    RelativeLayoutParameter() { m_layoutParameterType = kLayoutParameterRelative; }
    static RelativeLayoutParameter* create();

    void setAlign(RelativeAlign align) { m_relativeAlign = align; }
    RelativeAlign getAlign() const { return m_relativeAlign; }
    // The name of the sibling this widget is placed against.
    void setRelativeToWidgetName(const char* name) { m_relativeWidgetName = name != nullptr ? name : ""; }
    const char* getRelativeToWidgetName() const { return m_relativeWidgetName.c_str(); }
    // This widget's own name in the relative layout.
    void setRelativeName(const char* name) { m_relativeLayoutName = name != nullptr ? name : ""; }
    const char* getRelativeName() const { return m_relativeLayoutName.c_str(); }

    // Placed in the current relative layout pass.
    void setPut(bool put) { m_put = put; }
    bool isPut() const { return m_put; }

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

private:
    RelativeAlign m_relativeAlign = kRelativeAlignNone;
    std::string m_relativeWidgetName;
    std::string m_relativeLayoutName;
    bool m_put = false;
};

}  // namespace ui
}  // namespace engine
