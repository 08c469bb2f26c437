/*
 * Keeps widgets sized, placed, drawn and touchable on top of the plain node tree. Layout runs
 * downwards: entering the scene or changing a size ends in onSizeChanged, which makes the widget
 * children recompute themselves, and so on to the leaves. Touches run upwards: a began, moved or
 * ended touch updates the focus, is reported to the ancestors through checkChildInfo, then reaches
 * the listener. Widget children sit both in the node's own child list and in m_widgetChildren, so
 * adding, removing and sorting must treat the two together. init creates the arrays and has to run
 * before the child operations.
 */
#include "extensions/widgets/Widget.h"

#include <typeinfo>

#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"
#include "engine/touch/CCTouch.h"
#include "extensions/widgets/Layout.h"

namespace engine {
namespace ui {

namespace {

// The answer of asWidget per dynamic type.  A tree holds few classes, so a short table
// searched from the front (the last miss replaces the oldest entry) answers nearly every
// call on its first entries.
struct KindEntry {
    // Null marks a slot not filled yet. Slots fill from the front, so the first null also ends the
    // search.
    const std::type_info* type;
    bool widget;
};
constexpr int kKindEntries = 32;
KindEntry g_kinds[kKindEntries] = {};
int g_nextKind = 0;

// A size component of a parent, as a divisor: positive, or no percent at all.
float percentOf(float value, float whole) { return whole > 0 ? value / whole : 0.0f; }

// The element at `index`, or null past the end (the count is read again at every step, so
// children removed by a callback end the walk early instead of reading past it).
Widget* widgetAt(CCArray* array, unsigned int index) {
    // The cast is unchecked, so the array may hold nothing but widgets; addChild keeps
    // m_widgetChildren to that.
    return index < array->count() ? static_cast<Widget*>(array->data->arr[index]) : nullptr;
}

}  // namespace

Widget* Widget::asWidget(CCNode* node) {
    if (node == nullptr) return nullptr;
    // This is the type of the object itself, so each Widget subclass gets an entry of its own.
    const std::type_info* type = &typeid(*node);
    for (const KindEntry& entry : g_kinds) {
        if (entry.type == type) return entry.widget ? static_cast<Widget*>(node) : nullptr;
        if (entry.type == nullptr) break;
    }
    const bool widget = dynamic_cast<Widget*>(node) != nullptr;
    g_kinds[g_nextKind] = KindEntry{type, widget};
    // Wraps from 31 to 0, so the 33rd miss overwrites the first entry. A type pushed out is simply
    // tested by dynamic_cast again.
    g_nextKind = (g_nextKind + 1) % kKindEntries;
    return widget ? static_cast<Widget*>(node) : nullptr;
}

Widget::Widget() = default;

Widget::~Widget() {
    // The arrays are still null when init failed before creating them.
    if (m_widgetChildren != nullptr) {
        m_widgetChildren->removeAllObjects();
        m_widgetChildren->release();
    }
    for (LayoutParameter*& parameter : m_layoutParameters) {
        if (parameter != nullptr) parameter->release();
        parameter = nullptr;
    }
    if (m_nodes != nullptr) {
        m_nodes->removeAllObjects();
        m_nodes->release();
    }
    if (m_attachedObject != nullptr) m_attachedObject->release();
}

Widget* Widget::create() {
    Widget* widget = new Widget();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

CCObject* Widget::createInstance() { return create(); }

bool Widget::init() {
    if (!CCNodeRGBA::init()) return false;
    // The arrays come before the calls below: ignoreContentAdaptWithSize reaches onSizeChanged,
    // which walks m_widgetChildren without a null test.
    m_widgetChildren = new CCArray();
    m_nodes = new CCArray();
    initRenderer();
    setBright(true);
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

// ---- state ----

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    // Overwrites the children's own flags: a child disabled by itself is enabled again along with
    // its parent. A child added later keeps its flag until the next call.
    for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) child->setEnabled(enabled);
}

void Widget::setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }

void Widget::setBright(bool bright) {
    m_bright = bright;
    if (bright) {
        // Clearing the style gets past the equality test in setBrightStyle, so the hook runs even
        // if the normal look was already recorded.
        m_brightStyle = kBrightStyleNone;
        setBrightStyle(kBrightStyleNormal);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (style == m_brightStyle) return;
    m_brightStyle = style;
    if (style == kBrightStyleNormal) {
        onPressStateChangedToNormal();
    } else if (style == kBrightStyleHighlight) {
        onPressStateChangedToPressed();
    }
}

void Widget::setFocused(bool focused) {
    if (focused == m_focus) return;
    m_focus = focused;
    // A widget that is not bright keeps its disabled look, but the focus is still tracked, since
    // onTouchEnded decides by it.
    if (m_bright) {
        setBrightStyle(focused ? kBrightStyleHighlight : kBrightStyleNormal);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setTouchEventListener(CCObject* target, SEL_TouchEvent selector) {
    m_touchEventListener = target;
    m_touchEventSelector = selector;
}

// ---- size and position ----

CCSize Widget::parentSizeForPercent() {
    if (Widget* parent = getWidgetParent()) return parent->getSize();
    return m_pParent != nullptr ? m_pParent->getContentSize() : CCSize();
}

void Widget::setSize(const CCSize& size) {
    m_customSize = size;
    // getContentSize answers m_size in this class, so a widget that ignores its custom size keeps
    // its present size here unless a subclass overrides the getter.
    m_size = m_ignoreSize ? getContentSize() : size;
    // A running widget keeps the percent in step: 50 x 20 in a 200 x 100 parent gives (0.25, 0.2).
    // Otherwise onEnter settles it: an absolute widget derives the percent from the custom size,
    // while a percent widget replaces the custom size from its stored percent.
    if (m_bRunning) {
        const CCSize parent = parentSizeForPercent();
        m_sizePercent = CCPoint(percentOf(m_customSize.width, parent.width),
                                percentOf(m_customSize.height, parent.height));
    }
    onSizeChanged();
}

void Widget::setSizePercent(const CCPoint& percent) {
    m_sizePercent = percent;
    CCSize custom = m_customSize;
    // When not running, only the percent is stored, and onEnter applies it if the size type is
    // kSizePercent. When running in a 200 x 100 parent, (0.5, 0.25) gives a custom size of 100 x
    // 25.
    if (m_bRunning) {
        const CCSize parent = parentSizeForPercent();
        custom = CCSize(parent.width * percent.x, parent.height * percent.y);
    }
    m_size = m_ignoreSize ? getContentSize() : custom;
    m_customSize = custom;
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == m_ignoreSize) return;
    m_ignoreSize = ignore;
    // The custom size is kept while it is ignored, so turning the flag off brings it back.
    m_size = ignore ? getContentSize() : m_customSize;
    onSizeChanged();
}

void Widget::setPosition(const CCPoint& position) {
    if (m_bRunning) {
        if (Widget* parent = getWidgetParent()) {
            const CCSize& size = parent->getSize();
            // Both sides must be positive to be divisors; otherwise the percent falls back to (0,
            // 0).
            if (size.width > 0 && size.height > 0) {
                m_positionPercent = CCPoint(position.x / size.width, position.y / size.height);
            } else {
                m_positionPercent = CCPoint();
            }
        }
    }
    CCNodeRGBA::setPosition(position);
}

void Widget::setPositionPercent(const CCPoint& percent) {
    m_positionPercent = percent;
    if (!m_bRunning) return;
    if (Widget* parent = getWidgetParent()) {
        const CCSize& size = parent->getSize();
        // setPosition derives the percent again from the same size. With a parent 200 wide, 0.25
        // gives x 50, and 50 / 200 is 0.25 again.
        setPosition(CCPoint(size.width * percent.x, size.height * percent.y));
    }
}

void Widget::updateSizeAndPosition() {
    if (Widget* parent = getWidgetParent()) {
        updateSizeAndPosition(parent->getLayoutSize());
    } else {
        updateSizeAndPosition(m_pParent != nullptr ? m_pParent->getContentSize() : CCSize());
    }
}

void Widget::updateSizeAndPosition(const CCSize& parentSize) {
    // The size type decides which value leads. A percent widget computes its custom size (0.5 of a
    // width of 300 is 150); an absolute one keeps the custom size and refreshes the percent.
    if (m_sizeType == kSizePercent) {
        const CCSize custom(parentSize.width * m_sizePercent.x, parentSize.height * m_sizePercent.y);
        m_size = m_ignoreSize ? getContentSize() : custom;
        m_customSize = custom;
    } else {
        m_size = m_ignoreSize ? getContentSize() : m_customSize;
        m_sizePercent = CCPoint(percentOf(m_customSize.width, parentSize.width),
                                percentOf(m_customSize.height, parentSize.height));
    }
    // Must follow the size step, because the children are measured against the new size. Through
    // it the whole widget subtree is recomputed.
    onSizeChanged();
    CCPoint position = m_obPosition;
    if (m_positionType == kPositionPercent) {
        position = CCPoint(parentSize.width * m_positionPercent.x, parentSize.height * m_positionPercent.y);
    } else if (parentSize.width > 0 && parentSize.height > 0) {
        m_positionPercent = CCPoint(position.x / parentSize.width, position.y / parentSize.height);
    } else {
        m_positionPercent = CCPoint();
    }
    // The percent was just taken against the size children are measured by; setPosition
    // would take it again against the parent's own size, which differs inside a scroll
    // view's content (larger than the view) and would make percent positions drift.
    CCNodeRGBA::setPosition(position);
}

void Widget::onSizeChanged() {
    // Every widget child's parent is this widget: its layout size is asked once for all.
    const CCSize layoutSize = getLayoutSize();
    for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) {
        child->updateSizeAndPosition(layoutSize);
    }
}

// These edges leave out scale and rotation. With x 100, anchor 0.5 and width 40, left is 80 and
// right is 120.
float Widget::getLeftInParent() { return getPosition().x - getAnchorPoint().x * m_size.width; }
float Widget::getBottomInParent() { return getPosition().y - getAnchorPoint().y * m_size.height; }
float Widget::getRightInParent() { return getLeftInParent() + m_size.width; }
float Widget::getTopInParent() { return getBottomInParent() + m_size.height; }

std::string Widget::getDescription() const { return "Widget"; }

// ---- layout parameters ----

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (parameter == nullptr) return;
    const int type = parameter->getLayoutType();
    // Retained before the old one is released, so storing the parameter already in the slot cannot
    // destroy it in between.
    parameter->retain();
    if (m_layoutParameters[type] != nullptr) m_layoutParameters[type]->release();
    m_layoutParameters[type] = parameter;
}

LayoutParameter* Widget::getLayoutParameter(LayoutParameterType type) const {
    // The type is the index into the three slots, so a value outside them is answered with null.
    if (type < kLayoutParameterNone || type > kLayoutParameterRelative) return nullptr;
    return m_layoutParameters[type];
}

// ---- children ----

void Widget::addChild(CCNode* child) {
    // Null has to be refused before the child's own z-order and tag are read.
    CC_REFUSE_IF(child == nullptr, "Widget::addChild: null child");
    addChild(child, child->getZOrder(), child->getTag());
}

void Widget::addChild(CCNode* child, int zOrder) {
    CC_REFUSE_IF(child == nullptr, "Widget::addChild: null child");
    addChild(child, zOrder, child->getTag());
}

void Widget::addChild(CCNode* child, int zOrder, int tag) {
    // asWidget answers null for a null child as well as for a plain node, so one test covers both.
    CC_REFUSE_IF(asWidget(child) == nullptr, "Widget::addChild: children must be widgets (use addNode)");
    CCNodeRGBA::addChild(child, zOrder, tag);
    // The node refuses a child that already has a parent; only a child taken is listed.
    if (child->getParent() == this) m_widgetChildren->addObject(child);
}

CCNode* Widget::getChildByTag(int tag) {
    for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) {
        if (child->getTag() == tag) return child;
    }
    return nullptr;
}

