/*
 * Replays a captured GL frame on the current context, as often as wanted. setUp makes the objects
 * that existed when the frame began, has compile turn the captured calls into a flat command list,
 * and calls restore; run then issues the commands, and restore must come before each further run
 * to put objects, uniforms and context state back to the frame's start. The captured data names
 * objects by reference, where 0 is none and n is frame_->objects[n - 1], and slots_[n - 1] holds
 * the live GL name. countFrame works on the captured calls alone, without a context, and
 * ScopedContextState shares applyState to keep the caller's state around other work.
 */
#include "tools/gl-replay/GLReplay.h"

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>

namespace glreplay {

using engine::gl::Api;
using engine::gl::CapturedCall;
using engine::gl::CapturedFrame;
using engine::gl::CapturedObject;
using engine::gl::CapturedState;
using engine::gl::Entry;
using engine::gl::ObjectKind;
using engine::gl::kMaxCallArgs;
using engine::gl::uniformComponents;

namespace {

// Object creation, state changes and compiled commands all take their entry points from this one
// table.
const Api& driver() {
    return engine::gl::baseTable();
}

// --- calls from argument words --------------------------------------------------------------

template <class P>
P fromWord(int64_t word) {
    // Captured arguments are all 64-bit words. A float has to be decoded by wordFloat, since a
    // plain cast would convert the word's integer value; integers and enums simply narrow to the
    // parameter's type.
    if constexpr (std::is_pointer<P>::value) {
        return reinterpret_cast<P>(static_cast<uintptr_t>(word));
    } else if constexpr (std::is_floating_point<P>::value) {
        return engine::gl::wordFloat(word);
    } else {
        return static_cast<P>(word);
    }
}

// Declared without a body, so using it with anything but a GL function pointer type fails to
// compile.
template <class F>
struct Invoker;
// Recovers the parameter types from the function pointer type, so that one array of words can feed
// calls of different signatures. For a function taking (GLint, GLfloat), word 0 is cast to an
// integer and word 1 is decoded as a float.
template <class R, class... P>
struct Invoker<R(GL_APIENTRY*)(P...)> {
    using Fn = R(GL_APIENTRY*)(P...);
    template <size_t... I>
    static R call(Fn fn, const int64_t* words, std::index_sequence<I...>) {
        return fn(fromWord<P>(words[I])...);
    }
    // F must be the function's exact type, as the untyped pointer is cast back to it before the
    // call. `words` needs at least as many entries as the function has parameters.
    static R call(void* fn, const int64_t* words) {
        return call(reinterpret_cast<Fn>(fn), words, std::index_sequence_for<P...>{});
    }
};

// The driver's entry point of each entry, as an untyped pointer.
std::array<void*, engine::gl::kEntryCount> driverEntries(const Api& table) {
    // Starts as all nulls, and an entry point missing from the table stays null, which compile
    // takes as a reason to refuse the frame.
    std::array<void*, engine::gl::kEntryCount> out{};
#define GLREPLAY_ENTRY_(ret, name, params, args) \
    out[static_cast<size_t>(Entry::name)] = reinterpret_cast<void*>(table.name);
// Extension lists pass the extension as an additional first argument; it is dropped here so both
// lists share one body.
#define GLREPLAY_ENTRY_EXT_(ext, ret, name, params, args) GLREPLAY_ENTRY_(ret, name, params, args)
    ENGINE_GL_CORE_FUNCTIONS(GLREPLAY_ENTRY_)
    ENGINE_GL_EXTENSION_FUNCTIONS(GLREPLAY_ENTRY_EXT_)
#undef GLREPLAY_ENTRY_
#undef GLREPLAY_ENTRY_EXT_
    return out;
}

// Matches the matrix calls too, such as glUniformMatrix4fv. glGetUniformfv and glGetUniformiv do
// not start this way, and compile handles them apart because their location is in another
// argument.
bool isUniformCall(Entry e) {
    return std::strncmp(engine::gl::entryName(e), "glUniform", 9) == 0;
}

// Sets the context state `s`; `name` turns a state reference into a name.  Client vertex
// array pointers are set as kept when `clientPointers`, else to null (the draws that read
// client memory set their own).
void applyState(const Api& g, const CapturedState& s, const std::function<GLuint(ObjectKind, uint32_t)>& name,
                bool clientPointers) {
    const bool vertexArrays = g.glBindVertexArrayOES != nullptr;
    // The default arrays belong to vertex array 0. Without this bind the loop below would
    // overwrite whichever vertex array happened to be bound.
    if (vertexArrays) g.glBindVertexArrayOES(0);
    for (size_t i = 0; i < s.defaultArrays.attribs.size(); ++i) {
        const engine::gl::CapturedAttrib& a = s.defaultArrays.attribs[i];
        const GLuint index = static_cast<GLuint>(i);
        // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the
        // call, so each attribute's own buffer is bound first. The state's real array buffer is
        // put back after the loop.
        g.glBindBuffer(GL_ARRAY_BUFFER, name(ObjectKind::Buffer, a.buffer));
        // With a buffer the pointer is a byte offset and stays meaningful; without one it is an
        // address in client memory.
        const bool keep = a.buffer != 0 || clientPointers;
        g.glVertexAttribPointer(index, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE, a.stride,
                                keep ? reinterpret_cast<const void*>(static_cast<uintptr_t>(a.pointer)) : nullptr);
        if (a.enabled) {
            g.glEnableVertexAttribArray(index);
        } else {
            g.glDisableVertexAttribArray(index);
        }
        if (i < s.currentAttribs.size()) g.glVertexAttrib4fv(index, s.currentAttribs[i].data());
    }
    // The element buffer binding is part of the bound vertex array, so it is set while 0 is still
    // bound. One line later it would change the frame's own vertex array instead.
    g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name(ObjectKind::Buffer, s.defaultArrays.elementBuffer));
    if (vertexArrays) g.glBindVertexArrayOES(name(ObjectKind::VertexArray, s.vertexArray));
    g.glBindBuffer(GL_ARRAY_BUFFER, name(ObjectKind::Buffer, s.arrayBuffer));
    // Both texture lists are read with the same unit index, so texturesCube needs at least as many
    // entries as textures2D.
    for (size_t u = 0; u < s.textures2D.size(); ++u) {
        g.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
        g.glBindTexture(GL_TEXTURE_2D, name(ObjectKind::Texture, s.textures2D[u]));
        g.glBindTexture(GL_TEXTURE_CUBE_MAP, name(ObjectKind::Texture, s.texturesCube[u]));
    }
    // Has to follow the loop, which leaves the last unit active.
    g.glActiveTexture(s.activeTexture);
    g.glUseProgram(name(ObjectKind::Program, s.program));
    g.glBindFramebuffer(GL_FRAMEBUFFER, name(ObjectKind::Framebuffer, s.framebuffer));
    g.glBindRenderbuffer(GL_RENDERBUFFER, name(ObjectKind::Renderbuffer, s.renderbuffer));

