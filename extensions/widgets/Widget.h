#pragma once
// The base of every editor widget: a coloured node with a widget size of its own (kept apart
// from the node's content size) that can follow the parent's size as a percentage, a position
// that can follow it too, a name and an action tag, layout parameters by kind, two kinds of
// children, touch handling with one listener, bright / pressed / disabled looks, and cloning.
//
// Children come in two kinds, both ordinary node children for drawing:
//  - widget children (addChild; only widgets are taken), also kept in the widget-child array
//    that getChildren answers and that the child operations search;
//  - renderer nodes (addNode): the sprites and labels that draw the widget, reached only
//    through the node operations.
// Renderers that a widget makes for itself (initRenderer) are plain node children at negative
// z-orders with tag -1, added through the node's own addChild: neither of the two kinds.
//
// Touches reach widgets only through a host layer (TouchGroup).  Main thread only.
#include <string>

#include "engine/base/CCNode.h"
#include "engine/base/CCSelectors.h"
#include "extensions/widgets/LayoutParameter.h"

namespace engine {
class CCArray;
class CCEvent;
class CCTouch;

namespace ui {

enum SizeType : int {
    kSizeAbsolute = 0,
    kSizePercent = 1,
};

enum PositionType : int {
    kPositionAbsolute = 0,
    kPositionPercent = 1,
};

enum WidgetType : int {
    kWidgetTypePlain = 0,
    kWidgetTypeContainer = 1,
};

enum BrightStyle : int {
    kBrightStyleNone = -1,
    kBrightStyleNormal = 0,
    kBrightStyleHighlight = 1,
};

// The events of a widget's touch listener; also the phase numbers of checkChildInfo.
enum TouchEventType : int {
    kTouchEventBegan = 0,
    kTouchEventMoved = 1,
    kTouchEventEnded = 2,
    kTouchEventCanceled = 3,
};

// How an image name is resolved.
enum TextureResType : int {
    kTextureResLocal = 0,        // a file path
    kTextureResSpriteFrame = 1,  // a frame name of the shared sprite-frame cache
};

class Widget;

// The touch listener's callback, a member of the (unretained) target.
typedef void (CCObject::*SEL_TouchEvent)(Widget* sender, TouchEventType event);

}  // namespace ui
}  // namespace engine

#define toucheventselector(_SELECTOR) static_cast<::engine::ui::SEL_TouchEvent>(&_SELECTOR)

namespace engine {
namespace ui {

class Widget : public CCNodeRGBA {
public:
    Widget();
    ~Widget() override;
    // Autoreleased, or null when init fails.
    static Widget* create();
    // The registry's creator: create().
    static CCObject* createInstance();

    // The node's init, the child arrays, initRenderer, the normal look, size following the
    // content and anchor (0.5, 0.5).
    bool init() override;

    // The widget behind a node, or null for a plain node.  No dynamic_cast per call: the answer
    // is remembered per dynamic type.
    static Widget* asWidget(CCNode* node);

    // --- state ---
    // False hides the whole subtree and makes it untouchable; runs down the widget children.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Only stores the flag: the host layer decides who gets touches.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // True shows the normal look (always calling its hook), false the disabled one.
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return m_brightStyle; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focus; }
    // Whether the last touch-began hit this widget.
    bool isHit() const { return m_hit; }
    // Whether the last clipping-parent test found a clipping ancestor.
    bool isAffectByClipping() const { return m_affectByClipping; }

    // The listener's events go to (target->*selector)(this, event) while both are set.  The
    // target is not retained.
    void setTouchEventListener(CCObject* target, SEL_TouchEvent selector);

    // --- size and position ---
    virtual void setSize(const CCSize& size);
    virtual void setSizePercent(const CCPoint& percent);
    void setSizeType(SizeType type) { m_sizeType = type; }
    SizeType getSizeType() const { return m_sizeType; }
    const CCSize& getSize() const { return m_size; }
    const CCSize& getCustomSize() const { return m_customSize; }
    const CCPoint& getSizePercent() const { return m_sizePercent; }
    // The size that children with percent sizes and positions are measured against.
    virtual const CCSize& getLayoutSize() { return m_size; }
    // The widget size.
    const CCSize& getContentSize() const override { return m_size; }
    // True: the widget size follows the content size instead of the custom size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }

    void setPosition(const CCPoint& position) override;
    void setPositionPercent(const CCPoint& percent);
    const CCPoint& getPositionPercent() const { return m_positionPercent; }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    // Size and position recomputed against the parent (the parent widget's layout size, or
    // a plain parent's content size).
    void updateSizeAndPosition();
    void updateSizeAndPosition(const CCSize& parentSize);

    // Edges in the parent's space.
    float getLeftInParent();
    float getBottomInParent();
    float getRightInParent();
    float getTopInParent();

    // --- identity ---
    void setName(const char* name) { m_name = name != nullptr ? name : ""; }
    const char* getName() const { return m_name.c_str(); }
    WidgetType getWidgetType() const { return m_widgetType; }
    void setActionTag(int tag) { m_actionTag = tag; }
    int getActionTag() const { return m_actionTag; }
    virtual std::string getDescription() const;

    // --- layout parameters (one per kind) ---
    // Null is ignored; otherwise replaces what was stored under the parameter's kind.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter(LayoutParameterType type) const;

