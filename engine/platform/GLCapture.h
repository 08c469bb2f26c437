#pragma once
// gl::ScopedCapture keeps a frame's GL calls with everything they read, so that the frame can
// be issued again without the engine (the replay library, tools/gl-replay/, does that).
//
// OpenGL ES 2.0 cannot read a buffer back, nor a texture it cannot render to, and the engine
// deletes its shaders once a program is linked: what a frame reads from objects made before
// it is known only to someone who saw them being made.  So a capture has two parts:
//
// - While a ScopedCapture lives it stands in front of the GL call table (as ScopedRecorder
//   does) and follows how objects are made and filled: textures by name with their uploads
//   and parameters, buffers with their bytes (written through glBufferData,
//   glBufferSubData or a mapped pointer), shader sources, programs with their attribute and
//   uniform locations, framebuffer attachments and renderbuffer storage.  Every call still
//   reaches the driver.  Create it before the objects a frame uses are made (before the
//   shader cache is loaded); a frame that uses an object made before it cannot be captured
//   and says so in CapturedFrame::error.
// - Between beginFrame and endFrame it also keeps each call with its arguments and data:
//   buffer and texture uploads, uniform arrays, client-side vertex arrays (copied at each
//   draw for the vertex range the draw reads), client-side indices.  At the first use of an
//   object in the frame its content is taken (shared, not copied, while it is unchanged);
//   the context state (bindings, program, blend, scissor, stencil, depth, viewport, vertex
//   attributes, pixel store) is read from the driver at beginFrame.
//
// The result is a self-contained value.  When no capture lives the engine's call table is
// untouched and nothing is paid.  Main thread only; one capture at a time; a ScopedRecorder
// made inside a capture forwards past it (its calls are not captured).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/GL.h"

namespace engine {
namespace gl {

// One value per entry point of ENGINE_GL_CORE_FUNCTIONS then ENGINE_GL_EXTENSION_FUNCTIONS.
enum class Entry : uint16_t {
#define ENGINE_GL_ENTRY_(ret, name, params, args) name,
#define ENGINE_GL_ENTRY_EXT_(ext, ret, name, params, args) name,
    ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_ENTRY_) ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_ENTRY_EXT_)
#undef ENGINE_GL_ENTRY_
#undef ENGINE_GL_ENTRY_EXT_
        Count
};
constexpr size_t kEntryCount = static_cast<size_t>(Entry::Count);
// "glDrawArrays".
const char* entryName(Entry entry);

enum class ObjectKind : uint8_t { Texture, Buffer, Program, Shader, Framebuffer, Renderbuffer, VertexArray };
const char* objectKindName(ObjectKind kind);

// Whether an argument of `entry` names an object (glBindTexture's second, glUseProgram's
// first, ...): its index and the object's kind.  Other object names travel in arrays
// (glGen*, glDelete*) or are implied by a binding.
bool objectArgument(Entry entry, int* index, ObjectKind* kind);
// Whether parameter `index` of `entry` is a pointer.
bool pointerArgument(Entry entry, int index);

// The most parameters an entry point has (glTexSubImage2D and its relatives).
constexpr int kMaxCallArgs = 9;

// The values a uniform of `type` holds (16 for a 4 × 4 matrix, 1 for a sampler); 0 for a type
// the capture does not keep.
int uniformComponents(GLenum type);

// A float argument travels as its bit pattern in the low 32 bits of an argument word.
int64_t floatWord(float value);
float wordFloat(int64_t word);

struct CapturedCall {
    // Flags.
    static constexpr uint8_t kDataIn = 1;      // the pointer argument points at `size` bytes at `data`
    static constexpr uint8_t kDataOut = 2;     // the pointer arguments receive results (`size` bytes suffice)
    static constexpr uint8_t kNames = 4;       // the name array holds `size` / 4 object references
    static constexpr uint8_t kSynthetic = 8;   // not made by the frame: an attribute pointer the replay
                                               // needs before a draw whose client memory changed

