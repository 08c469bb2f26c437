#pragma once
// The raw replay of a captured frame (engine/platform/GLCapture.h): the frame's calls issued
// straight to the driver's entry points, with no engine object, visit, matrix work, batching
// decision or text layout.  Its textures, buffers, programs, framebuffers and vertex array
// objects are made once, before any run, from the frame's content; names and uniform
// locations are translated then, so a run is the calls and nothing else.  For tests and
// benchmarks; never linked into the client.
//
//   glreplay::Replay replay(std::make_shared<engine::gl::CapturedFrame>(std::move(frame)));
//   if (!replay.setUp(&error)) ...
//   replay.run();        // the frame, from its start state
//   replay.restore();    // back to the start state (objects the run changed, uniforms, state)
//   replay.run();        // the same frame again
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GLCapture.h"

namespace glreplay {

// What a frame asks of GL, counted from its calls.
struct FrameCounts {
    size_t calls = 0;            // the frame's own calls
    size_t addedCalls = 0;       // attribute pointer calls the replay adds (client memory changed)
    size_t draws = 0;            // glDrawArrays and glDrawElements
    size_t vertices = 0;         // their counts summed (indices for glDrawElements)
    size_t programSwitches = 0;  // glUseProgram calls that change the program
    size_t textureSwitches = 0;  // glBindTexture calls that change a unit's texture
    size_t blendSwitches = 0;    // blending turned on or off, or its factors changed
    // Draws whose framebuffer, program, texture (unit 0), blending, scissor or stencil test
    // differs from the draw before: the fewest draws batching could reach.
    size_t runs = 0;
};
FrameCounts countFrame(const engine::gl::CapturedFrame& frame);

class Replay {
public:
    // `framebuffer` stands for the default framebuffer of the captured run (0: the current
    // surface's own).
    explicit Replay(std::shared_ptr<const engine::gl::CapturedFrame> frame, GLuint framebuffer = 0);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Makes the objects, translates the calls and puts GL in the frame's start state.  False,
    // with the reason, when the frame is not replayable or GL refuses something.
    bool setUp(std::string* error);
    // Puts GL back in the frame's start state: objects made by the last run deleted, objects
    // it deleted or changed made again from the frame's content, every program's uniforms and
    // the context state set.  Not part of the frame's work.
    void restore();
    // Issues the frame's calls.
    void run();

    // The translated calls (internal; public for the call thunks).
    struct Command;
    struct Patch;
    struct Registers;

private:
    bool make(size_t index, std::string* error);
    void fill(size_t index);
    void release(size_t index);
    void applyUniforms();
    bool compile(std::string* error);

    std::shared_ptr<const engine::gl::CapturedFrame> frame_;
    GLuint framebuffer_;
    std::vector<GLuint> slots_;  // the replay's name of each object of the frame
    std::vector<bool> stable_;   // made before the frame and not deleted by it: names fixed
    std::vector<std::vector<std::pair<GLint, GLint>>> locations_;  // per program: captured, own
    std::vector<Command> commands_;
    std::vector<Patch> patches_;
    std::vector<std::unique_ptr<GLuint[]>> nameLists_;
    std::vector<uint8_t> scratch_;
    std::unique_ptr<Registers> registers_;
    bool ready_ = false;
};

// Reads the context state when made and sets it again when it ends, so code that keeps its
// own view of GL state (the engine's state cache) finds it unchanged after a replay.
class ScopedContextState {
public:
    ScopedContextState();
    ~ScopedContextState();
    ScopedContextState(const ScopedContextState&) = delete;
    ScopedContextState& operator=(const ScopedContextState&) = delete;

private:
    engine::gl::CapturedState state_;
};

}  // namespace glreplay