    const std::pair<GLenum, bool> caps[] = {{GL_BLEND, s.blend},
                                            {GL_CULL_FACE, s.cullFace},
                                            {GL_DEPTH_TEST, s.depthTest},
                                            {GL_DITHER, s.dither},
                                            {GL_POLYGON_OFFSET_FILL, s.polygonOffsetFill},
                                            {GL_SAMPLE_ALPHA_TO_COVERAGE, s.sampleAlphaToCoverage},
                                            {GL_SAMPLE_COVERAGE, s.sampleCoverage},
                                            {GL_SCISSOR_TEST, s.scissorTest},
                                            {GL_STENCIL_TEST, s.stencilTest}};
    for (const auto& cap : caps) {
        if (cap.second) {
            g.glEnable(cap.first);
        } else {
            g.glDisable(cap.first);
        }
    }
    g.glBlendFuncSeparate(static_cast<GLenum>(s.blendSrcRGB), static_cast<GLenum>(s.blendDstRGB),
                          static_cast<GLenum>(s.blendSrcAlpha), static_cast<GLenum>(s.blendDstAlpha));
    g.glBlendEquationSeparate(static_cast<GLenum>(s.blendEquationRGB), static_cast<GLenum>(s.blendEquationAlpha));
    g.glBlendColor(s.blendColor[0], s.blendColor[1], s.blendColor[2], s.blendColor[3]);
    g.glColorMask(s.colorMask[0], s.colorMask[1], s.colorMask[2], s.colorMask[3]);
    g.glDepthMask(s.depthMask);
    g.glDepthFunc(static_cast<GLenum>(s.depthFunc));
    g.glDepthRangef(s.depthRange[0], s.depthRange[1]);
    g.glClearDepthf(s.clearDepth);
    g.glClearColor(s.clearColor[0], s.clearColor[1], s.clearColor[2], s.clearColor[3]);
    g.glClearStencil(s.clearStencil);
    const std::pair<GLenum, const CapturedState::Stencil*> faces[] = {{GL_FRONT, &s.stencilFront},
                                                                       {GL_BACK, &s.stencilBack}};
    // Front and back are set separately because GL keeps two sets of stencil state and a frame may
    // give them different values.
    for (const auto& face : faces) {
        const CapturedState::Stencil& st = *face.second;
        g.glStencilFuncSeparate(face.first, static_cast<GLenum>(st.func), st.ref, static_cast<GLuint>(st.valueMask));
        g.glStencilOpSeparate(face.first, static_cast<GLenum>(st.fail), static_cast<GLenum>(st.depthFail),
                              static_cast<GLenum>(st.depthPass));
        g.glStencilMaskSeparate(face.first, static_cast<GLuint>(st.writeMask));
    }
    g.glScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    g.glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    g.glLineWidth(s.lineWidth);
    g.glCullFace(static_cast<GLenum>(s.cullFaceMode));
    g.glFrontFace(static_cast<GLenum>(s.frontFace));
    g.glPolygonOffset(s.polygonOffsetFactor, s.polygonOffsetUnits);
    g.glSampleCoverage(s.sampleCoverageValue, s.sampleCoverageInvert);
    g.glPixelStorei(GL_PACK_ALIGNMENT, s.packAlignment);
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, s.unpackAlignment);
    g.glHint(GL_GENERATE_MIPMAP_HINT, static_cast<GLenum>(s.mipmapHint));
}

}  // namespace

// --- counting -------------------------------------------------------------------------------

