/*
 * Records the GL calls of a frame, with the objects and client memory they use, by standing
 * between the caller and the driver. Each wrapper in the capture table goes through Tracker::call,
 * which runs before(), then the driver's function, then after(). These two follow objects and
 * their content for as long as the capture lives, and add to the frame only between beginFrame and
 * endFrame. In recorded calls an object name becomes a reference, its index in the frame's object
 * list plus one with 0 for none, and the copied bytes go into one shared vector. A draw is
 * recorded last, after any pointer calls its client arrays need.
 */
#include "engine/platform/GLCapture.h"
#include "engine/platform/GLPendingDraw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {
namespace gl {
namespace {

// Built from the same two lists that generate the wrappers and the pointer test below, core
// entries first and extensions after. An Entry value is used directly as an index here, so the
// enum must keep that order; the assertion below compares the counts and cannot notice a swapped
// order.
const char* const kEntryNames[] = {
#define ENGINE_GL_NAME_(ret, name, params, args) #name,
#define ENGINE_GL_NAME_EXT_(ext, ret, name, params, args) #name,
    ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_NAME_) ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_NAME_EXT_)
#undef ENGINE_GL_NAME_
#undef ENGINE_GL_NAME_EXT_
};
static_assert(sizeof kEntryNames / sizeof kEntryNames[0] == kEntryCount, "one name per entry point");

// One object map per ObjectKind. Tracker::map() indexes with the kind's value, so this must grow
// with the enum; objectKindName lists the seven kinds it has to hold.
constexpr size_t kKinds = 7;
// Results of getters in a frame: enough for every ES 2.0 query but the ones sized by a
// parameter (read-back, info logs, names), which say their size.
constexpr uint32_t kGetterBytes = 4096;
// Caps on what a capture copies from its caller, so a wrong count cannot make it allocate
// without bound (the driver refuses such calls anyway).
constexpr int64_t kMaxCopyBytes = int64_t(1) << 30;

// Room for four values, so a query that answers with a rectangle or a color does not write past
// the end; only the first value is returned. The zeros make a query that writes nothing read as 0.
GLint queryInt(const Api& g, GLenum pname) {
    GLint v[4] = {0, 0, 0, 0};
    g.glGetIntegerv(pname, v);
    return v[0];
}

// GL hands out object names as signed integers through glGetIntegerv. A result of 0 means nothing,
// or the default object, is bound.
GLuint queryName(const Api& g, GLenum pname) {
    return static_cast<GLuint>(queryInt(g, pname));
}

// Extension entries may be null in the table, so this is asked before binding a vertex array or
// querying the vertex array binding, which is an error in a context without the extension.
bool hasVertexArrays(const Api& g) {
    return g.glBindVertexArrayOES != nullptr && g.glGenVertexArraysOES != nullptr;
}

// Bytes per pixel of an uncompressed upload or read-back; 0 when unknown.
int bytesPerPixel(GLenum format, GLenum type) {
    int components = 0;
    switch (format) {
        case GL_ALPHA:
        case GL_LUMINANCE:
        case GL_DEPTH_COMPONENT:
            components = 1;
            break;
        case GL_LUMINANCE_ALPHA:
            components = 2;
            break;
        case GL_RGB:
            components = 3;
            break;
        case GL_RGBA:
        case GL_BGRA_EXT:
            components = 4;
            break;
        default:
            return 0;
    }
    switch (type) {
        case GL_UNSIGNED_BYTE:
            return components;
        // Packed types hold the whole pixel in one 16-bit word, so the component count is not
        // multiplied in: RGBA as 4_4_4_4 takes 2 bytes, while RGBA as half floats takes 4 * 2 = 8.
        case GL_UNSIGNED_SHORT_5_6_5:
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_5_5_5_1:
            return 2;
        case GL_UNSIGNED_SHORT:
        case GL_HALF_FLOAT_OES:
            return components * 2;
        case GL_UNSIGNED_INT:
        case GL_FLOAT:
            return components * 4;
        default:
            return 0;
    }
}

// The bytes an image of w × h occupies in client memory with rows aligned to `alignment`;
// -1 when the format is unknown or the size is out of range.
int64_t imageBytes(GLsizei w, GLsizei h, GLenum format, GLenum type, GLint alignment) {
    // An empty image is valid and has no bytes. It is told apart from the -1 of an unknown format,
    // which makes callers fail the frame or fall back to a default size.
    if (w <= 0 || h <= 0) return 0;
    const int bpp = bytesPerPixel(format, type);
    if (bpp == 0) return -1;
    const int64_t row = int64_t(w) * bpp;
    // GL allows just these four alignments and starts with 4. Anything else, such as the 0 of a
    // query that wrote nothing, becomes 4, which also keeps the division below from dividing by
    // zero.
    const int64_t align = alignment == 1 || alignment == 2 || alignment == 4 || alignment == 8 ? alignment : 4;
    // Rounds the row up to the alignment. The last row is counted without its padding, because GL
    // does not read it: 3 x 2 RGB bytes at alignment 4 have rows of 9 and a stride of 12, so the
    // image is 12 * 1 + 9 = 21 bytes, not 24.
    const int64_t stride = (row + align - 1) / align * align;
    const int64_t total = stride * (h - 1) + row;
    return total > kMaxCopyBytes ? -1 : total;
}

// Chooses between glGetUniformfv and glGetUniformiv in uniformValues. Integers, booleans and
// samplers all fall to the integer query.
bool isFloatUniform(GLenum type) {
    switch (type) {
        case GL_FLOAT:
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4:
        case GL_FLOAT_MAT2:
        case GL_FLOAT_MAT3:
        case GL_FLOAT_MAT4:
            return true;
        default:
            return false;
    }
}

// Bytes of one component of a vertex attribute. The 0 for an unknown type makes the element size 0
// in clientArrays, which then fails the frame instead of copying a guessed range.
int attribTypeBytes(GLenum type) {
    switch (type) {
        case GL_BYTE:
        case GL_UNSIGNED_BYTE:
            return 1;
        case GL_SHORT:
        case GL_UNSIGNED_SHORT:
        case GL_HALF_FLOAT_OES:
            return 2;
        case GL_FLOAT:
        case GL_FIXED:
            return 4;
        default:
            return 0;
    }
}

// Bytes of one index; with 0 for an unknown type indexRange gives up before it reads any memory.
int indexBytes(GLenum type) {
    switch (type) {
        case GL_UNSIGNED_BYTE:
            return 1;
        case GL_UNSIGNED_SHORT:
            return 2;
        case GL_UNSIGNED_INT:
            return 4;
        default:
            return 0;
    }
}

// Expects a texture target. Whatever is not GL_TEXTURE_2D is looked up in the cube map binding.
GLenum bindingOf(GLenum textureTarget) {
    return textureTarget == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_CUBE_MAP;
}

// The upload calls name one face of a cube map, but the texture object is bound as a whole, so
// each of the six face targets leads to the same cube map target.
GLenum textureTargetOf(GLenum imageTarget) {
    return imageTarget == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
}

// Reads the attribute state of the bound vertex array object.
void queryArrays(const Api& g, int count, VertexArrayContent* out) {
    // The element buffer binding belongs to the vertex array object, unlike the array buffer
    // binding, so it is read here together with the attributes.
    out->elementBuffer = queryName(g, GL_ELEMENT_ARRAY_BUFFER_BINDING);
    out->attribs.assign(static_cast<size_t>(count), CapturedAttrib());
    for (int i = 0; i < count; ++i) {
        CapturedAttrib& a = out->attribs[static_cast<size_t>(i)];
        GLint v = 0;
        const GLuint index = static_cast<GLuint>(i);
        g.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &v);
        a.enabled = v != 0;
        g.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &v);
        a.size = v;
        g.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &v);
        a.type = static_cast<GLenum>(v);
        g.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &v);
        a.normalized = v != 0;
        g.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &v);
        a.stride = v;
        g.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &v);
        // Still the driver's name at this point. Callers turn it, and elementBuffer, into
        // references of the frame with arraysToRefs.
        a.buffer = static_cast<uint32_t>(v);
        void* pointer = nullptr;
        g.glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        // With a buffer bound to the attribute this is a byte offset into that buffer; with buffer
        // 0 it is an address in client memory.
        a.pointer = reinterpret_cast<uintptr_t>(pointer);
    }
}

int attribCount(const Api& g) {
    // Each loop over attributes in this code takes its limit from here, so vectors sized with this
    // count can be indexed by any attribute number the loops reach.
    return std::min(queryInt(g, GL_MAX_VERTEX_ATTRIBS), 32);
}

}  // namespace

const char* entryName(Entry entry) {
    const size_t i = static_cast<size_t>(entry);
    return i < kEntryCount ? kEntryNames[i] : "?";
}

// No default label, so a compiler can warn when a kind is added without a name; the return after
// the switch covers values outside the enum.
const char* objectKindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Texture:
            return "texture";
        case ObjectKind::Buffer:
            return "buffer";
        case ObjectKind::Program:
            return "program";
        case ObjectKind::Shader:
            return "shader";
        case ObjectKind::Framebuffer:
            return "framebuffer";
        case ObjectKind::Renderbuffer:
            return "renderbuffer";
        case ObjectKind::VertexArray:
            return "vertex array";
    }
    return "?";
}

// Says which argument of a call holds a single object name and of what kind, so before() can
// replace it with a reference. Calls that take lists of names return false because names() handles
// them, and so do the calls that change programs and shaders, which a frame refuses. On false the
// outputs are left untouched. Cases set just what differs from index 0 and kind Program:
// glFramebufferTexture2D has its texture in argument 3.
bool objectArgument(Entry entry, int* index, ObjectKind* kind) {
    int i = 0;
    ObjectKind k = ObjectKind::Program;
    switch (entry) {
        case Entry::glBindTexture:
            i = 1;
            k = ObjectKind::Texture;
            break;
        case Entry::glBindBuffer:
            i = 1;
            k = ObjectKind::Buffer;
            break;
        case Entry::glBindFramebuffer:
            i = 1;
            k = ObjectKind::Framebuffer;
            break;
        case Entry::glBindRenderbuffer:
            i = 1;
            k = ObjectKind::Renderbuffer;
            break;
        case Entry::glBindVertexArrayOES:
            k = ObjectKind::VertexArray;
            break;
        case Entry::glIsTexture:
            k = ObjectKind::Texture;
            break;
        case Entry::glIsBuffer:
            k = ObjectKind::Buffer;
            break;
        case Entry::glIsFramebuffer:
            k = ObjectKind::Framebuffer;
            break;
        case Entry::glIsRenderbuffer:
            k = ObjectKind::Renderbuffer;
            break;
        case Entry::glFramebufferTexture2D:
            i = 3;
            k = ObjectKind::Texture;
            break;
        case Entry::glFramebufferRenderbuffer:
            i = 3;
            k = ObjectKind::Renderbuffer;
            break;
        // These take a program as their first argument, which is what the initial values already
        // say.
        case Entry::glUseProgram:
        case Entry::glIsProgram:
        case Entry::glGetProgramiv:
        case Entry::glGetProgramInfoLog:
        case Entry::glValidateProgram:
        case Entry::glGetActiveAttrib:
        case Entry::glGetActiveUniform:
        case Entry::glGetAttachedShaders:
        case Entry::glGetUniformLocation:
        case Entry::glGetAttribLocation:
        case Entry::glGetUniformfv:
        case Entry::glGetUniformiv:
            break;
        case Entry::glIsShader:
        case Entry::glGetShaderiv:
        case Entry::glGetShaderInfoLog:
        case Entry::glGetShaderSource:
            k = ObjectKind::Shader;
            break;
        default:
            return false;
    }
    *index = i;
    *kind = k;
    return true;
}

