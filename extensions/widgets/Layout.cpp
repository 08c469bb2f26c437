/*
 * Arranges child widgets in a container, paints an optional colour, gradient or image behind them,
 * and clips the drawing by stencil or scissor. Changes to the children, the size or the layout
 * type only mark a layout pass as due; doLayout runs it after the children are sorted and places
 * them by their linear or relative parameters. visit picks the plain, stencil or scissor path, and
 * the scissor path uses a cached rectangle already cut by the enclosing clipping layouts.
 * Background setters store their value and pass it on if a renderer exists, so they may come
 * before it. The scale-9 flag must match the kind of sprite held, because the image pointer is
 * cast by it.
 */
#include "extensions/widgets/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/draw_nodes/CCDrawNode.h"
#include "engine/draw_nodes/CCDrawingPrimitives.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/misc_nodes/StencilLayers.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/platform/GL.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/widgets/UIHelper.h"

namespace engine {
namespace ui {

using extension::CCScale9Sprite;

namespace {

// Null past the end is what stops the child loops in this code, which use the returned pointer as
// their condition. The count is read again on each call, so an index stays in range even if the
// array has shrunk.
Widget* widgetAt(CCArray* array, unsigned int index) {
    return index < array->count() ? static_cast<Widget*>(array->objectAtIndex(index)) : nullptr;
}

// A scissor value the GL view can turn into pixels without leaving the integer range.
float scissorValue(float value) {
    constexpr float kLimit = 16777216.0f;
    // The negated test catches NaN as well as low values, since each comparison with NaN is false.
    // NaN becomes 0, minus infinity becomes -16777216, and plus infinity falls through to the min
    // below and becomes 16777216.
    if (!(value > -kLimit)) return std::isnan(value) ? 0.0f : -kLimit;
    return std::min(value, kLimit);
}

}  // namespace

Layout::Layout() { m_widgetType = kWidgetTypeContainer; }

Layout::~Layout() {
    // Gives back the reference taken in setClippingEnabled. The stencil is not a child of this
    // node, so removing the children does not release it.
    if (m_clippingStencil != nullptr) m_clippingStencil->release();
}

Layout* Layout::create() {
    Layout* layout = new Layout();
    if (!layout->init()) {
        delete layout;
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

CCObject* Layout::createInstance() { return create(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // The layout keeps the size it is given instead of taking one from its content. It starts at
    // size zero with its anchor at the lower-left corner, so its position is that of this corner.
    ignoreContentAdaptWithSize(false);
    setSize(CCSize());
    setAnchorPoint(CCPoint());
    return true;
}

std::string Layout::getDescription() const { return "Layout"; }

// ---- children ----

void Layout::addChild(CCNode* child) {
    CC_REFUSE_IF(child == nullptr, "Layout::addChild: null child");
    addChild(child, child->getZOrder(), child->getTag());
}

void Layout::addChild(CCNode* child, int zOrder) {
    CC_REFUSE_IF(child == nullptr, "Layout::addChild: null child");
    addChild(child, zOrder, child->getTag());
}

void Layout::addChild(CCNode* child, int zOrder, int tag) {
    // Only a widget gets a layout parameter. A plain node is added as it is, and the layout pass,
    // which walks m_widgetChildren, does not place it.
    if (Widget* widget = asWidget(child)) supplyTheLayoutParameterLackToChild(widget);
    Widget::addChild(child, zOrder, tag);
    m_doLayoutDirty = true;
    // A new child can close or break a cycle of relative references, so the next doRelative may
    // log one again. Without the flag a lasting cycle would be logged on each pass.
    m_relativeCycleReported = false;
}

void Layout::removeChild(CCNode* child) { removeChild(child, true); }

void Layout::removeChild(CCNode* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    m_doLayoutDirty = true;
    m_relativeCycleReported = false;
}

void Layout::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    m_doLayoutDirty = true;
    m_relativeCycleReported = false;
}

void Layout::sortAllChildren() {
    Widget::sortAllChildren();
    // The pass runs here, after the sort, so several added or removed children cost one pass.
    // doLayout returns at once when nothing is marked dirty.
    doLayout();
}

// Makes sure that a child has the kind of parameter the current layout type reads, since the
// passes skip a child without one. A parameter of that kind that is already there is kept with its
// gravity, align and margins.
void Layout::supplyTheLayoutParameterLackToChild(Widget* child) {
    if (child == nullptr) return;
    switch (m_layoutType) {
        case kLayoutLinearVertical:
        case kLayoutLinearHorizontal:
            if (child->getLayoutParameter(kLayoutParameterLinear) == nullptr) {
                child->setLayoutParameter(LinearLayoutParameter::create());
            }
            break;
        case kLayoutRelative:
            if (child->getLayoutParameter(kLayoutParameterRelative) == nullptr) {
                child->setLayoutParameter(RelativeLayoutParameter::create());
            }
            break;
        default:
            break;
    }
}

void Layout::setLayoutType(LayoutType type) {
    m_layoutType = type;
    // Children added under another type may lack the parameter the new type needs, so each one is
    // checked again. m_layoutType is set first because the helper reads it.
    for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) {
        supplyTheLayoutParameterLackToChild(child);
    }
    m_doLayoutDirty = true;
}

// ---- life cycle ----

void Layout::onEnter() {
    Widget::onEnter();
    // The stencil node hangs outside the child tree, so entering and leaving the scene must be
    // passed on to it by hand, here and in onExit.
    if (m_clippingStencil != nullptr) m_clippingStencil->onEnter();
    m_doLayoutDirty = true;
    m_clippingRectDirty = true;
}

void Layout::onExit() {
    Widget::onExit();
    if (m_clippingStencil != nullptr) m_clippingStencil->onExit();
}

bool Layout::hitTest(const CCPoint& point) {
    // The point is brought into the layout's own space, so position, scale and rotation are
    // already taken out and a plain comparison with m_size is enough. The edges count as inside:
    // for a 100 by 50 layout, (100, 50) hits and (100.5, 10) does not.
    const CCPoint local = convertToNodeSpace(point);
    return local.x >= 0 && local.x <= m_size.width && local.y >= 0 && local.y <= m_size.height;
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    CCNodeRGBA::setContentSize(m_size);
    // The stencil shape, the background image and the colour layers hold their own copies of the
    // size, so each one has to be brought up to date here. A scale-9 image is stretched to the
    // layout, while a plain sprite is only centred again.
    setStencilClippingSize(m_size);
    m_doLayoutDirty = true;
    m_clippingRectDirty = true;
    if (m_backGroundImage != nullptr) {
        m_backGroundImage->setPosition(CCPoint(m_size.width / 2.0f, m_size.height / 2.0f));
        if (m_backGroundScale9Enabled)
            static_cast<CCScale9Sprite*>(m_backGroundImage)->setPreferredSize(m_size);
    }
    if (m_colorRender != nullptr) m_colorRender->setContentSize(m_size);
    if (m_gradientRender != nullptr) m_gradientRender->setContentSize(m_size);
}

// ---- clipping ----

void Layout::visit() {
    // A disabled layout draws neither itself nor its children.
    if (!m_enabled) return;
    if (!m_clippingEnabled) {
        CCNodeRGBA::visit();
        return;
    }
    switch (m_clippingType) {
        case kLayoutClippingStencil:
            stencilClippingVisit();
            break;
        case kLayoutClippingScissor:
            scissorClippingVisit();
            break;
        default:
            break;
    }
}

void Layout::setClippingEnabled(bool enabled) {
    if (enabled == m_clippingEnabled) return;
    // Set before the stencil is built, because setStencilClippingSize does nothing while the flag
    // is false. The scissor type needs no object, so for it the flag is all that changes.
    m_clippingEnabled = enabled;
    if (m_clippingType != kLayoutClippingStencil) return;
    if (enabled) {
        // The bit count is read at the first stencil visit made with a context, so a clipping
        // layout can be built without one.
        m_clippingStencil = CCDrawNode::create();
        // A running layout has already had its onEnter, so the new stencil is entered here; one
        // that is not running passes it on later from its own onEnter.
        if (m_bRunning) m_clippingStencil->onEnter();
        // create returns an autoreleased node and no parent holds it, so this reference keeps it
        // alive until clipping is turned off, the type changes or the layout is destroyed.
        m_clippingStencil->retain();
        setStencilClippingSize(m_size);
    } else {
        if (m_bRunning) m_clippingStencil->onExit();
        m_clippingStencil->release();
        m_clippingStencil = nullptr;
    }
}

void Layout::setClippingType(LayoutClippingType type) {
    if (type == m_clippingType) return;
    const bool enabled = m_clippingEnabled;
    // Clipping is turned off under the old type and on again under the new one, so a stencil node
    // is released or created as needed. Changing m_clippingType first would make
    // setClippingEnabled act for the wrong type. If clipping was off, both calls return at once.
    setClippingEnabled(false);
    m_clippingType = type;
    setClippingEnabled(enabled);
}

// The shape is drawn from m_size, not from the argument, so m_size must be up to date before the
// call. The old polygon is cleared first; otherwise a layout that shrinks would keep its larger
// outline. The colour does not show, since the shape is drawn with a stencil test that fails
// everywhere.
void Layout::setStencilClippingSize(const CCSize&) {
    if (!m_clippingEnabled || m_clippingType != kLayoutClippingStencil || m_clippingStencil == nullptr)
        return;
    const CCPoint corners[4] = {CCPoint(0, 0), CCPoint(m_size.width, 0), CCPoint(m_size.width, m_size.height),
                                CCPoint(0, m_size.height)};
    const ccColor4F green = ccc4f(0, 1, 0, 1);
    m_clippingStencil->clear();
    m_clippingStencil->drawPolygon(corners, 4, green, 0, green);
}

void Layout::stencilClippingVisit() {
    // With no stencil node, a hidden one or no stencil bits in the frame buffer, the content is
    // drawn unclipped rather than left out.
    if (m_clippingStencil == nullptr || !m_clippingStencil->isVisible() || StencilLayers::readBits() < 1) {
        CCNodeRGBA::visit();
        return;
    }
    const int layer = StencilLayers::enterLayer();
    if (layer < 0) {
        // Every bit is taken by enclosing clipping levels: drawn unclipped.
        CCNodeRGBA::visit();
        return;
    }
    // Each nested clipping level has one bit of its own: layer 0 gives mask 1 and layer 2 gives
    // mask 4. An inner layout can then write its shape without touching the bits of the outer
    // ones.
    const GLuint mask = 1u << layer;
    const gl::Api& g = gl::api();
    const StencilLayers::SavedState saved = StencilLayers::beginShape(mask);

    // Clear this layer's bit over the whole viewport.
    g.glStencilFunc(GL_NEVER, static_cast<GLint>(mask), mask);
    // With GL_NEVER each fragment fails the stencil test, so no colour is written and only the
    // first operation, the one for a failed test, takes effect. Here it sets the bit to zero.
    g.glStencilOp(GL_ZERO, GL_KEEP, GL_KEEP);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    // With both matrices at identity, the corners (-1, -1) and (1, 1) are those of clip space, so
    // the rectangle fills the viewport wherever the layout is. Both matrices are pushed and popped
    // as pairs, and the mode ends on modelview, which the shape below relies on.
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    ccDrawSolidRect(CCPoint(-1, -1), CCPoint(1, 1), ccc4f(1, 1, 1, 1));
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();

    // Write the layout's rectangle into the bit.
    g.glStencilFunc(GL_NEVER, static_cast<GLint>(mask), mask);
    g.glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    kmGLPushMatrix();
    // The stencil has no parent, so the layout's own transform is applied by hand to put the shape
    // where the layout is. It is popped before the content is drawn, because CCNodeRGBA::visit
    // applies the transform itself and would otherwise apply it twice.
    transform();
    m_clippingStencil->visit();
    kmGLPopMatrix();

    // Draw where this bit and every enclosing one are set.
    StencilLayers::beginContent(saved, mask);
    CCNodeRGBA::visit();

    StencilLayers::restore(saved);
    // Each layer gained from enterLayer has to be given back, or later layouts would find fewer
    // free bits. The two early returns above hold no layer, so they have nothing to return.
    StencilLayers::leaveLayer(layer);
}

void Layout::scissorClippingVisit() {
    // This call comes first because it also sets m_handleScissor, which is tested below. The
    // rectangle is copied, so visiting the children cannot change it halfway.
    const CCRect rect = getClippingRect();
    CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView();
    const gl::Api& g = gl::api();
    if (m_handleScissor) {
        // The outermost scissor layout owns the test; a clip around it that is not a layout (a
        // scroll view) still cuts its box, and gets its own box back afterwards.
        if (view != nullptr) {
            m_scissorClip.begin(view->pixelBoxInPoints(scissorValue(rect.origin.x), scissorValue(rect.origin.y),
                                                       scissorValue(rect.size.width),
                                                       scissorValue(rect.size.height)));
        }
        CCNodeRGBA::visit();
        if (view != nullptr) m_scissorClip.end();
        return;
    }
    // An enclosing scissor layout owns the test; its box is put back afterwards, so the
    // siblings drawn after this layout are cut by the enclosing box only.
    GLint enclosingBox[4] = {0, 0, 0, 0};
    // The box is read from GL itself in pixels and put back through glScissor in pixels, so it
    // goes through no conversion to points and back.
    g.glGetIntegerv(GL_SCISSOR_BOX, enclosingBox);
    if (view != nullptr) {
        view->setScissorInPoints(scissorValue(rect.origin.x), scissorValue(rect.origin.y),
                                 scissorValue(rect.size.width), scissorValue(rect.size.height));
    }
    CCNodeRGBA::visit();
    // Asked again: the children's queued quads are drawn inside the box first.
    gl::api().glScissor(enclosingBox[0], enclosingBox[1], enclosingBox[2], enclosingBox[3]);
}

// Computes the layout's rectangle in world space, cut by the nearest clipping layout above it, and
// finds whether this layout owns the scissor test. onEnter and onSizeChanged mark the result as
// stale; until then the stored rectangle, m_clippingParent and m_handleScissor are used again.
const CCRect& Layout::getClippingRect() {
    if (!m_clippingRectDirty) return m_clippingRect;
    m_clippingRectDirty = false;
    m_handleScissor = true;
    m_clippingParent = nullptr;
    const CCPoint origin = convertToWorldSpace(CCPoint());
    const CCAffineTransform t = nodeToWorldTransform();
    // t.a and t.d carry the scale of the layout and its parents: a layout 100 wide under a scale
    // of 2 covers 200 in world space.
    const float width = m_size.width * t.a;
    const float height = m_size.height * t.d;
    bool firstClippingFound = false;
    for (Layout* parent = asLayout(getWidgetParent()); parent != nullptr;
         parent = asLayout(parent->getWidgetParent())) {
        // Layouts without clipping are passed over. The nearest clipping one, of either type,
        // becomes m_clippingParent, and the walk goes on past stencil layouts because a scissor
        // layout further up still owns the test.
        if (!parent->isClippingEnabled()) continue;
        if (!firstClippingFound) {
            m_clippingParent = parent;
            firstClippingFound = true;
        }
        if (parent->m_clippingType == kLayoutClippingScissor) {
            m_handleScissor = false;
            break;
        }
    }
    // The node space origin is the rectangle's lower-left corner whatever the anchor (the
    // layout's content size is its size), as the stencil shape and hitTest take it.
    if (m_clippingParent == nullptr) {
        m_clippingRect = CCRect(origin.x, origin.y, width, height);
        return m_clippingRect;
    }
    // The parent's rectangle is already cut by its own clipping parents, so cutting by this one
    // takes in the whole chain.
    const CCRect parentRect = m_clippingParent->getClippingRect();
    float x = origin.x;
    float y = origin.y;
    float w = width;
    float h = height;
    // The four sides are cut one by one. With a parent at (0, 0) of 100 by 100 and a layout at
    // (-20, 50) of 80 by 80, the left overhang is -20, giving x 0 and width 60. The right edge at
    // 60 stays inside, and the top edge at 130 overhangs by 30, giving height 50. The result is
    // (0, 50, 60, 50).
    const float leftOverhang = origin.x - parentRect.origin.x;
    if (leftOverhang < 0) {
        x = parentRect.origin.x;
        w += leftOverhang;
    }
    const float rightOverhang = (origin.x + width) - (parentRect.origin.x + parentRect.size.width);
    if (rightOverhang > 0) w -= rightOverhang;
    const float topOverhang = (origin.y + height) - (parentRect.origin.y + parentRect.size.height);
    if (topOverhang > 0) h -= topOverhang;
    const float bottomOverhang = origin.y - parentRect.origin.y;
    if (bottomOverhang < 0) {
        y = parentRect.origin.y;
        h += bottomOverhang;
    }
    // A layout wholly outside its parent ends with a negative size: 80 wide at x -90 gives 80 - 90
    // = -10. It is raised to 0, since glScissor refuses a negative width or height.
    m_clippingRect = CCRect(x, y, std::max(w, 0.0f), std::max(h, 0.0f));
    return m_clippingRect;
}

// ---- layout pass ----

void Layout::doLayout() {
    if (!m_doLayoutDirty) return;
    switch (m_layoutType) {
        case kLayoutLinearVertical:
            doLinearVertical();
            break;
        case kLayoutLinearHorizontal:
            doLinearHorizontal();
            break;
        case kLayoutRelative:
            doRelative();
            break;
        default:
            break;
    }
    // Cleared last, so a change that marks the layout dirty while children are being placed does
    // not start another pass.
    m_doLayoutDirty = false;
}

void Layout::doLinearVertical() {
    const CCSize layoutSize = getSize();
    // Children are stacked from the top edge downwards, as y grows upwards. In a layout of 100 by
    // 200, a first child of 40 by 20 with anchor (0.5, 0.5) gets x 20 and y 200 - 10 = 190, and a
    // top margin of 5 lowers it to 185.
    float top = layoutSize.height;
    for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) {
        auto* parameter =
            static_cast<LinearLayoutParameter*>(child->getLayoutParameter(kLayoutParameterLinear));
        // A child without a linear parameter keeps its position and takes up no room in the stack.
        if (parameter == nullptr) continue;
        const CCPoint anchor = child->getAnchorPoint();
        const CCSize size = child->getSize();
        float x = anchor.x * size.width;
        float y = top - (1.0f - anchor.y) * size.height;
        switch (parameter->getGravity()) {
            case kLinearGravityRight:
                x = layoutSize.width - (1.0f - anchor.x) * size.width;
                break;
            case kLinearGravityCenterHorizontal:
                // The anchor offset keeps the middle of the child on the middle of the layout.
                // With width 100 and a child 40 wide, anchor 0 gives 50 - 20 = 30, so the child
                // spans 30 to 70; anchor 0.5 gives 50.
                x = layoutSize.width / 2.0f - size.width * (0.5f - anchor.x);
                break;
            default:
                break;
        }
        const Margin& margin = parameter->getMargin();
        x += margin.left;
        y -= margin.top;
        child->setPosition(CCPoint(x, y));
        // Read after setPosition, so the child's own top margin is already in it and only the
        // bottom margin is added to the gap before the next child.
        top = child->getBottomInParent() - margin.bottom;
    }
}

void Layout::doLinearHorizontal() {
    const CCSize layoutSize = getSize();
    // The counterpart of doLinearVertical: left moves rightwards from 0 by each child's right edge
    // and right margin, while gravity chooses the height. In a layout 200 high, a child 20 high
    // with anchor 0.5 gets y 190 by default, 100 when centred and 10 at the bottom, before
    // margins.
    float left = 0;
    for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) {
        auto* parameter =
            static_cast<LinearLayoutParameter*>(child->getLayoutParameter(kLayoutParameterLinear));
        if (parameter == nullptr) continue;
        const CCPoint anchor = child->getAnchorPoint();
        const CCSize size = child->getSize();
        float x = left + anchor.x * size.width;
        float y = layoutSize.height - (1.0f - anchor.y) * size.height;
        switch (parameter->getGravity()) {
            case kLinearGravityBottom:
                y = anchor.y * size.height;
                break;
            case kLinearGravityCenterVertical:
                y = layoutSize.height / 2.0f - size.height * (0.5f - anchor.y);
                break;
            default:
                break;
        }
        const Margin& margin = parameter->getMargin();
        x += margin.left;
        y -= margin.top;
        child->setPosition(CCPoint(x, y));
        // The edge is taken from the position just set, so the left margin is included once and
        // the next child starts beyond the right margin.
        left = child->getRightInParent() + margin.right;
    }
}

namespace {

// Where a relative child goes before its margin: against the layout of size (W, H) for
// aligns 1 to 9, against `relative` (null when not found: the origin) for 10 to 21.
CCPoint relativePosition(int align, const CCSize& layoutSize, Widget* child, Widget* relative) {
    const float W = layoutSize.width;
    const float H = layoutSize.height;
    const CCPoint anchor = child->getAnchorPoint();
    const float ax = anchor.x;
    const float ay = anchor.y;
    const float w = child->getSize().width;
    const float h = child->getSize().height;
    switch (align) {
        // A position is that of the child's anchor, so each formula adds the anchor's distance
        // from the edge being aligned. In a layout of 200 by 100, a child of 40 by 20 with anchor
        // (0.5, 0.5) goes to (20, 90) at the top left and to (180, 10) at the bottom right.
        case kRelativeAlignNone:
        case kRelativeAlignParentTopLeft:
            return CCPoint(ax * w, H - (1 - ay) * h);
        case kRelativeAlignParentTopCenterHorizontal:
            return CCPoint(W * 0.5f - w * (0.5f - ax), H - (1 - ay) * h);
        case kRelativeAlignParentTopRight:
            return CCPoint(W - (1 - ax) * w, H - (1 - ay) * h);
        case kRelativeAlignParentLeftCenterVertical:
            return CCPoint(ax * w, H * 0.5f - h * (0.5f - ay));
        case kRelativeAlignParentCenter:
            return CCPoint(W * 0.5f - w * (0.5f - ax), H * 0.5f - h * (0.5f - ay));
        case kRelativeAlignParentRightCenterVertical:
            return CCPoint(W - (1 - ax) * w, H * 0.5f - h * (0.5f - ay));
        case kRelativeAlignParentLeftBottom:
            return CCPoint(ax * w, ay * h);
        case kRelativeAlignParentBottomCenterHorizontal:
            return CCPoint(W * 0.5f - w * (0.5f - ax), ay * h);
        case kRelativeAlignParentRightBottom:
            return CCPoint(W - (1 - ax) * w, ay * h);
        default:
            break;
    }
    // Has to come before the edges are read, since relative may be null from here on.
    if (align < kRelativeAlignAboveLeft || align > kRelativeAlignBelowRight || relative == nullptr)
        return CCPoint();
    // The edges are those the relative widget has now, margin included, which is why doRelative
    // holds a child back until the widget it refers to has been placed.
    const float L = relative->getLeftInParent();
    const float R = relative->getRightInParent();
    const float B = relative->getBottomInParent();
    const float T = relative->getTopInParent();
    const float rw = relative->getSize().width;
    const float rh = relative->getSize().height;
    switch (align) {
        case kRelativeAlignAboveLeft:
            return CCPoint(L + ax * w, T + ay * h);
        case kRelativeAlignAboveCenter:
            // Lines up the two middles and rests the child's bottom edge on the relative widget's
            // top. With L 50, rw 60, w 40 and anchor 0, x is 50 + 30 - 20 = 60; the child spans 60
            // to 100, and both middles are at 80.
            return CCPoint(L + rw * 0.5f + ax * w - w * 0.5f, T + ay * h);
        case kRelativeAlignAboveRight:
            return CCPoint(R - (1 - ax) * w, T + ay * h);
        case kRelativeAlignLeftOfTop:
            return CCPoint(L - (1 - ax) * w, T - (1 - ay) * h);
        case kRelativeAlignLeftOfCenter:
            // The same centring on the vertical axis: with B 10, rh 40, h 20 and anchor 0, y is 10
            // + 20 - 10 = 20, so both middles are at 30.
            return CCPoint(L - (1 - ax) * w, B + rh * 0.5f + ay * h - h * 0.5f);
        case kRelativeAlignLeftOfBottom:
            return CCPoint(L - (1 - ax) * w, B + ay * h);
        case kRelativeAlignRightOfTop:
            return CCPoint(R + ax * w, T - (1 - ay) * h);
        case kRelativeAlignRightOfCenter:
            return CCPoint(R + ax * w, B + rh * 0.5f + ay * h - h * 0.5f);
        case kRelativeAlignRightOfBottom:
            return CCPoint(R + ax * w, B + ay * h);
        case kRelativeAlignBelowLeft:
            return CCPoint(L + ax * w, B - (1 - ay) * h);
        case kRelativeAlignBelowCenter:
            return CCPoint(L + rw * 0.5f + ax * w - w * 0.5f, B - (1 - ay) * h);
        default:  // kRelativeAlignBelowRight
            return CCPoint(R - (1 - ax) * w, B - (1 - ay) * h);
    }
}

// The child's own margin as the align uses it.
CCPoint relativeMargin(int align, const Margin& m) {
    // A margin pushes the child away from the edge it is aligned to: left adds to x, right takes
    // from it, bottom adds to y and top takes from it. An axis on which the child is centred gets
    // none. With left 5 and top 3, the top-left align gives (5, -3).
    switch (align) {
        case kRelativeAlignNone:
        case kRelativeAlignParentTopLeft:
        case kRelativeAlignRightOfTop:
        case kRelativeAlignBelowLeft:
            return CCPoint(m.left, -m.top);
        case kRelativeAlignParentTopCenterHorizontal:
        case kRelativeAlignBelowCenter:
            return CCPoint(0, -m.top);
        case kRelativeAlignParentTopRight:
        case kRelativeAlignLeftOfTop:
        case kRelativeAlignBelowRight:
            return CCPoint(-m.right, -m.top);
        case kRelativeAlignParentLeftCenterVertical:
        case kRelativeAlignRightOfCenter:
            return CCPoint(m.left, 0);
        case kRelativeAlignParentRightCenterVertical:
        case kRelativeAlignLeftOfCenter:
            return CCPoint(-m.right, 0);
        case kRelativeAlignParentLeftBottom:
        case kRelativeAlignAboveLeft:
        case kRelativeAlignRightOfBottom:
            return CCPoint(m.left, m.bottom);
        case kRelativeAlignParentBottomCenterHorizontal:
        case kRelativeAlignAboveCenter:
            return CCPoint(0, m.bottom);
        case kRelativeAlignParentRightBottom:
        case kRelativeAlignAboveRight:
        case kRelativeAlignLeftOfBottom:
            return CCPoint(-m.right, m.bottom);
        default:  // the centre of the layout and values past the last align
            return CCPoint();
    }
}

}  // namespace

void Layout::doRelative() {
    const CCSize layoutSize = getSize();
    unsigned int unfinished = 0;
    for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) {
        if (auto* parameter =
                static_cast<RelativeLayoutParameter*>(child->getLayoutParameter(kLayoutParameterRelative))) {
            // The put marks left by an earlier pass are cleared for all children before any is
            // placed. Otherwise a child could be lined up with the old position of its relative
            // widget.
            parameter->setPut(false);
            ++unfinished;
        }
    }
    // Each pass places at least one child unless the rest wait on each other in a cycle, so
    // a pass per child always finishes an acyclic layout; what a cycle leaves is placed as if
    // its relative widget did not exist.
    const unsigned int passes = unfinished;
    // A child placed early in a pass can be used by those after it in the same pass, so the loop
    // often ends well before its limit. If A and B each refer to the other, passes 0 and 1 place
    // neither, and pass 2 is the last resort that places both.
    for (unsigned int pass = 0; pass <= passes && unfinished > 0; ++pass) {
        const bool lastResort = pass == passes;
        if (lastResort && !m_relativeCycleReported) {
            m_relativeCycleReported = true;
            CCLog(
                "Layout \"%s\": relative references never resolve (a cycle); %u children placed against "
                "nothing",
                getName(), unfinished);
        }
        for (unsigned int i = 0; Widget* child = widgetAt(m_widgetChildren, i); ++i) {
            auto* parameter =
                static_cast<RelativeLayoutParameter*>(child->getLayoutParameter(kLayoutParameterRelative));
            if (parameter == nullptr || parameter->isPut()) continue;
            const int align = parameter->getAlign();
            const char* name = parameter->getRelativeToWidgetName();
            Widget* relative = nullptr;
            // In the last resort the name is not looked up, so relative stays null,
            // relativePosition answers the origin and only the child's margin moves it.
            if (!lastResort && name[0] != '\0') {
                relative = UIHelper::seekWidgetByRelativeName(this, name);
                // Only the aligns against another widget have to wait. A child aligned to the
                // layout is placed at once even if it names a widget, and so is one whose relative
                // widget has no relative parameter and thus is not placed by this pass.
                if (relative != nullptr && align >= kRelativeAlignAboveLeft &&
                    align <= kRelativeAlignBelowRight) {
                    auto* relativeParameter = static_cast<RelativeLayoutParameter*>(
                        relative->getLayoutParameter(kLayoutParameterRelative));
                    if (relativeParameter != nullptr && !relativeParameter->isPut()) continue;
                }
            }
            const CCPoint position = relativePosition(align, layoutSize, child, relative) +
                                     relativeMargin(align, parameter->getMargin());
            child->setPosition(position);
            parameter->setPut(true);
            --unfinished;
        }
    }
}