FrameCounts countFrame(const CapturedFrame& frame) {
    // Follows the calls with a shadow copy of the state they change, starting from the frame's
    // start state. Switches are therefore counted by effect: with program 3 current, the calls use
    // 3, use 5, use 5 make one program switch.
    FrameCounts n;
    const CapturedState& s = frame.start;
    uint32_t program = s.program;
    uint32_t framebuffer = s.framebuffer;
    // Units are kept as indexes: GL_TEXTURE2 becomes 2.
    GLenum unit = s.activeTexture - GL_TEXTURE0;
    std::map<GLenum, uint32_t> textures;
    for (size_t u = 0; u < s.textures2D.size(); ++u) textures[static_cast<GLenum>(u)] = s.textures2D[u];
    bool blend = s.blend, scissor = s.scissorTest, stencil = s.stencilTest;
    std::array<int64_t, 4> factors{s.blendSrcRGB, s.blendDstRGB, s.blendSrcAlpha, s.blendDstAlpha};
    std::array<int64_t, 4> box{s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]};
    bool anyDraw = false;
    std::vector<int64_t> lastKey;
    for (const CapturedCall& c : frame.calls) {
        // Synthetic calls are only tallied in addedCalls; they touch neither the shadow state nor
        // the other counts.
        if (c.flags & CapturedCall::kSynthetic) {
            ++n.addedCalls;
            continue;
        }
        ++n.calls;
        switch (c.entry) {
            case Entry::glUseProgram:
                if (static_cast<uint32_t>(c.args[0]) != program) ++n.programSwitches;
                program = static_cast<uint32_t>(c.args[0]);
                break;
            case Entry::glActiveTexture:
                unit = static_cast<GLenum>(c.args[0]) - GL_TEXTURE0;
                break;
            case Entry::glBindTexture:
                // Bindings are compared per unit, so the same texture bound on another unit can
                // still count. Cube map bindings are not followed.
                if (c.args[0] == GL_TEXTURE_2D) {
                    if (textures[unit] != static_cast<uint32_t>(c.args[1])) ++n.textureSwitches;
                    textures[unit] = static_cast<uint32_t>(c.args[1]);
                }
                break;
            case Entry::glBindFramebuffer:
                // Argument 0 is the target and argument 1 the framebuffer. The change has no
                // counter, but it does start a new run at the next draw.
                framebuffer = static_cast<uint32_t>(c.args[1]);
                break;
            case Entry::glEnable:
            case Entry::glDisable: {
                const bool on = c.entry == Entry::glEnable;
                if (c.args[0] == GL_BLEND) {
                    // Turning blending on or off and changing its factors share one counter, so
                    // enabling it and then setting new factors adds 2.
                    if (blend != on) ++n.blendSwitches;
                    blend = on;
                }
                if (c.args[0] == GL_SCISSOR_TEST) scissor = on;
                if (c.args[0] == GL_STENCIL_TEST) stencil = on;
                break;
            }
            case Entry::glBlendFunc:
            case Entry::glBlendFuncSeparate: {
                // The two factors of glBlendFunc serve colour and alpha alike. Widened to four,
                // they compare equal to a glBlendFuncSeparate call that sets the same values.
                const std::array<int64_t, 4> next =
                    c.entry == Entry::glBlendFunc ? std::array<int64_t, 4>{c.args[0], c.args[1], c.args[0], c.args[1]}
                                                  : std::array<int64_t, 4>{c.args[0], c.args[1], c.args[2], c.args[3]};
                if (next != factors) ++n.blendSwitches;
                factors = next;
                break;
            }
            case Entry::glScissor:
                box = {c.args[0], c.args[1], c.args[2], c.args[3]};
                break;
            case Entry::glDrawArrays:
            case Entry::glDrawElements: {
                ++n.draws;
                // The count is the third argument of glDrawArrays (mode, first, count) but the
                // second of glDrawElements (mode, count, type, indices).
                n.vertices += static_cast<size_t>(c.entry == Entry::glDrawArrays ? c.args[2] : c.args[1]);
                // Two draws belong to one run when this key is equal, and only the texture of unit
                // 0 takes part. Factors and scissor box join only while in use, so changing them
                // with the feature off does not split a run. The blend and scissor flags sit
                // before those tails, so keys with different tails already differ there.
                std::vector<int64_t> key = {framebuffer, program, textures[0], blend, scissor, stencil};
                if (blend) key.insert(key.end(), factors.begin(), factors.end());
                if (scissor) key.insert(key.end(), box.begin(), box.end());
                // Only neighbouring draws are compared: keys A, A, B, A make three runs.
                if (!anyDraw || key != lastKey) ++n.runs;
                anyDraw = true;
                lastKey = key;
                break;
            }
            default:
                break;
        }
    }
    return n;
}

// --- the replay -----------------------------------------------------------------------------

struct Replay::Registers {
    // Address returned by the latest buffer mapping, handed from mapThunk to unmapThunk within a
    // run; null when nothing is mapped.
    void* mapped = nullptr;
};

// One call ready to issue. The thunk knows the real signature of `fn` and unpacks `args` for it,
// so run needs no switch over the entries.
struct Replay::Command {
    void (*thunk)(Command&, Registers&) = nullptr;
    void* fn = nullptr;
    // Patches hold addresses of these words, so a command must not move once its patches are
    // recorded.
    std::array<int64_t, kMaxCallArgs> args{};
    // Start of this command's stretch of patches_. It is an index because patches_ still grows,
    // and so may move, while the list is compiled.
    uint32_t patchBegin = 0;
    uint32_t patchCount = 0;
};

// An object name that can differ from run to run and is therefore copied from its slot just before
// the command is issued.
struct Replay::Patch {
    void* target = nullptr;  // an argument word, or an entry of a name list
    // Selects the width of the store: a 64-bit argument word when true, a GLuint in a name list
    // when false.
    bool word = true;
    // Zero-based index into slots_, one less than the captured reference.
    uint32_t slot = 0;
};

// Makes no GL calls; setUp does that work. `framebuffer` stands in wherever the frame binds
// framebuffer 0.
Replay::Replay(std::shared_ptr<const CapturedFrame> frame, GLuint framebuffer)
    : frame_(std::move(frame)), framebuffer_(framebuffer), registers_(std::make_unique<Registers>()) {}

Replay::~Replay() {
    // Names can only be deleted with a context, and the frame is needed to tell each slot's kind.
    // A setUp that failed halfway is covered as well, since slots it did not reach hold 0.
    if (!engine::gl::hasContext() || !frame_) return;
    for (size_t i = 0; i < slots_.size(); ++i) release(i);
}

