/*
 * Keeps a log or tally of GL calls by standing one generated function per entry point in front of
 * the real table. Each function passes its name, slot and arguments to the recorder in g_recorder,
 * then forwards the call and returns its result. Slots are numbered once for the whole process in
 * order of first call, so every recorder indexes its counts the same way. The queries flush a held
 * draw first, so its calls are part of the answer.
 */
#include "engine/platform/GLRecorder.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {
namespace gl {
namespace {

// The innermost live recorder. The recording functions dereference it unchecked, so it must be set
// whenever one of them runs.
ScopedRecorder* g_recorder = nullptr;
// Each entry point's place in a recorder's counts, given at the entry point's first call.
size_t g_nextSlot = 0;
constexpr size_t kNoSlot = static_cast<size_t>(-1);

template <class T>
void addArg(std::vector<double>& out, unsigned& pointers, const T& value) {
    if constexpr (std::is_pointer<T>::value) {
        // The bit index is the size before the push, which is this argument's position.
        pointers |= 1u << out.size();
        out.push_back(value != nullptr ? 1.0 : 0.0);
    } else {
        out.push_back(static_cast<double>(value));
    }
}

// The 0 fallback lets observe compile for every signature with a matching argument count,
// including those with float or pointer arguments.
template <class V>
unsigned asUnsigned(const V& v) {
    if constexpr (std::is_integral<V>::value || std::is_enum<V>::value) {
        return static_cast<unsigned>(v);
    } else {
        return 0;
    }
}

// The client-array check: only the binding, attribute-pointer and draw-arrays calls matter.
template <class... T>
void observe(const char* name, const std::tuple<T&...>& values) {
    // The argument count is tested at compile time so that std::get is never instantiated past the
    // end of a shorter tuple; the name comparison then picks the entry point at run time.
    constexpr size_t n = sizeof...(T);
    if constexpr (n == 2) {
        if (std::strcmp(name, "glBindBuffer") == 0 && asUnsigned(std::get<0>(values)) == GL_ARRAY_BUFFER) {
            g_recorder->observeBinding(false, asUnsigned(std::get<1>(values)));
        }
    } else if constexpr (n == 1) {
        if (std::strcmp(name, "glBindVertexArrayOES") == 0) {
            g_recorder->observeBinding(true, asUnsigned(std::get<0>(values)));
        }
    } else if constexpr (n == 6) {
        if constexpr (std::is_pointer<std::decay_t<std::tuple_element_t<5, std::tuple<T...>>>>::value) {
            if (std::strcmp(name, "glVertexAttribPointer") == 0) {
                g_recorder->observeAttribPointer(asUnsigned(std::get<0>(values)), std::get<5>(values));
            }
        }
    } else if constexpr (n == 3) {
        if (std::strcmp(name, "glDrawArrays") == 0) g_recorder->observeDrawArrays();
    }
}

template <class... T>
void record(const char* name, size_t& slot, const std::tuple<T&...>& values) {
    if (g_recorder->checksClientArrays()) observe(name, values);
    if (slot == kNoSlot) slot = g_nextSlot++;
    // Counting runs for whole frames of every fuzz input: it keeps no arguments, so it builds none.
    if (!g_recorder->keepsCalls()) {
        g_recorder->noteCount(name, slot);
        return;
    }
    std::vector<double> args;
    unsigned pointers = 0;
    args.reserve(sizeof...(T));
    // The comma fold runs left to right, so args keeps parameter order and the pointer bits match
    // it.
    std::apply([&](const auto&... v) { (addArg(args, pointers, v), ...); }, values);
    g_recorder->note(name, slot, std::move(args), pointers);
}

// Where a noted call goes: the context when there is one, else the silent answers.
const Api& next() {
    // Chosen anew at each call, so a context gained or lost inside the scope counts from the next
    // call on.
    return hasContext() ? baseTable() : silentTable();
}

namespace recording {
// params and args arrive with their own parentheses, so args can directly follow both
// forward_as_tuple and the forwarded function's name. The static slot is separate for each
// generated function.
#define ENGINE_GL_RECORD_(ret, name, params, args)       \
    ret GL_APIENTRY name params {                        \
        static size_t slot = kNoSlot;                    \
        record(#name, slot, std::forward_as_tuple args); \
        return next().name args;                         \
    }
#define ENGINE_GL_RECORD_EXT_(ext, ret, name, params, args) ENGINE_GL_RECORD_(ret, name, params, args)
ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_RECORD_)
ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_RECORD_EXT_)
#undef ENGINE_GL_RECORD_
#undef ENGINE_GL_RECORD_EXT_
}  // namespace recording

Api makeRecordingTable() {
    Api t;
#define ENGINE_GL_SET_(ret, name, params, args) t.name = &recording::name;
#define ENGINE_GL_SET_EXT_(ext, ret, name, params, args) t.name = &recording::name;
    ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_SET_)
    ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_SET_EXT_)
