#include "Classes/main/helper/nodes/SpriteGrey.h"

#include "engine/platform/GL.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/shaders/ccShaders.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

namespace {

// The sprite's own position-texture-colour vertex stage feeds this; the vertex colour
// arrives but is left unused, which is what keeps tint and opacity off a grey sprite.
const char* const kGreyFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    vec4 colour = texture2D(u_texture, v_texCoord);
    float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, colour.a);
}
)";

// Compiles and links the program in the current context.  A failure is logged by the
// program itself; the sprite then draws nothing useful, which is all a broken driver allows.
void build(engine::CCGLProgram* program) {
    if (!program->initWithVertexShaderByteArray(engine::ccPositionTextureColor_vert, kGreyFragment)) return;
    program->addAttribute(engine::kCCAttributeNamePosition, engine::kCCVertexAttrib_Position);
    program->addAttribute(engine::kCCAttributeNameColor, engine::kCCVertexAttrib_Color);
    program->addAttribute(engine::kCCAttributeNameTexCoord, engine::kCCVertexAttrib_TexCoords);
    if (!program->link()) return;
    program->updateUniforms();
}

}  // namespace

engine::CCGLProgram* greySpriteProgram() {
    engine::CCShaderCache* cache = engine::CCShaderCache::sharedShaderCache();
    engine::CCGLProgram* cached = cache->programForKey(kShaderSpriteGrey);
    const bool context = engine::gl::hasContext();
    // A program stored while there was no context is an empty shell; once a context exists
    // the next call builds the real one in its place.
    if (cached != nullptr && (cached->getProgram() != 0 || !context)) return cached;
    auto* program = new engine::CCGLProgram();
    // Without a context the program stays unbuilt, as the cache leaves its own programs then
    // (the cache has said so once already).
    if (context) build(program);
    cache->addProgram(program, kShaderSpriteGrey);
    program->release();
    return program;
}

void greySprite(engine::CCSprite* sprite) {
    if (sprite == nullptr) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            CCLog("greySprite: no sprite to grey");
        }
        return;
    }
    sprite->setShaderProgram(greySpriteProgram());
}