void Replay::release(size_t i) {
    GLuint& name = slots_[i];
    // A slot of 0 holds nothing. Because the name is zeroed after deletion, releasing a slot twice
    // does nothing the second time.
    if (name == 0) return;
    const Api& g = driver();
    switch (frame_->objects[i].kind) {
        case ObjectKind::Texture:
            g.glDeleteTextures(1, &name);
            break;
        case ObjectKind::Buffer:
            g.glDeleteBuffers(1, &name);
            break;
        case ObjectKind::Program:
            g.glDeleteProgram(name);
            break;
        case ObjectKind::Framebuffer:
            g.glDeleteFramebuffers(1, &name);
            break;
        case ObjectKind::Renderbuffer:
            g.glDeleteRenderbuffers(1, &name);
            break;
        case ObjectKind::VertexArray:
            if (g.glDeleteVertexArraysOES != nullptr) g.glDeleteVertexArraysOES(1, &name);
            break;
        case ObjectKind::Shader:
            break;
    }
    name = 0;
}

// Makes object `i` from its content (a new name).
bool Replay::make(size_t i, std::string* error) {
    // Programs are built whole here, while the other kinds only get a name and leave their content
    // to fill. A false return means the object cannot be reproduced; `error` may be null, as it is
    // when restore calls.
    const Api& g = driver();
    const CapturedObject& o = frame_->objects[i];
    GLuint& name = slots_[i];
    switch (o.kind) {
        case ObjectKind::Program: {
            if (!o.program || !o.program->linked) {
                if (error) *error = "program " + std::to_string(o.name) + " was not linked when captured";
                return false;
            }
            const engine::gl::ProgramContent& p = *o.program;
            // Stored in the slot at once, so a program that then fails to link is still deleted by
            // the destructor.
            name = g.glCreateProgram();
            GLuint shaders[2] = {g.glCreateShader(GL_VERTEX_SHADER), g.glCreateShader(GL_FRAGMENT_SHADER)};
            const std::string* sources[2] = {&p.vertexSource, &p.fragmentSource};
            for (int s = 0; s < 2; ++s) {
                const GLchar* text = sources[s]->c_str();
                g.glShaderSource(shaders[s], 1, &text, nullptr);
                g.glCompileShader(shaders[s]);
                g.glAttachShader(name, shaders[s]);
            }
            // Attribute bindings take effect at the next link, so they must come before
            // glLinkProgram. The captured vertex calls use the captured indexes, which would feed
            // the wrong inputs if the linker chose its own.
            for (const auto& a : p.attributes) {
                if (a.location >= 0) g.glBindAttribLocation(name, static_cast<GLuint>(a.location), a.name.c_str());
            }
            g.glLinkProgram(name);
            // An attached shader is only marked for deletion and goes away together with the
            // program.
            for (GLuint s : shaders) g.glDeleteShader(s);
            GLint linked = 0;
            g.glGetProgramiv(name, GL_LINK_STATUS, &linked);
            // Compile status needs no check of its own: a shader that did not compile makes the
            // link fail.
            if (linked != GL_TRUE) {
                if (error) *error = "program " + std::to_string(o.name) + " does not link again";
                return false;
            }
            // Uniform locations are the linker's choice, so each captured location is paired with
            // the new one, for example 3 with 1. compile and applyUniforms translate through these
            // pairs.
            auto& map = locations_[i];
            map.clear();
            for (const auto& u : p.uniforms) {
                map.emplace_back(u.location, g.glGetUniformLocation(name, u.name.c_str()));
            }
            return true;
        }
        case ObjectKind::Texture:
            g.glGenTextures(1, &name);
            break;
        case ObjectKind::Buffer:
            g.glGenBuffers(1, &name);
            break;
        case ObjectKind::Framebuffer:
            g.glGenFramebuffers(1, &name);
            break;
        case ObjectKind::Renderbuffer:
            g.glGenRenderbuffers(1, &name);
            break;
        case ObjectKind::VertexArray:
            // Vertex arrays come from an extension, whose entry points are null when the context
            // does not offer it.
            if (g.glGenVertexArraysOES == nullptr) {
                if (error) *error = "the frame uses vertex array objects, which this context lacks";
                return false;
            }
            g.glGenVertexArraysOES(1, &name);
            break;
        case ObjectKind::Shader:
            if (error) *error = "a frame names a shader";
            return false;
    }
    fill(i);
    return true;
}

