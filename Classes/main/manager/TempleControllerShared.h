#pragma once
// What the temple controller's two files share besides the controllers' helpers: toasts and
// message boxes of language texts.
#include "Classes/main/manager/ControllerSupport.h"

namespace templecontroller {

using controllers::currentPerson;
using controllers::decimal;
using controllers::post;

// A toast, or a box (mode 0, no target, dimmed, no close button), of a language text.
void toast(int textId);
void box(int textId);

}  // namespace templecontroller
