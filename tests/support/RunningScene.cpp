/*
 * Drives a director frame by frame on a manual clock and takes it down at the end.
 */
#include "tests/support/RunningScene.h"

#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"

namespace enginetest {

HeadlessDirector::~HeadlessDirector() {
    finish();
}

void HeadlessDirector::finish() {
    if (engine::CCDirector* d = engine::CCDirector::existingDirector()) {
        d->end();
        d->mainLoop();
    }
    engine::CCDirectorCaller::destroy();
    engine::CCEGLView::purgeSharedOpenGLView();
    engine::EAGLView::destroySharedView();
}

RunningScene::RunningScene() {
    director()->runWithScene(engine::CCScene::create());
    director()->mainLoop();
}

void RunningScene::step(double seconds) {
    // The clock moves first, so the frame that follows sees the elapsed time.
    clock_.advance(seconds);
    director()->mainLoop();
}

// run(0.25) steps 0.1, 0.1 and 0.05. The 1e-9 margin keeps a rounding remainder from becoming an
// extra frame.
void RunningScene::run(double seconds, double frame) {
    // Whole frames of `frame` seconds, then the rest, so the clock ends exactly `seconds` later.
    while (seconds > frame + 1e-9) {
        step(frame);
        seconds -= frame;
    }
    if (seconds > 1e-9) step(seconds);
}

}  // namespace enginetest
