#include "Classes/framework/uiControl/TipLayer.h"

#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/base/CCDirector.h"

TipLayer* TipLayer::create(int opacity) {
    auto* layer = new TipLayer();
    if (!layer->init(opacity)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TipLayer::init(int opacity) {
    if (!engine::CCLayer::init()) return false;
    if (opacity != 0) {
        const engine::CCSize window = engine::CCDirector::sharedDirector()->getWinSize();
        m_pDimLayer = engine::CCLayerColor::create(engine::ccc4(0, 0, 0, static_cast<uint8_t>(opacity)),
                                                   window.width, window.height);
        // Added before any content of a derived pop-up, so drawn behind it at z-order 0.
        addChild(m_pDimLayer, m_pDimLayer->getZOrder(), m_pDimLayer->getTag());
    }
    return true;
}

void TipLayer::setLayerPriority(int priority) {
    setTouchPriority(priority);
    m_nLayerPriority = priority;
}

void TipLayer::onEnter() {
    engine::CCLayer::onEnter();
    setTouchEnabled(true);
    setTouchPriority(touchprio::kPopup);
    setTouchMode(engine::kCCTouchesOneByOne);
    // The dim layer covers the screen from its lower-left corner wherever the pop-up stands.
    if (m_pDimLayer != nullptr) m_pDimLayer->setPosition(convertToNodeSpace(engine::CCPointZero));
}

void TipLayer::onExit() { engine::CCLayer::onExit(); }

bool TipLayer::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) { return true; }