Widget* Widget::getChildByName(const char* name) {
    if (name == nullptr) return nullptr;
    for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) {
        // Compared by content. A widget that was never named is still called "default" and can be
        // found under that name.
        if (child->m_name == name) return child;
    }
    return nullptr;
}

CCArray* Widget::getChildren() { return m_widgetChildren; }

unsigned int Widget::getChildrenCount() const {
    return m_widgetChildren != nullptr ? m_widgetChildren->count() : 0;
}

void Widget::removeFromParent() { removeFromParentAndCleanup(true); }

void Widget::removeFromParentAndCleanup(bool cleanup) { CCNodeRGBA::removeFromParentAndCleanup(cleanup); }

void Widget::removeChild(CCNode* child) { removeChild(child, true); }

void Widget::removeChild(CCNode* child, bool cleanup) {
    if (child == nullptr) return;
    // The node's removal does not touch m_widgetChildren. An entry left there would still be
    // resized, enabled and found by name.
    CCNodeRGBA::removeChild(child, cleanup);
    m_widgetChildren->removeObject(child);
}

void Widget::removeChildByTag(int tag) { removeChildByTag(tag, true); }

void Widget::removeChildByTag(int tag, bool cleanup) {
    if (CCNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Widget::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Widget::removeAllChildrenWithCleanup(bool cleanup) {
    // Children removed by a callback meanwhile are simply not met again.
    for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) {
        // Calls the node's removal directly: this class's removeChild would also shrink the array
        // under the index, and every second child would be skipped.
        CCNodeRGBA::removeChild(child, cleanup);
    }
    m_widgetChildren->removeAllObjects();
}

void Widget::sortAllChildren() {
    // Read before the node's sort, which may clear its own flag and with it the sign that the
    // widget array needs sorting too.
    m_reorderWidgetChildDirty = m_bReorderChildDirty;
    CCNodeRGBA::sortAllChildren();
    if (!m_reorderWidgetChildDirty) return;
    CCObject** items = m_widgetChildren->data->arr;
    const int count = static_cast<int>(m_widgetChildren->count());
    // Insertion sort in place, by z-order and then by order of arrival. With z-orders 0, 2, 1 the
    // last item passes 2 and stops after 0, giving 0, 1, 2. The pointers only change places, so no
    // reference count is touched.
    for (int i = 1; i < count; ++i) {
        CCNode* item = static_cast<CCNode*>(items[i]);
        int j = i - 1;
        while (j >= 0) {
            CCNode* other = static_cast<CCNode*>(items[j]);
            const bool before = item->getZOrder() < other->getZOrder() ||
                                (item->getZOrder() == other->getZOrder() &&
                                 item->getOrderOfArrival() < other->getOrderOfArrival());
            if (!before) break;
            items[j + 1] = items[j];
            --j;
        }
        items[j + 1] = item;
    }
    m_reorderWidgetChildDirty = false;
}

void Widget::setParent(CCNode* parent) {
    CCNodeRGBA::setParent(parent);
    // Remembered so that climbing to the root needs no type lookup at each step. A null parent
    // gives null.
    m_widgetParent = asWidget(parent);
}

void Widget::addNode(CCNode* node) {
    CC_REFUSE_IF(node == nullptr, "Widget::addNode: null node");
    addNode(node, node->getZOrder(), node->getTag());
}

void Widget::addNode(CCNode* node, int zOrder) {
    CC_REFUSE_IF(node == nullptr, "Widget::addNode: null node");
    addNode(node, zOrder, node->getTag());
}

// A widget is accepted here too, but as a renderer node: the size and enable walks, the child
// searches and cloning do not reach it.
void Widget::addNode(CCNode* node, int zOrder, int tag) {
    CC_REFUSE_IF(node == nullptr, "Widget::addNode: null node");
    CCNodeRGBA::addChild(node, zOrder, tag);
    if (node->getParent() == this) m_nodes->addObject(node);
}

CCNode* Widget::getNodeByTag(int tag) {
    for (unsigned int i = 0; i < m_nodes->count(); ++i) {
        CCNode* node = static_cast<CCNode*>(m_nodes->objectAtIndex(i));
        if (node->getTag() == tag) return node;
    }
    return nullptr;
}

CCArray* Widget::getNodes() { return m_nodes; }

void Widget::removeNode(CCNode* node) {
    if (node == nullptr) return;
    CCNodeRGBA::removeChild(node, true);
    m_nodes->removeObject(node);
}

void Widget::removeNodeByTag(int tag) {
    if (CCNode* node = getNodeByTag(tag)) removeNode(node);
}

void Widget::removeAllNodes() {
    // The array keeps its length during the walk and is emptied only afterwards, so the index does
    // not skip a node.
    for (unsigned int i = 0; i < m_nodes->count(); ++i) {
        CCNodeRGBA::removeChild(static_cast<CCNode*>(m_nodes->objectAtIndex(i)), true);
    }
    m_nodes->removeAllObjects();
}

// ---- life cycle and drawing ----

void Widget::onEnter() {
    // Runs before the node's onEnter, so the sizes and positions of this subtree are settled when
    // the children enter. Percent values stored while not running take effect here.
    updateSizeAndPosition();
    CCNodeRGBA::onEnter();
}

void Widget::onExit() {
    // A scheduled update ends when the widget leaves, so a widget that needs one must schedule it
    // again after entering.
    unscheduleUpdate();
    CCNodeRGBA::onExit();
}

void Widget::visit() {
    if (!m_enabled) return;
    CCNodeRGBA::visit();
}

// ---- colour, opacity, flips ----

void Widget::setColor(const ccColor3B& color) {
    // The colour is kept here and not handed to CCNodeRGBA. Passing it on to renderers is left to
    // the hook, which is empty in this class; setOpacity works the same way.
    m_color = color;
    updateTextureColor();
}

void Widget::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    updateTextureOpacity();
}