namespace {
// The primary template stays undefined, so a table member that is not a plain GL function pointer
// fails to compile instead of getting a wrong answer.
template <class F>
struct PointerParameters;
template <class R, class... P>
struct PointerParameters<R(GL_APIENTRY*)(P...)> {
    // Answers from the parameter types of the function. For glGenTextures, which takes a count and
    // a pointer, the flags are false, true, false. The extra false at the end keeps the array from
    // having zero elements for functions without parameters, and the range test comes before the
    // lookup.
    static bool at(int index) {
        const bool flags[] = {std::is_pointer<P>::value..., false};
        return index >= 0 && index < static_cast<int>(sizeof...(P)) && flags[index];
    }
};
}  // namespace

// True when the argument is a pointer by its declared type. output() uses it to drop addresses
// from a recorded call, since they mean nothing once the call is over.
bool pointerArgument(Entry entry, int index) {
    switch (entry) {
// One case per entry point. The decltype reads the type of the table's member without needing a
// table.
#define ENGINE_GL_POINTERS_(ret, name, params, args) \
    case Entry::name:                                \
        return PointerParameters<decltype(Api::name)>::at(index);
#define ENGINE_GL_POINTERS_EXT_(ext, ret, name, params, args) ENGINE_GL_POINTERS_(ret, name, params, args)
        ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_POINTERS_)
        ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_POINTERS_EXT_)
#undef ENGINE_GL_POINTERS_
#undef ENGINE_GL_POINTERS_EXT_
        default:
            return false;
    }
}

// Number of 32-bit values glGetUniform writes for one element of this type: 9 for a mat3, 1 for a
// sampler, whose value is its texture unit. Types that give 0 are left out of the program's
// uniform values.
int uniformComponents(GLenum type) {
    switch (type) {
        case GL_FLOAT:
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_2D:
        case GL_SAMPLER_CUBE:
            return 1;
        case GL_FLOAT_VEC2:
        case GL_INT_VEC2:
        case GL_BOOL_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
        case GL_FLOAT_MAT2:
            return 4;
        case GL_FLOAT_MAT3:
            return 9;
        case GL_FLOAT_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Keeps the exact bits instead of converting the number, so every value survives the round trip.
// The bits are extended as unsigned: 1.0f becomes 1065353216, and -1.0f becomes 3212836864, not a
// negative word.
int64_t floatWord(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<int64_t>(bits);
}

// The inverse of floatWord: the low 32 bits are the float and the rest is dropped.
float wordFloat(int64_t word) {
    const uint32_t bits = static_cast<uint32_t>(word);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Takes the state a frame starts from by asking the driver. To read it all, the active texture
// unit and the vertex array binding are changed for a moment and then put back. Object names are
// left as the driver gives them; beginFrame turns them into references.
CapturedState queryContextState(const Api& g) {
    CapturedState s;
    s.program = queryName(g, GL_CURRENT_PROGRAM);
    s.arrayBuffer = queryName(g, GL_ARRAY_BUFFER_BINDING);
    s.framebuffer = queryName(g, GL_FRAMEBUFFER_BINDING);
    s.renderbuffer = queryName(g, GL_RENDERBUFFER_BINDING);
    s.activeTexture = static_cast<GLenum>(queryInt(g, GL_ACTIVE_TEXTURE));
    // Units past kMaxUnits are not kept. A frame that selects such a unit is failed in before(),
    // because its start state would be missing here.
    const int units = std::min(queryInt(g, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), CapturedState::kMaxUnits);
    for (int u = 0; u < units; ++u) {
        // The texture binding queries answer for the active unit alone, so each unit has to be
        // made active in turn.
        g.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
        s.textures2D.push_back(queryName(g, GL_TEXTURE_BINDING_2D));
        s.texturesCube.push_back(queryName(g, GL_TEXTURE_BINDING_CUBE_MAP));
    }
    g.glActiveTexture(s.activeTexture);

    const int attribs = attribCount(g);
    if (hasVertexArrays(g)) {
        s.vertexArray = queryName(g, GL_VERTEX_ARRAY_BINDING_OES);
        // The default arrays belong to vertex array 0, so they can be read only while no other one
        // is bound.
        if (s.vertexArray != 0) g.glBindVertexArrayOES(0);
    }
    queryArrays(g, attribs, &s.defaultArrays);
    if (s.vertexArray != 0) g.glBindVertexArrayOES(s.vertexArray);
    // The constant values of attributes are state of the context, not of a vertex array object, so
    // it does not matter which one is bound here.
    for (int i = 0; i < attribs; ++i) {
        std::array<GLfloat, 4> v{};
        g.glGetVertexAttribfv(static_cast<GLuint>(i), GL_CURRENT_VERTEX_ATTRIB, v.data());
        s.currentAttribs.push_back(v);
    }

    s.blend = g.glIsEnabled(GL_BLEND) != 0;
    s.cullFace = g.glIsEnabled(GL_CULL_FACE) != 0;
    s.depthTest = g.glIsEnabled(GL_DEPTH_TEST) != 0;
    s.dither = g.glIsEnabled(GL_DITHER) != 0;
    s.polygonOffsetFill = g.glIsEnabled(GL_POLYGON_OFFSET_FILL) != 0;
    s.sampleAlphaToCoverage = g.glIsEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE) != 0;
    s.sampleCoverage = g.glIsEnabled(GL_SAMPLE_COVERAGE) != 0;
    s.scissorTest = g.glIsEnabled(GL_SCISSOR_TEST) != 0;
    s.stencilTest = g.glIsEnabled(GL_STENCIL_TEST) != 0;
    s.blendSrcRGB = queryInt(g, GL_BLEND_SRC_RGB);
    s.blendDstRGB = queryInt(g, GL_BLEND_DST_RGB);
    s.blendSrcAlpha = queryInt(g, GL_BLEND_SRC_ALPHA);
    s.blendDstAlpha = queryInt(g, GL_BLEND_DST_ALPHA);
    s.blendEquationRGB = queryInt(g, GL_BLEND_EQUATION_RGB);
    s.blendEquationAlpha = queryInt(g, GL_BLEND_EQUATION_ALPHA);
    // These queries write straight into the state, so each array needs the length of GL's answer:
    // four for a color or a box, two for the depth range.
    g.glGetFloatv(GL_BLEND_COLOR, s.blendColor.data());
    g.glGetBooleanv(GL_COLOR_WRITEMASK, s.colorMask.data());
    g.glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    s.depthFunc = queryInt(g, GL_DEPTH_FUNC);
    g.glGetFloatv(GL_DEPTH_RANGE, s.depthRange.data());
    g.glGetFloatv(GL_DEPTH_CLEAR_VALUE, &s.clearDepth);
    g.glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColor.data());
    s.clearStencil = queryInt(g, GL_STENCIL_CLEAR_VALUE);
    // Seven values in a fixed order, the same for front and back: function, reference, value mask,
    // then the operations for stencil fail, depth fail and depth pass, and the write mask.
    s.stencilFront = {queryInt(g, GL_STENCIL_FUNC),       queryInt(g, GL_STENCIL_REF),
                      queryInt(g, GL_STENCIL_VALUE_MASK), queryInt(g, GL_STENCIL_FAIL),
                      queryInt(g, GL_STENCIL_PASS_DEPTH_FAIL), queryInt(g, GL_STENCIL_PASS_DEPTH_PASS),
                      queryInt(g, GL_STENCIL_WRITEMASK)};
    s.stencilBack = {queryInt(g, GL_STENCIL_BACK_FUNC),       queryInt(g, GL_STENCIL_BACK_REF),
                     queryInt(g, GL_STENCIL_BACK_VALUE_MASK), queryInt(g, GL_STENCIL_BACK_FAIL),
                     queryInt(g, GL_STENCIL_BACK_PASS_DEPTH_FAIL), queryInt(g, GL_STENCIL_BACK_PASS_DEPTH_PASS),
                     queryInt(g, GL_STENCIL_BACK_WRITEMASK)};
    g.glGetIntegerv(GL_SCISSOR_BOX, s.scissor.data());
    g.glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    g.glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    s.cullFaceMode = queryInt(g, GL_CULL_FACE_MODE);
    s.frontFace = queryInt(g, GL_FRONT_FACE);
    g.glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.polygonOffsetFactor);
    g.glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.polygonOffsetUnits);
    g.glGetFloatv(GL_SAMPLE_COVERAGE_VALUE, &s.sampleCoverageValue);
    g.glGetBooleanv(GL_SAMPLE_COVERAGE_INVERT, &s.sampleCoverageInvert);
    s.packAlignment = queryInt(g, GL_PACK_ALIGNMENT);
    s.unpackAlignment = queryInt(g, GL_UNPACK_ALIGNMENT);
    s.mipmapHint = queryInt(g, GL_GENERATE_MIPMAP_HINT);
    return s;
}

