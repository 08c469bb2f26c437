#include "engine/platform/CCDirectorCaller.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/FrameClock.h"
#include "engine/support/CCLog.h"

namespace engine {
namespace {

CCDirectorCaller* g_caller = nullptr;
CCDirectorCaller::WaitHook g_waitHook;
CCDirectorCaller::FrameHook g_afterFrame;
CCDirectorCaller::FrameHook g_endRequest;
std::atomic<bool> g_stopRequested{false};
bool g_holdNextFrame = false;
CCDirectorCaller::MicrosClock g_wallClock;
CCDirectorCaller::MicrosClock g_processingClock;
int64_t g_lastFrameStart = -1;  // wall-clock microseconds; -1: no frame yet
int64_t g_lastFrameProcessing = 0;

int64_t wallMicros() {
    if (g_wallClock) return g_wallClock();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t processingMicros() {
    if (g_processingClock) return g_processingClock();
    timespec used{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used) != 0) return 0;
    return static_cast<int64_t>(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

// Logs a long stand-still before the frame about to start.
void watchFrameGap() {
    const int64_t now = wallMicros();
    const int64_t processing = processingMicros();
    const bool first = g_lastFrameStart < 0;
    const int64_t gap = first ? 0 : now - g_lastFrameStart;
    const int64_t worked = first ? 0 : processing - g_lastFrameProcessing;
    g_lastFrameStart = now;
    g_lastFrameProcessing = processing;
    if (gap > CCDirectorCaller::kLongFrameGapMicros) {
        CCLog("frame driver: a gap of %lld ms before frame %u, %lld ms of it processing",
              static_cast<long long>(gap / 1000), CCDirector::sharedDirector()->getTotalFrames() + 1,
              static_cast<long long>(worked / 1000));
    }
}

}  // namespace

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller() {
    if (g_caller == nullptr) g_caller = new CCDirectorCaller();
    return g_caller;
}

CCDirectorCaller* CCDirectorCaller::existingDirectorCaller() {
    return g_caller;
}

void CCDirectorCaller::destroy() {
    CCDirectorCaller* caller = g_caller;
    if (caller == nullptr) return;
    g_caller = nullptr;
    g_lastFrameStart = -1;  // a caller made later watches from its own first frame
    if (caller->m_inCall) {
        caller->m_destroyPending = true;  // doCaller deletes it when the frame returns
    } else {
        delete caller;
    }
}

void CCDirectorCaller::installSchedule() {
    m_scheduled = true;
    m_anchor = frameClock().nowMicros();
    m_index = 1;
    ++m_generation;
}

void CCDirectorCaller::startMainLoop() {
    installSchedule();
}

void CCDirectorCaller::setAnimationInterval(double seconds) {
    m_interval = static_cast<int>(seconds * 60.0);
    installSchedule();
}

int64_t CCDirectorCaller::deadlineAt(int64_t index) const {
    int64_t frames = m_interval < 1 ? 1 : m_interval;
    return m_anchor + index * frames * 1000000 / 60;
}

int64_t CCDirectorCaller::periodMicros() const {
    return deadlineAt(1) - m_anchor;
}

int64_t CCDirectorCaller::nextDeadline() const {
    return deadlineAt(m_index);
}

namespace {
std::vector<std::function<void()>>& deferredCallbacks() {
    static std::vector<std::function<void()>> queue;
    return queue;
}
}  // namespace

void CCDirectorCaller::postToNextFrame(std::function<void()> callback) {
    if (callback) deferredCallbacks().push_back(std::move(callback));
}

void CCDirectorCaller::drainDeferredCallbacks() {
    std::vector<std::function<void()>> due;
    due.swap(deferredCallbacks());
    for (auto& callback : due) callback();
}

void CCDirectorCaller::clearDeferredCallbacks() { deferredCallbacks().clear(); }

void CCDirectorCaller::doCaller() {
    m_inCall = true;
    drainDeferredCallbacks();
    CCDirector::sharedDirector()->mainLoop();
    m_inCall = false;
    if (m_destroyPending) delete this;  // nothing of this object is touched after this
}

void CCDirectorCaller::runOnce() {
    if (!m_scheduled) installSchedule();
    FrameClock& clock = frameClock();
    const int64_t deadline = nextDeadline();
    while (!isStopRequested() && clock.nowMicros() < deadline) {
        if (g_waitHook) {
            g_waitHook(deadline);
        } else {
            clock.sleepUntil(deadline);
        }
        if (g_caller != this) return;  // the wait hook's events ended the run
    }
    if (g_stopRequested.exchange(false)) requestEnd();

    const uint64_t generation = m_generation;
    watchFrameGap();
    doCaller();
    if (g_afterFrame && g_caller == this) g_afterFrame();
    // A hold asked for in this frame is spent here, whatever follows: it holds this caller's
    // next frame, and a caller made after this one was destroyed starts its own schedule.
    const bool hold = g_holdNextFrame;
    g_holdNextFrame = false;
    if (g_caller != this) return;  // destroyed by the purge inside the frame or by the hook
    if (m_generation != generation) return;  // the frame installed a new schedule
    if (hold) return;                          // the next frame keeps this deadline

    const int64_t now = clock.nowMicros();
    if (now > deadlineAt(m_index + 1)) {
        // More than one period late: start again from now instead of bursting.
        m_anchor = now;
        m_index = 1;
    } else {
        ++m_index;
    }
}

void CCDirectorCaller::holdNextFrame() {
    g_holdNextFrame = true;
}

void CCDirectorCaller::setWaitHook(WaitHook hook) {
    g_waitHook = std::move(hook);
}

void CCDirectorCaller::setFrameGapClocks(MicrosClock wall, MicrosClock processing) {
    g_wallClock = std::move(wall);
    g_processingClock = std::move(processing);
    g_lastFrameStart = -1;
}

void CCDirectorCaller::setAfterFrameHook(FrameHook hook) {
    g_afterFrame = std::move(hook);
}

void CCDirectorCaller::setEndRequestHook(FrameHook hook) {
    g_endRequest = std::move(hook);
}

void CCDirectorCaller::requestEnd() {
    if (g_endRequest) {
        // A copy: the hook may replace itself while it runs.
        FrameHook hook = g_endRequest;
        hook();
    } else {
        CCDirector::sharedDirector()->end();
    }
}

void CCDirectorCaller::requestStop() {
    g_stopRequested.store(true);
}

bool CCDirectorCaller::isStopRequested() {
    return g_stopRequested.load();
}

void CCDirectorCaller::clearStopRequest() {
    g_stopRequested.store(false);
}

}  // namespace engine
