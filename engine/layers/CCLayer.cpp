/*
 * Connects a node to touch, accelerometer and keypad input, and adds a variant whose colour and
 * opacity can pass down to children. CCLayer keeps a flag for each input: its setter stores it
 * and, while the layer is running, registers or removes the layer at once; onEnter and onExit do
 * so for the flags that are set. CCLayerRGBA keeps the real value, as set, beside a displayed one
 * that can take in the parent's and be pushed on to the children.
 */
#include "engine/layers/CCLayer.h"

#include "engine/base/CCDirector.h"
#include "engine/base/CCScriptSupport.h"
#include "engine/base/RGBACascade.h"
#include "engine/keypad/CCKeypadDispatcher.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace engine {

// ---- CCLayer ----

CCLayer::CCLayer() {
    // With the anchor ignored, the position places the lower left corner, while scaling and
    // rotation still use the centre.
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer() {
    // Balances the retain in registerScriptTouchHandler. A subclass that fills one of the other
    // two entries must hold a reference for it as well, because it is released here.
    if (m_pScriptTouchHandlerEntry != nullptr) m_pScriptTouchHandlerEntry->release();
    if (m_pScriptKeypadHandlerEntry != nullptr) m_pScriptKeypadHandlerEntry->release();
    if (m_pScriptAccelerateHandlerEntry != nullptr) m_pScriptAccelerateHandlerEntry->release();
}

CCLayer* CCLayer::create() {
    CCLayer* layer = new CCLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CCLayer::init() {
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    // The flags are written without their setters, so no dispatcher is told; init belongs before
    // the layer enters a scene.
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

void CCLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (dispatcher == nullptr) return;
    // A script entry overrides both the touch mode and the layer's priority. For a multi-touch
    // entry, its own priority and swallow setting play no part.
    if (m_pScriptTouchHandlerEntry != nullptr) {
        if (m_pScriptTouchHandlerEntry->isMultiTouches()) {
            dispatcher->addStandardDelegate(this, 0);
        } else {
            dispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                            m_pScriptTouchHandlerEntry->getSwallowsTouches());
        }
        return;
    }
    if (m_eTouchMode == kCCTouchesAllAtOnce) {
        dispatcher->addStandardDelegate(this, 0);
    } else {
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    }
}

void CCLayer::registerScriptTouchHandler(int handler, bool isMultiTouches, int priority, bool swallowsTouches) {
    // Releases any earlier entry before its pointer is overwritten. The new entry is only stored:
    // a layer already registered keeps its present registration until touch is switched off and on
    // or the layer enters again.
    unregisterScriptTouchHandler();
    m_pScriptTouchHandlerEntry = CCTouchScriptHandlerEntry::create(handler, isMultiTouches, priority, swallowsTouches);
    m_pScriptTouchHandlerEntry->retain();
}

void CCLayer::unregisterScriptTouchHandler() {
    if (m_pScriptTouchHandlerEntry == nullptr) return;
    m_pScriptTouchHandlerEntry->release();
    m_pScriptTouchHandlerEntry = nullptr;
}

bool CCLayer::isTouchEnabled() { return m_bTouchEnabled; }

void CCLayer::setTouchEnabled(bool enabled) {
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    if (!m_bRunning) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->removeDelegate(this);
    }
}

