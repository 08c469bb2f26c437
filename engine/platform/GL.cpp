#include "engine/platform/GL.h"
#include "engine/platform/GLGPUInfo.h"
#include "engine/platform/GLPendingDraw.h"

#include <atomic>
#include <cstring>

#include "engine/support/CCLog.h"

namespace engine {
namespace gl {
namespace {

template <class... T>
void ignore(const T&...) {}

template <class R>
R defaultAnswer() {
    // Works for void too, since returning void() is legal, so one macro body serves every
    // signature. A pointer result such as glMapBufferOES's comes back null.
    return R();
}
// glGetString gets a pointer to an empty string instead of null, so callers may scan or copy the
// result without a check.
template <>
const GLubyte* defaultAnswer<const GLubyte*>() {
    static const GLubyte empty[1] = {0};
    return empty;
}

// How many values a glGet*v query writes for `pname`: the no-context answers write exactly
// that many zeros, never more than the caller's array holds.
int valueCount(GLenum pname) {
    switch (pname) {
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_COLOR_CLEAR_VALUE:
    case GL_COLOR_WRITEMASK:
    case GL_BLEND_COLOR:
    case GL_CURRENT_VERTEX_ATTRIB:
        return 4;
    case GL_DEPTH_RANGE:
    case GL_ALIASED_POINT_SIZE_RANGE:
    case GL_ALIASED_LINE_WIDTH_RANGE:
    case GL_MAX_VIEWPORT_DIMS:
        return 2;
    case GL_COMPRESSED_TEXTURE_FORMATS:
    case GL_SHADER_BINARY_FORMATS:
        return 0;  // their counts answer 0 as well
    default:
        return 1;
    }
}

template <class T>
void zeros(T* out, int count) {
    // A count of zero or less writes nothing, so a negative n passed to a generator is harmless.
    if (out == nullptr) return;
    for (int i = 0; i < count; ++i) out[i] = T(0);
}

void emptyText(GLsizei bufSize, GLsizei* length, GLchar* text) {
    // The terminator needs one byte, so a bufSize of 0 leaves the text untouched while the length
    // is still set to 0.
    if (length != nullptr) *length = 0;
    if (text != nullptr && bufSize > 0) text[0] = '\0';
}

// The silent answers: everything 0 or empty, nothing counted.
namespace silent {
// The args parameter arrives with its own parentheses, so "ignore args" expands to a call such as
// ignore (target, buffer), or ignore () for an empty list.
#define ENGINE_GL_SILENT_(ret, name, params, args) \
    ret GL_APIENTRY name params {                  \
        ignore args;                               \
        return defaultAnswer<ret>();               \
    }
#define ENGINE_GL_SILENT_EXT_(ext, ret, name, params, args) ENGINE_GL_SILENT_(ret, name, params, args)
ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_SILENT_)
ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_SILENT_EXT_)
#undef ENGINE_GL_SILENT_
#undef ENGINE_GL_SILENT_EXT_

// The entries with out parameters fill them.
void GL_APIENTRY getBooleanv(GLenum pname, GLboolean* data) { zeros(data, valueCount(pname)); }
void GL_APIENTRY getFloatv(GLenum pname, GLfloat* data) { zeros(data, valueCount(pname)); }
void GL_APIENTRY getIntegerv(GLenum pname, GLint* data) { zeros(data, valueCount(pname)); }
void GL_APIENTRY getObjectiv(GLuint, GLenum, GLint* params) { zeros(params, 1); }
void GL_APIENTRY getTargetiv(GLenum, GLenum, GLint* params) { zeros(params, 1); }
void GL_APIENTRY getTexParameterfv(GLenum, GLenum, GLfloat* params) { zeros(params, 1); }
void GL_APIENTRY getAttachmentiv(GLenum, GLenum, GLenum, GLint* params) { zeros(params, 1); }
void GL_APIENTRY getObjectText(GLuint, GLsizei bufSize, GLsizei* length, GLchar* text) {
    emptyText(bufSize, length, text);
}
void GL_APIENTRY getActive(GLuint, GLuint, GLsizei bufSize, GLsizei* length, GLint* size,
                           GLenum* type, GLchar* name) {
    emptyText(bufSize, length, name);
    zeros(size, 1);
    zeros(type, 1);
}
// Only the count is written; at 0 it tells the caller that no element of the shader array is
// valid.
void GL_APIENTRY getAttachedShaders(GLuint, GLsizei, GLsizei* count, GLuint*) { zeros(count, 1); }
void GL_APIENTRY getShaderPrecisionFormat(GLenum, GLenum, GLint* range, GLint* precision) {
    zeros(range, 2);
    zeros(precision, 1);
}
// The uniform's type is unknown here, so just the first element is written.
void GL_APIENTRY getUniformfv(GLuint, GLint, GLfloat* params) { zeros(params, 1); }
void GL_APIENTRY getUniformiv(GLuint, GLint, GLint* params) { zeros(params, 1); }
void GL_APIENTRY getVertexAttribfv(GLuint, GLenum pname, GLfloat* params) { zeros(params, valueCount(pname)); }
void GL_APIENTRY getVertexAttribiv(GLuint, GLenum pname, GLint* params) { zeros(params, valueCount(pname)); }
void GL_APIENTRY getVertexAttribPointerv(GLuint, GLenum, void** pointer) {
    if (pointer != nullptr) *pointer = nullptr;
}
void GL_APIENTRY generate(GLsizei n, GLuint* names) { zeros(names, n); }
}  // namespace silent

// The macros first point every entry at its generic answer, then the assignments below replace
// those that must write through pointers. The order matters: run last, the macros would undo the
// replacements.
Api makeSilentTable() {
    Api t;
#define ENGINE_GL_SET_(ret, name, params, args) t.name = &silent::name;
#define ENGINE_GL_SET_EXT_(ext, ret, name, params, args) t.name = &silent::name;
    ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_SET_)
    ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_SET_EXT_)
