#pragma once
// GL-free set-up of the 2D toolkit tests: the scene tests' fixture (a fresh director per test,
// and so fresh touch, keypad and accelerometer services; refusal once-flags reset; the pool
// drained at the end).
#include "tests/scene/SceneFixture.h"

namespace ui2dtest {

using Ui2dTest = scenetest::SceneTest;

}  // namespace ui2dtest