// One line of text per call, with arguments printed as their raw words. Binding the frame's second
// object as a 2D texture reads glBindTexture(3553, 2): 3553 is GL_TEXTURE_2D and 2 is a reference.
// Float arguments therefore appear as the integer of their bits.
std::vector<std::string> CapturedFrame::texts() const {
    std::vector<std::string> out;
    out.reserve(calls.size());
    char buf[64];
    for (const CapturedCall& c : calls) {
        std::string line = entryName(c.entry);
        line += "(";
        for (int i = 0; i < c.argc; ++i) {
            if (i > 0) line += ", ";
            snprintf(buf, sizeof buf, "%lld", static_cast<long long>(c.args[static_cast<size_t>(i)]));
            line += buf;
        }
        line += ")";
        // Also true for lists of names, which are kept as data of four bytes per reference:
        // deleting three textures adds +12 bytes.
        if (c.flags & CapturedCall::kDataIn) {
            snprintf(buf, sizeof buf, " +%u bytes", c.size);
            line += buf;
        }
        if (c.flags & CapturedCall::kSynthetic) line += " (added)";
        out.push_back(line);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The tracker: objects since the capture began, and the frame while one is open.

class ScopedCapture::Tracker {
public:
    // With no context the tracker works on the silent table, so its queries still have something
    // to call. That there was none is remembered, and each frame begun by this tracker is failed
    // for it.
    Tracker() : table_(hasContext() ? &baseTable() : &silentTable()) {
        if (!hasContext()) noContext_ = true;
    }

    // Generic entry: the arguments as words, the call forwarded between before and after.
    template <Entry E, class R, class... P, class... T>
    R call(R(GL_APIENTRY* fn)(P...), std::tuple<T&...> values) {
        // The tuple holds references to the wrapper's own parameters, so the driver gets the
        // original arguments whatever is done with the words. The fold runs from left to right,
        // which puts argument i in word i.
        std::array<int64_t, kMaxCallArgs> words{};
        size_t n = 0;
        std::apply([&](const auto&... v) { ((words[n++] = toWord(v)), ...); }, values);
        // Runs ahead of the driver on purpose: an object's content has to be taken before the call
        // changes or deletes it, and client memory is read as the driver is about to see it.
        before(E, words, static_cast<int>(n));
        if constexpr (std::is_void<R>::value) {
            std::apply(fn, values);
            after(E, words, static_cast<int>(n), 0);
        } else {
            R result = std::apply(fn, values);
            // after() may replace a pointer result, as it does for a mapped buffer. Results of
            // other types are returned just as the driver gave them.
            const int64_t replaced = after(E, words, static_cast<int>(n), toWord(result));
            if constexpr (std::is_pointer<R>::value) {
                return reinterpret_cast<R>(static_cast<uintptr_t>(replaced));
            } else {
                return result;
            }
        }
    }

    // The driver's entry points, not the capture's wrappers. Queries and binds made through this
    // table are neither recorded nor tracked, so helper calls do not show up in the frame.
    const Api& g() const { return *table_; }

    void beginFrame() {
        // A frame that is still open is closed and its content dropped.
        endFrame();
        frame_ = CapturedFrame();
        // Makes the frameSerial of every tracked object out of date at once, so each is added
        // again at its first use in this frame. Objects start with serial 0 and the first frame
        // has serial 1, so a new object does not look used.
        ++serial_;
        // Set before the checks and queries below, because fail() ignores anything said while no
        // frame is open.
        inFrame_ = true;
        // Both maps hold indices into the previous frame's calls. Once they are empty, a client
        // pointer set before this frame has no call here, and clientArrays adds one when a draw
        // needs it.
        pointerSetters_.clear();
        resolved_.clear();
        if (noContext_) fail("there is no GL context");
        frame_.start = queryContextState(g());
        // The start state names objects: make them references (no error for an object made
        // before the capture that the frame may never use: it is left unbound).
        CapturedState& s = frame_.start;
        s.program = quietRef(ObjectKind::Program, s.program);
        s.arrayBuffer = quietRef(ObjectKind::Buffer, s.arrayBuffer);
        s.vertexArray = quietRef(ObjectKind::VertexArray, s.vertexArray);
        s.framebuffer = quietRef(ObjectKind::Framebuffer, s.framebuffer);
        s.renderbuffer = quietRef(ObjectKind::Renderbuffer, s.renderbuffer);
        for (uint32_t& t : s.textures2D) t = quietRef(ObjectKind::Texture, t);
        for (uint32_t& t : s.texturesCube) t = quietRef(ObjectKind::Texture, t);
        arraysToRefs(&s.defaultArrays, true);
    }

    // Hands over the frame and leaves an empty one behind; with no frame open the result is an
    // empty frame.
    CapturedFrame endFrame() {
        CapturedFrame out;
        if (!inFrame_) return out;
        inFrame_ = false;
        std::swap(out, frame_);
        // The last hold on objects deleted during the frame may be here, so it is let go only when
        // the frame is complete.
        frameObjects_.clear();
        return out;
    }

    bool inFrame() const { return inFrame_; }

private:
    // What is known about one GL object made since the capture began. The kind decides which
    // fields are used. Texture, buffer and program content is shared with the frames that took it,
    // so a frame stays as it was when the object later changes. Attached shaders and attachments
    // are held by pointer and outlive the deletion of their names.
    struct Tracked {
        ObjectKind kind = ObjectKind::Texture;
        GLuint name = 0;
        std::shared_ptr<TextureContent> texture;
        std::shared_ptr<BufferContent> buffer;
        GLenum shaderType = 0;
        std::string source;
        std::vector<std::shared_ptr<Tracked>> attached;  // a program's shaders
        std::shared_ptr<const ProgramContent> program;
        std::vector<std::pair<CapturedAttachment, std::shared_ptr<Tracked>>> attachments;
        RenderbufferContent renderbuffer;
        uint64_t frameSerial = 0;  // the frame `frameIndex` belongs to
        // Index in the frame's object list, meaningful only while frameSerial equals the tracker's
        // serial. References are this plus one.
        uint32_t frameIndex = 0;
    };
    using TrackedPtr = std::shared_ptr<Tracked>;

    // A buffer between map and unmap. The caller writes into staging while driver keeps the real
    // mapped address. The address of staging has been given out, so the vector must not be resized
    // until the buffer is unmapped.
    struct Mapping {
        TrackedPtr buffer;
        void* driver = nullptr;
        std::vector<uint8_t> staging;
    };

    // A client vertex array's copy for one draw.
    struct Resolution {
        // data and size locate the block in the frame's bytes. bias is where the attribute's
        // pointer lies relative to the start of the block, and it is negative when the first
        // vertex read is not vertex 0.
        uint32_t data = 0, size = 0;
        int64_t bias = 0;
    };

    // Packs an argument into 64 bits so that casting back gives the same value. Signed types keep
    // their sign and unsigned ones are extended with zeros: a GLint of -1 stays -1, a GLuint of
    // 0xFFFFFFFF becomes 4294967295. Floats go in as bits and pointers as addresses.
    template <class V>
    static int64_t toWord(const V& v) {
        if constexpr (std::is_pointer<V>::value) {
            return static_cast<int64_t>(reinterpret_cast<uintptr_t>(v));
        } else if constexpr (std::is_floating_point<V>::value) {
            return floatWord(static_cast<float>(v));
        } else if constexpr (std::is_signed<V>::value) {
            return static_cast<int64_t>(v);
        } else {
            return static_cast<int64_t>(static_cast<uint64_t>(v));
        }
    }

    // ptr, en and nm undo toWord for pointers, enums and object names. The last two keep the low
    // 32 bits.
    static const void* ptr(int64_t word) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(word)); }
    static GLenum en(int64_t word) { return static_cast<GLenum>(word); }
    static GLuint nm(int64_t word) { return static_cast<GLuint>(word); }

    // Only the first reason is kept, as later ones often follow from it. Recording goes on after a
    // failure; the error travels with the frame, and outside a frame the message is dropped.
    void fail(const std::string& reason) {
        if (inFrame_ && frame_.error.empty()) frame_.error = reason;
    }

    // --- objects ------------------------------------------------------------------------------

    std::unordered_map<GLuint, TrackedPtr>& map(ObjectKind kind) { return objects_[static_cast<size_t>(kind)]; }

    // Null for name 0, which stands for the default object or for none, and also for objects made
    // before the capture began. Callers have to expect null.
    TrackedPtr find(ObjectKind kind, GLuint name) {
        if (name == 0) return nullptr;
        auto& m = map(kind);
        auto it = m.find(name);
        return it == m.end() ? nullptr : it->second;
    }

    // Replaces whatever was known under the name, so a name that GL hands out again after a
    // deletion starts with fresh content. The old object lives on if a frame or a framebuffer
    // still holds it.
    TrackedPtr make(ObjectKind kind, GLuint name) {
        auto t = std::make_shared<Tracked>();
        t->kind = kind;
        t->name = name;
        if (kind == ObjectKind::Texture) t->texture = std::make_shared<TextureContent>();
        if (kind == ObjectKind::Buffer) t->buffer = std::make_shared<BufferContent>();
        map(kind)[name] = t;
        return t;
    }

    // The bound object of a binding point (glGetIntegerv `pname`).
    TrackedPtr bound(ObjectKind kind, GLenum pname) { return find(kind, queryName(g(), pname)); }

    // Copy-on-write: a frame may hold the content being changed.
    TextureContent& texture(Tracked& t) {
        // Callers use changed() first and take this reference afterwards. changed() stores the
        // current pointer in the frame, which raises the count and so forces the copy; a reference
        // taken earlier would write into the content the frame holds. The copy shares the uploads
        // themselves and duplicates only the list.
        if (t.texture.use_count() > 1) t.texture = std::make_shared<TextureContent>(*t.texture);
        return *t.texture;
    }
    // The same rule as for textures, but here the copy duplicates all of the buffer's bytes. It
    // happens once after a frame took the content, not at every write.
    BufferContent& buffer(Tracked& t) {
        if (t.buffer.use_count() > 1) t.buffer = std::make_shared<BufferContent>(*t.buffer);
        return *t.buffer;
    }

    // The reference of an object in the open frame, taking its content at its first use.
    // Naming an object the capture never saw made is an error of the frame.
    uint32_t ref(ObjectKind kind, GLuint name) {
        // Outside a frame there is no list to refer to, so the answer is 0, the same as for no
        // object.
        if (name == 0 || !inFrame_) return 0;
        TrackedPtr t = find(kind, name);
        if (!t) {
            fail(std::string(objectKindName(kind)) + " " + std::to_string(name) +
                 " was made before the capture began");
            return 0;
        }
        return use(t);
    }
    // For state the frame merely inherits: an object that is not tracked becomes 0 without failing
    // the frame.
    uint32_t quietRef(ObjectKind kind, GLuint name) {
        if (name == 0) return 0;
        TrackedPtr t = find(kind, name);
        return t ? use(t) : 0;
    }

    // Adds the object to the frame at its first use and returns its reference; later uses return
    // the same one. The content is taken here, so this must run before the driver carries out a
    // call that changes the object.
    uint32_t use(const TrackedPtr& t) {
        if (t->frameSerial == serial_) return t->frameIndex + 1;
        t->frameSerial = serial_;
        t->frameIndex = static_cast<uint32_t>(frame_.objects.size());
        const uint32_t index = t->frameIndex;
        // Keeps the object alive to the end of the frame even when the frame deletes it.
        frameObjects_.push_back(t);
        CapturedObject o;
        o.kind = t->kind;
        o.name = t->name;
        // The entry goes in before its content is known, which fixes its index. Below, a
        // framebuffer adds its attachments to the same vector, and that can move the elements, so
        // the entry is reached by index and not through a reference.
        frame_.objects.push_back(o);
        switch (t->kind) {
            case ObjectKind::Texture:
                // Once something can draw into a texture, the recorded uploads no longer tell what
                // it holds, so its pixels are fetched from the driver first.
                if (t->texture->rendered) readBack(*t);
                frame_.objects[index].texture = t->texture;
                break;
            case ObjectKind::Buffer:
                frame_.objects[index].buffer = t->buffer;
                break;
            case ObjectKind::Program:
                frame_.objects[index].program = t->program;
                // Uniform values live in the program in the driver and are not followed call by
                // call, so they are read at the program's first use in the frame.
                frame_.objects[index].uniforms = uniformValues(*t);
                break;
            case ObjectKind::Framebuffer: {
                FramebufferContent content;
                // Attachments enter the frame right after their framebuffer, even if no call of
                // the frame names them: if the framebuffer gets reference 3, a new texture
                // attached to it gets 4.
                for (const auto& a : t->attachments) {
                    CapturedAttachment c = a.first;
                    c.object = use(a.second);
                    content.attachments.push_back(c);
                }
                frame_.objects[index].framebuffer = content;
                break;
            }
            case ObjectKind::Renderbuffer:
                frame_.objects[index].renderbuffer = t->renderbuffer;
                break;
            case ObjectKind::VertexArray: {
                VertexArrayContent content;
                // Attribute queries answer for the bound vertex array, so this one is bound for
                // the reading and the previous one is put back.
                const GLuint previous = queryName(g(), GL_VERTEX_ARRAY_BINDING_OES);
                g().glBindVertexArrayOES(t->name);
                queryArrays(g(), attribCount(g()), &content);
                g().glBindVertexArrayOES(previous);
                // Not quiet here: the frame really uses this vertex array, so a buffer in it that
                // was made before the capture is an error.
                arraysToRefs(&content, false);
                frame_.objects[index].vertexArray = content;
                break;
            }
            // Nothing to store: a program carries the sources of its shaders itself.
            case ObjectKind::Shader:
                break;
        }
        return index + 1;
    }

    // Replaces the buffer names in array state by references. quiet is for the start state, where
    // an unknown buffer is left unbound; otherwise it fails the frame.
    void arraysToRefs(VertexArrayContent* content, bool quiet) {
        content->elementBuffer = quiet ? quietRef(ObjectKind::Buffer, content->elementBuffer)
                                       : ref(ObjectKind::Buffer, content->elementBuffer);
        for (CapturedAttrib& a : content->attribs) {
            a.buffer = quiet ? quietRef(ObjectKind::Buffer, a.buffer) : ref(ObjectKind::Buffer, a.buffer);
        }
    }

    // Marks a used object as changed by the frame (its content must come back before the
    // frame runs again).
    void changed(const TrackedPtr& t) {
        if (!inFrame_ || !t) return;
        // Using the object first stores its content from before the change, so callers must come
        // here ahead of their own edit. The reference is not 0, because the object exists, so r -
        // 1 is a valid index.
        const uint32_t r = use(t);
        frame_.objects[r - 1].changedInFrame = true;
    }

    // A texture that drawing changed: its pixels come back through a framebuffer of our own.
    void readBack(Tracked& t) {
        const Api& gl = g();
        TextureContent& content = texture(t);
        GLsizei width = 0, height = 0;
        GLenum format = 0, type = 0;
        // The last level 0 image in the list gives the current size and format; partial uploads do
        // not change either.
        for (const auto& u : content.uploads) {
            if ((u->entry == Entry::glTexImage2D || u->entry == Entry::glCompressedTexImage2D) && u->level == 0) {
                width = u->width;
                height = u->height;
                format = u->format;
                type = u->type;
            }
        }
        // ES 2.0 promises glReadPixels with RGBA and unsigned bytes on every driver, so other
        // textures fail the frame and keep their recorded uploads.
        if (content.target != GL_TEXTURE_2D || format != GL_RGBA || type != GL_UNSIGNED_BYTE || width <= 0 ||
            height <= 0) {
            fail("texture " + std::to_string(t.name) + " was drawn into but is not a 2D RGBA texture of bytes");
            return;
        }
        // The framebuffer binding and the pack alignment belong to the caller, so both are saved
        // and restored around the reading.
        const GLuint previous = queryName(gl, GL_FRAMEBUFFER_BINDING);
        const GLint packAlignment = queryInt(gl, GL_PACK_ALIGNMENT);
        GLuint fbo = 0;
        gl.glGenFramebuffers(1, &fbo);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0);
        auto upload = std::make_shared<TextureUpload>();
        upload->entry = Entry::glTexImage2D;
        upload->target = GL_TEXTURE_2D;
        upload->internalFormat = GL_RGBA;
        upload->width = width;
        upload->height = height;
        upload->format = GL_RGBA;
        upload->type = GL_UNSIGNED_BYTE;
        upload->alignment = 4;
        upload->hasPixels = true;
        // RGBA rows are a multiple of four bytes, so alignment 4 adds no padding: 256 x 128 pixels
        // take exactly 131072 bytes. The buffer starts as zeros and stays so if the reading is
        // refused.
        upload->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
            gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upload->pixels.data());
            gl.glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
        } else {
            fail("texture " + std::to_string(t.name) + " cannot be read back");
        }
        // Bound again before the delete, because deleting the bound framebuffer would reset the
        // binding to 0.
        gl.glBindFramebuffer(GL_FRAMEBUFFER, previous);
        gl.glDeleteFramebuffers(1, &fbo);
        // The read-back stands for every upload so far; later drawing reads it back again.
        content.uploads.assign(1, upload);
    }

    // Asks the driver for the value of each uniform location that linked() listed. A program that
    // has not been linked under the capture has no list and gives no values.
    std::vector<UniformValue> uniformValues(const Tracked& t) {
        std::vector<UniformValue> values;
        if (!t.program) return values;
        for (const ProgramContent::Uniform& u : t.program->uniforms) {
            const int n = uniformComponents(u.type);
            // A location of -1 cannot be set or queried, and a type of unknown size cannot be
            // stored.
            if (u.location < 0 || n == 0) continue;
            UniformValue v;
            v.location = u.location;
            v.type = u.type;
            // Sixteen words hold the largest type, a mat4. The query may fill any part of them,
            // and the resize at the end keeps the ones this type has, for example nine for a mat3.
            v.bits.assign(16, 0);
            if (isFloatUniform(u.type)) {
                GLfloat f[16] = {};
                g().glGetUniformfv(t.name, u.location, f);
                std::memcpy(v.bits.data(), f, sizeof f);
            } else {
                GLint i[16] = {};
                g().glGetUniformiv(t.name, u.location, i);
                std::memcpy(v.bits.data(), i, sizeof i);
            }
            v.bits.resize(static_cast<size_t>(n));
            values.push_back(std::move(v));
        }
        return values;
    }

    // Notes what a program consists of right after a link. New content replaces the old instead of
    // being edited, so a frame that took the program earlier keeps the version it used.
    void linked(Tracked& p) {
        const Api& gl = g();
        auto content = std::make_shared<ProgramContent>();
        // Sources are copied at link time, so shaders that are changed, detached or deleted
        // afterwards do not affect the record. A shader that is not a vertex shader counts as the
        // fragment shader.
        for (const auto& s : p.attached) {
            (s->shaderType == GL_VERTEX_SHADER ? content->vertexSource : content->fragmentSource) = s->source;
        }
        GLint status = 0;
        gl.glGetProgramiv(p.name, GL_LINK_STATUS, &status);
        // A failed link is stored too, with its sources but without attributes and uniforms.
        // attributesRead then treats all attributes as read.
        content->linked = status == GL_TRUE;
        if (content->linked) {
            char name[256];
            GLint count = 0;
            gl.glGetProgramiv(p.name, GL_ACTIVE_ATTRIBUTES, &count);
            for (GLint i = 0; i < count; ++i) {
                GLsizei length = 0;
                GLint size = 0;
                GLenum type = 0;
                gl.glGetActiveAttrib(p.name, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
                // The length from the driver leaves out the terminator. It stays 0 if the query
                // wrote nothing, which gives an empty name.
                const std::string attribute(name, static_cast<size_t>(std::max<GLsizei>(length, 0)));
                content->attributes.push_back({attribute, gl.glGetAttribLocation(p.name, attribute.c_str())});
            }
            gl.glGetProgramiv(p.name, GL_ACTIVE_UNIFORMS, &count);
            for (GLint i = 0; i < count; ++i) {
                GLsizei length = 0;
                GLint size = 0;
                GLenum type = 0;
                gl.glGetActiveUniform(p.name, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
                std::string base(name, static_cast<size_t>(std::max<GLsizei>(length, 0)));
                // GL reports an array of plain values once, as its first element together with a
                // size. An entry weights[0] of size 3 is cut to weights and then listed as
                // weights[0], weights[1] and weights[2], each with its own location, so each
                // element's value can be read.
                const size_t bracket = base.find('[');
                const bool array = bracket != std::string::npos;
                if (array) base.resize(bracket);
                for (GLint e = 0; e < std::max(size, 1); ++e) {
                    const std::string element = array ? base + "[" + std::to_string(e) + "]" : base;
                    content->uniforms.push_back({element, gl.glGetUniformLocation(p.name, element.c_str()), type});
                }
            }
        }
        p.program = content;
    }

    // --- the frame's calls -------------------------------------------------------------------

    CapturedCall& record(Entry e, const std::array<int64_t, kMaxCallArgs>& words, int n) {
        // Starts the record with the raw words; the caller then replaces names and addresses in
        // it. The reference returned is good only until another call is appended.
        CapturedCall c;
        c.entry = e;
        c.argc = static_cast<uint8_t>(n);
        c.args = words;
        frame_.calls.push_back(c);
        return frame_.calls.back();
    }

    // Appends bytes to the frame's data; the call's data and size say where.
    void attach(CapturedCall& c, const void* data, int64_t size) {
        // Out of range means negative or above the cap. The frame is failed, but the call stays in
        // it with a size of 0, so the record remains well formed.
        if (size < 0 || size > kMaxCopyBytes) {
            fail(std::string(entryName(c.entry)) + ": data size out of range");
            size = 0;
        }
        c.flags |= CapturedCall::kDataIn;
        // The offset is taken before the bytes are appended: with 100 bytes stored so far, a call
        // bringing 12 gets data 100 and size 12, and the next one starts at 112.
        c.data = static_cast<uint32_t>(frame_.bytes.size());
        c.size = static_cast<uint32_t>(size);
        if (size > 0 && data != nullptr) {
            const uint8_t* p = static_cast<const uint8_t*>(data);
            frame_.bytes.insert(frame_.bytes.end(), p, p + size);
        } else {
            // Without a source the space is filled with zeros, so the stored data and size still
            // describe a range that exists.
            frame_.bytes.resize(frame_.bytes.size() + static_cast<size_t>(size));
        }
    }

    // The data argument at `index`: kept when not null (its pointer word becomes 0, the
    // offset from the kept bytes).
    void attachArg(CapturedCall& c, int index, int64_t size) {
        const void* data = ptr(c.args[static_cast<size_t>(index)]);
        // A null argument adds no data and sets no flag, which keeps passing no data distinct from
        // data at offset 0, whose word is 0 as well.
        if (data == nullptr) return;
        attach(c, data, size);
        c.args[static_cast<size_t>(index)] = 0;
    }

    // Marks a call that writes to the caller's memory. Nothing is copied: size says how much room
    // the result needs, and the addresses are cleared since they are valid only in this call.
    void output(CapturedCall& c, int64_t size) {
        c.flags |= CapturedCall::kDataOut;
        c.size = static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(size, kMaxCopyBytes)));
        for (size_t i = 0; i < c.argc; ++i) {
            if (pointerArgument(c.entry, static_cast<int>(i))) c.args[i] = 0;
        }
    }

    // Stores the name list of a glGen or glDelete call as references, four bytes each, and marks
    // it with kNames. In both groups the list is argument 1. At most 4096 names are read from it.
    void names(CapturedCall& c, ObjectKind kind, GLsizei n, const GLuint* list, bool made) {
        std::vector<uint32_t> refs;
        for (GLsizei i = 0; list != nullptr && i < n && i < 4096; ++i) {
            if (made) {
                // A new object has no earlier content, so it is entered by hand with madeInFrame
                // instead of going through use(). Setting its serial and index here lets a later
                // use() find this entry and not add a second one.
                TrackedPtr t = make(kind, list[i]);
                t->frameSerial = serial_;
                t->frameIndex = static_cast<uint32_t>(frame_.objects.size());
                frameObjects_.push_back(t);
                CapturedObject o;
                o.kind = kind;
                o.name = t->name;
                o.madeInFrame = true;
                frame_.objects.push_back(o);
                refs.push_back(t->frameIndex + 1);
            } else {
                // For names that already exist. A 0 in the list stays 0, and an object from before
                // the capture gives 0 and fails the frame.
                refs.push_back(ref(kind, list[i]));
            }
        }
        attach(c, refs.data(), static_cast<int64_t>(refs.size() * sizeof(uint32_t)));
        c.flags |= CapturedCall::kNames;
        c.args[1] = 0;
    }

    // Client vertex arrays of a draw: copies the bytes each enabled client array reads for
    // vertices lo..hi and points the call that set its pointer at the copy.
    void clientArrays(int64_t lo, int64_t hi) {
        const Api& gl = g();
        // Client pointers are kept per vertex array. Without the extension everything belongs to
        // array 0.
        const GLuint vao = hasVertexArrays(gl) ? queryName(gl, GL_VERTEX_ARRAY_BINDING_OES) : 0;
        const int count = attribCount(gl);
        struct Range {
            int index;
            uint64_t begin, end, pointer;
        };
        const std::vector<bool> read = attributesRead(count);
        std::vector<Range> ranges;
        for (int i = 0; i < count; ++i) {
            const GLuint index = static_cast<GLuint>(i);
            GLint enabled = 0, buffer = 0, size = 0, type = 0, stride = 0;
            if (!read[static_cast<size_t>(i)]) continue;
            gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            if (!enabled) continue;
            gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
            // Data from a buffer object needs no copy here: the buffer's own content is in the
            // frame.
            if (buffer != 0) continue;
            gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
            gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
            gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
            void* pointer = nullptr;
            gl.glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
            // Bytes of one vertex for this attribute: three GL_FLOAT are 12. It is 0 for an
            // unknown type, which is refused below along with a null pointer.
            const int64_t element = int64_t(size) * attribTypeBytes(static_cast<GLenum>(type));
            if (pointer == nullptr || element <= 0) {
                fail("attribute " + std::to_string(i) + " draws from a null or unknown client array");
                continue;
            }
            // A stride of 0 means tightly packed in GL, so the distance between vertices is then
            // the size of the element.
            const int64_t step = stride > 0 ? stride : element;
            const uint64_t p = reinterpret_cast<uintptr_t>(pointer);
            // The range runs from the first byte of vertex lo to the last byte of the element of
            // vertex hi, without the rest of its stride, which may lie past the end of the array.
            // Pointer 1000, three floats, stride 16 and vertices 2 to 5 give 1032 up to 1000 + 80
            // + 12 = 1092.
            const uint64_t begin = p + static_cast<uint64_t>(lo * step);
            const uint64_t end = p + static_cast<uint64_t>(hi * step + element);
            if (end - begin > static_cast<uint64_t>(kMaxCopyBytes)) {
                fail("a client array range out of range");
                continue;
            }
            ranges.push_back({i, begin, end, p});
        }
        if (ranges.empty()) return;
        // Arrays that share memory (one vertex struct) share one copy, as they share memory.
        std::vector<Range> sorted = ranges;
        // Sorted by start so that one pass can merge neighbours. The unsorted list is kept,
        // because the loop further down goes by attribute number.
        std::sort(sorted.begin(), sorted.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
        std::vector<std::pair<uint64_t, uint64_t>> blocks;
        for (const Range& r : sorted) {
            // Overlapping ranges join, and so do ranges up to 64 bytes apart, with the gap copied
            // along. Positions at 1032 to 1092 and a four-byte color from the same struct at 1044
            // to 1096 become one block, 1032 to 1096.
            if (!blocks.empty() && r.begin <= blocks.back().second + 64) {
                blocks.back().second = std::max(blocks.back().second, r.end);
            } else {
                blocks.emplace_back(r.begin, r.end);
            }
        }
        // Runs parallel to blocks: copies[i] tells where blocks[i] went in the frame's bytes.
        std::vector<Resolution> copies;
        for (const auto& b : blocks) {
            Resolution res;
            res.data = static_cast<uint32_t>(frame_.bytes.size());
            res.size = static_cast<uint32_t>(b.second - b.first);
            const uint8_t* p = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(b.first));
            frame_.bytes.insert(frame_.bytes.end(), p, p + res.size);
            copies.push_back(res);
        }
        for (const Range& r : ranges) {
            // Finds the last block that starts at or before this range. The blocks are in order
            // and do not overlap, so that is the one holding it.
            size_t block = 0;
            while (block + 1 < blocks.size() && r.begin >= blocks[block + 1].first) ++block;
            Resolution res = copies[block];
            // Vertex v of the array is at bias + v * stride within the copy. With pointer 1000 and
            // a block starting at 1032 the bias is -32, so vertex 2 at stride 16 lands on byte 0,
            // where it was copied. The vertex numbers of the draw can thus stay as they are.
            res.bias = static_cast<int64_t>(r.pointer - blocks[block].first);
            const auto key = std::make_pair(vao, static_cast<GLuint>(r.index));
            auto setter = pointerSetters_.find(key);
            if (setter != pointerSetters_.end()) {
                auto done = resolved_.find(setter->second);
                // First draw to read from this pointer call: the call was recorded without its
                // bytes, and now gets them along with the bias in place of its address.
                if (done == resolved_.end()) {
                    CapturedCall& c = frame_.calls[setter->second];
                    c.flags |= CapturedCall::kDataIn;
                    c.data = res.data;
                    c.size = res.size;
                    c.args[5] = res.bias;
                    resolved_[setter->second] = res;
                    continue;
                }
                // An earlier draw already fixed the bytes of that pointer call. If this draw needs
                // exactly the same, the call still serves; a different vertex range changes the
                // bias or the size, and rewritten memory shows in the comparison.
                const Resolution& was = done->second;
                if (was.bias == res.bias && was.size == res.size &&
                    std::memcmp(&frame_.bytes[was.data], &frame_.bytes[res.data], res.size) == 0) {
                    continue;
                }
            }
            // Set before the frame, or its memory changed since the call that set it: the
            // replay needs a pointer call of its own before this draw.
            GLint size = 0, type = 0, normalized = 0, stride = 0;
            const GLuint index = static_cast<GLuint>(r.index);
            gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
            gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
            gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
            gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
            // A client pointer is set only while no array buffer is bound.
            const GLuint arrayBuffer = queryName(gl, GL_ARRAY_BUFFER_BINDING);
            // Recorded only, as the driver's own binding is already right for the real draw. In a
            // replay a bound array buffer would turn the pointer into an offset into that buffer.
            if (arrayBuffer != 0) addBind(0);
            CapturedCall c;
            c.entry = Entry::glVertexAttribPointer;
            c.argc = 6;
            c.flags = CapturedCall::kDataIn | CapturedCall::kSynthetic;
            // The words follow the parameters of glVertexAttribPointer, with the bias where the
            // pointer would be; the remaining three are unused.
            c.args = {r.index, size, type, normalized, stride, res.bias, 0, 0, 0};
            c.data = res.data;
            c.size = res.size;
            frame_.calls.push_back(c);
            // From now on this added call is the setter of the attribute, and the next draw is
            // compared with its bytes. The index has to be noted before the next bind is appended.
            pointerSetters_[key] = frame_.calls.size() - 1;
            resolved_[frame_.calls.size() - 1] = res;
            // Binds the caller's buffer again, so that the recorded calls after this one find the
            // binding they expect.
            if (arrayBuffer != 0) addBind(ref(ObjectKind::Buffer, arrayBuffer));
        }
    }

    // Appends a bind that the caller did not make, marked as synthetic. buffer is a reference of
    // the frame, not a GL name; 0 unbinds.
    void addBind(uint32_t buffer) {
        CapturedCall c;
        c.entry = Entry::glBindBuffer;
        c.argc = 2;
        c.flags = CapturedCall::kSynthetic;
        c.args[0] = GL_ARRAY_BUFFER;
        c.args[1] = buffer;
        frame_.calls.push_back(c);
    }

    // The lowest and highest index of an indexed draw (from client memory or the bound
    // element buffer); false when they cannot be read.
    bool indexRange(GLsizei count, GLenum type, const void* indices, int64_t* lo, int64_t* hi) {
        const int size = indexBytes(type);
        if (size == 0 || count <= 0) return false;
        const uint8_t* data = static_cast<const uint8_t*>(indices);
        TrackedPtr element = bound(ObjectKind::Buffer, GL_ELEMENT_ARRAY_BUFFER_BINDING);
        if (element) {
            // With an element buffer bound, the pointer argument is a byte offset into it. The
            // bytes come from the tracked copy, as ES 2.0 has no call to read a buffer back.
            const uint64_t offset = reinterpret_cast<uintptr_t>(indices);
            const std::vector<uint8_t>& bytes = element->buffer->bytes;
            // Six 16-bit indices at offset 12 need 12 + 12 = 24 bytes in the buffer. If it holds
            // fewer, the outputs stay untouched and the caller treats the indices as unreadable.
            if (offset + uint64_t(count) * size > bytes.size()) return false;
            data = bytes.data() + offset;
        } else if (data == nullptr) {
            return false;
        }
        *lo = INT64_MAX;
        *hi = -1;
        for (GLsizei i = 0; i < count; ++i) {
            uint32_t v = 0;
            if (size == 1) v = data[i];
            // Copied out byte by byte, because client memory or an odd offset may not be aligned
            // for a 16-bit or 32-bit read.
            if (size == 2) {
                uint16_t s;
                std::memcpy(&s, data + 2 * i, 2);
                v = s;
            }
            if (size == 4) std::memcpy(&v, data + 4 * i, 4);
            *lo = std::min<int64_t>(*lo, v);
            *hi = std::max<int64_t>(*hi, v);
        }
        return true;
    }

    // The attributes a draw reads: only the current program's own (an array left enabled for
    // another program may point at memory that is gone).
    std::vector<bool> attributesRead(int count) {
        // Starts with every attribute counted as read, which also remains the answer when the
        // current program is unknown or did not link.
        std::vector<bool> read(static_cast<size_t>(count), true);
        TrackedPtr p = bound(ObjectKind::Program, GL_CURRENT_PROGRAM);
        if (p && p->program && p->program->linked) {
            read.assign(static_cast<size_t>(count), false);
            for (const auto& a : p->program->attributes) {
                // Attributes without a usable location, reported as -1, cannot take an array and
                // are passed over.
                if (a.location >= 0 && a.location < count) read[static_cast<size_t>(a.location)] = true;
            }
        }
        return read;
    }

    // Lets recordDraw avoid scanning the indices when everything comes from buffer objects: the
    // vertex range matters only for copying client memory. The tests are the same as in
    // clientArrays.
    bool clientArraysEnabled() {
        const Api& gl = g();
        const int count = attribCount(gl);
        const std::vector<bool> read = attributesRead(count);
        for (int i = 0; i < count; ++i) {
            GLint enabled = 0, buffer = 0;
            if (!read[static_cast<size_t>(i)]) continue;
            gl.glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            if (!enabled) continue;
            gl.glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
            if (buffer == 0) return true;
        }
        return false;
    }

    // Drawing or clearing changes what the bound framebuffer's attachments hold.
    void drawsInto() {
        TrackedPtr fbo = bound(ObjectKind::Framebuffer, GL_FRAMEBUFFER_BINDING);
        // The default framebuffer has no tracked object, so drawing to it marks nothing.
        if (!fbo) return;
        for (const auto& a : fbo->attachments) changed(a.second);
    }

    // Fails the frame but does not stop the call: it stays recorded and still reaches the driver.
    void refuseInFrame(Entry e) {
        fail(std::string("the frame makes or changes a program or shader (") + entryName(e) + ")");
    }

    // --- before and after each call ----------------------------------------------------------

    void before(Entry e, std::array<int64_t, kMaxCallArgs>& w, int n) {
        // Draws take a path of their own, because they may have to put pointer calls ahead of
        // themselves. Outside a frame a draw needs nothing: textures it could change were marked
        // as rendered when they were attached.
        if (inFrame_ && (e == Entry::glDrawArrays || e == Entry::glDrawElements)) {
            recordDraw(e, w, n);
            return;
        }
        // `c` stays valid through the cases below: only draws add calls of their own.
        CapturedCall* c = nullptr;
        // From here on w keeps the driver's raw names and addresses, and c->args holds what is
        // recorded. Lookups must go by w, since after the replacement below c->args contains
        // references. c is null outside a frame, where the cases only keep the tracked objects up
        // to date.
        if (inFrame_) {
            c = &record(e, w, n);
            // Tells after() which call to complete when the driver has returned.
            recordedIndex_ = frame_.calls.size() - 1;
            int index = 0;
            ObjectKind kind = ObjectKind::Texture;
            if (objectArgument(e, &index, &kind)) {
                int64_t& word = c->args[static_cast<size_t>(index)];
                word = ref(kind, nm(word));
            }
        }
        switch (e) {
            // Objects and bindings.
            case Entry::glBindTexture: {
                TrackedPtr t = find(ObjectKind::Texture, nm(w[1]));
                // A texture gets its target from its first bind and keeps it, so later binds leave
                // it alone.
                if (t && t->texture->target == 0) texture(*t).target = en(w[0]);
                break;
            }
            case Entry::glBindBuffer: {
                TrackedPtr t = find(ObjectKind::Buffer, nm(w[1]));
                if (t && t->buffer->target == 0) buffer(*t).target = en(w[0]);
                if (c) {
                    // The element buffer binding is part of the vertex array object, so this bind
                    // changes that object and not just the context.
                    if (en(w[0]) == GL_ELEMENT_ARRAY_BUFFER) vertexArrayChanged();
                }
                break;
            }
            case Entry::glBindFramebuffer:
                break;
            case Entry::glBindRenderbuffer:
                break;
            case Entry::glBindVertexArrayOES:
                break;
            case Entry::glUseProgram:
                break;
            case Entry::glActiveTexture:
                // The start state holds the bindings of the first kMaxUnits units only, so a frame
                // that goes beyond them could not be set up faithfully.
                if (c && (en(w[0]) < GL_TEXTURE0 || en(w[0]) >= GL_TEXTURE0 + CapturedState::kMaxUnits)) {
                    fail("the frame uses texture unit " + std::to_string(en(w[0]) - GL_TEXTURE0));
                }
                break;
            case Entry::glIsTexture:
                break;
            case Entry::glIsBuffer:
                break;
            case Entry::glIsFramebuffer:
                break;
            case Entry::glIsRenderbuffer:
                break;
            case Entry::glIsProgram:
            case Entry::glGetProgramiv:
            case Entry::glValidateProgram:
                if (c && e == Entry::glGetProgramiv) output(*c, kGetterBytes);
                break;
            case Entry::glGetProgramInfoLog:
                if (c) {
                    output(*c, std::max<int64_t>(w[1], 8));
                }
                break;
            case Entry::glGetActiveAttrib:
            case Entry::glGetActiveUniform:
                if (c) {
                    output(*c, std::max<int64_t>(w[2], 8));
                }
                break;
            case Entry::glGetAttachedShaders:
                if (c) {
                    // w[1] is how many names the caller has room for, at four bytes each.
                    output(*c, std::max<int64_t>(w[1], 1) * 4);
                }
                break;
            case Entry::glGetUniformLocation:
            case Entry::glGetAttribLocation:
                if (c) {
                    const char* s = static_cast<const char*>(ptr(w[1]));
                    // The terminator is included, so the kept bytes can be used directly as a C
                    // string.
                    attachArg(*c, 1, s != nullptr ? static_cast<int64_t>(std::strlen(s)) + 1 : 0);
                }
                break;
            case Entry::glGetUniformfv:
            case Entry::glGetUniformiv:
                if (c) {
                    // Enough for the largest uniform, a mat4 of sixteen 4-byte values.
                    output(*c, 64);
                }
                break;
            case Entry::glIsShader:
            case Entry::glGetShaderiv:
            case Entry::glGetShaderInfoLog:
            case Entry::glGetShaderSource:
                if (c) {
                    // The log and the source say in w[1] how much room the caller gave. The size
                    // is never below the general getter size, which also serves the other two
                    // calls.
                    output(*c, std::max<int64_t>(e == Entry::glGetShaderInfoLog || e == Entry::glGetShaderSource
                                                     ? w[1]
                                                     : 0,
                                                 kGetterBytes));
                }
                break;
            case Entry::glFramebufferTexture2D:
            case Entry::glFramebufferRenderbuffer: {
                const bool tex = e == Entry::glFramebufferTexture2D;
                TrackedPtr fbo = bound(ObjectKind::Framebuffer, GL_FRAMEBUFFER_BINDING);
                TrackedPtr target = find(tex ? ObjectKind::Texture : ObjectKind::Renderbuffer, nm(w[3]));
                if (c) {
                    // Before the list is edited, so the frame gets the attachments as they were
                    // ahead of this call.
                    changed(fbo);
                }
                if (fbo) {
                    auto& list = fbo->attachments;
                    // An attachment point holds one image, so the old one goes first. When the new
                    // name is 0 or unknown nothing takes its place, which is how an image is
                    // detached.
                    list.erase(std::remove_if(list.begin(), list.end(),
                                              [&](const auto& a) { return a.first.attachment == en(w[1]); }),
                               list.end());
                    if (target) {
                        CapturedAttachment a;
                        a.attachment = en(w[1]);
                        a.texture = tex;
                        a.textureTarget = tex ? en(w[2]) : 0;
                        a.level = tex ? static_cast<GLint>(w[4]) : 0;
                        list.emplace_back(a, target);
                        // From now on draws can change this texture without naming it, so each
                        // frame that uses it reads its pixels back. Nothing here takes the mark
                        // off again, not even detaching.
                        if (tex) texture(*target).rendered = true;
                    }
                }
                break;
            }
            case Entry::glRenderbufferStorage: {
                TrackedPtr rb = bound(ObjectKind::Renderbuffer, GL_RENDERBUFFER_BINDING);
                // Stores the old format and size in the frame before the next line replaces them.
                if (c) changed(rb);
                if (rb) rb->renderbuffer = {en(w[1]), static_cast<GLsizei>(w[2]), static_cast<GLsizei>(w[3])};
                break;
            }
            case Entry::glDeleteTextures:
            case Entry::glDeleteBuffers:
            case Entry::glDeleteFramebuffers:
            case Entry::glDeleteRenderbuffers:
            case Entry::glDeleteVertexArraysOES: {
                const ObjectKind kind = e == Entry::glDeleteTextures       ? ObjectKind::Texture
                                        : e == Entry::glDeleteBuffers      ? ObjectKind::Buffer
                                        : e == Entry::glDeleteFramebuffers ? ObjectKind::Framebuffer
                                        : e == Entry::glDeleteRenderbuffers ? ObjectKind::Renderbuffer
                                                                             : ObjectKind::VertexArray;
                const GLsizei count = static_cast<GLsizei>(w[0]);
                const GLuint* list = static_cast<const GLuint*>(ptr(w[1]));
                if (c) {
                    // Has to come before the names are erased below, as the references are found
                    // through the maps.
                    names(*c, kind, count, list, false);
                    const std::vector<uint32_t> refs = refsOf(*c);
                    for (uint32_t r : refs) {
                        if (r != 0) frame_.objects[r - 1].deletedInFrame = true;
                    }
                }
                // Frees the names for reuse. The objects themselves may live on in the open frame
                // or as attachments of a framebuffer.
                for (GLsizei i = 0; list != nullptr && i < count; ++i) map(kind).erase(list[i]);
                break;
            }
            // Programs and shaders: followed always, refused inside a frame.
            case Entry::glShaderSource: {
                if (c) refuseInFrame(e);
                TrackedPtr s = find(ObjectKind::Shader, nm(w[0]));
                const GLsizei count = static_cast<GLsizei>(w[1]);
                const GLchar* const* strings = static_cast<const GLchar* const*>(ptr(w[2]));
                const GLint* lengths = static_cast<const GLint*>(ptr(w[3]));
                if (s && strings != nullptr) {
                    s->source.clear();
                    for (GLsizei i = 0; i < count; ++i) {
                        if (strings[i] == nullptr) continue;
                        // A null length array, or a negative length, means that the string ends at
                        // its terminator. Strings are joined in order, as the shader compiler sees
                        // them.
                        if (lengths != nullptr && lengths[i] >= 0) {
                            s->source.append(strings[i], static_cast<size_t>(lengths[i]));
                        } else {
                            s->source.append(strings[i]);
                        }
                    }
                }
                break;
            }
            case Entry::glAttachShader:
            case Entry::glDetachShader: {
                if (c) refuseInFrame(e);
                TrackedPtr p = find(ObjectKind::Program, nm(w[0]));
                TrackedPtr s = find(ObjectKind::Shader, nm(w[1]));
                if (p && s) {
                    auto& list = p->attached;
                    // Removed first in both cases, so attaching a shader twice does not list it
                    // twice.
                    list.erase(std::remove(list.begin(), list.end(), s), list.end());
                    if (e == Entry::glAttachShader) list.push_back(s);
                }
                break;
            }
            case Entry::glDeleteProgram:
            case Entry::glDeleteShader:
                if (c) refuseInFrame(e);
                // Only the name goes. Programs hold their attached shaders by pointer, so the
                // source of a shader deleted before the link is still there for linked().
                map(e == Entry::glDeleteProgram ? ObjectKind::Program : ObjectKind::Shader).erase(nm(w[0]));
                break;
            case Entry::glCompileShader:
            case Entry::glLinkProgram:
            case Entry::glBindAttribLocation:
            case Entry::glCreateProgram:
            case Entry::glCreateShader:
            case Entry::glShaderBinary:
            case Entry::glReleaseShaderCompiler:
                if (c) refuseInFrame(e);
                break;
            // Content.
            case Entry::glTexImage2D:
            case Entry::glTexSubImage2D:
            case Entry::glCompressedTexImage2D:
            case Entry::glCompressedTexSubImage2D:
                upload(e, w, c);
                break;
            case Entry::glCopyTexImage2D:
            case Entry::glCopyTexSubImage2D: {
                // The copy may name a cube map face, which is turned into the cube map target
                // before the binding is looked up.
                TrackedPtr t = bound(ObjectKind::Texture, bindingOf(textureTargetOf(en(w[0]))));
                if (t) {
                    if (c) changed(t);
                    // Its content now comes from a framebuffer: read back when a frame takes it.
                    texture(*t).rendered = true;
                }
                break;
            }
            case Entry::glGenerateMipmap: {
                TrackedPtr t = bound(ObjectKind::Texture, bindingOf(en(w[0])));
                if (t) {
                    if (c) changed(t);
                    auto u = std::make_shared<TextureUpload>();
                    u->entry = e;
                    u->target = en(w[0]);
                    TextureContent& content = texture(*t);
                    // One generate entry is enough, and it moves to the end so that it covers the
                    // newest pixels: upload, generate, partial upload, generate is kept as upload,
                    // partial upload, generate.
                    content.uploads.erase(std::remove_if(content.uploads.begin(), content.uploads.end(),
                                                         [](const auto& x) { return x->entry == Entry::glGenerateMipmap; }),
                                          content.uploads.end());
                    content.uploads.push_back(u);
                }
                break;
            }
            case Entry::glTexParameterf:
            case Entry::glTexParameteri:
            case Entry::glTexParameterfv:
            case Entry::glTexParameteriv: {
                TrackedPtr t = bound(ObjectKind::Texture, bindingOf(en(w[0])));
                TextureParameter p;
                p.pname = en(w[1]);
                p.isFloat = e == Entry::glTexParameterf || e == Entry::glTexParameterfv;
                if (e == Entry::glTexParameterf) p.f = wordFloat(w[2]);
                if (e == Entry::glTexParameteri) p.i = static_cast<GLint>(w[2]);
                if (e == Entry::glTexParameterfv && ptr(w[2]) != nullptr) p.f = *static_cast<const GLfloat*>(ptr(w[2]));
                if (e == Entry::glTexParameteriv && ptr(w[2]) != nullptr) p.i = *static_cast<const GLint*>(ptr(w[2]));
                // One value of four bytes is kept for the array forms, the same that p took above.
                if (c && (e == Entry::glTexParameterfv || e == Entry::glTexParameteriv)) attachArg(*c, 2, 4);
                if (t) {
                    if (c) changed(t);
                    auto& list = texture(*t).parameters;
                    // One entry per parameter name; the latest value wins.
                    auto it = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.pname == p.pname; });
                    if (it != list.end()) {
                        *it = p;
                    } else {
                        list.push_back(p);
                    }
                }
                break;
            }
            case Entry::glBufferData: {
                TrackedPtr b = bound(ObjectKind::Buffer, bufferBinding(en(w[0])));
                const int64_t size = w[1];
                const void* data = ptr(w[2]);
                if (c) {
                    // The old content goes into the frame first, then the buffer is given its new
                    // store below.
                    changed(b);
                    attachArg(*c, 2, size);
                }
                if (b && size >= 0 && size <= kMaxCopyBytes) {
                    BufferContent& content = buffer(*b);
                    content.usage = en(w[3]);
                    // Null data reserves storage without filling it. The zeros stored below then
                    // only give the buffer its size, which later partial updates are checked
                    // against, and defined says that they are not the caller's bytes.
                    content.defined = data != nullptr;
                    if (data != nullptr) {
                        const uint8_t* p = static_cast<const uint8_t*>(data);
                        content.bytes.assign(p, p + size);
                    } else {
                        content.bytes.assign(static_cast<size_t>(size), 0);
                    }
                }
                break;
            }
            case Entry::glBufferSubData: {
                TrackedPtr b = bound(ObjectKind::Buffer, bufferBinding(en(w[0])));
                const int64_t offset = w[1];
                const int64_t size = w[2];
                const void* data = ptr(w[3]);
                if (c) {
                    changed(b);
                    attachArg(*c, 3, size);
                }
                // Only an update that fits the tracked size is applied: in a buffer of 64 bytes,
                // 16 bytes at offset 48 fit and 17 do not. Anything else leaves the tracked bytes
                // alone.
                if (b && data != nullptr && offset >= 0 && size >= 0 &&
                    static_cast<uint64_t>(offset + size) <= b->buffer->bytes.size()) {
                    BufferContent& content = buffer(*b);
                    std::memcpy(content.bytes.data() + offset, data, static_cast<size_t>(size));
                    content.defined = true;
                }
                break;
            }
            case Entry::glUnmapBufferOES: {
                auto it = mappings_.find(en(w[0]));
                if (it == mappings_.end()) break;
                Mapping& m = it->second;
                // The mapped address is valid until the driver unmaps the buffer, and this runs
                // just ahead of that, so the caller's writes are passed on here.
                if (m.driver != nullptr) std::memcpy(m.driver, m.staging.data(), m.staging.size());
                if (c) {
                    changed(m.buffer);
                    // Writes through a mapped pointer are not calls and leave no other trace, so
                    // the whole buffer content is recorded with the unmap.
                    attach(*c, m.staging.data(), static_cast<int64_t>(m.staging.size()));
                }
                if (m.buffer) {
                    BufferContent& content = buffer(*m.buffer);
                    content.bytes = m.staging;
                    content.defined = true;
                }
                mappings_.erase(it);
                break;
            }
            // Uniforms and attributes.
            case Entry::glUniform1fv:
            case Entry::glUniform1iv:
                // Bytes are the count times the components times four: glUniform3fv with a count
                // of 2 carries 24. A negative count is taken as 0.
                if (c) attachArg(*c, 2, std::max<int64_t>(w[1], 0) * 4);
                break;
            case Entry::glUniform2fv:
            case Entry::glUniform2iv:
                if (c) attachArg(*c, 2, std::max<int64_t>(w[1], 0) * 8);
                break;
            case Entry::glUniform3fv:
            case Entry::glUniform3iv:
                if (c) attachArg(*c, 2, std::max<int64_t>(w[1], 0) * 12);
                break;
            case Entry::glUniform4fv:
            case Entry::glUniform4iv:
                if (c) attachArg(*c, 2, std::max<int64_t>(w[1], 0) * 16);
                break;
            case Entry::glUniformMatrix2fv:
                // The matrix calls have the transpose flag as argument 2, so their values are in
                // argument 3. The sizes per matrix are 16, 36 and 64 bytes.
                if (c) attachArg(*c, 3, std::max<int64_t>(w[1], 0) * 16);
                break;
            case Entry::glUniformMatrix3fv:
                if (c) attachArg(*c, 3, std::max<int64_t>(w[1], 0) * 36);
                break;
            case Entry::glUniformMatrix4fv:
                if (c) attachArg(*c, 3, std::max<int64_t>(w[1], 0) * 64);
                break;
            case Entry::glVertexAttrib1fv:
                if (c) attachArg(*c, 1, 4);
                break;
            case Entry::glVertexAttrib2fv:
                if (c) attachArg(*c, 1, 8);
                break;
            case Entry::glVertexAttrib3fv:
                if (c) attachArg(*c, 1, 12);
                break;
            case Entry::glVertexAttrib4fv:
                if (c) attachArg(*c, 1, 16);
                break;
            case Entry::glDiscardFramebufferEXT:
                // A list of attachment enums, four bytes each.
                if (c) attachArg(*c, 2, std::max<int64_t>(w[1], 0) * 4);
                break;
            case Entry::glEnableVertexAttribArray:
            case Entry::glDisableVertexAttribArray:
                // Whether an array is enabled is state of the bound vertex array, not of the
                // program or the context.
                if (c) vertexArrayChanged();
                break;
            case Entry::glVertexAttribPointer:
                if (c) {
                    // Takes the vertex array's state from the driver while it still holds the old
                    // pointer.
                    vertexArrayChanged();
                    const GLuint vao = hasVertexArrays(g()) ? queryName(g(), GL_VERTEX_ARRAY_BINDING_OES) : 0;
                    const auto key = std::make_pair(vao, nm(w[0]));
                    if (queryName(g(), GL_ARRAY_BUFFER_BINDING) == 0 && ptr(w[5]) != nullptr) {
                        // A client array: its bytes are taken at the draws that read it.
                        pointerSetters_[key] = frame_.calls.size() - 1;
                        // The address is dropped; the first draw that reads the array writes the
                        // bias here and attaches the bytes.
                        c->args[5] = 0;
                    } else {
                        // The attribute now reads from a buffer object or has a null pointer, so a
                        // later draw must not patch an older client pointer call for it.
                        pointerSetters_.erase(key);
                    }
                }
                break;
            // Drawing.
            case Entry::glClear:
                if (c) drawsInto();
                break;
            // Results.
            case Entry::glReadPixels:
                if (c) {
                    // Rows written by glReadPixels follow the pack alignment, not the unpack
                    // alignment used for uploads. If the format is unknown, the general getter
                    // size is reported.
                    const int64_t bytes = imageBytes(static_cast<GLsizei>(w[2]), static_cast<GLsizei>(w[3]), en(w[4]),
                                                     en(w[5]), queryInt(g(), GL_PACK_ALIGNMENT));
                    output(*c, bytes < 0 ? kGetterBytes : bytes);
                }
                break;
            case Entry::glGetBooleanv:
            case Entry::glGetFloatv:
            case Entry::glGetIntegerv:
            case Entry::glGetBufferParameteriv:
            case Entry::glGetFramebufferAttachmentParameteriv:
            case Entry::glGetRenderbufferParameteriv:
            case Entry::glGetShaderPrecisionFormat:
            case Entry::glGetTexParameterfv:
            case Entry::glGetTexParameteriv:
            case Entry::glGetVertexAttribfv:
            case Entry::glGetVertexAttribiv:
            case Entry::glGetVertexAttribPointerv:
                if (c) output(*c, kGetterBytes);
                break;
            case Entry::glGenTextures:
            case Entry::glGenBuffers:
            case Entry::glGenFramebuffers:
            case Entry::glGenRenderbuffers:
            case Entry::glGenVertexArraysOES:
                if (c) output(*c, 0);  // the names are noted after the call
                break;
            default:
                break;
        }
    }

    // A draw: the client arrays it reads first (which may add pointer calls before it), then
    // the draw itself with its client indices.
    void recordDraw(Entry e, const std::array<int64_t, kMaxCallArgs>& w, int n) {
        // First, so that the textures and renderbuffers drawn into enter the frame with the
        // content they had before this draw.
        drawsInto();
        // An empty range, with hi below lo. It stays so for an empty draw or when no client array
        // is read, and then nothing is copied.
        int64_t lo = 0, hi = -1;
        if (e == Entry::glDrawArrays) {
            const int64_t first = w[1], count = w[2];
            if (count > 0 && first >= 0) {
                // Drawing 3 vertices from vertex 6 reads vertices 6 to 8.
                lo = first;
                hi = first + count - 1;
            }
        } else if (clientArraysEnabled()) {
            if (!indexRange(static_cast<GLsizei>(w[1]), en(w[2]), ptr(w[3]), &lo, &hi) && w[1] > 0) {
                fail("the indices of a draw from client arrays cannot be read");
            }
        }
        if (hi >= lo) clientArrays(lo, hi);
        // Recorded after the client arrays, since the pointer calls they may add have to come
        // before the draw. The reference is taken now because those calls can move the list.
        CapturedCall& c = record(e, w, n);
        if (e == Entry::glDrawElements && queryName(g(), GL_ELEMENT_ARRAY_BUFFER_BINDING) == 0 &&
            ptr(w[3]) != nullptr) {
            // Client indices are copied with the draw: six 16-bit ones are 12 bytes. With an
            // element buffer bound, argument 3 is an offset and is left as it is.
            attach(c, ptr(w[3]), std::max<int64_t>(w[1], 0) * indexBytes(en(w[2])));
            c.args[3] = 0;
        }
    }

    // Reads back the references that names() stored, size / 4 of them. The test for empty matters
    // because an empty list may have its offset at the very end of the bytes, where indexing is
    // not allowed.
    std::vector<uint32_t> refsOf(const CapturedCall& c) const {
        std::vector<uint32_t> refs(c.size / 4);
        if (!refs.empty()) std::memcpy(refs.data(), &frame_.bytes[c.data], refs.size() * 4);
        return refs;
    }

    // Buffer targets other than the element array are looked up in the array buffer binding.
    static GLenum bufferBinding(GLenum target) {
        return target == GL_ELEMENT_ARRAY_BUFFER ? GL_ELEMENT_ARRAY_BUFFER_BINDING : GL_ARRAY_BUFFER_BINDING;
    }

    // A change to the bound vertex array object's own state.
    void vertexArrayChanged() {
        // With the default vertex array bound there is no tracked object, and changed() ignores
        // the null: the default arrays are part of the frame's start state.
        if (!hasVertexArrays(g())) return;
        changed(bound(ObjectKind::VertexArray, GL_VERTEX_ARRAY_BINDING_OES));
    }

    // Follows the four upload calls. It keeps its own copy of the pixels as part of the texture's
    // content and, inside a frame, also attaches them to the call.
    void upload(Entry e, std::array<int64_t, kMaxCallArgs>& w, CapturedCall* c) {
        const GLenum target = en(w[0]);
        TrackedPtr t = bound(ObjectKind::Texture, bindingOf(textureTargetOf(target)));
        auto u = std::make_shared<TextureUpload>();
        u->entry = e;
        u->target = target;
        u->level = static_cast<GLint>(w[1]);
        // Stored with the pixels, because their row padding can be understood only with the
        // alignment in force at the upload.
        u->alignment = queryInt(g(), GL_UNPACK_ALIGNMENT);
        int64_t bytes = 0;
        // Position of the pixel pointer: argument 8 in three of the calls, and 7 in
        // glCompressedTexImage2D, which sets it below.
        int dataArg = 8;
        switch (e) {
            case Entry::glTexImage2D:
                u->internalFormat = static_cast<GLint>(w[2]);
                u->width = static_cast<GLsizei>(w[3]);
                u->height = static_cast<GLsizei>(w[4]);
                u->format = en(w[6]);
                u->type = en(w[7]);
                bytes = imageBytes(u->width, u->height, u->format, u->type, u->alignment);
                break;
            case Entry::glTexSubImage2D:
                u->x = static_cast<GLint>(w[2]);
                u->y = static_cast<GLint>(w[3]);
                u->width = static_cast<GLsizei>(w[4]);
                u->height = static_cast<GLsizei>(w[5]);
                u->format = en(w[6]);
                u->type = en(w[7]);
                bytes = imageBytes(u->width, u->height, u->format, u->type, u->alignment);
                break;
            case Entry::glCompressedTexImage2D:
                u->internalFormat = static_cast<GLint>(w[2]);
                u->width = static_cast<GLsizei>(w[3]);
                u->height = static_cast<GLsizei>(w[4]);
                // The caller states the size of compressed data, so it does not have to be worked
                // out from the format.
                bytes = w[6];
                dataArg = 7;
                break;
            default:  // glCompressedTexSubImage2D
                u->x = static_cast<GLint>(w[2]);
                u->y = static_cast<GLint>(w[3]);
                u->width = static_cast<GLsizei>(w[4]);
                u->height = static_cast<GLsizei>(w[5]);
                u->format = en(w[6]);
                bytes = w[7];
                break;
        }
        const void* pixels = ptr(w[static_cast<size_t>(dataArg)]);
        if (bytes < 0 || bytes > kMaxCopyBytes) {
            if (c) fail(std::string(entryName(e)) + ": an image of unknown format or size");
            // The upload is still tracked with its size and format, but without any pixel bytes.
            bytes = 0;
        }
        // Null pixels are valid and only reserve storage, so this is kept apart from an upload
        // that has no bytes.
        u->hasPixels = pixels != nullptr;
        if (pixels != nullptr) {
            const uint8_t* p = static_cast<const uint8_t*>(pixels);
            u->pixels.assign(p, p + bytes);
        }
        if (c) {
            // The frame takes the texture as it was before this upload; the edit further down then
            // works on a copy.
            changed(t);
            attachArg(*c, dataArg, bytes);
        }
        if (!t) return;
        TextureContent& content = texture(*t);
        if (e == Entry::glTexImage2D || e == Entry::glCompressedTexImage2D) {
            // New storage for this image: what was uploaded into it before is gone.
            content.uploads.erase(std::remove_if(content.uploads.begin(), content.uploads.end(),
                                                 [&](const auto& x) {
                                                     // The same face and the same level are replaced,
                                                     // while other faces and levels stay. Partial uploads
                                                     // are not removed by one another: the list is kept
                                                     // in order, and the later ones apply on top.
                                                     return x->target == u->target && x->level == u->level &&
                                                            x->entry != Entry::glGenerateMipmap;
                                                 }),
                                  content.uploads.end());
        }
        content.uploads.push_back(u);
    }

    // Handles what is known only once the driver has returned: new names, the outcome of a link, a
    // mapped address. Returns the result to pass on, which is the driver's own except for a
    // mapping.
    int64_t after(Entry e, const std::array<int64_t, kMaxCallArgs>& w, int, int64_t result) {
        // True when before() recorded this call in the open frame; the comparison keeps the index
        // inside the list.
        const bool frame = inFrame_ && recordedIndex_ < frame_.calls.size();
        switch (e) {
            case Entry::glGenTextures:
            case Entry::glGenBuffers:
            case Entry::glGenFramebuffers:
            case Entry::glGenRenderbuffers:
            case Entry::glGenVertexArraysOES: {
                const ObjectKind kind = e == Entry::glGenTextures       ? ObjectKind::Texture
                                        : e == Entry::glGenBuffers      ? ObjectKind::Buffer
                                        : e == Entry::glGenFramebuffers ? ObjectKind::Framebuffer
                                        : e == Entry::glGenRenderbuffers ? ObjectKind::Renderbuffer
                                                                          : ObjectKind::VertexArray;
                const GLsizei count = static_cast<GLsizei>(w[0]);
                const GLuint* list = static_cast<const GLuint*>(ptr(w[1]));
                if (frame) {
                    CapturedCall& c = frame_.calls[recordedIndex_];
                    // before() marked the call as writing results. The names are now stored as
                    // data of the call instead, so that mark is taken off.
                    c.flags &= static_cast<uint8_t>(~CapturedCall::kDataOut);
                    names(c, kind, count, list, true);
                } else {
                    for (GLsizei i = 0; list != nullptr && i < count; ++i) make(kind, list[i]);
                }
                break;
            }
            case Entry::glCreateProgram:
                // A result of 0 means that nothing was created.
                if (result != 0) make(ObjectKind::Program, nm(result));
                break;
            case Entry::glCreateShader:
                if (result != 0) make(ObjectKind::Shader, nm(result))->shaderType = en(w[0]);
                break;
            case Entry::glLinkProgram:
                if (TrackedPtr p = find(ObjectKind::Program, nm(w[0]))) linked(*p);
                break;
            case Entry::glMapBufferOES: {
                // A null result means that the mapping failed, so there is nothing to follow and
                // the caller gets the null.
                if (result == 0) break;
                const GLenum target = en(w[0]);
                Mapping m;
                m.buffer = bound(ObjectKind::Buffer, bufferBinding(target));
                m.driver = reinterpret_cast<void*>(static_cast<uintptr_t>(result));
                GLint size = 0;
                g().glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
                // The copy starts with the tracked bytes, so parts the caller does not write keep
                // their known content when everything is copied back at the unmap. The resize then
                // fits it to the driver's size, with zeros for any bytes it adds.
                if (m.buffer) m.staging = m.buffer->buffer->bytes;
                m.staging.resize(static_cast<size_t>(std::max(size, 0)));
                if (frame && m.buffer) changed(m.buffer);
                // Moved into the map before its address is taken. The entry stays in place until
                // it is erased at the unmap, so the pointer handed out keeps pointing at it.
                Mapping& kept = mappings_[target] = std::move(m);
                // The caller writes into our copy; unmapping hands it to the driver.
                return static_cast<int64_t>(reinterpret_cast<uintptr_t>(kept.staging.data()));
            }
            default:
                break;
        }
        return result;
    }

    const Api* table_;
    bool noContext_ = false;
    // One map per kind, because texture 1 and buffer 1 are different objects.
    std::array<std::unordered_map<GLuint, TrackedPtr>, kKinds> objects_;
    std::map<GLenum, Mapping> mappings_;

    bool inFrame_ = false;
    uint64_t serial_ = 0;
    CapturedFrame frame_;
    std::vector<TrackedPtr> frameObjects_;  // keeps objects the frame names alive until it ends
    std::map<std::pair<GLuint, GLuint>, size_t> pointerSetters_;  // (vertex array, index) → call
    // Index of a pointer call to the copy it was given. A call missing here still has no bytes.
    std::map<size_t, Resolution> resolved_;
    // Set by before() for calls other than the draws, and read by after() for the same call.
    size_t recordedIndex_ = 0;
};