// ---- background colour ----

void Layout::setBackGroundColorType(LayoutBackGroundColorType type) {
    if (type == m_colorType) return;
    // The renderer of the type being left is removed. Under the type None there is none to remove,
    // which the null tests below take care of.
    const bool dropColor =
        m_colorType == kLayoutBackGroundColorNone || m_colorType == kLayoutBackGroundColorSolid;
    const bool dropGradient =
        m_colorType == kLayoutBackGroundColorNone || m_colorType == kLayoutBackGroundColorGradient;
    if (dropColor && m_colorRender != nullptr) {
        CCNodeRGBA::removeChild(m_colorRender, true);
        // Removing the child drops the reference that kept the renderer alive, so the pointer must
        // be cleared with it; the setters take a null pointer to mean that there is no renderer.
        m_colorRender = nullptr;
    }
    if (dropGradient && m_gradientRender != nullptr) {
        CCNodeRGBA::removeChild(m_gradientRender, true);
        m_gradientRender = nullptr;
    }
    m_colorType = type;
    if (type == kLayoutBackGroundColorSolid) {
        m_colorRender = CCLayerColor::createEmpty();
        // A new renderer takes over the size, opacity and colours stored so far, so these may be
        // set before the type is chosen.
        m_colorRender->setContentSize(m_size);
        m_colorRender->setOpacity(m_cOpacity);
        m_colorRender->setColor(m_cColor);
        // Order -2 puts the colour behind the background image, which is added at -1, and both
        // behind children of order 0 or more.
        CCNodeRGBA::addChild(m_colorRender, -2, -1);
    } else if (type == kLayoutBackGroundColorGradient) {
        m_gradientRender = CCLayerGradient::create();
        m_gradientRender->setContentSize(m_size);
        m_gradientRender->setOpacity(m_cOpacity);
        m_gradientRender->setStartColor(m_gStartColor);
        m_gradientRender->setEndColor(m_gEndColor);
        m_gradientRender->setVector(m_alongVector);
        CCNodeRGBA::addChild(m_gradientRender, -2, -1);
    }
}

