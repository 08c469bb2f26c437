/*
 * Shows a scene of flat coloured squares, one moving, one changing tint and one blinking, with a
 * node on top that logs touches. The squares are painted by scissored clears, so the scene needs
 * no textures or shaders of its own. The mover's path exists twice: as the repeating action that
 * runs on screen and as a formula over time. Both take their distances and durations from the same
 * Layout constants, so a position can be predicted and compared.
 */
#include "tests/support/boot/BootScene.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/base/RefPtr.h"
#include "engine/math/CCAffineTransform.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/platform/GL.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

using namespace engine;

namespace boot {

// ---- FillNode ----

FillNode* FillNode::create(const ccColor3B& color, const CCSize& size) {
    FillNode* node = new FillNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setColor(color);
    node->setContentSize(size);
    node->autorelease();
    return node;
}

void FillNode::draw() {
    CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView();
    if (view == nullptr) return;
    const CCAffineTransform toWorld = nodeToWorldTransform();
    // The result is the axis-aligned box around the transformed node, so a rotated node would fill
    // its whole bounding box.
    const CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, m_obContentSize.width, m_obContentSize.height), toWorld);
    if (box.size.width <= 0 || box.size.height <= 0) return;

    const gl::Api& gl = gl::api();
    const ccColor3B& color = getDisplayedColor();
    // glClear respects the scissor box; without the test enabled it would wipe the whole frame. It
    // also ignores blending, so the opacity below is written to the alpha channel and does not mix
    // the colour with what lies beneath.
    gl.glEnable(GL_SCISSOR_TEST);
    view->setScissorInPoints(box.origin.x, box.origin.y, box.size.width, box.size.height);
    gl.glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, getDisplayedOpacity() / 255.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    // The frame's own clear uses the default clear colour: put it back.
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glDisable(GL_SCISSOR_TEST);
}

// ---- TouchLogger ----

TouchLogger* TouchLogger::create() {
    TouchLogger* node = new TouchLogger();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void TouchLogger::onEnter() {
    CCNode::onEnter();
    // Registered only while the node is on stage, with onExit as the counterpart. The last
    // argument makes the delegate swallow the touches it claims, and ccTouchBegan claims each one
    // by returning true.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void TouchLogger::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

bool TouchLogger::ccTouchBegan(CCTouch* touch, CCEvent*) {
    ++began_;
    const CCPoint location = touch->getLocation();
    CCLog("boot: touch began at (%.1f, %.1f)", location.x, location.y);
    return true;
}

// ---- BootScene ----

CCScene* BootScene::scene() {
    return create();
}

BootScene* BootScene::create() {
    BootScene* scene = new BootScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool BootScene::init() {
    if (!CCScene::init()) return false;
    const CCSize design = CCDirector::sharedDirector()->getWinSize();
    const CCSize square(Layout::kSquareSize, Layout::kSquareSize);

    addChild(FillNode::create(ccc3(24, 40, 72), design), 0, kTagBackground);

    FillNode* mover = FillNode::create(ccc3(240, 200, 40), square);
    // The start comes from the formula, so the action's relative moves and the predicted path
    // share one origin.
    mover->setPosition(moverPositionAt(0.0));
    addChild(mover, 1, kTagMover);

    FillNode* tinted = FillNode::create(ccc3(255, 255, 255), square);
    tinted->setPosition(CCPoint(Layout::kMoverStartX, Layout::kMoverY - 200.0f));
    addChild(tinted, 1, kTagTinted);

    FillNode* blinker = FillNode::create(ccc3(60, 200, 90), square);
    blinker->setPosition(CCPoint(Layout::kMoverStartX + Layout::kTravel, Layout::kMoverY - 200.0f));
    addChild(blinker, 1, kTagBlinker);

    addChild(TouchLogger::create(), 2, kTagTouches);

    scheduleWithInterval(schedule_selector(BootScene::toggleBlinker), Layout::kBlinkSeconds);
    return true;
}

void BootScene::onEnter() {
    CCScene::onEnter();
    // Started on entering, not in init: a scene that is made but never shown then holds no
    // action, and an action's target and the action manager the node holds would otherwise
    // keep each other alive past the director's purge.
    if (CCNode* mover = getChildByTag(kTagMover)) mover->runAction(moverAction());
    if (CCNode* tinted = getChildByTag(kTagTinted)) tinted->runAction(tintAction());
}

// The two legs are equal and opposite relative moves, so each cycle ends where it began and the
// repetition does not wander off.
CCAction* BootScene::moverAction() {
    CCMoveBy* out = CCMoveBy::create(Layout::kLegSeconds, CCPoint(Layout::kTravel, 0.0f));
    CCMoveBy* back = CCMoveBy::create(Layout::kLegSeconds, CCPoint(-Layout::kTravel, 0.0f));
    return CCRepeatForever::create(CCSequence::createWithTwoActions(out, back));
}

CCAction* BootScene::tintAction() {
    CCTintTo* toRed = CCTintTo::create(Layout::kTintSeconds, 255, 0, 0);
    CCTintTo* toWhite = CCTintTo::create(Layout::kTintSeconds, 255, 255, 255);
    return CCRepeatForever::create(CCSequence::createWithTwoActions(toRed, toWhite));
}

// Negative times count as 0 and later ones wrap at two legs. At 1.5 legs progress is 2 - 1.5 =
// 0.5, halfway back; at exactly one leg the second branch gives 1, the far end.
CCPoint BootScene::moverPositionAt(double seconds) {
    // Two legs of kLegSeconds: out to the right, then back.
    const double cycle = 2.0 * Layout::kLegSeconds;
    double t = std::fmod(std::max(seconds, 0.0), cycle);
    double progress = t < Layout::kLegSeconds ? t / Layout::kLegSeconds : 2.0 - t / Layout::kLegSeconds;
    return CCPoint(static_cast<float>(Layout::kMoverStartX + Layout::kTravel * progress), Layout::kMoverY);
}

// Steps the real action by hand on a bare node, with no scene or action manager involved, so the
// result reflects the action's own handling of the given dt. The action is stopped before the node
// it targets goes away.
CCPoint BootScene::moverPositionAfterSteps(int steps, float dt) {
    RefPtr<CCNode> node = RefPtr<CCNode>::adopt(new CCNode());
    node->setPosition(moverPositionAt(0.0));
    RefPtr<CCAction> action(moverAction());
    action->startWithTarget(node.get());
    for (int i = 0; i < steps; ++i) action->step(dt);
    action->stop();
    return node->getPosition();
}

// Each call flips the visibility, so a full on and off cycle takes two intervals.
void BootScene::toggleBlinker(float) {
    if (CCNode* blinker = getChildByTag(kTagBlinker)) blinker->setVisible(!blinker->isVisible());
}

}  // namespace boot
