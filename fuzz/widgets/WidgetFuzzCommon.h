#pragma once
// Set-up shared by the widget file fuzz targets: a discarding log, a director with a window
// size, the main thread marked; each input runs under a GL recorder in Count mode inside its
// own autorelease pool.
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"

namespace widgetfuzz {

inline void initialise() {
    static engine::DiscardLogSink* discard = new engine::DiscardLogSink();
    engine::setLogSink(discard);
    engine::markMainThread();
    engine::CCDirector::sharedDirector()->setWinSizeInPoints(engine::CCSize(480, 320));
}

// Runs `body` under a recorder inside a pool of its own.
template <class F>
void runOne(F body) {
    engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
    engine::CCPoolManager::sharedPoolManager()->push();
    body();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace widgetfuzz
