// The colour and opacity cascade of CCNodeRGBA.
#include "engine/base/CCArray.h"
#include "engine/base/CCNode.h"
#include "engine/base/RGBACascade.h"

namespace engine {

// Keeps the colour and opacity a node was given apart from the displayed ones, and passes the
// displayed ones down the tree. With the node's cascade flag on, a setter fetches the parent's
// displayed value, and the update step modulates the real value with it and hands the result to
// the children's update methods. Opacity and colour take matching but separate paths, with a flag
// each. A parent that is null, has no RGBA protocol or does not cascade counts as 255 or white.
uint8_t cascadedParentOpacity(CCNode* parent) {
    CCRGBAProtocol* rgba = parent != nullptr ? parent->getRGBAProtocol() : nullptr;
    return rgba != nullptr && rgba->isCascadeOpacityEnabled() ? rgba->getDisplayedOpacity() : 255;
}

ccColor3B cascadedParentColor(CCNode* parent) {
    CCRGBAProtocol* rgba = parent != nullptr ? parent->getRGBAProtocol() : nullptr;
    return rgba != nullptr && rgba->isCascadeColorEnabled() ? rgba->getDisplayedColor() : ccWHITE;
}

// Children must be CCNodes, as the cast is unchecked. One without the RGBA protocol is skipped,
// and its own children are not visited from here. The walk ends at the first null slot.
void cascadeOpacityToChildren(CCArray* children, uint8_t opacity) {
    if (children == nullptr) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        CCObject* child = children->data->arr[i];
        if (child == nullptr) break;
        if (CCRGBAProtocol* item = static_cast<CCNode*>(child)->getRGBAProtocol()) item->updateDisplayedOpacity(opacity);
    }
}

void cascadeColorToChildren(CCArray* children, const ccColor3B& color) {
    if (children == nullptr) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        CCObject* child = children->data->arr[i];
        if (child == nullptr) break;
        if (CCRGBAProtocol* item = static_cast<CCNode*>(child)->getRGBAProtocol()) item->updateDisplayedColor(color);
    }
}

CCNodeRGBA::CCNodeRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeColorEnabled(false),
      _cascadeOpacityEnabled(false) {}

CCNodeRGBA* CCNodeRGBA::create() {
    CCNodeRGBA* node = new CCNodeRGBA();
    // The node still has just the one reference held here, so a failed init can delete it
    // directly.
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
    // With the flag off, the parent is not consulted and the children are not told.
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(cascadedParentOpacity(m_pParent));
}

void CCNodeRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Starts from the real value, not the last displayed one, so repeated updates do not compound.
    _displayedOpacity = modulateRGBA(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled) cascadeOpacityToChildren(m_pChildren, _displayedOpacity);
}

bool CCNodeRGBA::isCascadeOpacityEnabled() { return _cascadeOpacityEnabled; }
// Only stores the flag: the displayed opacity stays as it is until the next setOpacity or the
// parent's next update.
void CCNodeRGBA::setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }

const ccColor3B& CCNodeRGBA::getColor() { return _realColor; }
const ccColor3B& CCNodeRGBA::getDisplayedColor() { return _displayedColor; }

void CCNodeRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled) updateDisplayedColor(cascadedParentColor(m_pParent));
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    _displayedColor = modulateRGBA(_realColor, parentColor);
    if (_cascadeColorEnabled) cascadeColorToChildren(m_pChildren, _displayedColor);
}

bool CCNodeRGBA::isCascadeColorEnabled() { return _cascadeColorEnabled; }
void CCNodeRGBA::setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }

void CCNodeRGBA::setOpacityModifyRGB(bool) {}
bool CCNodeRGBA::isOpacityModifyRGB() { return false; }

}  // namespace engine
