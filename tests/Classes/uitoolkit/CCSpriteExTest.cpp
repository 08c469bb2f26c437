// The touchable sprite, GL-free under a running scene with touches through the director's
// dispatcher: who takes a touch, when a release fires, the movement threshold, priorities,
// swallowing.  The texture cache pin is in the GL suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/support/RunningScene.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;
using extool::CCSpriteEx;

namespace {

class FireCounter : public engine::CCObject {
public:
    void onFire(engine::CCObject* sender) {
        ++fired;
        lastSender = sender;
    }
    int fired = 0;
    engine::CCObject* lastSender = nullptr;
};

// A 90 x 60 sprite centred at (100, 100) on a plain parent node in the scene.
class SpriteEx : public ::testing::Test {
protected:
    void SetUp() override {
        parent = CCNode::create();
        parent->setPosition(CCPoint(100, 100));
        running.scene()->addChild(parent);
        sprite = makeSprite();
        parent->addChild(sprite);
    }
    CCSpriteEx* makeSprite() {
        CCSpriteEx* s = CCSpriteEx::create();
        s->setContentSize(CCSize(90, 60));
        s->setCallBack(&counter, static_cast<engine::SEL_MenuHandler>(&FireCounter::onFire), false);
        return s;
    }
    void tap(float x, float y) {
        touches.began(x, y);
        touches.ended(x, y);
    }

