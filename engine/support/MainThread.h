#pragma once
// Marks the main thread.  Once marked, main-thread-only operations can check isMainThread().

namespace engine {

// Records the calling thread as the main thread.
void markMainThread();
// Whether markMainThread has been called.
bool mainThreadMarked();
// True on the marked thread, and on every thread while none is marked.
bool isMainThread();

}  // namespace engine