#undef ENGINE_GL_SET_
#undef ENGINE_GL_SET_EXT_
    t.glGetBooleanv = &silent::getBooleanv;
    t.glGetFloatv = &silent::getFloatv;
    t.glGetIntegerv = &silent::getIntegerv;
    // A status query therefore reads 0, so GL_LINK_STATUS comes back as GL_FALSE and programs look
    // unlinked without a context.
    t.glGetProgramiv = &silent::getObjectiv;
    t.glGetShaderiv = &silent::getObjectiv;
    t.glGetBufferParameteriv = &silent::getTargetiv;
    t.glGetRenderbufferParameteriv = &silent::getTargetiv;
    t.glGetTexParameteriv = &silent::getTargetiv;
    t.glGetTexParameterfv = &silent::getTexParameterfv;
    t.glGetFramebufferAttachmentParameteriv = &silent::getAttachmentiv;
    t.glGetProgramInfoLog = &silent::getObjectText;
    t.glGetShaderInfoLog = &silent::getObjectText;
    t.glGetShaderSource = &silent::getObjectText;
    t.glGetActiveAttrib = &silent::getActive;
    t.glGetActiveUniform = &silent::getActive;
    t.glGetAttachedShaders = &silent::getAttachedShaders;
    t.glGetShaderPrecisionFormat = &silent::getShaderPrecisionFormat;
    t.glGetUniformfv = &silent::getUniformfv;
    t.glGetUniformiv = &silent::getUniformiv;
    t.glGetVertexAttribfv = &silent::getVertexAttribfv;
    t.glGetVertexAttribiv = &silent::getVertexAttribiv;
    t.glGetVertexAttribPointerv = &silent::getVertexAttribPointerv;
    t.glGenBuffers = &silent::generate;
    t.glGenFramebuffers = &silent::generate;
    t.glGenRenderbuffers = &silent::generate;
    t.glGenTextures = &silent::generate;
    t.glGenVertexArraysOES = &silent::generate;
    return t;
}

const Api g_silentTable = makeSilentTable();

std::atomic<uint64_t> g_unexpectedCalls{0};
std::atomic<uint64_t> g_lateReleaseCalls{0};
std::atomic<bool> g_loggedFirstCall{false};
// A plain int, unlike the atomics above, because scopes are opened and closed on the main thread
// only.
int g_lateReleaseDepth = 0;

void noteNoContextCall(const char* name) {
    if (g_lateReleaseDepth > 0) {
        g_lateReleaseCalls.fetch_add(1, std::memory_order_relaxed);
    } else {
        g_unexpectedCalls.fetch_add(1, std::memory_order_relaxed);
    }
    // exchange returns the old value, so one caller alone sees false and logs. Late-release calls
    // share this flag and can use up the single line.
    if (!g_loggedFirstCall.exchange(true)) CCLog("engine: GL call without a context: %s", name);
}

