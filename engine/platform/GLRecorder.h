#pragma once
// gl::ScopedRecorder puts a recording table in front of the GL call table for its scope.
// With a context current every call still reaches the driver after it is noted; without one
// the calls are answered as the no-context table answers (0, "", nothing drawn) but are not
// counted as calls without a context: the recorder stands in for GL.
//
// Record mode keeps every call with its arguments; Count mode keeps counts per name only
// (cheap enough for whole frames).  Main thread only.  Recorders nest: the innermost one
// notes the calls and forwards them past every recorder to the context or the answers.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/GL.h"
#include "engine/platform/GLPendingDraw.h"

namespace engine {
namespace gl {

struct RecordedCall {
    std::string name;          // "glViewport"
    std::vector<double> args;  // numbers as passed; a pointer is 1, a null pointer 0
    unsigned pointers = 0;     // bit i set: argument i is a pointer
    // "glViewport(88, 0, 960, 640)": integers in decimal, other numbers as %g, pointers
    // as "ptr" or "null".
    std::string text() const;
};

class ScopedRecorder {
public:
    enum class Mode { Record, Count };

    explicit ScopedRecorder(Mode mode = Mode::Record);
    ~ScopedRecorder();
    ScopedRecorder(const ScopedRecorder&) = delete;
    ScopedRecorder& operator=(const ScopedRecorder&) = delete;

    // Every query first sends a draw the renderer holds back (GLPendingDraw.h): it was asked
    // for before the query.
    // Record mode: the calls in order.
    const std::vector<RecordedCall>& calls() const {
        flushPendingDraw();
        return calls_;
    }
    // Record mode: RecordedCall::text of each call in order.
    std::vector<std::string> texts() const;
    // Both modes: all calls, or the calls of one entry point ("glClear").
    size_t count() const {
        flushPendingDraw();
        return total_;
    }
    size_t count(const std::string& name) const;
    void clear();

    // Opt-in check of client-side arrays: follows the GL_ARRAY_BUFFER and vertex-array-object
    // bindings and records a violation for a glVertexAttribPointer with a client pointer
    // while a buffer is bound, or a glDrawArrays while a vertex array object is bound
    // (standalone sprites draw from memory and need neither).  The bindings are followed
    // from the moment the check is switched on (both taken as unbound).
    void setClientArrayCheck(bool on);
    const std::vector<std::string>& clientArrayViolations() const { return violations_; }

    // Used by the recording table: `note` in Record mode, `noteCount` (the name only) in
    // Count mode.  `name` is the entry point's name literal, which lives as long as the
    // program; `slot` is the entry point's own small number, where its count is kept.
    bool keepsCalls() const { return mode_ == Mode::Record; }
    void note(const char* name, size_t slot, std::vector<double>&& args, unsigned pointers);
    void noteCount(const char* name, size_t slot);
    // Used by the recording table while the check is on.
    bool checksClientArrays() const { return checkClientArrays_; }
    void observeBinding(bool vertexArray, unsigned name);
    void observeAttribPointer(unsigned index, const void* pointer);
    void observeDrawArrays();

private:
    Mode mode_;
    size_t total_ = 0;
    std::vector<RecordedCall> calls_;
    std::vector<std::pair<const char*, size_t>> counts_;  // by slot: name literal, calls
    ScopedRecorder* previous_;
    bool checkClientArrays_ = false;
    unsigned arrayBuffer_ = 0;
    unsigned vertexArray_ = 0;
    std::vector<std::string> violations_;
    ScopedTable table_;
};

}  // namespace gl
}  // namespace engine