void Layout::setBackGroundColor(const ccColor3B& color) {
    m_cColor = color;
    if (m_colorRender != nullptr) m_colorRender->setColor(color);
}

void Layout::setBackGroundGradientColors(const ccColor3B& startColor, const ccColor3B& endColor) {
    m_gStartColor = startColor;
    if (m_gradientRender != nullptr) m_gradientRender->setStartColor(startColor);
    m_gEndColor = endColor;
    if (m_gradientRender != nullptr) m_gradientRender->setEndColor(endColor);
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    // The solid colour and the gradient share this one opacity, so it carries over when the type
    // changes.
    m_cOpacity = opacity;
    if (m_colorType == kLayoutBackGroundColorSolid && m_colorRender != nullptr)
        m_colorRender->setOpacity(opacity);
    if (m_colorType == kLayoutBackGroundColorGradient && m_gradientRender != nullptr) {
        m_gradientRender->setOpacity(opacity);
    }
}

void Layout::setBackGroundColorVector(const CCPoint& vector) {
    m_alongVector = vector;
    if (m_gradientRender != nullptr) m_gradientRender->setVector(vector);
}

// ---- background image ----

void Layout::addBackGroundImage() {
    // The flag decides which class is built, and later code casts m_backGroundImage by the same
    // flag, so it must not change while a sprite of the other kind is held.
    if (m_backGroundScale9Enabled) {
        CCScale9Sprite* sprite = CCScale9Sprite::createEmpty();
        sprite->setPreferredSize(m_size);
        m_backGroundImage = sprite;
    } else {
        m_backGroundImage = CCSprite::createEmpty();
    }
    CCNodeRGBA::addChild(m_backGroundImage, -1, -1);
    m_backGroundImage->setPosition(CCPoint(m_size.width / 2.0f, m_size.height / 2.0f));
}