#undef ENGINE_GL_SET_
#undef ENGINE_GL_SET_EXT_
    return t;
}

const Api& recordingTable() {
    static const Api table = makeRecordingTable();
    return table;
}

}  // namespace

std::string RecordedCall::text() const {
    std::string out = name + "(";
    char buf[64];
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        double v = args[i];
        // Shifting by 32 or more would be undefined, hence the bound on i. Whole floats print as
        // integers: 1.0 gives "1", while 0.5 truncates to 0, differs and prints through %g as
        // "0.5".
        if (i < 32 && (pointers & (1u << i)) != 0) {
            out += v != 0.0 ? "ptr" : "null";
        } else if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15) {
            snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
            out += buf;
        } else {
            snprintf(buf, sizeof buf, "%g", v);
            out += buf;
        }
    }
    out += ")";
    return out;
}

ScopedRecorder::ScopedRecorder(Mode mode) : mode_(mode), previous_(g_recorder), table_(recordingTable()) {
    g_recorder = this;
}

ScopedRecorder::~ScopedRecorder() {
    // A held draw was asked for inside the scope.
    flushPendingDraw();
    // Recorders must end in reverse order of creation, or g_recorder would be left pointing at a
    // destroyed one.
    g_recorder = previous_;
}

std::vector<std::string> ScopedRecorder::texts() const {
    flushPendingDraw();
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_) out.push_back(c.text());
    return out;
}

size_t ScopedRecorder::count(const std::string& name) const {
    flushPendingDraw();
    size_t total = 0;
    for (const auto& [key, n] : counts_) {
        // Slots that other entry points own but this recorder never saw have a null key.
        if (key != nullptr && name == key) total += n;
    }
    return total;
}

void ScopedRecorder::clear() {
    // Flushing before the reset drops the held draw's calls with the rest instead of letting them
    // appear afterwards. Violations and followed bindings are kept.
    flushPendingDraw();
    total_ = 0;
    calls_.clear();
    counts_.clear();
}

void ScopedRecorder::setClientArrayCheck(bool on) {
    // Violations already found stay in the list.
    checkClientArrays_ = on;
    arrayBuffer_ = 0;
    vertexArray_ = 0;
}

void ScopedRecorder::observeBinding(bool vertexArray, unsigned name) {
    (vertexArray ? vertexArray_ : arrayBuffer_) = name;
}

void ScopedRecorder::observeAttribPointer(unsigned index, const void* pointer) {
    // With a buffer bound the pointer is an offset into it; offsets are small, client
    // addresses are not.
    const bool client = reinterpret_cast<uintptr_t>(pointer) >= 65536;
    // With buffer 3 bound, a pointer of 12 or null passes as an offset, while 65536 or above is
    // reported.
    if (client && arrayBuffer_ != 0) {
        violations_.push_back("glVertexAttribPointer(" + std::to_string(index) +
                              ") with a client pointer while buffer " + std::to_string(arrayBuffer_) + " is bound");
    }
}

void ScopedRecorder::observeDrawArrays() {
    if (vertexArray_ != 0) {
        violations_.push_back("glDrawArrays while vertex array object " + std::to_string(vertexArray_) + " is bound");
    }
}

void ScopedRecorder::noteCount(const char* name, size_t slot) {
    ++total_;
    // Slots are process-wide, so a first call here with slot 7 grows the list to eight entries,
    // the new ones null with count 0.
    if (slot >= counts_.size()) counts_.resize(slot + 1, {nullptr, 0});
    counts_[slot].first = name;
    ++counts_[slot].second;
}

void ScopedRecorder::note(const char* name, size_t slot, std::vector<double>&& args, unsigned pointers) {
    // Counted in either mode, so both count queries also work while calls are kept.
    noteCount(name, slot);
    if (mode_ == Mode::Record) {
        RecordedCall call;
        call.name = name;
        call.args = std::move(args);
        call.pointers = pointers;
        calls_.push_back(std::move(call));
    }
}

}  // namespace gl
}  // namespace engine
