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

    // The stencil state a clipping level changes while it draws, as it was before.
    struct SavedState {
        bool testEnabled = false;
        int writeMask = ~0;
        int func = 0;
        int ref = 0;
        int valueMask = ~0;
        int fail = 0;
        int depthFail = 0;
        int depthPass = 0;
        bool depthWrite = true;
    };
    // Saves the state, switches the stencil test on, lets only `mask` be written and stops
    // depth writes: what drawing a level's shape into its bit needs.
    static SavedState beginShape(unsigned int mask);
    // Depth writes back as they were, and drawing passes only where `mask` and every bit
    // below it are set: what drawing the level's content needs.
    static void beginContent(const SavedState& saved, unsigned int mask);
    // The saved function, operations and write mask back, and the test off when it was off.
    static void restore(const SavedState& saved);

    // Test hooks: a bit count as if read from the surface, and a reset of both values.
    static void setBitsForTesting(int bits);
    static void resetForTesting();
};

}  // namespace engine