    // --- children ---
    // Refuses a node that is not a widget.
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    // Widget children only, never deeper.
    CCNode* getChildByTag(int tag) override;
    virtual Widget* getChildByName(const char* name);
    CCArray* getChildren() override;
    unsigned int getChildrenCount() const override;
    void removeFromParent() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void removeChild(CCNode* child) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeChildByTag(int tag) override;
    void removeChildByTag(int tag, bool cleanup) override;
    // Every widget child; renderer nodes and the widget's own renderers stay.
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // The node's sort, then the widget-child array in the same order.
    void sortAllChildren() override;
    // The parent when it is a widget (remembered when the parent is set).
    Widget* getWidgetParent() { return m_pParent != nullptr ? m_widgetParent : nullptr; }
    void setParent(CCNode* parent) override;

    // Renderer nodes.  addNode refuses null.
    virtual void addNode(CCNode* node);
    virtual void addNode(CCNode* node, int zOrder);
    virtual void addNode(CCNode* node, int zOrder, int tag);
    virtual CCNode* getNodeByTag(int tag);
    virtual CCArray* getNodes();
    virtual void removeNode(CCNode* node);
    virtual void removeNodeByTag(int tag);
    virtual void removeAllNodes();

    // --- life cycle and drawing ---
    void onEnter() override;
    void onExit() override;
    // Nothing of a disabled widget or its subtree is drawn.
    void visit() override;

    // --- colour, opacity, flips (the widget's own values, passed to its renderers) ---
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override { return m_color; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() override { return m_opacity; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }
    virtual void setFlipX(bool flipX);
    virtual bool isFlipX() { return m_flipX; }
    virtual void setFlipY(bool flipY);
    virtual bool isFlipY() { return m_flipY; }

    // --- touches ---
    // Inclusive bounds of the widget size around the anchor.
    virtual bool hitTest(const CCPoint& point);
    // Whether every clipping layout above the widget contains the point.
    bool clippingParentAreaContainPoint(const CCPoint& point);
    virtual bool onTouchBegan(CCTouch* touch, CCEvent* event);
    virtual void onTouchMoved(CCTouch* touch, CCEvent* event);
    virtual void onTouchEnded(CCTouch* touch, CCEvent* event);
    // Reads no touch (a host may cancel without one).
    virtual void onTouchCancelled(CCTouch* touch, CCEvent* event);
    // A descendant's touch phase (began, moved, ended) on its way up to the root; scroll
    // and page views stop it to take over drags.
    virtual void checkChildInfo(int phase, Widget* sender, const CCPoint& point);
    const CCPoint& getTouchStartPos() const { return m_touchStartPos; }
    const CCPoint& getTouchMovePos() const { return m_touchMovePos; }
    const CCPoint& getTouchEndPos() const { return m_touchEndPos; }

    // The node that shows the widget (the widget itself in the base).
    virtual CCNode* getVirtualRenderer();
    virtual CCObject* getAttachedObject() { return m_attachedObject; }
    virtual void setAttachedObject(CCObject* object);

    // --- cloning ---
    // A new widget of the same class with the same properties and cloned widget children.
    Widget* clone();

    // Re-applies the anchor (a subclass's setAnchorPoint reaches new renderers).
    void updateAnchorPoint();

protected:
    // The widget size changed: children recompute theirs.
    virtual void onSizeChanged();
    virtual void initRenderer() {}
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void updateTextureColor() {}
    virtual void updateTextureOpacity() {}
    virtual void updateTextureRGBA() {}
    virtual void updateFlippedX() {}
    virtual void updateFlippedY() {}
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget*) {}
    virtual void copyClonedWidgetChildren(Widget* model);
    void copyProperties(Widget* model);

    void updateColorToRenderer(CCNode* renderer);
    void updateOpacityToRenderer(CCNode* renderer);
    void updateRGBAToRenderer(CCNode* renderer);

    // The listener's events.
    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();

    // The parent's size as setSize and setSizePercent read it (the parent widget's own size,
    // or a plain parent's content size).
    CCSize parentSizeForPercent();

    bool m_enabled = true;
    bool m_bright = true;
    bool m_touchEnabled = false;
    bool m_focus = false;
    BrightStyle m_brightStyle = kBrightStyleNone;
    CCPoint m_touchStartPos;
    CCPoint m_touchMovePos;
    CCPoint m_touchEndPos;
    CCObject* m_touchEventListener = nullptr;
    SEL_TouchEvent m_touchEventSelector = nullptr;
    std::string m_name = "default";
    WidgetType m_widgetType = kWidgetTypePlain;
    int m_actionTag = 0;
    CCSize m_size;
    CCSize m_customSize;
    bool m_ignoreSize = false;
    bool m_affectByClipping = false;
    SizeType m_sizeType = kSizeAbsolute;
    CCPoint m_sizePercent;
    PositionType m_positionType = kPositionAbsolute;
    CCPoint m_positionPercent;
    bool m_reorderWidgetChildDirty = true;
    bool m_hit = false;
    CCArray* m_widgetChildren = nullptr;
    // One slot per parameter kind (none, linear, relative), retained.
    LayoutParameter* m_layoutParameters[3] = {};
    CCArray* m_nodes = nullptr;
    ccColor3B m_color{255, 255, 255};
    uint8_t m_opacity = 255;
    bool m_flipX = false;
    bool m_flipY = false;
    CCObject* m_attachedObject = nullptr;
    Widget* m_widgetParent = nullptr;
};

}  // namespace ui
}  // namespace engine
