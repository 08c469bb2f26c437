// drawTextureFullscreen: a texture over the viewport for read-back tests.
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/support/GLTestSupport.h"

namespace enginetest {

// Bad input is recorded as a non-fatal failure and nothing is drawn, so the calling test goes on.
void drawTextureFullscreen(engine::CCTexture2D* texture) {
    if (texture == nullptr) {
        ADD_FAILURE() << "drawTextureFullscreen: no texture";
        return;
    }
    engine::CCGLProgram* program =
        engine::CCShaderCache::sharedShaderCache()->programForKey(engine::kCCShader_PositionTexture);
    if (program == nullptr || program->getProgram() == 0) {
        ADD_FAILURE() << "drawTextureFullscreen: no built \"ShaderPositionTexture\" program";
        return;
    }
    // Clip coordinates straight through.
    static const GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Uniforms are written to the program in use, so this comes before the matrix is set.
    program->use();
    program->setUniformLocationWithMatrix4fv(program->getUniformLocation(engine::kCCUniformMVPMatrix), kIdentity, 1);

    const GLfloat s = texture->getMaxS();
    const GLfloat t = texture->getMaxT();
    // Triangle strip: top left, bottom left, top right, bottom right; t = 0 at the top.
    const GLfloat positions[] = {-1, 1, -1, -1, 1, 1, 1, -1};
    // Pairs with the positions corner by corner. With s = 0.75, the left three quarters of the
    // texture span the whole viewport and the rest is not shown.
    const GLfloat texCoords[] = {0, 0, 0, t, s, 0, s, t};

    const engine::gl::Api& gl = engine::gl::api();
    engine::ccGLBindTexture2D(texture->getName());
    // Source × 1 + target × 0 replaces what was there, so texels with low alpha arrive unmixed.
    engine::ccGLBlendFunc(GL_ONE, GL_ZERO);
    engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_Position | engine::kCCVertexAttribFlag_TexCoords);
    // With no buffer bound, the pointers below are read as client memory, not as buffer offsets.
    // The arrays are locals, so a later draw must set its own pointers.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glVertexAttribPointer(engine::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
    gl.glVertexAttribPointer(engine::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Waits until GL has completed the draw.
    gl.glFinish();
}

}  // namespace enginetest