    enginetest::RunningScene running;
    controlstest::TouchDriver touches;
    FireCounter counter;
    CCNode* parent = nullptr;
    CCSpriteEx* sprite = nullptr;
};

TEST_F(SpriteEx, StartsTouchableWithDefaultsAndNoValidRect) {
    EXPECT_TRUE(sprite->isSpriteTouchEnabled());
    EXPECT_EQ(sprite->getPriority(), -1);
    EXPECT_FALSE(sprite->isSwallow());
    EXPECT_FLOAT_EQ(sprite->getValidRect().size.width, 0);
    EXPECT_FLOAT_EQ(sprite->getValidRect().size.height, 0);
    // Without a valid rectangle only "fire directly" fires.
    tap(100, 100);
    EXPECT_EQ(counter.fired, 0);
    sprite->setCallBack(&counter, static_cast<engine::SEL_MenuHandler>(&FireCounter::onFire), true);
    tap(100, 100);
    EXPECT_EQ(counter.fired, 1);
    EXPECT_EQ(counter.lastSender, sprite);
}

TEST_F(SpriteEx, WhoTakesTheTouch) {
    struct Row {
        const char* name;
        bool spriteVisible, parentVisible, touchOn;
        float x, y;
        bool taken;
    };
    const Row rows[] = {
        {"inside", true, true, true, 100, 100, true},
        {"lower-left edge", true, true, true, 55, 70, true},
        {"upper-right edge", true, true, true, 145, 130, true},
        {"outside", true, true, true, 146, 100, false},
        {"sprite hidden", false, true, true, 100, 100, false},
        {"parent hidden", true, false, true, 100, 100, false},
        {"touch off", true, true, false, 100, 100, false},
    };
    for (const Row& row : rows) {
        sprite->setVisible(row.spriteVisible);
        parent->setVisible(row.parentVisible);
        sprite->setSpriteTouchEnabled(row.touchOn);
        engine::CCTouch touch;
        touch.setTouchInfo(0, row.x, row.y);
        EXPECT_EQ(sprite->ccTouchBegan(&touch, nullptr), row.taken) << row.name;
    }
}

TEST_F(SpriteEx, FiringDirectlyIgnoresMovementButNotTheSpritesBounds) {
    sprite->setCallBack(&counter, static_cast<engine::SEL_MenuHandler>(&FireCounter::onFire), true);
    touches.began(100, 100);
    parent->setPosition(CCPoint(100, 400));  // the list moved a long way
    touches.ended(100, 400);
    EXPECT_EQ(counter.fired, 1);
    touches.began(100, 400);
    touches.ended(300, 400);  // released outside
    EXPECT_EQ(counter.fired, 1);
}

TEST_F(SpriteEx, MovementThresholdIsAThirdOfTheSmallerSideStrictAndTruncated) {
    sprite->setValidRect(engine::CCRect(0, 0, 640, 960));
    struct Row {
        float dx, dy;
        bool fires;
    };
    // 90 x 60: the threshold is 20.
    const Row rows[] = {{0, 0, true},     {19, 0, true},  {0, 19, true},   {19.9f, -19.9f, true},
                        {20, 0, false},   {0, 20, false}, {0, -20, false}, {-25, 0, false}};
    for (const Row& row : rows) {
        parent->setPosition(CCPoint(100, 100));
        counter.fired = 0;
        touches.began(100, 100);
        parent->setPosition(CCPoint(100 + row.dx, 100 + row.dy));
        touches.ended(100 + row.dx, 100 + row.dy);
        EXPECT_EQ(counter.fired, row.fires ? 1 : 0) << row.dx << "," << row.dy;
    }
}

TEST_F(SpriteEx, ScrollViewGivesTheValidRectAndTheOffset) {
    engine::extension::CCScrollView* view = engine::extension::CCScrollView::create(CCSize(300, 200));
    view->setPosition(CCPoint(50, 40));
    running.scene()->addChild(view);
    CCSpriteEx* listed = makeSprite();
    listed->setPosition(CCPoint(100, 100));
    view->getContainer()->setContentSize(CCSize(300, 1000));
    view->getContainer()->addChild(listed);
    view->setContentOffset(CCPoint(0, 0));
    listed->setScrollView(view);
    EXPECT_FLOAT_EQ(listed->getValidRect().origin.x, 50);
    EXPECT_FLOAT_EQ(listed->getValidRect().origin.y, 40);
    EXPECT_FLOAT_EQ(listed->getValidRect().size.width, 300);
    EXPECT_FLOAT_EQ(listed->getValidRect().size.height, 200);
    // On the sprite and in the view: fires (the sprite's world centre is (150, 140)).
    tap(150, 140);
    EXPECT_EQ(counter.fired, 1);
    // The view's offset moved 25 points during the touch: no.
    touches.began(150, 140);
    view->setContentOffset(CCPoint(0, -25));
    touches.ended(150, 115);
    EXPECT_EQ(counter.fired, 1);
    // Offset 90 puts the sprite at y 200 to 260 in the world, above the view's top edge 240:
    // a release on its upper part is outside the visible area.
    view->setContentOffset(CCPoint(0, 90));
    touches.began(150, 255);
    touches.ended(150, 255);
    EXPECT_EQ(counter.fired, 1);
    touches.began(150, 235);
    touches.ended(150, 235);
    EXPECT_EQ(counter.fired, 2);
}

TEST_F(SpriteEx, ScaledSpriteHitsItsScaledAreaWithTheUnscaledThreshold) {
    sprite->setValidRect(engine::CCRect(0, 0, 640, 960));
    sprite->setScale(2);
    // 180 x 120 on screen around (100, 100).
    EXPECT_FLOAT_EQ(sprite->getTouchRect().size.width, 90);
    tap(180, 150);
    EXPECT_EQ(counter.fired, 1);
    tap(192, 100);
    EXPECT_EQ(counter.fired, 1);
    // The threshold stays 20 though the sprite shows 120 points high.
    touches.began(100, 100);
    parent->setPosition(CCPoint(100, 125));
    touches.ended(100, 125);
    EXPECT_EQ(counter.fired, 1);
}

TEST_F(SpriteEx, WithoutParentOrScrollViewTheOffsetStaysAndTheEndIsZero) {
    // A sprite alone in nothing: the movement is measured from its last start to (0, 0).
    CCSpriteEx* alone = makeSprite();
    alone->setValidRect(engine::CCRect(-100, -100, 400, 400));
    alone->setPosition(CCPoint(0, 0));
    engine::CCTouch touch;
    touch.setTouchInfo(0, 0, 0);
    EXPECT_TRUE(alone->ccTouchBegan(&touch, nullptr));
    alone->ccTouchEnded(&touch, nullptr);
    EXPECT_EQ(counter.fired, 1);
}

TEST_F(SpriteEx, NotSwallowingLetsLaterHandlersSeeTheTouchAndSwallowingDoesNot) {
    uitoolkittest::TouchJournal journal;
    auto* behind = uitoolkittest::RecordingTouchDelegate::create("behind", 0, false, &journal);
    running.scene()->addChild(behind);
    tap(100, 100);
    EXPECT_EQ(behind->began, 1);
    sprite->removeFromParentAndCleanup(false);
    sprite->setSwallow(true);
    parent->addChild(sprite);
    tap(100, 100);
    EXPECT_EQ(behind->began, 1);
}

TEST_F(SpriteEx, ChangePriorityRegistersAgainAtOnce) {
    sprite->setValidRect(engine::CCRect(0, 0, 640, 960));
    uitoolkittest::TouchJournal journal;
    auto* front = uitoolkittest::RecordingTouchDelegate::create("front", -10, true, &journal);
    running.scene()->addChild(front);
    tap(100, 100);
    EXPECT_EQ(counter.fired, 0);
    sprite->changePriority(-20);
    EXPECT_EQ(sprite->getPriority(), -20);
    tap(100, 100);
    EXPECT_EQ(counter.fired, 1);
    EXPECT_EQ(front->began, 2);  // not swallowed by the sprite
}

}  // namespace
