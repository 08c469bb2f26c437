/*
 * Puts the tutorial's step layer on screen and passes step, visibility and touch requests on to
 * it. The step layer is made by ensureStep on the first setStep or jumpStep; the visibility and
 * touch setters act only on one that already exists. m_pStep is a plain pointer to a child, so
 * removeChild clears it before the node goes.
 */
#include "Classes/ui/guide/NewPlayerGuidePanel.h"

#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuideStep.h"
#include "engine/base/CCCreate.h"
#include "engine/base/CCDirector.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"

using namespace engine;

NewPlayerGuidePanel* NewPlayerGuidePanel::create() {
    return engine::createAutoreleased<NewPlayerGuidePanel>();
}

NewPlayerGuidePanel::~NewPlayerGuidePanel() {
    NewPlayerGuideManager::getInstance()->panelDestroyed(this);
}

bool NewPlayerGuidePanel::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    setAnchorPoint(CCPoint(0, 0));
    setPosition(CCPoint(0, 0));
    return true;
}

void NewPlayerGuidePanel::onEnter() {
    CCLayer::onEnter();
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    // Replaces the origin set in init, as the step layouts count from the window centre: a 640 x
    // 960 window gives (320, 480).
    setPosition(CCPoint(win.width / 2, win.height / 2));
}

bool NewPlayerGuidePanel::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void NewPlayerGuidePanel::ccTouchMoved(CCTouch*, CCEvent*) {}

void NewPlayerGuidePanel::ccTouchEnded(CCTouch*, CCEvent*) {}

void NewPlayerGuidePanel::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Lower numbers are served first, so the step layer (-46001) and its menu (-46002) see a
        // touch before this panel claims it.
        touches->addTargetedDelegate(this, kTouchPriority, true);
    }
}

void NewPlayerGuidePanel::removeChild(CCNode* child, bool cleanup) {
    if (child != nullptr && child == m_pStep) m_pStep = nullptr;
    CCLayer::removeChild(child, cleanup);
}

void NewPlayerGuidePanel::ensureStep() {
    if (m_pStep != nullptr) return;
    NewPlayerGuideStep* step = NewPlayerGuideStep::create();
    // On failure m_pStep stays null, which is why callers test it again after ensureStep.
    if (step == nullptr) return;
    m_pStep = step;
    step->setTouchPriority(kTouchPriority);
    step->setPosition(CCPoint(0, 0));
    addChild(step, kZOrder);
}

void NewPlayerGuidePanel::setStep(int step) {
    ensureStep();
    if (m_pStep != nullptr) m_pStep->setStep(step);
}

void NewPlayerGuidePanel::jumpStep(int step) {
    ensureStep();
    if (m_pStep != nullptr) m_pStep->jumpStep(step);
}

void NewPlayerGuidePanel::setGuideVisible(bool visible) {
    if (m_pStep != nullptr) m_pStep->setVisible(visible);
    setVisible(visible);
}

void NewPlayerGuidePanel::setGuideTouchEnable(bool on) {
    CCLog("NewPlayerGuidePanel::setGuideTouchEnable==%d", on ? 1 : 0);
    setTouchEnabled(on);
    if (m_pStep != nullptr) m_pStep->setGuideTouchEnable(on);
}
