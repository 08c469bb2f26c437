#pragma once
// The GL fixture of the widget tests: a bundle folder (a scratch folder that tests fill with
// generated images), a running scene holding one TouchGroup, frames of 1/30 s on the manual
// clock, and taps and drags in design points injected through the GL view as the window
// would.  The stencil layers are reset around every test.
#include <string>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/misc_nodes/StencilLayers.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/support/CCAssert.h"
#include "extensions/widgets/TouchGroup.h"
#include "tests/support/BundleSceneGLTest.h"
#include "tests/support/GLPixels.h"
#include "tests/support/TestSupport.h"

namespace widgetstest {

class WidgetStage : public enginetest::BundleSceneGLTest {
protected:
    void SetUp() override { setUpStage(200, 200); }
    // Frame size in pixels and design size in points (0: the frame size).
    void setUpStage(int frameWidth, int frameHeight, float designWidth = 0, float designHeight = 0) {
        setUpBundleScene(dir_.path(), frameWidth, frameHeight, designWidth, designHeight);
        if (IsSkipped() || HasFatalFailure()) return;
        frameHeight_ = frameHeight;
        engine::resetRefusalOnceFlags();
        engine::StencilLayers::resetForTesting();
        group_ = engine::ui::TouchGroup::create();
        scene_->addChild(group_);
    }
    void TearDown() override {
        BundleSceneGLTest::TearDown();
        engine::StencilLayers::resetForTesting();
    }

    // `count` frames of 1/30 s.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) harness_.step(1.0 / 30);
    }
    // One frame; the picture before its present.
    const enginetest::Image& frame() {
        step();
        return harness_.frame();
    }
    // The frame pixel (top-left origin) under a design point.
    void pixelOf(const engine::CCPoint& point, int* x, int* y) const {
        engine::CCEGLViewProtocol* view = engine::CCDirector::sharedDirector()->getOpenGLView();
        const float px = point.x * view->getScaleX() + view->getViewPortRect().origin.x;
        const float py = point.y * view->getScaleY() + view->getViewPortRect().origin.y;
        *x = static_cast<int>(px);
        *y = frameHeight_ - 1 - static_cast<int>(py);
    }
    // The pixel under a design point.
    enginetest::Rgba at(const enginetest::Image& image, float x, float y) const {
        int px = 0, py = 0;
        pixelOf(engine::CCPoint(x, y), &px, &py);
        return image.at(px, py);
    }
    void expectAt(const enginetest::Image& image, float x, float y, enginetest::Rgba colour,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE()) const {
        int px = 0, py = 0;
        pixelOf(engine::CCPoint(x, y), &px, &py);
        enginetest::expectPixelNear(image, px, py, colour, 2, file, line);
    }

    // How many pixels of the design rectangle are not black.
    int litIn(const enginetest::Image& image, float x, float y, float w, float h) const {
        int lit = 0;
        for (float py = y; py < y + h; py += 1) {
            for (float px = x; px < x + w; px += 1) {
                const enginetest::Rgba c = at(image, px, py);
                if (c.r > 2 || c.g > 2 || c.b > 2) ++lit;
            }
        }
        return lit;
    }
    // Whether any pixel of the design rectangle differs from black.
    bool drawnIn(const enginetest::Image& image, float x, float y, float w, float h) const {
        return litIn(image, x, y, w, h) > 0;
    }

    // Touch phases of finger 0 at a design point, through the view (0 began, 1 moved, 2
    // ended, 3 cancelled).
    void touch(int phase, const engine::CCPoint& point, int id = 0) {
        engine::CCEGLViewProtocol* view = engine::CCDirector::sharedDirector()->getOpenGLView();
        float fx = point.x * view->getScaleX() + view->getViewPortRect().origin.x;
        float fy = static_cast<float>(frameHeight_) -
                   (point.y * view->getScaleY() + view->getViewPortRect().origin.y);
        if (phase == 0) view->handleTouchesBegin(1, &id, &fx, &fy);
        if (phase == 1) view->handleTouchesMove(1, &id, &fx, &fy);
        if (phase == 2) view->handleTouchesEnd(1, &id, &fx, &fy);
        if (phase == 3) view->handleTouchesCancel(1, &id, &fx, &fy);
    }
    void tap(const engine::CCPoint& point) {
        touch(0, point);
        step();
        touch(2, point);
        step();
    }
    // Began at `from`, `steps` moves (one frame after each) to `to`, ended there.
    void drag(const engine::CCPoint& from, const engine::CCPoint& to, int steps) {
        touch(0, from);
        step();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            touch(1, engine::CCPoint(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
            step();
        }
        touch(2, to);
    }

    enginetest::TempDir dir_;
    engine::ui::TouchGroup* group_ = nullptr;
    int frameHeight_ = 0;
};

}  // namespace widgetstest
