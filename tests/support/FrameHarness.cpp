#include "tests/support/FrameHarness.h"

#include "engine/base/CCDirector.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GL.h"

namespace enginetest {

// Stands in for the game's delegate when the test has none: the frame driver needs one.
class FrameHarness::Application : public engine::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

FrameHarness::FrameHarness() {
    if (!engine::CCApplication::hasSharedApplication()) application_ = std::make_unique<Application>();
}

FrameHarness::~FrameHarness() {
    end();
}

bool FrameHarness::begin(int frameWidth, int frameHeight, float designWidth, float designHeight,
                         engine::ResolutionPolicy policy) {
    engine::platform::GLSurface* surface = glSurface();
    if (surface == nullptr || !surface->resize(frameWidth, frameHeight)) return false;
    surface->setBeforePresentHook([this, surface]() {
        if (readBack_) readPixelsInto(*surface, frame_);
    });
    engine::EAGLView::createOverSurface(surface);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    if (designWidth > 0 && designHeight > 0) view->setDesignResolutionSize(designWidth, designHeight, policy);
    director->startAnimation();
    begun_ = true;
    return true;
}

void FrameHarness::step(double dt) {
    clock_.advance(dt);
    const bool culled = !readBack_ && !rasteriseUnread_;
    const engine::gl::Api& g = engine::gl::api();
    GLint box[4] = {0, 0, 0, 0};
    if (culled) {
        // A clipping node that finds the test on intersects its box with this empty one; the
        // toolkit's scroll view sets its own box and turns the test off after its children, so
        // the rest of such a frame rasterises (more work, never a different picture).
        g.glGetIntegerv(GL_SCISSOR_BOX, box);
        g.glEnable(GL_SCISSOR_TEST);
        g.glScissor(0, 0, 0, 0);
    }
    engine::CCDirectorCaller::sharedDirectorCaller()->doCaller();
    if (culled) {
        g.glDisable(GL_SCISSOR_TEST);
        g.glScissor(box[0], box[1], box[2], box[3]);
    }
}

void FrameHarness::end() {
    if (!begun_) return;
    begun_ = false;
    if (engine::CCDirector* director = engine::CCDirector::existingDirector()) {
        director->end();
        director->mainLoop();
    }
    engine::CCDirectorCaller::destroy();
    engine::CCEGLView::purgeSharedOpenGLView();
    engine::EAGLView::destroySharedView();
    if (engine::platform::GLSurface* surface = glSurface()) surface->setBeforePresentHook(nullptr);
}

}  // namespace enginetest