void Layout::removeBackGroundImage() {
    if (m_backGroundImage == nullptr) return;
    CCNodeRGBA::removeChild(m_backGroundImage, true);
    m_backGroundImage = nullptr;
}

void Layout::setBackGroundImage(const char* fileName, TextureResType texType) {
    if (fileName == nullptr || fileName[0] == '\0') return;
    if (m_backGroundImage == nullptr) addBackGroundImage();
    m_backGroundImageFileName = fileName;
    m_bgImageTexType = texType;
    if (m_backGroundScale9Enabled) {
        auto* sprite = static_cast<CCScale9Sprite*>(m_backGroundImage);
        // With any other resource type nothing is loaded, though the name and type are already
        // stored.
        if (texType == kTextureResLocal) {
            sprite->initWithFile(fileName);
        } else if (texType == kTextureResSpriteFrame) {
            sprite->initWithSpriteFrameName(fileName);
        }
        // Set after the load, so the sprite spans the layout whatever the image's own size.
        sprite->setPreferredSize(m_size);
    } else {
        auto* sprite = static_cast<CCSprite*>(m_backGroundImage);
        if (texType == kTextureResLocal) {
            sprite->initWithFile(fileName);
        } else if (texType == kTextureResSpriteFrame) {
            sprite->initWithSpriteFrameName(fileName);
        }
    }
    m_backGroundImage->setPosition(CCPoint(m_size.width / 2.0f, m_size.height / 2.0f));
    // The stored tint and opacity are applied after each load, so values set before there was an
    // image take effect too.
    if (CCRGBAProtocol* rgba = m_backGroundImage->getRGBAProtocol()) {
        rgba->setColor(m_backGroundImageColor);
        rgba->setOpacity(m_backGroundImageOpacity);
    }
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (enabled == m_backGroundScale9Enabled) return;
    // The old sprite goes before the flag changes and the new one is built after it, which keeps
    // flag and sprite kind in step. The image is then loaded from the stored name; if that is
    // empty, the new sprite stays without an image.
    removeBackGroundImage();
    m_backGroundScale9Enabled = enabled;
    addBackGroundImage();
    setBackGroundImage(m_backGroundImageFileName.c_str(), m_bgImageTexType);
    setBackGroundImageCapInsets(m_backGroundImageCapInsets);
}