void CCLayer::setTouchMode(int mode) {
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    if (m_bTouchEnabled) {
        // The mode is read only at registration, so the layer is removed and added again;
        // setTouchEnabled(true) alone would return early on the unchanged flag.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int CCLayer::getTouchMode() { return m_eTouchMode; }

void CCLayer::setTouchPriority(int priority) {
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int CCLayer::getTouchPriority() { return m_nTouchPriority; }

bool CCLayer::isAccelerometerEnabled() { return m_bAccelerometerEnabled; }

void CCLayer::setAccelerometerEnabled(bool enabled) {
    if (m_bAccelerometerEnabled == enabled) return;
    m_bAccelerometerEnabled = enabled;
    if (!m_bRunning) return;
    if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer()) {
        accelerometer->setDelegate(enabled ? this : nullptr);
    }
}

void CCLayer::setAccelerometerInterval(double interval) {
    // The interval is not stored: a call made before the layer is running, or with the
    // accelerometer off, is dropped and has to be repeated later.
    if (!m_bAccelerometerEnabled || !m_bRunning) return;
    if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer()) {
        accelerometer->setAccelerometerInterval(static_cast<float>(interval));
    }
}

bool CCLayer::isKeypadEnabled() { return m_bKeypadEnabled; }

void CCLayer::setKeypadEnabled(bool enabled) {
    if (m_bKeypadEnabled == enabled) return;
    m_bKeypadEnabled = enabled;
    if (!m_bRunning) return;
    if (CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher()) {
        if (enabled) {
            dispatcher->addDelegate(this);
        } else {
            dispatcher->removeDelegate(this);
        }
    }
}

void CCLayer::onEnter() {
    CCDirector* director = CCDirector::sharedDirector();
    // Comes before CCNode::onEnter so the layer registers ahead of its children: delegates of
    // equal priority are served in reverse order of registration, which lets a child see a touch
    // before its parent.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
    if (m_bAccelerometerEnabled && director->getAccelerometer() != nullptr) {
        director->getAccelerometer()->setDelegate(this);
    }
    if (m_bKeypadEnabled && director->getKeypadDispatcher() != nullptr) {
        director->getKeypadDispatcher()->addDelegate(this);
    }
}

void CCLayer::onEnterTransitionDidFinish() {
    CCDirector* director = CCDirector::sharedDirector();
    // The accelerometer has a single delegate. In a scene transition the new layer enters before
    // the old one exits, and the old one's onExit sets the delegate to null, so the new layer
    // claims it again here.
    if (m_bAccelerometerEnabled && director->getAccelerometer() != nullptr) {
        director->getAccelerometer()->setDelegate(this);
    }
    CCNode::onEnterTransitionDidFinish();
}

void CCLayer::onExit() {
    CCDirector* director = CCDirector::sharedDirector();
    // The flags stay set after the removals, so the next onEnter registers again without new calls
    // to the setters.
    if (m_bTouchEnabled && director->getTouchDispatcher() != nullptr) {
        director->getTouchDispatcher()->removeDelegate(this);
    }
    if (m_bAccelerometerEnabled && director->getAccelerometer() != nullptr) {
        director->getAccelerometer()->setDelegate(nullptr);
    }
    if (m_bKeypadEnabled && director->getKeypadDispatcher() != nullptr) {
        director->getKeypadDispatcher()->removeDelegate(this);
    }
    CCNode::onExit();
}

// No script engine exists in this system, so the hooks never forward to one.
bool CCLayer::ccTouchBegan(CCTouch*, CCEvent*) { return true; }
void CCLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchEnded(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchesBegan(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesMoved(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesEnded(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesCancelled(CCSet*, CCEvent*) {}
void CCLayer::didAccelerate(CCAcceleration*) {}
void CCLayer::keyBackClicked() {}
void CCLayer::keyMenuClicked() {}

// ---- CCLayerRGBA ----

CCLayerRGBA::CCLayerRGBA() : _displayedColor(ccWHITE), _realColor(ccWHITE) {}

CCLayerRGBA::~CCLayerRGBA() = default;

CCLayerRGBA* CCLayerRGBA::create() {
    CCLayerRGBA* layer = new CCLayerRGBA();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CCLayerRGBA::init() {
    if (!CCLayer::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

uint8_t CCLayerRGBA::getOpacity() { return _realOpacity; }
uint8_t CCLayerRGBA::getDisplayedOpacity() { return _displayedOpacity; }

void CCLayerRGBA::setOpacity(uint8_t opacity) {
    // Without cascading this is final: 200 becomes both real and displayed, whatever the parent
    // has. With it, the displayed value is worked out again from the parent's.
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(cascadedParentOpacity(m_pParent));
}

void CCLayerRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Starts from the real opacity each time, so repeated updates do not build up. Children
    // receive the displayed value, which already includes the parent's share; a layer with
    // cascading off takes its parent's value but passes nothing on.
    _displayedOpacity = modulateRGBA(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled) cascadeOpacityToChildren(m_pChildren, _displayedOpacity);
}

bool CCLayerRGBA::isCascadeOpacityEnabled() { return _cascadeOpacityEnabled; }
// Only stores the flag; displayed values stay as they are until the next setOpacity or
// updateDisplayedOpacity.
void CCLayerRGBA::setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }

const ccColor3B& CCLayerRGBA::getColor() { return _realColor; }
const ccColor3B& CCLayerRGBA::getDisplayedColor() { return _displayedColor; }

void CCLayerRGBA::setColor(const ccColor3B& color) {
    // Follows the same path as setOpacity but under its own flag, so colour can cascade while
    // opacity does not, and the reverse.
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled) updateDisplayedColor(cascadedParentColor(m_pParent));
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    _displayedColor = modulateRGBA(_realColor, parentColor);
    if (_cascadeColorEnabled) cascadeColorToChildren(m_pChildren, _displayedColor);
}

bool CCLayerRGBA::isCascadeColorEnabled() { return _cascadeColorEnabled; }
void CCLayerRGBA::setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }

void CCLayerRGBA::setOpacityModifyRGB(bool) {}
bool CCLayerRGBA::isOpacityModifyRGB() { return false; }

}  // namespace engine
