#pragma once
// The colour and opacity cascade shared by every RGBA family (nodes, layers): the displayed
// value is the real one modulated by the parent's displayed value, and a cascading node
// passes its displayed value on to the children that take colour.
#include <cstdint>

#include "engine/base/ccTypes.h"

namespace engine {

class CCArray;
class CCNode;

// real × parent / 255, truncated toward zero.  Done in integers: the product is exact and
// a quotient that is not whole lies at least 1/255 from the next integer, so the result is
// the one of the double-precision division, without its latency in every colour set.
inline uint8_t modulateRGBA(uint8_t real, uint8_t parent) {
    return static_cast<uint8_t>(static_cast<unsigned>(real) * parent / 255u);
}
inline ccColor3B modulateRGBA(const ccColor3B& real, const ccColor3B& parent) {
    return ccColor3B{modulateRGBA(real.r, parent.r), modulateRGBA(real.g, parent.g), modulateRGBA(real.b, parent.b)};
}

// The parent's displayed opacity (colour) when it takes colour and cascades it, else 255
// (white).
uint8_t cascadedParentOpacity(CCNode* parent);
ccColor3B cascadedParentColor(CCNode* parent);
// updateDisplayedOpacity (updateDisplayedColor) on every child that takes colour, in
// children order; stops at an empty slot.
void cascadeOpacityToChildren(CCArray* children, uint8_t opacity);
void cascadeColorToChildren(CCArray* children, const ccColor3B& color);

}  // namespace engine