void Widget::setFlipX(bool flipX) {
    m_flipX = flipX;
    updateFlippedX();
}

void Widget::setFlipY(bool flipY) {
    m_flipY = flipY;
    updateFlippedY();
}

void Widget::updateColorToRenderer(CCNode* renderer) {
    // A null renderer, or one without the RGBA protocol, is passed over.
    if (CCRGBAProtocol* rgba = renderer != nullptr ? renderer->getRGBAProtocol() : nullptr)
        rgba->setColor(m_color);
}

void Widget::updateOpacityToRenderer(CCNode* renderer) {
    if (CCRGBAProtocol* rgba = renderer != nullptr ? renderer->getRGBAProtocol() : nullptr)
        rgba->setOpacity(m_opacity);
}

void Widget::updateRGBAToRenderer(CCNode* renderer) {
    if (CCRGBAProtocol* rgba = renderer != nullptr ? renderer->getRGBAProtocol() : nullptr) {
        rgba->setColor(m_color);
        rgba->setOpacity(m_opacity);
    }
}

void Widget::updateAnchorPoint() { setAnchorPoint(getAnchorPoint()); }

// ---- touches ----

bool Widget::hitTest(const CCPoint& point) {
    const CCPoint local = convertToNodeSpace(point);
    const CCPoint& anchor = getAnchorPoint();
    // The bounds are laid around the anchor as origin: 100 x 40 with anchor (0.5, 0.5) covers x
    // from -50 to 50 and y from -20 to 20.
    const float left = -m_size.width * anchor.x;
    const float bottom = -m_size.height * anchor.y;
    return local.x >= left && local.x <= left + m_size.width && local.y >= bottom &&
           local.y <= bottom + m_size.height;
}