// Gives object `i` (already named) its content as the frame found it.  Changes bindings:
// the context state is set afterwards.
void Replay::fill(size_t i) {
    const Api& g = driver();
    const CapturedObject& o = frame_->objects[i];
    const GLuint name = slots_[i];
    // References resolve through the slots, so whatever a framebuffer or vertex array points to
    // must have its name already; setUp's order of kinds sees to that.
    auto nameOf = [&](uint32_t ref) { return ref == 0 ? 0u : slots_[ref - 1]; };
    // Filling an element buffer binds it, and that binding would otherwise be recorded in
    // whichever vertex array is current.
    if (g.glBindVertexArrayOES != nullptr) g.glBindVertexArrayOES(0);
    switch (o.kind) {
        case ObjectKind::Texture: {
            // With no content or no target there is nothing to bind the name to, so the bare name
            // is left as it is.
            if (!o.texture || o.texture->target == 0) break;
            const engine::gl::TextureContent& t = *o.texture;
            g.glActiveTexture(GL_TEXTURE0);
            g.glBindTexture(t.target, name);
            // The uploads repeat in their captured order. A sub-image needs the storage of an
            // earlier upload, and mipmaps are generated from the base level as it stands at that
            // point.
            for (const auto& u : t.uploads) {
                // Alignment sets the row padding GL expects in the pixel data: a row of 3 RGB byte
                // pixels takes 9 bytes at alignment 1 but 12 at alignment 4.
                g.glPixelStorei(GL_UNPACK_ALIGNMENT, u->alignment);
                // Null asks glTexImage2D for storage without giving it content.
                const void* pixels = u->hasPixels ? u->pixels.data() : nullptr;
                switch (u->entry) {
                    case Entry::glTexImage2D:
                        g.glTexImage2D(u->target, u->level, u->internalFormat, u->width, u->height, 0, u->format,
                                       u->type, pixels);
                        break;
                    case Entry::glTexSubImage2D:
                        g.glTexSubImage2D(u->target, u->level, u->x, u->y, u->width, u->height, u->format, u->type,
                                          pixels);
                        break;
                    case Entry::glCompressedTexImage2D:
                        g.glCompressedTexImage2D(u->target, u->level, static_cast<GLenum>(u->internalFormat), u->width,
                                                 u->height, 0, static_cast<GLsizei>(u->pixels.size()), pixels);
                        break;
                    case Entry::glCompressedTexSubImage2D:
                        g.glCompressedTexSubImage2D(u->target, u->level, u->x, u->y, u->width, u->height, u->format,
                                                    static_cast<GLsizei>(u->pixels.size()), pixels);
                        break;
                    case Entry::glGenerateMipmap:
                        g.glGenerateMipmap(u->target);
                        break;
                    default:
                        break;
                }
            }
            // Every parameter, so a texture the frame changed gets its defaults back too.
            const std::pair<GLenum, GLint> defaults[] = {{GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR},
                                                         {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                                         {GL_TEXTURE_WRAP_S, GL_REPEAT},
                                                         {GL_TEXTURE_WRAP_T, GL_REPEAT}};
            for (const auto& d : defaults) {
                bool set = false;
                for (const auto& p : t.parameters) set = set || p.pname == d.first;
                // Only parameters the capture does not list are reset here; the listed ones are
                // set just below.
                if (!set) g.glTexParameteri(t.target, d.first, d.second);
            }
            for (const auto& p : t.parameters) {
                if (p.isFloat) {
                    g.glTexParameterf(t.target, p.pname, p.f);
                } else {
                    g.glTexParameteri(t.target, p.pname, p.i);
                }
            }
            break;
        }
        case ObjectKind::Buffer: {
            if (!o.buffer || o.buffer->target == 0) break;
            const engine::gl::BufferContent& b = *o.buffer;
            g.glBindBuffer(b.target, name);
            // Undefined content passes null, which still allocates the full size.
            g.glBufferData(b.target, static_cast<GLsizeiptr>(b.bytes.size()), b.defined ? b.bytes.data() : nullptr,
                           b.usage);
            break;
        }
        case ObjectKind::Renderbuffer:
            g.glBindRenderbuffer(GL_RENDERBUFFER, name);
            // A format of 0 means there is no storage to recreate.
            if (o.renderbuffer.internalFormat != 0) {
                g.glRenderbufferStorage(GL_RENDERBUFFER, o.renderbuffer.internalFormat, o.renderbuffer.width,
                                        o.renderbuffer.height);
            }
            break;
        case ObjectKind::Framebuffer: {
            g.glBindFramebuffer(GL_FRAMEBUFFER, name);
            // This can be a refill of a framebuffer already in use, so all three points are
            // emptied first. Otherwise an attachment the frame added would survive into the next
            // run. Attaching renderbuffer 0 detaches a texture as well.
            for (GLenum point : {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}) {
                g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, 0);
            }
            for (const auto& a : o.framebuffer.attachments) {
                if (a.texture) {
                    g.glFramebufferTexture2D(GL_FRAMEBUFFER, a.attachment, a.textureTarget, nameOf(a.object), a.level);
                } else {
                    g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, a.attachment, GL_RENDERBUFFER, nameOf(a.object));
                }
            }
            break;
        }
        case ObjectKind::VertexArray: {
            g.glBindVertexArrayOES(name);
            const engine::gl::VertexArrayContent& v = o.vertexArray;
            for (size_t a = 0; a < v.attribs.size(); ++a) {
                const engine::gl::CapturedAttrib& at = v.attribs[a];
                const GLuint index = static_cast<GLuint>(a);
                // As in applyState, the attribute takes its buffer from the current
                // GL_ARRAY_BUFFER binding.
                g.glBindBuffer(GL_ARRAY_BUFFER, nameOf(at.buffer));
                g.glVertexAttribPointer(
                    index, at.size, at.type, at.normalized ? GL_TRUE : GL_FALSE, at.stride,
                    at.buffer != 0 ? reinterpret_cast<const void*>(static_cast<uintptr_t>(at.pointer)) : nullptr);
                if (at.enabled) {
                    g.glEnableVertexAttribArray(index);
                } else {
                    g.glDisableVertexAttribArray(index);
                }
            }
            // Recorded in the vertex array, so it has to happen before 0 is bound again.
            g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, nameOf(v.elementBuffer));
            g.glBindVertexArrayOES(0);
            break;
        }
        // A program's changeable content is its uniforms, which applyUniforms sets.
        case ObjectKind::Program:
        case ObjectKind::Shader:
            break;
    }
}