    Entry entry = Entry::Count;
    uint8_t argc = 0;
    uint8_t flags = 0;
    uint32_t data = 0;  // offset in CapturedFrame::bytes
    uint32_t size = 0;
    // Integers sign- or zero-extended, floats as floatWord, object names as references (see
    // CapturedFrame), a pointer to data as the offset from `data` the pointer had (a client
    // vertex array's start can lie before the copied range), a buffer offset as itself.
    std::array<int64_t, kMaxCallArgs> args{};
};

// Texture content: the uploads since its storage was last given anew, in order.
struct TextureUpload {
    Entry entry = Entry::Count;  // glTexImage2D, glTexSubImage2D, glCompressedTexImage2D,
                                 // glCompressedTexSubImage2D or glGenerateMipmap
    GLenum target = 0;           // GL_TEXTURE_2D or a cube face
    GLint level = 0;
    GLint internalFormat = 0;
    GLint x = 0, y = 0;
    GLsizei width = 0, height = 0;
    GLenum format = 0, type = 0;
    GLint alignment = 4;         // GL_UNPACK_ALIGNMENT of the upload
    bool hasPixels = false;      // false: a null pointer (storage only)
    std::vector<uint8_t> pixels;
};
struct TextureParameter {
    GLenum pname = 0;
    bool isFloat = false;
    GLint i = 0;
    GLfloat f = 0;
};
struct TextureContent {
    GLenum target = 0;  // GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP; 0 until first bound
    std::vector<std::shared_ptr<const TextureUpload>> uploads;
    std::vector<TextureParameter> parameters;  // last value per name, in the order first set
    bool rendered = false;  // attached to a framebuffer: drawing changes it (read back when taken)
};

struct BufferContent {
    GLenum target = 0;  // the target it was first bound to
    GLenum usage = GL_STATIC_DRAW;
    bool defined = false;  // false: storage given without data
    std::vector<uint8_t> bytes;
};

struct ProgramContent {
    struct Attribute {
        std::string name;
        GLint location = -1;
    };
    struct Uniform {
        std::string name;  // an array element as "name[i]"
        GLint location = -1;
        GLenum type = 0;
    };
    std::string vertexSource;
    std::string fragmentSource;
    bool linked = false;
    std::vector<Attribute> attributes;
    std::vector<Uniform> uniforms;
};

struct UniformValue {
    GLint location = -1;
    GLenum type = 0;
    std::vector<uint32_t> bits;  // the components as stored (float or integer bits)
};

struct CapturedAttachment {
    GLenum attachment = 0;  // GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT
    bool texture = false;   // else a renderbuffer
    uint32_t object = 0;    // reference
    GLenum textureTarget = 0;
    GLint level = 0;
};
struct FramebufferContent {
    std::vector<CapturedAttachment> attachments;
};
struct RenderbufferContent {
    GLenum internalFormat = 0;
    GLsizei width = 0, height = 0;
};

struct CapturedAttrib {
    bool enabled = false;
    GLint size = 4;
    GLenum type = GL_FLOAT;
    bool normalized = false;
    GLsizei stride = 0;
    uint32_t buffer = 0;   // reference; 0: client memory
    uint64_t pointer = 0;  // the offset into the buffer, or the client address
};
struct VertexArrayContent {
    uint32_t elementBuffer = 0;  // reference
    std::vector<CapturedAttrib> attribs;
};

// The context state a frame starts from.  Object references are GL names where the state is
// read from the driver (queryContextState) and object references (below) in a frame.
struct CapturedState {
    static constexpr int kMaxUnits = 16;  // texture units kept (a frame using more is refused)

    uint32_t program = 0;
    uint32_t arrayBuffer = 0;
    uint32_t vertexArray = 0;
    uint32_t framebuffer = 0;
    uint32_t renderbuffer = 0;
    GLenum activeTexture = GL_TEXTURE0;
    std::vector<uint32_t> textures2D;  // per unit
    std::vector<uint32_t> texturesCube;
    VertexArrayContent defaultArrays;  // vertex array object 0
    std::vector<std::array<GLfloat, 4>> currentAttribs;

