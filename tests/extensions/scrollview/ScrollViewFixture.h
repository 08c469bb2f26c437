#pragma once
// GL-free set-up of the scroll and table view tests: a fresh director (scheduler and action
// manager stepped by hand), 160 DPI at scale 1 (7/160 inch is 7 points), touches in GL
// points through the director's dispatcher, and a running root node to hang views on.
#include <gtest/gtest.h>

#include "engine/platform/CCDevice.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/controls/ControlsTestSupport.h"

namespace controlstest {

class ScrollFixture : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        savedDevice_ = engine::deviceInfo();
        engine::setDeviceInfo(engine::DeviceInfo{1.0f, engine::DeviceInfo::Other});
        root_ = scenetest::newNode();
        root_->onEnter();
    }
    void TearDown() override {
        root_->onExit();
        root_->removeAllChildrenWithCleanup(true);
        root_ = nullptr;
        engine::setDeviceInfo(savedDevice_);
        SceneTest::TearDown();
    }
    // Frames of the scheduler (actions first).
    void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) frame(dt);
    }

    TouchDriver touches_;
    engine::RefPtr<engine::CCNode> root_;
    engine::DeviceInfo savedDevice_;
};

}  // namespace controlstest