// The no-context table: count, then answer as the silent table does.
namespace nocontext {
#define ENGINE_GL_NOCONTEXT_(ret, name, params, args) \
    ret GL_APIENTRY name params {                     \
        noteNoContextCall(#name);                     \
        return g_silentTable.name args;               \
    }
#define ENGINE_GL_NOCONTEXT_EXT_(ext, ret, name, params, args) ENGINE_GL_NOCONTEXT_(ret, name, params, args)
ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_NOCONTEXT_)
ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_NOCONTEXT_EXT_)
#undef ENGINE_GL_NOCONTEXT_
#undef ENGINE_GL_NOCONTEXT_EXT_
}  // namespace nocontext

// Extension entries are filled in as well, so here, unlike in a context's table, a non-null
// extension pointer does not mean the extension is available.
Api makeNoContextTable() {
    Api t;
#define ENGINE_GL_SET_(ret, name, params, args) t.name = &nocontext::name;
#define ENGINE_GL_SET_EXT_(ext, ret, name, params, args) t.name = &nocontext::name;
    ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_SET_)
    ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_SET_EXT_)
#undef ENGINE_GL_SET_
#undef ENGINE_GL_SET_EXT_
    return t;
}

const Api g_noContextTable = makeNoContextTable();

Api g_contextTable;
bool g_haveContext = false;
// Not owned: it points at the table given to the innermost live ScopedTable.
const Api* g_override = nullptr;
void (*g_pendingDraw)() = nullptr;

}  // namespace

// Overwrites the slot without running what it held; null simply empties it.
void setPendingDraw(void (*flush)()) {
    g_pendingDraw = flush;
}

void flushPendingDraw() {
    void (*flush)() = g_pendingDraw;
    if (flush == nullptr) return;
    // Cleared before the call because the flush may itself use api(), which would otherwise find
    // the slot full and recurse without end. Each registration therefore runs at most once.
    g_pendingDraw = nullptr;
    flush();
}

// Flushing first keeps GL order: with a draw held, api().glBindTexture(...) issues that draw and
// then binds. A caller that keeps the returned reference skips this step on later calls.
const Api& api() {
    if (g_pendingDraw != nullptr) flushPendingDraw();
    if (g_override != nullptr) return *g_override;
    return baseTable();
}

// Neither flushes the held draw nor looks at the override.
const Api& baseTable() {
    return g_haveContext ? g_contextTable : g_noContextTable;
}

bool hasContext() {
    return g_haveContext;
}

void installContextTable(const Api& table) {
    flushPendingDraw();
    // Stored by value, so the caller's table need not outlive this call.
    g_contextTable = table;
    g_haveContext = true;
    // The configuration learns the GPU's facts from this context from now on.
    installGPUInfoProvider();
}

void installNoContextTable() {
    // Must come before the flag is cleared, while the context's table can still receive the draw.
    flushPendingDraw();
    g_haveContext = false;
    // Nulls every entry so that no driver pointer outlives its context.
    g_contextTable = Api();
}

const Api& noContextTable() {
    return g_noContextTable;
}

const Api& silentTable() {
    return g_silentTable;
}

NoContextCalls noContextCalls() {
    NoContextCalls calls;
    // The two counters are loaded separately, so they are not one consistent snapshot while calls
    // are still being made.
    calls.unexpected = g_unexpectedCalls.load(std::memory_order_relaxed);
    calls.lateRelease = g_lateReleaseCalls.load(std::memory_order_relaxed);
    return calls;
}

LateReleaseScope::LateReleaseScope() {
    ++g_lateReleaseDepth;
}

LateReleaseScope::~LateReleaseScope() {
    --g_lateReleaseDepth;
}

int printPendingErrors(const char* file, int line) {
    int count = 0;
    for (; count < 32; ++count) {
        // glGetError returns and clears one error per call, so two pending errors take three
        // passes and return 2. Without a context or override it answers 0, which is GL_NO_ERROR,
        // and the loop ends at once.
        GLenum error = api().glGetError();
        if (error == GL_NO_ERROR) break;
        CCLog("OpenGL error 0x%04X in %s %d", static_cast<unsigned>(error), file, line);
    }
    return count;
}

// A held draw belongs to the table in front when it was queued.
ScopedTable::ScopedTable(const Api& table) : previous_((flushPendingDraw(), g_override)) {
    // Only the address is kept, so the table must outlive this scope.
    g_override = &table;
}

ScopedTable::~ScopedTable() {
    // Runs while this scope's table is still in front, so draws queued inside the scope do not
    // leak to the previous one.
    flushPendingDraw();
    g_override = previous_;
}

}  // namespace gl
}  // namespace engine
