/*
 * Builds a fixed table of GL programs and hands them out by string key from one lazily created,
 * reference-counted cache. The first request creates the cache, which walks the table by type
 * number, compiles, binds attributes and links each program, and stores it in a dictionary that
 * keeps the reference. Later lookups only read that dictionary. With no GL context the same
 * objects are stored unbuilt, while a failed compile or link stops the program. A purge drops the
 * shared cache, and the next request builds a new one.
 */
#include "engine/shaders/CCShaderCache.h"

#include <string>

#include "engine/base/CCDictionary.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/shaders/ccShaders.h"
#include "engine/platform/GL.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"

namespace engine {

namespace {

// Null until the first request and again after a purge; it holds the reference that
// purgeSharedShaderCache releases.
CCShaderCache* s_sharedShaderCache = nullptr;

struct AttributeBinding {
    const char* name;
    GLuint index;
};

// The type number indexes the table directly, so the rows must stay in enum order. Sources are
// held as addresses of the source pointers and dereferenced only when a program is built. Only the
// first bindingCount bindings are read: type 6 has a count of 1, so its two null entries never
// reach addAttribute.
struct BuiltinShader {
    const char* key;
    const char* const* vertex;
    const char* const* fragment;
    AttributeBinding bindings[3];
    int bindingCount;
};

// The sources live in ccShaders.cpp; the rows point at them, so the table is constant.
const BuiltinShader kBuiltins[kCCShaderType_MAX] = {
    {kCCShader_PositionTextureColor, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}},
     3},
    {kCCShader_PositionTextureColorAlphaTest, &ccPositionTextureColor_vert, &ccPositionTextureColorAlphaTest_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}},
     3},
    {kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {nullptr, 0}},
     2},
    {kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}},
     2},
    {kCCShader_PositionTexture_uColor, &ccPositionTexture_uColor_vert, &ccPositionTexture_uColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}},
     2},
    {kCCShader_PositionTextureA8Color, &ccPositionTextureColor_vert, &ccPositionTextureA8Color_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}},
     3},
    {kCCShader_Position_uColor, &ccPosition_uColor_vert, &ccPosition_uColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position}, {nullptr, 0}, {nullptr, 0}},
     1},
    {kCCShader_PositionLengthTexureColor, &ccPositionColorLengthTexture_vert, &ccPositionColorLengthTexture_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {"a_texcoord", kCCVertexAttrib_TexCoords},
      {kCCAttributeNameColor, kCCVertexAttrib_Color}},
     3},
    {kCCShader_ControlSwitch, &ccPositionTextureColor_vert, &ccControlSwitchMask_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}},
     3},
};

// `step` must not be null, because it is appended to a std::string.
[[noreturn]] void builtinFailed(const char* key, const char* step, const std::string& log) {
    const std::string message = std::string("built-in shader \"") + key + "\" failed to " + step + ": " + log;
    assertFailed("builtin program ready", message.c_str(), __FILE__, __LINE__);
}

}  // namespace

CCShaderCache::CCShaderCache() : m_pPrograms(new CCDictionary()) {}

CCShaderCache::~CCShaderCache() {
    m_pPrograms->release();
}

CCShaderCache* CCShaderCache::sharedShaderCache() {
    if (s_sharedShaderCache == nullptr) {
        s_sharedShaderCache = new CCShaderCache();
        // Runs after the shared pointer is set, so a nested request during loading gets this cache
        // instead of creating a second one.
        s_sharedShaderCache->loadDefaultShaders();
        // The director's purge releases the programs with the other caches.
        registerPurge(PurgeRank::ShaderCache, &CCShaderCache::purgeSharedShaderCache);
    }
    return s_sharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache() {
    CCShaderCache* cache = s_sharedShaderCache;
    // Cleared before the release, so the shared pointer never names a cache that is being
    // destroyed.
    s_sharedShaderCache = nullptr;
    if (cache != nullptr) cache->release();
}

void CCShaderCache::loadDefaultShaders() {
    for (int type = 0; type < kCCShaderType_MAX; ++type) {
        CCGLProgram* program = new CCGLProgram();
        loadDefaultShader(program, type);
        m_pPrograms->setObject(program, kBuiltins[type].key);
        // The dictionary has retained the program, so the reference from new is dropped here;
        // otherwise each program would outlive the cache.
        program->release();
    }
}

void CCShaderCache::loadDefaultShader(CCGLProgram* program, int type) {
    if (program == nullptr || type < 0 || type >= kCCShaderType_MAX) return;
    if (!gl::hasContext()) {
        // Nodes take their program at construction and must be constructible without GL:
        // they get an unbuilt program (name 0) that nothing draws with.
        static bool logged = false;
        // loadDefaultShaders comes through here once per type, so without the flag one load would
        // log nine times.
        if (!logged) {
            logged = true;
            CCLog("CCShaderCache: no GL context; the built-in programs are left unbuilt");
        }
        return;
    }
    // The range check above leaves compile and link as the only ways to fail, and both set `step`
    // before it reaches builtinFailed.
    const char* step = nullptr;
    if (!buildDefaultShader(program, type, &step)) {
        builtinFailed(kBuiltins[type].key, step, program->getLastErrorLog());
    }
}

bool CCShaderCache::buildDefaultShader(CCGLProgram* program, int type, const char** failedStep) {
    if (program == nullptr || type < 0 || type >= kCCShaderType_MAX) return false;
    const BuiltinShader& row = kBuiltins[type];
    if (!program->initWithVertexShaderByteArray(*row.vertex, *row.fragment)) {
        if (failedStep != nullptr) *failedStep = "compile";
        return false;
    }
    // Attribute locations take effect at link time, so the bindings must come before link(). They
    // give each program the fixed indices that the vertex setup uses.
    for (int i = 0; i < row.bindingCount; ++i) {
        program->addAttribute(row.bindings[i].name, row.bindings[i].index);
    }
    if (!program->link()) {
        if (failedStep != nullptr) *failedStep = "link";
        return false;
    }
    // Uniform locations exist only once the link has succeeded, so this step comes last.
    program->updateUniforms();
    return true;
}

const char* CCShaderCache::keyForType(int type) {
    // Valid types run from 0 to 8: type 8 gives the ControlSwitch key, 9 and -1 give null.
    if (type < 0 || type >= kCCShaderType_MAX) return nullptr;
    return kBuiltins[type].key;
}

CCGLProgram* CCShaderCache::programForKey(const char* key) {
    if (key == nullptr) return nullptr;
    // The unchecked cast relies on loadDefaultShaders and addProgram storing nothing but
    // CCGLProgram objects. No reference is added here, so a caller that keeps the program must
    // retain it.
    return static_cast<CCGLProgram*>(m_pPrograms->objectForKey(std::string(key)));
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key) {
    if (program == nullptr || key == nullptr) return;
    m_pPrograms->setObject(program, std::string(key));
}

}  // namespace engine
