#pragma once
// The stencil buffer's bits as one stack shared by everything that clips through it (the
// clipping node and the widget layouts): each clipping level nested inside another takes the
// next bit, so a clipping layout inside a clipping node, or the reverse, never reuses the
// enclosing one's bit.  Main thread only; drawing is single-threaded and nested clipping
// visits return in stack order.
namespace engine {

class StencilLayers {
public:
    // Reads GL_STENCIL_BITS when the count is still unknown and a context exists (so clipping
    // nodes can be built and visited without one).  Answers the count, -1 while unknown.
    static int readBits();
    // The count as last read (-1 until read).
    static int bits();
    // The innermost layer in use, -1 outside any clipping level.
    static int currentLayer();
    // Takes the next layer and answers it, or -1 (nothing taken) when every bit is in use.
    static int enterLayer();
    // Gives back a layer that enterLayer answered.
    static void leaveLayer(int layer);

    // Test hooks: a bit count as if read from the surface, and a reset of both values.
    static void setBitsForTesting(int bits);
    static void resetForTesting();
};

}  // namespace engine
