/*
 * Makes a sprite act as a button that can tell a tap from a scroll of the list around it. onEnter
 * registers it for touches, ccTouchBegan notes where the list stands, and ccTouchEnded compares
 * that with the list's place at release before fire() calls the target. The scroll view and the
 * target are plain pointers, so both must outlive their use here or be reset.
 */
#include "Classes/framework/uiControl/CCSpriteEx.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/base/CCDirector.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/scrollview/CCScrollView.h"

using namespace engine;

namespace extool {

CCSpriteEx* CCSpriteEx::create() {
    auto* sprite = new (std::nothrow) CCSpriteEx();
    if (sprite == nullptr) return nullptr;
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CCSpriteEx::~CCSpriteEx() {
    // Intended: the image is dropped from the cache with the sprite that showed it.
    if (getTexture() != nullptr) CCTextureCache::sharedTextureCache()->removeTexture(getTexture());
}

bool CCSpriteEx::init() {
    // The sprite's own empty set-up, so a sprite never given an image still draws nothing
    // safely; no image is set.
    if (!CCSprite::init()) return false;
    // Only a flag that ccTouchBegan checks; registration with the dispatcher happens in onEnter.
    setSpriteTouchEnabled(true);
    return true;
}

void CCSpriteEx::onEnter() {
    CCSprite::onEnter();
    // Taken once on entry: if the scroll view moves later, updateScrollRect has to be called
    // again. With a scroll view set, this also replaces a rectangle set by hand.
    updateScrollRect();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_nPriority, m_bSwallow);
}

void CCSpriteEx::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCSprite::onExit();
}

void CCSpriteEx::setCallBack(CCObject* target, SEL_MenuHandler selector, bool fireDirectly) {
    m_pTarget = target;
    m_pfnSelector = selector;
    m_bFireDirectly = fireDirectly;
}

// The dispatcher is given the priority and the swallow flag at registration, so the sprite is
// removed and added again. A change made by setSwallow also takes effect here.
void CCSpriteEx::changePriority(int priority) {
    m_nPriority = priority;
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    dispatcher->removeDelegate(this);
    dispatcher->addTargetedDelegate(this, m_nPriority, m_bSwallow);
}

void CCSpriteEx::setScrollView(extension::CCScrollView* scrollView) {
    m_pScrollView = scrollView;
    updateScrollRect();
}

void CCSpriteEx::updateScrollRect() {
    // Without a parent there is no space to convert from, so the former rectangle stays.
    if (m_pScrollView == nullptr || m_pScrollView->getParent() == nullptr) return;
    const CCPoint origin = m_pScrollView->getParent()->convertToWorldSpace(m_pScrollView->getPosition());
    const CCSize size = m_pScrollView->getViewSize();
    m_validRect = CCRect(origin.x, origin.y, size.width, size.height);
}

// A 100 x 60 sprite at (200, 100) with a centred anchor gives (150, 70, 100, 60).
CCRect CCSpriteEx::getTouchRect() {
    const CCSize size = getContentSize();
    const CCPoint anchor = getAnchorPoint();
    const CCPoint position = getPosition();
    return CCRect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width,
                  size.height);
}

bool CCSpriteEx::containsTouch(CCTouch* touch) {
    const CCPoint local = convertToNodeSpace(touch->getLocation());
    const CCSize size = getContentSize();
    return CCRect(0, 0, size.width, size.height).containsPoint(local);
}

bool CCSpriteEx::isInValidRect(CCTouch* touch) {
    // The touch's location is its view point converted to GL by the director's view.
    return m_validRect.containsPoint(touch->getLocation());
}

CCPoint CCSpriteEx::currentOffset(const CCPoint& fallback) {
    if (m_pScrollView != nullptr) return m_pScrollView->getContentOffset();
    if (getParent() != nullptr) return getParent()->getPosition();
    return fallback;
}

bool CCSpriteEx::ccTouchBegan(CCTouch* touch, CCEvent*) {
    // A hidden ancestor hides the sprite without changing its own flag, so the whole chain is
    // checked.
    for (CCNode* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    if (!isSpriteTouchEnabled()) return false;
    const bool inside = containsTouch(touch);
    m_startOffset = currentOffset(m_startOffset);
    return inside;
}

void CCSpriteEx::ccTouchEnded(CCTouch* touch, CCEvent*) {
    const bool inside = containsTouch(touch);
    // A direct sprite fires however far the list has moved.
    if (m_bFireDirectly && inside) {
        fire();
        return;
    }
    if (!isInValidRect(touch)) return;
    const CCPoint end = currentOffset(CCPoint(0, 0));
    if (!inside) return;
    const int dx = std::abs(static_cast<int>(end.x - m_startOffset.x));
    const int dy = std::abs(static_cast<int>(end.y - m_startOffset.y));
    const CCSize size = getContentSize();
    // A 90 x 60 sprite gives min(30, 20) = 20: a list shift of 19.9 is cut to 19 and fires, 20
    // does not. A side under 3 gives 0, which no shift is below.
    const int threshold = std::min(static_cast<int>(size.width / 3), static_cast<int>(size.height / 3));
    if (dx < threshold && dy < threshold) fire();
}

void CCSpriteEx::fire() {
    // Either half of the callback may be unset; the release is then ignored.
    if (m_pTarget != nullptr && m_pfnSelector != nullptr) (m_pTarget->*m_pfnSelector)(this);
}

}  // namespace extool
