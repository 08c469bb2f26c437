/*
 * Covers the screen with a dim and a picture and keeps touches from what lies behind. init()
 * builds the view and switches touch on, the layer registers through
 * registerWithTouchDispatcher(), and ccTouchBegan() then claims whatever arrives.
 */
#include "Classes/ui/panel/Recharge/UILoadingOfRecharge.h"

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/base/CCDirector.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSprite.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace {

constexpr GLubyte kDimOpacity = 125;
constexpr float kPictureX = 320;

}  // namespace

UILoadingOfRecharge* UILoadingOfRecharge::create() {
    auto* overlay = new UILoadingOfRecharge();
    if (!overlay->init()) {
        // Not autoreleased yet, so a failed overlay has to be deleted by hand.
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

bool UILoadingOfRecharge::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    const engine::CCSize& screen = SmartRes::getInstance()->getScreenSize();
    engine::CCLayerColor* dim = engine::CCLayerColor::create(engine::ccc4(0, 0, 0, kDimOpacity), screen.width, screen.height);
    if (dim == nullptr) return false;
    dim->setPosition(engine::CCPoint(0, 0));
    addChild(dim, -1);
    engine::CCSprite* picture = engine::CCSprite::create(kPicture);
    // The picture may be missing, since the overlay still dims and blocks without it; a missing
    // dim fails init() instead.
    if (picture != nullptr) {
        picture->setPosition(engine::CCPoint(kPictureX, screen.height / 2));
        addChild(picture, 0);
    }
    return true;
}

void UILoadingOfRecharge::onEnter() {
    CCLayer::onEnter();
}

void UILoadingOfRecharge::onExit() {
    CCLayer::onExit();
}

bool UILoadingOfRecharge::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    // Claiming the touch is what makes the swallowing registration hold it back; an answer of
    // false would pass it on to the delegates behind.
    return true;
}

void UILoadingOfRecharge::ccTouchMoved(engine::CCTouch*, engine::CCEvent*) {}

void UILoadingOfRecharge::ccTouchEnded(engine::CCTouch*, engine::CCEvent*) {}

void UILoadingOfRecharge::registerWithTouchDispatcher() {
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchprio::kLoading, true);
}