// A program keeps its uniform values between runs, so without this a draw that relies on a value
// set before the frame would see what the last run left there.
void Replay::applyUniforms() {
    const Api& g = driver();
    for (size_t i = 0; i < frame_->objects.size(); ++i) {
        const CapturedObject& o = frame_->objects[i];
        if (o.kind != ObjectKind::Program || o.madeInFrame || slots_[i] == 0) continue;
        // glUniform calls act on the current program. This leaves the last program current, which
        // is why restore applies the context state afterwards.
        g.glUseProgram(slots_[i]);
        for (const engine::gl::UniformValue& v : o.uniforms) {
            GLint location = -1;
            for (const auto& m : locations_[i]) {
                if (m.first == v.location) location = m.second;
            }
            // A uniform with no counterpart in the relinked program is skipped.
            if (location < 0) continue;
            const void* bits = v.bits.data();
            const int n = uniformComponents(v.type);
            switch (v.type) {
                case GL_FLOAT_MAT2:
                    g.glUniformMatrix2fv(location, 1, GL_FALSE, static_cast<const GLfloat*>(bits));
                    break;
                case GL_FLOAT_MAT3:
                    g.glUniformMatrix3fv(location, 1, GL_FALSE, static_cast<const GLfloat*>(bits));
                    break;
                case GL_FLOAT_MAT4:
                    g.glUniformMatrix4fv(location, 1, GL_FALSE, static_cast<const GLfloat*>(bits));
                    break;
                case GL_FLOAT:
                case GL_FLOAT_VEC2:
                case GL_FLOAT_VEC3:
                case GL_FLOAT_VEC4: {
                    const GLfloat* f = static_cast<const GLfloat*>(bits);
                    if (n == 1) g.glUniform1fv(location, 1, f);
                    if (n == 2) g.glUniform2fv(location, 1, f);
                    if (n == 3) g.glUniform3fv(location, 1, f);
                    if (n == 4) g.glUniform4fv(location, 1, f);
                    break;
                }
                // Integer, boolean and sampler uniforms arrive here; GL accepts the integer calls
                // for all three, with the component count choosing the vector size.
                default: {
                    const GLint* iv = static_cast<const GLint*>(bits);
                    if (n == 1) g.glUniform1iv(location, 1, iv);
                    if (n == 2) g.glUniform2iv(location, 1, iv);
                    if (n == 3) g.glUniform3iv(location, 1, iv);
                    if (n == 4) g.glUniform4iv(location, 1, iv);
                    break;
                }
            }
        }
    }
}

// Must return true before run is of use. The steps depend on each other: objects get their names
// and uniform locations first, compile writes those into the commands, and restore then brings the
// context to the frame's start.
bool Replay::setUp(std::string* error) {
    std::string local;
    // Gives the steps below somewhere to write when the caller passed no error string.
    std::string& why = error != nullptr ? *error : local;
    if (!frame_ || !frame_->ok()) {
        why = frame_ ? "the capture failed: " + frame_->error : "no frame";
        return false;
    }
    if (!engine::gl::hasContext()) {
        why = "no GL context";
        return false;
    }
    // Errors left by earlier calls are not ours.
    for (int i = 0; i < 64 && driver().glGetError() != GL_NO_ERROR; ++i) {
    }
    const size_t count = frame_->objects.size();
    // Sized once for all runs. Compiled glGen calls hold addresses of these elements, so the
    // vector must not be resized afterwards.
    slots_.assign(count, 0);
    stable_.assign(count, false);
    locations_.assign(count, {});
    // Programs first (nothing refers to them), then what framebuffers and vertex arrays
    // attach or read.
    const ObjectKind order[] = {ObjectKind::Program,     ObjectKind::Texture,     ObjectKind::Buffer,
                                ObjectKind::Renderbuffer, ObjectKind::Framebuffer, ObjectKind::VertexArray};
    for (ObjectKind kind : order) {
        for (size_t i = 0; i < count; ++i) {
            const CapturedObject& o = frame_->objects[i];
            // Objects the frame makes itself have no name yet; the frame's own generating calls
            // fill their slots during a run.
            if (o.kind != kind || o.madeInFrame) continue;
            // An object that lives from before the frame to its end keeps one name for every run,
            // so compile can write that name straight into the arguments.
            stable_[i] = !o.deletedInFrame;
            if (!make(i, &why)) return false;
        }
    }
    if (!compile(&why)) return false;
    // Set before the call because restore returns at once without it; a GL error found below
    // clears it again.
    ready_ = true;
    restore();
    // GL holds an error until it is read, so one check here covers the object and state calls
    // above.
    const GLenum status = driver().glGetError();
    if (status != GL_NO_ERROR) {
        why = "GL error " + std::to_string(status) + " while making the frame's objects";
        ready_ = false;
        return false;
    }
    return true;
}

void Replay::restore() {
    if (!ready_) return;
    const size_t count = frame_->objects.size();
    // What the last run made and kept goes; what it deleted comes back; what it changed gets
    // its content again (in place: other objects and the calls keep its name).
    for (size_t i = 0; i < count; ++i) {
        const CapturedObject& o = frame_->objects[i];
        if (o.madeInFrame) {
            // What the frame both made and deleted is already gone, so only its slot is cleared.
            if (!o.deletedInFrame) release(i);
            slots_[i] = 0;
        }
    }
    bool remade = false;
    for (size_t i = 0; i < count; ++i) {
        const CapturedObject& o = frame_->objects[i];
        if (o.madeInFrame || !o.deletedInFrame) continue;
        make(i, nullptr);
        // Remade objects may have new names, so surviving framebuffers and vertex arrays must be
        // filled again to refer to them, even if the frame never changed them.
        remade = true;
    }
    for (size_t i = 0; i < count; ++i) {
        const CapturedObject& o = frame_->objects[i];
        const bool attaches = o.kind == ObjectKind::Framebuffer || o.kind == ObjectKind::VertexArray;
        if (o.madeInFrame || o.deletedInFrame) continue;
        if (o.changedInFrame || (remade && attaches)) fill(i);
    }
    // Filling objects changes bindings and setting uniforms changes the current program, so the
    // context state has to be applied last.
    applyUniforms();
    applyState(driver(), frame_->start,
               [&](ObjectKind kind, uint32_t ref) -> GLuint {
                   // The frame's default framebuffer becomes the one given to the constructor; for
                   // the other kinds 0 stays 0.
                   if (ref == 0) return kind == ObjectKind::Framebuffer ? framebuffer_ : 0;
                   return slots_[ref - 1];
               },
               false);
}

// Expects a successful setUp and a state fresh from restore. It checks no GL errors.
void Replay::run() {
    Registers& regs = *registers_;
    const Patch* patches = patches_.data();
    // The elements are read anew for each patch, because generating calls earlier in the same run
    // write new names into them.
    const GLuint* slots = slots_.data();
    for (Command& c : commands_) {
        // Patching happens immediately before its own command, never for the whole list up front:
        // a texture generated by command 10 has no name until command 10 has run.
        for (uint32_t p = c.patchBegin, end = c.patchBegin + c.patchCount; p < end; ++p) {
            const Patch& patch = patches[p];
            if (patch.word) {
                *static_cast<int64_t*>(patch.target) = slots[patch.slot];
            } else {
                *static_cast<GLuint*>(patch.target) = slots[patch.slot];
            }
        }
        // Dispatches through the thunk, which casts `fn` back to its real type.
        c.thunk(c, regs);
    }
}

