#pragma once
// The control callback type, its selector cast, the control events and the control states.
// Shared by the controls and by the scene-file reader, which binds control callbacks by name.
#include "engine/base/CCObject.h"

namespace engine {
namespace extension {

// A member of the receiving object taking the sender and the event that fired.
typedef void (engine::CCObject::*SEL_CCControlHandler)(engine::CCObject* sender, int controlEvent);

// Control events, one bit each.
enum {
    CCControlEventTouchDown = 1 << 0,
    CCControlEventTouchDragInside = 1 << 1,
    CCControlEventTouchDragOutside = 1 << 2,
    CCControlEventTouchDragEnter = 1 << 3,
    CCControlEventTouchDragExit = 1 << 4,
    CCControlEventTouchUpInside = 1 << 5,
    CCControlEventTouchUpOutside = 1 << 6,
    CCControlEventTouchCancel = 1 << 7,
    CCControlEventValueChanged = 1 << 8,
};
typedef unsigned int CCControlEvent;
constexpr int kControlEventTotalNumber = 9;

// Control states.
enum {
    CCControlStateNormal = 1 << 0,
    CCControlStateHighlighted = 1 << 1,
    CCControlStateDisabled = 1 << 2,
};
typedef unsigned int CCControlState;

}  // namespace extension
}  // namespace engine

#define cccontrol_selector(_SELECTOR) static_cast<::engine::extension::SEL_CCControlHandler>(&_SELECTOR)
