#pragma once
// The frame driver: calls the director's main loop once every `interval` refreshes of a
// display taken as 60 Hz, on the main thread.
//
// Frames are paced on absolute deadlines of the frame clock (FrameClock.h): the schedule
// anchors at its start and the k-th deadline is anchor + k × interval / 60 s, so rounding
// never drifts.  After a frame that overran its deadline by more than one period the next
// deadline is now + period: a slow frame is never followed by a burst of catch-up frames.
// setAnimationInterval and startMainLoop replace the schedule (there is only ever one).
//
// An interval below 1/60 s stores a frame interval of 0, as the engine always has; the pacer
// treats it as 1 (a period of 0 would be a busy loop).
//
// Waiting goes through a wait hook: by default the frame clock's sleepUntil (an absolute
// clock_nanosleep); a window installs one that handles its pending events, then polls the
// X connection until the deadline.
//
// A frame that starts more than kLongFrameGapMicros of the wall clock after the one before
// it logs "frame driver: a gap of N ms before frame F, P ms of it processing" (F the
// director's frame count the frame makes, P the main thread's processor time over the gap):
// the run stood still that long, whatever the frame clock says (under a manual frame clock no
// game time passes).  On a busy machine most of a gap can be waiting for a processor; P is
// the work the client itself did.
//
// Main thread only, except requestStop, which a signal handler may call.
#include <cstdint>
#include <functional>

namespace engine {

class CCDirectorCaller {
public:
    // The one caller, created with new on first use.
    static CCDirectorCaller* sharedDirectorCaller();
    // The caller when one exists, else null (creates nothing).
    static CCDirectorCaller* existingDirectorCaller();
    // Releases the caller and clears the shared pointer.  Inside doCaller the deletion
    // waits until doCaller returns.
    static void destroy();

    // Installs a fresh schedule with the current interval, anchored now.
    void startMainLoop();
    // interval = seconds × 60 truncated toward zero, then a fresh schedule anchored now.
    void setAnimationInterval(double seconds);
    // One frame: the director's main loop (the context is always current on this thread).
    void doCaller();

    int interval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }

    // Whether a schedule is installed, its period in microseconds and its next deadline
    // (microseconds of the frame clock).
    bool hasSchedule() const { return m_scheduled; }
    int64_t periodMicros() const;
    int64_t nextDeadline() const;

    // Waits for the next deadline (through the wait hook), turns a pending stop request into
    // CCDirector::end, runs doCaller and moves the schedule on.  Without a schedule it
    // installs one first.  The caller may be destroyed on return: use
    // existingDirectorCaller before calling again.
    void runOnce();

    // The wait hook: wait until the frame clock reads `deadlineMicros` or something happened
    // (an event, a signal).  An empty function restores the default.
    using WaitHook = std::function<void(int64_t deadlineMicros)>;
    static void setWaitHook(WaitHook hook);
    // Run after each frame of runOnce while the caller still exists (the client counts
    // frames and takes screenshots here).  An empty function removes it.
    using FrameHook = std::function<void()>;
    static void setAfterFrameHook(FrameHook hook);
    // Asked from the after-frame hook: the next runOnce keeps this frame's deadline, so it
    // runs at once and, under a manual frame clock, the director sees no time pass (a
    // zero-time frame).  One call holds one frame.
    static void holdNextFrame();
    // How the platform ends the run: a pending stop request in runOnce and a window's close
    // request call this hook, when one is set, instead of CCDirector::end (the client routes
    // them through its quit path).  An empty function restores CCDirector::end.
    static void setEndRequestHook(FrameHook hook);
    // Calls the end-request hook, or CCDirector::end without one.
    static void requestEnd();

    // Runs `callback` at the start of the next doCaller, before the frame (platform
    // notifications that must not re-enter the code that caused them, such as the keyboard's
    // show and hide events).  Callbacks posted while the queue is drained wait for the frame
    // after.  Main thread only.
    static void postToNextFrame(std::function<void()> callback);
    // Runs the queued callbacks now (doCaller does this first).
    static void drainDeferredCallbacks();
    // Drops the queued callbacks without running them (tests).
    static void clearDeferredCallbacks();

    // The clocks the frame-gap watch reads, in microseconds: the wall clock and the calling
    // thread's processor time.  Empty functions restore std::chrono::steady_clock and
    // CLOCK_THREAD_CPUTIME_ID.  The watch starts afresh (no gap before the next frame).
    using MicrosClock = std::function<int64_t()>;
    static void setFrameGapClocks(MicrosClock wall, MicrosClock processing);
    static constexpr int64_t kLongFrameGapMicros = 1000000;

    // Async-signal-safe: asks the loop to end the director at its next wake-up.
    static void requestStop();
    static bool isStopRequested();
    static void clearStopRequest();

private:
    CCDirectorCaller() = default;
    ~CCDirectorCaller() = default;
    void installSchedule();
    int64_t deadlineAt(int64_t index) const;

    int m_interval = 1;
    bool m_scheduled = false;
    int64_t m_anchor = 0;         // microseconds of the frame clock
    int64_t m_index = 0;          // the next deadline is deadlineAt(m_index)
    uint64_t m_generation = 0;    // bumped by every new schedule
    bool m_inCall = false;
    bool m_destroyPending = false;
};

}  // namespace engine