// Finds the nearest clipping layout above, tests the point there and repeats from that layout, so
// nested clips must all contain the point. Without a clipping ancestor the answer is true. The
// repeated call sets m_affectByClipping on the layout, not on this widget.
bool Widget::clippingParentAreaContainPoint(const CCPoint& point) {
    m_affectByClipping = false;
    Layout* clippingParent = nullptr;
    for (Widget* parent = getWidgetParent(); parent != nullptr; parent = parent->getWidgetParent()) {
        // The type test guards the cast, so a widget marked as a container must really be a
        // Layout.
        if (parent->m_widgetType == kWidgetTypeContainer &&
            static_cast<Layout*>(parent)->isClippingEnabled()) {
            clippingParent = static_cast<Layout*>(parent);
            m_affectByClipping = true;
            break;
        }
    }
    if (clippingParent == nullptr) return true;
    if (!clippingParent->hitTest(point)) return false;
    return clippingParent->clippingParentAreaContainPoint(point);
}

bool Widget::onTouchBegan(CCTouch* touch, CCEvent*) {
    // Cleared first, so a refused touch does not leave the hit of an earlier one standing.
    m_hit = false;
    if (m_enabled && m_touchEnabled && touch != nullptr) {
        m_touchStartPos = touch->getLocation();
        m_hit = hitTest(m_touchStartPos) && clippingParentAreaContainPoint(m_touchStartPos);
    }
    if (!m_hit) return false;
    setFocused(true);
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(kTouchEventBegan, this, m_touchStartPos);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(CCTouch* touch, CCEvent*) {
    if (touch != nullptr) m_touchMovePos = touch->getLocation();
    // The focus follows the finger: leaving the bounds drops it and coming back restores it. The
    // move event is sent either way.
    setFocused(hitTest(m_touchMovePos));
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(kTouchEventMoved, this, m_touchMovePos);
    moveEvent();
}

void Widget::onTouchEnded(CCTouch* touch, CCEvent*) {
    if (touch != nullptr) m_touchEndPos = touch->getLocation();
    // Saved before the focus is cleared, because it picks the event: ended if the widget was still
    // focused, cancelled if the finger had slid off. The end point itself is not hit-tested.
    const bool focused = m_focus;
    setFocused(false);
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(kTouchEventEnded, this, m_touchEndPos);
    if (focused) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(CCTouch*, CCEvent*) {
    // Unlike the other phases, a cancel is not reported to the ancestors.
    setFocused(false);
    cancelUpEvent();
}

void Widget::checkChildInfo(int phase, Widget* sender, const CCPoint& point) {
    // The sender is passed on unchanged, so an ancestor at any height learns which widget was
    // touched. The climb ends where there is no widget parent.
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(phase, sender, point);
}

void Widget::pushDownEvent() {
    // The touch handlers send their event last, so the listener finds the focus already updated.
    if (m_touchEventListener != nullptr && m_touchEventSelector != nullptr) {
        (m_touchEventListener->*m_touchEventSelector)(this, kTouchEventBegan);
    }
}

void Widget::moveEvent() {
    if (m_touchEventListener != nullptr && m_touchEventSelector != nullptr) {
        (m_touchEventListener->*m_touchEventSelector)(this, kTouchEventMoved);
    }
}

void Widget::releaseUpEvent() {
    if (m_touchEventListener != nullptr && m_touchEventSelector != nullptr) {
        (m_touchEventListener->*m_touchEventSelector)(this, kTouchEventEnded);
    }
}

void Widget::cancelUpEvent() {
    if (m_touchEventListener != nullptr && m_touchEventSelector != nullptr) {
        (m_touchEventListener->*m_touchEventSelector)(this, kTouchEventCanceled);
    }
}

CCNode* Widget::getVirtualRenderer() { return this; }

void Widget::setAttachedObject(CCObject* object) {
    // Retained first, so setting the same object again cannot destroy it.
    if (object != nullptr) object->retain();
    if (m_attachedObject != nullptr) m_attachedObject->release();
    m_attachedObject = object;
}

// ---- cloning ----

Widget* Widget::createCloneInstance() { return create(); }

Widget* Widget::clone() {
    Widget* copy = createCloneInstance();
    // Properties go before children: setEnabled runs down the widget children, and on a copy that
    // already had them it would overwrite the flags they took from their own models.
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

void Widget::copyClonedWidgetChildren(Widget* model) {
    CCArray* children = model->getChildren();
    // The child's clone already carries its model's z-order and tag, which this addChild reads
    // back. Nodes added through addNode are not copied.
    for (unsigned int i = 0; Widget* child = widgetAt(children, i); ++i) addChild(child->clone());
}

// The touch listener, the focus and the attached object are not carried over to the copy.
void Widget::copyProperties(Widget* model) {
    setEnabled(model->m_enabled);
    setVisible(model->isVisible());
    setBright(model->m_bright);
    setTouchEnabled(model->m_touchEnabled);
    setZOrder(model->getZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->m_actionTag);
    // Assigned directly, because the setters would run onSizeChanged on half-copied values; the
    // call at the end covers them together.
    m_ignoreSize = model->m_ignoreSize;
    m_size = model->m_size;
    m_customSize = model->m_customSize;
    // Whatever this hook does to the size and position types and percents is overwritten by the
    // lines below.
    copySpecialProperties(model);
    m_sizeType = model->m_sizeType;
    m_sizePercent = model->m_sizePercent;
    m_positionType = model->m_positionType;
    m_positionPercent = model->m_positionPercent;
    // A fresh copy is not running, so setPosition leaves the percent copied above alone.
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    // The angles per axis come after the single angle, so they have the last word.
    setRotationX(model->getRotationX());
    setRotationY(model->getRotationY());
    setFlipX(model->m_flipX);
    setFlipY(model->m_flipY);
    setColor(model->m_color);
    setOpacity(model->m_opacity);
    for (LayoutParameter* parameter : model->m_layoutParameters) {
        // The copy gets parameter objects of its own, so changing one widget's parameter later
        // does not affect the other.
        if (parameter != nullptr) setLayoutParameter(parameter->clone());
    }
    onSizeChanged();
}

}  // namespace ui
}  // namespace engine
