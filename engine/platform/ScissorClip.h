#pragma once
// One clipping box for what a node draws between begin and end.  When the scissor test is
// already on (an enclosing clip: a scroll view, a layout, a frame a test run does not read),
// the new box is cut to the enclosing one, which end puts back; otherwise the test is turned on
// for the box alone and off again at end.  Nested clips so never draw outside their parents.
#include <array>

namespace engine {

class ScissorClip {
public:
    // `pixels` is {x, y, width, height} in frame pixels (CCEGLViewProtocol::pixelBoxInPoints).
    void begin(const std::array<int, 4>& pixels);
    void end();

private:
    bool enclosed_ = false;
    std::array<int, 4> enclosing_{};
};

// Whether what is drawn from now on rasterises (`on`: the scissor test off), or makes every GL
// call under an empty scissor box, so that a software renderer skips the fragment work, most of
// its frame (the scheduler, every visit and draw and every call run as ever; a clip inside cuts
// its box to the empty one).  For runs that read only some frames, or none.
void rasteriseDrawing(bool on);

}  // namespace engine
