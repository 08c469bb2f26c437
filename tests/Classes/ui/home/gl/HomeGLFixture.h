#pragma once
// What the main screen's GL cases share: the off-screen frame as the design area (640 wide,
// frameHeight() tall, one pixel a point), the screen metrics set up from it, a running empty
// scene that has drawn one frame, the shared game state reset, and taps at design points
// through the view's touch entry.
#include <gtest/gtest.h>

#include "Classes/SmartRes.h"
#include "Classes/framework/utils/GameSheets.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCEGLView.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace hometest {

class HomeGLTest : public enginetest::GLTest {
protected:
    // The frame's height: the design area is 640 wide and as tall as the frame.
    virtual int frameHeight() const { return 960; }

    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        height = frameHeight();
        ASSERT_TRUE(harness.begin(640, height));
        {
            enginetest::LogCapture quiet;
            SmartRes::getInstance()->initResolution();
        }
        scene = engine::CCScene::create();
        engine::CCDirector::sharedDirector()->runWithScene(scene);
        harness.step(1.0 / 30);
        gametest::resetSharedState();
        // The sheets the game's entry reads; the scene files read the common sheet themselves.
        loadGameSheets();
    }
    void TearDown() override {
        harness.end();
        GLTest::TearDown();
    }
    // A tap at a design point (origin bottom left), then one frame.
    void tap(const engine::CCPoint& design) {
        int id = 1;
        float x = design.x;
        float y = static_cast<float>(height) - design.y;
        engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
        harness.step(1.0 / 30);
    }
    static engine::CCPoint worldOf(engine::CCNode* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    int height = 960;
    enginetest::FrameHarness harness;
    engine::CCScene* scene = nullptr;
};

}  // namespace hometest
