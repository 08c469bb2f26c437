#pragma once
// A draw the renderer holds back (its quad queue, engine/shaders/ccQuadQueue.h).  While one is
// pending, the next gl::api() call sends it first, so whatever GL call comes next (another
// node's state change, a clip, a framebuffer switch, a read-back, a recorder's install) finds
// the frame as if the held quads had been drawn where they were queued.  The hook is cleared
// before it runs, so its own calls go straight through.  Main thread only.
namespace engine {
namespace gl {

// Registers the function that sends the held draw (null: nothing held).
void setPendingDraw(void (*flush)());
// Sends the pending draw now, if there is one.
void flushPendingDraw();

}  // namespace gl
}  // namespace engine
