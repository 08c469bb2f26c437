#pragma once
// GL-free set-up of the widget tests: a fresh director (scheduler stepped by hand), a running
// root node to hang widgets and host layers on, touches in GL points through the director's
// dispatcher, and a few small builders.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/CCScheduler.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/Widget.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/widgets/WidgetTestSupport.h"

namespace widgetstest {

class WidgetTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        root_ = scenetest::newNode();
        root_->setContentSize(engine::CCSize(400, 300));
        root_->onEnter();
    }
    void TearDown() override {
        root_->onExit();
        root_->removeAllChildrenWithCleanup(true);
        root_ = nullptr;
        SceneTest::TearDown();
    }
    // Scheduler frames of dt seconds.
    void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    // A host layer in the running root (so registered with the dispatcher).
    engine::ui::TouchGroup* host() {
        engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
        root_->addChild(group);
        return group;
    }
    // A plain widget of the given size at a position, following its custom size.
    static engine::ui::Widget* box(float w, float h, float x = 0, float y = 0, bool touch = false) {
        engine::ui::Widget* widget = engine::ui::Widget::create();
        widget->ignoreContentAdaptWithSize(false);
        widget->setSize(engine::CCSize(w, h));
        widget->setPosition(engine::CCPoint(x, y));
        widget->setTouchEnabled(touch);
        return widget;
    }
    static engine::ui::Layout* layout(float w, float h, float x = 0, float y = 0) {
        engine::ui::Layout* layout = engine::ui::Layout::create();
        layout->setSize(engine::CCSize(w, h));
        layout->setPosition(engine::CCPoint(x, y));
        return layout;
    }

    engine::RefPtr<engine::CCNode> root_;
    WidgetTouch touches_;
};

// Points and sizes compared within a float rounding.
inline bool near(const engine::CCPoint& a, const engine::CCPoint& b, float tolerance = 1e-3f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}
inline bool near(const engine::CCSize& a, const engine::CCSize& b, float tolerance = 1e-3f) {
    return std::abs(a.width - b.width) <= tolerance && std::abs(a.height - b.height) <= tolerance;
}

}  // namespace widgetstest

namespace engine {
inline std::ostream& operator<<(std::ostream& out, const CCPoint& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const CCSize& s) {
    return out << s.width << " x " << s.height;
}
}  // namespace engine
