#pragma once
// The engine's nine built-in shader programs under fixed keys.  Every drawing node takes
// its program from here when it is initialised.  Main (GL) thread only.
#include "engine/base/CCObject.h"

namespace engine {

class CCDictionary;
class CCGLProgram;

inline constexpr const char* kCCShader_PositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kCCShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
inline constexpr const char* kCCShader_PositionColor = "ShaderPositionColor";
inline constexpr const char* kCCShader_PositionTexture = "ShaderPositionTexture";
inline constexpr const char* kCCShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
inline constexpr const char* kCCShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
inline constexpr const char* kCCShader_Position_uColor = "ShaderPosition_uColor";
inline constexpr const char* kCCShader_PositionLengthTexureColor = "ShaderPositionLengthTextureColor";
inline constexpr const char* kCCShader_ControlSwitch = "Shader_ControlSwitch";

// The type numbers of loadDefaultShader, in table order.
enum {
    kCCShaderType_PositionTextureColor,
    kCCShaderType_PositionTextureColorAlphaTest,
    kCCShaderType_PositionColor,
    kCCShaderType_PositionTexture,
    kCCShaderType_PositionTexture_uColor,
    kCCShaderType_PositionTextureA8Color,
    kCCShaderType_Position_uColor,
    kCCShaderType_PositionLengthTexureColor,
    kCCShaderType_ControlSwitch,
    kCCShaderType_MAX,
};

class CCShaderCache : public CCObject {
public:
    ~CCShaderCache() override;
    CCShaderCache(const CCShaderCache&) = delete;
    CCShaderCache& operator=(const CCShaderCache&) = delete;

    // The shared cache; the first call creates it and loads the nine built-in programs.
    static CCShaderCache* sharedShaderCache();
    // Releases the shared cache and forgets it (the programs go with it).
    static void purgeSharedShaderCache();

    // Builds the nine programs and stores them under their keys.  A built-in program that
    // does not compile or link is a programming error: the program stops, with the info log
    // in the message.
    void loadDefaultShaders();
    // Initialises `program` as built-in type `type` (attributes bound, linked, uniforms
    // looked up); a type above 8 does nothing.  Without a GL context the program is left
    // unbuilt (name 0), so that nodes can be made and tested without GL; that is logged once.
    void loadDefaultShader(CCGLProgram* program, int type);
    // The same steps without stopping: false when a step fails, with "compile" or "link" in
    // `failedStep` (when given) and the info log in the program's getLastErrorLog.  For
    // diagnostics tools.
    static bool buildDefaultShader(CCGLProgram* program, int type, const char** failedStep = nullptr);
    // The key of a built-in type, or null above 8.
    static const char* keyForType(int type);

    // The program under the key, or null.
    CCGLProgram* programForKey(const char* key);
    // Stores (retains) a program under a key, replacing any program there.
    void addProgram(CCGLProgram* program, const char* key);

private:
    CCShaderCache();

    CCDictionary* m_pPrograms;
};

}  // namespace engine
