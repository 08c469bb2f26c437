#pragma once
// The GL state cache: plain functions that remember the current program, the 2D texture
// of each texture unit, the blend pair, the vertex array object and the three enabled
// vertex attribute arrays, so that a redundant GL call is never made.  Every GL call goes
// through the GL call table.
//
// The cache is process-wide and belongs to the GL (main) thread.  It is right only while
// nothing changes the same GL state behind it; ccGLInvalidateStateCache forgets everything
// (the director's purge calls it).
#include "engine/platform/GL.h"

namespace engine {

// Vertex attribute indices of all drawing code.
enum {
    kCCVertexAttrib_Position = 0,
    kCCVertexAttrib_Color = 1,
    kCCVertexAttrib_TexCoords = 2,
    kCCVertexAttrib_MAX
};

// Flags of ccGLEnableVertexAttribs.
enum {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex =
        kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords,
};

// A node's GL server state (no state is tracked: ccGLEnable ignores it).
typedef enum {
    CC_GL_ALL = 0,
} ccGLServerState;

// The number of texture units the cache tracks.
inline constexpr unsigned kCCMaxActiveTexture = 16;

// Frees the matrix stacks and forgets every cached value.
void ccGLInvalidateStateCache();

// glUseProgram unless `program` is already current.
void ccGLUseProgram(GLuint program);
// Forgets the current program when it is this one, then glDeleteProgram.
void ccGLDeleteProgram(GLuint program);

// Nothing when the pair equals the cached one.  Otherwise remembers it; (GL_ONE, GL_ZERO)
// disables blending, any other pair enables it and sets glBlendFunc.
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);

// ccGLBindTexture2DN on unit 0.
void ccGLBindTexture2D(GLuint textureId);
// Activates GL_TEXTURE0 + unit and binds the texture unless the unit already has it.  A
// unit of 16 or above stops the program.
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
// Forgets the texture on every unit that caches it (GL hands the name out again), then
// glDeleteTextures.
void ccGLDeleteTexture(GLuint textureId);

// Binds the vertex array object unless it is the cached one.  Without the vertex array
// extension on the context it does nothing (and logs that once per invalidation).
void ccGLBindVAO(GLuint vaoId);

// Unbinds a bound vertex array object first, then enables or disables attribute arrays 0,
// 1 and 2 after bits 0, 1 and 2 of `flags`, each only when it changes.
void ccGLEnableVertexAttribs(unsigned int flags);

// Do nothing: no server state or projection flag is tracked.
void ccGLEnable(ccGLServerState flags);
void ccSetProjectionMatrixDirty();

}  // namespace engine
