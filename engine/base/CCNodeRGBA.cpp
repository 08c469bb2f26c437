// The colour and opacity cascade of CCNodeRGBA.
#include "engine/base/CCArray.h"
#include "engine/base/CCNode.h"

namespace engine {

namespace {

// displayed = real x parent / 255 in double precision, truncated toward zero.
inline uint8_t modulate(uint8_t real, uint8_t parent) {
    return static_cast<uint8_t>(static_cast<double>(real) * parent / 255.0);
}

}  // namespace

CCNodeRGBA::CCNodeRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeColorEnabled(false),
      _cascadeOpacityEnabled(false) {}

CCNodeRGBA* CCNodeRGBA::create() {
    CCNodeRGBA* node = new CCNodeRGBA();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCNodeRGBA::init() {
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

uint8_t CCNodeRGBA::getOpacity() { return _realOpacity; }
uint8_t CCNodeRGBA::getDisplayedOpacity() { return _displayedOpacity; }

void CCNodeRGBA::setOpacity(uint8_t opacity) {
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled) {
        uint8_t parentOpacity = 255;
        CCRGBAProtocol* parent = m_pParent != nullptr ? m_pParent->getRGBAProtocol() : nullptr;
        if (parent != nullptr && parent->isCascadeOpacityEnabled()) parentOpacity = parent->getDisplayedOpacity();
        updateDisplayedOpacity(parentOpacity);
    }
}

void CCNodeRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = modulate(_realOpacity, parentOpacity);
    if (!_cascadeOpacityEnabled || m_pChildren == nullptr) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCObject* child = m_pChildren->data->arr[i];
        if (child == nullptr) break;
        if (CCRGBAProtocol* item = static_cast<CCNode*>(child)->getRGBAProtocol()) item->updateDisplayedOpacity(_displayedOpacity);
    }
}

bool CCNodeRGBA::isCascadeOpacityEnabled() { return _cascadeOpacityEnabled; }
void CCNodeRGBA::setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }

const ccColor3B& CCNodeRGBA::getColor() { return _realColor; }
const ccColor3B& CCNodeRGBA::getDisplayedColor() { return _displayedColor; }

void CCNodeRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled) {
        ccColor3B parentColor = ccWHITE;
        CCRGBAProtocol* parent = m_pParent != nullptr ? m_pParent->getRGBAProtocol() : nullptr;
        if (parent != nullptr && parent->isCascadeColorEnabled()) parentColor = parent->getDisplayedColor();
        updateDisplayedColor(parentColor);
    }
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    _displayedColor.r = modulate(_realColor.r, parentColor.r);
    _displayedColor.g = modulate(_realColor.g, parentColor.g);
    _displayedColor.b = modulate(_realColor.b, parentColor.b);
    if (!_cascadeColorEnabled || m_pChildren == nullptr) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCObject* child = m_pChildren->data->arr[i];
        if (child == nullptr) break;
        if (CCRGBAProtocol* item = static_cast<CCNode*>(child)->getRGBAProtocol()) item->updateDisplayedColor(_displayedColor);
    }
}

bool CCNodeRGBA::isCascadeColorEnabled() { return _cascadeColorEnabled; }
void CCNodeRGBA::setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }

void CCNodeRGBA::setOpacityModifyRGB(bool) {}
bool CCNodeRGBA::isOpacityModifyRGB() { return false; }

}  // namespace engine
