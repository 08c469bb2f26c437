#pragma once
// The quad queue: the quads and small strips or fans of consecutive nodes that share a
// program, a texture (or none: colour layers) and a blend pair go to GL as one draw.
//
// A node that would draw its quads with its own model-view instead transforms their corners
// on the CPU, with the very matrix product the vertex shader would have used (projection ×
// model-view, the matrix stacks' tops), into clip space, and appends them here.  The queued
// quads are drawn with CC_MVPMatrix set to the identity, so each vertex reaches the rasteriser
// where it did when the node drew itself, and draws of different nodes no longer differ in a
// uniform.
//
// The queue sends its draw when a quad of another program, texture or blend pair comes, and
// before any other GL call whatsoever: it registers itself as the GL call table's pending draw
// (gl::setPendingDraw), so a clip node's stencil calls, a scissor, a render texture's
// framebuffer, a custom draw, a read-back or a recorder's install all find the queued quads
// drawn, in their order.  The director flushes at the end of each frame, before the swap.
// Only a call made through gl::api() sends it: code that visits nodes and then calls GL asks
// for the table again after the visit, not through a reference taken before it.
//
// Only programs whose vertex position depends on CC_MVPMatrix alone are queued (no CC_PMatrix,
// CC_MVMatrix, time or random uniform in use); any other program, and every node while the
// queue is switched off, draws itself as before.  Main (GL) thread only.
#include <cstddef>

#include "engine/base/ccTypes.h"
#include "engine/platform/GL.h"

namespace engine {

class CCGLProgram;

// Whether quads drawn with this program may be queued.
bool ccQuadQueueAccepts(const CCGLProgram* program);

// Appends one standalone quad, drawn as the triangle strip tl, bl, tr, br, under the current
// model-view and projection.  The caller has checked ccQuadQueueAccepts.
void ccQuadQueueAppendStrip(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                            const ccSpriteQuad& quad);

// Appends one untextured quad with a colour per corner (a colour or gradient layer): x, y of
// each corner and r, g, b, a of each, drawn as the triangle strip of the corners in order.  The colours stay floats, as the
// layer's own draw passed them.
void ccQuadQueueAppendColourStrip(CCGLProgram* program, const ccBlendFunc& blend, const float (&corners)[8],
                                  const float (&colours)[16]);

// Appends a triangle strip or fan (`mode`) of `count` 2D vertices (a progress timer's shape).
// Fewer than 3 vertices draw nothing.
void ccQuadQueueAppendPrimitive(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend, GLenum mode,
                                const ccV2F_C4B_T2F* vertices, size_t count);

// Appends `count` quads of an atlas, each drawn as the triangles (tl, bl, tr) and (br, tr, bl),
// as the atlas's own index buffer draws them.
void ccQuadQueueAppendQuads(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                            const ccSpriteQuad* quads, unsigned int count);

// Draws what is queued (nothing when empty).
void ccQuadQueueFlush();

// On by default.  Off, every node draws itself; tests compare the two.  Switching flushes.
void ccQuadQueueSetEnabled(bool enabled);
bool ccQuadQueueEnabled();

}  // namespace engine
