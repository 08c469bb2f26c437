/*
 * Stores target-action pairs in one list per event bit and calls them when a mask of bits is sent,
 * and holds the flags and state that subclasses draw from. The state setters store their value and
 * then call the virtual needsLayout, so a subclass redraws without being asked by the caller.
 * Adding, removing and sending all go through dispatchListForControlEvent, which hands out the
 * live list for a bit. The touch helpers measure in the parent's space, so a control has to be in
 * a node tree before it can be hit.
 */
#include "extensions/controls/CCControl.h"

#include <algorithm>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCAssert.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace engine {
namespace extension {

// Works from edges, not sizes: (0, 0, 10, 10) and (5, 5, 10, 10) give right = 15 and top = 15,
// hence (0, 0, 15, 15).
engine::CCRect CCRectUnion(const engine::CCRect& a, const engine::CCRect& b) {
    const float x = std::min(a.getMinX(), b.getMinX());
    const float y = std::min(a.getMinY(), b.getMinY());
    const float right = std::max(a.getMaxX(), b.getMaxX());
    const float top = std::max(a.getMaxY(), b.getMaxY());
    return engine::CCRect(x, y, right - x, top - y);
}

CCControl::CCControl() = default;

CCControl::~CCControl() {
    if (m_pDispatchTable != nullptr) m_pDispatchTable->release();
}

CCControl* CCControl::create() {
    auto* control = new CCControl();
    if (!control->init()) {
        // The object is not in the autorelease pool yet, so nothing else releases it on this path.
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

bool CCControl::init() {
    if (!CCLayerRGBA::init()) return false;
    m_eState = CCControlStateNormal;
    // These virtual calls reach a subclass's overrides before its own init has continued, so an
    // override must cope with fields that are not set up. CCControlButton does so by leaving
    // needsLayout early.
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    setTouchPriority(1);
    // A repeated init starts with an empty table: the pairs registered before it are dropped.
    if (m_pDispatchTable != nullptr) m_pDispatchTable->release();
    m_pDispatchTable = new engine::CCDictionary();
    return true;
}

void CCControl::onEnter() { CCLayerRGBA::onEnter(); }
void CCControl::onExit() { CCLayerRGBA::onExit(); }

void CCControl::registerWithTouchDispatcher() {
    if (engine::CCTouchDispatcher* dispatcher = engine::CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->addTargetedDelegate(this, getTouchPriority(), true);
    }
}

void CCControl::setOpacityModifyRGB(bool value) {
    m_bOpacityModifyRGB = value;
    engine::CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        // Reaches the children present now; a child without the RGBA protocol is passed over.
        if (auto* rgba = static_cast<engine::CCNode*>(child)->getRGBAProtocol()) rgba->setOpacityModifyRGB(value);
    }
}

bool CCControl::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

void CCControl::setEnabled(bool enabled) {
    m_bEnabled = enabled;
    m_eState = enabled ? CCControlStateNormal : CCControlStateDisabled;
    needsLayout();
}

void CCControl::setSelected(bool selected) {
    m_bSelected = selected;
    needsLayout();
}

void CCControl::setHighlighted(bool highlighted) {
    m_bHighlighted = highlighted;
    needsLayout();
}

void CCControl::sendActionsForControlEvents(int controlEvents) {
    // An action may release the control, or change the lists being walked: keep the control
    // and the invocations of each list alive until the walk is done.
    engine::RefPtr<CCControl> keepAlive(this);
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        // A mask of 5 passes here for i = 0 and i = 2, so the lists for 1 and 4 are walked.
        if ((controlEvents & (1 << i)) == 0) continue;
        engine::RefPtr<engine::CCArray> list(dispatchListForControlEvent(1 << i));
        std::vector<engine::RefPtr<CCInvocation>> snapshot;
        snapshot.reserve(list->count());
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(list.get(), object) snapshot.emplace_back(static_cast<CCInvocation*>(object));
        for (const auto& invocation : snapshot) {
            // If the first action removes the second pair, that pair is still in the snapshot but
            // no longer in the list, so it is skipped.
            if (list->containsObject(invocation.get())) invocation->invoke(this);
        }
    }
}

void CCControl::addTargetWithActionForControlEvents(engine::CCObject* target, SEL_CCControlHandler action,
                                                    int controlEvents) {
    // Each bit gets its own invocation, so a pair added for mask 5 can later be removed from event
    // 1 and stay on event 4.
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if ((controlEvents & (1 << i)) != 0) addTargetWithActionForControlEvent(target, action, 1 << i);
    }
}

void CCControl::addTargetWithActionForControlEvent(engine::CCObject* target, SEL_CCControlHandler action,
                                                   int controlEvent) {
    // Duplicates are not looked for: a pair added twice is called twice per send.
    dispatchListForControlEvent(controlEvent)->addObject(CCInvocation::create(target, action, controlEvent));
}

void CCControl::removeTargetWithActionForControlEvents(engine::CCObject* target, SEL_CCControlHandler action,
                                                       int controlEvents) {
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if ((controlEvents & (1 << i)) != 0) removeTargetWithActionForControlEvent(target, action, 1 << i);
    }
}

void CCControl::removeTargetWithActionForControlEvent(engine::CCObject* target, SEL_CCControlHandler action,
                                                      int controlEvent) {
    engine::CCArray* list = dispatchListForControlEvent(controlEvent);
    if (target == nullptr && action == nullptr) {
        list->removeAllObjects();
        return;
    }
    // A null target or action matches everything, so a null target with an action removes that
    // action for all targets. Walking from the end keeps the indices still to be visited valid
    // after a removal.
    for (unsigned int i = list->count(); i > 0; --i) {
        auto* invocation = static_cast<CCInvocation*>(list->objectAtIndex(i - 1));
        const bool targetMatches = target == nullptr || invocation->getTarget() == target;
        const bool actionMatches = action == nullptr || invocation->getAction() == action;
        if (targetMatches && actionMatches) list->removeObjectAtIndex(i - 1);
    }
}

engine::CCArray* CCControl::dispatchListForControlEvent(int controlEvent) {
    if (m_pDispatchTable == nullptr) m_pDispatchTable = new engine::CCDictionary();
    auto* list = static_cast<engine::CCArray*>(m_pDispatchTable->objectForKey(static_cast<intptr_t>(controlEvent)));
    if (list == nullptr) {
        list = engine::CCArray::createWithCapacity(1);
        // The table's reference keeps the new list alive after the autorelease pool drains;
        // callers get it without owning it.
        m_pDispatchTable->setObject(list, static_cast<intptr_t>(controlEvent));
    }
    return list;
}

engine::CCPoint CCControl::getTouchLocation(engine::CCTouch* touch) {
    return convertToNodeSpace(touch->getLocation());
}

bool CCControl::isTouchInside(engine::CCTouch* touch) {
    CC_REFUSE_IF_RET(getParent() == nullptr, "a control without a parent has no bounding box to touch", false);
    // boundingBox is expressed in the parent's space, so the point must be too; getTouchLocation's
    // result would not fit here.
    const engine::CCPoint location = getParent()->convertToNodeSpace(touch->getLocation());
    return boundingBox().containsPoint(location);
}

bool CCControl::hasVisibleParents() {
    // Starts above the control: its own visibility is left for the caller to test.
    for (engine::CCNode* parent = getParent(); parent != nullptr; parent = parent->getParent()) {
        if (!parent->isVisible()) return false;
    }
    return true;
}

}  // namespace extension
}  // namespace engine
