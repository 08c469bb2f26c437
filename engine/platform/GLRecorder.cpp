#include "engine/platform/GLRecorder.h"

#include <cstdio>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {
namespace gl {
namespace {

ScopedRecorder* g_recorder = nullptr;

template <class T>
void addArg(std::vector<double>& out, unsigned& pointers, const T& value) {
    if constexpr (std::is_pointer<T>::value) {
        pointers |= 1u << out.size();
        out.push_back(value != nullptr ? 1.0 : 0.0);
    } else {
        out.push_back(static_cast<double>(value));
    }
}

template <class... T>
void record(const char* name, const std::tuple<T&...>& values) {
    std::vector<double> args;
    unsigned pointers = 0;
    args.reserve(sizeof...(T));
    std::apply([&](const auto&... v) { (addArg(args, pointers, v), ...); }, values);
    g_recorder->note(name, std::move(args), pointers);
}

// Where a noted call goes: the context when there is one, else the silent answers.
const Api& next() {
    return hasContext() ? baseTable() : silentTable();
}

namespace recording {
#define ENGINE_GL_RECORD_(ret, name, params, args) \
    ret GL_APIENTRY name params {                  \
        record(#name, std::forward_as_tuple args); \
        return next().name args;                   \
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
    g_recorder = previous_;
}

std::vector<std::string> ScopedRecorder::texts() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_) out.push_back(c.text());
    return out;
}

size_t ScopedRecorder::count(const std::string& name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

void ScopedRecorder::clear() {
    total_ = 0;
    calls_.clear();
    counts_.clear();
}

void ScopedRecorder::note(const char* name, std::vector<double>&& args, unsigned pointers) {
    ++total_;
    ++counts_[name];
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