namespace {

// GL functions carry no user pointer, so the wrappers reach their tracker through this global.
// They use it without a test, so the capture table may be called only while a ScopedCapture is
// alive, and a single tracker can be active at a time.
ScopedCapture::Tracker* g_tracker = nullptr;

namespace capturing {
// args is the argument list with its parentheses, so it serves directly as the argument list of
// forward_as_tuple. The driver's function is looked up in the tracker's table at each call.
#define ENGINE_GL_CAPTURE_(ret, name, params, args) \
    ret GL_APIENTRY name params {                   \
        return g_tracker->call<Entry::name>(g_tracker->g().name, std::forward_as_tuple args); \
    }
#define ENGINE_GL_CAPTURE_EXT_(ext, ret, name, params, args) ENGINE_GL_CAPTURE_(ret, name, params, args)
ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_CAPTURE_)
ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_CAPTURE_EXT_)
#undef ENGINE_GL_CAPTURE_
#undef ENGINE_GL_CAPTURE_EXT_
}  // namespace capturing

// The capture's table: an entry the driver lacks (an extension) stays null, as in the
// driver's own table, so callers see the same extensions.
Api makeCaptureTable(const Api& base) {
    Api t;
// Only the test for null depends on the base table; the wrappers find the driver's function
// through the tracker.
#define ENGINE_GL_SET_(ret, name, params, args) t.name = base.name != nullptr ? &capturing::name : nullptr;
#define ENGINE_GL_SET_EXT_(ext, ret, name, params, args) ENGINE_GL_SET_(ret, name, params, args)
    ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_SET_)
    ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_SET_EXT_)
