/*
 * Switches touch, accelerometer and keypad input on and off by registering the object with the
 * shared director's dispatchers. Three flags remember what is registered, so a setter acts only on
 * a change and the destructor removes what is still on. Touch mode and priority are read at the
 * moment of registration, so changing either one while touches are on takes a new registration.
 * Entering an owner only schedules that owner's update.
 */
#include "extensions/widgets/reader/components/CCComController.h"

#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/keypad/CCKeypadDispatcher.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kComControllerRecord("CCComController", &CCComController::createInstance);
}  // namespace

CCInputDelegate::CCInputDelegate() = default;
// A delegate destroyed while registered would leave the dispatchers a dangling pointer.
CCInputDelegate::~CCInputDelegate() {
    // With all three flags off the director is not asked for at all.
    if (!m_bTouchEnabled && !m_bAccelerometerEnabled && !m_bKeypadEnabled) return;
    CCDirector* director = CCDirector::sharedDirector();
    if (m_bTouchEnabled) director->getTouchDispatcher()->removeDelegate(this);
    if (m_bAccelerometerEnabled) director->getAccelerometer()->setDelegate(nullptr);
    if (m_bKeypadEnabled) director->getKeypadDispatcher()->removeDelegate(this);
}

bool CCInputDelegate::ccTouchBegan(CCTouch*, CCEvent*) { return true; }
void CCInputDelegate::ccTouchMoved(CCTouch*, CCEvent*) {}
void CCInputDelegate::ccTouchEnded(CCTouch*, CCEvent*) {}
void CCInputDelegate::ccTouchCancelled(CCTouch*, CCEvent*) {}
void CCInputDelegate::ccTouchesBegan(CCSet*, CCEvent*) {}
void CCInputDelegate::ccTouchesMoved(CCSet*, CCEvent*) {}
void CCInputDelegate::ccTouchesEnded(CCSet*, CCEvent*) {}
void CCInputDelegate::ccTouchesCancelled(CCSet*, CCEvent*) {}
void CCInputDelegate::didAccelerate(CCAcceleration*) {}

void CCInputDelegate::setTouchEnabled(bool enabled) {
    // Without this test a repeated call would register the same delegate twice or remove one that
    // is not there.
    if (enabled == m_bTouchEnabled) return;
    m_bTouchEnabled = enabled;
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (enabled) {
        if (m_nTouchMode == 0) {
            dispatcher->addStandardDelegate(this, 0);
        } else {
            dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
        }
    } else {
        dispatcher->removeDelegate(this);
    }
}

void CCInputDelegate::setAccelerometerEnabled(bool enabled) {
    if (enabled == m_bAccelerometerEnabled) return;
    m_bAccelerometerEnabled = enabled;
    CCDirector::sharedDirector()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
}

void CCInputDelegate::setKeypadEnabled(bool enabled) {
    if (enabled == m_bKeypadEnabled) return;
    m_bKeypadEnabled = enabled;
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled) {
        dispatcher->addDelegate(this);
    } else {
        dispatcher->removeDelegate(this);
    }
}

void CCInputDelegate::setTouchMode(int mode) {
    if (mode == m_nTouchMode) return;
    m_nTouchMode = mode;
    // The new mode is already stored, since setTouchEnabled reads it. Going off first is needed
    // because setTouchEnabled ignores an unchanged value. From mode 0 to 1 with priority 5, the
    // standard registration is removed and a targeted one at 5 is added.
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCInputDelegate::setTouchPriority(int priority) {
    if (priority == m_nTouchPriority) return;
    m_nTouchPriority = priority;
    // In mode 0 the new registration still passes priority 0; the stored value counts once the
    // mode is another one.
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

CCComController::CCComController() { setName("CCComController"); }
CCComController::~CCComController() = default;

CCComController* CCComController::create() {
    CCComController* component = new CCComController();
    if (!component->init()) {
        // Not yet in the autorelease pool, so it is deleted directly.
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

CCObject* CCComController::createInstance() { return create(); }

bool CCComController::init() { return true; }

void CCComController::onEnter() {
    if (m_pOwner != nullptr) m_pOwner->scheduleUpdate();
}

void CCComController::onExit() {}

void CCComController::update(float) {}

bool CCComController::isEnabled() const { return m_bEnabled; }

// Only the flag changes; input registrations and the owner's scheduled update stay as they are.
void CCComController::setEnabled(bool enabled) { m_bEnabled = enabled; }

}  // namespace extension
}  // namespace engine