    bool blend = false, cullFace = false, depthTest = false, dither = true, polygonOffsetFill = false,
         sampleAlphaToCoverage = false, sampleCoverage = false, scissorTest = false, stencilTest = false;
    GLint blendSrcRGB = GL_ONE, blendDstRGB = GL_ZERO, blendSrcAlpha = GL_ONE, blendDstAlpha = GL_ZERO;
    GLint blendEquationRGB = GL_FUNC_ADD, blendEquationAlpha = GL_FUNC_ADD;
    std::array<GLfloat, 4> blendColor{};
    std::array<GLboolean, 4> colorMask{{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE}};
    GLboolean depthMask = GL_TRUE;
    GLint depthFunc = GL_LESS;
    std::array<GLfloat, 2> depthRange{{0, 1}};
    GLfloat clearDepth = 1;
    std::array<GLfloat, 4> clearColor{};
    GLint clearStencil = 0;
    struct Stencil {
        GLint func = GL_ALWAYS, ref = 0, valueMask = -1, fail = GL_KEEP, depthFail = GL_KEEP, depthPass = GL_KEEP,
              writeMask = -1;
    };
    Stencil stencilFront, stencilBack;
    std::array<GLint, 4> scissor{};
    std::array<GLint, 4> viewport{};
    GLfloat lineWidth = 1;
    GLint cullFaceMode = GL_BACK, frontFace = GL_CCW;
    GLfloat polygonOffsetFactor = 0, polygonOffsetUnits = 0;
    GLfloat sampleCoverageValue = 1;
    GLboolean sampleCoverageInvert = GL_FALSE;
    GLint packAlignment = 4, unpackAlignment = 4;
    GLint mipmapHint = GL_DONT_CARE;
};

// Reads the context state from the driver through `table` (names, not references).  The
// bindings it changes to read per-unit and per-array state are put back.
CapturedState queryContextState(const Api& table);

// An object the frame uses.  Its content is what it held when the frame first used it; an
// object made during the frame has none.
struct CapturedObject {
    ObjectKind kind = ObjectKind::Texture;
    GLuint name = 0;            // its name in the captured run
    bool madeInFrame = false;
    bool deletedInFrame = false;
    bool changedInFrame = false;  // content, parameters or attachments changed by the frame
    std::shared_ptr<const TextureContent> texture;
    std::shared_ptr<const BufferContent> buffer;
    std::shared_ptr<const ProgramContent> program;
    std::vector<UniformValue> uniforms;  // a program's values when first used
    FramebufferContent framebuffer;
    RenderbufferContent renderbuffer;
    VertexArrayContent vertexArray;
};

// One captured frame.  An object reference is 0 for no object (name 0; for a framebuffer the
// default one) and otherwise 1 + the object's index in `objects`.
struct CapturedFrame {
    std::vector<CapturedCall> calls;
    std::vector<uint8_t> bytes;
    std::vector<CapturedObject> objects;
    CapturedState start;
    std::string error;  // why the frame cannot be replayed; empty when it can
    bool ok() const { return error.empty(); }
    // "glDrawArrays(5, 0, 4)"-style lines of the calls (references as #N, data as its size),
    // for tests and diagnostics.
    std::vector<std::string> texts() const;
};

class ScopedCapture {
public:
    ScopedCapture();
    ~ScopedCapture();
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;

    // Starts keeping calls (ends a frame still open first, dropping it).
    void beginFrame();
    // Stops keeping calls and answers the frame.
    CapturedFrame endFrame();
    bool inFrame() const;

    class Tracker;

private:
    std::unique_ptr<Tracker> tracker_;
    ScopedTable table_;
};

}  // namespace gl
}  // namespace engine