#undef ENGINE_GL_SET_
#undef ENGINE_GL_SET_EXT_
    return t;
}

// Has static storage, so the reference handed out stays valid when a capture ends. Each new
// capture fills it again.
Api g_captureTable;

const Api& captureTable() {
    // The same choice as in the Tracker's constructor, so both sides agree on which extension
    // entries are missing.
    g_captureTable = makeCaptureTable(hasContext() ? baseTable() : silentTable());
    return g_captureTable;
}

}  // namespace

ScopedCapture::ScopedCapture() : tracker_(std::make_unique<Tracker>()), table_(captureTable()) {
    // The wrappers dereference this pointer, so it must be set before the first captured call.
    g_tracker = tracker_.get();
}

ScopedCapture::~ScopedCapture() {
    // The flush can still issue GL calls through the wrappers, so it comes before the tracker is
    // taken away.
    flushPendingDraw();
    g_tracker = nullptr;
}

void ScopedCapture::beginFrame() {
    // Quads queued before the frame belong to the frame before.
    flushPendingDraw();
    tracker_->beginFrame();
}

CapturedFrame ScopedCapture::endFrame() {
    // Quads queued during the frame are part of it, so they have to be drawn, and so recorded,
    // while it is still open.
    flushPendingDraw();
    return tracker_->endFrame();
}

bool ScopedCapture::inFrame() const {
    return tracker_->inFrame();
}

}  // namespace gl
}  // namespace engine