void Layout::setBackGroundImageCapInsets(const CCRect& capInsets) {
    m_backGroundImageCapInsets = capInsets;
    // A plain sprite has no cap insets. They stay stored and are applied when
    // setBackGroundImageScale9Enabled builds a scale-9 sprite.
    if (m_backGroundScale9Enabled && m_backGroundImage != nullptr) {
        static_cast<CCScale9Sprite*>(m_backGroundImage)->setCapInsets(capInsets);
    }
}

void Layout::setBackGroundImageColor(const ccColor3B& color) {
    m_backGroundImageColor = color;
    if (CCRGBAProtocol* rgba =
            m_backGroundImage != nullptr ? m_backGroundImage->getRGBAProtocol() : nullptr) {
        rgba->setColor(color);
    }
}

void Layout::setBackGroundImageOpacity(uint8_t opacity) {
    m_backGroundImageOpacity = opacity;
    if (CCRGBAProtocol* rgba =
            m_backGroundImage != nullptr ? m_backGroundImage->getRGBAProtocol() : nullptr) {
        rgba->setOpacity(opacity);
    }
}

// ---- cloning ----

Widget* Layout::createCloneInstance() { return create(); }

void Layout::copyClonedWidgetChildren(Widget* model) { Widget::copyClonedWidgetChildren(model); }

void Layout::copySpecialProperties(Widget* widget) {
    Layout* model = asLayout(widget);
    if (model == nullptr) return;
    // The scale-9 mode comes first, so the image is loaded once into the right kind of sprite and
    // the insets have a sprite to go to.
    setBackGroundImageScale9Enabled(model->m_backGroundScale9Enabled);
    setBackGroundImage(model->m_backGroundImageFileName.c_str(), model->m_bgImageTexType);
    setBackGroundImageCapInsets(model->m_backGroundImageCapInsets);
    setBackGroundColorType(model->m_colorType);
    setBackGroundColor(model->m_cColor);
    setBackGroundGradientColors(model->m_gStartColor, model->m_gEndColor);
    setBackGroundColorOpacity(model->m_cOpacity);
    setBackGroundColorVector(model->m_alongVector);
    // Through the getters: a scroll view answers its content's layout type.
    setLayoutType(model->getLayoutType());
    // The order of these two does not matter for the result: setClippingType turns clipping off
    // and on again around the change, so a stencil made for the first type is released if the
    // model uses the scissor.
    setClippingEnabled(model->isClippingEnabled());
    setClippingType(model->getClippingType());
}

}  // namespace ui
}  // namespace engine
