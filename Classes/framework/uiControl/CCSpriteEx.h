#pragma once
// A sprite that is its own one-touch button, made for icons inside scrolling lists.  Once in
// the scene it is a targeted touch delegate at its priority (-1 unless set), not swallowing
// unless told.  A release on it calls the target's member with the sprite, but only when the
// release lies inside the valid rectangle (the owning scroll view's visible area, or one set
// by hand) and the list moved less than a third of the sprite's smaller side during the
// touch, so dragging the list does not fire it.  setCallBack's "fire directly" skips both
// tests.  The valid rectangle is all zero until a scroll view or setValidRect gives one.
//
// Destroying one removes its texture from the shared texture cache: sprites still holding
// the texture draw on, the next request for the image loads it again.
#include "engine/math/CCGeometry.h"
#include "engine/base/CCSelectors.h"
#include "engine/sprites/CCSprite.h"
#include "engine/touch/CCTouchDelegateProtocol.h"

namespace engine {
namespace extension {
class CCScrollView;
}  // namespace extension
}  // namespace engine

namespace extool {

class CCSpriteEx : public engine::CCSprite, public engine::CCTargetedTouchDelegate {
public:
    // Autoreleased, touch on, no image yet; null when init fails.
    static CCSpriteEx* create();

    ~CCSpriteEx() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual bool isSpriteTouchEnabled() { return m_bSpriteTouchEnabled; }
    virtual void setSpriteTouchEnabled(bool enabled) { m_bSpriteTouchEnabled = enabled; }
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchCancelled(engine::CCTouch*, engine::CCEvent*) override {}

    // The target is not retained.
    void setCallBack(engine::CCObject* target, engine::SEL_MenuHandler selector, bool fireDirectly);
    // Used at the next registration (entering the scene).
    void setPriority(int priority) { m_nPriority = priority; }
    int getPriority() const { return m_nPriority; }
    // Registers again at once with `priority` (for a sprite in the scene).
    void changePriority(int priority);
    void setSwallow(bool swallow) { m_bSwallow = swallow; }
    bool isSwallow() const { return m_bSwallow; }
    // Not retained; the valid rectangle follows it (updateScrollRect).
    void setScrollView(engine::extension::CCScrollView* scrollView);
    // In world coordinates.
    void setValidRect(const engine::CCRect& rect) { m_validRect = rect; }
    const engine::CCRect& getValidRect() const { return m_validRect; }
    // The scroll view's visible area in world space, when a scroll view with a parent is set.
    void updateScrollRect();

    // The sprite's unscaled rectangle in its parent's space.
    engine::CCRect getTouchRect();
    // Whether the touch lies on the sprite (its own space, edges included).
    bool containsTouch(engine::CCTouch* touch);
    // Whether the touch lies in the valid rectangle (edges included).
    bool isInValidRect(engine::CCTouch* touch);

private:
    // The scroll view's content offset, else the parent's position, else `fallback`.
    engine::CCPoint currentOffset(const engine::CCPoint& fallback);
    void fire();

    bool m_bSpriteTouchEnabled = false;
    engine::CCObject* m_pTarget = nullptr;
    engine::SEL_MenuHandler m_pfnSelector = nullptr;
    int m_nPriority = -1;
    bool m_bSwallow = false;
    bool m_bFireDirectly = false;
    engine::CCPoint m_startOffset;
    engine::extension::CCScrollView* m_pScrollView = nullptr;
    engine::CCRect m_validRect;
};

}  // namespace extool