namespace {

// Serves each entry without a special case, instantiated once per signature. The call's return
// value is dropped.
template <class F>
void genericThunk(Replay::Command& c, Replay::Registers&) {
    Invoker<F>::call(c.fn, c.args.data());
}

// The mapped address differs from run to run, so it is kept for the matching unmap instead of
// being compiled in.
void mapThunk(Replay::Command& c, Replay::Registers& regs) {
    regs.mapped = Invoker<decltype(Api::glMapBufferOES)>::call(c.fn, c.args.data());
}

// args[1] and args[2] carry the bytes written through the mapping.
void unmapThunk(Replay::Command& c, Replay::Registers& regs) {
    // A failed mapping returns null and an empty write has size 0; both skip the copy. The copy
    // comes before the unmap call because the mapping ends there.
    if (regs.mapped != nullptr && c.args[2] > 0) {
        std::memcpy(regs.mapped, reinterpret_cast<const void*>(static_cast<uintptr_t>(c.args[1])),
                    static_cast<size_t>(c.args[2]));
    }
    regs.mapped = nullptr;
    // glUnmapBufferOES takes only the target, so just word 0 is read, which leaves words 1 and 2
    // free for the data.
    Invoker<decltype(Api::glUnmapBufferOES)>::call(c.fn, c.args.data());
}

using Thunk = void (*)(Replay::Command&, Replay::Registers&);

// The lists give every entry the generic thunk first; the two buffer mapping entries are replaced
// afterwards, so those assignments must stay below the lists.
std::array<Thunk, engine::gl::kEntryCount> makeThunks() {
    std::array<Thunk, engine::gl::kEntryCount> out{};
#define GLREPLAY_THUNK_(ret, name, params, args) \
    out[static_cast<size_t>(Entry::name)] = &genericThunk<decltype(Api::name)>;
#define GLREPLAY_THUNK_EXT_(ext, ret, name, params, args) GLREPLAY_THUNK_(ret, name, params, args)
    ENGINE_GL_CORE_FUNCTIONS(GLREPLAY_THUNK_)
    ENGINE_GL_EXTENSION_FUNCTIONS(GLREPLAY_THUNK_EXT_)
#undef GLREPLAY_THUNK_
#undef GLREPLAY_THUNK_EXT_
    out[static_cast<size_t>(Entry::glMapBufferOES)] = &mapThunk;
    out[static_cast<size_t>(Entry::glUnmapBufferOES)] = &unmapThunk;
    return out;
}

}  // namespace

