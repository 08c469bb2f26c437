/*
 * Shadows the GL program, blend pair, texture bindings, vertex array object and attribute switches
 * in file-level variables, and calls GL only when a requested value differs. Setters for program,
 * blending and textures first flush the pending draw, since queued quads must be drawn with the
 * state they were queued under. Deleting an object also forgets its cached binding.
 */
#include "engine/shaders/ccGLStateCache.h"

#include <cstdint>

#include "engine/math/kmGLMatrix.h"
#include "engine/platform/GLPendingDraw.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"

namespace engine {

namespace {

// -1: nothing recorded (every GL name is an unsigned 32-bit number).
int64_t s_currentProgram = -1;
// One entry per texture unit, each needing an explicit -1: an entry left at 0 would claim that
// texture 0 was already recorded there.
int64_t s_boundTexture[kCCMaxActiveTexture] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                               -1, -1, -1, -1, -1, -1, -1, -1};
int64_t s_blendSource = -1;
int64_t s_blendDest = -1;
GLuint s_boundVAO = 0;
bool s_attribEnabled[3] = {false, false, false};
bool s_loggedNoVAO = false;

}  // namespace

void ccGLInvalidateStateCache() {
    // Held quads were queued against the state about to be forgotten.
    gl::flushPendingDraw();
    kmGLFreeAll();
    s_currentProgram = -1;
    for (int64_t& texture : s_boundTexture) texture = -1;
    s_blendSource = -1;
    s_blendDest = -1;
    s_boundVAO = 0;
    for (bool& enabled : s_attribEnabled) enabled = false;
    s_loggedNoVAO = false;
}

void ccGLUseProgram(GLuint program) {
    if (static_cast<int64_t>(program) == s_currentProgram) return;
    // Must come before both the cache update and the GL call, or the held quads would be drawn
    // with the new program.
    gl::flushPendingDraw();
    s_currentProgram = program;
    gl::api().glUseProgram(program);
}

void ccGLDeleteProgram(GLuint program) {
    // GL may hand the same name out again; a stale entry would make ccGLUseProgram skip binding
    // the new program.
    if (static_cast<int64_t>(program) == s_currentProgram) s_currentProgram = -1;
    gl::api().glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (static_cast<int64_t>(sfactor) == s_blendSource && static_cast<int64_t>(dfactor) == s_blendDest) return;
    gl::flushPendingDraw();
    s_blendSource = sfactor;
    s_blendDest = dfactor;
    const gl::Api& api = gl::api();
    // One and zero simply replace the destination, so blending is turned off and glBlendFunc is
    // not called. The next different pair misses the cache and sets both the switch and the
    // factors.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        api.glDisable(GL_BLEND);
    } else {
        api.glEnable(GL_BLEND);
        api.glBlendFunc(sfactor, dfactor);
    }
}

void ccGLBindTexture2D(GLuint textureId) {
    ccGLBindTexture2DN(0, textureId);
}

void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId) {
    CC_ASSERT(textureUnit < kCCMaxActiveTexture, "textureUnit is too big");
    // A hit returns before glActiveTexture, so callers cannot count on `textureUnit` being the
    // active unit afterwards.
    if (s_boundTexture[textureUnit] == static_cast<int64_t>(textureId)) return;
    gl::flushPendingDraw();
    s_boundTexture[textureUnit] = textureId;
    const gl::Api& api = gl::api();
    api.glActiveTexture(GL_TEXTURE0 + textureUnit);
    api.glBindTexture(GL_TEXTURE_2D, textureId);
}

void ccGLDeleteTexture(GLuint textureId) {
    // The texture may be recorded on several units, and its name can be reused, so each matching
    // entry is forgotten.
    for (int64_t& texture : s_boundTexture) {
        if (texture == static_cast<int64_t>(textureId)) texture = -1;
    }
    gl::api().glDeleteTextures(1, &textureId);
}

void ccGLBindVAO(GLuint vaoId) {
    if (s_boundVAO == vaoId) return;
    const gl::Api& api = gl::api();
    // A counting table in front of the context forwards to the context's entry: both
    // must have it.
    if (api.glBindVertexArrayOES == nullptr || gl::baseTable().glBindVertexArrayOES == nullptr) {
        if (!s_loggedNoVAO) {
            s_loggedNoVAO = true;
            CCLog("ccGLBindVAO: the GL context has no vertex array objects; binding %u ignored", vaoId);
        }
        return;
    }
    // Recorded only past the check above, so an ignored bind leaves the cached name unchanged.
    s_boundVAO = vaoId;
    api.glBindVertexArrayOES(vaoId);
}

void ccGLEnableVertexAttribs(unsigned int flags) {
    // Attribute switches belong to the bound vertex array object, and s_attribEnabled describes
    // object 0, so that one must be bound first.
    ccGLBindVAO(0);
    const gl::Api& api = gl::api();
    const unsigned bits[3] = {kCCVertexAttribFlag_Position, kCCVertexAttribFlag_Color,
                              kCCVertexAttribFlag_TexCoords};
    for (GLuint index = 0; index < 3; ++index) {
        // Going from position, colour and texture coordinates to position and colour changes index
        // 2 alone, so a single glDisableVertexAttribArray call is made.
        const bool wanted = (flags & bits[index]) != 0;
        if (wanted == s_attribEnabled[index]) continue;
        s_attribEnabled[index] = wanted;
        if (wanted) {
            api.glEnableVertexAttribArray(index);
        } else {
            api.glDisableVertexAttribArray(index);
        }
    }
}

void ccGLEnable(ccGLServerState) {}

void ccSetProjectionMatrixDirty() {}

}  // namespace engine