// Resolves per call whatever is only valid in the captured context: object references, uniform
// locations and pointers. What can be settled now is written into the argument words, and the rest
// becomes patches. It needs slots_, stable_ and locations_ as setUp leaves them, and returns false
// at the first call it cannot translate.
bool Replay::compile(std::string* error) {
    static const std::array<Thunk, engine::gl::kEntryCount> thunks = makeThunks();
    const std::array<void*, engine::gl::kEntryCount> entries = driverEntries(driver());
    const CapturedFrame& f = *frame_;
    const uint8_t* bytes = f.bytes.data();
    commands_.clear();
    patches_.clear();
    nameLists_.clear();
    // Needed for correctness, not just speed. Patches point into the commands' argument words, and
    // one command is added per call, so with this capacity the vector never moves them.
    commands_.reserve(f.calls.size());

    // Room for the largest output of any call, once per pointer parameter.
    size_t outBytes = 0;
    for (const CapturedCall& c : f.calls) {
        if (c.flags & CapturedCall::kDataOut) outBytes = std::max<size_t>(outBytes, c.size);
    }
    // Each pointer gets at least 64 bytes: a largest output of 16 gives slices of 64, one of 100
    // gives slices of 100. The buffer is sized before the loop so that addresses taken from it
    // stay valid.
    const size_t slice = std::max<size_t>(outBytes, 64);
    scratch_.assign(slice * kMaxCallArgs, 0);

    // Reference, not GL name, of the program current at this point in the frame, since a glUniform
    // call does not say which program it means.
    uint32_t program = f.start.program;
    for (size_t k = 0; k < f.calls.size(); ++k) {
        const CapturedCall& c = f.calls[k];
        const size_t e = static_cast<size_t>(c.entry);
        // Refusing here keeps run from calling through a null pointer.
        if (e >= engine::gl::kEntryCount || entries[e] == nullptr) {
            *error = std::string("the driver lacks ") + engine::gl::entryName(c.entry);
            return false;
        }
        Command cmd;
        cmd.thunk = thunks[e];
        cmd.fn = entries[e];
        cmd.args = c.args;
        cmd.patchBegin = static_cast<uint32_t>(patches_.size());
        commands_.push_back(cmd);
        Command& out = commands_.back();

        // Reference 5 becomes the name in slots_[4] at once if that object is stable, or else a
        // patch with slot 4. Reference 0 becomes framebuffer_ for glBindFramebuffer and 0
        // elsewhere.
        auto reference = [&](int64_t* word, uint32_t ref, ObjectKind kind) {
            if (ref == 0) {
                *word = kind == ObjectKind::Framebuffer && c.entry == Entry::glBindFramebuffer ? framebuffer_ : 0;
            } else if (stable_[ref - 1]) {
                *word = slots_[ref - 1];
            } else {
                patches_.push_back({word, true, ref - 1});
            }
        };
        int objectIndex = 0;
        ObjectKind kind = ObjectKind::Texture;
        if (engine::gl::objectArgument(c.entry, &objectIndex, &kind)) {
            int64_t* word = &out.args[static_cast<size_t>(objectIndex)];
            const uint32_t ref = static_cast<uint32_t>(*word);
            // Valid references run from 0 to the object count inclusive, because they are one
            // above the index.
            if (ref > f.objects.size()) {
                *error = "a call names an object the frame does not hold";
                return false;
            }
            reference(word, ref, kind);
            if (c.entry == Entry::glUseProgram) program = ref;
        }

        // Uniform locations belong to the program: the captured one's become ours.
        auto translate = [&](int64_t* word, uint32_t ref) -> bool {
            const GLint location = static_cast<GLint>(*word);
            // GL ignores uniform calls at location -1, so a negative location passes through
            // unchanged.
            if (location < 0) return true;
            if (ref == 0 || f.objects[ref - 1].kind != ObjectKind::Program) return false;
            for (const auto& m : locations_[ref - 1]) {
                if (m.first == location) {
                    *word = m.second;
                    return true;
                }
            }
            return false;
        };
        bool located = true;
        // Setting calls have the location in argument 0 and mean the current program.
        if (isUniformCall(c.entry)) located = translate(&out.args[0], program);
        if (c.entry == Entry::glGetUniformfv || c.entry == Entry::glGetUniformiv) {
            // Here the program is argument 0 and the location argument 1. The reference is read
            // from the captured call because the copy in `out` may already hold a GL name.
            located = translate(&out.args[1], static_cast<uint32_t>(c.args[0]));
        }
        if (!located) {
            *error = std::string(engine::gl::entryName(c.entry)) + " at a location the program does not have";
            return false;
        }

        if (c.flags & CapturedCall::kNames) {
            // Names are stored as 4-byte references: a size of 12 means three.
            const size_t n = c.size / 4;
            std::vector<uint32_t> refs(n);
            if (n > 0) std::memcpy(refs.data(), bytes + c.data, n * 4);
            const bool generates = std::strncmp(engine::gl::entryName(c.entry), "glGen", 5) == 0;
            if (generates) {
                // The new names go straight into their slots (made in a row by the capture).
                for (size_t j = 0; j < n; ++j) {
                    // GL writes the new names one after another from a single address, so the
                    // references must be consecutive for each name to land in its own slot.
                    if (refs[j] != refs[0] + j || refs[j] == 0) {
                        *error = "the names of a generating call are not in a row";
                        return false;
                    }
                }
                // References 7, 8, 9 pass the address of slots_[6], and the call fills slots 6 to
                // 8 on every run.
                out.args[1] = n > 0 ? static_cast<int64_t>(reinterpret_cast<uintptr_t>(&slots_[refs[0] - 1])) : 0;
            } else {
                // Each list is its own allocation, so its address holds while nameLists_ grows.
                nameLists_.push_back(std::make_unique<GLuint[]>(std::max<size_t>(n, 1)));
                GLuint* list = nameLists_.back().get();
                for (size_t j = 0; j < n; ++j) {
                    // A reference of 0 stays 0 in the list; the other names are patched in before
                    // each run of the call, since they may have changed.
                    list[j] = 0;
                    if (refs[j] != 0) patches_.push_back({&list[j], false, refs[j] - 1});
                }
                out.args[1] = static_cast<int64_t>(reinterpret_cast<uintptr_t>(list));
            }
        } else if (c.flags & CapturedCall::kDataIn) {
            if (c.entry == Entry::glUnmapBufferOES) {
                // These are the two extra words unmapThunk reads. The bytes belong to the captured
                // frame, which frame_ keeps alive.
                out.args[1] = static_cast<int64_t>(reinterpret_cast<uintptr_t>(bytes + c.data));
                out.args[2] = c.size;
            } else {
                for (int j = 0; j < c.argc; ++j) {
                    if (!engine::gl::pointerArgument(c.entry, j)) continue;
                    // The kept offset can put a client array's start before its copy: the
                    // address is GL's to offset, never ours to read.
                    const uintptr_t base = reinterpret_cast<uintptr_t>(bytes + c.data);
                    // The captured word is an offset from the call's data: 0 gives the start of
                    // the copy and -32 an address 32 bytes before it. Only the first pointer
                    // argument is set this way.
                    out.args[static_cast<size_t>(j)] = static_cast<int64_t>(base + static_cast<uintptr_t>(c.args[j]));
                    break;
                }
            }
        } else if (c.flags & CapturedCall::kDataOut) {
            int pointer = 0;
            for (int j = 0; j < c.argc; ++j) {
                if (!engine::gl::pointerArgument(c.entry, j)) continue;
                // Each pointer parameter gets a slice of its own, so the outputs of one call do
                // not overlap. Later calls reuse the same slices, as nothing here reads the
                // results.
                out.args[static_cast<size_t>(j)] =
                    static_cast<int64_t>(reinterpret_cast<uintptr_t>(scratch_.data() + slice * static_cast<size_t>(pointer++)));
            }
        }
        // Counts what both the object argument and the name list added for this call.
        out.patchCount = static_cast<uint32_t>(patches_.size()) - out.patchBegin;
    }
    return true;
}

// --- keeping the context state --------------------------------------------------------------

ScopedContextState::ScopedContextState() {
    // Without a context nothing is queried and state_ keeps its default value.
    if (engine::gl::hasContext()) state_ = engine::gl::queryContextState(driver());
}

ScopedContextState::~ScopedContextState() {
    if (!engine::gl::hasContext()) return;
    // A queried state holds real GL names, so they map to themselves, 0 included. Client array
    // pointers are kept, because here they are the caller's own and must be back in place after
    // the scope.
    applyState(driver(), state_, [](ObjectKind, uint32_t name) { return static_cast<GLuint>(name); }, true);
}

}  // namespace glreplay
